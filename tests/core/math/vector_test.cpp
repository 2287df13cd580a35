#include "core/math/vector2i.h"
#include "core/math/vector3i.h"
#include "core/math/vector4i.h"
#include "core/math/basis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(Vector2, NormalizedLeavesZeroAndUnderflowAlone) {
	EXPECT_EQ(Vector2(0, 0).normalized(), Vector2(0, 0));
	EXPECT_EQ(Vector2(1e-30f, 0).normalized(), Vector2(1e-30f, 0));
	EXPECT_EQ(Vector2(3, 4).normalized(), Vector2(0.6f, 0.8f));
	EXPECT_TRUE(Vector2(0.6f, 0.8f).is_normalized());
}

TEST(Vector2, LimitLengthAndMoveToward) {
	EXPECT_EQ(Vector2(3, 4).limit_length(5), Vector2(3, 4));
	EXPECT_EQ(Vector2(6, 8).limit_length(5), Vector2(3, 4));
	EXPECT_TRUE(Vector2(6, 8).limit_length(-5).is_equal_approx(Vector2(-3, -4)));
	EXPECT_EQ(Vector2(0, 0).move_toward(Vector2(0.5f, 0), 1), Vector2(0.5f, 0));
	EXPECT_EQ(Vector2(0, 0).move_toward(Vector2(10, 0), 1), Vector2(1, 0));
	// Within CMP_TOLERANCE the target is returned exactly, even with a zero delta.
	EXPECT_EQ(Vector2(1, 1).move_toward(Vector2(1.000001f, 1), 0), Vector2(1.000001f, 1));
}

TEST(Vector2, DirectionsAndSnapping) {
	EXPECT_EQ(Vector2(-0.0f, NaN).sign(), Vector2(0, 0));
	EXPECT_EQ(Vector2(3.3f, 3.3f).snappedf(0), Vector2(3.3f, 3.3f));
	EXPECT_EQ(Vector2(3.3f, 3.3f).snapped(Vector2(0, 2)), Vector2(3.3f, 4));
	const Vector2 p = Vector2(-1, 4).posmod(3);
	EXPECT_EQ(p, Vector2(2, 1));
	EXPECT_FALSE(std::signbit(Vector2(-3, 0).posmod(3).x));
	EXPECT_EQ(Vector2(0, 0).angle_to(Vector2(0, 0)), 0.0f);
	EXPECT_EQ(Vector2(0, -1).angle(), -Math_HALF_PI);
	EXPECT_EQ(Vector2(1, 2).reflect(Vector2(0, 1)), Vector2(-1, 2));
	EXPECT_EQ(Vector2(1, 2).bounce(Vector2(0, 1)), Vector2(1, -2));
	EXPECT_EQ(Vector2(1, 2).slide(Vector2(0, 1)), Vector2(1, 0));
	EXPECT_TRUE(std::isnan(Vector2(1, 2).project(Vector2(0, 0)).x));
	EXPECT_EQ(Vector2(-1.5f, 2.5f).round(), Vector2(-2, 3));
}

TEST(Vector2, ConversionsTruncateAndSaturate) {
	EXPECT_EQ(Vector2i(Vector2(-1.7f, 2.9f)), Vector2i(-1, 2));
	EXPECT_EQ(Vector2i(Vector2(NaN, 1e20f)), Vector2i(0, INT32_MAX));
	EXPECT_EQ(Vector2(Vector2i(-3, 4)), Vector2(-3, 4));
}

TEST(Vector2i, SixtyFourBitLengthAndSnapping) {
	EXPECT_EQ(Vector2i(46341, 46341).length_squared(), 4294976562LL);
	EXPECT_DOUBLE_EQ(Vector2i(3, 4).length(), 5.0);
	EXPECT_EQ(Vector2i(7, 7).snapped(Vector2i(5, 0)), Vector2i(5, 7));
	EXPECT_EQ(Vector2i(-5, 15).clampi(0, 10), Vector2i(0, 10));
	// Division by zero and INT32_MIN / -1 are defined.
	EXPECT_EQ(Vector2i(7, INT32_MIN) / Vector2i(0, -1), Vector2i(0, INT32_MIN));
}

TEST(Vector3, ToleranceFromReceiverAndTests) {
	EXPECT_TRUE(Vector3(100000, 0, 0).is_equal_approx(Vector3(100000.9f, 0, 0)));
	EXPECT_FALSE(Vector3(0, 0, 1).is_equal_approx(Vector3(0, 0, 1.0001f)));
	EXPECT_TRUE(Vector3(1e-6f, -1e-6f, 0).is_zero_approx());
	EXPECT_FALSE(Vector3(0, NaN, 0).is_finite());
}

TEST(Vector3, SnappingClampingAndOuter) {
	EXPECT_EQ(Vector3(1.4f, 1.4f, 1.4f).snapped(Vector3(1, 0, 0.5f)), Vector3(1, 1.4f, 1.5f));
	EXPECT_EQ(Vector3(1.4f, 1.4f, 1.4f).snappedf(0), Vector3(1.4f, 1.4f, 1.4f));
	EXPECT_EQ(Vector3(-1, 5, 0.5f).clampf(0, 1), Vector3(0, 1, 0.5f));
	const Basis o = Vector3(1, 2, 3).outer(Vector3(4, 5, 6));
	EXPECT_EQ(o, Basis(4, 5, 6, 8, 10, 12, 12, 15, 18));
	EXPECT_EQ(Vector3(0, 0, 0).normalized(), Vector3(0, 0, 0));
}

TEST(Vector3, Octahedral) {
	struct Case {
		Vector3 v;
		Vector2 expected;
	} cases[] = {
		{ Vector3(0, 0, 1), Vector2(0.5f, 0.5f) },
		{ Vector3(0, 0, -1), Vector2(1, 1) },
		{ Vector3(1, 0, 0), Vector2(1, 0.5f) },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.v.octahedron_encode(), c.expected);
	}
	EXPECT_EQ(Vector3::octahedron_decode(Vector2(0.5f, 0.5f)), Vector3(0, 0, 1));
	EXPECT_EQ(Vector3::octahedron_decode(Vector2(0, 0)), Vector3(0, 0, -1));
	EXPECT_EQ(Vector3(0, -1, 0).octahedron_encode_with_sign(1).y, 0.5000152587890625f);
	EXPECT_EQ(Vector3(0, -1, 0).octahedron_encode_with_sign(-1).y, 1.0f - 0.5000152587890625f);
	// Round trip of an arbitrary direction.
	const Vector3 dir = Vector3(0.3f, -0.5f, -0.8f).normalized();
	EXPECT_TRUE(Vector3::octahedron_decode(dir.octahedron_encode()).is_equal_approx(dir));
}

TEST(Vector3i, AxisTieBreaks) {
	EXPECT_EQ(Vector3i(1, 1, 2).min_axis_index(), 1);
	EXPECT_EQ(Vector3i(2, 1, 1).min_axis_index(), 2);
	EXPECT_EQ(Vector3i(2, 2, 1).max_axis_index(), 0);
	EXPECT_EQ(Vector3i(1, 2, 2).max_axis_index(), 1);
	EXPECT_EQ(Vector3i(7, -7, 3).snappedi(5), Vector3i(5, -5, 5));
}

TEST(Vector4, AxisIndicesAndTies) {
	EXPECT_EQ(Vector4(1, 1, 1, 1).min_axis_index(), 3);
	EXPECT_EQ(Vector4(1, 1, 1, 1).max_axis_index(), 0);
	EXPECT_EQ(Vector4(0, 0, 5, 5).min_axis_index(), 1);
	EXPECT_EQ(Vector4(0, 5, 5, 0).max_axis_index(), 1);
	EXPECT_EQ(Vector4i(1, 1, 1, 1).min_axis_index(), 3);
	EXPECT_EQ(Vector4i(1, 1, 1, 1).max_axis_index(), 0);
}

TEST(Vector4, NormalizePosmodSnapAndInterpolate) {
	EXPECT_EQ(Vector4(1e-30f, 0, 0, 0).normalized(), Vector4(0, 0, 0, 0));
	EXPECT_EQ(Vector4(1, 1, 1, 1).direction_to(Vector4(1, 1, 1, 1)), Vector4(0, 0, 0, 0));
	const Vector4 m = Vector4(-1, 1, 3, -3).posmodv(Vector4(3, -3, 3, 3));
	EXPECT_EQ(m, Vector4(2, -2, 0, 0));
	for (int i = 0; i < 4; i++) {
		EXPECT_EQ(std::signbit(m[i]), i == 1) << i;
	}
	const Vector4 s = Vector4(1.2f, -1.2f, 0.25f, -0.25f).snappedf(0.5f);
	EXPECT_EQ(s, Vector4(1, -1, 0.5f, 0));
	const Vector4 from(1, 2, 3, 4), to(5, -6, 7, 8), pre(9, 9, -9, 0), post(0, 1, 2, -3);
	EXPECT_EQ(from.cubic_interpolate(to, pre, post, 0), from);
	EXPECT_TRUE(from.cubic_interpolate(to, pre, post, 1).is_equal_approx(to));
	// to_t = 0 uses 0.5 wherever t / to_t would stand.
	const Vector4 r = from.cubic_interpolate_in_time(to, pre, post, 0.7f, 0, -1, 1);
	EXPECT_EQ(r.x, Math::cubic_interpolate_in_time(1.0f, 5.0f, 9.0f, 0.0f, 0.7f, 0.0f, -1.0f, 1.0f));
	EXPECT_EQ(Vector4(2, 0, -4, 1).inverse(), Vector4(0.5f, INFINITY, -0.25f, 1));
}

TEST(Vector4, SameValueTreatsNaNAsEqual) {
	const Vector4 n(NaN, 1, 2, 3);
	EXPECT_TRUE(n.same_value(n));
	EXPECT_FALSE(n == n);
	EXPECT_TRUE(Vector4(0, 0, 0, 0).same_value(Vector4(-0.0f, 0, 0, 0)));
	EXPECT_FALSE(Vector4(0, 0, 0, 1).same_value(Vector4(0, 0, 0, 2)));
}

} // namespace
