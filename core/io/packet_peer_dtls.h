#pragma once

// DTLS over a UDP packet peer: the interface scripts and modules see. The
// TLS back end supplies the implementation through the creation function.

#include "core/crypto/tls_options.h"
#include "core/io/packet_peer_udp.h"

/// A packet peer that runs DTLS over a `PacketPeerUDP`. Abstract: the TLS
/// module installs `creator`; without one, `create` gives null.
class PacketPeerDTLS : public PacketPeer {
	ORMCLASS(PacketPeerDTLS, PacketPeer);

protected:
	static void _bind_methods();

public:
	enum Status {
		STATUS_DISCONNECTED,
		STATUS_HANDSHAKING,
		STATUS_CONNECTED,
		STATUS_ERROR,
		STATUS_ERROR_HOSTNAME_MISMATCH,
	};

	/// The back end's creation function, or null without one. Written at
	/// module start-up and cleared at shut-down (main thread).
	static PacketPeerDTLS *(*creator)(bool p_notify_postinitialize);
	/// A new peer from the back end, or null (silently) without one. Also
	/// the class database's creation function.
	static PacketPeerDTLS *create(bool p_notify_postinitialize = true);
	static bool is_available() { return creator != nullptr; }

	/// Advances the handshake and moves received datagrams along.
	virtual void poll() = 0;
	/// Starts a client handshake over `p_base` (which must be connected)
	/// for `p_hostname`; null options mean the default client options.
	virtual Error connect_to_peer(Ref<PacketPeerUDP> p_base, const String &p_hostname, Ref<TLSOptions> p_options = Ref<TLSOptions>()) = 0;
	virtual void disconnect_from_peer() = 0;
	virtual Status get_status() const = 0;

	PacketPeerDTLS() = default;
};

VARIANT_ENUM_CAST(PacketPeerDTLS::Status);
