#include "core/templates/sort_array.h"

#include "error_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

/// Counts comparisons; checks every compared reference lies inside the array.
struct CheckedLess {
	static inline const int *lo = nullptr;
	static inline const int *hi = nullptr;
	static inline bool out_of_range = false;
	bool operator()(const int &a, const int &b) const {
		check(&a);
		check(&b);
		return a < b;
	}
	static void check(const int *p) {
		// The value being inserted lives outside the array (in a local); accept that
		// only when it is not in the neighbourhood of the array.
		if (p >= lo - 64 && p < lo) {
			out_of_range = true;
		}
		if (p >= hi && p < hi + 64) {
			out_of_range = true;
		}
	}
};

struct AlwaysTrue {
	bool operator()(const int &, const int &) const { return true; }
};

struct RandomAnswer {
	static inline std::mt19937 rng{ 17 };
	bool operator()(const int &, const int &) const { return rng() & 1; }
};

TEST(SortArray, SmallSizes) {
	SortArray<int> sorter;
	for (int n = 0; n <= 40; n++) {
		std::vector<int> v(static_cast<size_t>(n));
		for (int i = 0; i < n; i++) {
			v[size_t(i)] = (i * 7919) % 23 - 11;
		}
		std::vector<int> expected = v;
		std::sort(expected.begin(), expected.end());
		sorter.sort(v.data(), n);
		EXPECT_EQ(v, expected) << n;
	}
}

TEST(SortArray, LargeRandomMatchesStdSort) {
	std::mt19937 rng(2024);
	SortArray<int> sorter;
	for (int n : { 1000, 100000, 1000000 }) {
		std::vector<int> v(static_cast<size_t>(n));
		for (int &x : v) {
			x = int(rng() % 5000) - 2500; // many duplicates
		}
		std::vector<int> expected = v;
		std::sort(expected.begin(), expected.end());
		sorter.sort(v.data(), n);
		EXPECT_EQ(v, expected) << n;
	}
}

TEST(SortArray, PatternedInputs) {
	SortArray<int> sorter;
	const int n = 1000;
	std::vector<std::vector<int>> inputs;
	std::vector<int> asc(n), desc(n), equal(n, 4), organ(n), sawtooth(n);
	for (int i = 0; i < n; i++) {
		asc[size_t(i)] = i;
		desc[size_t(i)] = n - i;
		organ[size_t(i)] = i < n / 2 ? i : n - i;
		sawtooth[size_t(i)] = i % 17;
	}
	for (auto *input : { &asc, &desc, &equal, &organ, &sawtooth }) {
		std::vector<int> v = *input;
		std::vector<int> expected = v;
		std::sort(expected.begin(), expected.end());
		sorter.sort(v.data(), n);
		EXPECT_EQ(v, expected);
	}
}

TEST(SortArray, HeapSortFallback) {
	// Depth 0 goes straight to the heap sort.
	SortArray<int> sorter;
	std::mt19937 rng(8);
	std::vector<int> v(500);
	for (int &x : v) {
		x = int(rng() % 100);
	}
	std::vector<int> expected = v;
	std::sort(expected.begin(), expected.end());
	sorter.heap_sort(0, int64_t(v.size()), v.data());
	EXPECT_EQ(v, expected);
	EXPECT_EQ(SortArray<int>::depth_limit(40), 10);
	EXPECT_EQ(SortArray<int>::depth_limit(1), 0);
}

TEST(SortArray, StringsAndCustomOrder) {
	struct Descending {
		bool operator()(const std::string &a, const std::string &b) const { return b < a; }
	};
	std::vector<std::string> names = { "b", "a", "", "Ab", "ab" };
	SortArray<std::string> sorter;
	sorter.sort(names.data(), int64_t(names.size()));
	EXPECT_EQ(names, (std::vector<std::string>{ "", "Ab", "a", "ab", "b" }));
	SortArray<std::string, Descending> reverse_sorter;
	reverse_sorter.sort(names.data(), int64_t(names.size()));
	EXPECT_EQ(names, (std::vector<std::string>{ "b", "ab", "a", "Ab", "" }));
}

template <typename Comparator>
void run_bad_comparator(int p_n, bool p_must_report) {
	// Pad the array on both sides with guards that must never change.
	const int pad = 64;
	std::vector<int> storage(static_cast<size_t>(p_n + 2 * pad), -7777);
	int *array = storage.data() + pad;
	for (int i = 0; i < p_n; i++) {
		array[i] = i;
	}
	ErrorCapture capture;
	SortArray<int, Comparator, true> sorter;
	sorter.sort(array, p_n);
	for (int i = 0; i < pad; i++) {
		ASSERT_EQ(storage[size_t(i)], -7777);
		ASSERT_EQ(storage[size_t(pad + p_n + i)], -7777);
	}
	std::vector<int> values(array, array + p_n);
	std::sort(values.begin(), values.end());
	for (int i = 0; i < p_n; i++) {
		ASSERT_EQ(values[size_t(i)], i) << "every element still present exactly once";
	}
	if (p_must_report) {
		EXPECT_TRUE(capture.has("bad comparison function; sorting will be broken")) << p_n;
	}
	for (const CapturedReport &r : capture.reports) {
		EXPECT_TRUE(r.function == "partitioner" || r.function == "unguarded_linear_insert") << r.function;
	}
}

TEST(SortArray, ValidatingSortSurvivesBadComparators) {
	// Up to 16 elements only the guarded insertion runs, which needs no check;
	// random answers may or may not hit a check, but must never escape the array.
	for (int n : { 5, 16, 17, 40, 1000 }) {
		run_bad_comparator<AlwaysTrue>(n, n > 16);
	}
	for (int n : { 100, 5000, 20000 }) {
		run_bad_comparator<RandomAnswer>(n, false);
	}
}

TEST(SortArray, ValidatingSortIsSilentWithAProperOrder) {
	ErrorCapture capture;
	std::vector<int> v(3000, 1);
	for (size_t i = 0; i < v.size(); i += 3) {
		v[i] = int(i % 11);
	}
	std::vector<int> expected = v;
	std::sort(expected.begin(), expected.end());
	SortArray<int, _DefaultComparator<int>, true> sorter;
	sorter.sort(v.data(), int64_t(v.size()));
	EXPECT_EQ(v, expected);
	EXPECT_TRUE(capture.reports.empty());
}

TEST(SortArray, ComparisonsStayInsideTheArray) {
	std::mt19937 rng(11);
	std::vector<int> storage(2000 + 128, 0);
	int *array = storage.data() + 64;
	for (int i = 0; i < 2000; i++) {
		array[i] = int(rng() % 50);
	}
	CheckedLess::lo = array;
	CheckedLess::hi = array + 2000;
	CheckedLess::out_of_range = false;
	SortArray<int, CheckedLess> sorter;
	sorter.sort(array, 2000);
	EXPECT_FALSE(CheckedLess::out_of_range);
	EXPECT_TRUE(std::is_sorted(array, array + 2000));
}

} // namespace
