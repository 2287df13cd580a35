#include "core/math/projection.h"
#include "core/math/transform_3d.h"
#include "error_capture.h"

#include <gtest/gtest.h>

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace {

void expect_near(const Projection &p_p, const glm::mat4 &p_m, float p_tolerance) {
	for (int c = 0; c < 4; c++) {
		for (int r = 0; r < 4; r++) {
			EXPECT_NEAR(p_p[c][r], p_m[c][r], p_tolerance) << "column " << c << " row " << r;
		}
	}
}

Projection perspective(float p_fov, float p_aspect, float p_near, float p_far) {
	Projection p;
	p.set_perspective(p_fov, p_aspect, p_near, p_far);
	return p;
}

TEST(Projection, PerspectiveGoldenAndGlm) {
	const Projection p = perspective(90, 1, 1, 3);
	EXPECT_NEAR(p[0][0], 1.0f, 1e-6);
	EXPECT_NEAR(p[1][1], 1.0f, 1e-6);
	EXPECT_EQ(p[2][2], -2.0f);
	EXPECT_EQ(p[3][2], -3.0f);
	EXPECT_EQ(p[2][3], -1.0f);
	EXPECT_EQ(p[3][3], 0.0f);
	expect_near(perspective(70, 16.0f / 9.0f, 0.05f, 4000), glm::perspective(glm::radians(70.0f), 16.0f / 9.0f, 0.05f, 4000.0f), 1e-5f);

	Projection frustum;
	frustum.set_frustum(-1, 2, -0.5f, 1.5f, 0.5f, 100);
	expect_near(frustum, glm::frustum(-1.0f, 2.0f, -0.5f, 1.5f, 0.5f, 100.0f), 1e-6f);
	Projection ortho;
	ortho.set_orthogonal(-2, 3, -1, 4, 0.1f, 50);
	expect_near(ortho, glm::ortho(-2.0f, 3.0f, -1.0f, 4.0f, 0.1f, 50.0f), 1e-6f);
}

TEST(Projection, Queries) {
	const Projection p = perspective(90, 1, 1, 3);
	EXPECT_NEAR(p.get_fov(), 90.0f, 1e-4);
	EXPECT_NEAR(p.get_aspect(), 1.0f, 1e-6);
	EXPECT_NEAR(p.get_z_near(), 1.0f, 1e-6);
	EXPECT_NEAR(p.get_z_far(), 3.0f, 1e-5);
	EXPECT_FALSE(p.is_orthogonal());
	EXPECT_EQ(p.get_pixels_per_meter(1920), 960);
	EXPECT_TRUE(p.get_viewport_half_extents().is_equal_approx(Vector2(1, 1)));
	EXPECT_TRUE(p.get_far_plane_half_extents().is_equal_approx(Vector2(3, 3)));
	Projection ortho;
	ortho.set_orthogonal(-1, 1, -1, 1, 0, 10);
	EXPECT_TRUE(ortho.is_orthogonal());
	EXPECT_EQ(Projection().get_z_near(), 1.0f);
	EXPECT_EQ(Projection().get_z_far(), -1.0f);

	Projection off;
	off.set_frustum(-1, 3, -1, 1, 1, 10);
	const float right = Math::rad_to_deg(Math::atan(3.0f));
	const float left = Math::rad_to_deg(Math::atan(1.0f));
	EXPECT_NEAR(off.get_fov(), right + left, 1e-3);

	const Projection adjusted = perspective(60, 1.5f, 0.1f, 100).perspective_znear_adjusted(2.0f);
	EXPECT_NEAR(adjusted.get_z_far(), 100.0f, 1e-2);
	EXPECT_NEAR(adjusted.get_z_near(), 2.0f, 1e-4);
	EXPECT_EQ(p.flipped_y().flipped_y(), p);
	EXPECT_EQ(p.jitter_offseted(Vector2()), p);
	EXPECT_NEAR(p.determinant(), glm::determinant(glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 3.0f)), 1e-5);
}

TEST(Projection, InvertMatchesGlmAndRefusesSingular) {
	const Projection p = perspective(70, 1.3f, 0.3f, 200);
	glm::mat4 g;
	for (int c = 0; c < 4; c++) {
		for (int r = 0; r < 4; r++) {
			g[c][r] = p[c][r];
		}
	}
	expect_near(p.inverse(), glm::inverse(g), 1e-3f);
	EXPECT_EQ(Projection().inverse(), Projection());

	ErrorCapture capture;
	Projection zero;
	zero.set_zero();
	zero.invert();
	EXPECT_EQ(zero, Projection(Vector4(), Vector4(), Vector4(), Vector4()));
	ASSERT_EQ(capture.reports.size(), 1u);
	EXPECT_EQ(capture.reports[0].error, "Condition \"0.0 == r0[0]\" is true.");
}

TEST(Projection, GuardsLeaveMatrixUnchanged) {
	ErrorCapture capture;
	Projection p = perspective(90, 1, 1, 3);
	const Projection before = p;
	p.set_frustum(1, 1, -1, 1, 1, 2);
	EXPECT_EQ(p, before);
	p.set_frustum(-1, 1, 1, -1, 1, 2);
	p.set_frustum(-1, 1, -1, 1, 2, 2);
	ASSERT_EQ(capture.reports.size(), 3u);
	EXPECT_EQ(capture.reports[0].error, "Condition \"p_right <= p_left\" is true.");
	EXPECT_EQ(capture.reports[1].error, "Condition \"p_top <= p_bottom\" is true.");
	EXPECT_EQ(capture.reports[2].error, "Condition \"p_far <= p_near\" is true.");
	p.set_perspective(90, 0, 1, 3);
	p.set_for_head_mounted_display(0, 1, 0.064f, 0.14f, 0.04f, 1.5f, 0.1f, 100);
	EXPECT_EQ(p, before);
}

TEST(Projection, PlanesAndEndpoints) {
	const Projection p = perspective(90, 1, 1, 3);
	EXPECT_EQ(p.get_projection_plane(Projection::Planes(6)), Plane());
	const Plane near_plane = p.get_projection_plane(Projection::PLANE_NEAR);
	EXPECT_TRUE(near_plane.is_equal_approx(Plane(0, 0, 1, -1)));

	Vector3 corners[8];
	ASSERT_TRUE(p.get_endpoints(Transform3D(), corners));
	const Vector3 expected[8] = {
		Vector3(-3, 3, -3), Vector3(-3, -3, -3), Vector3(3, 3, -3), Vector3(3, -3, -3),
		Vector3(-1, 1, -1), Vector3(-1, -1, -1), Vector3(1, 1, -1), Vector3(1, -1, -1),
	};
	for (int i = 0; i < 8; i++) {
		EXPECT_TRUE(corners[i].is_equal_approx(expected[i])) << i;
	}
	const Transform3D moved(Basis(), Vector3(10, 0, 0));
	ASSERT_TRUE(p.get_endpoints(moved, corners));
	EXPECT_TRUE(corners[0].is_equal_approx(Vector3(7, 3, -3)));
	const Plane moved_near = p.get_clip_plane(Projection::PLANE_NEAR, Transform3D(Basis(), Vector3(0, 0, -5)));
	EXPECT_TRUE(moved_near.is_equal_approx(Plane(0, 0, 1, -6)));
}

TEST(Projection, StereoAndTransform) {
	Projection mono, left;
	mono.set_perspective(90, 1, 1, 10, false, 0, 0.1f, 5);
	left.set_perspective(90, 1, 1, 10, false, 1, 0.1f, 5);
	EXPECT_TRUE(mono.is_orthogonal() == false);
	EXPECT_NE(mono[2][0], left[2][0]);
	EXPECT_NEAR(left[3][0], left[0][0] * 0.05f, 1e-6);

	const Transform3D t(Basis(Vector3(0, 1, 0), 0.5f), Vector3(1, 2, 3));
	const Projection pt(t);
	const Vector4 v = pt.xform(Vector4(4, 5, 6, 1));
	const Vector3 expected = t.xform(Vector3(4, 5, 6));
	EXPECT_TRUE(Vector3(v.x, v.y, v.z).is_equal_approx(expected));
	EXPECT_EQ(v.w, 1.0f);
}

} // namespace
