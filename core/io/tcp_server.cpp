#include "core/io/tcp_server.h"

#include "core/error/error_macros.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"

TCPServer::TCPServer() :
		_sock(NetSocket::create()) {
}

TCPServer::~TCPServer() {
	stop();
}

Error TCPServer::listen(uint16_t p_port, const IPAddress &p_bind_address) {
	ERR_FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	ERR_FAIL_COND_V(_sock->is_open(), ERR_ALREADY_IN_USE);
	ERR_FAIL_COND_V(!p_bind_address.is_valid() && !p_bind_address.is_wildcard(), ERR_INVALID_PARAMETER);

	IP::Type ip_type = NetSocket::ip_type_for_bind(p_bind_address);

	Error err = _sock->open(NetSocket::TYPE_TCP, ip_type);
	ERR_FAIL_COND_V(err != OK, ERR_CANT_CREATE);

	_sock->set_blocking_enabled(false);
	_sock->set_reuse_address_enabled(true);

	err = _sock->bind(p_bind_address, p_port);
	if (err != OK) {
		_sock->close();
		return ERR_ALREADY_IN_USE;
	}
	err = _sock->listen(MAX_PENDING_CONNECTIONS);
	if (err != OK) {
		_sock->close();
		return FAILED;
	}
	return OK;
}

int TCPServer::get_local_port() const {
	return _sock.is_valid() ? _sock->get_local_port() : 0;
}

bool TCPServer::is_listening() const {
	ERR_FAIL_COND_V(_sock.is_null(), false);
	return _sock->is_open();
}

bool TCPServer::is_connection_available() const {
	ERR_FAIL_COND_V(_sock.is_null(), false);
	if (!_sock->is_open()) {
		return false;
	}
	return _sock->poll(NetSocket::POLL_TYPE_IN, 0) == OK;
}

Ref<StreamPeerTCP> TCPServer::take_connection() {
	if (!is_connection_available()) {
		return Ref<StreamPeerTCP>();
	}
	IPAddress ip;
	uint16_t port = 0;
	Ref<NetSocket> accepted = _sock->accept(ip, port);
	if (accepted.is_null()) {
		return Ref<StreamPeerTCP>();
	}
	Ref<StreamPeerTCP> peer;
	peer.instantiate();
	peer->accept_socket(accepted, ip, port);
	return peer;
}

void TCPServer::stop() {
	if (_sock.is_valid()) {
		_sock->close();
	}
}

Error TCPServer::_listen(uint16_t p_port, const String &p_bind_address) {
	return listen(p_port, IPAddress(p_bind_address));
}

void TCPServer::_bind_methods() {
	ClassDB::bind_method("listen", &TCPServer::_listen, String("*"));
	ClassDB::bind_method("is_connection_available", &TCPServer::is_connection_available);
	ClassDB::bind_method("is_listening", &TCPServer::is_listening);
	ClassDB::bind_method("get_local_port", &TCPServer::get_local_port);
	ClassDB::bind_method("take_connection", &TCPServer::take_connection);
	ClassDB::bind_method("stop", &TCPServer::stop);
}
