#include "core/io/net_socket.h"

#include "core/error/error_macros.h"

NetSocket *(*NetSocket::_create)() = nullptr;

Ref<NetSocket> NetSocket::create() {
	if (_create != nullptr) {
		return Ref<NetSocket>(_create());
	}
	ERR_PRINT("Unable to create network socket, platform not supported");
	return Ref<NetSocket>();
}

int NetSocket::get_local_port() const {
	// A socket whose address cannot be read (closed, failed query, other
	// family) answers 0 instead of an unwritten value.
	uint16_t port = 0;
	if (get_socket_address(nullptr, &port) != OK) {
		return 0;
	}
	return port;
}
