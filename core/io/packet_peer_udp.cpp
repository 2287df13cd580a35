#include "core/io/packet_peer_udp.h"

#include "core/error/error_macros.h"
#include "core/io/marshalls.h"
#include "core/io/ip_address_bind_arg.h"
#include "core/io/udp_server.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"

#include <cstring>

namespace {

/// Shift of the receive queue for a requested size: one above the highest
/// set bit among bits 0 to 30, so for 1 ≤ S < 2^30 the smallest power of two
/// above S; 0 for a size of 0. Capped at the largest ring.
int queue_shift_for(int p_size) {
	int shift = 0;
	for (int bit = 0; bit <= 30; bit++) {
		if (p_size & (1 << bit)) {
			shift = bit + 1;
		}
	}
	return shift > ByteRing::MAX_SHIFT ? ByteRing::MAX_SHIFT : shift;
}

/// Shift of the 65,536-byte queue of a peer that was never bound.
constexpr int DEFAULT_QUEUE_SHIFT = 16;

} // namespace

PacketPeerUDP::PacketPeerUDP() {
	rb.resize(DEFAULT_QUEUE_SHIFT);
	_sock = NetSocket::create();
}

PacketPeerUDP::~PacketPeerUDP() {
	close();
}

Error PacketPeerUDP::_open_for(const IPAddress &p_ip) {
	IP::Type ip_type = p_ip.is_ipv4() ? IP::TYPE_IPV4 : IP::TYPE_IPV6;
	const Error err = _sock->open(NetSocket::TYPE_UDP, ip_type);
	if (err != OK) {
		return err;
	}
	_sock->set_blocking_enabled(false);
	_sock->set_broadcasting_enabled(broadcast);
	return OK;
}

void PacketPeerUDP::set_broadcast_enabled(bool p_enabled) {
	ERR_FAIL_COND(udp_server);
	broadcast = p_enabled;
	if (_sock.is_valid() && _sock->is_open()) {
		_sock->set_broadcasting_enabled(p_enabled);
	}
}

Error PacketPeerUDP::join_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) {
	ERR_FAIL_COND_V(udp_server, ERR_LOCKED);
	ERR_FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	ERR_FAIL_COND_V(!p_multi_address.is_valid(), ERR_INVALID_PARAMETER);
	if (!_sock->is_open()) {
		const Error err = _open_for(p_multi_address);
		ERR_FAIL_COND_V(err != OK, err);
	}
	return _sock->join_multicast_group(p_multi_address, p_if_name);
}

Error PacketPeerUDP::leave_multicast_group(const IPAddress &p_multi_address, const String &p_if_name) {
	ERR_FAIL_COND_V(udp_server, ERR_LOCKED);
	ERR_FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	ERR_FAIL_COND_V(!_sock->is_open(), ERR_UNCONFIGURED);
	return _sock->leave_multicast_group(p_multi_address, p_if_name);
}

int PacketPeerUDP::get_available_packet_count() const {
	// Receiving drains the socket into the queue: logically a read.
	const Error err = const_cast<PacketPeerUDP *>(this)->_poll();
	if (err != OK) {
		return -1;
	}
	return queue_count;
}

Error PacketPeerUDP::get_packet(const uint8_t **r_buffer, int &r_buffer_size) {
	const Error err = _poll();
	if (err != OK) {
		return err;
	}
	if (queue_count == 0) {
		return ERR_UNAVAILABLE;
	}

	uint8_t header[RECORD_HEADER_SIZE];
	rb.read(header, RECORD_HEADER_SIZE);
	packet_ip.set_ipv6(header);
	packet_port = int(decode_uint32(&header[16]));
	const int size = int(decode_uint32(&header[20]));
	// Records are written whole by `queue_datagram` with at most one
	// datagram buffer of payload; anything else means a corrupted queue.
	if (size < 0 || size > PACKET_BUFFER_SIZE || size > rb.data_left()) {
		rb.discard();
		queue_count = 0;
		ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, "UDP receive queue holds a malformed record.");
	}
	rb.read(packet_buffer, size);
	--queue_count;
	*r_buffer = packet_buffer;
	r_buffer_size = size;
	return OK;
}

Error PacketPeerUDP::put_packet(const uint8_t *p_buffer, int p_buffer_size) {
	ERR_FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	ERR_FAIL_COND_V(!peer_addr.is_valid(), ERR_UNCONFIGURED);

	if (!_sock->is_open()) {
		// The system chooses the local port.
		const Error err = _open_for(peer_addr);
		ERR_FAIL_COND_V(err != OK, err);
	}

	while (true) {
		int sent = -1;
		Error err;
		if (connected && !udp_server) {
			err = _sock->send(p_buffer, p_buffer_size, sent);
		} else {
			err = _sock->sendto(p_buffer, p_buffer_size, sent, peer_addr, uint16_t(peer_port));
		}
		if (err == OK) {
			return OK;
		}
		if (err != ERR_BUSY) {
			return FAILED;
		}
		if (!blocking) {
			return ERR_BUSY;
		}
		if (sent == p_buffer_size) {
			return OK;
		}
		// Blocking: try again until the datagram goes or fails otherwise.
	}
}

int PacketPeerUDP::get_max_packet_size() const {
	return 512; // Small enough to avoid fragmentation on any path.
}

Error PacketPeerUDP::bind(int p_port, const IPAddress &p_bind_address, int p_recv_buffer_size) {
	ERR_FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	ERR_FAIL_COND_V(_sock->is_open(), ERR_ALREADY_IN_USE);
	ERR_FAIL_COND_V(!p_bind_address.is_valid() && !p_bind_address.is_wildcard(), ERR_INVALID_PARAMETER);
	ERR_FAIL_COND_V_MSG(p_port < 0 || p_port > 65535, ERR_INVALID_PARAMETER, "The local port number must be between 0 and 65535 (inclusive).");
	// A negative size would otherwise ask for the largest queue.
	ERR_FAIL_COND_V_MSG(p_recv_buffer_size < 0, ERR_INVALID_PARAMETER, "The receive buffer size must not be negative.");

	IP::Type ip_type = NetSocket::ip_type_for_bind(p_bind_address);
	Error err = _sock->open(NetSocket::TYPE_UDP, ip_type);
	if (err != OK) {
		return ERR_CANT_CREATE;
	}
	_sock->set_blocking_enabled(false);
	_sock->set_broadcasting_enabled(broadcast);
	err = _sock->bind(p_bind_address, uint16_t(p_port));
	if (err != OK) {
		_sock->close();
		return err;
	}
	rb.resize(queue_shift_for(p_recv_buffer_size));
	return OK;
}

Error PacketPeerUDP::connect_to_host(const IPAddress &p_host, int p_port) {
	ERR_FAIL_COND_V(udp_server, ERR_LOCKED);
	ERR_FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	ERR_FAIL_COND_V(!p_host.is_valid(), ERR_INVALID_PARAMETER);
	ERR_FAIL_COND_V_MSG(p_port < 1 || p_port > 65535, ERR_INVALID_PARAMETER, "The remote port number must be between 1 and 65535 (inclusive).");

	Error err;
	if (!_sock->is_open()) {
		IP::Type ip_type = p_host.is_ipv4() ? IP::TYPE_IPV4 : IP::TYPE_IPV6;
		err = _sock->open(NetSocket::TYPE_UDP, ip_type);
		ERR_FAIL_COND_V(err != OK, ERR_CANT_OPEN);
		_sock->set_blocking_enabled(false);
	}

	err = _sock->connect_to_host(p_host, uint16_t(p_port));
	if (err != OK) {
		close();
		ERR_FAIL_V_MSG(FAILED, "Unable to connect");
	}

	connected = true;
	peer_addr = p_host;
	peer_port = p_port;
	// Datagrams received before the connection are dropped.
	rb.clear();
	queue_count = 0;
	return OK;
}

bool PacketPeerUDP::is_bound() const {
	return _sock.is_valid() && _sock->is_open();
}

void PacketPeerUDP::close() {
	if (udp_server) {
		udp_server->forget_peer(peer_addr, peer_port);
		udp_server = nullptr;
		_sock = NetSocket::create();
	} else if (_sock.is_valid()) {
		_sock->close();
	}
	rb.resize(DEFAULT_QUEUE_SHIFT);
	rb.clear();
	queue_count = 0;
	connected = false;
}

Error PacketPeerUDP::wait() {
	ERR_FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	return _sock->poll(NetSocket::POLL_TYPE_IN, -1);
}

Error PacketPeerUDP::_poll() {
	ERR_FAIL_COND_V(_sock.is_null(), ERR_UNAVAILABLE);
	if (!_sock->is_open()) {
		return FAILED;
	}
	if (udp_server) {
		return OK; // The server hands this peer its datagrams.
	}

	while (true) {
		int read = 0;
		IPAddress ip;
		uint16_t port = 0;
		Error err;
		if (connected) {
			err = _sock->recv(recv_buffer, PACKET_BUFFER_SIZE, read);
			ip = peer_addr;
			port = uint16_t(peer_port);
		} else {
			err = _sock->recvfrom(recv_buffer, PACKET_BUFFER_SIZE, read, ip, port);
		}
		if (err != OK) {
			if (err == ERR_BUSY) {
				break;
			}
			return FAILED;
		}
		// A datagram that does not fit is dropped whole.
		queue_datagram(ip, port, recv_buffer, read);
	}
	return OK;
}

Error PacketPeerUDP::queue_datagram(const IPAddress &p_ip, uint32_t p_port, const uint8_t *p_buf, int p_buf_size) {
	if (p_buf_size < 0 || rb.space_left() < p_buf_size + RECORD_HEADER_SIZE) {
		return ERR_OUT_OF_MEMORY;
	}
	uint8_t header[RECORD_HEADER_SIZE];
	memcpy(header, p_ip.get_ipv6(), 16);
	encode_uint32(p_port, &header[16]);
	encode_uint32(uint32_t(p_buf_size), &header[20]);
	rb.write(header, RECORD_HEADER_SIZE);
	rb.write(p_buf, p_buf_size);
	++queue_count;
	return OK;
}

int PacketPeerUDP::get_local_port() const {
	if (_sock.is_null()) {
		return 0;
	}
	return _sock->get_local_port();
}

Error PacketPeerUDP::set_dest_address(const String &p_address, int p_port) {
	IPAddress ip;
	if (p_address.is_valid_ip_address()) {
		ip = IPAddress(p_address);
	} else {
		ERR_FAIL_NULL_V(IP::get_singleton(), ERR_CANT_RESOLVE);
		ip = IP::get_singleton()->resolve_hostname(p_address);
		if (!ip.is_valid()) {
			return ERR_CANT_RESOLVE;
		}
	}
	// A connected socket sends only to its host: refusing must not look like success.
	ERR_FAIL_COND_V_MSG(connected, ERR_ALREADY_IN_USE, "Destination address cannot be set for connected sockets");
	peer_addr = ip;
	peer_port = p_port;
	return OK;
}

void PacketPeerUDP::share_server_socket(Ref<NetSocket> p_sock, const IPAddress &p_ip, uint16_t p_port, UDPServer *p_server) {
	udp_server = p_server;
	connected = true;
	_sock = p_sock;
	peer_addr = p_ip;
	peer_port = p_port;
	packet_ip = peer_addr;
	packet_port = peer_port;
}

void PacketPeerUDP::release_server_socket() {
	udp_server = nullptr;
	_sock = NetSocket::create();
	close();
}

void PacketPeerUDP::_bind_methods() {
	ClassDB::bind_method("bind", &PacketPeerUDP::bind, String("*"), 65536);
	ClassDB::bind_method("close", &PacketPeerUDP::close);
	ClassDB::bind_method("wait", &PacketPeerUDP::wait);
	ClassDB::bind_method("is_bound", &PacketPeerUDP::is_bound);
	ClassDB::bind_method("connect_to_host", &PacketPeerUDP::connect_to_host);
	ClassDB::bind_method("is_socket_connected", &PacketPeerUDP::is_socket_connected);
	ClassDB::bind_method("get_packet_ip", &PacketPeerUDP::get_packet_ip);
	ClassDB::bind_method("get_packet_port", &PacketPeerUDP::get_packet_port);
	ClassDB::bind_method("get_local_port", &PacketPeerUDP::get_local_port);
	ClassDB::bind_method("set_dest_address", &PacketPeerUDP::set_dest_address);
	ClassDB::bind_method("set_broadcast_enabled", &PacketPeerUDP::set_broadcast_enabled);
	ClassDB::bind_method("join_multicast_group", &PacketPeerUDP::join_multicast_group);
	ClassDB::bind_method("leave_multicast_group", &PacketPeerUDP::leave_multicast_group);
}
