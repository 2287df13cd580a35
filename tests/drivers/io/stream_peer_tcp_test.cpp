// TCP stream peers and the TCP server over 127.0.0.1: connect and accept,
// blocking and partial transfers, refusal, orderly close and the guards.

#include "core/io/stream_peer_tcp.h"
#include "core/io/tcp_server.h"
#include "tests/drivers/io/loopback_test_env.h"

#include <string>
#include <thread>
#include <vector>

namespace {

const IPAddress LOOPBACK("127.0.0.1");

/// A connected client and the server's end of the same connection.
struct PeerPair {
	Ref<TCPServer> server;
	Ref<StreamPeerTCP> client;
	Ref<StreamPeerTCP> accepted;
};

PeerPair connect_pair() {
	PeerPair pair;
	pair.server.instantiate();
	pair.client.instantiate();
	EXPECT_EQ(pair.server->listen(0, LOOPBACK), OK);
	EXPECT_EQ(pair.client->connect_to_host(LOOPBACK, pair.server->get_local_port()), OK);
	EXPECT_TRUE(poll_until([&] {
		pair.client->poll();
		if (pair.accepted.is_null()) {
			pair.accepted = pair.server->take_connection();
		}
		return pair.accepted.is_valid() && pair.client->get_status() == StreamPeerTCP::STATUS_CONNECTED;
	}));
	return pair;
}

std::string get_string(StreamPeerTCP &p_peer, int p_bytes) {
	std::string out(size_t(p_bytes), '\0');
	EXPECT_EQ(p_peer.get_data(reinterpret_cast<uint8_t *>(out.data()), p_bytes), OK);
	return out;
}

Error put_string(StreamPeerTCP &p_peer, const std::string &p_text) {
	return p_peer.put_data(reinterpret_cast<const uint8_t *>(p_text.data()), int(p_text.size()));
}

} // namespace

using StreamPeerTCPTest = LoopbackTest;

TEST_F(StreamPeerTCPTest, ConnectAcceptAndExchangeBothWays) {
	PeerPair pair = connect_pair();
	ASSERT_TRUE(pair.accepted.is_valid());
	EXPECT_EQ(pair.accepted->get_status(), StreamPeerTCP::STATUS_CONNECTED);
	EXPECT_EQ(String(pair.accepted->get_connected_host()), "127.0.0.1");
	EXPECT_EQ(pair.accepted->get_connected_port(), pair.client->get_local_port());
	EXPECT_EQ(pair.client->get_connected_port(), pair.server->get_local_port());
	EXPECT_NE(pair.server->get_local_port(), 0);

	ASSERT_EQ(put_string(*pair.client, "hello"), OK);
	EXPECT_EQ(get_string(*pair.accepted, 5), "hello");
	pair.accepted->put_u32(0xA1B2C3D4);
	EXPECT_EQ(pair.client->get_u32(), 0xA1B2C3D4u);

	// Nothing waiting: a partial read returns at once with nothing.
	uint8_t byte = 0;
	int received = -1;
	EXPECT_EQ(pair.client->get_partial_data(&byte, 1, received), OK);
	EXPECT_EQ(received, 0);
}

TEST_F(StreamPeerTCPTest, BlockingTransferLargerThanTheSocketBuffers) {
	PeerPair pair = connect_pair();
	std::vector<uint8_t> payload(4 << 20);
	for (size_t i = 0; i < payload.size(); i++) {
		payload[i] = uint8_t(i * 31 + i / 977);
	}
	Error sent = FAILED;
	std::thread writer([&] { sent = pair.client->put_data(payload.data(), int(payload.size())); });
	std::vector<uint8_t> got(payload.size());
	const Error received = pair.accepted->get_data(got.data(), int(got.size()));
	writer.join();
	EXPECT_EQ(sent, OK);
	EXPECT_EQ(received, OK);
	EXPECT_TRUE(got == payload);
}

TEST_F(StreamPeerTCPTest, PartialWritesStopAtAFullSendBuffer) {
	PeerPair pair = connect_pair();
	std::vector<uint8_t> block(64 * 1024, 0x5A);
	int sent = -1;
	bool saw_full_buffer = false;
	// Nobody reads: the socket buffers fill and a partial write takes nothing.
	for (int i = 0; i < 4096 && !saw_full_buffer; i++) {
		ASSERT_EQ(pair.client->put_partial_data(block.data(), int(block.size()), sent), OK);
		saw_full_buffer = sent == 0;
	}
	EXPECT_TRUE(saw_full_buffer);
	EXPECT_EQ(pair.client->get_status(), StreamPeerTCP::STATUS_CONNECTED);
}

TEST_F(StreamPeerTCPTest, OrderlyCloseSeenByPollOrByARead) {
	for (bool poll_first : { true, false }) {
		PeerPair pair = connect_pair();
		pair.accepted->disconnect_from_host();
		if (poll_first) {
			EXPECT_TRUE(poll_until([&] {
				EXPECT_EQ(pair.client->poll(), OK);
				return pair.client->get_status() == StreamPeerTCP::STATUS_NONE;
			}));
			uint8_t byte = 0;
			EXPECT_EQ(pair.client->put_data(&byte, 1), FAILED);
		} else {
			uint8_t byte = 0;
			int received = -1;
			Error err = OK;
			EXPECT_TRUE(poll_until([&] {
				err = pair.client->get_partial_data(&byte, 1, received);
				return err != OK;
			}));
			EXPECT_EQ(err, ERR_FILE_EOF);
			EXPECT_EQ(received, 0);
		}
		EXPECT_EQ(pair.client->get_status(), StreamPeerTCP::STATUS_NONE);
		EXPECT_EQ(pair.client->get_connected_port(), 0);
	}
}

TEST_F(StreamPeerTCPTest, BlockingReadCutShortByTheCloseKeepsWhatCame) {
	PeerPair pair = connect_pair();
	ASSERT_EQ(put_string(*pair.accepted, "abcd"), OK);
	pair.accepted->disconnect_from_host();
	uint8_t buffer[10] = {};
	EXPECT_EQ(pair.client->get_data(buffer, 10), ERR_FILE_EOF);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer), 4), "abcd");
	EXPECT_EQ(pair.client->get_status(), StreamPeerTCP::STATUS_NONE);
}

TEST_F(StreamPeerTCPTest, RefusedConnectionEndsInError) {
	uint16_t closed_port = 0;
	{
		RawListener listener;
		closed_port = listener.port;
	}
	Ref<StreamPeerTCP> client;
	client.instantiate();
	const Error err = client->connect_to_host(LOOPBACK, closed_port);
	if (err == FAILED) {
		// Refused at once.
		EXPECT_EQ(client->get_status(), StreamPeerTCP::STATUS_NONE);
		return;
	}
	ASSERT_EQ(err, OK);
	Error polled = OK;
	EXPECT_TRUE(poll_until([&] {
		polled = client->poll();
		return client->get_status() != StreamPeerTCP::STATUS_CONNECTING;
	}));
	EXPECT_EQ(polled, ERR_CONNECTION_ERROR);
	EXPECT_EQ(client->get_status(), StreamPeerTCP::STATUS_ERROR);
	// The failed peer refuses a new connect until it is reset.
	EXPECT_EQ(client->connect_to_host(LOOPBACK, closed_port), ERR_ALREADY_IN_USE);
	client->disconnect_from_host();
	EXPECT_EQ(client->get_status(), StreamPeerTCP::STATUS_NONE);
}

TEST_F(StreamPeerTCPTest, GuardsRefuseBadArguments) {
	Ref<StreamPeerTCP> peer;
	peer.instantiate();
	struct Case {
		IPAddress host;
		int port;
		Error expected;
	};
	const Case cases[] = {
		{ LOOPBACK, 0, ERR_INVALID_PARAMETER },
		{ LOOPBACK, 65536, ERR_INVALID_PARAMETER },
		{ LOOPBACK, -1, ERR_INVALID_PARAMETER },
		{ IPAddress(), 80, ERR_INVALID_PARAMETER },
		{ IPAddress("*"), 80, ERR_INVALID_PARAMETER },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(peer->connect_to_host(c.host, c.port), c.expected) << c.port;
		EXPECT_EQ(peer->get_status(), StreamPeerTCP::STATUS_NONE);
	}
	uint8_t byte = 0;
	int count = 0;
	EXPECT_EQ(peer->put_partial_data(&byte, 1, count), FAILED);
	EXPECT_EQ(peer->get_partial_data(&byte, 1, count), FAILED);
	peer->set_no_delay(true); // reported, nothing happens
	EXPECT_EQ(peer->wait(NetSocket::POLL_TYPE_IN, 0), ERR_UNAVAILABLE);

	EXPECT_EQ(peer->bind(70000, IPAddress("*")), ERR_INVALID_PARAMETER);
	EXPECT_EQ(peer->bind(0, IPAddress("*")), OK);
	EXPECT_NE(peer->get_local_port(), 0);
	EXPECT_EQ(peer->bind(0, IPAddress("*")), ERR_ALREADY_IN_USE);
}

TEST_F(StreamPeerTCPTest, BoundPeerConnectsFromItsPort) {
	Ref<TCPServer> server;
	server.instantiate();
	ASSERT_EQ(server->listen(0, LOOPBACK), OK);
	Ref<StreamPeerTCP> client;
	client.instantiate();
	ASSERT_EQ(client->bind(0, LOOPBACK), OK);
	const int local_port = client->get_local_port();
	ASSERT_EQ(client->connect_to_host(LOOPBACK, server->get_local_port()), OK);
	Ref<StreamPeerTCP> accepted;
	ASSERT_TRUE(poll_until([&] {
		accepted = server->take_connection();
		return accepted.is_valid();
	}));
	EXPECT_EQ(accepted->get_connected_port(), local_port);
}

using TCPServerTest = LoopbackTest;

TEST_F(TCPServerTest, ListenStopAndListenAgain) {
	Ref<TCPServer> server;
	server.instantiate();
	EXPECT_FALSE(server->is_listening());
	EXPECT_TRUE(server->take_connection().is_null());
	ASSERT_EQ(server->listen(0, LOOPBACK), OK);
	EXPECT_TRUE(server->is_listening());
	EXPECT_FALSE(server->is_connection_available());
	EXPECT_TRUE(server->take_connection().is_null());
	EXPECT_EQ(server->listen(0, LOOPBACK), ERR_ALREADY_IN_USE);
	server->stop();
	EXPECT_FALSE(server->is_listening());
	EXPECT_EQ(server->listen(0, IPAddress("*")), OK);
}

TEST_F(TCPServerTest, ListenRefusals) {
	RawListener holder;
	Ref<TCPServer> server;
	server.instantiate();
	EXPECT_EQ(server->listen(holder.port, LOOPBACK), ERR_ALREADY_IN_USE);
	EXPECT_FALSE(server->is_listening());
	EXPECT_EQ(server->listen(0, IPAddress("not an address")), ERR_INVALID_PARAMETER);
	EXPECT_FALSE(server->is_listening());
}

TEST_F(TCPServerTest, TakenPeerOutlivesTheServer) {
	PeerPair pair = connect_pair();
	pair.server->stop();
	pair.server.unref();
	ASSERT_EQ(put_string(*pair.accepted, "still here"), OK);
	EXPECT_EQ(get_string(*pair.client, 10), "still here");
}

TEST_F(TCPServerTest, RawClientIsHandedOverConnected) {
	Ref<TCPServer> server;
	server.instantiate();
	ASSERT_EQ(server->listen(0, LOOPBACK), OK);
	const int fd = raw_connect(uint16_t(server->get_local_port()));
	ASSERT_NE(fd, -1);
	Ref<StreamPeerTCP> peer;
	ASSERT_TRUE(poll_until([&] {
		peer = server->take_connection();
		return peer.is_valid();
	}));
	ASSERT_TRUE(write_all(fd, "ping"));
	EXPECT_EQ(get_string(*peer, 4), "ping");
	ASSERT_EQ(put_string(*peer, "pong"), OK);
	EXPECT_EQ(read_exactly(fd, 4), "pong");
	::close(fd);
}
