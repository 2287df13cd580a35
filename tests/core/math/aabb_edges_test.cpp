#include "core/math/aabb.h"
#include "core/math/plane.h"

#include "core/error_capture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(AABBEdges, PointsOnFacesAreInside) {
	const AABB box(Vector3(0, 0, 0), Vector3(1, 2, 3));
	for (int i = 0; i < 8; i++) {
		EXPECT_TRUE(box.has_point(box.get_endpoint(i))) << i;
	}
	EXPECT_TRUE(box.has_point(Vector3(0.5f, 1, 1.5f)));
	EXPECT_FALSE(box.has_point(Vector3(1.001f, 1, 1)));
	EXPECT_FALSE(box.has_point(Vector3(0.5f, -0.001f, 1)));
	EXPECT_TRUE(box.has_point(Vector3(NaN, 1, 1))); // NaN fails no test.
}

TEST(AABBEdges, TouchingBoxes) {
	const AABB a(Vector3(0, 0, 0), Vector3(1, 1, 1));
	const AABB b(Vector3(1, 0, 0), Vector3(1, 1, 1));
	EXPECT_FALSE(a.intersects(b));
	EXPECT_EQ(a.intersection(b), AABB(Vector3(1, 0, 0), Vector3(0, 1, 1)));
	EXPECT_TRUE(a.intersects(AABB(Vector3(0.5f, 0.5f, 0.5f), Vector3(1, 1, 1))));
	EXPECT_EQ(a.intersection(AABB(Vector3(3, 0, 0), Vector3(1, 1, 1))), AABB());
}

TEST(AABBEdges, EnclosesSupportAbs) {
	const AABB box(Vector3(0, 0, 0), Vector3(2, 2, 2));
	EXPECT_TRUE(box.encloses(box));
	EXPECT_TRUE(box.encloses(AABB(Vector3(1, 1, 1), Vector3(1, 1, 1))));
	EXPECT_FALSE(box.encloses(AABB(Vector3(1, 1, 1), Vector3(1.5f, 1, 1))));
	EXPECT_FALSE(box.encloses(AABB(Vector3(NaN, 1, 1), Vector3(1, 1, 1))));
	EXPECT_EQ(box.get_support(Vector3(1, -1, 0)), Vector3(2, 0, 0));
	EXPECT_EQ(box.get_support(Vector3(NaN, 1, 1)), Vector3(0, 2, 2));
	EXPECT_EQ(AABB(Vector3(1, 1, 1), Vector3(-2, -2, -2)).abs(), AABB(Vector3(-1, -1, -1), Vector3(2, 2, 2)));
	EXPECT_TRUE(box.has_volume());
	EXPECT_FALSE(AABB(Vector3(), Vector3(1, 1, 0)).has_volume());
	EXPECT_TRUE(AABB(Vector3(), Vector3(1, 0, 0)).has_surface());
	EXPECT_FALSE(AABB(Vector3(), Vector3(0, -1, 0)).has_surface());
}

TEST(AABBEdges, Endpoints) {
	const AABB box(Vector3(1, 2, 3), Vector3(10, 20, 30));
	EXPECT_EQ(box.get_endpoint(0), Vector3(1, 2, 3));
	EXPECT_EQ(box.get_endpoint(1), Vector3(1, 2, 33));
	EXPECT_EQ(box.get_endpoint(2), Vector3(1, 22, 3));
	EXPECT_EQ(box.get_endpoint(4), Vector3(11, 2, 3));
	EXPECT_EQ(box.get_endpoint(7), Vector3(11, 22, 33));
	ErrorCapture capture;
	EXPECT_EQ(box.get_endpoint(8), Vector3());
	EXPECT_EQ(box.get_endpoint(-1), Vector3());
	ASSERT_EQ(capture.reports.size(), 2u);
	EXPECT_EQ(capture.reports[0].error, "Method/function failed. Returning: Vector3()");
	EXPECT_EQ(capture.reports[0].function, "get_endpoint");
}

TEST(AABBEdges, AxesAndPlane) {
	EXPECT_EQ(AABB(Vector3(), Vector3(2, 2, 1)).get_longest_axis_index(), 0);
	EXPECT_EQ(AABB(Vector3(), Vector3(1, 1, 2)).get_shortest_axis(), Vector3(1, 0, 0));
	const Plane ground(Vector3(0, 1, 0), 0);
	EXPECT_FALSE(AABB(Vector3(0, 1, 0), Vector3(1, 1, 1)).intersects_plane(ground));
	EXPECT_TRUE(AABB(Vector3(0, 0, 0), Vector3(1, 1, 1)).intersects_plane(ground)); // A corner on the plane counts as under.
}

} // namespace
