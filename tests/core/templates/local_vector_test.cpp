#include "core/templates/local_vector.h"

#include "error_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(LocalVector, GrowthSequence) {
	LocalVector<int> v;
	std::vector<uint32_t> capacities;
	for (int i = 0; i < 60; i++) {
		v.push_back(i);
		if (capacities.empty() || capacities.back() != v.get_capacity()) {
			capacities.push_back(v.get_capacity());
		}
	}
	EXPECT_EQ(capacities, (std::vector<uint32_t>{ 2, 3, 5, 8, 12, 18, 27, 41, 62 }));
	for (int i = 0; i < 60; i++) {
		EXPECT_EQ(v[uint32_t(i)], i);
	}
}

TEST(LocalVector, ReserveRules) {
	struct Case {
		uint32_t start_capacity; // reached with reserve() from empty
		uint32_t request;
		uint32_t expected;
	};
	const Case cases[] = {
		{ 0, 0, 0 }, // nothing to do
		{ 0, 1, 2 }, // minimum 2
		{ 2, 5, 5 }, // growth by half (3) is less than asked
		{ 4, 4, 4 }, // already enough
		{ 4, 5, 6 }, // grows by half, rounded up
		{ 5, 6, 8 },
	};
	for (const Case &c : cases) {
		LocalVector<int> v;
		v.reserve(c.start_capacity);
		ASSERT_EQ(v.get_capacity(), c.start_capacity == 1 ? 2u : c.start_capacity);
		v.reserve(c.request);
		EXPECT_EQ(v.get_capacity(), c.expected) << c.start_capacity << " -> " << c.request;
	}
}

TEST(LocalVector, ReserveBelowCountWarnsOnlyWhenVerbose) {
	LocalVector<int> v = { 1, 2, 3 };
	const char *warning = "reserve() called with a capacity smaller than the current size. This is likely a mistake.";
	{
		ErrorCapture capture;
		v.reserve(1);
		EXPECT_FALSE(capture.has(warning));
	}
	set_containers_verbose_output(true);
	{
		ErrorCapture capture;
		v.reserve(1);
		EXPECT_TRUE(capture.has(warning));
	}
	set_containers_verbose_output(false);
	EXPECT_EQ(v.size(), 3u);
	EXPECT_EQ(v[2], 3);
}

TEST(LocalVector, ResizeClearAndRemoval) {
	LocalVector<std::string> v;
	v.resize(3);
	EXPECT_EQ(v.size(), 3u);
	EXPECT_EQ(v[1], "");
	v[0] = "a";
	v[1] = "b";
	v[2] = "c";
	v.push_back("d");
	v.remove_at(1);
	EXPECT_EQ(v, (LocalVector<std::string>{ "a", "c", "d" }));
	v.remove_at_unordered(0);
	EXPECT_EQ(v, (LocalVector<std::string>{ "d", "c" }));
	v.insert(1, "x");
	v.insert(0, "y");
	v.insert(4, "z");
	EXPECT_EQ(v, (LocalVector<std::string>{ "y", "d", "x", "c", "z" }));
	EXPECT_EQ(v.find("x"), 2);
	EXPECT_TRUE(v.erase("x"));
	EXPECT_FALSE(v.has("x"));
	const uint32_t capacity = v.get_capacity();
	v.clear();
	EXPECT_EQ(v.size(), 0u);
	EXPECT_EQ(v.get_capacity(), capacity);
	v.resize_initialized(0);
	LocalVector<int> ints;
	ints.resize_initialized(4);
	EXPECT_EQ(ints, (LocalVector<int>{ 0, 0, 0, 0 }));
	ints.resize(1);
	EXPECT_EQ(ints.size(), 1u);
}

TEST(LocalVector, PushBackOfOwnElementWhileGrowing) {
	LocalVector<std::string> v;
	v.push_back(std::string(40, 'q'));
	v.push_back(v[0]); // fits in the 2 slots
	v.push_back(v[0]); // grows: the source element moves during the growth
	EXPECT_EQ(v[2], std::string(40, 'q'));
}

TEST(LocalVector, ElementsAreReleased) {
	auto shared = std::make_shared<int>(1);
	{
		LocalVector<std::shared_ptr<int>> v;
		for (int i = 0; i < 20; i++) {
			v.push_back(shared);
		}
		EXPECT_EQ(shared.use_count(), 21);
		LocalVector<std::shared_ptr<int>> copy = v;
		EXPECT_EQ(shared.use_count(), 41);
		v.resize(5);
		EXPECT_EQ(shared.use_count(), 26);
	}
	EXPECT_EQ(shared.use_count(), 1);
}

TEST(LocalVector, Sort) {
	LocalVector<int> v = { 5, 2, 8, 1, 9, 3 };
	v.sort();
	EXPECT_EQ(v, (LocalVector<int>{ 1, 2, 3, 5, 8, 9 }));
}

TEST(NextPowerOf2, Values) {
	const uint64_t in[] = { 0, 1, 2, 3, 4, 5, 1024, 1025 };
	const uint64_t out[] = { 0, 1, 2, 4, 4, 8, 1024, 2048 };
	for (size_t i = 0; i < std::size(in); i++) {
		EXPECT_EQ(next_power_of_2_64(in[i]), out[i]) << in[i];
	}
	EXPECT_EQ(next_power_of_2_64((1ull << 63) + 1), 0u);
}

using LocalVectorDeathTest = testing::Test;

TEST_F(LocalVectorDeathTest, IndexAtCountIsFatal) {
	LocalVector<int> v = { 1, 2, 3 };
	EXPECT_DEATH(v[3], "FATAL: Index p_index = 3 is out of bounds \\(count = 3\\)\\.");
}

} // namespace
