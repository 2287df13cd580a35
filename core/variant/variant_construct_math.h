#pragma once

// The few math constructions the constructor table needs that the math
// types do not offer themselves. Kept apart so that the math library can
// take them over (as constructors of its own) without touching the table.

#include "core/math/basis.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector3.h"

/// A 2D transform from a rotation, a scale, a skew (all radians but the
/// scale) and a position: x axis (cos r, sin r)·scale.x, y axis
/// (−sin(r + skew), cos(r + skew))·scale.y.
inline Transform2D ctor_transform2d_rotation_scale_skew(float p_rotation, const Vector2 &p_scale, float p_skew, const Vector2 &p_position) {
	Transform2D t;
	t.columns[0] = Vector2(Math::cos(p_rotation) * p_scale.x, Math::sin(p_rotation) * p_scale.x);
	t.columns[1] = Vector2(-Math::sin(p_rotation + p_skew) * p_scale.y, Math::cos(p_rotation + p_skew) * p_scale.y);
	t.columns[2] = p_position;
	return t;
}

/// The plane through three points, normal ((p1 − p3) × (p1 − p2)) normalised.
/// Collinear points give the zero normal (and d 0) instead of NaN.
inline Plane ctor_plane_from_points(const Vector3 &p_point1, const Vector3 &p_point2, const Vector3 &p_point3) {
	Vector3 normal = (p_point1 - p_point3).cross(p_point1 - p_point2);
	const real_t length = normal.length();
	normal = length == 0 ? Vector3() : normal / length;
	return Plane(normal, normal.dot(p_point1));
}

/// The basis whose columns are the three axes.
constexpr Basis ctor_basis_from_columns(const Vector3 &p_x_axis, const Vector3 &p_y_axis, const Vector3 &p_z_axis) {
	return Basis(p_x_axis.x, p_y_axis.x, p_z_axis.x,
			p_x_axis.y, p_y_axis.y, p_z_axis.y,
			p_x_axis.z, p_y_axis.z, p_z_axis.z);
}

/// The affine part of a projection: basis columns from the x, y, z of its
/// first three columns, origin from its fourth; the w row is dropped.
inline Transform3D ctor_transform3d_from_projection(const Projection &p_from) {
	const Vector4 *c = p_from.columns;
	return Transform3D(ctor_basis_from_columns(Vector3(c[0].x, c[0].y, c[0].z), Vector3(c[1].x, c[1].y, c[1].z), Vector3(c[2].x, c[2].y, c[2].z)),
			Vector3(c[3].x, c[3].y, c[3].z));
}

/// The shortest-arc rotation turning `p_from` into `p_to`. Both are
/// normalised first (a zero vector stays zero). Nearly parallel vectors give
/// the identity; nearly opposite ones a half-turn about a perpendicular of
/// `p_from`. Every result but the identity is normalised.
inline Quaternion ctor_quaternion_shortest_arc(const Vector3 &p_from, const Vector3 &p_to) {
	const Vector3 v0 = p_from.normalized();
	const Vector3 v1 = p_to.normalized();
	const real_t d = v0.dot(v1);
	Quaternion q;
	if (Math::abs(d) > 0.99999976f) {
		if (d >= 0) {
			return Quaternion();
		}
		const Vector3 axis = v0.get_any_perpendicular();
		q = Quaternion(axis.x, axis.y, axis.z, 0);
	} else {
		const Vector3 c = v0.cross(v1);
		const real_t s = Math::sqrt((1.0f + d) * 2.0f);
		q = Quaternion(c.x / s, c.y / s, c.z / s, s * 0.5f);
	}
	// A zero perpendicular (from a zero vector) would divide by zero.
	const real_t length = q.length();
	return length == 0 ? q : Quaternion(q.x / length, q.y / length, q.z / length, q.w / length);
}
