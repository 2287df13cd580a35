// The resolver queue, cache and script interface over a scripted platform
// lookup (no name service is touched).

#include "core/io/ip.h"

#include "core/object/class_db.h"
#include "core/os/semaphore.h"
#include "tests/core/error_capture.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

/// Lookups made by any `FakeIP`, also after it is gone.
std::atomic<int> total_lookups{ 0 };

/// A platform that knows a few names. "slow.test" holds the lookup until
/// the test opens the gate, telling the test when it started.
class FakeIP : public IP {
	ORMCLASS(FakeIP, IP);

public:
	mutable std::atomic<int> lookups{ 0 };
	Semaphore slow_started;
	Semaphore slow_gate;

	void _resolve_hostname(List<IPAddress> &r_addresses, const String &p_hostname, Type p_type) const override {
		lookups++;
		total_lookups++;
		if (p_hostname == "slow.test") {
			slow_started.post();
			slow_gate.wait();
			r_addresses.push_back(IPAddress(9, 9, 9, 9));
		} else if (p_hostname == "a.test") {
			r_addresses.push_back(IPAddress(10, 0, 0, p_type));
			r_addresses.push_back(IPAddress(String("fe80::1")));
		} else if (p_hostname == "b.test") {
			r_addresses.push_back(IPAddress(10, 0, 1, 1));
		}
		// Any other name: nothing found.
	}

	void get_local_interfaces(HashMap<String, InterfaceInfo> *r_interfaces) const override {
		InterfaceInfo first;
		first.name = "first";
		first.friendly_name = "First";
		first.index = "1";
		first.addresses.push_back(IPAddress(127, 0, 0, 1));
		first.addresses.push_back(IPAddress(String("::1")));
		r_interfaces->insert(first.name, first);
		InterfaceInfo second;
		second.name = "second";
		second.friendly_name = "Second";
		second.index = "2";
		second.addresses.push_back(IPAddress(192, 0, 2, 5));
		r_interfaces->insert(second.name, second);
	}

	~FakeIP() override { _stop_resolver(); }
};

FakeIP *fake_ip = nullptr;

IP *make_fake() {
	fake_ip = memnew(FakeIP);
	return fake_ip;
}

class Resolver : public testing::Test {
protected:
	FakeIP *ip = nullptr;

	void SetUp() override {
		ensure_variant_tables();
		ClassDB::register_class<Object>();
		IP::set_create_function(&make_fake);
		ip = static_cast<FakeIP *>(IP::create());
		ASSERT_NE(ip, nullptr);
		ASSERT_EQ(IP::get_singleton(), ip);
	}

	void TearDown() override {
		memdelete(ip);
		IP::set_create_function(nullptr);
	}

	/// Waits (with a generous bound) until the slot is no longer WAITING.
	IP::ResolverStatus wait_answer(IP::ResolverID p_id) {
		for (int i = 0; i < 200000; i++) {
			const IP::ResolverStatus status = ip->get_resolve_item_status(p_id);
			if (status != IP::RESOLVER_STATUS_WAITING) {
				return status;
			}
			std::this_thread::sleep_for(std::chrono::microseconds(100));
		}
		return IP::RESOLVER_STATUS_WAITING;
	}
};

TEST_F(Resolver, QueuedLookupIsAnsweredThenCached) {
	const IP::ResolverID first = ip->resolve_hostname_queue_item("a.test", IP::TYPE_IPV4);
	ASSERT_EQ(first, 0);
	ASSERT_EQ(wait_answer(first), IP::RESOLVER_STATUS_DONE);
	EXPECT_EQ(String(ip->get_resolve_item_address(first)), String("10.0.0.1"));
	const Array all = ip->get_resolve_item_addresses(first);
	ASSERT_EQ(all.size(), 2);
	EXPECT_EQ(String(all[0]), String("10.0.0.1"));
	EXPECT_EQ(String(all[1]), String("fe80:0:0:0:0:0:0:1"));
	EXPECT_EQ(ip->lookups.load(), 1);

	// The same name and type: answered from the cache at once.
	const IP::ResolverID second = ip->resolve_hostname_queue_item("a.test", IP::TYPE_IPV4);
	EXPECT_EQ(second, 1);
	EXPECT_EQ(ip->get_resolve_item_status(second), IP::RESOLVER_STATUS_DONE);
	EXPECT_EQ(ip->lookups.load(), 1);

	// Another type is another key.
	const IP::ResolverID third = ip->resolve_hostname_queue_item("a.test", IP::TYPE_ANY);
	ASSERT_EQ(wait_answer(third), IP::RESOLVER_STATUS_DONE);
	EXPECT_EQ(String(ip->get_resolve_item_address(third)), String("10.0.0.3"));
	EXPECT_EQ(ip->lookups.load(), 2);

	ip->erase_resolve_item(first);
	EXPECT_EQ(ip->resolve_hostname_queue_item("b.test"), first);
}

TEST_F(Resolver, FailedLookupEndsInErrorAndIsNotCached) {
	const IP::ResolverID id = ip->resolve_hostname_queue_item("nowhere.test");
	ASSERT_EQ(wait_answer(id), IP::RESOLVER_STATUS_ERROR);
	ErrorCapture capture;
	EXPECT_TRUE(ip->get_resolve_item_addresses(id).is_empty());
	EXPECT_FALSE(ip->get_resolve_item_address(id).is_valid());
	EXPECT_TRUE(capture.has("Resolve of 'nowhere.test' didn't complete yet."));
	EXPECT_TRUE(ip->resolve_hostname_addresses("nowhere.test").is_empty());
	EXPECT_TRUE(ip->resolve_hostname_addresses("nowhere.test").is_empty());
	EXPECT_EQ(ip->lookups.load(), 3);
}

TEST_F(Resolver, QueueHoldsAtMost256Lookups) {
	ip->resolve_hostname_addresses("b.test"); // Cached: queued items finish at once.
	for (int i = 0; i < IP::RESOLVER_MAX_QUERIES; i++) {
		ASSERT_EQ(ip->resolve_hostname_queue_item("b.test"), i);
	}
	ErrorCapture capture;
	EXPECT_EQ(ip->resolve_hostname_queue_item("b.test"), IP::RESOLVER_INVALID_ID);
	EXPECT_TRUE(capture.has("Out of resolver queries"));
	EXPECT_EQ(capture.reports.back().type, ERR_HANDLER_WARNING);
}

TEST_F(Resolver, BadIdsAndFreeSlots) {
	const std::string message = "Too many concurrent DNS resolver queries (256, but should be 256 at most). Try performing less network requests at once.";
	ErrorCapture capture;
	EXPECT_EQ(ip->get_resolve_item_status(256), IP::RESOLVER_STATUS_NONE);
	EXPECT_TRUE(capture.has(message));
	EXPECT_EQ(ip->get_resolve_item_status(-1), IP::RESOLVER_STATUS_NONE);
	EXPECT_TRUE(capture.has("Too many concurrent DNS resolver queries (-1, but should be 256 at most). Try performing less network requests at once."));
	EXPECT_FALSE(ip->get_resolve_item_address(300).is_valid());
	EXPECT_TRUE(ip->get_resolve_item_addresses(-5).is_empty());
	ip->erase_resolve_item(999);
	const size_t bad_id_reports = capture.reports.size();
	EXPECT_EQ(bad_id_reports, 5u);

	EXPECT_EQ(ip->get_resolve_item_status(3), IP::RESOLVER_STATUS_NONE);
	EXPECT_TRUE(capture.has("Condition status == IP::RESOLVER_STATUS_NONE"));
}

TEST_F(Resolver, AnswerOfAnErasedSlotIsDropped) {
	const IP::ResolverID slow = ip->resolve_hostname_queue_item("slow.test");
	ip->slow_started.wait();
	{
		ErrorCapture capture;
		EXPECT_FALSE(ip->get_resolve_item_address(slow).is_valid());
		EXPECT_TRUE(capture.has("Resolve of 'slow.test' didn't complete yet."));
	}
	const IP::ResolverID later = ip->resolve_hostname_queue_item("b.test");
	ip->erase_resolve_item(slow);
	// The freed slot is queued again for another name before the answer comes.
	const IP::ResolverID reused = ip->resolve_hostname_queue_item("a.test", IP::TYPE_IPV4);
	EXPECT_EQ(reused, slow);
	ip->slow_gate.post();
	ASSERT_EQ(wait_answer(later), IP::RESOLVER_STATUS_DONE);
	ASSERT_EQ(wait_answer(reused), IP::RESOLVER_STATUS_DONE);
	EXPECT_EQ(String(ip->get_resolve_item_address(reused)), String("10.0.0.1"));
	// The stale answer was not cached either.
	EXPECT_TRUE(ip->get_resolve_item_addresses(later).size() == 1);
	const IP::ResolverID again = ip->resolve_hostname_queue_item("slow.test");
	EXPECT_EQ(ip->get_resolve_item_status(again), IP::RESOLVER_STATUS_WAITING);
	ip->slow_started.wait();
	ip->slow_gate.post();
	EXPECT_EQ(wait_answer(again), IP::RESOLVER_STATUS_DONE);
}

TEST_F(Resolver, ClearCacheByNameKeepsOthers) {
	ip->resolve_hostname_addresses("a.test", IP::TYPE_IPV4);
	ip->resolve_hostname_addresses("a.test", IP::TYPE_ANY);
	ip->resolve_hostname_addresses("b.test");
	ASSERT_EQ(ip->lookups.load(), 3);
	ip->clear_cache("a.test");
	ip->resolve_hostname_addresses("b.test");
	EXPECT_EQ(ip->lookups.load(), 3);
	ip->resolve_hostname_addresses("a.test", IP::TYPE_IPV4);
	ip->resolve_hostname_addresses("a.test", IP::TYPE_ANY);
	EXPECT_EQ(ip->lookups.load(), 5);
	ip->clear_cache();
	ip->resolve_hostname_addresses("b.test");
	EXPECT_EQ(ip->lookups.load(), 6);
}

TEST_F(Resolver, BlockingLookupAndFirstAddress) {
	const Vector<String> texts = ip->resolve_hostname_addresses("a.test", IP::TYPE_IPV6);
	ASSERT_EQ(texts.size(), 2);
	EXPECT_EQ(texts[0], String("10.0.0.2"));
	EXPECT_EQ(String(ip->resolve_hostname("a.test", IP::TYPE_IPV6)), String("10.0.0.2"));
	EXPECT_FALSE(ip->resolve_hostname("nowhere.test").is_valid());
}

TEST_F(Resolver, LocalAddressesComeOutReversed) {
	List<IPAddress> addresses;
	ip->get_local_addresses(&addresses);
	Vector<String> texts;
	for (const IPAddress &address : addresses) {
		texts.push_back(String(address));
	}
	ASSERT_EQ(texts.size(), 3);
	EXPECT_EQ(texts[0], String("192.0.2.5"));
	EXPECT_EQ(texts[1], String("0:0:0:0:0:0:0:1"));
	EXPECT_EQ(texts[2], String("127.0.0.1"));
}

TEST_F(Resolver, SecondSingletonIsRefused) {
	ErrorCapture capture;
	EXPECT_EQ(IP::create(), nullptr);
	EXPECT_TRUE(capture.has("IP singleton already exists."));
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

TEST_F(Resolver, ScriptInterface) {
	// Default type: any.
	EXPECT_EQ(String(call(ip, "resolve_hostname", { String("a.test") })), String("10.0.0.3"));
	const PackedStringArray texts = call(ip, "resolve_hostname_addresses", { String("a.test"), int64_t(IP::TYPE_IPV4) });
	ASSERT_EQ(texts.size(), 2);
	EXPECT_EQ(texts[0], String("10.0.0.1"));
	const int64_t id = call(ip, "resolve_hostname_queue_item", { String("a.test") });
	EXPECT_EQ(int64_t(call(ip, "get_resolve_item_status", { id })), int64_t(IP::RESOLVER_STATUS_DONE));
	EXPECT_EQ(String(call(ip, "get_resolve_item_address", { id })), String("10.0.0.3"));
	EXPECT_EQ(Array(call(ip, "get_resolve_item_addresses", { id })).size(), 2);
	call(ip, "erase_resolve_item", { id });
	call(ip, "clear_cache");

	const PackedStringArray local = call(ip, "get_local_addresses");
	ASSERT_EQ(local.size(), 3);
	EXPECT_EQ(local[0], String("192.0.2.5"));

	// Interfaces in reverse map order; addresses reversed within each.
	const Array interfaces = call(ip, "get_local_interfaces");
	ASSERT_EQ(interfaces.size(), 2);
	const Dictionary last = interfaces[1];
	EXPECT_EQ(String(last["name"]), String("first"));
	EXPECT_EQ(String(last["friendly"]), String("First"));
	EXPECT_EQ(last["index"].get_type(), Variant::STRING);
	const Array addresses = last["addresses"];
	ASSERT_EQ(addresses.size(), 2);
	EXPECT_EQ(String(addresses[0]), String("0:0:0:0:0:0:0:1"));
	EXPECT_EQ(String(addresses[1]), String("127.0.0.1"));

	struct ConstantCase {
		const char *name;
		int64_t value;
		const char *enum_name;
	};
	const ConstantCase constants[] = {
		{ "RESOLVER_STATUS_NONE", 0, "ResolverStatus" },
		{ "RESOLVER_STATUS_WAITING", 1, "ResolverStatus" },
		{ "RESOLVER_STATUS_DONE", 2, "ResolverStatus" },
		{ "RESOLVER_STATUS_ERROR", 3, "ResolverStatus" },
		{ "RESOLVER_MAX_QUERIES", 256, "" },
		{ "RESOLVER_INVALID_ID", -1, "" },
		{ "TYPE_NONE", 0, "Type" },
		{ "TYPE_IPV4", 1, "Type" },
		{ "TYPE_IPV6", 2, "Type" },
		{ "TYPE_ANY", 3, "Type" },
	};
	for (const ConstantCase &c : constants) {
		bool valid = false;
		EXPECT_EQ(ClassDB::get_integer_constant("IP", c.name, &valid), c.value) << c.name;
		EXPECT_TRUE(valid) << c.name;
		EXPECT_EQ(String(ClassDB::get_integer_constant_enum("IP", c.name)), String(c.enum_name)) << c.name;
	}
}

TEST(ResolverLifetime, DestroyingFinishesWaitingLookups) {
	ensure_variant_tables();
	IP::set_create_function(&make_fake);
	IP *ip = IP::create();
	ASSERT_NE(ip, nullptr);
	total_lookups = 0;
	ip->resolve_hostname_queue_item("a.test");
	ip->resolve_hostname_queue_item("b.test");
	memdelete(ip);
	EXPECT_EQ(total_lookups.load(), 2);
	EXPECT_EQ(IP::get_singleton(), nullptr);
	IP::set_create_function(nullptr);
}

} // namespace
