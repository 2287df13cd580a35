#pragma once

// A TCP connection seen as a byte stream.

#include "core/io/ip.h"
#include "core/io/ip_address.h"
#include "core/io/net_socket.h"
#include "core/io/stream_peer.h"

#include <cstdint>

/// One TCP connection over a non-blocking platform socket. It can bind a
/// local port, connect with a time limit (the project setting
/// "network/limits/tcp/connect_timeout_seconds"), report and advance its
/// state when polled, and move bytes in blocking or partial transfers.
/// Nothing happens between calls: a pending connect advances and times out
/// only in `poll`. Used from one thread at a time; blocking transfers and
/// `wait` with a negative timeout block that thread only.
class StreamPeerTCP : public StreamPeer {
	ORMCLASS(StreamPeerTCP, StreamPeer);

public:
	/// The connection state.
	enum Status {
		STATUS_NONE, ///< No connection.
		STATUS_CONNECTING, ///< Connect issued, outcome pending.
		STATUS_CONNECTED,
		STATUS_ERROR, ///< The last connection failed; the socket is closed.
	};

private:
	/// The socket; null only when the platform registered no socket factory.
	Ref<NetSocket> _sock;
	/// Connect deadline in milliseconds on the `OS::get_ticks_msec` clock; 0 when idle.
	uint64_t timeout = 0;
	Status status = STATUS_NONE;
	IPAddress peer_host;
	uint16_t peer_port = 0;

	Error _connect(const String &p_address, int p_port);
	Error _bind(int p_port, const String &p_host);
	String _get_connected_host() const { return String(peer_host); }

protected:
	static void _bind_methods();

public:
	/// Opens (non-blocking) and binds the socket to `p_host` ("*": dual
	/// stack) and `p_port` (0: the system chooses). The socket stays open
	/// whatever the bind result; a later connect uses it as it is.
	Error bind(int p_port, const IPAddress &p_host);
	/// Starts a connection; STATUS_CONNECTED at once or STATUS_CONNECTING
	/// (finished by `poll`). FAILED after a report when refused at once.
	Error connect_to_host(const IPAddress &p_host, int p_port);
	/// Advances a pending connect (ERR_CONNECTION_ERROR once the deadline
	/// has passed or the connect failed) and notices an orderly close or a
	/// socket error of an established connection.
	Error poll();

	Status get_status() const { return status; }
	IPAddress get_connected_host() const { return peer_host; }
	int get_connected_port() const { return peer_port; }
	/// The local port of the socket; 0 when it cannot be read.
	int get_local_port() const;
	/// Closes the socket; status STATUS_NONE. The socket object stays for reuse.
	void disconnect_from_host();
	/// Switches Nagle's algorithm off (true) or on.
	void set_no_delay(bool p_enabled);
	/// Waits until the socket is ready for `p_type`, at most `p_timeout` ms
	/// (negative: without limit); ERR_BUSY when nothing became ready.
	Error wait(NetSocket::PollType p_type, int p_timeout = 0);

	/// Sends `p_bytes` bytes; blocking waits until all are sent, otherwise
	/// `r_sent` is what the socket took now (possibly 0).
	Error write(const uint8_t *p_data, int p_bytes, int &r_sent, bool p_block);
	/// Receives `p_bytes` bytes (blocking) or what is there (one receive).
	/// ERR_FILE_EOF, with `r_received` bytes, when the peer closed.
	Error read(uint8_t *p_buffer, int p_bytes, int &r_received, bool p_block);

	/// Takes over a socket accepted by `TCPServer`: connected, non-blocking.
	void accept_socket(const Ref<NetSocket> &p_sock, const IPAddress &p_host, uint16_t p_port);

	Error put_data(const uint8_t *p_data, int p_bytes) override;
	Error put_partial_data(const uint8_t *p_data, int p_bytes, int &r_sent) override;
	Error get_data(uint8_t *p_buffer, int p_bytes) override;
	Error get_partial_data(uint8_t *p_buffer, int p_bytes, int &r_received) override;
	int get_available_bytes() const override;

	StreamPeerTCP();
	~StreamPeerTCP() override;
};

VARIANT_ENUM_CAST(StreamPeerTCP::Status);
