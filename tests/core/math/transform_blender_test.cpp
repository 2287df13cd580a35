#include "core/math/transform_blender.h"

#include <gtest/gtest.h>

namespace {

const real_t PI = Math_PI;

Basis rotation_y(real_t p_angle) {
	return Basis(Vector3(0, 1, 0), p_angle);
}

void expect_basis_near(const Basis &p_actual, const Basis &p_expected, real_t p_tolerance = 1e-5f) {
	for (int r = 0; r < 3; r++) {
		for (int c = 0; c < 3; c++) {
			EXPECT_NEAR(p_actual[r][c], p_expected[r][c], p_tolerance) << "row " << r << " column " << c;
		}
	}
}

TEST(TransformBlender, ClassifiesBases) {
	struct Case {
		const char *what;
		Basis basis;
		TransformBlender::Method method;
	};
	const Case cases[] = {
		{ "identity", Basis(), TransformBlender::METHOD_ROTATION },
		{ "rotation", Basis(Vector3(1, 2, 3).normalized(), 0.7f), TransformBlender::METHOD_ROTATION },
		{ "scaled rotation", rotation_y(0.5f) * Basis::from_scale(Vector3(2, 2, 2)), TransformBlender::METHOD_SCALED_ROTATION },
		{ "non-uniform scale", Basis::from_scale(Vector3(1, 3, 0.5f)), TransformBlender::METHOD_SCALED_ROTATION },
		{ "tiny axis", Basis::from_scale(Vector3(1, 0.001f, 1)), TransformBlender::METHOD_BLEND },
		{ "mirrored", Basis::from_scale(Vector3(-1, 1, 1)), TransformBlender::METHOD_BLEND },
		{ "sheared", Basis(1, 0.5f, 0, 0, 1, 0, 0, 0, 1), TransformBlender::METHOD_BLEND },
		{ "zero", Basis(0, 0, 0, 0, 0, 0, 0, 0, 0), TransformBlender::METHOD_BLEND },
	};
	for (const Case &c : cases) {
		Quaternion q(9, 9, 9, 9);
		EXPECT_EQ(TransformBlender::classify_basis(q, c.basis), c.method) << c.what;
		EXPECT_EQ(classify_basis_for_interpolation(c.basis, q), int(c.method)) << c.what;
	}
	Quaternion q(9, 9, 9, 9);
	TransformBlender::classify_basis(q, rotation_y(0.5f) * Basis::from_scale(Vector3(2, 2, 2)));
	EXPECT_TRUE(q.is_equal_approx(Quaternion(Vector3(0, 1, 0), 0.5f)));
	TransformBlender::classify_basis(q, Basis());
	EXPECT_EQ(q, Quaternion());
}

TEST(TransformBlender, RotationsBlendSpherically) {
	const Transform3D prev(rotation_y(0), Vector3(0, 0, 0));
	const Transform3D curr(rotation_y(PI / 2), Vector3(2, 4, -6));
	struct Case {
		real_t f;
		real_t angle;
	};
	const Case cases[] = { { 0, 0 }, { 0.25f, PI / 8 }, { 0.5f, PI / 4 }, { 1, PI / 2 } };
	for (const Case &c : cases) {
		Transform3D result;
		TransformBlender::interpolate_3d(prev, curr, result, c.f);
		expect_basis_near(result.basis, rotation_y(c.angle));
		EXPECT_TRUE(result.origin.is_equal_approx(Vector3(2, 4, -6) * c.f));
	}
}

TEST(TransformBlender, ShorterArcAcrossNegativeDot) {
	// 170° and -170° about Y: their quaternions have a negative dot product; the
	// blend goes through 180°, not back through 0°.
	Transform3D result;
	TransformBlender::interpolate_3d(Transform3D(rotation_y(PI * 170 / 180)), Transform3D(rotation_y(-PI * 170 / 180)), result, 0.5f);
	expect_basis_near(result.basis, Basis(-1, 0, 0, 0, 1, 0, 0, 0, -1), 1e-4f);
}

TEST(TransformBlender, ScaledRotationsBlendScaleSeparately) {
	const Transform3D prev(rotation_y(0));
	const Transform3D curr(rotation_y(PI / 2) * Basis::from_scale(Vector3(3, 5, 1)));
	Transform3D result;
	TransformBlender::interpolate_3d(prev, curr, result, 0.5f);
	expect_basis_near(result.basis, rotation_y(PI / 4) * Basis::from_scale(Vector3(2, 3, 1)));
}

TEST(TransformBlender, ElementWiseCases) {
	// Equal rotations: element-wise, same result.
	Transform3D result;
	const Transform3D turned(rotation_y(0.3f));
	TransformBlender::interpolate_3d(turned, turned, result, 0.4f);
	expect_basis_near(result.basis, turned.basis);

	// Towards a mirrored basis: plain element-wise lerp.
	const Basis mirrored = Basis::from_scale(Vector3(-1, 1, 1));
	TransformBlender::interpolate_3d(Transform3D(), Transform3D(mirrored), result, 0.25f);
	expect_basis_near(result.basis, Basis::from_scale(Vector3(0.5f, 1, 1)));

	// Half way to the mirror the x row collapses: the guard restores a tiny diagonal.
	TransformBlender::interpolate_3d(Transform3D(), Transform3D(mirrored), result, 0.5f);
	EXPECT_EQ(result.basis[0], Vector3(0.0001f, 0, 0));

	const Basis zero(0, 0, 0, 0, 0, 0, 0, 0, 0);
	TransformBlender::interpolate_3d(Transform3D(zero), Transform3D(zero), result, 0.5f);
	EXPECT_EQ(result.basis, Basis::from_scale(Vector3(0.0001f, 0.0001f, 0.0001f)));
}

TEST(TransformBlender, ResultMayAliasInput) {
	Transform3D t(rotation_y(0), Vector3(0, 0, 0));
	TransformBlender::interpolate_3d(t, Transform3D(rotation_y(PI / 2), Vector3(2, 0, 0)), t, 0.5f);
	expect_basis_near(t.basis, rotation_y(PI / 4));
	EXPECT_TRUE(t.origin.is_equal_approx(Vector3(1, 0, 0)));
}

TEST(TransformBlender, Interpolate2D) {
	const Transform2D mirrored(Vector2(-1, 0), Vector2(0, 1), Vector2(4, 8));
	for (real_t f : { 0.0f, 0.3f, 1.0f }) {
		Transform2D result;
		TransformBlender::interpolate_2d(Transform2D(), mirrored, result, f);
		EXPECT_EQ(result.columns[0], Vector2(-1, 0));
		EXPECT_EQ(result.columns[1], Vector2(0, 1));
		EXPECT_TRUE(result.columns[2].is_equal_approx(Vector2(4, 8) * f));
	}
	// Determinant 0 counts as right-handed: blended normally.
	const Transform2D flat(Vector2(0, 0), Vector2(0, 0), Vector2(0, 0));
	const Transform2D moved(0.0f, Vector2(2, 2));
	Transform2D result;
	TransformBlender::interpolate_2d(flat, moved, result, 0.5f);
	const Transform2D expected = flat.interpolate_with(moved, 0.5f);
	EXPECT_EQ(result.columns[0], expected.columns[0]);
	EXPECT_EQ(result.columns[2], expected.columns[2]);
	TransformBlender::interpolate_2d(Transform2D(), Transform2D(PI / 2, Vector2()), result, 0.5f);
	EXPECT_NEAR(result.get_rotation(), PI / 4, 1e-5f);
}

} // namespace
