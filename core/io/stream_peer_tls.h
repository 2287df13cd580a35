#pragma once

// The interface of a TLS connection carried over another stream peer. The
// implementation lives in the TLS module, which installs its factory.

#include "core/crypto/tls_options.h"
#include "core/io/stream_peer.h"

/// Abstract TLS stream: the five byte operations move plain text through
/// the TLS connection; the operations below drive the connection. Created
/// only through `create`, which uses the factory the TLS module installed.
/// Used from one thread at a time.
class StreamPeerTLS : public StreamPeer {
	ORMCLASS(StreamPeerTLS, StreamPeer);

protected:
	static void _bind_methods();

public:
	/// Connection states, set by the implementation.
	enum Status {
		STATUS_DISCONNECTED,
		STATUS_HANDSHAKING,
		STATUS_CONNECTED,
		STATUS_ERROR,
		STATUS_ERROR_HOSTNAME_MISMATCH,
	};

	/// Factory installed by a TLS implementation; `p_notify_postinitialize`
	/// asks it to send the post-initialise notification.
	typedef StreamPeerTLS *(*CreateFunc)(bool p_notify_postinitialize);

	/// Advances handshake and transport without waiting.
	virtual void poll() = 0;
	/// Starts the server side over `p_base`.
	virtual Error accept_stream(Ref<StreamPeer> p_base, Ref<TLSOptions> p_options) = 0;
	/// Starts the client side over `p_base` for host `p_common_name`; null
	/// options mean the implementation's default client configuration.
	virtual Error connect_to_stream(Ref<StreamPeer> p_base, const String &p_common_name, Ref<TLSOptions> p_options = Ref<TLSOptions>()) = 0;
	virtual Status get_status() const = 0;
	/// The stream the TLS connection runs over.
	virtual Ref<StreamPeer> get_stream() const = 0;
	/// Ends the TLS connection.
	virtual void disconnect_from_stream() = 0;

	/// A new TLS stream from the installed factory, or null when none is installed.
	static StreamPeerTLS *create(bool p_notify_postinitialize = true);
	/// Whether a TLS implementation installed its factory.
	static bool is_available();
	/// Installs (or with null removes) the factory; called by the TLS module at start-up.
	static void set_create_function(CreateFunc p_function);
};

VARIANT_ENUM_CAST(StreamPeerTLS::Status)
