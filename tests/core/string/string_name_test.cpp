// Interned names: identity, counts, hashes, ordering, static names, the
// entry pool and the table's start and stop.

#include "core/string/string_name.h"

#include "core/os/process_diagnostics.h"
#include "core/string/string_name_pool.h"
#include "core/templates/vector.h"
#include "tests/core/report_capture.h"
#include "tests/core/string/name_table_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// djb2 golden values, computed independently (Python: h = h * 33 + c mod 2^32).
struct HashCase {
	const char *text;
	const char32_t *wide;
	uint32_t hash;
};
const HashCase hash_cases[] = {
	{ "abc", U"abc", 193485963u },
	{ "a", U"a", 177670u },
	{ "name", U"name", 2090536006u },
	{ "..", U"..", 5861473u },
	{ "\xE9", U"\u00E9", 177806u },
	{ "aaa", U"aaa", 193485928u },
	{ "cvee", U"cvee", 2090163304u },
	{ "epkc", U"epkc", 2090228840u },
};

// Three texts whose hashes differ but share the low 16 bits (bucket 23656).
const char *const same_bucket[] = { "aaa", "cvee", "epkc" };

} // namespace

TEST(StringName, EmptyFormsAreTheEmptyNameAndTouchNoTable) {
	const uint32_t entries = StringName::get_entry_count();
	const StringName forms[] = { StringName(), StringName(nullptr), StringName(""), StringName(String()) };
	for (const StringName &name : forms) {
		EXPECT_TRUE(name.is_empty());
		EXPECT_EQ(name, StringName());
		EXPECT_EQ(name.hash(), 5381u);
		EXPECT_EQ(name.data_unique_pointer(), nullptr);
		EXPECT_EQ(String(name), String());
		EXPECT_TRUE(name == "");
		EXPECT_TRUE(name == nullptr);
		EXPECT_FALSE(name == "x");
	}
	EXPECT_EQ(StringName::empty_hash(), 5381u);
	EXPECT_EQ(StringName::get_entry_count(), entries);
}

TEST(StringName, EightBitAndStringTextShareOneEntry) {
	const StringName a("abc");
	const StringName b(String("abc"));
	EXPECT_EQ(a.data_unique_pointer(), b.data_unique_pointer());
	EXPECT_EQ(a, b);
	EXPECT_EQ(a.hash(), 193485963u);
	EXPECT_EQ(a.get_reference_count(), 2u);
	EXPECT_EQ(a.get_static_count(), 0u);
	EXPECT_NE(a, StringName("abd"));
}

TEST(StringName, HashIsDjb2ByEitherRoad) {
	for (const HashCase &c : hash_cases) {
		const StringName narrow(c.text);
		const StringName wide{ String(c.wide) };
		EXPECT_EQ(narrow.hash(), c.hash) << c.text;
		EXPECT_EQ(wide.hash(), c.hash) << c.text;
		EXPECT_EQ(narrow, wide) << c.text;
	}
}

TEST(StringName, Latin1ByteInternsAsItsCodePoint) {
	const StringName first("\xE9");
	const StringName second("\xE9");
	EXPECT_EQ(first.data_unique_pointer(), second.data_unique_pointer());
	EXPECT_EQ(first.get_reference_count(), 2u);
	const String text = first;
	ASSERT_EQ(text.length(), 1);
	EXPECT_EQ(text[0], U'\u00E9');
	const StringName from_string{ String(U"\u00E9") };
	EXPECT_EQ(from_string, first);
	// Comparison with 8-bit text follows String's rule (bytes read as
	// signed), so a byte of 0x80 or above never matches, even here.
	EXPECT_FALSE(first == "\xE9");
	EXPECT_TRUE(first == String(U"\u00E9"));
}

TEST(StringName, StringBuiltEntrySharesTheCallersBuffer) {
	const String text = String("shared_buffer_text");
	ASSERT_EQ(text.get_reference_count(), 1u);
	const StringName name(text);
	EXPECT_EQ(text.get_reference_count(), 2u);
	const String back = name;
	EXPECT_EQ(back.ptr(), text.ptr());
}

TEST(StringName, SameBucketEntriesStayDistinctAndUnlinkFromAnyPosition) {
	// Release order: head (last interned), middle, tail (first interned).
	const int orders[][3] = { { 2, 1, 0 }, { 1, 0, 2 }, { 0, 2, 1 }, { 0, 1, 2 } };
	for (const auto &order : orders) {
		const uint32_t entries = StringName::get_entry_count();
		StringName names[3];
		const void *entry[3];
		for (int i = 0; i < 3; i++) {
			names[i] = StringName(same_bucket[i]);
			entry[i] = names[i].data_unique_pointer();
			EXPECT_EQ(names[i].hash() & 0xFFFF, 23656u);
		}
		EXPECT_NE(entry[0], entry[1]);
		EXPECT_NE(entry[1], entry[2]);
		EXPECT_EQ(StringName::get_entry_count(), entries + 3);
		bool released[3] = { false, false, false };
		for (int step = 0; step < 3; step++) {
			names[order[step]].unref();
			released[order[step]] = true;
			for (int i = 0; i < 3; i++) {
				if (!released[i]) {
					// Still reachable through the chain: re-interning finds it.
					const StringName again(same_bucket[i]);
					EXPECT_EQ(again.data_unique_pointer(), entry[i]) << same_bucket[i];
				}
			}
			EXPECT_EQ(StringName::get_entry_count(), entries + 2 - step);
		}
	}
}

TEST(StringName, FullHashCollisionKeepsTextsApart) {
	// "Ez" and "FY" have the same djb2 hash: 69 * 33 + 122 == 70 * 33 + 89.
	const StringName a("Ez");
	const StringName b("FY");
	EXPECT_EQ(a.hash(), b.hash());
	EXPECT_NE(a, b);
	EXPECT_EQ(String(a), String("Ez"));
	EXPECT_EQ(String(b), String("FY"));
	EXPECT_EQ(StringName(String("FY")), b);
}

TEST(StringName, CopyAssignMoveAndReleaseCounts) {
	StringName a("count_me");
	EXPECT_EQ(a.get_reference_count(), 1u);
	{
		const StringName copy(a);
		EXPECT_EQ(a.get_reference_count(), 2u);
		StringName assigned;
		assigned = a;
		EXPECT_EQ(a.get_reference_count(), 3u);
		StringName &alias = assigned;
		assigned = alias; // Self-assignment.
		EXPECT_EQ(a.get_reference_count(), 3u);
		StringName moved(std::move(assigned));
		EXPECT_TRUE(assigned.is_empty());
		EXPECT_EQ(a.get_reference_count(), 3u);
		moved = StringName("other_name");
		EXPECT_EQ(a.get_reference_count(), 2u);
	}
	EXPECT_EQ(a.get_reference_count(), 1u);
	const uint32_t entries = StringName::get_entry_count();
	a.unref();
	EXPECT_TRUE(a.is_empty());
	EXPECT_EQ(StringName::get_entry_count(), entries - 1);
}

TEST(StringName, ReleasedEntryIsReusedFromThePool) {
	const void *first = nullptr;
	{
		const StringName a("pool_reuse_first");
		first = a.data_unique_pointer();
	}
	const StringName b("pool_reuse_second");
	EXPECT_EQ(b.data_unique_pointer(), first);
}

TEST(StringName, OrderingComparesEntryAddressesEmptyFirst) {
	std::vector<StringName> names = { StringName("zeta"), StringName(), StringName("alpha"), StringName("mid") };
	std::sort(names.begin(), names.end());
	EXPECT_TRUE(names[0].is_empty());
	for (size_t i = 1; i < names.size(); i++) {
		EXPECT_LT(reinterpret_cast<uintptr_t>(names[i - 1].data_unique_pointer()),
				reinterpret_cast<uintptr_t>(names[i].data_unique_pointer()));
		EXPECT_TRUE(names[i - 1] < names[i]);
		EXPECT_FALSE(names[i] < names[i - 1]);
	}
	const StringName x("zeta");
	EXPECT_FALSE(x < StringName("zeta"));
}

TEST(StringName, AlphabeticalComparator) {
	struct Case {
		const char32_t *a;
		const char32_t *b;
		bool a_before_b;
	};
	const Case cases[] = {
		{ U"a", U"b", true },
		{ U"b", U"a", false },
		{ U"a", U"ab", true }, // A prefix comes first.
		{ U"ab", U"a", false },
		{ U"", U"a", true }, // The empty name is the empty text.
		{ U"a", U"", false },
		{ U"", U"", false },
		{ U"B", U"a", true }, // Code points, not case-folded.
		{ U"z", U"\u00E9", true },
		{ U"\uFFFF", U"\U00010000", true }, // Unsigned 32-bit comparison.
		{ U"same", U"same", false },
	};
	const StringName::AlphCompare less;
	for (const Case &c : cases) {
		const StringName a{ String(c.a) };
		const StringName b{ String(c.b) };
		EXPECT_EQ(less(a, b), c.a_before_b);
		EXPECT_EQ(StringName::AlphCompare::compare(a, b), c.a_before_b);
	}
}

TEST(StringName, TextComparison) {
	const StringName name("node_name");
	EXPECT_TRUE(name == "node_name");
	EXPECT_TRUE("node_name" == name);
	EXPECT_FALSE(name != "node_name");
	EXPECT_TRUE(name != "node_nam");
	EXPECT_TRUE(name == String("node_name"));
	EXPECT_TRUE(String("node_name") == name);
	EXPECT_TRUE(name != String("other"));
	EXPECT_FALSE(name == "");
}

TEST(StringName, StaticConstructionCountsAndReportsLostStaticReference) {
	ReportCapture capture;
	const uint32_t entries = StringName::get_entry_count();
	StringName plain("static_test_name");
	StringName fixed("static_test_name", true);
	EXPECT_EQ(plain, fixed);
	EXPECT_EQ(fixed.get_reference_count(), 2u);
	EXPECT_EQ(fixed.get_static_count(), 1u);
	plain.unref();
	EXPECT_TRUE(capture.errors.empty());
	fixed.unref();
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "BUG: Unreferenced static string to 0: static_test_name");
	EXPECT_EQ(capture.functions[0], "unref");
	EXPECT_EQ(StringName::get_entry_count(), entries);
}

TEST(StringName, LostStaticReferenceIsSilentWithoutLeakReporting) {
	ReportCapture capture;
	set_leak_reporting_enabled(false);
	{
		const StringName fixed("static_quiet_name", true);
	}
	set_leak_reporting_enabled(true);
	EXPECT_TRUE(capture.errors.empty());
}

const StringName &cached_name() {
	return SNAME("cached_static_name");
}

TEST(StringName, CachedStaticNameIsBuiltOnce) {
	const StringName &first = cached_name();
	const StringName &second = cached_name();
	EXPECT_EQ(&first, &second);
	EXPECT_EQ(first, StringName("cached_static_name"));
	EXPECT_EQ(first.get_static_count(), 1u);
	EXPECT_EQ(first.get_reference_count(), 1u);
}

TEST(StringName, ClassNameSlotIsFilledOnceAcrossThreads) {
	static StringName slot;
	const char text[] = "SlotClass";
	std::vector<std::thread> threads;
	for (int i = 0; i < 8; i++) {
		threads.emplace_back([&text]() {
			if (slot.is_empty()) {
				StringName::init_static_slot(text, sizeof(text) - 1, &slot);
			}
		});
	}
	for (std::thread &t : threads) {
		t.join();
	}
	EXPECT_EQ(slot, StringName("SlotClass"));
	EXPECT_EQ(slot.get_static_count(), 1u);
	EXPECT_EQ(slot.get_reference_count(), 1u);
	// A filled slot is left alone.
	StringName::init_static_slot("OtherClass", 10, &slot);
	EXPECT_EQ(slot, StringName("SlotClass"));
}

TEST(StringName, ConcurrentInterningAndReleaseKeepTheTableConsistent) {
	const uint32_t entries = StringName::get_entry_count();
	const char *const texts[] = { "race_a", "race_b", "race_c", "aaa", "cvee", "epkc" };
	std::atomic<int> mismatches{ 0 };
	std::vector<std::thread> threads;
	for (int t = 0; t < 8; t++) {
		threads.emplace_back([&texts, &mismatches, t]() {
			for (int i = 0; i < 5000; i++) {
				const char *text = texts[(i + t) % 6];
				const StringName a(text);
				const StringName b{ String(text) };
				const StringName copy = a;
				if (a != b || copy != a || !(a == text)) {
					mismatches++;
				}
			}
		});
	}
	for (std::thread &t : threads) {
		t.join();
	}
	EXPECT_EQ(mismatches.load(), 0);
	EXPECT_EQ(StringName::get_entry_count(), entries);
}

// Entry pool ------------------------------------------------------------------

TEST(StringNameEntryPool, HandsOutFreshEntriesAndReusesReturnedOnes) {
	StringNameEntryPool pool;
	EXPECT_EQ(pool.get_page_count(), 0u);
	StringName::_Data *entry = pool.take();
	EXPECT_EQ(pool.get_page_count(), 1u);
	EXPECT_EQ(entry->refcount.load(), 0u);
	EXPECT_EQ(entry->static_count.load(), 0u);
	EXPECT_TRUE(entry->name.is_empty());
	EXPECT_EQ(entry->hash, 0u);
	EXPECT_EQ(entry->prev, nullptr);
	EXPECT_EQ(entry->next, nullptr);
	entry->name = String("dirty");
	entry->hash = 7;
	entry->refcount.store(3);
	pool.give_back(entry);
	StringName::_Data *again = pool.take();
	EXPECT_EQ(again, entry);
	EXPECT_TRUE(again->name.is_empty());
	EXPECT_EQ(again->hash, 0u);
	EXPECT_EQ(again->refcount.load(), 0u);
	pool.give_back(again);
}

TEST(StringNameEntryPool, GrowsOnePageAtATimeAndNotWhenReusing) {
	StringNameEntryPool pool;
	std::vector<StringName::_Data *> taken;
	for (uint32_t i = 0; i < StringNameEntryPool::PAGE_SIZE; i++) {
		taken.push_back(pool.take());
	}
	EXPECT_EQ(pool.get_page_count(), 1u);
	EXPECT_EQ(pool.get_available_count(), 0u);
	taken.push_back(pool.take());
	EXPECT_EQ(pool.get_page_count(), 2u);
	for (StringName::_Data *entry : taken) {
		pool.give_back(entry);
	}
	for (int round = 0; round < 3; round++) {
		std::vector<StringName::_Data *> again;
		for (size_t i = 0; i < taken.size(); i++) {
			again.push_back(pool.take());
		}
		EXPECT_EQ(pool.get_page_count(), 2u);
		for (StringName::_Data *entry : again) {
			pool.give_back(entry);
		}
	}
}

TEST(StringNameEntryPool, ReportsEntriesInUseAtExit) {
	auto body = [](ChildChecks &checks) {
		ReportCapture capture;
		{
			StringNameEntryPool pool;
			pool.take();
		}
		checks.check_eq(capture.errors.size(), size_t(1), "one report");
		if (!capture.errors.empty()) {
			checks.check_eq(capture.errors[0], std::string("Pages in use exist at exit in PagedAllocator: N10StringName5_DataE"),
					"report text");
			checks.check_eq(capture.functions[0], std::string("~PagedAllocator"), "report function");
		}
		set_leak_reporting_enabled(false);
		{
			StringNameEntryPool pool;
			pool.take();
		}
		checks.check_eq(capture.errors.size(), size_t(1), "no report without leak reporting");
	};
	RUN_ISOLATED(body);
}

// Start and stop (each in a forked child: the test process keeps its table) --

TEST(StringNameLifecycle, BuildingOutsideTheSetUpWindowReportsAndGivesEmpty) {
	auto body = [](ChildChecks &checks) {
		StringName before_cleanup("alive_at_cleanup");
		const StringName static_held("static_at_cleanup", true);
		StringName *outliving = new StringName("outliving");
		StringName::cleanup();
		ReportCapture capture;
		const StringName narrow("late");
		const StringName wide{ String("late") };
		checks.check(narrow.is_empty() && wide.is_empty(), "names built after clean-up are empty");
		checks.check_eq(capture.errors.size(), size_t(2), "two construction reports");
		for (size_t i = 0; i < capture.errors.size(); i++) {
			checks.check_eq(capture.errors[i], std::string("Condition \"!configured\" is true."), "construction text");
			checks.check_eq(capture.functions[i], std::string("StringName"), "construction function");
		}
		capture.errors.clear();
		capture.functions.clear();
		{
			const StringName dangling = static_held; // Its entry is gone: no reference is taken.
			checks.check(dangling.is_empty(), "copy after clean-up is empty");
		}
		checks.check_eq(capture.errors.size(), size_t(1), "copy after clean-up reports");
		capture.errors.clear();
		capture.functions.clear();
		before_cleanup.unref();
		checks.check_eq(capture.errors.size(), size_t(1), "explicit unref reports");
		if (!capture.errors.empty()) {
			checks.check_eq(capture.errors[0], std::string("Condition \"!configured\" is true."), "unref text");
			checks.check_eq(capture.functions[0], std::string("unref"), "unref function");
		}
		capture.errors.clear();
		capture.lines.clear();
		delete outliving;
		checks.check_eq(capture.count(), size_t(0), "destroying names after clean-up is silent");
	};
	RUN_ISOLATED(body);
}

TEST(StringNameLifecycle, SecondSetUpReportsAndKeepsNames) {
	ReportCapture capture;
	const StringName kept("kept_over_second_setup");
	const void *entry = kept.data_unique_pointer();
	StringName::setup();
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Condition \"configured\" is true.");
	EXPECT_EQ(capture.functions[0], "setup");
	EXPECT_EQ(StringName("kept_over_second_setup").data_unique_pointer(), entry);
}

TEST(StringNameLifecycle, VerboseCleanupListsOrphans) {
	auto body = [](ChildChecks &checks) {
		std::string out;
		{
			const StringName orphan("orphan_name");
			const StringName fixed("only_static", true);
			set_verbose_output(true);
			testing::internal::CaptureStdout();
			StringName::cleanup();
			out = testing::internal::GetCapturedStdout();
		} // The names die while the table is down, so they do nothing.
		// Other static names of the test process are freed silently.
		checks.check_eq(out,
				std::string("Orphan StringName: orphan_name (static: 0, total: 1)\n"
							"StringName: 1 unclaimed string names at exit.\n"),
				"verbose clean-up output: [" + out + "]");
		StringName::setup();
		checks.check_eq(StringName::get_entry_count(), 0u, "table empty after clean-up");
	};
	RUN_ISOLATED(body);
}

TEST(StringNameLifecycle, QuietCleanupPrintsNothingAndEmptiesTheTable) {
	auto body = [](ChildChecks &checks) {
		std::string out;
		{
			const StringName orphan("orphan_name");
			set_verbose_output(false);
			testing::internal::CaptureStdout();
			StringName::cleanup();
			out = testing::internal::GetCapturedStdout();
		}
		checks.check_eq(out, std::string(), "quiet clean-up output: [" + out + "]");
		StringName::setup();
		checks.check_eq(StringName::get_entry_count(), 0u, "table empty after clean-up");
	};
	RUN_ISOLATED(body);
}
