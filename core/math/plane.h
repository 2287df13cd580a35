#pragma once

#include "core/math/vector3.h"

class String;

/// 3D plane: the points p with normal·p = d. "Above" means normal·p − d > 0.
struct [[nodiscard]] Plane {
	Vector3 normal;
	real_t d = 0;

	constexpr Plane() {}
	constexpr Plane(real_t p_a, real_t p_b, real_t p_c, real_t p_d) :
			normal(p_a, p_b, p_c), d(p_d) {}
	constexpr Plane(const Vector3 &p_normal, real_t p_d = 0) :
			normal(p_normal), d(p_d) {}
	/// The plane through p_point with the given normal.
	Plane(const Vector3 &p_normal, const Vector3 &p_point) :
			normal(p_normal), d(p_normal.dot(p_point)) {}

	/// Signed distance (in units of the normal's length).
	real_t distance_to(const Vector3 &p_point) const { return normal.dot(p_point) - d; }
	bool is_point_over(const Vector3 &p_point) const { return normal.dot(p_point) > d; }
	bool has_point(const Vector3 &p_point, real_t p_tolerance = CMP_TOLERANCE) const {
		return Math::abs(distance_to(p_point)) <= p_tolerance;
	}
	Vector3 get_center() const { return normal * d; }
	Vector3 project(const Vector3 &p_point) const { return p_point - normal * distance_to(p_point); }

	/// Divides normal and d by the normal's length; a zero normal gives the all-zero plane.
	void normalize();
	/// A unit direction lying in the plane (perpendicular to the normal); (0, 0, 0)
	/// when the normal gives none.
	Vector3 perpendicular_direction() const { return get_perpendicular_direction(); }
	Plane normalized() const {
		Plane p = *this;
		p.normalize();
		return p;
	}
	/// A unit vector lying in the plane.
	Vector3 get_perpendicular_direction() const;

	/// The single common point of this plane and two others; false when there is none.
	bool intersect_3(const Plane &p_plane1, const Plane &p_plane2, Vector3 *r_result = nullptr) const;
	/// Where a ray meets the plane; false when it is parallel or the plane lies behind its start.
	bool intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, Vector3 *r_intersection) const;
	/// Where a segment crosses the plane; false when it is parallel or does not reach it.
	bool intersects_segment(const Vector3 &p_begin, const Vector3 &p_end, Vector3 *r_intersection) const;

	bool is_equal_approx(const Plane &p_plane) const { return normal.is_equal_approx(p_plane.normal) && Math::is_equal_approx(d, p_plane.d); }
	bool is_finite() const { return normal.is_finite() && Math::is_finite(d); }

	constexpr Plane operator-() const { return Plane(-normal, -d); }
	constexpr bool operator==(const Plane &p_plane) const { return normal == p_plane.normal && d == p_plane.d; }
	constexpr bool operator!=(const Plane &p_plane) const { return !(*this == p_plane); }

	// Text form -----------------------------------------------------------------

	/// The display text: "[N: normal, D: d]": the normal as `Vector3` text, d without ".0" when whole (body in math_text.cpp).
	operator String() const;
};
