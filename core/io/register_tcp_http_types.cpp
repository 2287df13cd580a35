#include "core/io/register_tcp_http_types.h"

#include "core/io/http_client_tcp.h"
#include "core/io/stream_peer_tcp.h"
#include "core/io/tcp_connect_timeout.h"
#include "core/io/tcp_server.h"
#include "core/object/class_db.h"

void register_tcp_http_types() {
	define_tcp_connect_timeout_setting();
	HTTPClientTCP::make_default();
	// Registering again only restates the same record, and a class record
	// may already exist from an object made before registration.
	ClassDB::register_class<StreamPeerTCP>();
	ClassDB::register_class<TCPServer>();
	ClassDB::register_custom_instance_class<HTTPClient>();
}
