// The HTTP client against a fake server on a thread over 127.0.0.1:
// connecting, requests on one kept-alive connection, bodies by length,
// chunks and close, redirects, refusals and a server that never ends its
// header.

#include "core/io/http_client_tcp.h"
#include "tests/drivers/io/loopback_test_env.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

/// Serves one connection: for each scripted response, reads one request
/// header and answers it; then closes (or, with `hold_open`, waits for the
/// client to close first).
class FakeHTTPServer {
public:
	RawListener listener;
	std::vector<std::string> requests;
	std::mutex mutex;
	std::thread thread;

	FakeHTTPServer(std::vector<std::string> p_responses, bool p_hold_open = false) {
		thread = std::thread([this, p_responses, p_hold_open] {
			const int fd = listener.accept_one();
			if (fd == -1) {
				return;
			}
			for (const std::string &response : p_responses) {
				const std::string request = read_until(fd, "\r\n\r\n");
				{
					std::lock_guard<std::mutex> lock(mutex);
					requests.push_back(request);
				}
				if (request.empty() || !write_all(fd, response)) {
					break;
				}
			}
			if (p_hold_open) {
				char c;
				while (::recv(fd, &c, 1, 0) > 0) {
				}
			}
			::close(fd);
		});
	}
	~FakeHTTPServer() { thread.join(); }
};

struct Client {
	Ref<HTTPClientTCP> http;

	explicit Client(uint16_t p_port, bool p_blocking = false) {
		http.instantiate();
		http->set_blocking_mode(p_blocking);
		EXPECT_EQ(http->connect_to_host("127.0.0.1", p_port), OK);
		EXPECT_TRUE(poll_until([&] {
			http->poll();
			return http->get_status() != HTTPClient::STATUS_CONNECTING;
		}));
	}

	/// Sends a GET and polls until the response header is in.
	void get(const String &p_url) {
		ASSERT_EQ(http->get_status(), HTTPClient::STATUS_CONNECTED);
		ASSERT_EQ(http->request(HTTPClient::METHOD_GET, p_url, Vector<String>(), nullptr, 0), OK);
		EXPECT_TRUE(poll_until([&] {
			http->poll();
			return http->get_status() != HTTPClient::STATUS_REQUESTING;
		}));
	}

	std::string body() {
		std::string out;
		poll_until([&] {
			if (http->get_status() != HTTPClient::STATUS_BODY) {
				return true;
			}
			http->poll();
			const Vector<uint8_t> piece = http->read_response_body_chunk();
			out.append(reinterpret_cast<const char *>(piece.ptr()), size_t(piece.size()));
			return false;
		});
		return out;
	}
};

} // namespace

using HTTPClientLoopbackTest = LoopbackTest;

TEST_F(HTTPClientLoopbackTest, KeepAliveServesTwoRequestsOnOneConnection) {
	for (bool blocking : { false, true }) {
		FakeHTTPServer server({
				"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
				"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nchun\r\n2\r\nks\r\n0\r\n\r\n",
		});
		Client client(server.listener.port, blocking);
		ASSERT_EQ(client.http->get_status(), HTTPClient::STATUS_CONNECTED);
		client.get("/first");
		EXPECT_EQ(client.http->get_response_code(), 200);
		EXPECT_EQ(client.http->get_response_body_length(), 5);
		EXPECT_EQ(client.body(), "hello");
		client.get("/second");
		EXPECT_TRUE(client.http->is_response_chunked());
		EXPECT_EQ(client.body(), "chunks");
		EXPECT_EQ(client.http->get_status(), HTTPClient::STATUS_CONNECTED);

		std::lock_guard<std::mutex> lock(server.mutex);
		ASSERT_EQ(server.requests.size(), 2u);
		const std::string expected_start = "GET /first HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.listener.port) + "\r\nUser-Agent: OrmelEngine/";
		EXPECT_EQ(server.requests[0].rfind(expected_start, 0), 0u) << server.requests[0];
		EXPECT_NE(server.requests[0].find(" (LoopbackTest)\r\nAccept: */*\r\n\r\n"), std::string::npos) << server.requests[0];
		EXPECT_EQ(server.requests[1].rfind("GET /second HTTP/1.1\r\n", 0), 0u);
	}
}

TEST_F(HTTPClientLoopbackTest, RedirectStatusAndHeadersThenBodyUntilClose) {
	FakeHTTPServer server({
			"HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1/next\r\nContent-Length: 0\r\n\r\n",
			"HTTP/1.0 200 OK\r\nConnection: close\r\n\r\nall of the rest",
	});
	Client client(server.listener.port);
	client.get("/old");
	EXPECT_EQ(client.http->get_response_code(), HTTPClient::RESPONSE_FOUND);
	List<String> headers;
	ASSERT_EQ(client.http->get_response_headers(&headers), OK);
	ASSERT_EQ(headers.size(), 2);
	EXPECT_EQ(headers.front()->get(), "Location: http://127.0.0.1/next");
	EXPECT_EQ(client.body(), "");
	client.get("/next");
	EXPECT_EQ(client.body(), "all of the rest");
	EXPECT_EQ(client.http->get_status(), HTTPClient::STATUS_DISCONNECTED);
}

TEST_F(HTTPClientLoopbackTest, HeaderThatNeverEndsIsRefusedWithoutHanging) {
	FakeHTTPServer server({ "HTTP/1.1 200 OK\r\nX-Filler: " + std::string(HTTPClientTCP::MAX_RESPONSE_HEADER_SIZE, 'f') }, true);
	Client client(server.listener.port);
	client.get("/");
	EXPECT_EQ(client.http->get_status(), HTTPClient::STATUS_CONNECTION_ERROR);
	EXPECT_EQ(client.http->poll(), ERR_CONNECTION_ERROR);
}

TEST_F(HTTPClientLoopbackTest, ServerClosingBeforeAnsweringIsAConnectionError) {
	FakeHTTPServer server({ "" });
	Client client(server.listener.port);
	client.get("/");
	EXPECT_EQ(client.http->get_status(), HTTPClient::STATUS_CONNECTION_ERROR);
}

TEST_F(HTTPClientLoopbackTest, RefusedConnectionCannotConnect) {
	uint16_t closed_port = 0;
	{
		RawListener listener;
		closed_port = listener.port;
	}
	Ref<HTTPClientTCP> http;
	http.instantiate();
	const Error err = http->connect_to_host("127.0.0.1", closed_port);
	if (err == OK) {
		EXPECT_TRUE(poll_until([&] {
			http->poll();
			return http->get_status() != HTTPClient::STATUS_CONNECTING;
		}));
	}
	EXPECT_EQ(http->get_status(), HTTPClient::STATUS_CANT_CONNECT);
	EXPECT_EQ(http->poll(), ERR_CANT_CONNECT);
}

TEST_F(HTTPClientLoopbackTest, HttpProxyGetsTheAbsoluteTarget) {
	FakeHTTPServer proxy({ "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok" });
	Ref<HTTPClientTCP> http;
	http.instantiate();
	http->set_http_proxy("127.0.0.1", proxy.listener.port);
	ASSERT_EQ(http->connect_to_host("example.com", 8080), OK);
	EXPECT_EQ(http->get_status(), HTTPClient::STATUS_CONNECTING); // the proxy's address needs no lookup
	ASSERT_TRUE(poll_until([&] {
		http->poll();
		return http->get_status() != HTTPClient::STATUS_CONNECTING;
	}));
	ASSERT_EQ(http->get_status(), HTTPClient::STATUS_CONNECTED);
	ASSERT_EQ(http->request(HTTPClient::METHOD_GET, "/a", Vector<String>(), nullptr, 0), OK);
	EXPECT_TRUE(poll_until([&] {
		http->poll();
		return http->get_status() != HTTPClient::STATUS_REQUESTING;
	}));
	EXPECT_EQ(http->get_response_code(), 200);
	std::lock_guard<std::mutex> lock(proxy.mutex);
	ASSERT_EQ(proxy.requests.size(), 1u);
	EXPECT_EQ(proxy.requests[0].rfind("GET http://example.com:8080/a HTTP/1.1\r\nHost: example.com:8080\r\n", 0), 0u) << proxy.requests[0];
}
