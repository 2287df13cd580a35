#pragma once

// UDP in the shape of a connection server: each datagram from an address and
// port not seen before makes a new `PacketPeerUDP` that waits until taken.

#include "core/io/net_socket.h"
#include "core/io/packet_peer_udp.h"
#include "core/templates/list.h"

/// Listens on one socket; `poll` routes each datagram to the peer of its
/// sender, making a pending peer for a new sender (up to
/// `max_pending_connections`). Pending peers are owned by the server;
/// `take_connection` hands one to the caller, after which the server keeps
/// only a pointer to route datagrams. No locks: the server and its peers are
/// used from the thread that calls `poll`.
class UDPServer : public RefCounted {
	ORMCLASS(UDPServer, RefCounted);

	/// One client: its peer (not owned once taken), address and port.
	struct Peer {
		PacketPeerUDP *peer = nullptr;
		IPAddress ip;
		uint16_t port = 0;

		/// Same valid address and same port.
		bool matches(const IPAddress &p_ip, uint16_t p_port) const { return ip == p_ip && port == p_port; }
	};

	static constexpr int PACKET_BUFFER_SIZE = 65536;

	uint8_t recv_buffer[PACKET_BUFFER_SIZE];
	/// Peers handed out by `take_connection`.
	List<Peer> peers;
	/// Peers made by `poll` and not taken yet, in arrival order; owned.
	List<Peer> pending;
	int max_pending_connections = 16;
	Ref<NetSocket> _sock;

	/// The peer entry of `p_ip`/`p_port`, taken peers first, or null.
	Peer *_find(const IPAddress &p_ip, uint16_t p_port);

protected:
	static void _bind_methods();

public:
	/// Opens and binds the socket (address reuse on, non-blocking); a failed
	/// bind stops the server and returns the bind error.
	Error listen(uint16_t p_port, const IPAddress &p_bind_address = IPAddress(String("*")));
	/// Distributes every waiting datagram. ERR_UNCONFIGURED when not listening.
	Error poll();
	bool is_connection_available() const;
	int get_local_port() const;
	bool is_listening() const;
	/// The oldest pending peer, now owned by the returned reference; null
	/// when none is pending.
	Ref<PacketPeerUDP> take_connection();
	/// Closes the socket (kept for a later `listen`), detaches taken peers
	/// and deletes pending ones.
	void stop();
	/// Refuses negative values; trims the newest pending peers above the limit.
	void set_max_pending_connections(int p_max);
	int get_max_pending_connections() const { return max_pending_connections; }

	/// Called by a taken peer that closes: drops its entry.
	void forget_peer(const IPAddress &p_ip, int p_port);

	UDPServer();
	~UDPServer() override;
};
