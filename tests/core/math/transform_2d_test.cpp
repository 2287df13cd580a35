#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"

#include <gtest/gtest.h>

namespace {

TEST(Transform2D, SkewScaleAndConformal) {
	EXPECT_EQ(Transform2D().get_skew(), 0.0f);
	EXPECT_EQ(Transform2D(1, 2, 2, 4, 0, 0).get_skew(), 0.0f); // Singular: acos(0) − pi/2.
	const Transform2D mirrored(1, 0, 0, -2, 0, 0);
	EXPECT_EQ(mirrored.get_scale(), Vector2(1, -2));
	EXPECT_EQ(Transform2D(1, 2, 2, 4, 0, 0).get_scale().y, 0.0f);
	EXPECT_TRUE(Transform2D(0.3f, Vector2()).scaled(Vector2(2, 2)).is_conformal());
	EXPECT_TRUE(Transform2D(0.6f, 0.8f, 0.8f, -0.6f, 0, 0).is_conformal()); // Mirror image.
	EXPECT_FALSE(Transform2D(1, 0, 0, 1.001f, 0, 0).is_conformal());
}

TEST(Transform2D, ParentAndLocalFrames) {
	const Transform2D t(Vector2(1, 0), Vector2(0, 1), Vector2(1, 0));
	EXPECT_TRUE(t.rotated(Math_HALF_PI).get_origin().is_equal_approx(Vector2(0, 1)));
	EXPECT_EQ(t.rotated_local(Math_HALF_PI).get_origin(), Vector2(1, 0));
	EXPECT_EQ(t.scaled(Vector2(2, 3)).get_origin(), Vector2(2, 0));
	EXPECT_EQ(t.scaled_local(Vector2(2, 3)).get_origin(), Vector2(1, 0));
	const Transform2D r(Math_HALF_PI, Vector2());
	EXPECT_TRUE(r.translated_local(Vector2(1, 0)).get_origin().is_equal_approx(Vector2(0, 1)));
	EXPECT_EQ(r.translated(Vector2(1, 0)).get_origin(), Vector2(1, 0));
}

TEST(Transform2D, InterpolateTakesTheShortArc) {
	const Transform2D a(Math::deg_to_rad(170.0f), Vector2());
	const Transform2D b(Math::deg_to_rad(-170.0f), Vector2());
	const Transform2D mid = a.interpolate_with(b, 0.5f);
	EXPECT_NEAR(Math::abs(mid.get_rotation()), Math_PI, 1e-5);
	EXPECT_NEAR(mid.columns[0].x, -1.0f, 1e-6);
}

TEST(Transform2D, InversesAndComposition) {
	EXPECT_FALSE(Transform2D(0, 0, 0, 0, 1, 1).affine_inverse().is_finite());
	const Transform2D t = Transform2D(0.7f, Vector2(3, -2)).scaled_local(Vector2(2, 0.5f));
	EXPECT_TRUE((t * t.affine_inverse()).is_equal_approx(Transform2D()));
	const Transform2D rot(0.7f, Vector2(3, -2));
	EXPECT_TRUE((rot.inverse() * rot).is_equal_approx(Transform2D()));
	const Vector2 p(5, 7);
	EXPECT_TRUE(t.affine_inverse().xform(t.xform(p)).is_equal_approx(p));
}

TEST(Transform2D, SetRotationKeepsMirrorAndScale) {
	Transform2D mirrored(2, 0, 0, -3, 5, 6);
	mirrored.set_rotation(0);
	EXPECT_EQ(mirrored.columns[0], Vector2(2, 0));
	EXPECT_EQ(mirrored.columns[1], Vector2(-0.0f, -3));
	Transform2D singular(1, 2, 2, 4, 0, 0);
	singular.set_rotation(0);
	EXPECT_EQ(singular.columns[1], Vector2(0, 0));
	Transform2D s(0.5f, Vector2());
	s.set_scale(Vector2(2, 3));
	EXPECT_TRUE(s.get_scale().is_equal_approx(Vector2(2, 3)));
	EXPECT_NEAR(s.get_rotation(), 0.5f, 1e-6);
}

TEST(Transform2D, LookingAtHasUnitScale) {
	const Transform2D t = Transform2D(0.3f, Vector2(1, 1)).scaled_local(Vector2(4, 4));
	const Transform2D l = t.looking_at(Vector2(1, 5));
	EXPECT_NEAR(l.get_rotation(), Math_HALF_PI, 1e-5);
	EXPECT_TRUE(l.get_scale().is_equal_approx(Vector2(1, 1)));
	EXPECT_EQ(l.get_origin(), Vector2(1, 1));
}

TEST(Rect2, IntersectsSegment) {
	const Rect2 unit(0, 0, 1, 1);
	Vector2 pos, normal;
	ASSERT_TRUE(unit.intersects_segment(Vector2(-1, 0.5f), Vector2(2, 0.5f), &pos, &normal));
	EXPECT_EQ(pos, Vector2(0, 0.5f));
	EXPECT_EQ(normal, Vector2(-1, 0));
	ASSERT_TRUE(unit.intersects_segment(Vector2(0.5f, 3), Vector2(0.5f, 0.5f), &pos, &normal));
	EXPECT_EQ(pos, Vector2(0.5f, 1));
	EXPECT_EQ(normal, Vector2(0, 1));
	EXPECT_FALSE(unit.intersects_segment(Vector2(-1, 2), Vector2(2, 2)));
	// A zero-length segment inside intersects at its start.
	ASSERT_TRUE(unit.intersects_segment(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), &pos, &normal));
	EXPECT_EQ(pos, Vector2(0.5f, 0.5f));
	EXPECT_EQ(normal, Vector2(0, 0));
}

TEST(Rect2, IntersectsTransformed) {
	const Rect2 unit(0, 0, 1, 1);
	EXPECT_TRUE(unit.intersects_transformed(Transform2D(0.3f, Vector2(0.5f, 0.5f)), Rect2(0, 0, 1, 1)));
	// Touching this rectangle's right edge only: separate.
	EXPECT_FALSE(unit.intersects_transformed(Transform2D(0, Vector2(1, 0)), Rect2(0, 0, 1, 1)));
	// Rotated 45 degrees and far away diagonally: separated on the transform's axis.
	EXPECT_FALSE(unit.intersects_transformed(Transform2D(Math_PI / 4, Vector2(2.2f, 2.2f)), Rect2(-0.5f, -0.5f, 1, 1)));
	EXPECT_TRUE(Rect2(0, 0, 1, 1).is_equal_approx(Rect2(0, 0, 1.000001f, 1)));
	EXPECT_EQ(Rect2(Rect2i(1, 2, 3, 4)), Rect2(1, 2, 3, 4));
}

} // namespace
