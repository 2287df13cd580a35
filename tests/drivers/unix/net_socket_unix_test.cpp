// The Unix socket back end over loopback: guards of a closed socket,
// binding rules, UDP datagrams (IPv4 and IPv6), TCP connect, accept, data,
// peer close, local addresses and the option setters.

#include "drivers/unix/net_socket_test_env.h"

#include "tests/core/error_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

class NetSocketUnix : public testing::Test {
protected:
	void SetUp() override { ensure_unix_network(); }
};

struct ClosedCase {
	const char *name;
	std::function<int(NetSocket &)> call;
	int expected;
	const char *report;
};

TEST_F(NetSocketUnix, ClosedSocketGuards) {
	ensure_unix_network();
	uint8_t buffer[8] = {};
	const ClosedCase cases[] = {
		{ "poll", [](NetSocket &s) { return int(s.poll(NetSocket::POLL_TYPE_IN, 0)); }, ERR_UNCONFIGURED, "Condition \"!is_open()\" is true. Returning: ERR_UNCONFIGURED" },
		{ "bind", [](NetSocket &s) { return int(s.bind(IPAddress(String("*")), 0)); }, ERR_UNCONFIGURED, "Condition \"!is_open()\" is true. Returning: ERR_UNCONFIGURED" },
		{ "listen", [](NetSocket &s) { return int(s.listen(4)); }, ERR_UNCONFIGURED, "Condition \"!is_open()\" is true. Returning: ERR_UNCONFIGURED" },
		{ "connect", [](NetSocket &s) { return int(s.connect_to_host(IPAddress(127, 0, 0, 1), 9)); }, ERR_UNCONFIGURED, "Condition \"!is_open()\" is true. Returning: ERR_UNCONFIGURED" },
		{ "recv", [&](NetSocket &s) { int n = 0; return int(s.recv(buffer, 8, n)); }, ERR_UNCONFIGURED, "Condition \"!is_open()\" is true. Returning: ERR_UNCONFIGURED" },
		{ "send", [&](NetSocket &s) { int n = 0; return int(s.send(buffer, 8, n)); }, ERR_UNCONFIGURED, "Condition \"!is_open()\" is true. Returning: ERR_UNCONFIGURED" },
		{ "available", [](NetSocket &s) { return s.get_available_bytes(); }, -1, "Condition \"!is_open()\" is true. Returning: -1" },
		{ "address", [](NetSocket &s) { uint16_t p = 0; return int(s.get_socket_address(nullptr, &p)); }, FAILED, "Condition \"!is_open()\" is true. Returning: FAILED" },
		{ "broadcast", [](NetSocket &s) { return int(s.set_broadcasting_enabled(true)); }, ERR_UNCONFIGURED, "Condition \"!is_open()\" is true. Returning: ERR_UNCONFIGURED" },
		{ "accept", [](NetSocket &s) { IPAddress ip; uint16_t p = 0; return int(s.accept(ip, p).is_valid()); }, 0, "Condition \"!is_open()\" is true. Returning: out" },
		{ "blocking", [](NetSocket &s) { s.set_blocking_enabled(false); return 0; }, 0, "Condition \"!is_open()\" is true." },
		{ "multicast", [](NetSocket &s) { return int(s.join_multicast_group(IPAddress(239, 1, 1, 1), "lo")); }, ERR_UNCONFIGURED, "Condition \"!is_open()\" is true. Returning: ERR_UNCONFIGURED" },
	};
	for (const ClosedCase &c : cases) {
		Ref<NetSocket> sock = NetSocket::create();
		ErrorCapture capture;
		EXPECT_EQ(c.call(*sock.ptr()), c.expected) << c.name;
		EXPECT_TRUE(capture.has(c.report)) << c.name;
	}
}

TEST_F(NetSocketUnix, OpenTwiceAndBadType) {
	Ref<NetSocket> sock = open_socket(NetSocket::TYPE_UDP, IP::TYPE_IPV4);
	ErrorCapture capture;
	IP::Type type = IP::TYPE_IPV4;
	EXPECT_EQ(sock->open(NetSocket::TYPE_UDP, type), ERR_ALREADY_IN_USE);
	Ref<NetSocket> other = NetSocket::create();
	IP::Type bad = IP::Type(7);
	EXPECT_EQ(other->open(NetSocket::TYPE_UDP, bad), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(capture.has("Condition \"is_open()\" is true. Returning: ERR_ALREADY_IN_USE"));
	EXPECT_TRUE(capture.has("Condition \"ip_type > IP::TYPE_ANY || ip_type < IP::TYPE_NONE\" is true. Returning: ERR_INVALID_PARAMETER"));
}

TEST_F(NetSocketUnix, IdleSocketIsBusy) {
	uint16_t port = 0;
	Ref<NetSocket> sock = bound_socket(NetSocket::TYPE_UDP, IP::TYPE_IPV4, "127.0.0.1", port);
	sock->set_blocking_enabled(false);
	EXPECT_EQ(sock->poll(NetSocket::POLL_TYPE_IN, 0), ERR_BUSY);
	uint8_t buffer[16];
	int read = 0;
	EXPECT_EQ(sock->recv(buffer, 16, read), ERR_BUSY);
	EXPECT_EQ(read, -1);
	EXPECT_EQ(sock->get_available_bytes(), 0);
}

TEST_F(NetSocketUnix, BindRules) {
	ErrorCapture capture;
	// A port in use: unavailable, and the socket is closed.
	uint16_t port = 0;
	Ref<NetSocket> first = bound_socket(NetSocket::TYPE_UDP, IP::TYPE_IPV4, "127.0.0.1", port);
	Ref<NetSocket> second = open_socket(NetSocket::TYPE_UDP, IP::TYPE_IPV4);
	EXPECT_EQ(second->bind(IPAddress(127, 0, 0, 1), port), ERR_UNAVAILABLE);
	EXPECT_FALSE(second->is_open());

	// An IPv4 socket refuses IPv6 addresses and invalid ones.
	Ref<NetSocket> v4 = open_socket(NetSocket::TYPE_UDP, IP::TYPE_IPV4);
	EXPECT_EQ(v4->bind(IPAddress(String("::1")), 0), ERR_INVALID_PARAMETER);
	EXPECT_EQ(v4->bind(IPAddress(), 0), ERR_INVALID_PARAMETER);
	EXPECT_EQ(v4->connect_to_host(IPAddress(String("*")), 80), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(v4->is_open());
	EXPECT_TRUE(capture.has("Condition \"!_can_use_ip(p_addr, true)\" is true. Returning: ERR_INVALID_PARAMETER"));
	EXPECT_TRUE(capture.has("Condition \"!_can_use_ip(p_host, false)\" is true. Returning: ERR_INVALID_PARAMETER"));

	// An IPv6-only socket refuses IPv4 addresses.
	Ref<NetSocket> v6 = NetSocket::create();
	IP::Type type = IP::TYPE_IPV6;
	if (v6->open(NetSocket::TYPE_UDP, type) == OK) {
		EXPECT_EQ(v6->bind(IPAddress(127, 0, 0, 1), 0), ERR_INVALID_PARAMETER);
	}
}

TEST_F(NetSocketUnix, LocalAddressOfWildcardBinds) {
	uint16_t port = 0;
	Ref<NetSocket> v4 = bound_socket(NetSocket::TYPE_UDP, IP::TYPE_IPV4, "*", port);
	IPAddress ip;
	uint16_t read_port = 0;
	ASSERT_EQ(v4->get_socket_address(&ip, &read_port), OK);
	EXPECT_TRUE(ip.is_valid());
	EXPECT_TRUE(ip.is_ipv4());
	EXPECT_EQ(String(ip), String("0.0.0.0"));
	EXPECT_EQ(read_port, port);

	Ref<NetSocket> any = NetSocket::create();
	IP::Type type = IP::TYPE_ANY;
	ASSERT_EQ(any->open(NetSocket::TYPE_UDP, type), OK);
	ASSERT_EQ(any->bind(IPAddress(String("*")), 0), OK);
	ASSERT_EQ(any->get_socket_address(&ip, &read_port), OK);
	EXPECT_TRUE(ip.is_valid());
	if (type == IP::TYPE_ANY) {
		EXPECT_EQ(String(ip), String("0:0:0:0:0:0:0:0"));
	}
	EXPECT_EQ(any->get_local_port(), read_port);
}

/// Sends "hello" from a fresh socket to `p_address`:port of `p_receiver`,
/// then checks the peek and the read, with sender address and port.
void exchange_datagram(IP::Type p_type, const char *p_address) {
	uint16_t port = 0;
	Ref<NetSocket> receiver = bound_socket(NetSocket::TYPE_UDP, p_type, p_address, port);
	receiver->set_blocking_enabled(false);
	uint16_t sender_port = 0;
	Ref<NetSocket> sender = bound_socket(NetSocket::TYPE_UDP, p_type, p_address, sender_port);

	const uint8_t payload[5] = { 'h', 'e', 'l', 'l', 'o' };
	int sent = 0;
	ASSERT_EQ(sender->sendto(payload, 5, sent, IPAddress(String(p_address)), port), OK);
	EXPECT_EQ(sent, 5);
	ASSERT_EQ(receiver->poll(NetSocket::POLL_TYPE_IN, LOOPBACK_WAIT_MSEC), OK);
	EXPECT_GE(receiver->get_available_bytes(), 5);

	uint8_t buffer[64] = {};
	int read = 0;
	IPAddress from;
	uint16_t from_port = 0;
	// A peek leaves the datagram queued.
	ASSERT_EQ(receiver->recvfrom(buffer, 64, read, from, from_port, true), OK);
	EXPECT_EQ(read, 5);
	memset(buffer, 0, sizeof(buffer));
	ASSERT_EQ(receiver->recvfrom(buffer, 64, read, from, from_port), OK);
	EXPECT_EQ(read, 5);
	EXPECT_EQ(memcmp(buffer, payload, 5), 0);
	EXPECT_EQ(String(from), String(IPAddress(String(p_address))));
	EXPECT_EQ(from_port, sender_port);
	EXPECT_EQ(receiver->recvfrom(buffer, 64, read, from, from_port), ERR_BUSY);
}

TEST_F(NetSocketUnix, DatagramOverIpv4Loopback) {
	exchange_datagram(IP::TYPE_IPV4, "127.0.0.1");
}

TEST_F(NetSocketUnix, DatagramOverIpv6Loopback) {
	if (!ipv6_loopback_available()) {
		GTEST_SKIP() << "no IPv6 loopback here";
	}
	exchange_datagram(IP::TYPE_IPV6, "::1");
}

TEST_F(NetSocketUnix, DualStackSeesIpv4PeersMapped) {
	Ref<NetSocket> receiver = NetSocket::create();
	IP::Type type = IP::TYPE_ANY;
	ASSERT_EQ(receiver->open(NetSocket::TYPE_UDP, type), OK);
	if (type != IP::TYPE_ANY || receiver->bind(IPAddress(String("*")), 0) != OK) {
		GTEST_SKIP() << "no dual-stack sockets here";
	}
	receiver->set_blocking_enabled(false);
	const uint16_t port = uint16_t(receiver->get_local_port());
	Ref<NetSocket> sender = open_socket(NetSocket::TYPE_UDP, IP::TYPE_IPV4);
	int sent = 0;
	const uint8_t byte = 7;
	ASSERT_EQ(sender->sendto(&byte, 1, sent, IPAddress(127, 0, 0, 1), port), OK);
	ASSERT_EQ(receiver->poll(NetSocket::POLL_TYPE_IN, LOOPBACK_WAIT_MSEC), OK);
	uint8_t buffer[4];
	int read = 0;
	IPAddress from;
	uint16_t from_port = 0;
	ASSERT_EQ(receiver->recvfrom(buffer, 4, read, from, from_port), OK);
	EXPECT_TRUE(from.is_ipv4());
	EXPECT_EQ(String(from), String("127.0.0.1"));
}

TEST_F(NetSocketUnix, TcpConnectAcceptExchangeAndClose) {
	uint16_t port = 0;
	Ref<NetSocket> listener = bound_socket(NetSocket::TYPE_TCP, IP::TYPE_IPV4, "127.0.0.1", port);
	ASSERT_EQ(listener->listen(4), OK);

	Ref<NetSocket> client = open_socket(NetSocket::TYPE_TCP, IP::TYPE_IPV4);
	client->set_blocking_enabled(false);
	Error err = client->connect_to_host(IPAddress(127, 0, 0, 1), port);
	ASSERT_TRUE(err == OK || err == ERR_BUSY);
	ASSERT_EQ(client->poll(NetSocket::POLL_TYPE_OUT, LOOPBACK_WAIT_MSEC), OK);
	// Asking again tells the outcome of the pending connect.
	EXPECT_EQ(client->connect_to_host(IPAddress(127, 0, 0, 1), port), OK);

	ASSERT_EQ(listener->poll(NetSocket::POLL_TYPE_IN, LOOPBACK_WAIT_MSEC), OK);
	IPAddress peer_ip;
	uint16_t peer_port = 0;
	Ref<NetSocket> accepted = listener->accept(peer_ip, peer_port);
	ASSERT_TRUE(accepted.is_valid());
	EXPECT_EQ(String(peer_ip), String("127.0.0.1"));
	EXPECT_EQ(int(peer_port), client->get_local_port());
	// Accepted sockets never block, even from a blocking listener.
	uint8_t buffer[16];
	int read = 0;
	EXPECT_EQ(accepted->recv(buffer, 16, read), ERR_BUSY);
	accepted->set_tcp_no_delay_enabled(true);

	const uint8_t payload[3] = { 1, 2, 3 };
	int sent = 0;
	ASSERT_EQ(client->send(payload, 3, sent), OK);
	EXPECT_EQ(sent, 3);
	ASSERT_EQ(accepted->poll(NetSocket::POLL_TYPE_IN, LOOPBACK_WAIT_MSEC), OK);
	ASSERT_EQ(accepted->recv(buffer, 16, read), OK);
	EXPECT_EQ(read, 3);
	EXPECT_EQ(memcmp(buffer, payload, 3), 0);

	// The peer closing shows as OK with a count of 0.
	client->close();
	ASSERT_EQ(accepted->poll(NetSocket::POLL_TYPE_IN, LOOPBACK_WAIT_MSEC), OK);
	ASSERT_EQ(accepted->recv(buffer, 16, read), OK);
	EXPECT_EQ(read, 0);

	// Writing to the closed connection ends in FAILED, never in SIGPIPE.
	Error send_err = OK;
	for (int i = 0; i < 1000 && send_err == OK; i++) {
		send_err = accepted->send(payload, 3, sent);
		if (send_err == OK) {
			accepted->poll(NetSocket::POLL_TYPE_IN, 50);
		}
	}
	EXPECT_EQ(send_err, FAILED);
}

TEST_F(NetSocketUnix, ConnectionRefusedClosesTheSocket) {
	// A bound TCP socket that does not listen refuses connections.
	uint16_t port = 0;
	Ref<NetSocket> probe = bound_socket(NetSocket::TYPE_TCP, IP::TYPE_IPV4, "127.0.0.1", port);
	Ref<NetSocket> client = open_socket(NetSocket::TYPE_TCP, IP::TYPE_IPV4);
	// Blocking connect: refused at once.
	EXPECT_EQ(client->connect_to_host(IPAddress(127, 0, 0, 1), port), FAILED);
	EXPECT_FALSE(client->is_open());
}

TEST_F(NetSocketUnix, OptionSetterRefusals) {
	ErrorCapture capture;
	Ref<NetSocket> udp4 = open_socket(NetSocket::TYPE_UDP, IP::TYPE_IPV4);
	udp4->set_tcp_no_delay_enabled(true);
	EXPECT_TRUE(capture.has("Condition \"!_is_stream\" is true."));
	udp4->set_ipv6_only_enabled(true);
	EXPECT_TRUE(capture.has("Condition \"_ip_type == IP::TYPE_IPV4\" is true."));
	EXPECT_EQ(udp4->set_broadcasting_enabled(true), OK);
	udp4->set_reuse_address_enabled(true);
	EXPECT_TRUE(udp4->is_open());

	Ref<NetSocket> udp6 = NetSocket::create();
	IP::Type type = IP::TYPE_IPV6;
	if (udp6->open(NetSocket::TYPE_UDP, type) == OK) {
		EXPECT_EQ(udp6->set_broadcasting_enabled(true), ERR_UNAVAILABLE);
	}
}

TEST_F(NetSocketUnix, MulticastRefusals) {
	ErrorCapture capture;
	Ref<NetSocket> udp4 = open_socket(NetSocket::TYPE_UDP, IP::TYPE_IPV4);
	// No interface of that name, so no IPv4 interface address.
	EXPECT_EQ(udp4->join_multicast_group(IPAddress(239, 255, 0, 1), "no-such-interface"), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(capture.has("Condition \"!if_ip.is_valid()\" is true. Returning: ERR_INVALID_PARAMETER"));
	// A group of the other family.
	EXPECT_EQ(udp4->join_multicast_group(IPAddress(String("ff02::1")), ""), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(capture.has("Condition \"!_can_use_ip(p_ip, false)\" is true. Returning: ERR_INVALID_PARAMETER"));
}

TEST_F(NetSocketUnix, MissingFactoryGivesNull) {
	NetSocket::set_create_function(nullptr);
	ErrorCapture capture;
	EXPECT_TRUE(NetSocket::create().is_null());
	EXPECT_TRUE(capture.has("Unable to create network socket, platform not supported"));
	ensure_unix_network();
	EXPECT_TRUE(NetSocket::create().is_valid());
}

} // namespace
