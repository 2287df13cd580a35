#include "core/math/transform_3d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const Quaternion Q = Quaternion(Vector3(1, -2, 0.5f).normalized(), 1.3f);

TEST(Quaternion, SlerpBranches) {
	for (float w : { 0.0f, 0.3f, 1.0f }) {
		EXPECT_TRUE(Q.slerp(-Q, w).is_equal_approx(Q)) << w; // Sign-corrected, linear blend.
	}
	// Dot 0.999995: linear factors (the midpoint of the raw components).
	const Quaternion a(0, 0, 0, 1);
	const Quaternion b(0, 0, Math::sqrt(1 - 0.999995f * 0.999995f), 0.999995f);
	const Quaternion lin = a.slerp(b, 0.5f);
	EXPECT_EQ(lin.w, 0.5f * 1 + 0.5f * b.w);
	const Quaternion c = Quaternion(Vector3(0, 0, 1), 0.5f);
	EXPECT_TRUE(a.slerp(c, 0.5f).is_equal_approx(Quaternion(Vector3(0, 0, 1), 0.25f)));
	// slerpni keeps the receiver when the two are nearly equal.
	const Quaternion d(0, 0, Math::sqrt(1 - 0.99995f * 0.99995f), 0.99995f);
	EXPECT_EQ(a.slerpni(d, 0.7f), a);
}

TEST(Quaternion, AxisAngleAndLogExp) {
	EXPECT_EQ(Quaternion().get_axis(), Vector3(0, 0, 0));
	EXPECT_EQ(Quaternion(0, 1, 0, 0).get_axis(), Vector3(0, 1, 0));
	EXPECT_EQ(Quaternion(0, 0, 0, 1.0000001f).get_angle(), 0.0f);
	EXPECT_EQ(Quaternion(0, 0, 0, -1.0000001f).get_angle(), 6.2831855f);
	EXPECT_EQ(Quaternion().log(), Quaternion(0, 0, 0, 0));
	EXPECT_EQ(Quaternion(0, 0, 0, 7).exp(), Quaternion());
	EXPECT_TRUE(Q.log().exp().is_equal_approx(Q));
	EXPECT_EQ(Q.angle_to(-Q), 0.0f);
	const Quaternion inv = Quaternion(0, 0, 0, 2).inverse();
	EXPECT_EQ(inv, Quaternion(0, 0, 0, 2));
	EXPECT_TRUE(std::signbit(inv.x));
}

TEST(Quaternion, ConstructionAndEuler) {
	EXPECT_EQ(Quaternion(Vector3(0, 0, 0), 1), Quaternion(0, 0, 0, 0));
	EXPECT_TRUE(Quaternion(Vector3(0, 0, 2), Math_PI).is_equal_approx(Quaternion(0, 0, 1, 0)));
	const Quaternion e = Quaternion::from_euler(Vector3(0, Math_HALF_PI, 0));
	EXPECT_TRUE(e.is_equal_approx(Quaternion(0, Math::sin(Math_PI / 4), 0, Math::cos(Math_PI / 4))));
	// from_euler applies Y, X, Z: the same as the YXZ basis.
	const Vector3 angles(0.2f, -0.4f, 0.9f);
	EXPECT_TRUE(Basis(Quaternion::from_euler(angles)).is_equal_approx(Basis::from_euler(angles, EulerOrder::YXZ)));
	EXPECT_TRUE(Quaternion::from_euler(angles).get_euler(EulerOrder::YXZ).is_equal_approx(angles));
	EXPECT_TRUE(Q.xform(Vector3(1, 2, 3)).is_equal_approx(Basis(Q).xform(Vector3(1, 2, 3))));
}

TEST(Quaternion, SphericalCubic) {
	for (float w : { 0.0f, 0.4f, 1.0f }) {
		EXPECT_TRUE(Q.spherical_cubic_interpolate(Q, Q, Q, w).is_equal_approx(Q)) << w;
	}
	const Quaternion pre = Quaternion(Vector3(0, 1, 0), -0.5f);
	const Quaternion from = Quaternion(Vector3(0, 1, 0), 0.0f);
	const Quaternion to = Quaternion(Vector3(0, 1, 0), 0.5f);
	const Quaternion post = Quaternion(Vector3(0, 1, 0), 1.0f);
	EXPECT_TRUE(from.spherical_cubic_interpolate(to, pre, post, 0).is_equal_approx(from));
	EXPECT_TRUE(from.spherical_cubic_interpolate(to, pre, post, 1).is_equal_approx(to));
	// Evenly spaced keys about one axis: the midpoint is the half-way rotation.
	EXPECT_TRUE(from.spherical_cubic_interpolate(to, pre, post, 0.5f).is_equal_approx(Quaternion(Vector3(0, 1, 0), 0.25f)));
	// A key with the opposite sign gives the same result.
	const Quaternion r1 = from.spherical_cubic_interpolate(to, pre, post, 0.3f);
	const Quaternion r2 = from.spherical_cubic_interpolate(to, -pre, post, 0.3f);
	EXPECT_TRUE(r1.is_equal_approx(r2));
	const Quaternion timed = from.spherical_cubic_interpolate_in_time(to, pre, post, 0.5f, 1, -1, 2);
	EXPECT_TRUE(timed.is_equal_approx(Quaternion(Vector3(0, 1, 0), 0.25f)));
}

TEST(Transform3D, FramesAndInverse) {
	const Transform3D t(Basis(Vector3(1, 0, 0), Math_HALF_PI), Vector3(1, 2, 3));
	EXPECT_TRUE(t.translated_local(Vector3(0, 0, 1)).origin.is_equal_approx(Vector3(1, 1, 3)));
	EXPECT_EQ(t.translated(Vector3(0, 0, 1)).origin, Vector3(1, 2, 4));
	EXPECT_EQ(t.scaled(Vector3(2, 2, 2)).origin, Vector3(2, 4, 6));
	EXPECT_EQ(t.scaled_local(Vector3(2, 2, 2)).origin, Vector3(1, 2, 3));
	EXPECT_TRUE(t.rotated(Vector3(0, 0, 1), Math_HALF_PI).origin.is_equal_approx(Vector3(-2, 1, 3)));
	EXPECT_EQ(t.rotated_local(Vector3(0, 0, 1), Math_HALF_PI).origin, Vector3(1, 2, 3));
	EXPECT_TRUE((t * t.inverse()).is_equal_approx(Transform3D()));

	Transform3D skewed(Basis(2, 1, 0, 0, 3, 1, 1, 0, 1), Vector3(4, -5, 6));
	Transform3D inv = skewed;
	inv.affine_inverse_in_place();
	inv *= skewed;
	EXPECT_TRUE(inv.is_equal_approx(Transform3D()));
	Transform3D moved = t;
	moved.translate_in_own_frame(Vector3(0, 0, 1));
	EXPECT_EQ(moved.origin, t.translated_local(Vector3(0, 0, 1)).origin);
}

TEST(Transform3D, InterpolateWithMeansScales) {
	const Transform3D a(Basis().scaled(Vector3(2, 2, 2)), Vector3(0, 0, 0));
	const Transform3D b(Basis(Vector3(0, 1, 0), 1.0f).scaled(Vector3(4, 4, 4)), Vector3(2, 4, 6));
	const Transform3D mid = a.interpolate_with(b, 0.5f);
	for (int i = 0; i < 3; i++) {
		EXPECT_NEAR(mid.basis.get_column(i).length(), 3.0f, 1e-5);
	}
	EXPECT_TRUE(mid.basis.get_rotation_quaternion().is_equal_approx(Quaternion(Vector3(0, 1, 0), 0.5f)));
	EXPECT_EQ(mid.origin, Vector3(1, 2, 3));
	const Transform3D look = Transform3D(Basis(), Vector3(1, 1, 1)).looking_at(Vector3(1, 1, 0));
	EXPECT_EQ(look.basis, Basis());
	EXPECT_EQ(look.origin, Vector3(1, 1, 1));
}

} // namespace
