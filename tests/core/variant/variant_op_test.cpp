// The Variant operator table: its shape (slots per operator, result types,
// lookups and names), the values every family computes in all three forms,
// the failures of the generic form, and the guarded edge cases.

#include "core/object/class_db_bind.h"
#include "core/object/object_test_classes.h"
#include "core/report_capture.h"
#include "core/variant/variant_traits.h"
#include "core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using V = Variant;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr float NaNf = std::numeric_limits<float>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

/// The generic form through `Variant::evaluate`.
Variant eval(Variant::Operator p_op, const Variant &p_a, const Variant &p_b, bool *r_valid = nullptr) {
	Variant result;
	bool valid = false;
	Variant::evaluate(p_op, p_a, p_b, result, valid);
	if (r_valid != nullptr) {
		*r_valid = valid;
	}
	return result;
}

/// A value of type `p_type` holding the type's default.
Variant default_of(Variant::Type p_type) {
	return variant_visit_type(p_type, []<class T>() -> Variant {
		if constexpr (std::is_void_v<T> || std::is_same_v<T, VariantNil>) {
			return Variant();
		} else if constexpr (std::is_same_v<T, VariantObject>) {
			return Variant(static_cast<const Object *>(nullptr));
		} else {
			return Variant(T());
		}
	});
}

/// The address of the raw value a pointer evaluator reads for `p_value`.
void *raw(Variant &p_value) {
	return variant_visit_type(p_value.get_type(), [&]<class T>() -> void * {
		if constexpr (std::is_void_v<T> || std::is_same_v<T, VariantNil>) {
			return nullptr;
		} else if constexpr (std::is_same_v<T, VariantObject>) {
			return &VariantObjectStorage::get(p_value);
		} else {
			return const_cast<void *>(static_cast<const void *>(&VariantTraits<T>::get(p_value)));
		}
	});
}

/// Same type and same value, NaN components matching.
::testing::AssertionResult same(const Variant &p_actual, const Variant &p_expected) {
	if (p_actual.get_type() == p_expected.get_type() && p_actual.equals_for_hash(p_expected, 0, true)) {
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << "got " << p_actual.stringify().utf8().get_data() << " ("
										 << Variant::get_type_name(p_actual.get_type()).utf8().get_data() << "), expected "
										 << p_expected.stringify().utf8().get_data() << " ("
										 << Variant::get_type_name(p_expected.get_type()).utf8().get_data() << ")";
}

struct Case {
	Variant::Operator op;
	Variant a;
	Variant b;
	Variant expected;
};

/// Runs one case through the generic, validated and pointer forms.
void expect_all_forms(const Case &p_case) {
	SCOPED_TRACE(std::string(Variant::get_operator_name(p_case.op).utf8().get_data()) + " " +
			p_case.a.stringify().utf8().get_data() + ", " + p_case.b.stringify().utf8().get_data());
	bool valid = false;
	const Variant generic = eval(p_case.op, p_case.a, p_case.b, &valid);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(same(generic, p_case.expected)) << "generic";

	const Variant::Type return_type = Variant::get_operator_return_type(p_case.op, p_case.a.get_type(), p_case.b.get_type());
	ASSERT_EQ(return_type, p_case.expected.get_type());
	Variant validated = default_of(return_type);
	Variant::get_validated_operator_evaluator(p_case.op, p_case.a.get_type(), p_case.b.get_type())(&p_case.a, &p_case.b, &validated);
	EXPECT_TRUE(same(validated, p_case.expected)) << "validated";

	Variant a = p_case.a;
	Variant b = p_case.b;
	Variant pointer = default_of(return_type);
	Variant::get_ptr_operator_evaluator(p_case.op, a.get_type(), b.get_type())(raw(a), raw(b), raw(pointer));
	EXPECT_TRUE(same(pointer, p_case.expected)) << "pointer";
}

void expect_cases(std::initializer_list<Case> p_cases) {
	for (const Case &c : p_cases) {
		expect_all_forms(c);
	}
}

Array array_of(std::initializer_list<Variant> p_values) {
	Array out;
	for (const Variant &v : p_values) {
		out.push_back(v);
	}
	return out;
}

} // namespace

// ---------------------------------------------------------------------------
// Table shape.
// ---------------------------------------------------------------------------

TEST(VariantOpTable, SlotCountsPerOperator) {
	ensure_variant_tables();
	const int expected[Variant::OP_MAX] = { 119, 119, 15, 14, 15, 14, 27, 12, 74, 33, 11, 11, 85, 4, 1, 1, 1, 1, 1, 1, 24, 25, 24, 39, 100 };
	int total = 0;
	for (int op = 0; op < Variant::OP_MAX; op++) {
		int count = 0;
		for (int a = 0; a < Variant::VARIANT_MAX; a++) {
			for (int b = 0; b < Variant::VARIANT_MAX; b++) {
				const auto o = Variant::Operator(op);
				const auto ta = Variant::Type(a);
				const auto tb = Variant::Type(b);
				const bool defined = Variant::get_operator_return_type(o, ta, tb) != Variant::NIL;
				// A slot is defined exactly when its evaluators exist.
				EXPECT_EQ(defined, Variant::get_validated_operator_evaluator(o, ta, tb) != nullptr);
				EXPECT_EQ(defined, Variant::get_ptr_operator_evaluator(o, ta, tb) != nullptr);
				count += defined ? 1 : 0;
			}
		}
		EXPECT_EQ(count, expected[op]) << Variant::get_operator_name(Variant::Operator(op)).utf8().get_data();
		total += count;
	}
	EXPECT_EQ(total, 771);
}

TEST(VariantOpTable, ResultTypes) {
	ensure_variant_tables();
	struct Row {
		Variant::Operator op;
		Variant::Type a, b, result;
	};
	const Row rows[] = {
		{ V::OP_EQUAL, V::INT, V::FLOAT, V::BOOL },
		{ V::OP_EQUAL, V::INT, V::STRING, V::NIL },
		{ V::OP_EQUAL, V::VECTOR2, V::VECTOR2I, V::NIL },
		{ V::OP_EQUAL, V::ARRAY, V::PACKED_INT32_ARRAY, V::NIL },
		{ V::OP_NOT_EQUAL, V::NIL, V::PACKED_VECTOR4_ARRAY, V::BOOL },
		{ V::OP_ADD, V::NIL, V::NIL, V::NIL },
		{ V::OP_ADD, V::INT, V::FLOAT, V::FLOAT },
		{ V::OP_ADD, V::STRING_NAME, V::STRING_NAME, V::STRING },
		{ V::OP_ADD, V::STRING, V::VECTOR2, V::NIL },
		{ V::OP_ADD, V::ARRAY, V::PACKED_BYTE_ARRAY, V::NIL },
		{ V::OP_LESS, V::BOOL, V::BOOL, V::BOOL },
		{ V::OP_LESS_EQUAL, V::BOOL, V::BOOL, V::NIL },
		{ V::OP_LESS, V::STRING, V::STRING_NAME, V::NIL },
		{ V::OP_MULTIPLY, V::FLOAT, V::VECTOR2I, V::VECTOR2 },
		{ V::OP_MULTIPLY, V::INT, V::VECTOR2I, V::VECTOR2I },
		{ V::OP_MULTIPLY, V::INT, V::TRANSFORM2D, V::NIL },
		{ V::OP_MULTIPLY, V::TRANSFORM3D, V::PACKED_VECTOR3_ARRAY, V::PACKED_VECTOR3_ARRAY },
		{ V::OP_MULTIPLY, V::PROJECTION, V::FLOAT, V::NIL },
		{ V::OP_DIVIDE, V::VECTOR4I, V::FLOAT, V::VECTOR4 },
		{ V::OP_DIVIDE, V::INT, V::VECTOR2, V::NIL },
		{ V::OP_MODULE, V::STRING, V::CALLABLE, V::STRING },
		{ V::OP_MODULE, V::STRING_NAME, V::NIL, V::STRING },
		{ V::OP_MODULE, V::FLOAT, V::FLOAT, V::NIL },
		{ V::OP_MODULE, V::VECTOR2, V::INT, V::NIL },
		{ V::OP_POWER, V::INT, V::INT, V::INT },
		{ V::OP_AND, V::NIL, V::NIL, V::NIL },
		{ V::OP_OR, V::NIL, V::NIL, V::BOOL },
		{ V::OP_NEGATE, V::PLANE, V::NIL, V::PLANE },
		{ V::OP_NEGATE, V::PLANE, V::INT, V::NIL },
		{ V::OP_NOT, V::CALLABLE, V::NIL, V::BOOL },
		{ V::OP_BIT_NEGATE, V::INT, V::NIL, V::INT },
		{ V::OP_IN, V::VECTOR2I, V::PACKED_INT32_ARRAY, V::NIL },
		{ V::OP_IN, V::STRING, V::NODE_PATH, V::NIL },
		{ V::OP_IN, V::PROJECTION, V::DICTIONARY, V::BOOL },
		{ V::OP_IN, V::FLOAT, V::PACKED_BYTE_ARRAY, V::BOOL },
	};
	for (const Row &row : rows) {
		EXPECT_EQ(Variant::get_operator_return_type(row.op, row.a, row.b), row.result)
				<< row.op << " " << row.a << " " << row.b;
	}
}

TEST(VariantOpTable, NamesAndBadArguments) {
	ensure_variant_tables();
	EXPECT_EQ(Variant::get_operator_name(V::OP_NEGATE), "unary-");
	EXPECT_EQ(Variant::get_operator_name(V::OP_BIT_OR), "|");
	EXPECT_EQ(Variant::get_operator_name(V::OP_IN), "in");
	{
		ReportCapture capture;
		EXPECT_EQ(Variant::get_operator_name(V::Operator(25)), "");
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_NE(capture.errors[0].find("p_op"), std::string::npos);
		EXPECT_NE(capture.errors[0].find("OP_MAX"), std::string::npos);
	}
	{
		ReportCapture capture;
		EXPECT_EQ(Variant::get_operator_return_type(V::OP_ADD, V::INT, V::Type(39)), V::NIL);
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_NE(capture.errors[0].find("p_type_b"), std::string::npos);
		EXPECT_EQ(Variant::get_ptr_operator_evaluator(V::Operator(-1), V::INT, V::INT), nullptr);
	}
	// Out-of-range operators leave the outputs untouched.
	for (int op : { -1, 25 }) {
		ReportCapture capture;
		Variant result = "kept";
		bool valid = true;
		Variant::evaluate(V::Operator(op), Variant(1), Variant(2), result, valid);
		EXPECT_TRUE(valid);
		EXPECT_EQ(String(result), "kept");
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_NE(capture.errors[0].find("p_op"), std::string::npos);
	}
}

TEST(VariantOpTable, UndefinedCombinationIsInvalidAndNil) {
	ensure_variant_tables();
	ReportCapture capture;
	Variant result = "held";
	bool valid = true;
	Variant::evaluate(V::OP_ADD, Variant(), Variant(), result, valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(result.get_type(), V::NIL);
	for (const auto &[a, b] : { std::pair{ Variant(1), Variant("1") }, std::pair{ Variant(Vector2(1, 2)), Variant(Vector2i(1, 2)) } }) {
		EXPECT_EQ(eval(V::OP_EQUAL, a, b, &valid).get_type(), V::NIL);
		EXPECT_FALSE(valid);
	}
	EXPECT_EQ(capture.count(), 0u); // Reporting is the caller's business.
}

TEST(VariantOpTable, ResultMayBeAnOperand) {
	ensure_variant_tables();
	Variant x = 5;
	bool valid = false;
	Variant::evaluate(V::OP_EQUAL, x, Variant(5), x, valid);
	EXPECT_TRUE(same(x, Variant(true)));
	Variant s = "ab";
	Variant::evaluate(V::OP_ADD, s, s, s, valid);
	EXPECT_EQ(String(s), "abab");
	Variant t = Transform3D(Basis(), Vector3(1, 2, 3));
	Variant::evaluate(V::OP_MULTIPLY, t, t, t, valid);
	EXPECT_TRUE(same(t, Variant(Transform3D(Basis(), Vector3(2, 4, 6)))));
	Variant arr = array_of({ 1 });
	Variant::evaluate(V::OP_IN, Variant(1), arr, arr, valid);
	EXPECT_TRUE(same(arr, Variant(true)));
	// The validated Array join builds its result before it stores it.
	Variant joined = array_of({ 1, 2 });
	Variant::get_validated_operator_evaluator(V::OP_ADD, V::ARRAY, V::ARRAY)(&joined, &joined, &joined);
	EXPECT_TRUE(same(joined, Variant(array_of({ 1, 2, 1, 2 }))));
	Variant packed = PackedInt32Array({ 1 });
	Variant::get_validated_operator_evaluator(V::OP_ADD, V::PACKED_INT32_ARRAY, V::PACKED_INT32_ARRAY)(&packed, &packed, &packed);
	EXPECT_TRUE(same(packed, Variant(PackedInt32Array({ 1, 1 }))));
}

// ---------------------------------------------------------------------------
// Equality.
// ---------------------------------------------------------------------------

TEST(VariantOpEquality, Values) {
	ensure_variant_tables();
	expect_cases({
			{ V::OP_EQUAL, NaN, NaN, false },
			{ V::OP_NOT_EQUAL, NaN, NaN, true },
			{ V::OP_EQUAL, Vector2(NaNf, 0), Vector2(NaNf, 0), false },
			{ V::OP_EQUAL, 0.0, -0.0, true },
			{ V::OP_EQUAL, 1, 1.0, true },
			{ V::OP_EQUAL, int64_t(9007199254740993), 9007199254740992.0, true },
			{ V::OP_EQUAL, Variant(), Variant(), true },
			{ V::OP_EQUAL, Variant(), 0, false },
			{ V::OP_EQUAL, Array(), Variant(), false },
			{ V::OP_NOT_EQUAL, Variant(), String(), true },
			{ V::OP_EQUAL, String(), StringName(), true },
			{ V::OP_EQUAL, StringName("ab"), "ab", true },
			{ V::OP_EQUAL, array_of({ 1 }), array_of({ 1.0 }), false },
			{ V::OP_EQUAL, array_of({ NaN }), array_of({ NaN }), false },
			{ V::OP_EQUAL, array_of({ Vector2(NaNf, 0) }), array_of({ Vector2(NaNf, 0) }), true },
			{ V::OP_EQUAL, PackedByteArray(), PackedByteArray(), true },
			{ V::OP_EQUAL, PackedFloat32Array({ 1, NaNf }), PackedFloat32Array({ 1, NaNf }), false },
			{ V::OP_EQUAL, PackedStringArray({ "a" }), PackedStringArray({ "a" }), true },
			{ V::OP_EQUAL, Quaternion(0, 0, 0, 1), Quaternion(0, 0, 0, -1), false },
			{ V::OP_EQUAL, Callable(), Callable(), true },
			{ V::OP_EQUAL, true, true, true },
			{ V::OP_NOT_EQUAL, Rect2i(1, 2, 3, 4), Rect2i(1, 2, 3, 5), true },
	});
	Dictionary a;
	a.set("x", 1);
	a.set("y", 2);
	Dictionary b;
	b.set("y", 2);
	b.set("x", 1);
	Dictionary c;
	c.set("x", 1.0);
	c.set("y", 2);
	expect_cases({ { V::OP_EQUAL, a, b, true }, { V::OP_EQUAL, a, c, false } });
	// Equal dictionaries hash alike whatever their insertion order.
	EXPECT_EQ(Variant(a).hash(), Variant(b).hash());
}

TEST(VariantOpEquality, PastTheDepthLimitNotEqual) {
	ensure_variant_tables();
	Array self;
	self.push_back(Variant(self));
	EXPECT_TRUE(same(eval(V::OP_EQUAL, self, self), Variant(true))); // Shared data: equal without descending.
	Array deep_a;
	Array deep_b;
	for (int i = 0; i < 110; i++) {
		deep_a = array_of({ deep_a });
		deep_b = array_of({ deep_b });
	}
	ReportCapture capture;
	EXPECT_TRUE(same(eval(V::OP_EQUAL, deep_a, deep_b), Variant(false)));
	EXPECT_TRUE(same(eval(V::OP_NOT_EQUAL, deep_a, deep_b), Variant(true)));
	ASSERT_FALSE(capture.errors.empty());
	EXPECT_EQ(capture.errors[0], "Max recursion reached");
	self.clear();
}

// ---------------------------------------------------------------------------
// Arithmetic.
// ---------------------------------------------------------------------------

TEST(VariantOpArithmetic, Values) {
	ensure_variant_tables();
	expect_cases({
			{ V::OP_DIVIDE, 7, 2, 3 },
			{ V::OP_DIVIDE, -7, 2, -3 },
			{ V::OP_MODULE, -7, 3, -1 },
			{ V::OP_MODULE, 7, -3, 1 },
			{ V::OP_MODULE, Vector2i(7, -7), 3, Vector2i(1, -1) },
			{ V::OP_ADD, INT64_MAX, 1, INT64_MIN },
			{ V::OP_ADD, Vector2i(INT32_MAX, 0), Vector2i(1, 0), Vector2i(INT32_MIN, 0) },
			{ V::OP_MULTIPLY, Vector2i(3, 4), 2.5, Vector2(7.5, 10) },
			{ V::OP_MULTIPLY, 2, Vector2i(3, 4), Vector2i(6, 8) },
			{ V::OP_MULTIPLY, Vector2i(3, 4), int64_t(0x100000002), Vector2i(6, 8) },
			{ V::OP_DIVIDE, Vector2i(8, 8), int64_t(4294967298), Vector2i(4, 4) },
			{ V::OP_DIVIDE, Vector2(4, 6), 0.0, Vector2(INFINITY, INFINITY) },
			{ V::OP_DIVIDE, 1.0, 0, Inf },
			{ V::OP_ADD, 1, 0.5, 1.5 },
			{ V::OP_SUBTRACT, Color(1, 1, 1, 1), Color(0.5, 0.25, 0, 1), Color(0.5, 0.75, 1, 0) },
			{ V::OP_MULTIPLY, Quaternion(1, 0, 0, 0), Quaternion(0, 1, 0, 0), Quaternion(0, 0, 1, 0) },
			{ V::OP_MULTIPLY, Quaternion(0, 0, 0, 1), Quaternion(0.1f, 0.2f, 0.3f, 0.9f), Quaternion(0.1f, 0.2f, 0.3f, 0.9f) },
			{ V::OP_MULTIPLY, Transform2D(Vector2(1, 0), Vector2(0, 1), Vector2(3, 4)), 2, Transform2D(Vector2(2, 0), Vector2(0, 2), Vector2(6, 8)) },
			{ V::OP_DIVIDE, Basis() * 4.0f, 2.0, Basis() * 2.0f },
			{ V::OP_NEGATE, Color(0.2f, 0.4f, 0.6f, 1.0f), Variant(), Color(1.0f - 0.2f, 1.0f - 0.4f, 1.0f - 0.6f, 0.0f) },
			{ V::OP_NEGATE, Plane(Vector3(0, 1, 0), 5), Variant(), Plane(Vector3(0, -1, 0), -5) },
			{ V::OP_NEGATE, INT64_MIN, Variant(), INT64_MIN },
			{ V::OP_POSITIVE, Vector3i(1, -2, 3), Variant(), Vector3i(1, -2, 3) },
			{ V::OP_POWER, 2, 10, 1024 },
			{ V::OP_POWER, 2, -1, 0 },
			{ V::OP_POWER, 3, 39, int64_t(4052555153018976256) },
			{ V::OP_POWER, 2, 63, INT64_MIN },
			{ V::OP_POWER, 0, -1, INT64_MIN },
			{ V::OP_POWER, 2, 0.5, 1.4142135623730951 },
	});
	const Variant neg_zero = eval(V::OP_NEGATE, 0.0, Variant());
	EXPECT_TRUE(std::signbit(double(neg_zero)));
	// Vector4 and Vector3 divide differently: by the reciprocal and directly.
	EXPECT_EQ(double(Vector4(eval(V::OP_DIVIDE, Vector4(5, 0, 0, 0), 3.0)).x), 1.6666667461395264);
	EXPECT_EQ(double(Vector3(eval(V::OP_DIVIDE, Vector3(5, 0, 0), 3.0)).x), 1.6666666269302368);
}

TEST(VariantOpArithmetic, GuardedDivisionsFailInTheGenericForm) {
	ensure_variant_tables();
	struct Row {
		Variant::Operator op;
		Variant a, b;
		const char *text;
	};
	const Row rows[] = {
		{ V::OP_DIVIDE, 1, 0, "Division by zero error" },
		{ V::OP_MODULE, 5, 0, "Modulo by zero error" },
		{ V::OP_DIVIDE, Vector2i(4, 6), Vector2i(2, 0), "Division by zero error" },
		{ V::OP_DIVIDE, Vector2i(4, 6), 0.0, "Division by zero error" },
		{ V::OP_DIVIDE, Vector2i(8, 8), int64_t(4294967296), "Division by zero error" },
		{ V::OP_MODULE, Vector4i(1, 2, 3, 4), Vector4i(1, 1, 0, 1), "Modulo by zero error" },
		{ V::OP_MODULE, Vector3i(1, 2, 3), int64_t(1) << 32, "Modulo by zero error" },
	};
	ReportCapture capture;
	for (const Row &row : rows) {
		Variant result = array_of({ 1 });
		bool valid = true;
		Variant::evaluate(row.op, row.a, row.b, result, valid);
		EXPECT_FALSE(valid);
		EXPECT_TRUE(same(result, Variant(row.text)));
	}
	EXPECT_EQ(capture.count(), 0u);
}

TEST(VariantOpArithmetic, OverflowingAndZeroDivisorsDoNotTrap) {
	ensure_variant_tables();
	// The generic form: the one quotient that does not fit wraps.
	expect_cases({
			{ V::OP_DIVIDE, INT64_MIN, -1, INT64_MIN },
			{ V::OP_MODULE, INT64_MIN, -1, 0 },
			{ V::OP_DIVIDE, Vector2i(INT32_MIN, 4), -1, Vector2i(INT32_MIN, -4) },
			{ V::OP_MODULE, Vector2i(INT32_MIN, 4), Vector2i(-1, 3), Vector2i(0, 1) },
	});
	// The unchecked forms with a zero divisor answer 0 instead of trapping.
	Variant a = 9;
	Variant zero = 0;
	Variant out = 7;
	Variant::get_validated_operator_evaluator(V::OP_DIVIDE, V::INT, V::INT)(&a, &zero, &out);
	EXPECT_EQ(int64_t(out), 0);
	Variant::get_ptr_operator_evaluator(V::OP_MODULE, V::INT, V::INT)(raw(a), raw(zero), raw(out));
	EXPECT_EQ(int64_t(out), 0);
	Variant v = Vector3i(1, 2, 3);
	Variant vz = Vector3i(1, 0, 1);
	Variant vout = Vector3i();
	Variant::get_validated_operator_evaluator(V::OP_MODULE, V::VECTOR3I, V::VECTOR3I)(&v, &vz, &vout);
	EXPECT_TRUE(same(vout, Variant(Vector3i(0, 0, 0))));
}

// ---------------------------------------------------------------------------
// Joins and formatting.
// ---------------------------------------------------------------------------

TEST(VariantOpJoin, TextArraysAndPackedArrays) {
	ensure_variant_tables();
	expect_cases({
			{ V::OP_ADD, "ab", StringName("cd"), "abcd" },
			{ V::OP_ADD, StringName("ab"), StringName("cd"), "abcd" },
			{ V::OP_ADD, String(), "x", "x" },
			{ V::OP_ADD, array_of({ 1, 2 }), array_of({ 3 }), array_of({ 1, 2, 3 }) },
			{ V::OP_ADD, PackedByteArray({ 1, 2 }), PackedByteArray({ 3 }), PackedByteArray({ 1, 2, 3 }) },
			{ V::OP_ADD, PackedVector3Array({ Vector3(1, 2, 3) }), PackedVector3Array(), PackedVector3Array({ Vector3(1, 2, 3) }) },
	});
	Array left = array_of({ 1 });
	Array right = array_of({ 2 });
	Array joined = eval(V::OP_ADD, left, right);
	joined.push_back(3);
	EXPECT_EQ(left.size(), 1);
	EXPECT_EQ(right.size(), 1);

	// Typing survives only when the left is typed and both typings match.
	Array ints_a(Array(), V::INT, StringName(), Variant());
	ints_a.push_back(1);
	Array ints_b(Array(), V::INT, StringName(), Variant());
	ints_b.push_back(2);
	Array floats(Array(), V::FLOAT, StringName(), Variant());
	EXPECT_EQ(Array(eval(V::OP_ADD, ints_a, ints_b)).get_typed_builtin(), uint32_t(V::INT));
	EXPECT_FALSE(Array(eval(V::OP_ADD, ints_a, array_of({ 2 }))).is_typed());
	EXPECT_FALSE(Array(eval(V::OP_ADD, array_of({ 1 }), ints_b)).is_typed());
	EXPECT_FALSE(Array(eval(V::OP_ADD, ints_a, floats)).is_typed());

	// Nested containers are shared, not duplicated.
	Array inner = array_of({ 1 });
	Array outer = eval(V::OP_ADD, array_of({ inner }), array_of({}));
	Array(outer[0]).push_back(2);
	EXPECT_EQ(inner.size(), 2);
}

TEST(VariantOpFormat, AllThreeForms) {
	ensure_variant_tables();
	expect_cases({
			{ V::OP_MODULE, "%s and %s", array_of({ "a", "b" }), "a and b" },
			{ V::OP_MODULE, "%d", 5, "5" },
			{ V::OP_MODULE, "abc", array_of({}), "abc" },
			{ V::OP_MODULE, String(), array_of({}), String() },
			{ V::OP_MODULE, StringName("%d"), 3, "3" },
			{ V::OP_MODULE, "%s", Variant(), "<null>" },
	});
	struct Row {
		Variant pattern, value;
		const char *error;
	};
	const Row failures[] = {
		{ "%s", array_of({}), "not enough arguments for format string" },
		{ "abc", 5, "not all arguments converted during string formatting" },
		{ String(), Variant(), "not all arguments converted during string formatting" },
		{ "100%%", 7, "not all arguments converted during string formatting" },
		{ "%s %s", "a", "not enough arguments for format string" },
		{ "%s %s", PackedByteArray({ 1, 2 }), "not enough arguments for format string" },
	};
	for (const Row &row : failures) {
		SCOPED_TRACE(String(row.pattern).utf8().get_data());
		bool valid = true;
		EXPECT_TRUE(same(eval(V::OP_MODULE, row.pattern, row.value, &valid), Variant(row.error)));
		EXPECT_FALSE(valid);

		// Validated: the pattern stays and the failure is reported.
		ReportCapture capture;
		Variant result = String();
		Variant::get_validated_operator_evaluator(V::OP_MODULE, row.pattern.get_type(), row.value.get_type())(&row.pattern, &row.value, &result);
		EXPECT_TRUE(same(result, Variant(String(row.pattern))));
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0], "String formatting error: " + std::string(row.error) + ".");
		EXPECT_EQ(capture.functions[0], "validated_evaluate");

		// Pointer: the error text, silently.
		Variant pattern = row.pattern;
		Variant value = row.value;
		Variant pointer = String();
		Variant::get_ptr_operator_evaluator(V::OP_MODULE, pattern.get_type(), value.get_type())(raw(pattern), raw(value), raw(pointer));
		EXPECT_TRUE(same(pointer, Variant(row.error)));
		EXPECT_EQ(capture.errors.size(), 1u);
	}
}

// ---------------------------------------------------------------------------
// Transform products.
// ---------------------------------------------------------------------------

TEST(VariantOpTransforms, Values) {
	ensure_variant_tables();
	const Transform2D shift(Vector2(1, 0), Vector2(0, 1), Vector2(3, 4));
	const Transform2D scale2(Vector2(2, 0), Vector2(0, 2), Vector2(0, 0));
	const Transform2D rot90(Vector2(0, 1), Vector2(-1, 0), Vector2(0, 0));
	Projection column0;
	column0.columns[0] = Vector4(1, 2, 3, 4);
	column0.columns[1] = column0.columns[2] = column0.columns[3] = Vector4(0, 0, 0, 0);
	Projection minus_ones;
	Projection zeros;
	for (int c = 0; c < 4; c++) {
		minus_ones.columns[c] = Vector4(-1, -1, -1, -1);
		zeros.columns[c] = Vector4(0, 0, 0, 0);
	}
	const Transform3D doubled(Basis() * 2.0f, Vector3());
	const Transform3D flat(Basis(Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 0)), Vector3(1, 2, 3));
	expect_cases({
			{ V::OP_MULTIPLY, shift, Vector2(1, 1), Vector2(4, 5) },
			{ V::OP_MULTIPLY, Vector2(4, 5), shift, Vector2(1, 1) },
			{ V::OP_MULTIPLY, scale2, Vector2(1, 1), Vector2(2, 2) },
			{ V::OP_MULTIPLY, Vector2(2, 2), scale2, Vector2(4, 4) },
			{ V::OP_MULTIPLY, rot90, Rect2(1, 2, 3, 4), Rect2(-6, 1, 4, 3) },
			{ V::OP_MULTIPLY, Rect2(1, 2, 3, 4), rot90, Rect2(2, -4, 4, 3) },
			{ V::OP_MULTIPLY, Transform2D(), Rect2(0, 0, -2, 3), Rect2(-2, 0, 2, 3) },
			{ V::OP_MULTIPLY, Transform3D(), ::AABB(Vector3(), Vector3(-2, 3, 4)), ::AABB(Vector3(-2, 0, 0), Vector3(2, 3, 4)) },
			{ V::OP_MULTIPLY, ::AABB(Vector3(), Vector3(-2, 3, 4)), Transform3D(), ::AABB(Vector3(-2, 0, 0), Vector3(2, 3, 4)) },
			{ V::OP_MULTIPLY, doubled, Plane(Vector3(0, 1, 0), 1), Plane(Vector3(0, 1, 0), 2) },
			{ V::OP_MULTIPLY, Plane(Vector3(0, 1, 0), 1), doubled, Plane(Vector3(0, 1, 0), 0.5) },
			{ V::OP_MULTIPLY, Transform3D(), Plane(Vector3(0, 0, 0), 5), Plane(Vector3(0, 0, 0), 0) },
			{ V::OP_MULTIPLY, flat, Plane(Vector3(0, 1, 0), 1), Plane(Vector3(NaNf, NaNf, NaNf), NaNf) },
			{ V::OP_MULTIPLY, Plane(Vector3(0, 1, 0), 1), flat, Plane(Vector3(0, 0, 0), NaNf) },
			{ V::OP_MULTIPLY, Quaternion(0, 0, 0, 1), Vector3(1, 2, 3), Vector3(1, 2, 3) },
			{ V::OP_MULTIPLY, Quaternion(0, 0, 1, 1), Vector3(1, 0, 0), Vector3(-1, 2, 0) },
			{ V::OP_MULTIPLY, column0, Vector4(1, 1, 1, 1), Vector4(1, 2, 3, 4) },
			{ V::OP_MULTIPLY, Vector4(1, 1, 1, 1), column0, Vector4(10, 0, 0, 0) },
			{ V::OP_MULTIPLY, shift, PackedVector2Array(), PackedVector2Array() },
			{ V::OP_MULTIPLY, shift, PackedVector2Array({ Vector2(1, 1) }), PackedVector2Array({ Vector2(4, 5) }) },
			{ V::OP_MULTIPLY, PackedVector3Array({ Vector3(2, 3, 4) }), Transform3D(Basis(), Vector3(1, 1, 1)), PackedVector3Array({ Vector3(1, 2, 3) }) },
			{ V::OP_MULTIPLY, Basis() * 2.0f, Basis() * 3.0f, Basis() * 6.0f },
	});
	const Projection product = eval(V::OP_MULTIPLY, minus_ones, zeros);
	for (int c = 0; c < 4; c++) {
		for (int i = 0; i < 4; i++) {
			EXPECT_FALSE(std::signbit(product.columns[c][i]));
		}
	}
	// The packed operand is unchanged and shares nothing with the result.
	const PackedVector2Array points({ Vector2(1, 1) });
	const PackedVector2Array moved = eval(V::OP_MULTIPLY, shift, points);
	EXPECT_EQ(points[0], Vector2(1, 1));
	EXPECT_NE(moved.ptr(), points.ptr());
}

// ---------------------------------------------------------------------------
// Containment.
// ---------------------------------------------------------------------------

TEST(VariantOpIn, TextPackedAndContainers) {
	ensure_variant_tables();
	Dictionary names;
	names.set(StringName("a"), 1);
	Dictionary with_null;
	with_null.set(Variant(), 1);
	Array floats(Array(), V::FLOAT, StringName(), Variant());
	floats.push_back(1.0);
	expect_cases({
			{ V::OP_IN, String(), "abc", false },
			{ V::OP_IN, String(), String(), false },
			{ V::OP_IN, "bc", "abc", true },
			{ V::OP_IN, "B", "abc", false },
			{ V::OP_IN, StringName("b"), "abc", true },
			{ V::OP_IN, "ab", StringName("abc"), true },
			{ V::OP_IN, StringName("ab"), StringName("abc"), true },
			{ V::OP_IN, String(), PackedStringArray({ String() }), true },
			{ V::OP_IN, "a", PackedStringArray(), false },
			{ V::OP_IN, StringName("a"), PackedStringArray({ "a" }), true },
			// Numbers compare in the wider type: nothing is cut to the element's width.
			{ V::OP_IN, 256, PackedByteArray({ 0 }), false },
			{ V::OP_IN, 257, PackedByteArray({ 1 }), false },
			{ V::OP_IN, -1, PackedByteArray({ 255 }), false },
			{ V::OP_IN, 255, PackedByteArray({ 255 }), true },
			{ V::OP_IN, 1.9, PackedByteArray({ 1 }), false },
			{ V::OP_IN, 1.0, PackedByteArray({ 1 }), true },
			{ V::OP_IN, int64_t(4294967297), PackedInt32Array({ 1 }), false },
			{ V::OP_IN, -5, PackedInt32Array({ -5 }), true },
			{ V::OP_IN, 2.0, PackedInt64Array({ 2 }), true },
			{ V::OP_IN, 16777217, PackedFloat32Array({ 16777216.0f }), false },
			{ V::OP_IN, 16777216, PackedFloat32Array({ 16777216.0f }), true },
			{ V::OP_IN, 0.5, PackedFloat32Array({ 0.5f }), true },
			{ V::OP_IN, 1, PackedFloat64Array({ 1.0 }), true },
			{ V::OP_IN, NaN, PackedFloat64Array({ NaN }), false },
			{ V::OP_IN, Vector2(0, -0.0f), PackedVector2Array({ Vector2(0, 0) }), true },
			{ V::OP_IN, Color(1, 0, 0, 1), PackedColorArray({ Color(1, 0, 0, 0) }), false },
			// Arrays and dictionaries search for the value as it is.
			{ V::OP_IN, 1, array_of({ 1.0 }), false },
			{ V::OP_IN, 1.0, array_of({ 1 }), false },
			{ V::OP_IN, 1, floats, true },
			{ V::OP_IN, NaN, array_of({ NaN }), true },
			{ V::OP_IN, StringName("a"), array_of({ "a" }), true },
			{ V::OP_IN, "a", names, true },
			{ V::OP_IN, Variant(), array_of({ Variant() }), true },
			{ V::OP_IN, Variant(), Array(), false },
			{ V::OP_IN, Variant(), with_null, true },
			{ V::OP_IN, Transform2D(), array_of({ Transform2D() }), true },
			{ V::OP_IN, PackedInt32Array({ 1 }), array_of({ PackedInt32Array({ 1 }) }), true },
	});
	bool valid = true;
	eval(V::OP_IN, 1, Variant(), &valid);
	EXPECT_FALSE(valid);
	eval(V::OP_IN, 1, PackedVector2Array(), &valid);
	EXPECT_FALSE(valid);
}

namespace {

/// A class with a property whose getter counts its calls.
class Gauge : public Object {
	ORMCLASS(Gauge, Object);

public:
	mutable int reads = 0;
	int64_t value = 0;
	void set_value(int64_t p_value) { value = p_value; }
	int64_t get_value() const {
		reads++;
		return value;
	}

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_value", &Gauge::set_value);
		ClassDB::bind_method("get_value", &Gauge::get_value);
		ADD_PROPERTY(PropertyInfo(Variant::INT, "value"), "set_value", "get_value");
		ADD_SIGNAL(MethodInfo("changed"));
	}
};

} // namespace

TEST(VariantOpObjects, EqualityTruthAndContainment) {
	ensure_variant_tables();
	register_object_test_classes();
	ClassDB::register_class<Gauge>();
	Gauge *gauge = memnew(Gauge);
	Object *other = memnew(Object);
	const Variant live(gauge);
	const Variant second(other);
	Variant freed(static_cast<const Object *>(memnew(Object)));
	Variant freed_too(static_cast<const Object *>(memnew(Object)));
	memdelete(static_cast<Object *>(freed));
	memdelete(static_cast<Object *>(freed_too));

	expect_cases({
			{ V::OP_EQUAL, freed, Variant(), true },
			{ V::OP_NOT_EQUAL, freed, Variant(), false },
			{ V::OP_EQUAL, freed, freed_too, true },
			{ V::OP_EQUAL, live, live, true },
			{ V::OP_EQUAL, live, second, false },
			{ V::OP_EQUAL, Variant(), live, false },
			{ V::OP_NOT, live, Variant(), false },
			{ V::OP_AND, live, true, true },
			{ V::OP_OR, Variant(), second, true },
			{ V::OP_IN, live, array_of({ live }), true },
	});
	// A freed object reads as null in the forms that see the Variant.
	EXPECT_TRUE(same(eval(V::OP_NOT, freed, Variant()), Variant(true)));
	EXPECT_TRUE(same(eval(V::OP_AND, freed, true), Variant(false)));
	EXPECT_TRUE(same(eval(V::OP_IN, freed, array_of({ Variant() })), Variant(false)));
	// A null address in place of an object is the null object.
	Variant result = false;
	Variant::get_ptr_operator_evaluator(V::OP_EQUAL, V::OBJECT, V::NIL)(nullptr, nullptr, raw(result));
	EXPECT_TRUE(bool(result));

	// Names: properties, methods, signals, "free" and "script"; no getter runs.
	for (const char *name : { "value", "get_value", "changed", "free", "script" }) {
		expect_all_forms({ V::OP_IN, name, live, true });
		expect_all_forms({ V::OP_IN, StringName(name), live, true });
	}
	expect_all_forms({ V::OP_IN, "nothing", live, false });
	EXPECT_EQ(gauge->reads, 0);

	bool valid = true;
	EXPECT_TRUE(same(eval(V::OP_IN, "value", freed, &valid), Variant("Invalid base object for 'in'")));
	EXPECT_FALSE(valid);
	{
		ReportCapture capture;
		Variant name = "value";
		Variant answer = true;
		Variant::get_validated_operator_evaluator(V::OP_IN, V::STRING, V::OBJECT)(&name, &freed, &answer);
		EXPECT_FALSE(bool(answer));
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0], "Invalid base object for 'in'.");
	}
	// Formatting an object that has been freed passes the null object.
	EXPECT_TRUE(same(eval(V::OP_MODULE, "%s", freed), eval(V::OP_MODULE, "%s", Variant(static_cast<const Object *>(nullptr)))));
	memdelete(gauge);
	memdelete(other);
}

// ---------------------------------------------------------------------------
// Ordering.
// ---------------------------------------------------------------------------

TEST(VariantOpOrdering, Values) {
	ensure_variant_tables();
	expect_cases({
			{ V::OP_LESS, 1, 1.5, true },
			{ V::OP_LESS_EQUAL, 2, 2.0, true },
			{ V::OP_LESS, int64_t(9007199254740993), 9007199254740992.0, false },
			{ V::OP_LESS_EQUAL, int64_t(9007199254740993), 9007199254740992.0, true },
			{ V::OP_LESS, NaN, 1.0, false },
			{ V::OP_GREATER_EQUAL, 1.0, NaN, false },
			{ V::OP_LESS, Vector2(NaNf, 0), Vector2(1, 0), false },
			{ V::OP_GREATER_EQUAL, Vector2(NaNf, 0), Vector2(1, 0), false },
			{ V::OP_LESS_EQUAL, Vector2(1, NaNf), Vector2(1, 2), false },
			{ V::OP_GREATER, Vector2(-0.0f, 1), Vector2(0.0f, 0), true },
			{ V::OP_LESS, Vector2i(-1, 5), Vector2i(0, 0), true },
			{ V::OP_LESS, Vector3(1, 5, 0), Vector3(2, 0, 0), true },
			{ V::OP_LESS_EQUAL, Vector4i(1, 2, 3, 4), Vector4i(1, 2, 3, 4), true },
			{ V::OP_LESS, String(), "a", true },
			{ V::OP_LESS, "a", String(), false },
			{ V::OP_LESS_EQUAL, String(), String(), true },
			{ V::OP_LESS, "abc", "abd", true },
			{ V::OP_LESS, "B", "a", true },
			{ V::OP_LESS, StringName("same"), StringName("same"), false },
			{ V::OP_GREATER_EQUAL, StringName("same"), StringName("same"), true },
			{ V::OP_LESS, StringName(), StringName("x"), true },
			{ V::OP_GREATER, RID::from_uint64(uint64_t(1) << 63), RID::from_uint64(1), true },
			{ V::OP_LESS, false, true, true },
			{ V::OP_LESS, array_of({ 1, 2 }), array_of({ 1, 3 }), true },
			{ V::OP_LESS, array_of({ 1, 2 }), array_of({ 1, 2, 0 }), true },
			{ V::OP_LESS, Array(), array_of({ 0 }), true },
			{ V::OP_LESS, Array(), Array(), false },
			{ V::OP_LESS_EQUAL, Array(), Array(), true },
			{ V::OP_LESS, array_of({ 5 }), array_of({ 1.0 }), true },
			{ V::OP_LESS, array_of({ 1.0 }), array_of({ 5 }), false },
			{ V::OP_LESS, array_of({ 1 }), array_of({ "a" }), true },
			{ V::OP_LESS, array_of({ Dictionary() }), array_of({ Dictionary() }), false },
			{ V::OP_LESS_EQUAL, array_of({ NaN }), array_of({ 1.0 }), true },
			{ V::OP_LESS, array_of({ NaN }), array_of({ 1.0 }), false },
	});
}

TEST(VariantOpOrdering, ArrayOrderHasADepthLimit) {
	ensure_variant_tables();
	Array a;
	a.push_back(Variant(a));
	Array b;
	b.push_back(Variant(b));
	ReportCapture capture;
	EXPECT_TRUE(same(eval(V::OP_LESS, a, b), Variant(false)));
	EXPECT_FALSE(capture.errors.empty());
	EXPECT_EQ(capture.errors[0], "Max recursion reached");
	a.clear();
	b.clear();
}

// ---------------------------------------------------------------------------
// Logical and bitwise operators.
// ---------------------------------------------------------------------------

TEST(VariantOpLogic, Values) {
	ensure_variant_tables();
	expect_cases({
			{ V::OP_AND, Variant(), true, false },
			{ V::OP_OR, Variant(), 5, true },
			{ V::OP_XOR, Variant(), 0.0, false },
			{ V::OP_OR, Variant(), Variant(), false },
			{ V::OP_AND, NaN, true, true },
			{ V::OP_NOT, NaN, Variant(), false },
			{ V::OP_NOT, -0.0, Variant(), true },
			{ V::OP_AND, 2, 0.5, true },
			{ V::OP_OR, 0, 0.0, false },
			{ V::OP_XOR, 3, true, false },
			{ V::OP_XOR, true, 0, true },
			{ V::OP_NOT, Color(0, 0, 0, 1), Variant(), true },
			{ V::OP_NOT, Color(0, 0, 0, 0), Variant(), false },
			{ V::OP_NOT, Quaternion(0, 0, 0, 0), Variant(), false },
			{ V::OP_NOT, Transform2D(), Variant(), true },
			{ V::OP_NOT, Transform2D(Vector2(), Vector2(), Vector2()), Variant(), false },
			{ V::OP_NOT, Vector2(NaNf, 0), Variant(), false },
			{ V::OP_NOT, Vector3(-0.0f, 0, 0), Variant(), true },
			{ V::OP_NOT, String(), Variant(), true },
			{ V::OP_NOT, "0", Variant(), false },
			{ V::OP_NOT, Array(), Variant(), true },
			{ V::OP_NOT, array_of({ Variant() }), Variant(), false },
			{ V::OP_NOT, Dictionary(), Variant(), true },
			{ V::OP_NOT, PackedColorArray(), Variant(), true },
			{ V::OP_NOT, Callable(), Variant(), true },
			{ V::OP_NOT, Signal(), Variant(), true },
			{ V::OP_NOT, Variant(), Variant(), true },
			{ V::OP_BIT_AND, 6, 3, 2 },
			{ V::OP_BIT_OR, 6, 3, 7 },
			{ V::OP_BIT_XOR, 6, 3, 5 },
			{ V::OP_BIT_NEGATE, 0, Variant(), -1 },
			{ V::OP_BIT_NEGATE, 5, Variant(), -6 },
			{ V::OP_BIT_AND, -1, 255, 255 },
			// Shift counts are taken modulo 64.
			{ V::OP_SHIFT_LEFT, 1, 63, INT64_MIN },
			{ V::OP_SHIFT_LEFT, 3, 63, INT64_MIN },
			{ V::OP_SHIFT_LEFT, 1, 64, 1 },
			{ V::OP_SHIFT_LEFT, 1, -1, INT64_MIN },
			{ V::OP_SHIFT_RIGHT, -8, 1, -4 },
			{ V::OP_SHIFT_RIGHT, -1, 100, -1 },
			{ V::OP_SHIFT_RIGHT, 12, 66, 3 },
			{ V::OP_SHIFT_RIGHT, 5, -63, 2 },
	});
	// Truth values agree with `operator bool`.
	for (const Variant &v : { Variant(String()), Variant(0), Variant(-0.0), Variant(Color(0, 0, 0, 1)), Variant(Quaternion()),
				 Variant("0"), Variant(NaN), Variant(Color(0, 0, 0, 0)), Variant(array_of({ Variant() })) }) {
		EXPECT_EQ(bool(eval(V::OP_NOT, v, Variant())), !v.booleanize()) << v.stringify().utf8().get_data();
	}
}
