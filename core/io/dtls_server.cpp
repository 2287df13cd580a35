#include "core/io/dtls_server.h"

#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"

DTLSServer *(*DTLSServer::creator)(bool) = nullptr;

DTLSServer *DTLSServer::create(bool p_notify_postinitialize) {
	if (creator != nullptr) {
		return creator(p_notify_postinitialize);
	}
	return nullptr;
}

void DTLSServer::_bind_methods() {
	ClassDB::bind_method("setup", &DTLSServer::setup);
	ClassDB::bind_method("take_connection", &DTLSServer::take_connection);
}
