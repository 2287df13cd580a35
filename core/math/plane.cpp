#include "core/math/plane.h"

void Plane::normalize() {
	const real_t l = normal.length();
	if (l == 0) {
		*this = Plane(0, 0, 0, 0);
		return;
	}
	normal /= l;
	d /= l;
}

Vector3 Plane::get_perpendicular_direction() const {
	Vector3 p = Math::abs(normal.dot(Vector3(1, 0, 0))) > 0.99f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
	p -= normal * normal.dot(p);
	return p.normalized();
}

bool Plane::intersect_3(const Plane &p_plane1, const Plane &p_plane2, Vector3 *r_result) const {
	const Plane &a = *this;
	const Plane &b = p_plane1;
	const Plane &c = p_plane2;
	const real_t den = a.normal.cross(b.normal).dot(c.normal);
	if (Math::is_zero_approx(den)) {
		return false;
	}
	if (r_result) {
		*r_result = ((b.normal.cross(c.normal) * a.d) + (c.normal.cross(a.normal) * b.d) + (a.normal.cross(b.normal) * c.d)) / den;
	}
	return true;
}

bool Plane::intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, Vector3 *r_intersection) const {
	const real_t den = normal.dot(p_dir);
	if (Math::is_zero_approx(den)) {
		return false; // Parallel.
	}
	const real_t dist = (normal.dot(p_from) - d) / den;
	if (dist > CMP_TOLERANCE) {
		return false; // The plane lies behind the ray's start.
	}
	if (r_intersection) {
		*r_intersection = p_from + p_dir * -dist;
	}
	return true;
}

bool Plane::intersects_segment(const Vector3 &p_begin, const Vector3 &p_end, Vector3 *r_intersection) const {
	const Vector3 segment = p_begin - p_end;
	const real_t den = normal.dot(segment);
	if (Math::is_zero_approx(den)) {
		return false;
	}
	const real_t dist = (normal.dot(p_begin) - d) / den;
	if (dist < -CMP_TOLERANCE || dist > (1.0f + CMP_TOLERANCE)) {
		return false;
	}
	if (r_intersection) {
		*r_intersection = p_begin + segment * -dist;
	}
	return true;
}
