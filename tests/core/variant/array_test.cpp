// Arrays: sharing, the element rule, read-only state, element operations,
// slicing, sorting and searching, functional helpers and duplication.

#include "core/variant/array.h"
#include "core/math/random_global.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/variant.h"
#include "core/variant/variant_traits.h"

#include "tests/core/report_capture.h"
#include "tests/core/string/name_table_environment.h"
#include "tests/core/variant/function_callable.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Array ints(std::initializer_list<int64_t> p_values) {
	Array out;
	for (int64_t v : p_values) {
		out.push_back(Variant(v));
	}
	return out;
}

std::vector<int64_t> to_ints(const Array &p_array) {
	std::vector<int64_t> out;
	for (int64_t i = 0; i < p_array.size(); i++) {
		out.push_back(int64_t(p_array[i]));
	}
	return out;
}

Array typed_array(Variant::Type p_type) {
	Array out;
	out.set_typed(p_type, StringName(), Variant());
	return out;
}

bool has_error(const ReportCapture &p_capture, const std::string &p_text) {
	for (const std::string &e : p_capture.errors) {
		if (e == p_text) {
			return true;
		}
	}
	return false;
}

TEST(Array, CopiesShareTheBlock) {
	Array a;
	Array b = a;
	b.push_back(Variant(1));
	EXPECT_EQ(a.size(), 1);
	EXPECT_EQ(a.id(), b.id());
	EXPECT_EQ(a.get_reference_count(), 2u);
	b = b;
	EXPECT_EQ(a.get_reference_count(), 2u);
}

TEST(Array, SetTypedRefusals) {
	struct Row {
		const char *message;
		std::function<void(Array &, Array &)> setup;
		uint32_t type;
		const char *class_name;
	};
	const Row rows[] = {
		{ "Type can only be set when array is empty.", [](Array &a, Array &) { a.push_back(Variant(1)); }, Variant::INT, "" },
		{ "Type can only be set when array has no more than one user.", [](Array &a, Array &b) { b = a; }, Variant::INT, "" },
		{ "Type can only be set once.", [](Array &a, Array &) { a.set_typed(Variant::INT, StringName(), Variant()); }, Variant::FLOAT, "" },
		{ "Class names can only be set for type OBJECT", [](Array &, Array &) {}, Variant::INT, "Node" },
		{ "Array is in read-only state.", [](Array &a, Array &) { a.make_read_only(); }, Variant::INT, "" },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.message);
		Array a;
		Array other;
		row.setup(a, other);
		const uint32_t before = a.get_typed_builtin();
		ReportCapture capture;
		a.set_typed(row.type, StringName(row.class_name), Variant());
		EXPECT_TRUE(has_error(capture, row.message));
		EXPECT_EQ(a.get_typed_builtin(), before);
	}
}

TEST(Array, ElementRuleConvertsOrRefuses) {
	{
		Array floats = typed_array(Variant::FLOAT);
		floats.push_back(Variant(3));
		floats.push_back(Variant(int64_t(16777217)));
		ASSERT_EQ(floats.size(), 2);
		EXPECT_EQ(floats[0].get_type(), Variant::FLOAT);
		// Through double: no rounding to single precision.
		EXPECT_EQ(double(floats[1]), 16777217.0);
	}
	{
		Array texts = typed_array(Variant::STRING);
		texts.push_back(Variant(StringName("n")));
		EXPECT_EQ(texts[0].get_type(), Variant::STRING);
	}
	{
		Array objects = typed_array(Variant::OBJECT);
		objects.push_back(Variant());
		EXPECT_EQ(objects.size(), 1);
	}
	Array numbers = typed_array(Variant::INT);
	ReportCapture capture;
	numbers.push_back(Variant("x"));
	numbers.push_back(Variant());
	EXPECT_EQ(numbers.size(), 0);
	ASSERT_EQ(capture.errors.size(), 4u);
	EXPECT_EQ(capture.errors[0], "Attempted to push_back a variable of type 'String' into a TypedArray of type 'int'.");
	EXPECT_EQ(capture.errors[1], "Condition \"!_p->typed.validate(value, \"push_back\")\" is true.");
	EXPECT_EQ(capture.errors[2], "Attempted to push_back a variable of type 'Nil' into a TypedArray of type 'int'.");
	EXPECT_EQ(capture.functions[0], "_internal_validate");
}

TEST(Array, ReadOnlyRefusesEveryChangeAndKeepsAnsweringReads) {
	Array a = ints({ 1, 2, 3 });
	a.make_read_only();
	a.make_read_only();
	EXPECT_TRUE(a.is_read_only());
	ReportCapture capture;
	a.push_back(Variant(4));
	a.push_front(Variant(0));
	a.set(0, Variant(9));
	a.remove_at(0);
	a.fill(Variant(0));
	a.clear();
	a.reverse();
	a.sort();
	EXPECT_EQ(a.insert(0, Variant(5)), ERR_LOCKED);
	EXPECT_EQ(a.resize(10), ERR_LOCKED);
	EXPECT_EQ(a.pop_back().get_type(), Variant::NIL);
	a[0] = Variant(100); // Writes a scratch copy only.
	EXPECT_EQ(to_ints(a), (std::vector<int64_t>{ 1, 2, 3 }));
	EXPECT_EQ(capture.errors.size(), 11u);
	for (const std::string &e : capture.errors) {
		EXPECT_EQ(e, "Array is in read-only state.");
	}
	EXPECT_EQ(a.find(Variant(2)), 1);
}

TEST(Array, InsertRemoveAndPopNormalisePositions) {
	Array a = ints({ 1, 2 });
	EXPECT_EQ(a.insert(-1, Variant(7)), OK);
	EXPECT_EQ(to_ints(a), (std::vector<int64_t>{ 1, 7, 2 }));
	EXPECT_EQ(a.insert(3, Variant(8)), OK);
	ReportCapture capture;
	EXPECT_EQ(a.insert(5, Variant(9)), ERR_INVALID_PARAMETER);
	ASSERT_FALSE(capture.errors.empty());
	EXPECT_EQ(capture.errors.back(), "The calculated index 5 is out of bounds (the array has 4 elements). Leaving the array untouched.");
	a.remove_at(-1);
	EXPECT_EQ(to_ints(a), (std::vector<int64_t>{ 1, 7, 2 }));
	EXPECT_EQ(int64_t(a.pop_at(-10)), 0);
	EXPECT_EQ(capture.errors.back(), "The calculated index -7 is out of bounds (the array has 3 elements). Leaving the array untouched and returning `null`.");
	Array empty;
	const size_t before = capture.errors.size();
	EXPECT_EQ(empty.pop_back().get_type(), Variant::NIL);
	EXPECT_EQ(empty.pop_front().get_type(), Variant::NIL);
	EXPECT_EQ(capture.errors.size(), before);
	EXPECT_EQ(empty.front().get_type(), Variant::NIL);
	EXPECT_EQ(capture.errors.back(), "Can't take value from empty array.");
}

TEST(Array, SearchesUseStringLikeEqualityButEraseDoesNot) {
	Array a;
	a.push_back(Variant("t"));
	const Variant name(StringName("t"));
	EXPECT_EQ(a.find(name), 0);
	EXPECT_EQ(a.rfind(name), 0);
	EXPECT_EQ(a.count(name), 1);
	EXPECT_TRUE(a.has(name));
	a.erase(name);
	EXPECT_EQ(a.size(), 1);

	Array names = typed_array(Variant::STRING_NAME);
	names.push_back(Variant(StringName("t")));
	names.erase(Variant("t")); // Converted first.
	EXPECT_EQ(names.size(), 0);

	Array b = ints({ 5, 6, 5 });
	EXPECT_EQ(b.find(Variant(5), -1), -1);
	EXPECT_EQ(b.rfind(Variant(5), -1), 2);
	EXPECT_EQ(b.rfind(Variant(6), 100), 1);
	Array typed = typed_array(Variant::INT);
	ReportCapture capture;
	EXPECT_EQ(typed.count(Variant("s")), 0);
	EXPECT_FALSE(capture.errors.empty());
}

TEST(Array, AppendArrayIsAllOrNothing) {
	Array target = typed_array(Variant::INT);
	Array source;
	source.push_back(Variant(1));
	source.push_back(Variant("s"));
	ReportCapture capture;
	target.append_array(source);
	EXPECT_EQ(target.size(), 0);
	EXPECT_TRUE(has_error(capture, "Condition \"!_p->typed.validate(write[i], \"append_array\")\" is true."));
}

TEST(Array, Slices) {
	const Array a = ints({ 0, 1, 2, 3 });
	struct Row {
		int64_t begin, end, step;
		std::vector<int64_t> expected;
		const char *report;
	};
	const Row rows[] = {
		{ 1, 3, 1, { 1, 2 }, nullptr },
		{ -1, -5, -1, { 3, 2, 1, 0 }, nullptr },
		{ 0, 10, 1, { 0, 1, 2, 3 }, nullptr },
		{ 5, 10, 1, {}, nullptr },
		{ 0, 4, 2, { 0, 2 }, nullptr },
		{ 3, 0, -2, { 3, 1 }, nullptr },
		{ -100, 2, 1, { 0, 1 }, nullptr },
		{ 0, 3, 0, {}, "Slice step cannot be zero." },
		{ 3, 1, 1, {}, "Slice step is positive, but bounds are decreasing." },
		{ 1, 3, -1, {}, "Slice step is negative, but bounds are increasing." },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(std::to_string(row.begin) + ":" + std::to_string(row.end) + ":" + std::to_string(row.step));
		ReportCapture capture;
		EXPECT_EQ(to_ints(a.slice(row.begin, row.end, row.step)), row.expected);
		if (row.report != nullptr) {
			EXPECT_TRUE(has_error(capture, row.report));
		} else {
			EXPECT_TRUE(capture.errors.empty());
		}
	}
	Array typed = typed_array(Variant::INT);
	typed.push_back(Variant(1));
	EXPECT_TRUE(typed.slice(0, 1).is_same_typed(typed));
}

TEST(Array, ResizeFillsTypedDefaults) {
	Array colors = typed_array(Variant::COLOR);
	colors.resize(3);
	EXPECT_EQ(Color(colors[2]), Color(0, 0, 0, 1));
	Array arrays = typed_array(Variant::ARRAY);
	arrays.resize(2);
	EXPECT_NE(VariantTraits<Array>::get(arrays[0]).id(), VariantTraits<Array>::get(arrays[1]).id());
	Array objects = typed_array(Variant::OBJECT);
	objects.resize(2);
	EXPECT_EQ(objects[0].get_type(), Variant::NIL);
}

TEST(Array, AssignConvertsOrRefusesWithoutPartialChanges) {
	Array target = typed_array(Variant::INT);
	target.push_back(Variant(42));
	Array source;
	source.push_back(Variant(1));
	source.push_back(Variant("s"));
	ReportCapture capture;
	target.assign(source);
	EXPECT_EQ(to_ints(target), (std::vector<int64_t>{ 42 }));
	EXPECT_TRUE(has_error(capture, "Unable to convert array index 1 from \"String\" to \"int\"."));

	Array floats;
	floats.push_back(Variant(2.5));
	floats.push_back(Variant(true));
	target.assign(floats);
	EXPECT_EQ(to_ints(target), (std::vector<int64_t>{ 2, 1 }));

	Array objects = typed_array(Variant::OBJECT);
	objects.assign(target);
	EXPECT_TRUE(has_error(capture, "Cannot assign contents of \"Array[int]\" to \"Array[Object]\"."));
}

TEST(Array, DefaultSortAndBinarySearch) {
	ensure_variant_tables();
	for (int n : { 0, 1, 16, 17, 1000 }) {
		SCOPED_TRACE(n);
		Array sorted, reversed, equal;
		for (int i = 0; i < n; i++) {
			sorted.push_back(Variant(i));
			reversed.push_back(Variant(n - i));
			equal.push_back(Variant(7));
		}
		sorted.sort();
		reversed.sort();
		equal.sort();
		for (int i = 1; i < n; i++) {
			EXPECT_LE(int64_t(reversed[i - 1]), int64_t(reversed[i]));
			EXPECT_LE(int64_t(sorted[i - 1]), int64_t(sorted[i]));
		}
	}
	Array mixed;
	mixed.push_back(Variant(2.5));
	mixed.push_back(Variant(1));
	mixed.push_back(Variant(3));
	mixed.sort();
	EXPECT_EQ(double(mixed[0]), 1.0);
	EXPECT_EQ(double(mixed[1]), 2.5);

	const Array a = ints({ 1, 2, 2, 3 });
	EXPECT_EQ(a.bsearch(Variant(2), true), 1);
	EXPECT_EQ(a.bsearch(Variant(2), false), 3);
	EXPECT_EQ(a.bsearch(Variant(0)), 0);
	EXPECT_EQ(a.bsearch(Variant(4)), 4);
	EXPECT_EQ(Array().bsearch(Variant(1)), 0);
	Array typed = typed_array(Variant::INT);
	ReportCapture capture;
	EXPECT_EQ(typed.bsearch(Variant("x")), -1);
	EXPECT_FALSE(capture.errors.empty());
}

TEST(Array, SortForksSharedStorage) {
	Array a = ints({ 3, 1, 2 });
	Array shallow = a.duplicate();
	a.sort();
	EXPECT_EQ(to_ints(shallow), (std::vector<int64_t>{ 3, 1, 2 }));
	EXPECT_EQ(to_ints(a), (std::vector<int64_t>{ 1, 2, 3 }));
}

TEST(Array, CustomSortWithABadOrderingReportsAndKeepsEveryElement) {
	Array a;
	for (int i = 0; i < 40; i++) {
		a.push_back(Variant(i % 5));
	}
	const Callable always = make_callable([](const std::vector<Variant> &, Callable::CallError &) { return Variant(1); });
	ReportCapture capture;
	a.sort_custom(always);
	EXPECT_TRUE(has_error(capture, "bad comparison function; sorting will be broken"));
	int64_t sum = 0;
	for (int64_t i = 0; i < a.size(); i++) {
		sum += int64_t(a[i]);
	}
	EXPECT_EQ(a.size(), 40);
	EXPECT_EQ(sum, 80);
}

TEST(Array, CustomSortAndSearchSurviveACallableThatResizesTheArray) {
	Array a;
	for (int i = 0; i < 200; i++) {
		a.push_back(Variant((i * 37) % 200));
	}
	int calls = 0;
	const Callable shrinking = make_callable([&a, &calls](const std::vector<Variant> &p_args, Callable::CallError &) {
		if (calls++ % 7 == 0) {
			a.resize(a.size() > 1 ? a.size() / 2 : 300); // Frees or moves the storage.
		}
		return Variant(int64_t(p_args[0]) < int64_t(p_args[1]));
	});
	a.sort_custom(shrinking);
	EXPECT_EQ(a.size(), 200); // The sorted copy replaces whatever the callable left.
	for (int64_t i = 1; i < a.size(); i++) {
		EXPECT_LE(int64_t(a[i - 1]), int64_t(a[i]));
	}
	const int64_t pos = a.bsearch_custom(Variant(100), shrinking);
	EXPECT_GE(pos, 0);
}

TEST(Array, CustomSortDescending) {
	Array a = ints({ 1, 5, 3 });
	a.sort_custom(make_callable([](const std::vector<Variant> &p_args, Callable::CallError &) { return Variant(int64_t(p_args[0]) > int64_t(p_args[1])); }));
	EXPECT_EQ(to_ints(a), (std::vector<int64_t>{ 5, 3, 1 }));
	EXPECT_EQ(a.bsearch_custom(Variant(4), make_callable([](const std::vector<Variant> &p_args, Callable::CallError &) { return Variant(int64_t(p_args[0]) > int64_t(p_args[1])); })), 1);
}

TEST(Array, FunctionalHelpers) {
	const Array a = ints({ 1, 2, 3 });
	FunctionCallable *sum_custom = nullptr;
	const Callable sum = make_callable([](const std::vector<Variant> &p_args, Callable::CallError &) { return Variant(int64_t(p_args[0]) + int64_t(p_args[1])); }, &sum_custom);
	EXPECT_EQ(int64_t(a.reduce(sum, Variant())), 6);
	EXPECT_EQ(sum_custom->calls.size(), 2u);
	EXPECT_EQ(int64_t(a.reduce(sum, Variant(10))), 16);
	EXPECT_EQ(Array().reduce(sum, Variant()).get_type(), Variant::NIL);

	const Callable is_two = make_callable([](const std::vector<Variant> &p_args, Callable::CallError &) { return Variant(int64_t(p_args[0]) == 2 ? 1 : 0); });
	EXPECT_TRUE(a.any(is_two));
	EXPECT_FALSE(a.all(is_two));
	EXPECT_FALSE(Array().any(is_two));
	EXPECT_TRUE(Array().all(is_two));
	ReportCapture capture;
	EXPECT_EQ(a.find_custom(is_two), -1); // An int answer is not a bool.
	EXPECT_TRUE(has_error(capture, "Error on method from 'find_custom': Return type of callable must be boolean."));
	EXPECT_EQ(a.rfind_custom(is_two), -1);

	const Callable is_even = make_callable([](const std::vector<Variant> &p_args, Callable::CallError &) { return Variant(int64_t(p_args[0]) % 2 == 0); });
	EXPECT_EQ(a.find_custom(is_even, -1), -1);
	EXPECT_EQ(a.find_custom(is_even, 0), 1);
	EXPECT_EQ(a.rfind_custom(is_even, -4), 1);

	Array typed = typed_array(Variant::INT);
	typed.push_back(Variant(1));
	typed.push_back(Variant(2));
	const Array filtered = typed.filter(is_even);
	EXPECT_EQ(to_ints(filtered), (std::vector<int64_t>{ 2 }));
	EXPECT_TRUE(filtered.is_same_typed(typed));
	const Callable twice = make_callable([](const std::vector<Variant> &p_args, Callable::CallError &) { return Variant(int64_t(p_args[0]) * 2); });
	const Array mapped = typed.map(twice);
	EXPECT_EQ(to_ints(mapped), (std::vector<int64_t>{ 2, 4 }));
	EXPECT_FALSE(mapped.is_typed());
}

TEST(Array, FailingCallableReportsWithTheOperationName) {
	const Array a = ints({ 1, 2, 3 });
	int count = 0;
	const Callable fails_third = make_callable([&count](const std::vector<Variant> &, Callable::CallError &r_error) {
		if (++count == 3) {
			r_error.error = Callable::CallError::CALL_ERROR_NO_METHOD;
		}
		return Variant(1);
	});
	ReportCapture capture;
	EXPECT_EQ(a.map(fails_third).size(), 0);
	ASSERT_FALSE(capture.errors.empty());
	EXPECT_EQ(capture.errors.back(), "Error calling method from 'map': '': Method not found.");
}

TEST(Array, FunctionalHelpersSurviveACallableThatClearsTheArray) {
	Array a = ints({ 1, 2, 3, 4 });
	const Callable clearing = make_callable([&a](const std::vector<Variant> &, Callable::CallError &) {
		a.clear();
		return Variant(true);
	});
	EXPECT_EQ(a.filter(clearing).size(), 1);
	a = ints({ 1, 2, 3, 4 });
	EXPECT_EQ(a.map(clearing).size(), 4);
	a = ints({ 1, 2, 3, 4 });
	EXPECT_EQ(a.rfind_custom(clearing), 3);
	Array growing = ints({ 1 });
	const Callable grow = make_callable([&growing](const std::vector<Variant> &, Callable::CallError &) {
		if (growing.size() < 5) {
			growing.push_back(Variant(0));
		}
		return Variant(true);
	});
	EXPECT_EQ(growing.filter(grow).size(), 1); // Sized at the start: no write past it.
}

TEST(Array, MinAndMax) {
	ensure_variant_tables();
	EXPECT_EQ(int64_t(ints({ 3, 1, 2 }).min()), 1);
	EXPECT_EQ(int64_t(ints({ 3, 1, 2 }).max()), 3);
	Array mixed;
	mixed.push_back(Variant(1));
	mixed.push_back(Variant("a"));
	EXPECT_EQ(mixed.min().get_type(), Variant::NIL);
	EXPECT_EQ(Array().max().get_type(), Variant::NIL);
}

TEST(Array, ShuffleDrawsOncePerStep) {
	Math::seed(7);
	Array one = ints({ 1 });
	one.shuffle();
	const uint32_t next_after_none = Math::rand();
	Math::seed(7);
	EXPECT_EQ(Math::rand(), next_after_none);
	Array a = ints({ 1, 2, 3, 4, 5 });
	a.shuffle();
	std::vector<int64_t> values = to_ints(a);
	std::sort(values.begin(), values.end());
	EXPECT_EQ(values, (std::vector<int64_t>{ 1, 2, 3, 4, 5 }));
}

TEST(Array, DuplicateShallowDeepAndCycles) {
	Array inner = ints({ 1 });
	Array outer;
	outer.push_back(Variant(inner));
	const Array shallow = outer.duplicate(false);
	const Array deep = outer.duplicate(true);
	EXPECT_EQ(VariantTraits<Array>::get(shallow[0]).id(), inner.id());
	EXPECT_NE(VariantTraits<Array>::get(deep[0]).id(), inner.id());
	EXPECT_TRUE(Variant(deep).equals_for_hash(Variant(outer), 0, false));

	Array self;
	self.push_back(Variant(self));
	ReportCapture capture;
	const Array copy = self.duplicate(true); // Ends at the depth limit.
	EXPECT_TRUE(has_error(capture, "Max recursion reached"));
	self.clear();
	// Break the copy's chain iteratively so that releasing it does not recurse deeply.
	Array cursor = copy;
	while (cursor.size() > 0) {
		Array next = VariantTraits<Array>::get(cursor[0]);
		cursor.clear();
		cursor = next;
	}
}

TEST(Array, RecursiveEqualPastTheLimitAnswersFalse) {
	Array a;
	a.push_back(Variant(a));
	Array b;
	b.push_back(Variant(b));
	ReportCapture capture;
	EXPECT_FALSE(a.recursive_equal(b, 0));
	EXPECT_TRUE(has_error(capture, "Max recursion reached"));
	EXPECT_TRUE(a.recursive_equal(a, 0));
	EXPECT_FALSE(a.recursive_equal(Array(), 1000)); // Sizes first.
	a.clear();
	b.clear();
}

TEST(Array, Ordering) {
	ensure_variant_tables();
	EXPECT_TRUE(ints({ 1, 2 }) < ints({ 1, 3 }));
	EXPECT_TRUE(ints({ 1, 2 }) < ints({ 1, 2, 0 }));
	EXPECT_FALSE(ints({ 2 }) < ints({ 1, 5 }));
	Array text;
	text.push_back(Variant("a"));
	EXPECT_TRUE(ints({ 1 }) < text);
}

} // namespace
