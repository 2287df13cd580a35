#include "core/math/aabb.h"

#include <gtest/gtest.h>

namespace {

const AABB UNIT(Vector3(0, 0, 0), Vector3(1, 1, 1));

TEST(AABB, IntersectionMergeGrow) {
	const AABB touching = UNIT.intersection(AABB(Vector3(1, 0, 0), Vector3(1, 1, 1)));
	EXPECT_EQ(touching, AABB(Vector3(1, 0, 0), Vector3(0, 1, 1)));
	EXPECT_EQ(UNIT.intersection(AABB(Vector3(2, 0, 0), Vector3(1, 1, 1))), AABB());
	// Negative sizes are used raw: begin 0 vs 2, end 1 vs 1.
	EXPECT_EQ(UNIT.merge(AABB(Vector3(2, 2, 2), Vector3(-1, -1, -1))), AABB(Vector3(0, 0, 0), Vector3(1, 1, 1)));
	EXPECT_EQ(UNIT.grow(-0.5f), AABB(Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 0, 0)));
	EXPECT_EQ(UNIT.expand(Vector3(-1, 2, 0.5f)), AABB(Vector3(-1, 0, 0), Vector3(2, 2, 1)));
	EXPECT_EQ(AABB(Vector3(), Vector3(2, -3, 4)).get_volume(), -24.0f);
}

TEST(AABB, AxesKeepEarlierOnTies) {
	EXPECT_EQ(AABB(Vector3(), Vector3(2, 2, 1)).get_longest_axis(), Vector3(1, 0, 0));
	EXPECT_EQ(AABB(Vector3(), Vector3(1, 2, 2)).get_longest_axis(), Vector3(0, 1, 0));
	EXPECT_EQ(AABB(Vector3(), Vector3(1, 1, 2)).get_shortest_axis(), Vector3(1, 0, 0));
	EXPECT_EQ(AABB(Vector3(), Vector3(3, 2, 1)).get_shortest_axis_index(), 2);
}

TEST(AABB, PlaneAndSegment) {
	EXPECT_FALSE(AABB(Vector3(0, 0, 0), Vector3(1, 0, 1)).intersects_plane(Plane(Vector3(0, 1, 0), 0)));
	EXPECT_TRUE(UNIT.intersects_plane(Plane(Vector3(0, 1, 0), 0.5f)));

	struct Case {
		Vector3 from, to;
		bool hit;
		Vector3 point, normal;
	} cases[] = {
		{ Vector3(-1, 0.5f, 0.5f), Vector3(2, 0.5f, 0.5f), true, Vector3(0, 0.5f, 0.5f), Vector3(-1, 0, 0) },
		{ Vector3(2, 0.5f, 0.5f), Vector3(-1, 0.5f, 0.5f), true, Vector3(1, 0.5f, 0.5f), Vector3(1, 0, 0) },
		{ Vector3(0.5f, 0.5f, -1), Vector3(0.5f, 0.5f, 0), true, Vector3(0.5f, 0.5f, 0), Vector3(0, 0, -1) }, // Ends on a face.
		{ Vector3(0.2f, 0.2f, 0.2f), Vector3(0.8f, 0.8f, 0.8f), true, Vector3(0.2f, 0.2f, 0.2f), Vector3(0, 0, 0) },
		{ Vector3(-1, 2, 0.5f), Vector3(2, 2, 0.5f), false, Vector3(), Vector3() },
		{ Vector3(-2, 0.5f, 0.5f), Vector3(-1, 0.5f, 0.5f), false, Vector3(), Vector3() },
	};
	for (const Case &c : cases) {
		Vector3 point, normal;
		ASSERT_EQ(UNIT.intersects_segment(c.from, c.to, &point, &normal), c.hit);
		if (c.hit) {
			EXPECT_EQ(point, c.point);
			EXPECT_EQ(normal, c.normal);
		}
	}
}

TEST(AABB, Ray) {
	Vector3 point;
	ASSERT_TRUE(UNIT.intersects_ray(Vector3(-1, 0.5f, 0.5f), Vector3(1, 0, 0), &point));
	EXPECT_EQ(point, Vector3(0, 0.5f, 0.5f));
	EXPECT_FALSE(UNIT.intersects_ray(Vector3(-1, 0.5f, 0.5f), Vector3(-1, 0, 0), &point));
	ASSERT_TRUE(UNIT.intersects_ray(Vector3(0.5f, 0.5f, 0.5f), Vector3(0.3f, -1, 2), &point));
	EXPECT_EQ(point, Vector3(0.5f, 0.5f, 0.5f));
	EXPECT_FALSE(UNIT.intersects_ray(Vector3(-1, 2, 0.5f), Vector3(1, 0, 0), &point)); // Parallel, outside.
	ASSERT_TRUE(UNIT.intersects_ray(Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 0, 0), &point));
	EXPECT_EQ(point, Vector3(0.5f, 0.5f, 0.5f));
	// Entering through the top face going down: y snapped exactly onto the end.
	ASSERT_TRUE(UNIT.intersects_ray(Vector3(0.3f, 7.1f, 0.6f), Vector3(0.01f, -3, 0.02f), &point));
	EXPECT_EQ(point.y, 1.0f);
}

TEST(Plane, NormalizeAndPerpendicular) {
	EXPECT_EQ(Plane(0, 0, 0, 5).normalized(), Plane(0, 0, 0, 0));
	EXPECT_TRUE(Plane(0, 3, 4, 10).normalized().is_equal_approx(Plane(0, 0.6f, 0.8f, 2)));
	EXPECT_EQ(Plane(1, 0, 0, 0).get_perpendicular_direction(), Vector3(0, 1, 0));
	EXPECT_EQ(Plane(0, 0, 1, 0).get_perpendicular_direction(), Vector3(1, 0, 0));
	const Vector3 n(0.995f, 0.0998f, 0);
	const Vector3 p = Plane(n, 0).get_perpendicular_direction();
	EXPECT_NEAR(p.dot(n), 0.0f, 1e-5); // n itself is only nearly unit length.
	EXPECT_GT(p.y, 0.9f); // Started from (0, 1, 0).
}

TEST(Plane, Intersections) {
	Vector3 point;
	ASSERT_TRUE(Plane(1, 0, 0, 1).intersect_3(Plane(0, 1, 0, 2), Plane(0, 0, 1, 3), &point));
	EXPECT_EQ(point, Vector3(1, 2, 3));
	EXPECT_FALSE(Plane(1, 0, 0, 1).intersect_3(Plane(1, 0, 0, 2), Plane(0, 0, 1, 3), &point));

	const Plane ground(0, 1, 0, 0);
	ASSERT_TRUE(ground.intersects_ray(Vector3(0, 1, 0), Vector3(0, -1, 0), &point));
	EXPECT_EQ(point, Vector3(0, 0, 0));
	EXPECT_FALSE(ground.intersects_ray(Vector3(0, 1, 0), Vector3(0, 1, 0), &point));
	ASSERT_TRUE(ground.intersects_ray(Vector3(3, 0, 0), Vector3(0, 1, 0), &point));
	EXPECT_EQ(point, Vector3(3, 0, 0));

	ASSERT_TRUE(ground.intersects_segment(Vector3(0, 1, 0), Vector3(0, -1, 0), &point));
	EXPECT_EQ(point, Vector3(0, 0, 0));
	EXPECT_TRUE(ground.intersects_segment(Vector3(0, 1, 0), Vector3(0, 0.000005f, 0), &point)); // Within tolerance.
	EXPECT_FALSE(ground.intersects_segment(Vector3(0, 1, 0), Vector3(0, 0.00002f, 0), &point));
	EXPECT_FALSE(ground.intersects_segment(Vector3(0, 1, 0), Vector3(5, 1, 0), &point));
}

} // namespace
