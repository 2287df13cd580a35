// UDP packet peers over loopback: binding rules and queue sizes, datagrams
// in arrival order with their sources, queue overflow, connected peers,
// destinations and the error paths.

#include "core/io/packet_peer_udp.h"
#include "core/io/register_network_types.h"
#include "core/object/class_db.h"
#include "drivers/unix/net_socket_test_env.h"

#include "tests/core/error_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

/// Waits (generous bound) until `p_peer` has `p_count` packets queued.
bool wait_packets(PacketPeerUDP &p_peer, int p_count) {
	for (int i = 0; i < 1000; i++) {
		if (p_peer.get_available_packet_count() >= p_count) {
			return true;
		}
		p_peer.wait();
	}
	return false;
}

std::vector<uint8_t> bytes_of(int p_size, uint8_t p_seed) {
	std::vector<uint8_t> bytes(static_cast<size_t>(p_size));
	for (int i = 0; i < p_size; i++) {
		bytes[size_t(i)] = uint8_t(p_seed + i);
	}
	return bytes;
}

class UDPPeer : public testing::Test {
protected:
	void SetUp() override { ensure_unix_network(); }
};

TEST_F(UDPPeer, BindSizesTheQueue) {
	struct Case {
		int size;
		int capacity;
	};
	const Case cases[] = { { 65536, 131072 }, { 100, 128 }, { 0, 1 }, { 1, 2 }, { 65535, 65536 } };
	for (const Case &c : cases) {
		Ref<PacketPeerUDP> peer = memnew(PacketPeerUDP);
		EXPECT_EQ(peer->get_receive_queue_capacity(), 65536);
		ASSERT_EQ(peer->bind(0, IPAddress(127, 0, 0, 1), c.size), OK) << c.size;
		EXPECT_EQ(peer->get_receive_queue_capacity(), c.capacity) << c.size;
		EXPECT_NE(peer->get_local_port(), 0);
		peer->close();
		EXPECT_EQ(peer->get_receive_queue_capacity(), 65536);
		EXPECT_FALSE(peer->is_bound());
	}
}

TEST_F(UDPPeer, BindErrors) {
	ErrorCapture capture;
	Ref<PacketPeerUDP> peer = memnew(PacketPeerUDP);
	EXPECT_EQ(peer->bind(65536), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(capture.has("The local port number must be between 0 and 65535 (inclusive)."));
	EXPECT_EQ(peer->bind(0, IPAddress()), ERR_INVALID_PARAMETER);
	EXPECT_EQ(peer->bind(0, IPAddress(127, 0, 0, 1), -1), ERR_INVALID_PARAMETER);
	ASSERT_EQ(peer->bind(0, IPAddress(127, 0, 0, 1)), OK);
	EXPECT_TRUE(peer->is_bound());
	EXPECT_EQ(peer->bind(0), ERR_ALREADY_IN_USE);
	EXPECT_TRUE(capture.has("Condition \"_sock->is_open()\" is true. Returning: ERR_ALREADY_IN_USE"));

	// The port of another bound peer is taken.
	Ref<PacketPeerUDP> other = memnew(PacketPeerUDP);
	EXPECT_EQ(other->bind(peer->get_local_port(), IPAddress(127, 0, 0, 1)), ERR_UNAVAILABLE);
	EXPECT_FALSE(other->is_bound());
}

TEST_F(UDPPeer, UnboundPeerErrors) {
	ErrorCapture capture;
	Ref<PacketPeerUDP> peer = memnew(PacketPeerUDP);
	const uint8_t *buffer = nullptr;
	int size = 0;
	EXPECT_EQ(peer->get_packet(&buffer, size), FAILED);
	EXPECT_EQ(peer->get_available_packet_count(), -1);
	const uint8_t byte = 1;
	EXPECT_EQ(peer->put_packet(&byte, 1), ERR_UNCONFIGURED);
	EXPECT_TRUE(capture.has("Condition \"!peer_addr.is_valid()\" is true. Returning: ERR_UNCONFIGURED"));
	EXPECT_EQ(peer->connect_to_host(IPAddress(127, 0, 0, 1), 0), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(capture.has("The remote port number must be between 1 and 65535 (inclusive)."));
	EXPECT_EQ(peer->connect_to_host(IPAddress(), 9), ERR_INVALID_PARAMETER);
	EXPECT_EQ(peer->leave_multicast_group(IPAddress(239, 1, 2, 3), ""), ERR_UNCONFIGURED);
	EXPECT_EQ(peer->wait(), ERR_UNCONFIGURED);
}

TEST_F(UDPPeer, DatagramsArriveInOrderWithSources) {
	Ref<PacketPeerUDP> receiver = memnew(PacketPeerUDP);
	ASSERT_EQ(receiver->bind(0, IPAddress(127, 0, 0, 1)), OK);
	const int port = receiver->get_local_port();

	Ref<PacketPeerUDP> first = memnew(PacketPeerUDP);
	Ref<PacketPeerUDP> second = memnew(PacketPeerUDP);
	ASSERT_EQ(first->set_dest_address("127.0.0.1", port), OK);
	ASSERT_EQ(second->set_dest_address("127.0.0.1", port), OK);
	// Never bound: sending opens a socket with a port the system picks.
	const std::vector<uint8_t> ten = bytes_of(10, 1);
	const std::vector<uint8_t> twenty = bytes_of(20, 50);
	ASSERT_EQ(first->put_packet(ten.data(), 10), OK);
	ASSERT_EQ(second->put_packet(nullptr, 0), OK);
	ASSERT_EQ(first->put_packet(twenty.data(), 20), OK);
	ASSERT_TRUE(wait_packets(*receiver.ptr(), 3));
	EXPECT_EQ(receiver->get_available_packet_count(), 3);

	struct Expected {
		int size;
		const std::vector<uint8_t> *bytes;
		int port;
	};
	const Expected expected[] = { { 10, &ten, first->get_local_port() }, { 0, nullptr, second->get_local_port() }, { 20, &twenty, first->get_local_port() } };
	for (const Expected &e : expected) {
		const uint8_t *buffer = nullptr;
		int size = -1;
		ASSERT_EQ(receiver->get_packet(&buffer, size), OK);
		ASSERT_EQ(size, e.size);
		if (e.bytes != nullptr) {
			EXPECT_EQ(memcmp(buffer, e.bytes->data(), size_t(size)), 0);
		}
		EXPECT_EQ(receiver->get_packet_ip(), String("127.0.0.1"));
		EXPECT_EQ(receiver->get_packet_port(), e.port);
	}
	const uint8_t *buffer = nullptr;
	int size = 0;
	EXPECT_EQ(receiver->get_packet(&buffer, size), ERR_UNAVAILABLE);
}

TEST_F(UDPPeer, FullQueueDropsWholeDatagrams) {
	// A 128-byte queue holds 127 bytes: one record of 24 + 100 fits, a
	// second does not, a later small one still does once there is room.
	Ref<PacketPeerUDP> receiver = memnew(PacketPeerUDP);
	ASSERT_EQ(receiver->bind(0, IPAddress(127, 0, 0, 1), 100), OK);
	ASSERT_EQ(receiver->get_receive_queue_capacity(), 128);
	Ref<PacketPeerUDP> sender = memnew(PacketPeerUDP);
	ASSERT_EQ(sender->set_dest_address("127.0.0.1", receiver->get_local_port()), OK);

	const std::vector<uint8_t> big = bytes_of(80, 3);
	const std::vector<uint8_t> too_big = bytes_of(104, 9);
	ASSERT_EQ(sender->put_packet(big.data(), 80), OK); // 104 bytes queued, 23 left.
	ASSERT_EQ(sender->put_packet(too_big.data(), 104), OK); // Never fits: dropped.
	ASSERT_EQ(sender->put_packet(big.data(), 0), OK); // 24 > 23: dropped too.
	// Loopback delivers before the send returns: the first receive step
	// sees all three datagrams.
	ASSERT_TRUE(wait_packets(*receiver.ptr(), 1));
	EXPECT_EQ(receiver->get_available_packet_count(), 1);
	const uint8_t *buffer = nullptr;
	int size = 0;
	ASSERT_EQ(receiver->get_packet(&buffer, size), OK);
	EXPECT_EQ(size, 80);
	// Now 127 bytes free: a 103-byte datagram fits exactly.
	const std::vector<uint8_t> exact = bytes_of(103, 7);
	ASSERT_EQ(sender->put_packet(exact.data(), 103), OK);
	ASSERT_TRUE(wait_packets(*receiver.ptr(), 1));
	ASSERT_EQ(receiver->get_packet(&buffer, size), OK);
	EXPECT_EQ(size, 103);
	EXPECT_EQ(memcmp(buffer, exact.data(), 103), 0);
}

TEST_F(UDPPeer, ConnectedPeerTalksToOneHost) {
	Ref<PacketPeerUDP> server = memnew(PacketPeerUDP);
	ASSERT_EQ(server->bind(0, IPAddress(127, 0, 0, 1)), OK);
	Ref<PacketPeerUDP> client = memnew(PacketPeerUDP);
	ASSERT_EQ(client->connect_to_host(IPAddress(127, 0, 0, 1), server->get_local_port()), OK);
	EXPECT_TRUE(client->is_socket_connected());

	ErrorCapture capture;
	EXPECT_EQ(client->set_dest_address("127.0.0.1", 9), ERR_ALREADY_IN_USE);
	EXPECT_TRUE(capture.has("Destination address cannot be set for connected sockets"));

	const uint8_t ping[4] = { 'p', 'i', 'n', 'g' };
	ASSERT_EQ(client->put_packet(ping, 4), OK);
	ASSERT_TRUE(wait_packets(*server.ptr(), 1));
	const uint8_t *buffer = nullptr;
	int size = 0;
	ASSERT_EQ(server->get_packet(&buffer, size), OK);
	ASSERT_EQ(server->set_dest_address(server->get_packet_ip(), server->get_packet_port()), OK);
	const uint8_t pong[4] = { 'p', 'o', 'n', 'g' };
	ASSERT_EQ(server->put_packet(pong, 4), OK);
	ASSERT_TRUE(wait_packets(*client.ptr(), 1));
	ASSERT_EQ(client->get_packet(&buffer, size), OK);
	EXPECT_EQ(memcmp(buffer, pong, 4), 0);
	// The recorded source of a connected peer is its host.
	EXPECT_EQ(client->get_packet_ip(), String("127.0.0.1"));
	EXPECT_EQ(client->get_packet_port(), server->get_local_port());
}

TEST_F(UDPPeer, OversizePacketFails) {
	Ref<PacketPeerUDP> receiver = memnew(PacketPeerUDP);
	ASSERT_EQ(receiver->bind(0, IPAddress(127, 0, 0, 1)), OK);
	Ref<PacketPeerUDP> sender = memnew(PacketPeerUDP);
	ASSERT_EQ(sender->set_dest_address("127.0.0.1", receiver->get_local_port()), OK);
	const std::vector<uint8_t> huge = bytes_of(70000, 0);
	EXPECT_EQ(sender->put_packet(huge.data(), 70000), FAILED);
}

TEST_F(UDPPeer, Ipv6Loopback) {
	if (!ipv6_loopback_available()) {
		GTEST_SKIP() << "no IPv6 loopback here";
	}
	Ref<PacketPeerUDP> receiver = memnew(PacketPeerUDP);
	ASSERT_EQ(receiver->bind(0, IPAddress(String("::1"))), OK);
	Ref<PacketPeerUDP> sender = memnew(PacketPeerUDP);
	ASSERT_EQ(sender->set_dest_address("::1", receiver->get_local_port()), OK);
	const uint8_t data[3] = { 1, 2, 3 };
	ASSERT_EQ(sender->put_packet(data, 3), OK);
	ASSERT_TRUE(wait_packets(*receiver.ptr(), 1));
	const uint8_t *buffer = nullptr;
	int size = 0;
	ASSERT_EQ(receiver->get_packet(&buffer, size), OK);
	EXPECT_EQ(size, 3);
	EXPECT_EQ(receiver->get_packet_ip(), String("0:0:0:0:0:0:0:1"));
}

TEST_F(UDPPeer, BroadcastFlagAndMulticastGuards) {
	ErrorCapture capture;
	Ref<PacketPeerUDP> peer = memnew(PacketPeerUDP);
	peer->set_broadcast_enabled(true);
	ASSERT_EQ(peer->bind(0, IPAddress(127, 0, 0, 1)), OK);
	peer->set_broadcast_enabled(false);
	EXPECT_EQ(peer->join_multicast_group(IPAddress(), "lo"), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(capture.has("Condition \"!p_multi_address.is_valid()\" is true. Returning: ERR_INVALID_PARAMETER"));
	// A fresh peer opens a socket to join.
	Ref<PacketPeerUDP> joiner = memnew(PacketPeerUDP);
	EXPECT_EQ(joiner->join_multicast_group(IPAddress(239, 255, 0, 9), "no-such-interface"), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(joiner->is_bound());
}

Variant call(Object *p_object, const char *p_method, std::initializer_list<Variant> p_args = {}) {
	std::vector<const Variant *> args;
	for (const Variant &arg : p_args) {
		args.push_back(&arg);
	}
	CallError error;
	const Variant ret = p_object->callp(StringName(p_method), args.data(), int(args.size()), error);
	EXPECT_EQ(error.error, CallError::CALL_OK) << p_method;
	return ret;
}

TEST_F(UDPPeer, ScriptCallsConvertAddresses) {
	ClassDB::register_class<Object>();
	ClassDB::register_class<RefCounted>();
	register_packet_peer_types();
	register_network_types();

	Ref<PacketPeerUDP> receiver = memnew(PacketPeerUDP);
	// Address as text, receive size by default.
	ASSERT_EQ(int64_t(call(receiver.ptr(), "bind", { 0, String("127.0.0.1") })), int64_t(OK));
	EXPECT_EQ(receiver->get_receive_queue_capacity(), 131072);
	const int64_t port = call(receiver.ptr(), "get_local_port");

	// Address as four numbers.
	Ref<PacketPeerUDP> sender = memnew(PacketPeerUDP);
	PackedInt32Array loopback;
	for (int v : { 127, 0, 0, 1 }) {
		loopback.push_back(v);
	}
	ASSERT_EQ(int64_t(call(sender.ptr(), "connect_to_host", { loopback, port })), int64_t(OK));
	EXPECT_TRUE(bool(call(sender.ptr(), "is_socket_connected")));
	PackedByteArray payload;
	payload.push_back(42);
	ASSERT_EQ(int64_t(call(sender.ptr(), "put_packet", { payload })), int64_t(OK));
	ASSERT_TRUE(wait_packets(*receiver.ptr(), 1));
	const PackedByteArray got = call(receiver.ptr(), "get_packet");
	ASSERT_EQ(got.size(), 1);
	EXPECT_EQ(got[0], 42);
	EXPECT_EQ(String(call(receiver.ptr(), "get_packet_ip")), String("127.0.0.1"));
	EXPECT_EQ(int64_t(call(receiver.ptr(), "get_packet_port")), int64_t(sender->get_local_port()));
}

} // namespace
