#include "core/math/projection.h"
#include "core/math/transform_3d.h"
#include "core/templates/vector.h"

#include <gtest/gtest.h>

namespace {

TEST(ProjectionPlanes, ClipPlanesOfAPerspective) {
	Projection projection;
	projection.set_perspective(90, 1, 1, 100);

	// Camera at (0, 0, 10) looking down -Z: near plane at z = 9 facing +Z, far at z = -90 facing -Z.
	const Transform3D camera(Basis(), Vector3(0, 0, 10));
	const Vector<Plane> planes = projection.get_clip_planes(camera);
	ASSERT_EQ(planes.size(), 6);
	EXPECT_TRUE(planes[Projection::PLANE_NEAR].normal.is_equal_approx(Vector3(0, 0, 1)));
	EXPECT_NEAR(planes[Projection::PLANE_NEAR].d, 9, 1e-4f);
	EXPECT_TRUE(planes[Projection::PLANE_FAR].normal.is_equal_approx(Vector3(0, 0, -1)));
	EXPECT_NEAR(planes[Projection::PLANE_FAR].d, 90, 1e-3f);
	// 90° field of view: the side planes lean at 45°.
	EXPECT_TRUE(planes[Projection::PLANE_LEFT].normal.is_equal_approx(Vector3(-Math_SQRT12, 0, Math_SQRT12)));
	EXPECT_TRUE(planes[Projection::PLANE_TOP].normal.is_equal_approx(Vector3(0, Math_SQRT12, Math_SQRT12)));
	EXPECT_TRUE(planes[Projection::PLANE_RIGHT].normal.is_equal_approx(Vector3(Math_SQRT12, 0, Math_SQRT12)));
	EXPECT_TRUE(planes[Projection::PLANE_BOTTOM].normal.is_equal_approx(Vector3(0, -Math_SQRT12, Math_SQRT12)));

	const Vector<Plane> same = projection.get_frustum_planes(camera);
	for (int i = 0; i < 6; i++) {
		EXPECT_EQ(same[i], planes[i]);
		EXPECT_EQ(planes[i], projection.get_clip_plane(Projection::Planes(i), camera));
	}
	// A point in front of the camera is behind (inside) every plane.
	for (int i = 0; i < 6; i++) {
		EXPECT_LT(planes[i].distance_to(Vector3(0, 0, 0)), 0.0f) << i;
	}
}

} // namespace
