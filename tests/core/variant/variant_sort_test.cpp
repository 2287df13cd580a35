// The container sort order: the operator table's "<" alone, the pivot choice
// of Array::sort, the dictionary list merge sort, the depth-limited array
// order and the operator-table equality of hash-equality.

#include "core/templates/sort_array.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_sort.h"

#include "tests/core/object/object_test_classes.h"
#include "tests/core/report_capture.h"
#include "tests/core/string/name_table_environment.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

Array array_of(std::initializer_list<Variant> p_values) {
	Array array;
	for (const Variant &v : p_values) {
		array.push_back(v);
	}
	return array;
}

std::string text_of(const Variant &p_value) {
	return p_value.stringify().utf8().get_data();
}

/// Same type and same value (distinguishes 2 from 2.0).
bool same(const Variant &p_a, const Variant &p_b) {
	return p_a.get_type() == p_b.get_type() && p_a.equals_for_hash(p_b, 0, true);
}

void expect_same_sequence(const Array &p_actual, const std::vector<Variant> &p_expected) {
	ASSERT_EQ(size_t(p_actual.size()), p_expected.size()) << text_of(p_actual);
	for (size_t i = 0; i < p_expected.size(); i++) {
		EXPECT_TRUE(same(p_actual[int64_t(i)], p_expected[i]))
				<< "at " << i << ": " << text_of(p_actual[int64_t(i)]) << " expected " << text_of(p_expected[i]);
	}
}

Variant nested(int p_depth, const Variant &p_innermost) {
	Variant value = p_innermost;
	for (int i = 0; i < p_depth; i++) {
		value = Variant(array_of({ value }));
	}
	return value;
}

TEST(VariantSortLess, FollowsTheOperatorTableOnly) {
	ensure_variant_tables();
	const double nan = std::numeric_limits<double>::quiet_NaN();
	struct Row {
		Variant a;
		Variant b;
		bool less;
	};
	const Row rows[] = {
		{ Variant(1), Variant(2), true },
		{ Variant(2), Variant(1), false },
		{ Variant(1), Variant(1.5), true },
		{ Variant(1.5), Variant(2), true },
		{ Variant(2), Variant(2.0), false }, // equal numbers of different types
		{ Variant(2.0), Variant(2), false },
		{ Variant(false), Variant(true), true },
		{ Variant(String("a")), Variant(String("b")), true },
		{ Variant(Vector2(1, 2)), Variant(Vector2(1, 3)), true },
		{ Variant(Vector4i(1, 2, 3, 4)), Variant(Vector4i(1, 2, 3, 3)), false },
		{ Variant(RID::from_uint64(3)), Variant(RID::from_uint64(4)), true },
		// No fall-back order by type number: incomparable both ways.
		{ Variant(1), Variant(String("a")), false },
		{ Variant(String("a")), Variant(1), false },
		{ Variant(), Variant(1), false },
		{ Variant(1), Variant(), false },
		{ Variant(String("a")), Variant(StringName("b")), false },
		{ Variant(Color(0, 0, 0, 1)), Variant(Color(1, 1, 1, 1)), false },
		{ Variant(nan), Variant(1.0), false },
		{ Variant(1.0), Variant(nan), false },
	};
	for (const Row &row : rows) {
		EXPECT_EQ(variant_sort_less(row.a, row.b), row.less) << text_of(row.a) << " < " << text_of(row.b);
	}
}

TEST(VariantSortLess, StringNamesOrderByTheirEntries) {
	ensure_variant_tables();
	// The table orders names by their interned entry, not by text; the empty
	// name (no entry) comes first.
	const StringName names[] = { StringName("delta"), StringName("alpha"), StringName(), StringName("charlie"), StringName("bravo") };
	for (const StringName &a : names) {
		for (const StringName &b : names) {
			EXPECT_EQ(variant_sort_less(Variant(a), Variant(b)), a < b) << String(a).utf8().get_data() << " < " << String(b).utf8().get_data();
		}
	}
	Array array;
	for (const StringName &name : names) {
		array.push_back(Variant(name));
	}
	array.sort();
	EXPECT_EQ(StringName(array[0]), StringName());
	for (int64_t i = 1; i < array.size(); i++) {
		EXPECT_TRUE(StringName(array[i - 1]) < StringName(array[i]));
	}
}

TEST(VariantSortPivot, MedianOfThree) {
	ensure_variant_tables();
	struct Row {
		Variant a;
		Variant b;
		Variant c;
		int64_t index; // 0 = a, 1 = b, 2 = c
	};
	const Row rows[] = {
		{ Variant(1), Variant(2), Variant(3), 1 },
		{ Variant(3), Variant(1), Variant(2), 2 },
		{ Variant(2), Variant(3), Variant(1), 0 },
		{ Variant(3), Variant(2), Variant(1), 1 },
		{ Variant(1), Variant(3), Variant(2), 2 },
		{ Variant(2), Variant(1), Variant(3), 0 },
		// Three pairwise incomparable values give the middle position.
		{ Variant(1), Variant(String("s")), Variant(Color()), 1 },
		// Not a<b, not b<c: b, although a<c (the comparison order decides).
		{ Variant(1), Variant(String("s")), Variant(2), 1 },
	};
	for (const Row &row : rows) {
		const Variant values[5] = { Variant(), row.a, Variant(), row.b, row.c };
		const int64_t expected[3] = { 1, 3, 4 };
		EXPECT_EQ(median_of_three_index(values, 1, 3, 4), expected[row.index])
				<< text_of(row.a) << ", " << text_of(row.b) << ", " << text_of(row.c);
	}
}

TEST(ArraySortOrder, GoldenOrders) {
	ensure_variant_tables();
	struct Row {
		Array input;
		std::vector<Variant> sorted;
	};
	const Row rows[] = {
		{ Array(), {} },
		{ array_of({ 7 }), { 7 } },
		{ array_of({ 3, 1.5, 2, 0.5, -1 }), { -1, 0.5, 1.5, 2, 3 } },
		{ array_of({ 2.0, 1, 2 }), { 1, 2.0, 2 } },
		{ array_of({ "b", "a", "ab", "" }), { "", "a", "ab", "b" } },
		{ array_of({ Vector2i(1, 2), Vector2i(0, 5), Vector2i(1, 1) }), { Vector2i(0, 5), Vector2i(1, 1), Vector2i(1, 2) } },
		// Numbers and strings only ever compare among themselves; the
		// insertion sort leaves [3, 1.5] and ["b", "a"] pairs where they meet.
		{ array_of({ 3, "b", 1.5, "a", 2 }), { 1.5, 3, "a", "b", 2 } },
		{ array_of({ "x", 1, Variant() }), { "x", 1, Variant() } },
	};
	for (const Row &row : rows) {
		Array array = row.input.duplicate();
		array.sort();
		expect_same_sequence(array, row.sorted);
	}
}

TEST(ArraySortOrder, AllIntShortcutMatchesTheGeneralSort) {
	ensure_variant_tables();
	std::vector<int64_t> numbers;
	uint64_t state = 12345;
	for (int i = 0; i < 1000; i++) {
		state = state * 6364136223846793005ULL + 1442695040888963407ULL;
		numbers.push_back(int64_t(state >> 40) % 100 - 50);
	}
	Array array;
	Vector<Variant> general;
	for (int64_t n : numbers) {
		array.push_back(Variant(n));
		general.push_back(Variant(n));
	}
	array.sort();
	SortArray<Variant, VariantSortLess, true, false> sorter;
	sorter.sort(general.ptrw(), general.size());
	ASSERT_EQ(array.size(), general.size());
	for (int64_t i = 0; i < array.size(); i++) {
		EXPECT_TRUE(same(array[i], general[i])) << i;
	}
	std::sort(numbers.begin(), numbers.end());
	for (int64_t i = 0; i < array.size(); i++) {
		EXPECT_EQ(int64_t(array[i]), numbers[size_t(i)]);
	}
}

TEST(ArraySortOrder, LargeMixedArrayStaysInBoundsAndSilent) {
	ensure_variant_tables();
	// A partial order: the unguarded scans would run past the ends without
	// their bounds. Every element must survive, and nothing is reported.
	Array array;
	std::vector<std::string> expected;
	for (int i = 0; i < 500; i++) {
		Variant value;
		switch (i % 4) {
			case 0:
				value = Variant((i * 7919) % 501);
				break;
			case 1:
				value = Variant(String::num_int64((i * 31) % 97));
				break;
			case 2:
				value = Variant();
				break;
			default:
				value = Variant(std::numeric_limits<double>::quiet_NaN());
				break;
		}
		array.push_back(value);
		expected.push_back(text_of(value));
	}
	ReportCapture capture;
	array.sort();
	EXPECT_EQ(capture.count(), 0u);
	std::vector<std::string> actual;
	for (int64_t i = 0; i < array.size(); i++) {
		actual.push_back(text_of(array[i]));
	}
	std::sort(expected.begin(), expected.end());
	std::sort(actual.begin(), actual.end());
	EXPECT_EQ(actual, expected);
}

/// An input on which the default order drives an unchecked scan out of the
/// array (a String among ints lets the small numbers behind it pass every
/// number in front).
Array partial_order_trap() {
	const char *items[] = { "14", "11", "13", "11", "4", "0", "4", "7", "6", "7", "5", "18", "19", "9", "19", "11", "6",
		"3", "13", "2", "s", "12", "16", "8", "6", "19", "13", "11", "17", "9", "4", "16", "5", "3", "14", "9", "16", "2",
		"5", "17", "11" };
	Array array;
	for (const char *item : items) {
		array.push_back(item[0] == 's' ? Variant(String(item)) : Variant(int64_t(std::stoi(item))));
	}
	return array;
}

/// The default order, recording any comparison that reads just outside
/// [begin, end). (The value being inserted or sifted is a local copy, so
/// other addresses are legitimate.)
struct RangeCheckedLess {
	const Variant *begin = nullptr;
	const Variant *end = nullptr;
	bool *outside = nullptr;
	bool operator()(const Variant &p_a, const Variant &p_b) const {
		constexpr uintptr_t margin = 64 * sizeof(Variant);
		const uintptr_t lo = reinterpret_cast<uintptr_t>(begin);
		const uintptr_t hi = reinterpret_cast<uintptr_t>(end);
		for (const Variant *p : { &p_a, &p_b }) {
			const uintptr_t at = reinterpret_cast<uintptr_t>(p);
			if ((at < lo && at + margin >= lo) || (at >= hi && at < hi + margin)) {
				*outside = true;
				return false;
			}
		}
		return variant_sort_less(p_a, p_b);
	}
	int64_t median_of_three(const Variant *p_values, int64_t p_a, int64_t p_b, int64_t p_c) const {
		return median_of_three_index(p_values, p_a, p_b, p_c);
	}
};

TEST(ArraySortOrder, PartialOrderScansStayInside) {
	ensure_variant_tables();
	const Array trap = partial_order_trap();
	// The configuration of Array::sort: bounded scans, no reports.
	Vector<Variant> values;
	for (int64_t i = 0; i < trap.size(); i++) {
		values.push_back(trap[i]);
	}
	bool outside = false;
	SortArray<Variant, RangeCheckedLess, true, false> sorter;
	sorter.compare.begin = values.ptr();
	sorter.compare.end = values.ptr() + values.size();
	sorter.compare.outside = &outside;
	ReportCapture capture;
	sorter.sort(values.ptrw(), values.size());
	EXPECT_FALSE(outside);

	Array array = trap.duplicate();
	array.sort();
	EXPECT_EQ(capture.count(), 0u);
	std::vector<std::string> before;
	std::vector<std::string> after;
	for (int64_t i = 0; i < trap.size(); i++) {
		before.push_back(text_of(trap[i]));
		after.push_back(text_of(array[i]));
	}
	std::sort(before.begin(), before.end());
	std::sort(after.begin(), after.end());
	EXPECT_EQ(after, before);
}

TEST(ArraySortOrder, BinarySearchUsesTheSameOrder) {
	ensure_variant_tables();
	const Array sorted = array_of({ 1, 2, 2.0, 3 });
	EXPECT_EQ(sorted.bsearch(Variant(2), true), 1);
	EXPECT_EQ(sorted.bsearch(Variant(2), false), 3);
	EXPECT_EQ(sorted.bsearch(Variant(2.5), true), 3);
	// A String compares with nothing here: "not less" sends the search right.
	EXPECT_EQ(sorted.bsearch(Variant(String("x")), true), 0);
	EXPECT_EQ(sorted.bsearch(Variant(String("x")), false), 4);
}

// ---------------------------------------------------------------------------
// The dictionary list merge sort.
// ---------------------------------------------------------------------------

/// A cut-out segment of list elements built by hand; values record the
/// original position so stability is visible.
class ElementChain {
public:
	explicit ElementChain(const std::vector<Variant> &p_keys) {
		for (size_t i = 0; i < p_keys.size(); i++) {
			elements.push_back(new VariantMapElement(p_keys[i], Variant(int64_t(i))));
		}
		for (size_t i = 0; i < elements.size(); i++) {
			elements[i]->prev = i > 0 ? elements[i - 1] : nullptr;
			elements[i]->next = i + 1 < elements.size() ? elements[i + 1] : nullptr;
		}
		first = elements.front();
		last = elements.back();
	}
	~ElementChain() {
		for (VariantMapElement *e : elements) {
			delete e;
		}
	}
	ElementChain(const ElementChain &) = delete;
	ElementChain &operator=(const ElementChain &) = delete;

	/// Original positions in list order, checking every link on the way.
	std::vector<int64_t> order() const {
		std::vector<int64_t> out;
		EXPECT_EQ(first->prev, nullptr);
		EXPECT_EQ(last->next, nullptr);
		const VariantMapElement *previous = nullptr;
		for (const VariantMapElement *e = first; e != nullptr && out.size() <= elements.size(); e = e->next) {
			EXPECT_EQ(e->prev, previous);
			out.push_back(int64_t(e->data.value));
			previous = e;
		}
		EXPECT_EQ(previous, last);
		return out;
	}

	std::vector<VariantMapElement *> elements;
	VariantMapElement *first = nullptr;
	VariantMapElement *last = nullptr;
};

TEST(DictionaryMergeSort, SortsStablyAndKeepsLinksWhole) {
	ensure_variant_tables();
	struct Row {
		std::vector<Variant> keys;
		std::vector<int64_t> order;
	};
	const Row rows[] = {
		{ { 5 }, { 0 } },
		{ { 2, 1 }, { 1, 0 } },
		{ { 1, 2 }, { 0, 1 } },
		{ { 3, 1, 2 }, { 1, 2, 0 } },
		{ { 5, 4, 3, 2, 1 }, { 4, 3, 2, 1, 0 } },
		// Equal keys of different numeric types keep their order.
		{ { 2.0, 1, 2, 2.0 }, { 1, 0, 2, 3 } },
		// An int and a String are not less either way; [3, "x"] | [1] merge
		// by comparing 1 with 3 only, so 1 passes the String.
		{ { 3, "x", 1 }, { 2, 0, 1 } },
		// [1, "x"] | [2] merge to 1, "x", 2.
		{ { 1, "x", 2 }, { 0, 1, 2 } },
		{ { "c", "a", "b", "a" }, { 1, 3, 2, 0 } },
	};
	for (const Row &row : rows) {
		ElementChain chain(row.keys);
		merge_sort_elements(chain.first, chain.last);
		EXPECT_EQ(chain.order(), row.order) << text_of(Variant(chain.elements.front()->data.key));
	}
}

TEST(DictionaryMergeSort, MergeTakesTheSecondSegmentOnlyWhenStrictlyLess) {
	ensure_variant_tables();
	ElementChain a({ 1, 3, 3 });
	ElementChain b({ 0, 3, 4 });
	// Re-number B's values after A's so the merged order reads as one list.
	for (size_t i = 0; i < b.elements.size(); i++) {
		b.elements[i]->data.value = Variant(int64_t(3 + i));
	}
	VariantMapElement *first = nullptr;
	VariantMapElement *last = nullptr;
	merge_elements(a.first, a.last, b.first, b.last, first, last);
	std::vector<int64_t> order;
	const VariantMapElement *previous = nullptr;
	for (const VariantMapElement *e = first; e != nullptr; e = e->next) {
		EXPECT_EQ(e->prev, previous);
		order.push_back(int64_t(e->data.value));
		previous = e;
	}
	EXPECT_EQ(previous, last);
	EXPECT_EQ(order, (std::vector<int64_t>{ 3, 0, 1, 2, 4, 5 }));
}

std::vector<Variant> keys_of(const Dictionary &p_dictionary) {
	std::vector<Variant> out;
	const Array keys = p_dictionary.keys();
	for (int64_t i = 0; i < keys.size(); i++) {
		out.push_back(keys[i]);
	}
	return out;
}

TEST(DictionarySortOrder, GoldenOrders) {
	ensure_variant_tables();
	struct Row {
		std::vector<Variant> keys;
		std::vector<Variant> sorted;
	};
	const Row rows[] = {
		{ { 3, 1, 2 }, { 1, 2, 3 } },
		{ { 2.0, 1, 2 }, { 1, 2.0, 2 } },
		{ { "b", "c", "a" }, { "a", "b", "c" } },
		// No element is less than its predecessor: the list is left as it is.
		{ { "b", 1, "a", 0 }, { "b", 1, "a", 0 } },
		// Prefix [3] merged with the sorted rest [1, "x", 2].
		{ { 3, 1, "x", 2 }, { 1, 3, "x", 2 } },
		{ { Vector2(1, 1), Vector2(0, 9), Vector2(1, 0) }, { Vector2(0, 9), Vector2(1, 0), Vector2(1, 1) } },
	};
	for (const Row &row : rows) {
		Dictionary d;
		for (size_t i = 0; i < row.keys.size(); i++) {
			d[row.keys[i]] = Variant(int64_t(i));
		}
		d.sort();
		const std::vector<Variant> keys = keys_of(d);
		ASSERT_EQ(keys.size(), row.sorted.size());
		for (size_t i = 0; i < keys.size(); i++) {
			EXPECT_TRUE(same(keys[i], row.sorted[i])) << i << ": " << text_of(keys[i]);
		}
		// Lookups go through the untouched slot tables.
		for (size_t i = 0; i < row.keys.size(); i++) {
			EXPECT_EQ(int64_t(d[row.keys[i]]), int64_t(i));
		}
	}
}

TEST(DictionarySortOrder, ReadOnlyIsRefused) {
	ensure_variant_tables();
	Dictionary d;
	d[Variant(2)] = Variant(0);
	d[Variant(1)] = Variant(0);
	d.make_read_only();
	ReportCapture capture;
	d.sort();
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Dictionary is in read-only state.");
	EXPECT_EQ(int64_t(d.keys()[0]), 2);
}

// ---------------------------------------------------------------------------
// Array ordering.
// ---------------------------------------------------------------------------

TEST(ArrayOrdering, DepthLimitAnswersNotLess) {
	ensure_variant_tables();
	const Array shallow_a = array_of({ nested(50, Variant(1)) });
	const Array shallow_b = array_of({ nested(50, Variant(2)) });
	EXPECT_TRUE(shallow_a < shallow_b);
	EXPECT_FALSE(shallow_b < shallow_a);

	const Array deep_a = array_of({ nested(150, Variant(1)) });
	const Array deep_b = array_of({ nested(150, Variant(2)) });
	for (int direction = 0; direction < 2; direction++) {
		ReportCapture capture;
		EXPECT_FALSE(direction == 0 ? deep_a < deep_b : deep_b < deep_a);
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0], "Max recursion reached");
	}
	// The operator table's Array "<" is the same order.
	Variant result;
	bool valid = false;
	ReportCapture capture;
	Variant::evaluate(Variant::OP_LESS, Variant(deep_a), Variant(deep_b), result, valid);
	EXPECT_TRUE(valid);
	EXPECT_FALSE(bool(result));
	EXPECT_EQ(capture.errors.size(), 1u);
}

TEST(ArrayOrdering, ElementsOfDifferentTypesOrderByTypeNumber) {
	ensure_variant_tables();
	EXPECT_TRUE(array_of({ 1 }) < array_of({ "a" }));
	EXPECT_FALSE(array_of({ "a" }) < array_of({ 1 }));
	EXPECT_TRUE(array_of({ 1 }) < array_of({ 1.5 }));
	// Names by their entries, as the table orders them.
	const StringName x("x_name");
	const StringName y("y_name");
	EXPECT_EQ(array_of({ Variant(x) }) < array_of({ Variant(y) }), x < y);
}

// ---------------------------------------------------------------------------
// Hash-equality through the operator table.
// ---------------------------------------------------------------------------

TEST(VariantHashEquality, FreedObjectsCompareAsNull) {
	ensure_variant_tables();
	register_object_test_classes();
	Object *live = memnew(Object);
	Object *other = memnew(Object);
	Variant freed(static_cast<const Object *>(memnew(Object)));
	Variant freed_too(static_cast<const Object *>(memnew(Object)));
	memdelete(static_cast<Object *>(freed));
	memdelete(static_cast<Object *>(freed_too));
	const Variant null_object(static_cast<const Object *>(nullptr));

	struct Row {
		Variant a;
		Variant b;
		bool equal;
	};
	const Row rows[] = {
		{ Variant(live), Variant(live), true },
		{ Variant(live), Variant(other), false },
		{ freed, freed_too, true },
		{ freed, null_object, true },
		{ freed, Variant(live), false },
		{ null_object, null_object, true },
	};
	for (size_t i = 0; i < std::size(rows); i++) {
		for (const bool semantic : { false, true }) {
			EXPECT_EQ(rows[i].a.equals_for_hash(rows[i].b, 0, semantic), rows[i].equal) << i;
		}
	}
	// Inside containers too.
	EXPECT_TRUE(array_of({ freed }).recursive_equal(array_of({ freed_too }), 0));
	memdelete(live);
	memdelete(other);
}

TEST(VariantHashEquality, DelegatedTypesFollowTheTable) {
	ensure_variant_tables();
	PackedInt32Array ints_a;
	ints_a.push_back(1);
	ints_a.push_back(2);
	PackedInt32Array ints_b;
	ints_b.push_back(1);
	ints_b.push_back(2);
	PackedInt32Array ints_c;
	ints_c.push_back(1);
	PackedStringArray texts_a;
	texts_a.push_back(String("a"));
	PackedStringArray texts_b;
	texts_b.push_back(String("a"));
	PackedByteArray bytes;
	bytes.push_back(1);
	struct Row {
		Variant a;
		Variant b;
		bool equal;
	};
	const Row rows[] = {
		{ Variant(), Variant(), true },
		{ Variant(true), Variant(true), true },
		{ Variant(true), Variant(false), false },
		{ Variant(NodePath(String("a/b"))), Variant(NodePath(String("a/b"))), true },
		{ Variant(NodePath(String("a/b"))), Variant(NodePath(String("a/c"))), false },
		{ Variant(RID::from_uint64(7)), Variant(RID::from_uint64(7)), true },
		{ Variant(RID::from_uint64(7)), Variant(RID::from_uint64(8)), false },
		{ Variant(ints_a), Variant(ints_b), true },
		{ Variant(ints_a), Variant(ints_c), false },
		{ Variant(texts_a), Variant(texts_b), true },
		{ Variant(bytes), Variant(bytes), true },
		{ Variant(PackedInt64Array()), Variant(PackedInt64Array()), true },
		{ Variant(Callable()), Variant(Callable()), true },
		{ Variant(Signal()), Variant(Signal()), true },
	};
	for (size_t i = 0; i < std::size(rows); i++) {
		EXPECT_EQ(rows[i].a.equals_for_hash(rows[i].b, 0, false), rows[i].equal) << i << ": " << text_of(rows[i].a);
		if (rows[i].equal) {
			EXPECT_EQ(rows[i].a.hash(), rows[i].b.hash()) << i;
		}
	}
}

} // namespace
