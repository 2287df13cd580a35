#include "core/io/http_client_tcp.h"

#include "core/error/error_macros.h"
#include "core/io/stream_peer_tls.h"
#include "core/os/os.h"
#include "core/string/vformat.h"
#include "core/version.h"

#include <algorithm>

namespace {

bool ends_with_crlf(const Vector<uint8_t> &p_bytes) {
	const int n = p_bytes.size();
	return n >= 2 && p_bytes[n - 2] == '\r' && p_bytes[n - 1] == '\n';
}

/// The end of a response header: LF LF, or CR LF CR LF.
bool header_complete(const Vector<uint8_t> &p_bytes) {
	const int n = p_bytes.size();
	if (n >= 2 && p_bytes[n - 2] == '\n' && p_bytes[n - 1] == '\n') {
		return true;
	}
	return n >= 4 && p_bytes[n - 4] == '\r' && p_bytes[n - 3] == '\n' && p_bytes[n - 2] == '\r' && p_bytes[n - 1] == '\n';
}

int hex_digit_value(uint8_t p_char) {
	if (p_char >= '0' && p_char <= '9') {
		return p_char - '0';
	}
	if (p_char >= 'a' && p_char <= 'f') {
		return p_char - 'a' + 10;
	}
	if (p_char >= 'A' && p_char <= 'F') {
		return p_char - 'A' + 10;
	}
	return -1;
}

bool begins_with_nocase(const String &p_text, const char *p_prefix) {
	return p_text.to_lower().begins_with(p_prefix);
}

} // namespace

HTTPClientTCP::HTTPClientTCP() {
	pending_request.instantiate();
	tcp_stream.instantiate();
}

HTTPClient *HTTPClientTCP::_create_func(bool p_notify_postinitialize) {
	// The class has no record of its own; its chain is HTTPClient's.
	HTTPClientTCP *client = ::new ("") HTTPClientTCP;
	if (p_notify_postinitialize) {
		client->_postinitialize();
	} else {
		client->_postinitialize_without_notification();
	}
	return client;
}

void HTTPClientTCP::make_default() {
	_create = _create_func;
}

Error HTTPClientTCP::connect_to_host(const String &p_host, int p_port, Ref<TLSOptions> p_tls_options) {
	close();

	conn_port = p_port;
	conn_host = p_host;
	tls_options = p_tls_options;
	candidate_addresses.clear();

	const String host_lower = conn_host.to_lower();
	if (host_lower.begins_with("http://")) {
		conn_host = conn_host.substr(7);
		tls_options.unref();
	} else if (host_lower.begins_with("https://")) {
		if (tls_options.is_null()) {
			tls_options = TLSOptions::client();
		}
		conn_host = conn_host.substr(8);
	}

	ERR_FAIL_COND_V(tls_options.is_valid() && tls_options->is_server(), ERR_INVALID_PARAMETER);
	ERR_FAIL_COND_V_MSG(tls_options.is_valid() && !StreamPeerTLS::is_available(), ERR_UNAVAILABLE, "HTTPS is not available in this build.");
	ERR_FAIL_COND_V(conn_host.length() < HOST_MIN_LEN, ERR_INVALID_PARAMETER);

	if (conn_port < 0) {
		conn_port = tls_options.is_valid() ? PORT_HTTPS : PORT_HTTP;
	}
	connection = tcp_stream;

	if (tls_options.is_valid() && https_proxy_port != -1) {
		tunnel_client.instantiate();
		dial_host = https_proxy_host;
		dial_port = https_proxy_port;
	} else if (tls_options.is_null() && http_proxy_port != -1) {
		dial_host = http_proxy_host;
		dial_port = http_proxy_port;
	} else {
		dial_host = conn_host;
		dial_port = conn_port;
	}

	if (dial_host.is_valid_ip_address()) {
		const Error err = tcp_stream->connect_to_host(IPAddress(dial_host), dial_port);
		if (err != OK) {
			status = STATUS_CANT_CONNECT;
			return err;
		}
		status = STATUS_CONNECTING;
		return OK;
	}

	if (IP::get_singleton() != nullptr) {
		resolving = IP::get_singleton()->resolve_hostname_queue_item(dial_host, IP::TYPE_ANY);
	}
	if (resolving == IP::RESOLVER_INVALID_ID) {
		status = STATUS_CANT_RESOLVE;
		return ERR_CANT_RESOLVE;
	}
	status = STATUS_RESOLVING;
	return OK;
}

void HTTPClientTCP::set_connection(const Ref<StreamPeer> &p_connection) {
	ERR_FAIL_COND_MSG(p_connection.is_null(), "Connection is not a reference to a valid StreamPeer object.");
	if (tls_options.is_valid()) {
		ERR_FAIL_NULL_MSG(Object::cast_to<StreamPeerTLS>(p_connection.ptr()), "Connection is not a reference to a valid StreamPeerTLS object.");
	}
	if (connection == p_connection) {
		return;
	}
	close();
	connection = p_connection;
	status = STATUS_CONNECTED;
}

void HTTPClientTCP::close() {
	if (tcp_stream->get_status() != StreamPeerTCP::STATUS_NONE) {
		tcp_stream->disconnect_from_host();
	}
	connection.unref();
	tunnel_client.unref();
	status = STATUS_DISCONNECTED;
	head_only = false;
	if (resolving != IP::RESOLVER_INVALID_ID) {
		if (IP::get_singleton() != nullptr) {
			IP::get_singleton()->erase_resolve_item(resolving);
		}
		resolving = IP::RESOLVER_INVALID_ID;
	}
	candidate_addresses.clear();
	response_headers.clear();
	header_bytes.clear();
	// A chunk-size line cut off by the close must not prefix the next
	// response's first size line.
	chunk_buffer.clear();
	pending_request->clear();
	body_length = -1;
	body_remaining = 0;
	chunk_remaining = 0;
	in_chunk_trailer = false;
	read_until_close = false;
	tls_handshaking = false;
	response_code = 0;
}

bool HTTPClientTCP::_check_request_url(Method p_method, const String &p_url) {
	switch (p_method) {
		case METHOD_CONNECT: {
			// An authority: host, ':', port.
			const int colon = p_url.find_char(':');
			return colon > 0 && colon < p_url.length() - 1;
		}
		case METHOD_OPTIONS:
			if (p_url == "*") {
				return true;
			}
			[[fallthrough]];
		default:
			return p_url.begins_with("/") || p_url.begins_with("http://") || p_url.begins_with("https://");
	}
}

Error HTTPClientTCP::request(Method p_method, const String &p_url, const Vector<String> &p_headers, const uint8_t *p_body, int p_body_size) {
	ERR_FAIL_UNSIGNED_INDEX_V(uint32_t(p_method), uint32_t(METHOD_MAX), ERR_INVALID_PARAMETER);
	ERR_FAIL_COND_V(!_check_request_url(p_method, p_url), ERR_INVALID_PARAMETER);
	ERR_FAIL_COND_V(status != STATUS_CONNECTED, ERR_INVALID_PARAMETER);
	ERR_FAIL_COND_V(connection.is_null(), ERR_INVALID_DATA);

	const Error err = verify_headers(p_headers);
	if (err != OK) {
		return err;
	}

	String target = p_url;
	if (tls_options.is_null() && http_proxy_port != -1) {
		target = vformat("http://%s:%d%s", conn_host, conn_port, p_url);
	}

	bool add_host = true;
	bool add_content_length = p_body_size > 0;
	bool add_user_agent = true;
	bool add_accept = true;
	String text = String(method_tokens[p_method]) + " " + target + " HTTP/1.1\r\n";
	for (const String &header : p_headers) {
		text += header + "\r\n";
		add_host = add_host && !begins_with_nocase(header, "host:");
		add_content_length = add_content_length && !begins_with_nocase(header, "content-length:");
		add_user_agent = add_user_agent && !begins_with_nocase(header, "user-agent:");
		add_accept = add_accept && !begins_with_nocase(header, "accept:");
	}
	if (add_host) {
		text += "Host: " + conn_host;
		const int default_port = tls_options.is_valid() ? PORT_HTTPS : PORT_HTTP;
		if (conn_port != default_port) {
			text += ":" + String::num_int64(conn_port);
		}
		text += "\r\n";
	}
	if (add_content_length) {
		text += "Content-Length: " + String::num_int64(p_body_size) + "\r\n";
	}
	if (add_user_agent) {
		const String os_name = OS::get_singleton() != nullptr ? OS::get_singleton()->get_name() : String("Unknown");
		text += String("User-Agent: OrmelEngine/") + ORMEL_VERSION_FULL_BUILD + " (" + os_name + ")\r\n";
	}
	if (add_accept) {
		text += "Accept: */*\r\n";
	}
	text += "\r\n";

	const CharString encoded = text.utf8();
	pending_request->clear();
	pending_request->put_data(reinterpret_cast<const uint8_t *>(encoded.get_data()), encoded.length());
	if (p_body_size > 0) {
		pending_request->put_data(p_body, p_body_size);
	}
	pending_request->seek(0);

	status = STATUS_REQUESTING;
	head_only = p_method == METHOD_HEAD;
	return OK;
}

Error HTTPClientTCP::get_response_headers(List<String> *r_response) {
	if (response_headers.is_empty()) {
		return ERR_INVALID_PARAMETER;
	}
	for (const String &line : response_headers) {
		r_response->push_back(line);
	}
	response_headers.clear();
	return OK;
}

void HTTPClientTCP::set_read_chunk_size(int p_size) {
	ERR_FAIL_COND(p_size < 256 || p_size > MAX_CHUNK_SIZE);
	read_chunk_size = p_size;
}

namespace {

/// Stores a proxy; an empty host or port -1 turns the proxy off.
void store_proxy(String &r_host, int &r_port, const String &p_host, int p_port) {
	const bool off = p_host.is_empty() || p_port == -1;
	r_host = off ? String() : p_host;
	r_port = off ? -1 : p_port;
}

} // namespace

void HTTPClientTCP::set_http_proxy(const String &p_host, int p_port) {
	store_proxy(http_proxy_host, http_proxy_port, p_host, p_port);
}

void HTTPClientTCP::set_https_proxy(const String &p_host, int p_port) {
	store_proxy(https_proxy_host, https_proxy_port, p_host, p_port);
}

Error HTTPClientTCP::_read_connection_data(uint8_t *p_buffer, int p_bytes, int &r_received) {
	if (!blocking_mode) {
		return connection->get_partial_data(p_buffer, p_bytes, r_received);
	}
	r_received = 0;
	if (p_bytes <= 0) {
		return ERR_FILE_EOF;
	}
	StreamPeerTCP *tcp = Object::cast_to<StreamPeerTCP>(connection.ptr());
	while (r_received < p_bytes) {
		int received = 0;
		const Error err = connection->get_partial_data(p_buffer + r_received, p_bytes - r_received, received);
		r_received += received;
		if (err != OK) {
			return err;
		}
		if (received == 0 && tcp != nullptr) {
			// Sleep in the socket rather than spin until bytes arrive.
			tcp->wait(NetSocket::POLL_TYPE_IN, -1);
		}
	}
	return OK;
}

Error HTTPClientTCP::_connect_next_candidate(Error p_initial) {
	Error err = p_initial;
	while (!candidate_addresses.is_empty()) {
		const IPAddress address = IPAddress(String(candidate_addresses.pop_front()));
		tcp_stream->disconnect_from_host();
		err = tcp_stream->connect_to_host(address, dial_port);
		if (err == OK) {
			return OK;
		}
	}
	return err;
}

Error HTTPClientTCP::poll() {
	if (tcp_stream.is_valid()) {
		tcp_stream->poll();
	}

	switch (status) {
		case STATUS_DISCONNECTED:
			return ERR_UNCONFIGURED;

		case STATUS_RESOLVING: {
			ERR_FAIL_COND_V(resolving == IP::RESOLVER_INVALID_ID, ERR_BUG);
			IP *ip = IP::get_singleton();
			const IP::ResolverStatus resolver_status = ip->get_resolve_item_status(resolving);
			if (resolver_status == IP::RESOLVER_STATUS_WAITING) {
				return OK;
			}
			if (resolver_status == IP::RESOLVER_STATUS_DONE) {
				candidate_addresses = ip->get_resolve_item_addresses(resolving);
				ip->erase_resolve_item(resolving);
				resolving = IP::RESOLVER_INVALID_ID;
				const Error err = _connect_next_candidate(ERR_BUG);
				if (err != OK) {
					status = STATUS_CANT_CONNECT;
					return err;
				}
				status = STATUS_CONNECTING;
				return OK;
			}
			ip->erase_resolve_item(resolving);
			resolving = IP::RESOLVER_INVALID_ID;
			close();
			status = STATUS_CANT_RESOLVE;
			return ERR_CANT_RESOLVE;
		}

		case STATUS_CANT_RESOLVE:
			return ERR_CANT_RESOLVE;

		case STATUS_CONNECTING:
			switch (tcp_stream->get_status()) {
				case StreamPeerTCP::STATUS_CONNECTING:
					return OK;
				case StreamPeerTCP::STATUS_CONNECTED:
					if (tls_options.is_null()) {
						candidate_addresses.clear();
						status = STATUS_CONNECTED;
						return OK;
					}
					return _poll_connected_stream();
				default: {
					// This address failed; try the next one.
					const Error err = _connect_next_candidate(ERR_CANT_CONNECT);
					if (err == OK) {
						return OK;
					}
					close();
					status = STATUS_CANT_CONNECT;
					return err;
				}
			}

		case STATUS_CANT_CONNECT:
			return ERR_CANT_CONNECT;

		case STATUS_CONNECTED:
		case STATUS_BODY: {
			if (tls_options.is_valid()) {
				StreamPeerTLS *tls = Object::cast_to<StreamPeerTLS>(connection.ptr());
				if (tls != nullptr) {
					tls->poll();
				}
				if (tls == nullptr || tls->get_status() != StreamPeerTLS::STATUS_CONNECTED) {
					status = STATUS_CONNECTION_ERROR;
					return ERR_CONNECTION_ERROR;
				}
				return OK;
			}
			// The stream the requests travel on: the own TCP stream or one
			// given by `set_connection` (a stream that is not TCP has no
			// state to look at and counts as alive).
			const StreamPeerTCP *tcp = Object::cast_to<StreamPeerTCP>(connection.ptr());
			if (tcp != nullptr && tcp->get_status() != StreamPeerTCP::STATUS_CONNECTED) {
				status = STATUS_CONNECTION_ERROR;
				return ERR_CONNECTION_ERROR;
			}
			return OK;
		}

		case STATUS_REQUESTING:
			return _poll_requesting();

		case STATUS_CONNECTION_ERROR:
		case STATUS_TLS_HANDSHAKE_ERROR:
			return ERR_CONNECTION_ERROR;
	}
	return OK;
}

Error HTTPClientTCP::_poll_connected_stream() {
	if (tunnel_client.is_valid()) {
		Error err = tunnel_client->poll();
		if (err == ERR_UNCONFIGURED) {
			tunnel_client->set_connection(tcp_stream);
			err = tunnel_client->request(METHOD_CONNECT, vformat("%s:%d", conn_host, conn_port), Vector<String>(), nullptr, 0);
			if (err != OK) {
				status = STATUS_CANT_CONNECT;
				return err;
			}
		} else if (err != OK) {
			status = STATUS_CANT_CONNECT;
			return err;
		}
		switch (tunnel_client->get_status()) {
			case STATUS_DISCONNECTED:
			case STATUS_RESOLVING:
			case STATUS_CONNECTING:
				status = STATUS_CANT_CONNECT;
				ERR_FAIL_V(ERR_BUG);
			case STATUS_REQUESTING:
				return OK;
			case STATUS_BODY:
				tunnel_client->read_response_body_chunk();
				return OK;
			case STATUS_CONNECTED:
				if (tunnel_client->get_response_code() == RESPONSE_OK) {
					// The tunnel is open; the TLS handshake starts at the next poll.
					tunnel_client.unref();
					return OK;
				}
				status = STATUS_CANT_CONNECT;
				return ERR_CANT_CONNECT;
			default:
				status = STATUS_CANT_CONNECT;
				return ERR_CANT_CONNECT;
		}
	}

	StreamPeerTLS *tls = nullptr;
	if (!tls_handshaking) {
		Ref<StreamPeerTLS> new_tls = Ref<StreamPeerTLS>(StreamPeerTLS::create());
		if (new_tls.is_null() || new_tls->connect_to_stream(tcp_stream, conn_host, tls_options) != OK) {
			close();
			status = STATUS_TLS_HANDSHAKE_ERROR;
			return ERR_CANT_CONNECT;
		}
		connection = new_tls;
		tls = new_tls.ptr();
		tls_handshaking = true;
	} else {
		tls = Object::cast_to<StreamPeerTLS>(connection.ptr());
		if (tls == nullptr) {
			close();
			status = STATUS_TLS_HANDSHAKE_ERROR;
			return ERR_CANT_CONNECT;
		}
		tls->poll();
	}

	switch (tls->get_status()) {
		case StreamPeerTLS::STATUS_CONNECTED:
			tls_handshaking = false;
			candidate_addresses.clear();
			status = STATUS_CONNECTED;
			return OK;
		case StreamPeerTLS::STATUS_HANDSHAKING:
			return OK;
		default:
			close();
			status = STATUS_TLS_HANDSHAKE_ERROR;
			return ERR_CANT_CONNECT;
	}
}

Error HTTPClientTCP::_poll_requesting() {
	const int left = pending_request->get_size() - pending_request->get_position();
	if (left > 0) {
		const int position = pending_request->get_position();
		const Vector<uint8_t> bytes = pending_request->get_data_array();
		int sent = 0;
		Error err;
		if (blocking_mode) {
			err = connection->put_data(bytes.ptr() + position, left);
			sent = left;
		} else {
			err = connection->put_partial_data(bytes.ptr() + position, left, sent);
		}
		if (err != OK) {
			close();
			status = STATUS_CONNECTION_ERROR;
			return ERR_CONNECTION_ERROR;
		}
		pending_request->seek(position + sent);
		if (sent < left) {
			return OK;
		}
		pending_request->clear();
	}

	// The header is read one byte at a time so that nothing of the body
	// (or of a following response) is taken from the stream.
	while (true) {
		uint8_t byte = 0;
		int received = 0;
		const Error err = _read_connection_data(&byte, 1, received);
		if (err != OK) {
			close();
			status = STATUS_CONNECTION_ERROR;
			return ERR_CONNECTION_ERROR;
		}
		if (received == 0) {
			return OK;
		}
		header_bytes.push_back(byte);
		if (header_complete(header_bytes)) {
			_parse_response_header();
			return status == STATUS_CONNECTION_ERROR ? ERR_CONNECTION_ERROR : OK;
		}
		if (header_bytes.size() >= MAX_RESPONSE_HEADER_SIZE) {
			ERR_PRINT(vformat("HTTP response header larger than %d bytes.", MAX_RESPONSE_HEADER_SIZE));
			close();
			status = STATUS_CONNECTION_ERROR;
			return ERR_CONNECTION_ERROR;
		}
	}
}

void HTTPClientTCP::_parse_response_header() {
	header_bytes.push_back(0);
	String text;
	text.append_utf8(reinterpret_cast<const char *>(header_bytes.ptr()), header_bytes.size());
	const Vector<String> lines = text.split("\n");

	response_chunked = false;
	chunk_remaining = 0;
	chunk_buffer.clear();
	in_chunk_trailer = false;
	read_until_close = false;
	body_length = -1;
	body_remaining = 0;
	header_bytes.clear();
	response_headers.clear();
	response_code = RESPONSE_OK;
	bool keep_alive = true;

	for (int i = 0; i < lines.size(); i++) {
		const String header = lines[i].strip_edges();
		const String lower = header.to_lower();
		if (lower.is_empty()) {
			continue;
		}
		if (lower.begins_with("content-length:")) {
			body_length = lower.substr(lower.find_char(':') + 1).strip_edges().to_int();
			body_remaining = body_length;
		} else if (lower.begins_with("transfer-encoding:")) {
			const String encoding = header.substr(header.find_char(':') + 1).strip_edges();
			if (encoding == "chunked") {
				response_chunked = true;
			}
		} else if (lower.begins_with("connection: close")) {
			keep_alive = false;
		}

		if (i == 0 && lines[i].begins_with("HTTP")) {
			response_code = int(lines[i].get_slice(" ", 1).to_int());
		} else {
			response_headers.push_back(header);
		}
	}

	if (body_length < -1) {
		// A negative length would make the body reader size its buffer
		// with it; the response cannot be read.
		ERR_PRINT(vformat("HTTP response with invalid Content-Length %d.", body_length));
		close();
		status = STATUS_CONNECTION_ERROR;
		return;
	}

	if (head_only) {
		body_length = 0;
		body_remaining = 0;
		status = STATUS_BODY;
	} else if (body_length != -1 || response_chunked) {
		status = STATUS_BODY;
	} else if (keep_alive) {
		status = STATUS_CONNECTED;
	} else {
		read_until_close = true;
		status = STATUS_BODY;
	}
}

Error HTTPClientTCP::_read_plain_body(Vector<uint8_t> &r_chunk) {
	int64_t to_read = read_chunk_size;
	if (!read_until_close) {
		to_read = std::min(to_read, body_remaining);
	}
	r_chunk.resize(int(to_read));
	int offset = 0;
	Error err = OK;
	while (offset < to_read) {
		int received = 0;
		err = _read_connection_data(r_chunk.ptrw() + offset, int(to_read) - offset, received);
		offset += received;
		if (!read_until_close) {
			body_remaining -= received;
		}
		if (err != OK || received == 0) {
			break;
		}
	}
	r_chunk.resize(offset);
	return err;
}

Error HTTPClientTCP::_read_chunked_body(Vector<uint8_t> &r_chunk) {
	while (true) {
		if (in_chunk_trailer) {
			uint8_t byte = 0;
			int received = 0;
			const Error err = _read_connection_data(&byte, 1, received);
			if (err != OK || received == 0) {
				return err;
			}
			chunk_buffer.push_back(byte);
			if (ends_with_crlf(chunk_buffer)) {
				if (chunk_buffer.size() == 2) {
					// The empty line after the trailer: the body is complete.
					in_chunk_trailer = false;
					status = STATUS_CONNECTED;
					chunk_buffer.clear();
					return OK;
				}
				chunk_buffer.clear();
			} else if (chunk_buffer.size() >= MAX_RESPONSE_HEADER_SIZE) {
				// A trailer line that never ends would grow without bound.
				ERR_PRINT("HTTP Invalid chunk trailer");
				status = STATUS_CONNECTION_ERROR;
				return OK;
			}
		} else if (chunk_remaining == 0) {
			uint8_t byte = 0;
			int received = 0;
			const Error err = _read_connection_data(&byte, 1, received);
			if (err != OK || received == 0) {
				return err;
			}
			chunk_buffer.push_back(byte);
			if (chunk_buffer.size() > MAX_CHUNK_SIZE_LINE) {
				ERR_PRINT("HTTP Invalid chunk hex len");
				status = STATUS_CONNECTION_ERROR;
				return OK;
			}
			if (chunk_buffer.size() > 2 && ends_with_crlf(chunk_buffer)) {
				int64_t length = 0;
				for (int i = 0; i < chunk_buffer.size() - 2; i++) {
					const int digit = hex_digit_value(chunk_buffer[i]);
					if (digit < 0) {
						ERR_PRINT("HTTP Chunk len not in hex!!");
						status = STATUS_CONNECTION_ERROR;
						return OK;
					}
					length = length * 16 + digit;
					if (length > MAX_CHUNK_SIZE) {
						ERR_PRINT("HTTP Chunk too big!! >16mb");
						status = STATUS_CONNECTION_ERROR;
						return OK;
					}
				}
				if (length == 0) {
					in_chunk_trailer = true;
					chunk_buffer.clear();
					return OK;
				}
				chunk_remaining = int32_t(length) + 2;
				chunk_buffer.resize(chunk_remaining);
			}
		} else {
			int received = 0;
			const Error err = _read_connection_data(chunk_buffer.ptrw() + chunk_buffer.size() - chunk_remaining, chunk_remaining, received);
			chunk_remaining -= received;
			if (err != OK) {
				return err;
			}
			if (chunk_remaining > 0) {
				return OK;
			}
			if (!ends_with_crlf(chunk_buffer)) {
				ERR_PRINT("HTTP Invalid chunk terminator (not \\r\\n)");
				status = STATUS_CONNECTION_ERROR;
				return OK;
			}
			r_chunk = chunk_buffer;
			r_chunk.resize(chunk_buffer.size() - 2);
			chunk_buffer.clear();
			return OK;
		}
	}
}

Vector<uint8_t> HTTPClientTCP::read_response_body_chunk() {
	ERR_FAIL_COND_V(status != STATUS_BODY, Vector<uint8_t>());

	Vector<uint8_t> chunk;
	const Error err = response_chunked ? _read_chunked_body(chunk) : _read_plain_body(chunk);
	if (err != OK) {
		close();
		status = err == ERR_FILE_EOF ? STATUS_DISCONNECTED : STATUS_CONNECTION_ERROR;
	} else if (!response_chunked && !read_until_close && body_remaining == 0) {
		status = STATUS_CONNECTED;
	}
	return chunk;
}
