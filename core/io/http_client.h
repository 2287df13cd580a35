#pragma once

// The engine's low-level HTTP/1.1 client interface.

#include "core/crypto/tls_options.h"
#include "core/io/stream_peer.h"
#include "core/object/ref_counted.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"
#include "core/variant/dictionary.h"

#include <cstdint>

/// An HTTP/1.1 client holding one connection to one server. Requests are
/// sent one at a time; the response comes back as a status code, header
/// lines and body pieces. The caller drives everything by calling `poll`
/// again and again; nothing runs in the background. Made by `create`
/// (the one implementation is `HTTPClientTCP`). One thread at a time.
class HTTPClient : public RefCounted {
	ORMCLASS(HTTPClient, RefCounted);

public:
	/// The request method; its name is the request-line token.
	enum Method {
		METHOD_GET,
		METHOD_HEAD,
		METHOD_POST,
		METHOD_PUT,
		METHOD_DELETE,
		METHOD_OPTIONS,
		METHOD_TRACE,
		METHOD_CONNECT,
		METHOD_PATCH,
		METHOD_MAX, ///< Count, not a method.
	};

	/// The client's state.
	enum Status {
		STATUS_DISCONNECTED,
		STATUS_RESOLVING,
		STATUS_CANT_RESOLVE,
		STATUS_CONNECTING, ///< TCP connect, proxy tunnel or TLS handshake in progress.
		STATUS_CANT_CONNECT,
		STATUS_CONNECTED, ///< Idle: a request may be sent.
		STATUS_REQUESTING, ///< Sending a request and awaiting its response header.
		STATUS_BODY, ///< A response body is being read.
		STATUS_CONNECTION_ERROR,
		STATUS_TLS_HANDSHAKE_ERROR,
	};

	/// Named HTTP status codes (the client never interprets them).
	enum ResponseCode {
#define ORMEL_HTTP_RESPONSE_CODE(m_name, m_code) RESPONSE_##m_name = m_code,
#include "core/io/http_response_codes.inc"
#undef ORMEL_HTTP_RESPONSE_CODE
	};

	/// The request-line token of each method, indexed by `Method`.
	static const char *const method_tokens[METHOD_MAX];

protected:
	/// Checks caller headers: each, trimmed of characters at or below U+0020,
	/// must be non-empty and hold a ':' after its first character.
	Error verify_headers(const Vector<String> &p_headers);

	Error _request_raw(Method p_method, const String &p_url, const Vector<String> &p_headers, const Vector<uint8_t> &p_body);
	Error _request(Method p_method, const String &p_url, const Vector<String> &p_headers, const String &p_body = String());
	Vector<String> _get_response_headers();
	Dictionary _get_response_headers_as_dictionary();

	static void _bind_methods();

	/// The creation function of the implementation (installed by it).
	static HTTPClient *(*_create)(bool p_notify_postinitialize);

public:
	/// A new client of the installed implementation (null when none).
	static HTTPClient *create(bool p_notify_postinitialize = true);

	/// Queues a request; `poll` sends it. Needs STATUS_CONNECTED.
	virtual Error request(Method p_method, const String &p_url, const Vector<String> &p_headers, const uint8_t *p_body, int p_body_size) = 0;
	/// Starts a connection to `p_host` (a name or address, optionally with an
	/// "http://" or "https://" scheme); port -1 is the scheme's default.
	virtual Error connect_to_host(const String &p_host, int p_port = -1, Ref<TLSOptions> p_tls_options = Ref<TLSOptions>()) = 0;
	/// Uses an already connected stream; STATUS_CONNECTED.
	virtual void set_connection(const Ref<StreamPeer> &p_connection) = 0;
	virtual Ref<StreamPeer> get_connection() const = 0;
	virtual void close() = 0;
	virtual Status get_status() const = 0;
	/// True while response header lines are held.
	virtual bool has_response() const = 0;
	virtual bool is_response_chunked() const = 0;
	virtual int get_response_code() const = 0;
	/// Moves the held header lines to `r_response` (a second call fails).
	virtual Error get_response_headers(List<String> *r_response) = 0;
	/// The response's Content-Length; -1 when it gave none.
	virtual int64_t get_response_body_length() const = 0;
	/// The next piece of the body (at most the read chunk size).
	virtual Vector<uint8_t> read_response_body_chunk() = 0;
	virtual void set_blocking_mode(bool p_enable) = 0;
	virtual bool is_blocking_mode_enabled() const = 0;
	/// 256 to 16,777,216 bytes.
	virtual void set_read_chunk_size(int p_size) = 0;
	virtual int get_read_chunk_size() const = 0;
	/// One step of the connection state machine.
	virtual Error poll() = 0;
	/// An empty host or port -1 clears the proxy; used at the next connect.
	virtual void set_http_proxy(const String &p_host, int p_port) = 0;
	virtual void set_https_proxy(const String &p_host, int p_port) = 0;

	/// A URL query string from `p_dict`: "key=value" pairs joined by "&",
	/// percent-encoded; nil values give the key alone, Arrays one pair per element.
	String query_string_from_dict(const Dictionary &p_dict);
};

VARIANT_ENUM_CAST(HTTPClient::Method);
VARIANT_ENUM_CAST(HTTPClient::Status);
VARIANT_ENUM_CAST(HTTPClient::ResponseCode);
