#include "core/math/math_funcs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

TEST(MathFuncs, IsEqualApproxUsesFirstArgumentTolerance) {
	struct Case {
		float a, b;
		bool expected;
	} cases[] = {
		{ 1e-6f, 0.0f, true }, // Absolute floor of 0.00001.
		{ 100000.0f, 100000.9f, true }, // Relative tolerance 1.0.
		{ 100000.0f, 100001.5f, false },
		{ 100001.5f, 100000.0f, false },
		{ Inf, Inf, true },
		{ NaN, NaN, false },
		{ 1.0f, NaN, false },
		{ 0.0f, 2e-5f, false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(Math::is_equal_approx(c.a, c.b), c.expected) << c.a << " vs " << c.b;
	}
	// Tolerance follows the first argument: 0.5 below 50000 passes only with 50000 first.
	EXPECT_TRUE(Math::is_equal_approx(50000.0f, 49999.6f));
	EXPECT_FALSE(Math::is_equal_approx(1.0f, 1.00002f));
}

TEST(MathFuncs, FiniteAndSign) {
	EXPECT_FALSE(Math::is_finite(NaN));
	EXPECT_FALSE(Math::is_finite(Inf));
	EXPECT_FALSE(Math::is_finite(-Inf));
	EXPECT_TRUE(Math::is_finite(3.4028235e38f));
	EXPECT_TRUE(Math::is_finite(-3.4028235e38f));
	EXPECT_EQ(Math::sign(NaN), 0.0f);
	EXPECT_EQ(Math::sign(-0.0f), 0.0f);
	EXPECT_EQ(Math::sign(-2.0f), -1.0f);
}

TEST(MathFuncs, SnappedHalvesGoUp) {
	struct Case {
		float v, step, expected;
	} cases[] = { { 7, 0, 7 }, { 7, 5, 5 }, { 8, 5, 10 }, { -2.5f, 1, -2 }, { 2.5f, 1, 3 }, { 1.2f, 0.5f, 1.0f } };
	for (const Case &c : cases) {
		EXPECT_EQ(Math::snapped(c.v, c.step), c.expected) << c.v << " step " << c.step;
	}
	EXPECT_EQ(Math::snapped(7, 5), 5);
	EXPECT_EQ(Math::snapped(-7, 0), -7);
}

TEST(MathFuncs, FposmodSignAndPositiveZero) {
	EXPECT_EQ(Math::fposmod(-1.0f, 3.0f), 2.0f);
	EXPECT_EQ(Math::fposmod(1.0f, -3.0f), -2.0f);
	const float z = Math::fposmod(-3.0f, 3.0f);
	EXPECT_EQ(z, 0.0f);
	EXPECT_FALSE(std::signbit(z));
	EXPECT_TRUE(std::isnan(Math::fposmod(1.0f, 0.0f)));
	EXPECT_EQ(Math::posmod(-1, 3), 2);
	EXPECT_EQ(Math::posmod(5, 0), 0); // Defined instead of trapping.
	EXPECT_EQ(Math::posmod(INT64_MIN, -1), 0);
}

TEST(MathFuncs, LerpAngleTurnsTheShortWay) {
	const float r = Math::lerp_angle(0.0f, 3.0f * Math_PI / 2.0f, 0.5f);
	EXPECT_NEAR(r, -Math_PI / 4.0f, 1e-6);
}

TEST(MathFuncs, CubicInterpolation) {
	// Weight 0 gives from exactly, 1 gives to.
	EXPECT_EQ(Math::cubic_interpolate(2.0f, 5.0f, -3.0f, 11.0f, 0.0f), 2.0f);
	EXPECT_NEAR(Math::cubic_interpolate(2.0f, 5.0f, -3.0f, 11.0f, 1.0f), 5.0f, 1e-6);
	// Collinear keys give the straight line.
	EXPECT_NEAR(Math::cubic_interpolate(1.0f, 2.0f, 0.0f, 3.0f, 0.25f), 1.25f, 1e-6);

	// All times zero: factors 0, 0.5, 1, 0, 1 and 0.5.
	// a1 = pre, a2 = (from + to) / 2, a3 = post, b1 = a1, b2 = a3, result = (pre + post) / 2.
	EXPECT_EQ(Math::cubic_interpolate_in_time(1.0f, 3.0f, 10.0f, 20.0f, 0.3f, 0.0f, 0.0f, 0.0f), 15.0f);
	// Uniform times reproduce a straight line through collinear keys.
	EXPECT_NEAR(Math::cubic_interpolate_in_time(1.0f, 2.0f, 0.0f, 3.0f, 0.5f, 1.0f, -1.0f, 2.0f), 1.5f, 1e-6);
}

TEST(MathFuncs, ClampedArcCosine) {
	EXPECT_EQ(Math::acos(1.0000001f), 0.0f);
	EXPECT_EQ(Math::acos(-1.0000001f), Math_PI);
}

TEST(MathFuncs, Ease) {
	struct Case {
		double x, curve, expected;
	} cases[] = {
		{ 0.5, 1, 0.5 }, { 0.25, 2, 0.0625 }, { 0.25, 0.5, 0.4375 }, { 0.25, -2, 0.125 }, { 0.75, -2, 0.875 },
		{ 0.3, 0, 0 }, { -3, 2, 0 }, { 3, 2, 1 }, { 0.5, std::nan(""), 0 },
	};
	for (const Case &c : cases) {
		EXPECT_NEAR(Math::ease(c.x, c.curve), c.expected, 1e-12) << c.x << ", " << c.curve;
	}
}

TEST(MathFuncs, StepDecimalsCapped) {
	struct Case {
		double step;
		int expected;
	} cases[] = { { 0.01, 2 }, { 1, 0 }, { 2.5, 1 }, { 0, 16 }, { -0.5, 16 }, { 1e-12, 0 }, { 0.001, 3 } };
	for (const Case &c : cases) {
		EXPECT_EQ(Math::step_decimals_capped(c.step), c.expected) << c.step;
	}
}

TEST(MathFuncs, FloatToIntIsDefinedEverywhere) {
	EXPECT_EQ(Math::to_int32(std::nan("")), 0);
	EXPECT_EQ(Math::to_int32(1e20), INT32_MAX);
	EXPECT_EQ(Math::to_int32(-1e20), INT32_MIN);
	EXPECT_EQ(Math::to_int32(-1.7), -1);
	EXPECT_EQ(Math::to_int64(std::numeric_limits<double>::infinity()), INT64_MAX);
	EXPECT_EQ(Math::to_int64(-1e300), INT64_MIN);
}

TEST(MathFuncs, WrapAndMoveToward) {
	EXPECT_EQ(Math::wrapi(-1, 0, 3), 2);
	EXPECT_EQ(Math::wrapi(5, 2, 2), 2);
	EXPECT_NEAR(Math::wrapf(370.0f, 0.0f, 360.0f), 10.0f, 1e-4);
	EXPECT_EQ(Math::move_toward(0.0f, 10.0f, 3.0f), 3.0f);
	EXPECT_EQ(Math::move_toward(9.0f, 10.0f, 3.0f), 10.0f);
}

} // namespace
