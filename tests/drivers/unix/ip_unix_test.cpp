// The Unix resolver back end on names this machine answers by itself
// (loopback and numeric addresses; never a name from outside) and its
// interface list.

#include "drivers/unix/ip_unix.h"
#include "drivers/unix/net_socket_test_env.h"

#include "tests/core/error_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class UnixResolver : public testing::Test {
protected:
	IP *ip = nullptr;

	void SetUp() override {
		ensure_unix_network();
		ip = IP::create();
		ASSERT_NE(ip, nullptr);
	}
	void TearDown() override { memdelete(ip); }
};

TEST_F(UnixResolver, LocalhostAsIpv4ComesOnceAndMapped) {
	const Vector<String> addresses = ip->resolve_hostname_addresses("localhost", IP::TYPE_IPV4);
	ASSERT_EQ(addresses.size(), 1);
	EXPECT_EQ(addresses[0], String("127.0.0.1"));
	const IPAddress first = ip->resolve_hostname("localhost", IP::TYPE_IPV4);
	EXPECT_TRUE(first.is_ipv4());
}

TEST_F(UnixResolver, NumericAddresses) {
	struct Case {
		const char *host;
		IP::Type type;
		const char *expected;
	};
	const Case cases[] = {
		{ "127.0.0.1", IP::TYPE_IPV4, "127.0.0.1" },
		{ "127.0.0.1", IP::TYPE_ANY, "127.0.0.1" },
		{ "::1", IP::TYPE_IPV6, "0:0:0:0:0:0:0:1" },
		{ "fe80::ab:1", IP::TYPE_IPV6, "fe80:0:0:0:0:0:ab:1" },
	};
	for (const Case &c : cases) {
		const Vector<String> addresses = ip->resolve_hostname_addresses(c.host, c.type);
		ASSERT_EQ(addresses.size(), 1) << c.host;
		EXPECT_EQ(addresses[0], String(c.expected)) << c.host;
	}
}

TEST_F(UnixResolver, QueuedLoopbackLookup) {
	const IP::ResolverID id = ip->resolve_hostname_queue_item("localhost", IP::TYPE_IPV4);
	ASSERT_NE(id, IP::RESOLVER_INVALID_ID);
	IP::ResolverStatus status = IP::RESOLVER_STATUS_WAITING;
	// The resolver thread answers; wait with a generous bound.
	for (int i = 0; i < 100000 && status == IP::RESOLVER_STATUS_WAITING; i++) {
		std::this_thread::sleep_for(std::chrono::microseconds(200));
		status = ip->get_resolve_item_status(id);
	}
	ASSERT_EQ(status, IP::RESOLVER_STATUS_DONE);
	EXPECT_EQ(String(ip->get_resolve_item_address(id)), String("127.0.0.1"));
	ip->erase_resolve_item(id);
}

TEST_F(UnixResolver, LoopbackInterfaceIsListed) {
	HashMap<String, IP::InterfaceInfo> interfaces;
	ip->get_local_interfaces(&interfaces);
	const IP::InterfaceInfo *lo = interfaces.getptr("lo");
	ASSERT_NE(lo, nullptr);
	EXPECT_EQ(lo->friendly_name, String("lo"));
	EXPECT_GT(lo->index.to_int(), 0);
	bool has_loopback = false;
	for (const IPAddress &address : lo->addresses) {
		has_loopback = has_loopback || String(address) == String("127.0.0.1");
	}
	EXPECT_TRUE(has_loopback);

	List<IPAddress> local;
	ip->get_local_addresses(&local);
	EXPECT_FALSE(local.is_empty());
}

TEST_F(UnixResolver, MulticastOnLoopbackInterface) {
	// Joining needs the interface's IPv4 address, found through the resolver
	// singleton (without it the answer is ERR_INVALID_PARAMETER); the system
	// may still refuse multicast on loopback.
	Ref<NetSocket> sock = open_socket(NetSocket::TYPE_UDP, IP::TYPE_IPV4);
	const Error joined = sock->join_multicast_group(IPAddress(239, 255, 7, 7), "lo");
	EXPECT_TRUE(joined == OK || joined == FAILED);
	if (joined == OK) {
		EXPECT_EQ(sock->leave_multicast_group(IPAddress(239, 255, 7, 7), "lo"), OK);
	}
}

} // namespace
