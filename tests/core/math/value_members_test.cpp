// Members of the math value types that other engine parts (and script bindings) call.

#include "core/math/basis.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(ValueMembers, Vector2ScalarMinMaxAndAxes) {
	EXPECT_EQ(Vector2(1, 5).minf(3), Vector2(1, 3));
	EXPECT_EQ(Vector2(1, 5).maxf(3), Vector2(3, 5));
	struct Case {
		Vector2 v;
		int max_index;
		int min_index;
	};
	const Case cases[] = {
		{ Vector2(1, 2), 1, 0 },
		{ Vector2(2, 1), 0, 1 },
		{ Vector2(3, 3), 0, 1 }, // Ties: max is x, min is y.
		{ Vector2(NaN, 1), 0, 1 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.v.max_axis_index(), c.max_index);
		EXPECT_EQ(c.v.min_axis_index(), c.min_index);
	}
	EXPECT_EQ(Vector2i(3, 3).max_axis_index(), 0);
	EXPECT_EQ(Vector2i(3, 3).min_axis_index(), 1);
	EXPECT_EQ(Vector2i(1, 2).max_axis_index(), 1);
	EXPECT_EQ(Vector2i(1, 2).min_axis_index(), 0);
	EXPECT_EQ(Vector2i(1, 5).mini(3), Vector2i(1, 3));
	EXPECT_EQ(Vector2i(1, 5).maxi(3), Vector2i(3, 5));
}

TEST(ValueMembers, Vector2Slerp) {
	// A quarter turn with the length going from 1 to 3: half way is 45° at length 2.
	const Vector2 half = Vector2(1, 0).slerp(Vector2(0, 3), 0.5f);
	EXPECT_NEAR(half.x, 2 * Math_SQRT12, 1e-5f);
	EXPECT_NEAR(half.y, 2 * Math_SQRT12, 1e-5f);
	// A zero vector at either end falls back to lerp.
	EXPECT_EQ(Vector2(0, 0).slerp(Vector2(2, 4), 0.5f), Vector2(1, 2));
	EXPECT_EQ(Vector2(2, 4).slerp(Vector2(0, 0), 0.25f), Vector2(1.5f, 3));
}

TEST(ValueMembers, Vector2Bezier) {
	const Vector2 start(0, 0), c1(0, 1), c2(1, 1), end(1, 0);
	EXPECT_EQ(start.bezier_interpolate(c1, c2, end, 0), start);
	EXPECT_EQ(start.bezier_interpolate(c1, c2, end, 1), end);
	EXPECT_TRUE(start.bezier_interpolate(c1, c2, end, 0.5f).is_equal_approx(Vector2(0.5f, 0.75f)));
	EXPECT_TRUE(start.bezier_derivative(c1, c2, end, 0).is_equal_approx(Vector2(0, 3)));
	EXPECT_TRUE(start.bezier_derivative(c1, c2, end, 0.5f).is_equal_approx(Vector2(1.5f, 0)));
}

TEST(ValueMembers, Vector2iDistances) {
	EXPECT_EQ(Vector2i(1, 2).distance_squared_to(Vector2i(4, 6)), 25);
	EXPECT_EQ(Vector2i(1, 2).distance_to(Vector2i(4, 6)), 5.0);
	const int32_t lo = std::numeric_limits<int32_t>::min();
	const int32_t hi = std::numeric_limits<int32_t>::max();
	// The differences wrap in 32 bits: max - min is -1.
	EXPECT_EQ(Vector2i(lo, 0).distance_squared_to(Vector2i(hi, 0)), 1);
	// Two differences of -2^31: the 64-bit sum wraps to a negative value; the distance is NaN.
	EXPECT_LT(Vector2i(0, 0).distance_squared_to(Vector2i(lo, lo)), 0);
	EXPECT_TRUE(std::isnan(Vector2i(0, 0).distance_to(Vector2i(lo, lo))));
}

TEST(ValueMembers, OctahedronTangent) {
	const Vector3 down(0, -1, 0);
	EXPECT_EQ(down.octahedron_encode_tangent(1).y, 0.5000152587890625f);
	EXPECT_EQ(down.octahedron_encode_tangent(-1).y, 1.0f - 0.5000152587890625f);
	EXPECT_EQ(down.octahedron_encode_tangent(NaN).y, 1.0f - 0.5000152587890625f); // NaN counts as negative.
	const Vector3 up_tilt = Vector3(0.2f, 0.5f, 0.3f).normalized();
	EXPECT_EQ(up_tilt.octahedron_encode_tangent(1), up_tilt.octahedron_encode_with_sign(1));
	EXPECT_EQ(up_tilt.encode_tangent_with_sign(-1), up_tilt.octahedron_encode_with_sign(-1));
}

TEST(ValueMembers, PlanePerpendicularDirection) {
	struct Case {
		Vector3 normal;
		Vector3 direction;
	};
	const Case cases[] = {
		{ Vector3(0, 0, 1), Vector3(1, 0, 0) },
		{ Vector3(1, 0, 0), Vector3(0, 1, 0) },
		{ Vector3(0, 1, 0), Vector3(1, 0, 0) },
		{ Vector3(0, 0, 0), Vector3(1, 0, 0) },
	};
	for (const Case &c : cases) {
		EXPECT_TRUE(Plane(c.normal, 0).perpendicular_direction().is_equal_approx(c.direction));
	}
	const Vector3 tilted = Vector3(1, 1, 0).normalized();
	const Vector3 d = Plane(tilted, 2).perpendicular_direction();
	EXPECT_NEAR(d.dot(tilted), 0.0f, 1e-6f);
	EXPECT_NEAR(d.length(), 1.0f, 1e-6f);
}

TEST(ValueMembers, BasisAliases) {
	Vector3 axis;
	real_t angle;
	Basis(Vector3(0, 0, 1), 0.5f).to_axis_angle(axis, angle);
	EXPECT_TRUE(axis.is_equal_approx(Vector3(0, 0, 1)));
	EXPECT_NEAR(angle, 0.5f, 1e-6f);
	real_t sh[9] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
	real_t expected[9] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
	const Basis turn(Vector3(0, 1, 0), 1.0f);
	turn.rotate_spherical_harmonics(sh);
	turn.rotate_sh(expected);
	for (int i = 0; i < 9; i++) {
		EXPECT_EQ(sh[i], expected[i]);
	}
}

TEST(ValueMembers, ProjectionForHmd) {
	// Other eyes leave the matrix as it is.
	Projection unchanged;
	unchanged.set_perspective(60, 1.5f, 0.1f, 50);
	Projection same = unchanged;
	same.set_for_hmd(0, 1, 0.064f, 0.14f, 0.04f, 1, 0.1f, 50);
	EXPECT_EQ(same, unchanged);
	EXPECT_EQ(Projection::create_for_hmd(3, 1, 0.064f, 0.14f, 0.04f, 1, 0.1f, 50), Projection());

	// The two eyes are mirror images: left and right extents swap.
	const Projection left = Projection::create_for_hmd(1, 1, 0.064f, 0.14f, 0.04f, 1.5f, 0.1f, 50);
	const Projection right = Projection::create_for_hmd(2, 1, 0.064f, 0.14f, 0.04f, 1.5f, 0.1f, 50);
	EXPECT_FLOAT_EQ(left.columns[2].x, -right.columns[2].x);
	EXPECT_FLOAT_EQ(left.columns[0].x, right.columns[0].x);
	EXPECT_FLOAT_EQ(left.columns[1].y, right.columns[1].y);
	EXPECT_NE(left.columns[2].x, 0.0f);

	// Eye 1 frustum with oversample 1: f1 = 0.8, f2 = 0.95, f3 = 0.875 at unit distance.
	Projection expected;
	expected.set_frustum(-0.95f * 0.1f, 0.8f * 0.1f, -(0.875f * 0.1f), 0.875f * 0.1f, 0.1f, 50);
	const Projection eye = Projection::create_for_hmd(1, 1, 0.064f, 0.14f, 0.04f, 1, 0.1f, 50);
	for (int c = 0; c < 4; c++) {
		for (int r = 0; r < 4; r++) {
			EXPECT_NEAR(eye.columns[c][r], expected.columns[c][r], 1e-4f) << c << ", " << r;
		}
	}
}

} // namespace
