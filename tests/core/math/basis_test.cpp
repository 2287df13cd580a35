#include "core/math/transform_3d.h"
#include "error_capture.h"

#include <gtest/gtest.h>

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace {

// glm matrices are column-major: m[c][r].
glm::mat3 to_glm(const Basis &p_b) {
	glm::mat3 m;
	for (int r = 0; r < 3; r++) {
		for (int c = 0; c < 3; c++) {
			m[c][r] = p_b[r][c];
		}
	}
	return m;
}

void expect_near(const Basis &p_b, const glm::mat3 &p_m, float p_tolerance) {
	for (int r = 0; r < 3; r++) {
		for (int c = 0; c < 3; c++) {
			EXPECT_NEAR(p_b[r][c], p_m[c][r], p_tolerance) << "row " << r << " column " << c;
		}
	}
}

const Basis SAMPLE(2, -1, 0.5f, 0.25f, 3, -2, 1, 0.5f, 4);

TEST(Basis, MatchesGlmProductsAndInverse) {
	const Basis other(0.5f, 1, -1, 2, 0, 1, -0.5f, 3, 2);
	expect_near(SAMPLE * other, to_glm(SAMPLE) * to_glm(other), 1e-5f);
	expect_near(SAMPLE.inverse(), glm::inverse(to_glm(SAMPLE)), 1e-6f);
	expect_near(SAMPLE.transposed(), glm::transpose(to_glm(SAMPLE)), 0);
	EXPECT_NEAR(SAMPLE.determinant(), glm::determinant(to_glm(SAMPLE)), 1e-4f);
	const Vector3 v(1, -2, 3);
	const glm::vec3 gv = to_glm(SAMPLE) * glm::vec3(1, -2, 3);
	EXPECT_EQ(SAMPLE.xform(v), Vector3(gv.x, gv.y, gv.z));
}

TEST(Basis, AxisAngleMatchesGlmRotate) {
	const Vector3 axis = Vector3(1, 2, -0.5f).normalized();
	const Basis b(axis, 0.8f);
	const glm::mat4 g = glm::rotate(glm::mat4(1.0f), 0.8f, glm::vec3(axis.x, axis.y, axis.z));
	expect_near(b, glm::mat3(g), 1e-6f);
	// Counter-clockwise looking down the axis toward the origin.
	EXPECT_TRUE(Basis(Vector3(0, 0, 1), Math_HALF_PI).xform(Vector3(1, 0, 0)).is_equal_approx(Vector3(0, 1, 0)));
}

TEST(Basis, ScaleAndTests) {
	EXPECT_EQ(Basis().scaled(Vector3(2, 1, 1))[0], Vector3(2, 0, 0));
	const Basis m(1, 2, 3, 4, 5, 6, 7, 8, 9);
	EXPECT_EQ(m.scaled(Vector3(2, 1, 1))[0], Vector3(2, 4, 6));
	EXPECT_EQ(m.scaled_local(Vector3(2, 1, 1)).get_column(0), Vector3(2, 8, 14));
	Basis mirrored = Basis(Vector3(0, 1, 0), 0.4f);
	mirrored.set_column(1, -mirrored.get_column(1));
	const Vector3 s = mirrored.get_scale();
	EXPECT_TRUE(s.is_equal_approx(Vector3(-1, -1, -1)));
	EXPECT_EQ(Basis(0, 0, 0, 0, 0, 0, 0, 0, 0).get_scale(), Vector3(0, 0, 0));
	EXPECT_TRUE(Basis(Vector3(1, 1, 0).normalized(), 0.5f).scaled(Vector3(3, 3, 3)).is_conformal());
	EXPECT_FALSE(Basis().scaled_local(Vector3(1, 1, 1.001f)).is_conformal());
}

TEST(Basis, EulerRoundTripsEveryOrder) {
	const Vector3 angles(0.3f, -0.7f, 1.1f);
	for (int order = 0; order < 6; order++) {
		const Basis b = Basis::from_euler(angles, EulerOrder(order));
		EXPECT_TRUE(b.get_euler(EulerOrder(order)).is_equal_approx(angles)) << "order " << order;
	}
	// XYZ is X·Y·Z.
	const Basis xyz = Basis::from_euler(angles, EulerOrder::XYZ);
	EXPECT_TRUE(xyz.is_equal_approx(Basis(Vector3(1, 0, 0), angles.x) * Basis(Vector3(0, 1, 0), angles.y) * Basis(Vector3(0, 0, 1), angles.z)));
}

TEST(Basis, EulerSpecialCases) {
	const Basis rx(Vector3(1, 0, 0), 0.3f);
	const Vector3 e = rx.get_euler(EulerOrder::YXZ);
	EXPECT_EQ(e, Vector3(Math::atan2(-rx[1][2], rx[1][1]), 0, 0));

	const Basis ry(0, 0, 1, 0, 1, 0, -1, 0, 0); // +90 degrees about y.
	EXPECT_EQ(ry.get_euler(EulerOrder::XYZ), Vector3(Math::atan2(ry[2][1], ry[1][1]), Math_HALF_PI, 0));
	Basis near_lock = ry;
	near_lock[0][2] = 0.9999998f;
	EXPECT_EQ(near_lock.get_euler(EulerOrder::XYZ).y, Math_HALF_PI);

	ErrorCapture capture;
	EXPECT_EQ(Basis().get_euler(EulerOrder(6)), Vector3());
	ASSERT_EQ(capture.reports.size(), 1u);
	EXPECT_EQ(capture.reports[0].error, "Method/function failed. Returning: Vector3()");
	EXPECT_EQ(capture.reports[0].message, "Invalid parameter for get_euler(order)");

	Basis unchanged(1, 2, 3, 4, 5, 6, 7, 8, 9);
	unchanged.set_euler(Vector3(1, 1, 1), EulerOrder(7));
	EXPECT_EQ(unchanged, Basis(1, 2, 3, 4, 5, 6, 7, 8, 9));
	ASSERT_EQ(capture.reports.size(), 2u);
	EXPECT_EQ(capture.reports[1].message, "Invalid Euler order parameter.");

	Basis scaled;
	scaled.set_euler_scale(Vector3(1, 2, 3), Vector3(2, 3, 4), EulerOrder(7));
	EXPECT_EQ(scaled, Basis::from_scale(Vector3(2, 3, 4)));
	Basis plain;
	plain.set_euler_scale(Vector3(0.1f, 0.2f, 0.3f), Vector3(1, 1, 1));
	EXPECT_EQ(plain, Basis::from_euler(Vector3(0.1f, 0.2f, 0.3f)));
}

TEST(Basis, Orthonormalize) {
	Basis b;
	b.set_columns(Vector3(0, 0, 0), Vector3(0, 3, 0), Vector3(1, 1, 1));
	b.orthonormalize();
	EXPECT_EQ(b.get_column(0), Vector3(0, 0, 0));
	EXPECT_EQ(b.get_column(1), Vector3(0, 1, 0));
	EXPECT_EQ(b.get_column(1).dot(b.get_column(2)), 0.0f);
	EXPECT_TRUE(SAMPLE.orthonormalized().is_conformal());
}

TEST(Basis, AxisAngleExtraction) {
	struct Case {
		Basis b;
		Vector3 axis;
		float angle;
	} cases[] = {
		{ Basis(), Vector3(0, 1, 0), 0 },
		{ Basis(1, 0, 0, 0, -1, 0, 0, 0, -1), Vector3(1, 0, 0), Math_PI },
		{ Basis(-1, 0, 0, 0, -1, 0, 0, 0, 1), Vector3(0, 0, 1), Math_PI },
		{ Basis(0, 0, 0, 0, 0, 0, 0, 0, 0), Vector3(0, 0, Math::sqrt(0.5f)), Math_PI },
	};
	for (const Case &c : cases) {
		Vector3 axis;
		real_t angle;
		c.b.get_axis_angle(axis, angle);
		EXPECT_EQ(axis, c.axis);
		EXPECT_EQ(angle, c.angle);
	}
	Vector3 axis;
	real_t angle;
	Basis(Vector3(0.6f, 0, 0.8f), 1.2f).get_axis_angle(axis, angle);
	EXPECT_TRUE(axis.is_equal_approx(Vector3(0.6f, 0, 0.8f)));
	EXPECT_NEAR(angle, 1.2f, 1e-6);
}

TEST(Basis, QuaternionConversions) {
	EXPECT_EQ(Basis().get_quaternion(), Quaternion(0, 0, 0, 1));
	EXPECT_EQ(Basis(1, 0, 0, 0, -1, 0, 0, 0, -1).get_quaternion(), Quaternion(1, 0, 0, 0));
	const Quaternion q = Quaternion(Vector3(1, 2, 3).normalized(), 0.9f);
	EXPECT_TRUE(Basis(q).get_quaternion().is_equal_approx(q));
	// A non-unit quaternion still yields a rotation.
	EXPECT_TRUE(Basis(q * 3.0f).is_equal_approx(Basis(q)));

	Basis mirrored(q);
	mirrored = mirrored * -1.0f;
	EXPECT_EQ(mirrored.get_rotation_quaternion(), (mirrored * -1.0f).get_rotation_quaternion());
	EXPECT_TRUE(Basis(q).scaled(Vector3(2, 2, 2)).get_rotation_quaternion().is_equal_approx(q));
}

TEST(Basis, LookingAt) {
	EXPECT_EQ(Basis::looking_at(Vector3(0, 0, -1), Vector3(0, 1, 0)), Basis());
	const Basis front = Basis::looking_at(Vector3(0, 0, -1), Vector3(0, 1, 0), true);
	EXPECT_EQ(front.get_column(0), Vector3(-1, 0, 0));
	EXPECT_EQ(front.get_column(2), Vector3(0, 0, -1));

	ErrorCapture capture;
	const Basis colinear = Basis::looking_at(Vector3(0, 1, 0), Vector3(0, 1, 0));
	EXPECT_EQ(colinear.get_column(0), Vector3(0, 0, -1));
	EXPECT_EQ(colinear.get_column(1), Vector3(1, 0, 0));
	EXPECT_EQ(colinear.get_column(2), Vector3(0, -1, 0));
	ASSERT_EQ(capture.reports.size(), 1u);
	EXPECT_EQ(capture.reports[0].type, ERR_HANDLER_WARNING);
	EXPECT_EQ(capture.reports[0].error,
			"Target and up vectors are colinear. This is not advised as it may cause unwanted rotation around local Z axis.");

	// A zero up vector takes the colinear path and is refused by the perpendicular search.
	capture.reports.clear();
	const Basis zero_up = Basis::looking_at(Vector3(0, 0, -1), Vector3(0, 0, 0));
	EXPECT_EQ(zero_up.get_column(0), Vector3(0, 0, 0));
	ASSERT_EQ(capture.reports.size(), 2u);
	EXPECT_EQ(capture.reports[1].error, "Condition \"is_zero_approx()\" is true. Returning: Vector3(0, 0, 0)");
	EXPECT_EQ(capture.reports[1].message, "The Vector3 must not be zero.");
}

TEST(Basis, RotateToAlignAndSphericalHarmonics) {
	Basis b;
	b.rotate_to_align(Vector3(1, 0, 0), Vector3(0, 1, 0));
	EXPECT_TRUE(b.xform(Vector3(1, 0, 0)).is_equal_approx(Vector3(0, 1, 0)));
	Basis same;
	same.rotate_to_align(Vector3(1, 0, 0), Vector3(2, 0, 0));
	EXPECT_EQ(same, Basis());

	real_t sh[9] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
	Basis().rotate_sh(sh);
	for (int i = 0; i < 8; i++) {
		EXPECT_NEAR(sh[i], float(i + 1), 1e-5f) << i; // Float rounding of the constants.
	}
	EXPECT_EQ(sh[8], 9.0f * 2.0f * 0.50000006f);
}

TEST(Basis, Interpolation) {
	const Basis a = Basis().scaled(Vector3(2, 2, 2));
	const Basis b = Basis(Vector3(0, 1, 0), 1.0f).scaled(Vector3(4, 4, 4));
	const Basis mid = a.slerp(b, 0.5f);
	for (int i = 0; i < 3; i++) {
		EXPECT_NEAR(mid[i].length(), 3.0f, 1e-5);
	}
	Basis zero_row = a;
	zero_row[1] = Vector3();
	EXPECT_EQ(zero_row.slerp(b, 0)[1], Vector3(0, 0, 0));
	EXPECT_EQ(SAMPLE.lerp(b, 0), SAMPLE);
	EXPECT_EQ(SAMPLE.lerp(b, 1), b);
}

} // namespace
