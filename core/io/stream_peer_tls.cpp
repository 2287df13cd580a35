#include "core/io/stream_peer_tls.h"

#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"

#include <atomic>

namespace {

/// Installed once at start-up, read by any thread that opens a connection.
std::atomic<StreamPeerTLS::CreateFunc> tls_create_function = nullptr;

} // namespace

StreamPeerTLS *StreamPeerTLS::create(bool p_notify_postinitialize) {
	const CreateFunc function = tls_create_function.load();
	return function != nullptr ? function(p_notify_postinitialize) : nullptr;
}

bool StreamPeerTLS::is_available() {
	return tls_create_function.load() != nullptr;
}

void StreamPeerTLS::set_create_function(CreateFunc p_function) {
	tls_create_function.store(p_function);
}

void StreamPeerTLS::_bind_methods() {
	ClassDB::bind_method("poll", &StreamPeerTLS::poll);
	ClassDB::bind_method("accept_stream", &StreamPeerTLS::accept_stream);
	ClassDB::bind_method("connect_to_stream", &StreamPeerTLS::connect_to_stream, Variant()); // Null options.
	ClassDB::bind_method("get_status", &StreamPeerTLS::get_status);
	ClassDB::bind_method("get_stream", &StreamPeerTLS::get_stream);
	ClassDB::bind_method("disconnect_from_stream", &StreamPeerTLS::disconnect_from_stream);

	BIND_ENUM_CONSTANT(STATUS_DISCONNECTED);
	BIND_ENUM_CONSTANT(STATUS_HANDSHAKING);
	BIND_ENUM_CONSTANT(STATUS_CONNECTED);
	BIND_ENUM_CONSTANT(STATUS_ERROR);
	BIND_ENUM_CONSTANT(STATUS_ERROR_HOSTNAME_MISMATCH);
}
