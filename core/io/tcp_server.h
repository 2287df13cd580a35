#pragma once

// Listening for incoming TCP connections.

#include "core/io/ip_address.h"
#include "core/io/net_socket.h"
#include "core/io/stream_peer_tcp.h"

/// Listens on a local TCP port and hands out each incoming connection as a
/// connected `StreamPeerTCP`. Never blocks: callers ask whether a
/// connection is waiting and take it. Taken peers are independent of the
/// server and outlive it. Used from one thread at a time.
class TCPServer : public RefCounted {
	ORMCLASS(TCPServer, RefCounted);

	/// The listening socket; null only without a platform socket factory.
	Ref<NetSocket> _sock;

	/// Pending connections the system keeps before `take_connection`.
	static constexpr int MAX_PENDING_CONNECTIONS = 8;

	Error _listen(uint16_t p_port, const String &p_bind_address);

protected:
	static void _bind_methods();

public:
	/// Opens, binds and listens. ERR_ALREADY_IN_USE when already listening
	/// or when the bind fails (for any reason); the socket is closed again
	/// after any failure past opening.
	Error listen(uint16_t p_port, const IPAddress &p_bind_address = IPAddress("*"));
	/// The local port; 0 when it cannot be read.
	int get_local_port() const;
	/// True when a client is waiting to be taken.
	bool is_connection_available() const;
	bool is_listening() const;
	/// The next waiting client as a connected peer, or null.
	Ref<StreamPeerTCP> take_connection();
	/// Closes the listening socket; `listen` may be called again.
	void stop();

	TCPServer();
	~TCPServer() override;
};
