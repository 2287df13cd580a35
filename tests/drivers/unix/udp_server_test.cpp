// The UDP server over loopback: one peer per client address and port,
// pending limits and trimming, taking, closing and stopping.

#include "core/io/udp_server.h"
#include "drivers/unix/net_socket_test_env.h"

#include "tests/core/error_capture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class UDPServerTest : public testing::Test {
protected:
	Ref<UDPServer> server;
	int port = 0;

	void SetUp() override {
		ensure_unix_network();
		server = Ref<UDPServer>(memnew(UDPServer));
		ASSERT_EQ(server->listen(0, IPAddress(127, 0, 0, 1)), OK);
		port = server->get_local_port();
		ASSERT_NE(port, 0);
	}

	/// A client peer that sends to the server.
	Ref<PacketPeerUDP> client() {
		Ref<PacketPeerUDP> peer = memnew(PacketPeerUDP);
		EXPECT_EQ(peer->connect_to_host(IPAddress(127, 0, 0, 1), port), OK);
		return peer;
	}

	static void send(Ref<PacketPeerUDP> p_peer, uint8_t p_byte) {
		EXPECT_EQ(p_peer->put_packet(&p_byte, 1), OK);
	}
};

TEST_F(UDPServerTest, PollBeforeListenIsUnconfigured) {
	Ref<UDPServer> idle = memnew(UDPServer);
	ErrorCapture capture;
	EXPECT_EQ(idle->poll(), ERR_UNCONFIGURED);
	EXPECT_FALSE(idle->is_listening());
	EXPECT_TRUE(idle->take_connection().is_null());
	EXPECT_TRUE(capture.reports.empty());
	EXPECT_EQ(server->listen(0), ERR_ALREADY_IN_USE);
}

TEST_F(UDPServerTest, TwoClientsGetTwoPeersInArrivalOrder) {
	Ref<PacketPeerUDP> first = client();
	Ref<PacketPeerUDP> second = client();
	send(first, 1);
	send(second, 2);
	send(first, 3);
	// Loopback delivers before the send returns.
	ASSERT_EQ(server->poll(), OK);
	ASSERT_TRUE(server->is_connection_available());

	Ref<PacketPeerUDP> a = server->take_connection();
	Ref<PacketPeerUDP> b = server->take_connection();
	ASSERT_TRUE(a.is_valid() && b.is_valid());
	EXPECT_FALSE(server->is_connection_available());
	EXPECT_TRUE(server->take_connection().is_null());
	EXPECT_EQ(a->get_available_packet_count(), 2);
	EXPECT_EQ(b->get_available_packet_count(), 1);
	EXPECT_EQ(a->get_packet_port(), first->get_local_port());
	EXPECT_EQ(b->get_packet_port(), second->get_local_port());
	const uint8_t *buffer = nullptr;
	int size = 0;
	ASSERT_EQ(a->get_packet(&buffer, size), OK);
	EXPECT_EQ(buffer[0], 1);

	// A taken peer keeps receiving and answers through the server's socket.
	send(first, 4);
	ASSERT_EQ(server->poll(), OK);
	EXPECT_EQ(a->get_available_packet_count(), 2);
	const uint8_t reply = 9;
	ASSERT_EQ(a->put_packet(&reply, 1), OK);
	ASSERT_EQ(first->wait(), OK);
	ASSERT_EQ(first->get_packet(&buffer, size), OK);
	EXPECT_EQ(buffer[0], 9);
}

TEST_F(UDPServerTest, PendingLimitDropsNewClients) {
	server->set_max_pending_connections(2);
	std::vector<Ref<PacketPeerUDP>> clients;
	for (int i = 0; i < 3; i++) {
		clients.push_back(client());
		send(clients.back(), uint8_t(i));
	}
	ASSERT_EQ(server->poll(), OK);
	Ref<PacketPeerUDP> taken = server->take_connection();
	ASSERT_TRUE(taken.is_valid());
	EXPECT_EQ(taken->get_packet_port(), clients[0]->get_local_port());
	// Room again: the third client's next datagram makes its peer.
	send(clients[2], 7);
	ASSERT_EQ(server->poll(), OK);
	Ref<PacketPeerUDP> second = server->take_connection();
	Ref<PacketPeerUDP> third = server->take_connection();
	ASSERT_TRUE(third.is_valid());
	EXPECT_EQ(third->get_packet_port(), clients[2]->get_local_port());
	EXPECT_EQ(third->get_available_packet_count(), 1);

	// Limit 0: unknown clients are dropped, taken peers still receive.
	server->set_max_pending_connections(0);
	Ref<PacketPeerUDP> late = client();
	send(late, 1);
	send(clients[0], 1);
	ASSERT_EQ(server->poll(), OK);
	EXPECT_FALSE(server->is_connection_available());
	EXPECT_EQ(taken->get_available_packet_count(), 2);
}

TEST_F(UDPServerTest, TrimmingKeepsTheOldest) {
	std::vector<Ref<PacketPeerUDP>> clients;
	for (int i = 0; i < 5; i++) {
		clients.push_back(client());
		send(clients.back(), uint8_t(i));
	}
	ASSERT_EQ(server->poll(), OK);
	server->set_max_pending_connections(10);
	server->set_max_pending_connections(2);
	ErrorCapture capture;
	server->set_max_pending_connections(-1);
	EXPECT_TRUE(capture.has("Max pending connections value must be a positive number (0 means refuse new connections)."));
	EXPECT_EQ(server->get_max_pending_connections(), 2);
	for (int i = 0; i < 2; i++) {
		Ref<PacketPeerUDP> peer = server->take_connection();
		ASSERT_TRUE(peer.is_valid());
		EXPECT_EQ(peer->get_packet_port(), clients[size_t(i)]->get_local_port());
	}
	EXPECT_TRUE(server->take_connection().is_null());
}

TEST_F(UDPServerTest, ClosedPeerIsForgottenAndStopDetaches) {
	Ref<PacketPeerUDP> c = client();
	send(c, 1);
	ASSERT_EQ(server->poll(), OK);
	Ref<PacketPeerUDP> peer = server->take_connection();
	ASSERT_TRUE(peer.is_valid());
	ErrorCapture capture;
	peer->set_broadcast_enabled(true);
	EXPECT_TRUE(capture.has("Condition \"udp_server\" is true."));
	EXPECT_EQ(peer->connect_to_host(IPAddress(127, 0, 0, 1), 9), ERR_LOCKED);

	// Closing leaves the server: the next datagram makes a new pending peer.
	peer->close();
	EXPECT_FALSE(peer->is_bound());
	send(c, 2);
	ASSERT_EQ(server->poll(), OK);
	Ref<PacketPeerUDP> again = server->take_connection();
	ASSERT_TRUE(again.is_valid());

	// Dropping a taken peer's last reference also leaves the server.
	again = Ref<PacketPeerUDP>();
	send(c, 3);
	ASSERT_EQ(server->poll(), OK);
	Ref<PacketPeerUDP> third = server->take_connection();
	ASSERT_TRUE(third.is_valid());

	// Stopping detaches taken peers; the server can listen again.
	server->stop();
	EXPECT_FALSE(server->is_listening());
	EXPECT_FALSE(third->is_bound());
	EXPECT_EQ(third->get_available_packet_count(), -1);
	ASSERT_EQ(server->listen(0, IPAddress(127, 0, 0, 1)), OK);
	EXPECT_TRUE(server->is_listening());
}

TEST_F(UDPServerTest, FailedListenLeavesTheServerStopped) {
	Ref<PacketPeerUDP> holder = memnew(PacketPeerUDP);
	ASSERT_EQ(holder->bind(0, IPAddress(127, 0, 0, 1)), OK);
	Ref<UDPServer> other = memnew(UDPServer);
	// The holder did not ask for address reuse, so the port stays taken.
	EXPECT_EQ(other->listen(uint16_t(holder->get_local_port()), IPAddress(127, 0, 0, 1)), ERR_UNAVAILABLE);
	EXPECT_FALSE(other->is_listening());
}

} // namespace
