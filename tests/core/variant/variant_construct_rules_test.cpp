// The constructor behaviours with particular rules: conversions of the
// number types, the String-parsing constructors, Nil and Object refusals,
// and Callable/Signal from an object and a name. Constructors are indexed
// from 0 here (the registry's numbering).

#include "core/variant/variant.h"
#include "tests/core/error_capture.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace {

class VariantConstructRulesTest : public testing::Test {
protected:
	void SetUp() override { ensure_variant_tables(); }
};

Variant construct(Variant::Type p_type, std::initializer_list<Variant> p_args, Callable::CallError &r_error, Variant p_start = Variant()) {
	const Variant *ptrs[8] = {};
	int n = 0;
	for (const Variant &a : p_args) {
		ptrs[n++] = &a;
	}
	Variant ret = p_start;
	r_error = Callable::CallError();
	Variant::construct(p_type, ret, ptrs, n, r_error);
	return ret;
}

TEST_F(VariantConstructRulesTest, NumberConversions) {
	Callable::CallError e;
	EXPECT_EQ(int64_t(construct(Variant::INT, { -2.7 }, e)), -2);
	EXPECT_TRUE(Variant(construct(Variant::FLOAT, { int64_t(3) }, e)).hash_compare(Variant(3.0)));
	EXPECT_TRUE(Variant(construct(Variant::BOOL, { std::numeric_limits<double>::quiet_NaN() }, e)).hash_compare(Variant(true)));
	EXPECT_TRUE(Variant(construct(Variant::BOOL, { int64_t(0) }, e)).hash_compare(Variant(false)));
	EXPECT_TRUE(Variant(construct(Variant::INT, { String("42") }, e)).hash_compare(Variant(int64_t(42))));
	EXPECT_EQ(e.error, Callable::CallError::CALL_OK);
	EXPECT_TRUE(Variant(construct(Variant::INT, { StringName("42") }, e)).hash_compare(Variant(int64_t(42))));
	EXPECT_EQ(e.error, Callable::CallError::CALL_OK);
	EXPECT_TRUE(Variant(construct(Variant::FLOAT, { String("2.5") }, e)).hash_compare(Variant(2.5)));
	construct(Variant::INT, { NodePath("a") }, e);
	EXPECT_EQ(e.error, Callable::CallError::CALL_ERROR_INVALID_ARGUMENT);
	EXPECT_EQ(e.argument, 0);
	EXPECT_EQ(e.expected, int(Variant::STRING));
	EXPECT_EQ(Variant::get_constructor_argument_type(Variant::INT, 4, 7), Variant::STRING);
	EXPECT_EQ(Variant::get_constructor_argument_type(Variant::BOOL, 1, 1), Variant::NIL);
}

TEST_F(VariantConstructRulesTest, NilAndObject) {
	Callable::CallError e;
	const Variant kept = construct(Variant::NIL, { int64_t(5) }, e, String("kept"));
	EXPECT_EQ(e.error, Callable::CallError::CALL_ERROR_INVALID_ARGUMENT);
	EXPECT_EQ(e.expected, int(Variant::NIL));
	EXPECT_TRUE(Variant(kept).hash_compare(Variant(String("kept"))));
	const Variant o = construct(Variant::OBJECT, { int64_t(5) }, e);
	EXPECT_EQ(e.error, Callable::CallError::CALL_ERROR_INVALID_ARGUMENT);
	EXPECT_EQ(e.expected, int(Variant::NIL));
	EXPECT_EQ(o.get_type(), Variant::OBJECT);
	const Variant n = construct(Variant::OBJECT, { Variant() }, e);
	EXPECT_EQ(e.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(n.get_type(), Variant::OBJECT);
	EXPECT_EQ(Variant::get_constructor_argument_type(Variant::OBJECT, 1, 2), Variant::OBJECT);
}

TEST_F(VariantConstructRulesTest, CallableAndSignalFromObjectAndName) {
	Callable::CallError e;
	ErrorCapture capture;
	const Variant c = construct(Variant::CALLABLE, { Variant(), String() }, e);
	EXPECT_EQ(e.error, Callable::CallError::CALL_OK);
	EXPECT_TRUE(Callable(c).is_null());
	EXPECT_TRUE(capture.has("Method argument to Callable constructor must be a non-empty string."));
	const size_t reports = capture.reports.size();
	const Variant s = construct(Variant::SIGNAL, { Variant(), StringName() }, e);
	EXPECT_EQ(e.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(s.get_type(), Variant::SIGNAL);
	EXPECT_EQ(capture.reports.size(), reports);
	EXPECT_EQ(Variant::get_constructor_argument_type(Variant::CALLABLE, 2, 4), Variant::STRING_NAME);
}

} // namespace

namespace {

struct MathCase {
	Variant::Type type;
	std::vector<Variant> args;
	Variant expected;
};

Variant construct_from(Variant::Type p_type, const std::vector<Variant> &p_args) {
	const Variant *ptrs[8] = {};
	for (size_t i = 0; i < p_args.size(); i++) {
		ptrs[i] = &p_args[i];
	}
	Variant ret;
	Callable::CallError error;
	Variant::construct(p_type, ret, ptrs, int(p_args.size()), error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	return ret;
}

TEST_F(VariantConstructRulesTest, MathTypes) {
	const float h = std::sqrt(0.5f);
	const MathCase cases[] = {
		{ Variant::VECTOR2I, { Vector2(-1.7f, 2.9f) }, Vector2i(-1, 2) },
		{ Variant::VECTOR2, { Vector2i(3, -4) }, Vector2(3, -4) },
		{ Variant::VECTOR2I, { int64_t(4294967301), int64_t(1) }, Vector2i(5, 1) },
		{ Variant::RECT2, { 1.0, 2.0, 3.0, 4.0 }, Rect2(1, 2, 3, 4) },
		{ Variant::RECT2I, { Rect2(0.9f, -0.9f, 2.5f, 2.5f) }, Rect2i(0, 0, 2, 2) },
		{ Variant::PLANE, { Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0) }, Plane(Vector3(0, 0, 0), 0) },
		{ Variant::PLANE, { Vector3(0, 2, 0), Vector3(0, 3, 0) }, Plane(Vector3(0, 2, 0), 6) },
		{ Variant::QUATERNION, { Vector3(0, 0, 0), 1.0 }, Quaternion(0, 0, 0, 0) },
		{ Variant::QUATERNION, { Vector3(1, 0, 0), Vector3(2, 0, 0) }, Quaternion() },
		{ Variant::QUATERNION, { Vector3(1, 0, 0), Vector3(-1, 0, 0) }, Quaternion(0, 0, 1, 0) },
		{ Variant::QUATERNION, { Vector3(1, 0, 0), Vector3(0, 1, 0) }, Quaternion(0, 0, h, h) },
		{ Variant::BASIS, { Quaternion(0, 0, 0, 2) }, Basis() },
		{ Variant::VECTOR2, { true, 2.0 }, Vector2(1, 2) },
		{ Variant::VECTOR2I, { -3.9, int64_t(0) }, Vector2i(-3, 0) },
	};
	for (const MathCase &c : cases) {
		const Variant got = construct_from(c.type, c.args);
		EXPECT_TRUE(got.hash_compare(c.expected) || (got.get_type() == c.expected.get_type() && got.stringify() == c.expected.stringify()))
				<< got.stringify().utf8().get_data() << " vs " << c.expected.stringify().utf8().get_data();
	}
	const Transform2D t = construct_from(Variant::TRANSFORM2D, { double(Math_PI / 2), Vector2(5, 6) });
	EXPECT_TRUE(t.columns[0].is_equal_approx(Vector2(0, 1)));
	EXPECT_TRUE(t.columns[1].is_equal_approx(Vector2(-1, 0)));
	EXPECT_EQ(t.columns[2], Vector2(5, 6));
}

} // namespace
