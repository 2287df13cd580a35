#include "core/io/compression.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call_packed.h"
#include "tests/core/error_capture.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

class PackedMethodsTest : public testing::Test {
protected:
	void SetUp() override { ensure_variant_tables(); }
};

/// A generic call through `callp` on `p_base` itself (so changes are seen).
Variant call(Variant &p_base, const char *p_method, std::initializer_list<Variant> p_args, Callable::CallError *r_error = nullptr) {
	LocalVector<const Variant *> ptrs;
	for (const Variant &a : p_args) {
		ptrs.push_back(&a);
	}
	Variant ret;
	Callable::CallError error;
	p_base.callp(StringName(p_method), ptrs.ptr(), int(ptrs.size()), ret, error);
	EXPECT_EQ(error.error, r_error ? error.error : Callable::CallError::CALL_OK) << p_method;
	if (r_error) {
		*r_error = error;
	}
	return ret;
}

PackedByteArray bytes(std::initializer_list<int> p_values) {
	PackedByteArray b;
	for (int v : p_values) {
		b.push_back(uint8_t(v));
	}
	return b;
}

// ---------------------------------------------------------------------------
// Registration.
// ---------------------------------------------------------------------------

TEST_F(PackedMethodsTest, RegistrationOrderAndSignatures) {
	const Variant::Type types[] = { Variant::PACKED_BYTE_ARRAY, Variant::PACKED_INT32_ARRAY, Variant::PACKED_INT64_ARRAY,
		Variant::PACKED_FLOAT32_ARRAY, Variant::PACKED_FLOAT64_ARRAY, Variant::PACKED_STRING_ARRAY, Variant::PACKED_VECTOR2_ARRAY,
		Variant::PACKED_VECTOR3_ARRAY, Variant::PACKED_COLOR_ARRAY, Variant::PACKED_VECTOR4_ARRAY };
	for (Variant::Type t : types) {
		SCOPED_TRACE(int(t));
		EXPECT_EQ(Variant::get_builtin_method_count(t), t == Variant::PACKED_BYTE_ARRAY ? 69 : 23);
		List<StringName> names;
		Variant::get_builtin_method_list(t, &names);
		LocalVector<StringName> list;
		for (const StringName &n : names) {
			list.push_back(n);
		}
		// Positions counted from 1 in the registry's name list.
		const bool byte = t == Variant::PACKED_BYTE_ARRAY;
		EXPECT_EQ(list[0], StringName("get"));
		EXPECT_EQ(list[1], StringName("set"));
		EXPECT_EQ(list[4], StringName("push_back"));
		EXPECT_EQ(list[14], StringName("slice"));
		EXPECT_EQ(list[byte ? 17 : 18], StringName("duplicate"));
		EXPECT_EQ(list[byte ? 21 : 22], StringName("erase"));
		EXPECT_FALSE(Variant::is_builtin_method_const(t, "bsearch"));
		EXPECT_FALSE(Variant::is_builtin_method_const(t, "duplicate"));
		EXPECT_TRUE(Variant::is_builtin_method_const(t, "slice"));
		EXPECT_EQ(int64_t(Variant::get_builtin_method_default_arguments(t, "slice")[0]), 2147483647);
		EXPECT_EQ(Variant::get_builtin_method_argument_type(t, "insert", 0), Variant::INT);
		EXPECT_EQ(Variant::get_builtin_method_argument_type(t, "insert", 2), Variant::NIL);
		EXPECT_EQ(Variant::get_builtin_method_argument_type(t, "bsearch", 1), Variant::BOOL);
		EXPECT_EQ(Variant::has_builtin_method(t, "to_byte_array"), !byte);
	}
	EXPECT_EQ(Variant::get_builtin_method_argument_type(Variant::PACKED_COLOR_ARRAY, "insert", 1), Variant::COLOR);
	EXPECT_EQ(Variant::get_builtin_method_argument_type(Variant::PACKED_BYTE_ARRAY, "encode_var", 1), Variant::NIL);
	List<StringName> names;
	Variant::get_builtin_method_list(Variant::PACKED_BYTE_ARRAY, &names);
	EXPECT_EQ(names.back()->get(), StringName("encode_var"));
}

// Too few arguments for the defaults: refused with an error, nothing runs.
TEST_F(PackedMethodsTest, TooFewArguments) {
	Variant a = PackedInt32Array{ 1, 2, 3 };
	struct Case {
		const char *method;
		int expected;
	} cases[] = { { "get", 1 }, { "set", 2 }, { "push_back", 1 }, { "insert", 2 }, { "slice", 2 }, { "find", 2 }, { "bsearch", 2 }, { "remove_at", 1 } };
	for (const Case &c : cases) {
		Callable::CallError error;
		call(a, c.method, {}, &error);
		EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGS) << c.method;
		EXPECT_EQ(error.expected, c.expected) << c.method;
	}
	Variant b = bytes({ 1, 2, 3, 4 });
	Callable::CallError error;
	call(b, "encode_u8", { int64_t(0) }, &error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGS);
	EXPECT_EQ(PackedInt32Array(a), (PackedInt32Array{ 1, 2, 3 }));
	// Defaults fill the trailing arguments.
	EXPECT_EQ(int64_t(call(a, "find", { int64_t(2) })), 1);
	EXPECT_EQ(PackedInt32Array(call(a, "slice", { int64_t(1) })), (PackedInt32Array{ 2, 3 }));
}

// ---------------------------------------------------------------------------
// Element access.
// ---------------------------------------------------------------------------

TEST_F(PackedMethodsTest, GetAndSetNarrowAndReportBadIndices) {
	Variant a = PackedInt64Array{ 10, 20, 30 };
	{
		ErrorCapture capture;
		EXPECT_EQ(int64_t(call(a, "get", { int64_t(-1) })), 0);
		ASSERT_EQ(capture.reports.size(), 1u);
		EXPECT_EQ(capture.reports[0].function, "func_PackedInt64Array_get");
		EXPECT_EQ(capture.reports[0].error, "Index p_index = -1 is out of bounds (p_instance->size() = 3).");
	}
	{
		ErrorCapture capture;
		Variant c = PackedColorArray();
		EXPECT_EQ(Color(call(c, "get", { int64_t(0) })), Color(0, 0, 0, 1));
		Variant s = PackedStringArray();
		EXPECT_EQ(String(call(s, "get", { int64_t(0) })), String());
		EXPECT_EQ(capture.reports.size(), 2u);
	}
	{
		// A failed set copies nothing.
		const PackedInt64Array outside = a;
		ErrorCapture capture;
		call(a, "set", { int64_t(3), int64_t(1) });
		EXPECT_EQ(capture.reports.size(), 1u);
		EXPECT_EQ(capture.reports[0].function, "func_PackedInt64Array_set");
		EXPECT_EQ(PackedInt64Array(a).ptr(), outside.ptr());
	}
	Variant b = bytes({ 0, 200 });
	call(b, "set", { int64_t(0), int64_t(300) });
	EXPECT_EQ(int64_t(call(b, "get", { int64_t(0) })), 44);
	EXPECT_EQ(int64_t(call(b, "get", { int64_t(1) })), 200);
	Variant i32 = PackedInt32Array{ -5 };
	EXPECT_EQ(int64_t(call(i32, "get", { int64_t(0) })), -5);
	call(i32, "set", { int64_t(0), int64_t(2147483648) });
	EXPECT_EQ(int64_t(call(i32, "get", { int64_t(0) })), -2147483648LL);
	Variant f32 = PackedFloat32Array{ 0 };
	call(f32, "set", { int64_t(0), 0.1 });
	EXPECT_EQ(double(call(f32, "get", { int64_t(0) })), double(0.1f));
	// A String index is parsed; a Dictionary index reads as 0.
	Variant c = PackedInt32Array{ 7, 8, 9 };
	EXPECT_EQ(int64_t(call(c, "get", { String("2") })), 9);
	EXPECT_EQ(int64_t(call(c, "get", { Dictionary() })), 7);
}

TEST_F(PackedMethodsTest, HoldersAreSharedAndTypedCopiesAreNot) {
	Variant a = PackedByteArray(bytes({ 1, 2, 3 }));
	Variant b = a;
	const PackedByteArray before = a;
	call(a, "set", { int64_t(0), int64_t(9) });
	EXPECT_EQ(int64_t(call(b, "get", { int64_t(0) })), 9);
	EXPECT_EQ(before[0], 1);
	call(b, "push_back", { int64_t(4) });
	EXPECT_EQ(int64_t(call(a, "size", {})), 4);
	Variant d = call(a, "duplicate", {});
	call(d, "push_back", { int64_t(5) });
	EXPECT_EQ(int64_t(call(a, "size", {})), 4);
	call(b, "clear", {});
	EXPECT_TRUE(bool(call(a, "is_empty", {})));
	EXPECT_EQ(before.size(), 3);
}

TEST_F(PackedMethodsTest, ResizeFillReverse) {
	Variant a = PackedInt32Array{ 1, 2 };
	{
		ErrorCapture capture;
		EXPECT_EQ(int64_t(call(a, "resize", { int64_t(-1) })), int64_t(ERR_INVALID_PARAMETER));
		EXPECT_TRUE(capture.has("Condition \"p_size < 0\" is true. Returning: ERR_INVALID_PARAMETER"));
	}
	const PackedInt32Array shared = a;
	EXPECT_EQ(int64_t(call(a, "resize", { int64_t(2) })), 0);
	EXPECT_EQ(PackedInt32Array(a).ptr(), shared.ptr()); // nothing copied
	EXPECT_EQ(int64_t(call(a, "resize", { int64_t(5) })), 0);
	EXPECT_EQ(PackedInt32Array(a), (PackedInt32Array{ 1, 2, 0, 0, 0 }));
	Variant c = PackedColorArray{ Color(1, 1, 1, 1) };
	call(c, "resize", { int64_t(5) });
	EXPECT_EQ(PackedColorArray(c)[4], Color(0, 0, 0, 1));
	call(a, "resize", { int64_t(0) });
	EXPECT_TRUE(bool(call(a, "is_empty", {})));
	{
		// A size no allocation can hold is refused, the array unchanged.
		ErrorCapture capture;
		Variant big = PackedVector4Array{ Vector4(1, 2, 3, 4) };
		EXPECT_EQ(int64_t(call(big, "resize", { int64_t(1) << 61 })), int64_t(ERR_OUT_OF_MEMORY));
		EXPECT_EQ(PackedVector4Array(big).size(), 1);
		EXPECT_FALSE(capture.reports.empty());
	}

	struct Case {
		PackedInt32Array in, out;
	} reverses[] = { { { 1, 2, 3 }, { 3, 2, 1 } }, { { 1, 2, 3, 4 }, { 4, 3, 2, 1 } }, { { 1 }, { 1 } }, { {}, {} } };
	for (const Case &r : reverses) {
		Variant v = r.in;
		Variant result = int64_t(5);
		Callable::CallError error;
		const Variant *none = nullptr;
		v.callp("reverse", &none, 0, result, error);
		EXPECT_EQ(result.get_type(), Variant::NIL);
		EXPECT_EQ(PackedInt32Array(v), r.out);
	}
	Variant e = PackedInt32Array();
	call(e, "fill", { int64_t(7) });
	EXPECT_TRUE(PackedInt32Array(e).is_empty());
	Variant f = PackedInt32Array{ 1, 2 };
	const PackedInt32Array f_before = f;
	call(f, "fill", { int64_t(7) });
	EXPECT_EQ(PackedInt32Array(f), (PackedInt32Array{ 7, 7 }));
	EXPECT_EQ(f_before, (PackedInt32Array{ 1, 2 }));
}

// ---------------------------------------------------------------------------
// Growth, removal, copies.
// ---------------------------------------------------------------------------

TEST_F(PackedMethodsTest, GrowthAndRemoval) {
	Variant b = PackedByteArray();
	EXPECT_FALSE(bool(call(b, "push_back", { int64_t(256) })));
	call(b, "push_back", { int64_t(-1) });
	EXPECT_EQ(PackedByteArray(b), bytes({ 0, 255 }));
	Variant i = PackedInt32Array();
	call(i, "append", { int64_t(4294967297) });
	EXPECT_EQ(PackedInt32Array(i)[0], 1);
	Variant s = PackedStringArray();
	call(s, "push_back", { int64_t(5) });
	EXPECT_EQ(PackedStringArray(s)[0], String("5"));

	Variant a = PackedStringArray{ "a", "b", "c" };
	EXPECT_EQ(int64_t(call(a, "insert", { int64_t(3), String("x") })), 0);
	EXPECT_EQ(PackedStringArray(a)[3], String("x"));
	{
		ErrorCapture capture;
		EXPECT_EQ(int64_t(call(a, "insert", { int64_t(5), String("y") })), int64_t(ERR_INVALID_PARAMETER));
		EXPECT_EQ(int64_t(call(a, "insert", { int64_t(-1), String("y") })), int64_t(ERR_INVALID_PARAMETER));
		call(a, "remove_at", { int64_t(4) });
		call(a, "remove_at", { int64_t(-1) });
		EXPECT_EQ(capture.reports.size(), 4u);
		EXPECT_TRUE(capture.has("Index p_pos = 5 is out of bounds (new_size = 5)."));
		EXPECT_TRUE(capture.has("Index p_index = -1 is out of bounds (size() = 4)."));
	}
	EXPECT_EQ(PackedStringArray(a).size(), 4);
	call(a, "remove_at", { int64_t(0) });
	EXPECT_EQ(PackedStringArray(a), (PackedStringArray{ "b", "c", "x" }));

	Variant self = PackedInt32Array{ 1, 2 };
	call(self, "append_array", { self });
	EXPECT_EQ(PackedInt32Array(self), (PackedInt32Array{ 1, 2, 1, 2 }));
	call(self, "append_array", { PackedInt32Array() });
	EXPECT_EQ(PackedInt32Array(self).size(), 4);
	// Surplus arguments are ignored.
	EXPECT_EQ(PackedInt32Array(call(self, "duplicate", { int64_t(1), int64_t(2) })).size(), 4);
}

TEST_F(PackedMethodsTest, Slices) {
	struct Case {
		int64_t begin, end;
		PackedInt32Array expected;
		bool reports;
	} cases[] = {
		{ 2, 2147483647, { 3, 4, 5 }, false },
		{ -2, 2147483647, { 4, 5 }, false },
		{ 1, -1, { 2, 3, 4 }, false },
		{ -10, 10, { 1, 2, 3, 4, 5 }, false },
		{ -2, 5, { 4, 5 }, false },
		{ 4, 2, {}, true },
	};
	for (const Case &c : cases) {
		Variant a = PackedInt32Array{ 1, 2, 3, 4, 5 };
		ErrorCapture capture;
		EXPECT_EQ(PackedInt32Array(call(a, "slice", { c.begin, c.end })), c.expected) << c.begin << " " << c.end;
		EXPECT_EQ(capture.has("Condition \"begin > end\" is true. Returning: result"), c.reports);
	}
	Variant e = PackedInt32Array();
	ErrorCapture capture;
	EXPECT_TRUE(PackedInt32Array(call(e, "slice", { int64_t(3), int64_t(1) })).is_empty());
	EXPECT_TRUE(capture.reports.empty());
}

// ---------------------------------------------------------------------------
// Search, count, binary search, sort.
// ---------------------------------------------------------------------------

TEST_F(PackedMethodsTest, FindRfindCountErase) {
	struct Case {
		const char *method;
		std::vector<Variant> args;
		int64_t expected;
	} cases[] = {
		{ "find", { int64_t(5) }, 0 },
		{ "find", { int64_t(5), int64_t(1) }, 2 },
		{ "find", { int64_t(5), int64_t(-1) }, 2 },
		{ "find", { int64_t(5), int64_t(-4) }, -1 },
		{ "find", { int64_t(5), int64_t(3) }, -1 },
		{ "find", { int64_t(5), int64_t(4294967298) }, -1 },
		{ "rfind", { int64_t(5) }, 2 },
		{ "rfind", { int64_t(5), int64_t(1) }, 0 },
		{ "rfind", { int64_t(5), int64_t(-2) }, 0 },
		{ "rfind", { int64_t(5), int64_t(3) }, -1 },
		{ "rfind", { int64_t(5), int64_t(-4) }, -1 },
		{ "count", { int64_t(5) }, 2 },
		{ "count", { int64_t(6) }, 0 },
	};
	for (const Case &c : cases) {
		Variant a = PackedInt64Array{ 5, 7, 5 };
		LocalVector<const Variant *> ptrs;
		for (const Variant &v : c.args) {
			ptrs.push_back(&v);
		}
		Variant ret;
		Callable::CallError error;
		a.callp(c.method, ptrs.ptr(), int(ptrs.size()), ret, error);
		EXPECT_EQ(int64_t(ret), c.expected) << c.method << " " << (c.args.size() > 1 ? int64_t(c.args[1]) : 0);
	}
	Variant a = PackedInt64Array{ 5, 7, 5 };
	const PackedInt64Array shared = a;
	EXPECT_FALSE(bool(call(a, "erase", { int64_t(6) })));
	EXPECT_EQ(PackedInt64Array(a).ptr(), shared.ptr());
	EXPECT_TRUE(bool(call(a, "erase", { int64_t(5) })));
	EXPECT_EQ(PackedInt64Array(a), (PackedInt64Array{ 7, 5 }));
	EXPECT_EQ(shared, (PackedInt64Array{ 5, 7, 5 }));

	// Narrowing before comparing; text of any value for strings.
	Variant b = bytes({ 0 });
	EXPECT_TRUE(bool(call(b, "has", { int64_t(256) })));
	Variant i = PackedInt32Array{ 1 };
	EXPECT_TRUE(bool(call(i, "has", { int64_t(4294967297) })));
	Variant f = PackedFloat32Array{ 0.1f };
	EXPECT_TRUE(bool(call(f, "has", { 0.1 })));
	Variant s = PackedStringArray{ "5" };
	EXPECT_TRUE(bool(call(s, "has", { int64_t(5) })));
}

TEST_F(PackedMethodsTest, FloatEqualityIsIeee) {
	const double nan = std::numeric_limits<double>::quiet_NaN();
	Variant a = PackedFloat64Array{ nan, 0.0 };
	EXPECT_FALSE(bool(call(a, "has", { nan })));
	EXPECT_EQ(int64_t(call(a, "find", { nan })), -1);
	EXPECT_EQ(int64_t(call(a, "count", { nan })), 0);
	EXPECT_FALSE(bool(call(a, "erase", { nan })));
	EXPECT_TRUE(bool(call(a, "has", { -0.0 })));
	Variant f = PackedFloat32Array{ 1, 2, 3 };
	EXPECT_EQ(int64_t(call(f, "bsearch", { nan })), 0);
	EXPECT_EQ(int64_t(call(f, "bsearch", { nan, false })), 3);
}

TEST_F(PackedMethodsTest, BinarySearch) {
	Variant a = PackedInt32Array{ 1, 3, 3, 5 };
	EXPECT_EQ(int64_t(call(a, "bsearch", { int64_t(3) })), 1);
	EXPECT_EQ(int64_t(call(a, "bsearch", { int64_t(3), false })), 3);
	EXPECT_EQ(int64_t(call(a, "bsearch", { int64_t(0) })), 0);
	EXPECT_EQ(int64_t(call(a, "bsearch", { int64_t(9) })), 4);
	Variant b = PackedInt32Array{ 1, 2, 2, 2, 3 };
	EXPECT_EQ(int64_t(call(b, "bsearch", { int64_t(2) })), 1);
	EXPECT_EQ(int64_t(call(b, "bsearch", { int64_t(2), false })), 4);
	Variant e = PackedInt32Array();
	EXPECT_EQ(int64_t(call(e, "bsearch", { int64_t(2), false })), 0);
}

TEST_F(PackedMethodsTest, SortOrders) {
	Variant s = PackedStringArray{ "b", "B", "a", "", "abc", "ab" };
	call(s, "sort", {});
	EXPECT_EQ(PackedStringArray(s), (PackedStringArray{ "", "B", "a", "ab", "abc", "b" }));
	Variant v = PackedVector2Array{ Vector2(1, 2), Vector2(1, 1), Vector2(0, 5), Vector2(2, 0), Vector2(1, 5) };
	call(v, "sort", {});
	EXPECT_EQ(PackedVector2Array(v), (PackedVector2Array{ Vector2(0, 5), Vector2(1, 1), Vector2(1, 2), Vector2(1, 5), Vector2(2, 0) }));
	Variant c = PackedColorArray{ Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 1, 0, 0.5f), Color(0, 0, 1, 1) };
	call(c, "sort", {});
	EXPECT_EQ(PackedColorArray(c), (PackedColorArray{ Color(0, 0, 1, 1), Color(0, 1, 0, 0.5f), Color(0, 1, 0, 1), Color(1, 0, 0, 1) }));
	Variant w = PackedVector4Array{ Vector4(1, 1, 1, 2), Vector4(1, 1, 1, 1), Vector4(0, 9, 9, 9) };
	call(w, "sort", {});
	EXPECT_EQ(PackedVector4Array(w), (PackedVector4Array{ Vector4(0, 9, 9, 9), Vector4(1, 1, 1, 1), Vector4(1, 1, 1, 2) }));
	// The result Variant becomes Nil.
	Variant result = int64_t(3);
	Callable::CallError error;
	s.callp("sort", nullptr, 0, result, error);
	EXPECT_EQ(result.get_type(), Variant::NIL);
	// One element still forks a shared block; empty does nothing.
	Variant one = PackedInt32Array{ 4 };
	const PackedInt32Array shared = one;
	call(one, "sort", {});
	EXPECT_NE(PackedInt32Array(one).ptr(), shared.ptr());
}

TEST_F(PackedMethodsTest, SortShapesAndNaN) {
	std::mt19937 rng(7);
	const int sizes[] = { 16, 17, 5000 };
	for (int n : sizes) {
		for (int shape = 0; shape < 4; shape++) {
			PackedInt64Array a;
			for (int i = 0; i < n; i++) {
				a.push_back(shape == 0 ? i : shape == 1 ? n - i : shape == 2 ? 42 : int64_t(rng() % 1000));
			}
			Variant v = a;
			call(v, "sort", {});
			const PackedInt64Array sorted = v;
			ASSERT_EQ(sorted.size(), n);
			for (int i = 1; i < n; i++) {
				ASSERT_LE(sorted[i - 1], sorted[i]) << n << " shape " << shape;
			}
		}
	}
	// NaN anywhere: some permutation, no access outside the array.
	PackedFloat32Array f;
	for (int i = 0; i < 3000; i++) {
		f.push_back(i % 7 == 0 ? std::numeric_limits<float>::quiet_NaN() : float(rng() % 100));
	}
	Variant v = f;
	call(v, "sort", {});
	EXPECT_EQ(PackedFloat32Array(v).size(), 3000);
}

// ---------------------------------------------------------------------------
// Conversion to bytes.
// ---------------------------------------------------------------------------

TEST_F(PackedMethodsTest, ToByteArray) {
	struct Case {
		Variant array;
		PackedByteArray expected;
	} cases[] = {
		{ PackedInt32Array{ 1, -2 }, bytes({ 0x01, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF }) },
		{ PackedInt64Array{ 258 }, bytes({ 2, 1, 0, 0, 0, 0, 0, 0 }) },
		{ PackedFloat32Array{ 1.0f }, bytes({ 0, 0, 0x80, 0x3F }) },
		{ PackedFloat32Array{ -0.0f }, bytes({ 0, 0, 0, 0x80 }) },
		{ PackedFloat64Array{ 1.0 }, bytes({ 0, 0, 0, 0, 0, 0, 0xF0, 0x3F }) },
		{ PackedVector2Array{ Vector2(1, 2) }, bytes({ 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40 }) },
		{ PackedColorArray{ Color(1, 0, 0, 1) }, bytes({ 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F }) },
		{ PackedStringArray{ "ab", "", String::utf8("\xC3\xA9") }, bytes({ 0x61, 0x62, 0, 0, 0xC3, 0xA9, 0 }) },
		{ PackedVector4Array(), PackedByteArray() },
		{ PackedStringArray(), PackedByteArray() },
	};
	for (Case &c : cases) {
		EXPECT_EQ(PackedByteArray(call(c.array, "to_byte_array", {})), c.expected) << c.array.stringify().utf8().get_data();
	}
	Variant v3 = PackedVector3Array{ Vector3(1, 2, 3), Vector3() };
	EXPECT_EQ(PackedByteArray(call(v3, "to_byte_array", {})).size(), 24);
}

// ---------------------------------------------------------------------------
// Fixed-width numbers.
// ---------------------------------------------------------------------------

TEST_F(PackedMethodsTest, DecodeEveryWidthAtBoundaries) {
	// Bytes 0x81 0x82 ... : every decoder at the last valid offset, at a
	// misaligned offset and one past the end.
	PackedByteArray data;
	for (int i = 0; i < 11; i++) {
		data.push_back(uint8_t(0x81 + i));
	}
	struct Case {
		const char *method;
		int width;
		int64_t at_1; // value at offset 1 (misaligned)
	} cases[] = {
		{ "decode_u8", 1, 0x82 },
		{ "decode_s8", 1, int8_t(0x82) },
		{ "decode_u16", 2, 0x8382 },
		{ "decode_s16", 2, int16_t(0x8382) },
		{ "decode_u32", 4, 0x85848382LL },
		{ "decode_s32", 4, int32_t(0x85848382u) },
		{ "decode_u64", 8, int64_t(0x8988878685848382ULL) },
		{ "decode_s64", 8, int64_t(0x8988878685848382ULL) },
	};
	Variant v = data;
	for (const Case &c : cases) {
		SCOPED_TRACE(c.method);
		EXPECT_EQ(int64_t(call(v, c.method, { int64_t(1) })), c.at_1);
		ErrorCapture capture;
		call(v, c.method, { int64_t(11 - c.width) });
		EXPECT_TRUE(capture.reports.empty());
		EXPECT_EQ(int64_t(call(v, c.method, { int64_t(12 - c.width) })), 0);
		EXPECT_EQ(int64_t(call(v, c.method, { int64_t(-1) })), 0);
		ASSERT_EQ(capture.reports.size(), 2u);
		const std::string text = c.width == 1 ? "Condition \"p_offset < 0 || p_offset > int64_t(size) - 1\" is true. Returning: 0"
											  : "Condition \"p_offset < 0 || p_offset > (int64_t(size) - " + std::to_string(c.width) + ")\" is true. Returning: 0";
		EXPECT_EQ(capture.reports[0].error, text);
		EXPECT_EQ(capture.reports[0].function, std::string("func_PackedByteArray_") + c.method);
	}
	Variant ff = bytes({ 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF });
	EXPECT_EQ(int64_t(call(ff, "decode_u64", { int64_t(0) })), -1);
	EXPECT_EQ(int64_t(call(ff, "decode_u8", { int64_t(0) })), 255);
	Variant four = bytes({ 1, 2, 3, 4 });
	EXPECT_EQ(int64_t(call(four, "decode_u32", { int64_t(0) })), 0x04030201);
	EXPECT_EQ(int64_t(call(four, "decode_s16", { int64_t(2) })), 0x0403);
	Variant one = bytes({ 0, 0, 0x80, 0x3F });
	EXPECT_EQ(double(call(one, "decode_float", { int64_t(0) })), 1.0);
	Variant empty = PackedByteArray();
	ErrorCapture capture;
	EXPECT_EQ(double(call(empty, "decode_double", { int64_t(0) })), 0.0);
	call(empty, "encode_u8", { int64_t(0), int64_t(1) });
	EXPECT_EQ(capture.reports.size(), 2u);
	EXPECT_TRUE(PackedByteArray(empty).is_empty());
}

TEST_F(PackedMethodsTest, EncodeEveryWidthRoundTrips) {
	struct Case {
		const char *encoder;
		const char *decoder;
		int width;
		int64_t value;
		int64_t read_back;
	} cases[] = {
		{ "encode_u8", "decode_u8", 1, 256 + 7, 7 },
		{ "encode_s8", "decode_s8", 1, -1, -1 },
		{ "encode_u16", "decode_u16", 2, 0x12345, 0x2345 },
		{ "encode_s16", "decode_s16", 2, -2, -2 },
		{ "encode_u32", "decode_u32", 4, 0x1FFFFFFFFLL, 0xFFFFFFFFLL },
		{ "encode_s32", "decode_s32", 4, -123456, -123456 },
		{ "encode_u64", "decode_u64", 8, INT64_MIN, INT64_MIN },
		{ "encode_s64", "decode_s64", 8, -3, -3 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.encoder);
		for (int64_t offset : { int64_t(0), int64_t(3), int64_t(11 - c.width) }) {
			Variant v = PackedByteArray(bytes({ 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9 }));
			const PackedByteArray shared = v;
			Variant ret = int64_t(77);
			Callable::CallError error;
			const Variant args[] = { offset, c.value };
			const Variant *ptrs[] = { &args[0], &args[1] };
			v.callp(c.encoder, ptrs, 2, ret, error);
			EXPECT_TRUE(ret.hash_compare(Variant(int64_t(77)))); // an encoder leaves the result as passed
			EXPECT_EQ(int64_t(call(v, c.decoder, { offset })), c.read_back);
			// Only the W bytes changed, and only in this array.
			const PackedByteArray after = v;
			for (int i = 0; i < 11; i++) {
				if (i < offset || i >= offset + c.width) {
					EXPECT_EQ(after[i], 9);
				}
			}
			EXPECT_EQ(shared[offset], 9);
		}
		Variant v = bytes({ 1, 2, 3 });
		const PackedByteArray shared = v;
		ErrorCapture capture;
		call(v, c.encoder, { int64_t(4 - c.width), c.value });
		call(v, c.encoder, { int64_t(-1), c.value });
		if (c.width > 1) {
			EXPECT_EQ(capture.reports.size(), 2u);
			EXPECT_EQ(capture.reports[0].error, "Condition \"p_offset < 0 || p_offset > int64_t(size) - " + std::to_string(c.width) + "\" is true.");
			EXPECT_EQ(PackedByteArray(v).ptr(), shared.ptr()); // a failed encode copies nothing
		}
	}
	Variant v = bytes({ 0, 0 });
	call(v, "encode_u16", { int64_t(0), int64_t(0x12345) });
	EXPECT_EQ(PackedByteArray(v), bytes({ 0x45, 0x23 }));
	Variant d = PackedByteArray(bytes({ 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
	call(d, "encode_double", { int64_t(1), 0.1 });
	EXPECT_EQ(double(call(d, "decode_double", { int64_t(1) })), 0.1);
	call(d, "encode_float", { int64_t(5), 0.1 });
	EXPECT_EQ(double(call(d, "decode_float", { int64_t(5) })), double(0.1f));
}

TEST_F(PackedMethodsTest, HalfPrecisionMatchesIeeeBinary16) {
	std::ifstream in(std::string(ORMEL_TEST_DATA_DIR) + "/packed_methods/half_cases.txt");
	ASSERT_TRUE(in.good());
	std::string dbits, hbits;
	int count = 0;
	while (in >> dbits >> hbits) {
		const uint64_t bits = std::stoull(dbits, nullptr, 16);
		const uint16_t expected = uint16_t(std::stoul(hbits, nullptr, 16));
		double value;
		memcpy(&value, &bits, sizeof(value));
		ASSERT_EQ(packed_half_from_double(value), expected) << dbits;
		// Decoding gives that half exactly.
		const float back = packed_half_to_float(expected);
		if ((expected & 0x7C00) != 0x7C00) {
			const double step = std::ldexp(1.0, -24);
			EXPECT_EQ(std::fmod(std::fabs(double(back)), step), 0.0);
			EXPECT_EQ(packed_half_from_double(back), expected);
		}
		count++;
	}
	EXPECT_GT(count, 400);
	// Through the methods, including NaN (no reference in the table).
	struct Case {
		double value;
		int lo, hi;
	} cases[] = { { 1.0, 0x00, 0x3C }, { 70000.0, 0x00, 0x7C }, { 65504.0, 0xFF, 0x7B }, { std::ldexp(1.0, -14), 0x00, 0x04 },
		{ std::ldexp(1.0, -24), 0x01, 0x00 }, { -0.0, 0x00, 0x80 }, { std::numeric_limits<double>::quiet_NaN(), 0xFF, 0x7F } };
	for (const Case &c : cases) {
		Variant v = bytes({ 7, 7, 7 });
		call(v, "encode_half", { int64_t(1), c.value });
		EXPECT_EQ(PackedByteArray(v), bytes({ 7, c.lo, c.hi })) << c.value;
	}
	struct Decode {
		int lo, hi;
		double expected;
	} decodes[] = { { 0x01, 0x00, std::ldexp(1.0, -24) }, { 0x00, 0x7C, INFINITY }, { 0x00, 0xFC, -INFINITY }, { 0xFF, 0x7B, 65504.0 }, { 0x00, 0x3C, 1.0 } };
	for (const Decode &d : decodes) {
		Variant v = bytes({ d.lo, d.hi });
		EXPECT_EQ(double(call(v, "decode_half", { int64_t(0) })), d.expected);
	}
}

// ---------------------------------------------------------------------------
// Text and hex.
// ---------------------------------------------------------------------------

TEST_F(PackedMethodsTest, TextDecoding) {
	struct Case {
		PackedByteArray data;
		const char *method;
		String expected;
	} cases[] = {
		{ bytes({ 0x41, 0x00, 0x42 }), "get_string_from_ascii", String("A") },
		{ bytes({ 0x41, 0x00, 0x42 }), "get_string_from_utf8", String("A") },
		{ bytes({ 0xE9 }), "get_string_from_ascii", String() + char32_t(0xE9) },
		{ bytes({ 0xEF, 0xBB, 0xBF, 0x41 }), "get_string_from_utf8", String("A") },
		{ bytes({ 0x41, 0x00, 0x42, 0x00, 0x43 }), "get_string_from_utf16", String("AB") },
		{ bytes({ 0xFE, 0xFF, 0x00, 0x41 }), "get_string_from_utf16", String("A") },
		{ bytes({ 0xFF, 0xFE, 0x41, 0x00 }), "get_string_from_utf16", String("A") },
		{ bytes({ 0x41, 0, 0, 0, 0x42, 0, 0, 0, 0x43 }), "get_string_from_utf32", String("AB") },
		{ bytes({ 0x41, 0, 0, 0, 0x42, 0, 0, 0, 0x43 }), "get_string_from_wchar", String("AB") },
		{ bytes({ 0x00, 0x0F, 0xA0, 0xFF }), "hex_encode", String("000fa0ff") },
		{ PackedByteArray(), "get_string_from_utf8", String() },
		{ PackedByteArray(), "get_string_from_multibyte_char", String() },
		{ PackedByteArray(), "hex_encode", String() },
	};
	for (const Case &c : cases) {
		Variant v = c.data;
		EXPECT_EQ(String(call(v, c.method, {})), c.expected) << c.method;
	}
	// Malformed input: each bad sequence becomes U+FFFD (the readers report it).
	Variant bad = bytes({ 0xE9 });
	EXPECT_EQ(String(call(bad, "get_string_from_utf8", {})), String() + char32_t(0xFFFD));
	Variant nul = bytes({ 0x41, 0, 0, 0, 0, 0, 0, 0, 0x42, 0, 0, 0 });
	EXPECT_EQ(String(call(nul, "get_string_from_utf32", {})), String("A") + char32_t(0xFFFD) + String("B"));
	EXPECT_EQ(String(call(nul, "get_string_from_wchar", {})), String(call(nul, "get_string_from_utf32", {})));
}

// ---------------------------------------------------------------------------
// Compression.
// ---------------------------------------------------------------------------

PackedByteArray sample_text(int p_size) {
	PackedByteArray data;
	const char *words = "the quick brown fox jumps over the lazy dog ";
	for (int i = 0; i < p_size; i++) {
		data.push_back(uint8_t(words[(i * 7 + i / 13) % 44]));
	}
	return data;
}

TEST_F(PackedMethodsTest, CompressionRoundTripsPerMode) {
	const PackedByteArray data = sample_text(5000);
	for (int mode : { Compression::MODE_FASTLZ, Compression::MODE_DEFLATE, Compression::MODE_ZSTD, Compression::MODE_GZIP }) {
		SCOPED_TRACE(mode);
		Variant v = data;
		Variant packed = call(v, "compress", { int64_t(mode) });
		ASSERT_FALSE(PackedByteArray(packed).is_empty());
		EXPECT_LT(PackedByteArray(packed).size(), data.size());
		EXPECT_EQ(PackedByteArray(call(packed, "decompress", { int64_t(data.size()), int64_t(mode) })), data);
		if (mode == Compression::MODE_DEFLATE || mode == Compression::MODE_GZIP) {
			EXPECT_EQ(PackedByteArray(call(packed, "decompress_dynamic", { int64_t(-1), int64_t(mode) })), data);
			ErrorCapture capture;
			EXPECT_TRUE(PackedByteArray(call(packed, "decompress_dynamic", { int64_t(100), int64_t(mode) })).is_empty());
			EXPECT_TRUE(capture.has("Decompression failed."));
		} else {
			ErrorCapture capture;
			EXPECT_TRUE(PackedByteArray(call(packed, "decompress_dynamic", { int64_t(-1), int64_t(mode) })).is_empty());
			EXPECT_TRUE(capture.has("Decompression failed."));
		}
	}
	// The default mode is FastLZ.
	Variant v = data;
	Variant fastlz = call(v, "compress", {});
	EXPECT_EQ(PackedByteArray(call(fastlz, "decompress", { int64_t(data.size()) })), data);
	// Empty input and refused modes give empty arrays.
	Variant empty = PackedByteArray();
	{
		ErrorCapture capture;
		EXPECT_TRUE(PackedByteArray(call(empty, "compress", { int64_t(1) })).is_empty());
		EXPECT_TRUE(capture.reports.empty());
	}
	ErrorCapture capture;
	EXPECT_TRUE(PackedByteArray(call(v, "compress", { int64_t(Compression::MODE_BROTLI) })).is_empty());
	EXPECT_TRUE(PackedByteArray(call(v, "compress", { int64_t(7) })).is_empty());
	EXPECT_TRUE(PackedByteArray(call(empty, "decompress", { int64_t(0) })).is_empty());
	EXPECT_TRUE(capture.has("Decompression buffer size must be greater than zero."));
	EXPECT_TRUE(PackedByteArray(call(empty, "decompress", { int64_t(10) })).is_empty());
	EXPECT_TRUE(capture.has("Compressed buffer size must be greater than zero."));
}

TEST_F(PackedMethodsTest, DecompressionIsCapped) {
	const int64_t saved = packed_byte_array_decompress_cap;
	packed_byte_array_decompress_cap = 64 * 1024;
	// A "bomb": 200 KiB of zeros compress to a few hundred bytes.
	PackedByteArray zeros;
	zeros.resize(200 * 1024);
	Variant z = zeros;
	for (int mode : { Compression::MODE_DEFLATE, Compression::MODE_GZIP }) {
		Variant packed = call(z, "compress", { int64_t(mode) });
		ASSERT_LT(PackedByteArray(packed).size(), 2000);
		ErrorCapture capture;
		// No maximum (or a maximum past the cap) stops at the cap.
		EXPECT_TRUE(PackedByteArray(call(packed, "decompress_dynamic", { int64_t(-1), int64_t(mode) })).is_empty());
		EXPECT_TRUE(PackedByteArray(call(packed, "decompress_dynamic", { int64_t(1) << 40, int64_t(mode) })).is_empty());
		EXPECT_TRUE(capture.has("Decompression failed."));
		// A buffer size past the cap is refused before anything is allocated.
		EXPECT_TRUE(PackedByteArray(call(packed, "decompress", { int64_t(200 * 1024), int64_t(mode) })).is_empty());
		EXPECT_TRUE(PackedByteArray(call(packed, "decompress", { int64_t(1) << 50, int64_t(mode) })).is_empty());
		EXPECT_TRUE(capture.has("Decompression buffer size exceeds the limit (packed_byte_array_decompress_cap)."));
	}
	packed_byte_array_decompress_cap = saved;
	EXPECT_EQ(saved, int64_t(256) << 20);
}

// ---------------------------------------------------------------------------
// Marshalled values, reinterpretation, byte swapping.
// ---------------------------------------------------------------------------

TEST_F(PackedMethodsTest, VariantEncoding) {
	const Variant values[] = { int64_t(7), String("hello"), Vector3(1, 2, 3), PackedInt32Array{ 1, 2 }, Variant() };
	for (const Variant &value : values) {
		PackedByteArray data;
		data.resize(64);
		Variant v = data;
		const int64_t n = int64_t(call(v, "encode_var", { int64_t(3), value }));
		ASSERT_GT(n, 0);
		EXPECT_EQ(int64_t(call(v, "decode_var_size", { int64_t(3) })), n);
		EXPECT_TRUE(bool(call(v, "has_encoded_var", { int64_t(3) })));
		EXPECT_TRUE(call(v, "decode_var", { int64_t(3) }).hash_compare(value));
	}
	// An int64 7 needs 8 bytes (header + 32-bit payload).
	PackedByteArray twelve;
	twelve.resize(12);
	Variant v = twelve;
	EXPECT_EQ(int64_t(call(v, "encode_var", { int64_t(8), int64_t(7) })), -1);
	EXPECT_EQ(PackedByteArray(v), twelve);
	EXPECT_EQ(int64_t(call(v, "encode_var", { int64_t(4), int64_t(7) })), 8);
	ErrorCapture capture;
	EXPECT_EQ(int64_t(call(v, "encode_var", { int64_t(-1), int64_t(7) })), -1);
	EXPECT_TRUE(capture.has("Condition \"p_offset < 0\" is true. Returning: -1"));
	Variant empty = PackedByteArray();
	EXPECT_EQ(call(empty, "decode_var", { int64_t(0) }).get_type(), Variant::NIL);
	EXPECT_FALSE(bool(call(empty, "has_encoded_var", { int64_t(0) })));
	EXPECT_EQ(int64_t(call(empty, "decode_var_size", { int64_t(0) })), 0);
	EXPECT_EQ(int64_t(call(v, "decode_var_size", { int64_t(100) })), 0);
}

TEST_F(PackedMethodsTest, Reinterpretation) {
	Variant v = bytes({ 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF });
	EXPECT_EQ(PackedInt32Array(call(v, "to_int32_array", {})), (PackedInt32Array{ 1, -1 }));
	EXPECT_EQ(PackedInt64Array(call(v, "to_int64_array", {})), (PackedInt64Array{ int64_t(0xFFFFFFFF00000001ULL) }));
	// Round trips with to_byte_array.
	const PackedVector3Array v3 = { Vector3(1, 2, 3), Vector3(-4, 5.5f, 0) };
	Variant a = v3;
	Variant b = call(a, "to_byte_array", {});
	EXPECT_EQ(PackedVector3Array(call(b, "to_vector3_array", {})), v3);
	const PackedColorArray colors = { Color(0.1f, 0.2f, 0.3f, 0.4f) };
	Variant c = colors;
	Variant cb = call(c, "to_byte_array", {});
	EXPECT_EQ(PackedColorArray(call(cb, "to_color_array", {})), colors);
	{
		ErrorCapture capture;
		Variant five = bytes({ 1, 2, 3, 4, 5 });
		EXPECT_TRUE(PackedInt32Array(call(five, "to_int32_array", {})).is_empty());
		EXPECT_TRUE(capture.has("PackedByteArray size must be a multiple of 4 (size of 32-bit integer) to convert to PackedInt32Array."));
		PackedByteArray sixteen;
		sixteen.resize(16);
		Variant s = sixteen;
		EXPECT_TRUE(PackedVector3Array(call(s, "to_vector3_array", {})).is_empty());
		EXPECT_TRUE(capture.has("PackedByteArray size must be a multiple of 12 (size of Vector3) to convert to PackedVector3Array."));
		EXPECT_EQ(capture.reports.back().function, "func_PackedByteArray_decode_vector3_array");
	}
	ErrorCapture capture;
	Variant empty = PackedByteArray();
	EXPECT_TRUE(PackedFloat64Array(call(empty, "to_float64_array", {})).is_empty());
	EXPECT_TRUE(capture.reports.empty());
}

// Every reinterpreter on a byte count one past a whole number of elements:
// its own report name, condition and message, and an empty result.
TEST_F(PackedMethodsTest, ReinterpretationReports) {
	const struct Case {
		const char *method;
		int element_size;
		const char *function;
		const char *condition;
		const char *message;
	} cases[] = {
		{ "to_int32_array", 4, "func_PackedByteArray_decode_s32_array", "Condition \"size % sizeof(int32_t)\" is true. Returning: dest", "PackedByteArray size must be a multiple of 4 (size of 32-bit integer) to convert to PackedInt32Array." },
		{ "to_int64_array", 8, "func_PackedByteArray_decode_s64_array", "Condition \"size % sizeof(int64_t)\" is true. Returning: dest", "PackedByteArray size must be a multiple of 8 (size of 64-bit integer) to convert to PackedInt64Array." },
		{ "to_float32_array", 4, "func_PackedByteArray_decode_float_array", "Condition \"size % sizeof(float)\" is true. Returning: dest", "PackedByteArray size must be a multiple of 4 (size of 32-bit float) to convert to PackedFloat32Array." },
		{ "to_float64_array", 8, "func_PackedByteArray_decode_double_array", "Condition \"size % sizeof(double)\" is true. Returning: dest", "PackedByteArray size must be a multiple of 8 (size of 64-bit double) to convert to PackedFloat64Array." },
		{ "to_vector2_array", 8, "func_PackedByteArray_decode_vector2_array", "Condition \"size % sizeof(Vector2)\" is true. Returning: dest", "PackedByteArray size must be a multiple of 8 (size of Vector2) to convert to PackedVector2Array." },
		{ "to_vector3_array", 12, "func_PackedByteArray_decode_vector3_array", "Condition \"size % sizeof(Vector3)\" is true. Returning: dest", "PackedByteArray size must be a multiple of 12 (size of Vector3) to convert to PackedVector3Array." },
		{ "to_vector4_array", 16, "func_PackedByteArray_decode_vector4_array", "Condition \"size % sizeof(Vector4)\" is true. Returning: dest", "PackedByteArray size must be a multiple of 16 (size of Vector4) to convert to PackedVector4Array." },
		{ "to_color_array", 16, "func_PackedByteArray_decode_color_array", "Condition \"size % sizeof(Color)\" is true. Returning: dest", "PackedByteArray size must be a multiple of 16 (size of Color variant) to convert to PackedColorArray." },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.method);
		PackedByteArray data;
		data.resize(2 * c.element_size);
		Variant whole = data;
		EXPECT_EQ(Array(call(whole, c.method, {})).size(), 2);
		data.push_back(0);
		Variant ragged = data;
		ErrorCapture capture;
		const Variant empty = call(ragged, c.method, {});
		EXPECT_EQ(empty.get_type(), Variant::get_builtin_method_return_type(Variant::PACKED_BYTE_ARRAY, c.method));
		EXPECT_EQ(Array(empty).size(), 0);
		ASSERT_EQ(capture.reports.size(), 1u);
		EXPECT_EQ(capture.reports[0].function, c.function);
		EXPECT_EQ(capture.reports[0].error, c.condition);
		EXPECT_EQ(capture.reports[0].message, c.message);
	}
}

TEST_F(PackedMethodsTest, ByteSwapping) {
	Variant a = bytes({ 1, 2, 3, 4, 5 });
	call(a, "bswap16", {});
	EXPECT_EQ(PackedByteArray(a), bytes({ 2, 1, 4, 3, 5 }));
	Variant b = bytes({ 0, 1, 2, 3, 4, 5 });
	call(b, "bswap32", { int64_t(1), int64_t(1) });
	EXPECT_EQ(PackedByteArray(b), bytes({ 0, 4, 3, 2, 1, 5 }));
	Variant c = bytes({ 1, 2, 3, 4, 5, 6, 7, 8, 9 });
	call(c, "bswap64", { int64_t(1) });
	EXPECT_EQ(PackedByteArray(c), bytes({ 1, 9, 8, 7, 6, 5, 4, 3, 2 }));
	ErrorCapture capture;
	Variant seven = bytes({ 1, 2, 3, 4, 5, 6, 7 });
	call(seven, "bswap64", {});
	EXPECT_TRUE(capture.has("Condition \"p_offset < 0 || p_offset > int64_t(sz) - 8\" is true."));
	Variant five = bytes({ 1, 2, 3, 4, 5 });
	call(five, "bswap16", { int64_t(0), int64_t(3) });
	EXPECT_TRUE(capture.has("Condition \"p_count > floor((sz - p_offset) / 2)\" is true."));
	EXPECT_EQ(PackedByteArray(five), bytes({ 1, 2, 3, 4, 5 }));
	const size_t reports = capture.reports.size();
	Variant empty = PackedByteArray();
	call(empty, "bswap64", { int64_t(-5) });
	call(five, "bswap32", { int64_t(99), int64_t(0) });
	EXPECT_EQ(capture.reports.size(), reports);
}

} // namespace
