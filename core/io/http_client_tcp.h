#pragma once

// HTTP/1.1 over one TCP stream, optionally in TLS, optionally through a
// proxy.

#include "core/io/http_client.h"
#include "core/io/ip.h"
#include "core/io/stream_peer_tcp.h"
#include "core/variant/array.h"

#include <cstdint>

/// The implementation of `HTTPClient`. It speaks HTTP/1.1 over one TCP
/// stream, wrapped in TLS for "https", directly, through an HTTP proxy
/// (absolute request targets) or through an HTTPS proxy tunnel (CONNECT).
/// Every step that waits on the network is taken by `poll`; only blocking
/// mode makes transfers wait. It has no class record of its own: scripts
/// see it as an `HTTPClient`. One thread at a time.
class HTTPClientTCP : public HTTPClient {
public:
	/// Shortest host name accepted by `connect_to_host`, in characters.
	static constexpr int HOST_MIN_LEN = 4;
	/// Default port without TLS.
	static constexpr int PORT_HTTP = 80;
	/// Default port with TLS.
	static constexpr int PORT_HTTPS = 443;
	/// Largest read chunk size (and largest chunk of the chunked coding).
	static constexpr int MAX_CHUNK_SIZE = 1 << 24;
	/// Longest chunk-size line, its CR LF included.
	static constexpr int MAX_CHUNK_SIZE_LINE = 32;
	/// Largest response header, in bytes. The header comes from the
	/// server; without a bound a server that never sends the blank line
	/// would make the client buffer without end.
	static constexpr int MAX_RESPONSE_HEADER_SIZE = 256 * 1024;

private:
	Status status = STATUS_DISCONNECTED;
	/// The pending host-name query, or -1.
	IP::ResolverID resolving = IP::RESOLVER_INVALID_ID;
	/// Resolved addresses (as text) not yet tried, in resolver order.
	Array candidate_addresses;
	/// The server the requests are for.
	int conn_port = -1;
	String conn_host;
	/// What the TCP stream dials: the server or a proxy.
	int dial_port = -1;
	String dial_host;
	int http_proxy_port = -1;
	String http_proxy_host;
	int https_proxy_port = -1;
	String https_proxy_host;
	bool blocking_mode = false;
	bool tls_handshaking = false;
	/// The last request was HEAD: its response has no body.
	bool head_only = false;
	/// TLS settings; null means plain HTTP.
	Ref<TLSOptions> tls_options;

	/// Bytes of the response header received so far.
	Vector<uint8_t> header_bytes;
	bool response_chunked = false;
	/// The chunk-size line, trailer line or chunk being read.
	Vector<uint8_t> chunk_buffer;
	/// Bytes of the current chunk still to read, its CR LF included.
	int32_t chunk_remaining = 0;
	bool in_chunk_trailer = false;
	int64_t body_length = -1;
	int64_t body_remaining = 0;
	/// The body has no length and ends when the server closes.
	bool read_until_close = false;

	/// Request bytes not yet sent, with a read position.
	Ref<StreamPeerBuffer> pending_request;
	Ref<StreamPeerTCP> tcp_stream;
	/// Where requests travel: `tcp_stream`, a TLS stream over it, or a
	/// stream given to `set_connection`.
	Ref<StreamPeer> connection;
	/// A second client opening the HTTPS proxy tunnel.
	Ref<HTTPClientTCP> tunnel_client;

	int response_code = 0;
	Vector<String> response_headers;
	int read_chunk_size = 65536;

	static HTTPClient *_create_func(bool p_notify_postinitialize);

	/// Reads from `connection`: one partial read, or in blocking mode until
	/// `p_bytes` arrived (ERR_FILE_EOF with what came when the peer closed).
	Error _read_connection_data(uint8_t *p_buffer, int p_bytes, int &r_received);
	/// A request target is valid for its method.
	static bool _check_request_url(Method p_method, const String &p_url);
	/// Tries the remaining candidate addresses in turn until a connect
	/// starts; the last attempt's error (`p_initial` when none is left).
	Error _connect_next_candidate(Error p_initial);
	/// The CONNECTING state once the TCP stream is up: tunnel, then TLS.
	Error _poll_connected_stream();
	/// Sends the pending request and reads the response header.
	Error _poll_requesting();
	/// Parses the complete header in `header_bytes` and picks the next state.
	void _parse_response_header();
	/// One step of the chunked-body decoder; see `read_response_body_chunk`.
	Error _read_chunked_body(Vector<uint8_t> &r_chunk);
	Error _read_plain_body(Vector<uint8_t> &r_chunk);

public:
	Error request(Method p_method, const String &p_url, const Vector<String> &p_headers, const uint8_t *p_body, int p_body_size) override;
	Error connect_to_host(const String &p_host, int p_port = -1, Ref<TLSOptions> p_tls_options = Ref<TLSOptions>()) override;
	void set_connection(const Ref<StreamPeer> &p_connection) override;
	Ref<StreamPeer> get_connection() const override { return connection; }
	void close() override;
	Status get_status() const override { return status; }
	bool has_response() const override { return !response_headers.is_empty(); }
	bool is_response_chunked() const override { return response_chunked; }
	int get_response_code() const override { return response_code; }
	Error get_response_headers(List<String> *r_response) override;
	int64_t get_response_body_length() const override { return body_length; }
	Vector<uint8_t> read_response_body_chunk() override;
	void set_blocking_mode(bool p_enable) override { blocking_mode = p_enable; }
	bool is_blocking_mode_enabled() const override { return blocking_mode; }
	void set_read_chunk_size(int p_size) override;
	int get_read_chunk_size() const override { return read_chunk_size; }
	Error poll() override;
	void set_http_proxy(const String &p_host, int p_port) override;
	void set_https_proxy(const String &p_host, int p_port) override;

	/// Installs this class as the implementation `HTTPClient::create` makes.
	static void make_default();

	HTTPClientTCP();
};
