#pragma once

// The server side of DTLS: turns UDP peers taken from a `UDPServer` into
// DTLS peers. The TLS back end supplies the implementation.

#include "core/crypto/tls_options.h"
#include "core/io/packet_peer_dtls.h"
#include "core/io/packet_peer_udp.h"

/// Abstract DTLS server; the TLS module installs `creator`.
class DTLSServer : public RefCounted {
	ORMCLASS(DTLSServer, RefCounted);

protected:
	static void _bind_methods();

public:
	/// The back end's creation function, or null without one.
	static DTLSServer *(*creator)(bool p_notify_postinitialize);
	/// A new server from the back end, or null (silently) without one.
	static DTLSServer *create(bool p_notify_postinitialize = true);
	static bool is_available() { return creator != nullptr; }

	/// Sets the server's key, certificate and options.
	virtual Error setup(Ref<TLSOptions> p_options) = 0;
	/// Starts the server handshake over `p_peer`; the new DTLS peer, or null.
	virtual Ref<PacketPeerDTLS> take_connection(Ref<PacketPeerUDP> p_peer) = 0;

	DTLSServer() = default;
};
