#include "core/io/udp_server.h"

#include "core/error/error_macros.h"
#include "core/io/ip_address_bind_arg.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"

UDPServer::UDPServer() {
	_sock = NetSocket::create();
}

UDPServer::~UDPServer() {
	stop();
}

UDPServer::Peer *UDPServer::_find(const IPAddress &p_ip, uint16_t p_port) {
	for (Peer &peer : peers) {
		if (peer.matches(p_ip, p_port)) {
			return &peer;
		}
	}
	for (Peer &peer : pending) {
		if (peer.matches(p_ip, p_port)) {
			return &peer;
		}
	}
	return nullptr;
}

Error UDPServer::poll() {
	ERR_FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	if (!_sock->is_open()) {
		return ERR_UNCONFIGURED;
	}
	while (true) {
		int read = 0;
		IPAddress ip;
		uint16_t port = 0;
		const Error err = _sock->recvfrom(recv_buffer, PACKET_BUFFER_SIZE, read, ip, port);
		if (err != OK) {
			if (err == ERR_BUSY) {
				break;
			}
			return FAILED;
		}
		if (Peer *known = _find(ip, port)) {
			// Dropped when the peer's queue is full.
			known->peer->queue_datagram(ip, port, recv_buffer, read);
			continue;
		}
		if (pending.size() >= max_pending_connections) {
			continue; // No room for another client: dropped.
		}
		Peer peer;
		peer.peer = memnew(PacketPeerUDP);
		peer.ip = ip;
		peer.port = port;
		peer.peer->share_server_socket(_sock, ip, port, this);
		peer.peer->queue_datagram(ip, port, recv_buffer, read);
		pending.push_back(peer);
	}
	return OK;
}

Error UDPServer::listen(uint16_t p_port, const IPAddress &p_bind_address) {
	ERR_FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	ERR_FAIL_COND_V(_sock->is_open(), ERR_ALREADY_IN_USE);
	ERR_FAIL_COND_V(!p_bind_address.is_valid() && !p_bind_address.is_wildcard(), ERR_INVALID_PARAMETER);

	IP::Type ip_type = NetSocket::ip_type_for_bind(p_bind_address);
	Error err = _sock->open(NetSocket::TYPE_UDP, ip_type);
	if (err != OK) {
		return ERR_CANT_CREATE;
	}
	_sock->set_blocking_enabled(false);
	_sock->set_reuse_address_enabled(true);
	err = _sock->bind(p_bind_address, p_port);
	if (err != OK) {
		stop();
		return err;
	}
	return OK;
}

int UDPServer::get_local_port() const {
	if (_sock.is_null()) {
		return 0;
	}
	return _sock->get_local_port();
}

bool UDPServer::is_listening() const {
	ERR_FAIL_COND_V(_sock.is_null(), false);
	return _sock->is_open();
}

bool UDPServer::is_connection_available() const {
	ERR_FAIL_COND_V(_sock.is_null(), false);
	if (!_sock->is_open()) {
		return false;
	}
	return pending.size() > 0;
}

void UDPServer::set_max_pending_connections(int p_max) {
	ERR_FAIL_COND_MSG(p_max < 0, "Max pending connections value must be a positive number (0 means refuse new connections).");
	max_pending_connections = p_max;
	while (pending.size() > p_max) {
		// The entry leaves first: deleting closes the peer, which asks this
		// server to forget it and must not find it.
		PacketPeerUDP *newest = pending.back()->get().peer;
		pending.pop_back();
		memdelete(newest);
	}
}

Ref<PacketPeerUDP> UDPServer::take_connection() {
	if (!is_connection_available()) {
		return Ref<PacketPeerUDP>();
	}
	const Peer peer = pending.front()->get();
	pending.pop_front();
	peers.push_back(peer);
	return Ref<PacketPeerUDP>(peer.peer);
}

void UDPServer::forget_peer(const IPAddress &p_ip, int p_port) {
	for (List<Peer>::Element *E = peers.front(); E != nullptr; E = E->next()) {
		if (E->get().matches(p_ip, uint16_t(p_port))) {
			peers.erase(E);
			return;
		}
	}
}

void UDPServer::stop() {
	if (_sock.is_valid()) {
		_sock->close(); // Kept, so `listen` can open it again.
	}
	// Taken peers live on for their holders, detached and unopened.
	for (Peer &peer : peers) {
		peer.peer->release_server_socket();
	}
	for (Peer &peer : pending) {
		peer.peer->release_server_socket();
		memdelete(peer.peer);
	}
	peers.clear();
	pending.clear();
}

void UDPServer::_bind_methods() {
	ClassDB::bind_method("listen", &UDPServer::listen, String("*"));
	ClassDB::bind_method("poll", &UDPServer::poll);
	ClassDB::bind_method("is_connection_available", &UDPServer::is_connection_available);
	ClassDB::bind_method("get_local_port", &UDPServer::get_local_port);
	ClassDB::bind_method("is_listening", &UDPServer::is_listening);
	ClassDB::bind_method("take_connection", &UDPServer::take_connection);
	ClassDB::bind_method("stop", &UDPServer::stop);
	ClassDB::bind_method("set_max_pending_connections", &UDPServer::set_max_pending_connections);
	ClassDB::bind_method("get_max_pending_connections", &UDPServer::get_max_pending_connections);
	ADD_PROPERTY(PropertyInfo(Variant::INT, "max_pending_connections", PROPERTY_HINT_RANGE, "0,256,1"), "set_max_pending_connections", "get_max_pending_connections");
}
