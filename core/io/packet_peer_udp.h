#pragma once

// UDP datagrams as packets: one packet is one datagram. A peer is bound to
// a local port (datagrams from anyone, with each sender kept per packet),
// connected to one remote host, or owned by a `UDPServer` whose socket it
// shares and which feeds it the datagrams of one client.

#include "core/io/byte_ring.h"
#include "core/io/ip.h"
#include "core/io/ip_address.h"
#include "core/io/net_socket.h"
#include "core/io/packet_peer.h"

class UDPServer;

/// Packet peer over UDP. Received datagrams wait in a receive queue of whole
/// records (16 address bytes, 4-byte port, 4-byte length, payload) until
/// taken with `get_packet`; a datagram that does not fit is dropped. The
/// receive, datagram and packet buffers are allocated with the peer, so
/// receiving allocates nothing. No locks: a peer (with its server) is used
/// from one thread.
class PacketPeerUDP : public PacketPeer {
	ORMCLASS(PacketPeerUDP, PacketPeer);

public:
	/// Size of the datagram and packet buffers, and of the queue of a peer
	/// that was never bound.
	static constexpr int PACKET_BUFFER_SIZE = 65536;
	/// Bytes of a queue record before its payload.
	static constexpr int RECORD_HEADER_SIZE = 24;

private:
	/// Whole records of received datagrams.
	ByteRing rb;
	/// One datagram as read from the socket.
	uint8_t recv_buffer[PACKET_BUFFER_SIZE];
	/// The payload of the packet last taken with `get_packet`.
	uint8_t packet_buffer[PACKET_BUFFER_SIZE];
	/// Source of the packet last taken.
	IPAddress packet_ip;
	int packet_port = 0;
	/// Records in `rb`.
	int queue_count = 0;

	/// Where `put_packet` sends: the connected host, the address given by
	/// `set_dest_address`, or the client of a server-owned peer.
	IPAddress peer_addr;
	int peer_port = 0;
	bool connected = false;
	/// Governs only whether a busy send is retried.
	bool blocking = true;
	/// Applied to the socket whenever this peer opens it.
	bool broadcast = false;
	/// The server whose socket this peer shares (not owned), or null.
	UDPServer *udp_server = nullptr;
	Ref<NetSocket> _sock;

	/// Drains every waiting datagram into the queue (nothing for a
	/// server-owned peer). FAILED when the socket is not open or a receive fails.
	Error _poll();
	/// Opens the socket as UDP for `p_ip`'s family, non-blocking, with the
	/// broadcast flag applied.
	Error _open_for(const IPAddress &p_ip);

protected:
	static void _bind_methods();

public:
	int get_available_packet_count() const override;
	Error get_packet(const uint8_t **r_buffer, int &r_buffer_size) override;
	Error put_packet(const uint8_t *p_buffer, int p_buffer_size) override;
	/// 512 bytes.
	int get_max_packet_size() const override;

	/// Listens on `p_port` (0: the system picks) of `p_bind_address` (valid or
	/// wildcard); the queue becomes the power of two above `p_recv_buffer_size`.
	Error bind(int p_port, const IPAddress &p_bind_address = IPAddress(String("*")), int p_recv_buffer_size = 65536);
	/// Back to an unopened peer with an empty queue; a server-owned peer
	/// leaves its server and gets a socket of its own.
	void close();
	/// Blocks until a datagram can be read.
	Error wait();
	/// The socket exists and is open.
	bool is_bound() const;
	/// Connects the socket to one host: only its datagrams arrive, and the
	/// queue is emptied.
	Error connect_to_host(const IPAddress &p_host, int p_port);
	bool is_socket_connected() const { return connected; }

	/// Source of the packet last taken, as text.
	String get_packet_ip() const { return String(packet_ip); }
	IPAddress get_packet_address() const { return packet_ip; }
	int get_packet_port() const { return packet_port; }
	/// The local port, or 0 without an open socket.
	int get_local_port() const;
	/// Sets where `put_packet` sends; a name that is not an address text is
	/// resolved (ERR_CANT_RESOLVE when that fails). Refused for connected peers.
	Error set_dest_address(const String &p_address, int p_port);
	/// Changes the socket's broadcast flag now (if open) and on later opens.
	void set_broadcast_enabled(bool p_enabled);
	/// Whether a busy send is retried until it goes through (default) or answers ERR_BUSY.
	void set_blocking_mode(bool p_enable) { blocking = p_enable; }
	Error join_multicast_group(const IPAddress &p_multi_address, const String &p_if_name);
	Error leave_multicast_group(const IPAddress &p_multi_address, const String &p_if_name);

	/// Capacity of the receive queue in bytes (it holds one byte less).
	int get_receive_queue_capacity() const { return rb.size(); }

	// Operations for `UDPServer`.

	/// The peer now belongs to `p_server` and shares its socket; its
	/// destination and packet source become the client's.
	void share_server_socket(Ref<NetSocket> p_sock, const IPAddress &p_ip, uint16_t p_port, UDPServer *p_server);
	/// Detaches from the server: a fresh socket of its own, then `close`.
	void release_server_socket();
	/// Appends one record; ERR_OUT_OF_MEMORY (datagram dropped, no report)
	/// when the queue lacks the room.
	Error queue_datagram(const IPAddress &p_ip, uint32_t p_port, const uint8_t *p_buf, int p_buf_size);

	PacketPeerUDP();
	/// Closes first, so a server-owned peer leaves its server.
	~PacketPeerUDP() override;
};
