#include "core/io/stream_peer_tcp.h"

#include "core/config/project_settings.h"
#include "core/error/error_macros.h"
#include "core/io/tcp_connect_timeout.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/os/os.h"

StreamPeerTCP::StreamPeerTCP() :
		_sock(NetSocket::create()) {
}

StreamPeerTCP::~StreamPeerTCP() {
	disconnect_from_host();
	_sock.unref();
}

void StreamPeerTCP::accept_socket(const Ref<NetSocket> &p_sock, const IPAddress &p_host, uint16_t p_port) {
	_sock = p_sock;
	_sock->set_blocking_enabled(false);
	timeout = OS::get_singleton()->get_ticks_msec() + tcp_connect_timeout_msec();
	status = STATUS_CONNECTED;
	peer_host = p_host;
	peer_port = p_port;
}

Error StreamPeerTCP::bind(int p_port, const IPAddress &p_host) {
	ERR_FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	ERR_FAIL_COND_V(_sock->is_open(), ERR_ALREADY_IN_USE);
	ERR_FAIL_COND_V_MSG(p_port < 0 || p_port > 65535, ERR_INVALID_PARAMETER, "The local port number must be between 0 and 65535 (inclusive).");

	IP::Type ip_type = p_host.is_wildcard() ? IP::TYPE_ANY : (p_host.is_ipv4() ? IP::TYPE_IPV4 : IP::TYPE_IPV6);
	const Error err = _sock->open(NetSocket::TYPE_TCP, ip_type);
	if (err != OK) {
		return err;
	}
	_sock->set_blocking_enabled(false);
	return _sock->bind(p_host, uint16_t(p_port));
}

Error StreamPeerTCP::connect_to_host(const IPAddress &p_host, int p_port) {
	ERR_FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	ERR_FAIL_COND_V(status != STATUS_NONE, ERR_ALREADY_IN_USE);
	ERR_FAIL_COND_V(!p_host.is_valid(), ERR_INVALID_PARAMETER);
	ERR_FAIL_COND_V_MSG(p_port < 1 || p_port > 65535, ERR_INVALID_PARAMETER, "The remote port number must be between 1 and 65535 (inclusive).");

	if (!_sock->is_open()) {
		IP::Type ip_type = p_host.is_ipv4() ? IP::TYPE_IPV4 : IP::TYPE_IPV6;
		const Error err = _sock->open(NetSocket::TYPE_TCP, ip_type);
		if (err != OK) {
			return err;
		}
		_sock->set_blocking_enabled(false);
	}

	timeout = OS::get_singleton()->get_ticks_msec() + tcp_connect_timeout_msec();
	const Error err = _sock->connect_to_host(p_host, uint16_t(p_port));
	if (err == OK) {
		status = STATUS_CONNECTED;
	} else if (err == ERR_BUSY) {
		status = STATUS_CONNECTING;
	} else {
		ERR_PRINT("Connection to remote host failed!");
		disconnect_from_host();
		return FAILED;
	}

	peer_host = p_host;
	peer_port = uint16_t(p_port);
	return OK;
}

Error StreamPeerTCP::poll() {
	if (status == STATUS_CONNECTED) {
		// Readable with nothing to read: the peer closed its side in order.
		Error err = _sock->poll(NetSocket::POLL_TYPE_IN, 0);
		if (err == OK && _sock->get_available_bytes() == 0) {
			disconnect_from_host();
			return OK;
		}
		err = _sock->poll(NetSocket::POLL_TYPE_IN_OUT, 0);
		if (err == OK || err == ERR_BUSY) {
			return OK;
		}
		disconnect_from_host();
		status = STATUS_ERROR;
		return err;
	}
	if (status != STATUS_CONNECTING) {
		return OK;
	}

	const Error err = _sock->connect_to_host(peer_host, peer_port);
	if (err == OK) {
		status = STATUS_CONNECTED;
		return OK;
	}
	if (err == ERR_BUSY && timeout >= OS::get_singleton()->get_ticks_msec()) {
		return OK;
	}
	disconnect_from_host();
	status = STATUS_ERROR;
	return ERR_CONNECTION_ERROR;
}

Error StreamPeerTCP::write(const uint8_t *p_data, int p_bytes, int &r_sent, bool p_block) {
	ERR_FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	if (status != STATUS_CONNECTED) {
		return FAILED;
	}
	if (p_bytes == 0) {
		r_sent = 0;
		return OK;
	}

	int total_sent = 0;
	while (total_sent < p_bytes) {
		int sent = 0;
		const Error err = _sock->send(p_data + total_sent, p_bytes - total_sent, sent);
		if (err == OK) {
			total_sent += sent;
			continue;
		}
		if (err != ERR_BUSY) {
			disconnect_from_host();
			return FAILED;
		}
		if (!p_block) {
			r_sent = total_sent;
			return OK;
		}
		if (_sock->poll(NetSocket::POLL_TYPE_OUT, -1) != OK) {
			disconnect_from_host();
			return FAILED;
		}
	}
	r_sent = total_sent;
	return OK;
}

Error StreamPeerTCP::read(uint8_t *p_buffer, int p_bytes, int &r_received, bool p_block) {
	r_received = 0;
	if (p_bytes == 0) {
		return OK;
	}

	if (!p_block) {
		int received = 0;
		const Error err = _sock->recv(p_buffer, p_bytes, received);
		if (err == ERR_BUSY) {
			return OK;
		}
		if (err != OK) {
			disconnect_from_host();
			return FAILED;
		}
		if (received == 0) {
			disconnect_from_host();
			return ERR_FILE_EOF;
		}
		r_received = received;
		return OK;
	}

	int total_received = 0;
	while (total_received < p_bytes) {
		int received = 0;
		const Error err = _sock->recv(p_buffer + total_received, p_bytes - total_received, received);
		if (err == OK) {
			if (received == 0) {
				disconnect_from_host();
				r_received = total_received;
				return ERR_FILE_EOF;
			}
			total_received += received;
			continue;
		}
		if (err != ERR_BUSY) {
			disconnect_from_host();
			return FAILED;
		}
		if (_sock->poll(NetSocket::POLL_TYPE_IN, -1) != OK) {
			disconnect_from_host();
			return FAILED;
		}
	}
	r_received = total_received;
	return OK;
}

Error StreamPeerTCP::put_data(const uint8_t *p_data, int p_bytes) {
	int total = 0;
	return write(p_data, p_bytes, total, true);
}

Error StreamPeerTCP::put_partial_data(const uint8_t *p_data, int p_bytes, int &r_sent) {
	r_sent = 0;
	return write(p_data, p_bytes, r_sent, false);
}

Error StreamPeerTCP::get_data(uint8_t *p_buffer, int p_bytes) {
	int total = 0;
	if (status != STATUS_CONNECTED) {
		return FAILED;
	}
	return read(p_buffer, p_bytes, total, true);
}

Error StreamPeerTCP::get_partial_data(uint8_t *p_buffer, int p_bytes, int &r_received) {
	r_received = 0;
	if (status != STATUS_CONNECTED) {
		return FAILED;
	}
	return read(p_buffer, p_bytes, r_received, false);
}

int StreamPeerTCP::get_available_bytes() const {
	ERR_FAIL_COND_V(_sock.is_null(), -1);
	return _sock->get_available_bytes();
}

int StreamPeerTCP::get_local_port() const {
	return _sock.is_valid() ? _sock->get_local_port() : 0;
}

void StreamPeerTCP::set_no_delay(bool p_enabled) {
	ERR_FAIL_COND(_sock.is_null() || !_sock->is_open());
	_sock->set_tcp_no_delay_enabled(p_enabled);
}

void StreamPeerTCP::disconnect_from_host() {
	if (_sock.is_valid() && _sock->is_open()) {
		_sock->close();
	}
	timeout = 0;
	status = STATUS_NONE;
	peer_host = IPAddress();
	peer_port = 0;
}

Error StreamPeerTCP::wait(NetSocket::PollType p_type, int p_timeout) {
	ERR_FAIL_COND_V(_sock.is_null() || !_sock->is_open(), ERR_UNAVAILABLE);
	return _sock->poll(p_type, p_timeout);
}

Error StreamPeerTCP::_connect(const String &p_address, int p_port) {
	IPAddress ip;
	if (p_address.is_valid_ip_address()) {
		ip = IPAddress(p_address);
	} else {
		ip = IP::get_singleton() != nullptr ? IP::get_singleton()->resolve_hostname(p_address) : IPAddress();
		if (!ip.is_valid()) {
			return ERR_CANT_RESOLVE;
		}
	}
	return connect_to_host(ip, p_port);
}

Error StreamPeerTCP::_bind(int p_port, const String &p_host) {
	return bind(p_port, IPAddress(p_host));
}

void StreamPeerTCP::_bind_methods() {
	ClassDB::bind_method("bind", &StreamPeerTCP::_bind, String("*"));
	ClassDB::bind_method("connect_to_host", &StreamPeerTCP::_connect);
	ClassDB::bind_method("poll", &StreamPeerTCP::poll);
	ClassDB::bind_method("get_status", &StreamPeerTCP::get_status);
	ClassDB::bind_method("get_connected_host", &StreamPeerTCP::_get_connected_host);
	ClassDB::bind_method("get_connected_port", &StreamPeerTCP::get_connected_port);
	ClassDB::bind_method("get_local_port", &StreamPeerTCP::get_local_port);
	ClassDB::bind_method("disconnect_from_host", &StreamPeerTCP::disconnect_from_host);
	ClassDB::bind_method("set_no_delay", &StreamPeerTCP::set_no_delay);

	BIND_ENUM_CONSTANT(STATUS_NONE);
	BIND_ENUM_CONSTANT(STATUS_CONNECTING);
	BIND_ENUM_CONSTANT(STATUS_CONNECTED);
	BIND_ENUM_CONSTANT(STATUS_ERROR);
}
