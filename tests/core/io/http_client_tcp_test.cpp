// The HTTP client over a scripted stream: request text, response header
// parsing, body reading by length, chunk by chunk and until close, and
// the bounds on what a server can make the client buffer.

#include "core/io/http_client_tcp.h"
#include "core/object/class_db.h"
#include "core/register_core_types.h"
#include "tests/core/variant/variant_tables_environment.h"
#include "core/version.h"
#include "tests/core/io/http_test_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A literal's bytes, zero bytes inside included.
template <size_t N>
std::string bytes(const char (&p_literal)[N]) {
	return std::string(p_literal, N - 1);
}

std::string to_std(const Vector<uint8_t> &p_bytes) {
	return std::string(reinterpret_cast<const char *>(p_bytes.ptr()), size_t(p_bytes.size()));
}

struct Exchange {
	Ref<HTTPClientTCP> client;
	Ref<ScriptedStream> stream;

	explicit Exchange(const std::string &p_response, int p_read_piece = 1 << 20, bool p_closed_at_end = false) {
		client.instantiate();
		stream.instantiate();
		stream->response = p_response;
		stream->read_piece = p_read_piece;
		stream->closed_at_end = p_closed_at_end;
		client->set_connection(stream);
	}

	/// Sends a request and polls until the header is in (bounded).
	Error send(HTTPClient::Method p_method = HTTPClient::METHOD_GET, const String &p_url = "/") {
		Error err = client->request(p_method, p_url, Vector<String>(), nullptr, 0);
		for (int i = 0; err == OK && i < 10000 && client->get_status() == HTTPClient::STATUS_REQUESTING; i++) {
			err = client->poll();
		}
		return err;
	}

	/// Reads body pieces until the body ends or nothing more comes.
	std::string body(std::vector<size_t> *r_pieces = nullptr) {
		std::string out;
		for (int i = 0; i < 10000 && client->get_status() == HTTPClient::STATUS_BODY; i++) {
			const Vector<uint8_t> piece = client->read_response_body_chunk();
			if (r_pieces != nullptr && !piece.is_empty()) {
				r_pieces->push_back(size_t(piece.size()));
			}
			out += to_std(piece);
			if (piece.is_empty() && stream->get_available_bytes() == 0 && !stream->closed_at_end) {
				break;
			}
		}
		return out;
	}

	std::vector<std::string> headers() {
		List<String> lines;
		client->get_response_headers(&lines);
		std::vector<std::string> out;
		for (const String &line : lines) {
			out.push_back(line.utf8().get_data());
		}
		return out;
	}
};

} // namespace

TEST(HTTPClientTCPRequest, GetQueuesRequestLineHostAgentAcceptAndBlankLine) {
	Exchange exchange("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
	exchange.client->connect_to_host("http://example.com", 80); // fails to connect nowhere: only sets host
	exchange.client->set_connection(exchange.stream);
	ASSERT_EQ(exchange.send(HTTPClient::METHOD_GET, "/a"), OK);
	const std::string agent = std::string("User-Agent: OrmelEngine/") + ORMEL_VERSION_FULL_BUILD + " (";
	const std::string &text = exchange.stream->written;
	EXPECT_EQ(text.rfind("GET /a HTTP/1.1\r\nHost: example.com\r\n" + agent, 0), 0u) << text;
	EXPECT_NE(text.find(")\r\nAccept: */*\r\n\r\n"), std::string::npos) << text;
	EXPECT_EQ(text.find("Content-Length"), std::string::npos);
}

TEST(HTTPClientTCPRequest, CallerHeadersAndBody) {
	struct Case {
		std::vector<const char *> headers;
		const char *body;
		const char *must_contain;
		const char *must_not_contain;
	};
	const Case cases[] = {
		{ { "host: mine" }, "", "host: mine\r\n", "Host: " },
		{ { " Host: spaced" }, "", " Host: spaced\r\n", nullptr },
		{ { "Accept: text/plain" }, "", "Accept: text/plain\r\n", "*/*" },
		{ {}, "12345", "Content-Length: 5\r\n", nullptr },
		{ {}, "12345", "*/*\r\n\r\n12345", nullptr },
		{ { "content-length: 5" }, "12345", "content-length: 5\r\n", "Content-Length" },
	};
	for (const Case &c : cases) {
		Exchange exchange("HTTP/1.1 204 No Content\r\n\r\n");
		Vector<String> headers;
		for (const char *h : c.headers) {
			headers.push_back(h);
		}
		const std::string body = c.body;
		ASSERT_EQ(exchange.client->request(HTTPClient::METHOD_POST, "/", headers, reinterpret_cast<const uint8_t *>(body.data()), int(body.size())), OK);
		exchange.client->poll();
		const std::string &text = exchange.stream->written;
		EXPECT_NE(text.find(c.must_contain), std::string::npos) << text;
		if (c.must_not_contain != nullptr) {
			EXPECT_EQ(text.find(c.must_not_contain), std::string::npos) << text;
		}
	}
}

TEST(HTTPClientTCPRequest, RefusedHeadersAndUrlsLeaveTheClientIdle) {
	struct Case {
		HTTPClient::Method method;
		const char *url;
		const char *header;
		Error expected;
	};
	const Case cases[] = {
		{ HTTPClient::METHOD_GET, "/", "NoColon", ERR_INVALID_PARAMETER },
		{ HTTPClient::METHOD_GET, "/", ":starts", ERR_INVALID_PARAMETER },
		{ HTTPClient::METHOD_GET, "/", "   ", ERR_INVALID_PARAMETER },
		{ HTTPClient::METHOD_GET, "relative", nullptr, ERR_INVALID_PARAMETER },
		{ HTTPClient::METHOD_CONNECT, ":443", nullptr, ERR_INVALID_PARAMETER },
		{ HTTPClient::METHOD_CONNECT, "host:", nullptr, ERR_INVALID_PARAMETER },
		{ HTTPClient::METHOD_CONNECT, "host:443", nullptr, OK },
		{ HTTPClient::METHOD_OPTIONS, "*", nullptr, OK },
		{ HTTPClient::METHOD_GET, "https://x/y", nullptr, OK },
		{ HTTPClient::Method(12), "/", nullptr, ERR_INVALID_PARAMETER },
		{ HTTPClient::METHOD_MAX, "/", nullptr, ERR_INVALID_PARAMETER },
	};
	for (const Case &c : cases) {
		Exchange exchange("");
		Vector<String> headers;
		if (c.header != nullptr) {
			headers.push_back(c.header);
		}
		EXPECT_EQ(exchange.client->request(c.method, c.url, headers, nullptr, 0), c.expected) << c.url << " " << (c.header ? c.header : "");
		EXPECT_EQ(exchange.client->get_status(), c.expected == OK ? HTTPClient::STATUS_REQUESTING : HTTPClient::STATUS_CONNECTED);
	}
}

TEST(HTTPClientTCPResponse, HeaderParsingTable) {
	struct Case {
		std::string response;
		int code;
		HTTPClient::Status status_after_header;
		int64_t body_length;
		bool chunked;
		std::vector<std::string> headers;
	};
	const Case cases[] = {
		{ "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", 404, HTTPClient::STATUS_BODY, 0, false, { "Content-Length: 0" } },
		{ "HTTP/1.1 200 OK\nCONTENT-LENGTH: 7\n\n", 200, HTTPClient::STATUS_BODY, 7, false, { "CONTENT-LENGTH: 7" } },
		{ "HTTP/1.1 200 OK\r\n\n", 200, HTTPClient::STATUS_CONNECTED, -1, false, {} },
		{ "NOTHTTP 500\r\nX: 1\r\n\r\n", 200, HTTPClient::STATUS_CONNECTED, -1, false, { "NOTHTTP 500", "X: 1" } },
		{ "HTTP/1.1  302 Found\r\n\r\n", 0, HTTPClient::STATUS_CONNECTED, -1, false, {} },
		{ "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n", 200, HTTPClient::STATUS_CONNECTED, -1, false, { "Transfer-Encoding: Chunked" } },
		{ "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", 200, HTTPClient::STATUS_BODY, -1, true, { "Transfer-Encoding: chunked" } },
		{ "HTTP/1.1 200 OK\r\nConnection:close\r\n\r\n", 200, HTTPClient::STATUS_CONNECTED, -1, false, { "Connection:close" } },
		{ "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", 200, HTTPClient::STATUS_BODY, -1, false, { "Connection: close" } },
		{ "HTTP/1.1 302 Found\r\nLocation: /b\r\nSet-Cookie: a\r\nSet-Cookie: b\r\n\r\n", 302, HTTPClient::STATUS_CONNECTED, -1, false, { "Location: /b", "Set-Cookie: a", "Set-Cookie: b" } },
		// A zero byte ends the decoded text.
		{ bytes("HTTP/1.1 200 OK\r\nA: 1\r\n\0B: 2\r\n\r\n"), 200, HTTPClient::STATUS_CONNECTED, -1, false, { "A: 1" } },
	};
	for (size_t i = 0; i < std::size(cases); i++) {
		const Case &c = cases[i];
		Exchange exchange(c.response, 3);
		ASSERT_EQ(exchange.send(), OK) << i;
		EXPECT_EQ(exchange.client->get_response_code(), c.code) << i;
		EXPECT_EQ(exchange.client->get_status(), c.status_after_header) << i;
		EXPECT_EQ(exchange.client->get_response_body_length(), c.body_length) << i;
		EXPECT_EQ(exchange.client->is_response_chunked(), c.chunked) << i;
		EXPECT_EQ(exchange.headers(), c.headers) << i;
		EXPECT_FALSE(exchange.client->has_response()) << i;
	}
}

TEST(HTTPClientTCPResponse, HeadResponseHasNoBodyWhateverItsLength) {
	Exchange exchange("HTTP/1.1 200 OK\r\nContent-Length: 1234\r\n\r\n");
	ASSERT_EQ(exchange.send(HTTPClient::METHOD_HEAD), OK);
	EXPECT_EQ(exchange.client->get_status(), HTTPClient::STATUS_BODY);
	EXPECT_EQ(exchange.client->get_response_body_length(), 0);
	EXPECT_EQ(exchange.body(), "");
	EXPECT_EQ(exchange.client->get_status(), HTTPClient::STATUS_CONNECTED);
}

TEST(HTTPClientTCPResponse, BodiesByLengthChunkedAndUntilClose) {
	struct Case {
		const char *name;
		std::string response;
		bool closed_at_end;
		std::string body;
		HTTPClient::Status final_status;
	};
	const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
	const Case cases[] = {
		{ "length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA", false, "hello", HTTPClient::STATUS_CONNECTED },
		{ "empty length", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", false, "", HTTPClient::STATUS_CONNECTED },
		{ "chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1A\r\n" + alphabet + "\r\n3\r\nxyz\r\n0\r\nTrailer: t\r\n\r\n", false, alphabet + "xyz", HTTPClient::STATUS_CONNECTED },
		{ "until close", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nrest of it", true, "rest of it", HTTPClient::STATUS_DISCONNECTED },
		{ "eof inside length", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nshort", true, "short", HTTPClient::STATUS_DISCONNECTED },
		{ "chunk not hex", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false, "", HTTPClient::STATUS_CONNECTION_ERROR },
		{ "chunk extension", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=1\r\nhello\r\n", false, "", HTTPClient::STATUS_CONNECTION_ERROR },
		{ "chunk too big", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1000001\r\n", false, "", HTTPClient::STATUS_CONNECTION_ERROR },
		{ "chunk size line too long", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + std::string(33, '0'), false, "", HTTPClient::STATUS_CONNECTION_ERROR },
		{ "bad chunk terminator", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcXY", false, "", HTTPClient::STATUS_CONNECTION_ERROR },
		{ "negative length", "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nhello", false, "", HTTPClient::STATUS_CONNECTION_ERROR },
	};
	for (const Case &c : cases) {
		for (int piece : { 1, 7, 1 << 20 }) {
			Exchange exchange(c.response, piece, c.closed_at_end);
			exchange.send();
			EXPECT_EQ(exchange.body(), c.body) << c.name << " piece " << piece;
			EXPECT_EQ(exchange.client->get_status(), c.final_status) << c.name << " piece " << piece;
		}
	}
}

TEST(HTTPClientTCPResponse, LargestChunkSizeIsAccepted) {
	Exchange exchange("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1000000\r\n");
	exchange.send();
	EXPECT_TRUE(exchange.client->read_response_body_chunk().is_empty());
	EXPECT_EQ(exchange.client->get_status(), HTTPClient::STATUS_BODY);
}

TEST(HTTPClientTCPResponse, KnownLengthComesInReadChunkSizedPieces) {
	const std::string payload(100000, 'p');
	Exchange exchange("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + payload);
	exchange.send();
	std::vector<size_t> pieces;
	EXPECT_EQ(exchange.body(&pieces), payload);
	EXPECT_EQ(pieces, (std::vector<size_t>{ 65536, 34464 }));
	EXPECT_EQ(exchange.client->get_status(), HTTPClient::STATUS_CONNECTED);
}

TEST(HTTPClientTCPResponse, EndlessHeaderIsCutOffAtTheBound) {
	Exchange exchange("HTTP/1.1 200 OK\r\nX: " + std::string(HTTPClientTCP::MAX_RESPONSE_HEADER_SIZE, 'a'));
	EXPECT_EQ(exchange.send(), ERR_CONNECTION_ERROR);
	EXPECT_EQ(exchange.client->get_status(), HTTPClient::STATUS_CONNECTION_ERROR);
	// Nothing past the bound was taken from the stream.
	EXPECT_EQ(exchange.stream->read_position, size_t(HTTPClientTCP::MAX_RESPONSE_HEADER_SIZE));
}

TEST(HTTPClientTCPResponse, EndlessChunkTrailerIsCutOffAtTheBound) {
	Exchange exchange("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n" + std::string(HTTPClientTCP::MAX_RESPONSE_HEADER_SIZE + 10, 't'));
	exchange.send();
	exchange.body();
	EXPECT_EQ(exchange.client->get_status(), HTTPClient::STATUS_CONNECTION_ERROR);
}

TEST(HTTPClientTCPResponse, KeepAliveSecondRequestOnTheSameStream) {
	Exchange exchange("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\none"
					  "HTTP/1.1 201 Created\r\nTransfer-Encoding: chunked\r\n\r\n3\r\ntwo\r\n0\r\n\r\n");
	ASSERT_EQ(exchange.send(), OK);
	EXPECT_EQ(exchange.body(), "one");
	ASSERT_EQ(exchange.client->get_status(), HTTPClient::STATUS_CONNECTED);
	ASSERT_EQ(exchange.send(HTTPClient::METHOD_GET, "/second"), OK);
	EXPECT_EQ(exchange.client->get_response_code(), 201);
	EXPECT_EQ(exchange.body(), "two");
	EXPECT_EQ(exchange.client->get_status(), HTTPClient::STATUS_CONNECTED);
	EXPECT_NE(exchange.stream->written.find("GET /second HTTP/1.1\r\n"), std::string::npos);
}

TEST(HTTPClientTCPState, NewClientAndSettings) {
	Ref<HTTPClientTCP> client;
	client.instantiate();
	EXPECT_EQ(client->poll(), ERR_UNCONFIGURED);
	EXPECT_EQ(client->get_status(), HTTPClient::STATUS_DISCONNECTED);
	EXPECT_EQ(client->get_read_chunk_size(), 65536);
	const struct {
		int size;
		int kept;
	} sizes[] = { { 255, 65536 }, { 16777217, 65536 }, { 256, 256 }, { 16777216, 16777216 } };
	for (const auto &s : sizes) {
		client->set_read_chunk_size(s.size);
		EXPECT_EQ(client->get_read_chunk_size(), s.kept) << s.size;
	}
	EXPECT_EQ(client->connect_to_host("abc", 80), ERR_INVALID_PARAMETER);
	EXPECT_EQ(client->get_status(), HTTPClient::STATUS_DISCONNECTED);
	EXPECT_EQ(client->connect_to_host("HTTPS://example.com"), ERR_UNAVAILABLE); // no TLS implementation registered
}

TEST(HTTPClientTCPState, QueryStringFromDictionary) {
	Ref<HTTPClientTCP> client;
	client.instantiate();
	Dictionary fields;
	fields["a"] = 1;
	fields["b"] = Variant();
	Array values;
	values.push_back(1);
	values.push_back("x y");
	fields["c"] = values;
	EXPECT_EQ(client->query_string_from_dict(fields), "a=1&b&c=1&c=x%20y");
	EXPECT_EQ(client->query_string_from_dict(Dictionary()), "");
}

TEST(HTTPClientRegistration, CreatedByNameAsTheTCPClient) {
	ensure_variant_tables();
	register_core_classes();
	Ref<HTTPClient> client = Ref<HTTPClient>(Object::cast_to<HTTPClient>(ClassDB::instantiate("HTTPClient")));
	ASSERT_TRUE(client.is_valid());
	// The implementation has no class record of its own.
	EXPECT_EQ(client->get_class(), "HTTPClient");
	EXPECT_EQ(client->get_read_chunk_size(), 65536);
	EXPECT_EQ(client->poll(), ERR_UNCONFIGURED);
	EXPECT_TRUE(ClassDB::has_method("HTTPClient", "request_raw"));
	EXPECT_TRUE(ClassDB::has_method("StreamPeerTCP", "connect_to_host"));
	EXPECT_TRUE(ClassDB::has_method("TCPServer", "take_connection"));
}
