#pragma once

#include "core/math/plane.h"

class String;

/// Axis-aligned 3D box: `position` and `size`, covering position to
/// position + size on each axis. A negative size is not normalised.
struct [[nodiscard]] AABB {
	Vector3 position;
	Vector3 size;

	constexpr AABB() {}
	constexpr AABB(const Vector3 &p_position, const Vector3 &p_size) :
			position(p_position), size(p_size) {}

	Vector3 get_end() const { return position + size; }
	Vector3 get_center() const { return position + size * 0.5f; }
	/// (size.x × size.y) × size.z, signed for negative sizes.
	real_t get_volume() const { return size.x * size.y * size.z; }

	bool is_equal_approx(const AABB &p_aabb) const { return position.is_equal_approx(p_aabb.position) && size.is_equal_approx(p_aabb.size); }
	bool is_finite() const { return position.is_finite() && size.is_finite(); }

	/// The common part; the all-zero box when the boxes are apart on some axis
	/// (touching boxes give a zero-thickness box at the contact).
	/// All three sizes positive.
	bool has_volume() const { return size.x > 0.0f && size.y > 0.0f && size.z > 0.0f; }
	/// Any size positive.
	bool has_surface() const { return size.x > 0.0f || size.y > 0.0f || size.z > 0.0f; }
	/// Points on the faces are inside; a NaN coordinate fails no test.
	bool has_point(const Vector3 &p_point) const {
		const Vector3 end = get_end();
		if (p_point.x < position.x || p_point.y < position.y || p_point.z < position.z) {
			return false;
		}
		if (p_point.x > end.x || p_point.y > end.y || p_point.z > end.z) {
			return false;
		}
		return true;
	}
	/// Overlap test; boxes that only touch do not intersect.
	bool intersects(const AABB &p_aabb) const {
		const Vector3 end = get_end();
		const Vector3 other_end = p_aabb.get_end();
		for (int axis = 0; axis < 3; axis++) {
			if (position[axis] >= other_end[axis] || p_aabb.position[axis] >= end[axis]) {
				return false;
			}
		}
		return true;
	}
	/// True when `p_aabb` lies wholly inside (faces may coincide); any NaN gives false.
	bool encloses(const AABB &p_aabb) const {
		const Vector3 end = get_end();
		const Vector3 other_end = p_aabb.get_end();
		for (int axis = 0; axis < 3; axis++) {
			if (!(position[axis] <= p_aabb.position[axis] && end[axis] >= other_end[axis])) {
				return false;
			}
		}
		return true;
	}
	/// The corner furthest along `p_direction` (zero and NaN components add nothing).
	Vector3 get_support(const Vector3 &p_direction) const {
		return Vector3(position.x + (p_direction.x > 0.0f ? size.x : 0.0f), position.y + (p_direction.y > 0.0f ? size.y : 0.0f),
				position.z + (p_direction.z > 0.0f ? size.z : 0.0f));
	}
	/// Corner 0..7: bit 2 selects x, bit 1 y, bit 0 z (clear: position, set: end).
	/// Another index reports and gives (0, 0, 0).
	Vector3 get_endpoint(int p_index) const;
	/// The same box with a non-negative size.
	AABB abs() const {
		return AABB(Vector3(position.x + (size.x < 0.0f ? size.x : 0.0f), position.y + (size.y < 0.0f ? size.y : 0.0f),
							position.z + (size.z < 0.0f ? size.z : 0.0f)),
				size.abs());
	}

	AABB intersection(const AABB &p_aabb) const;
	/// Makes this box enclose p_aabb as well.
	void merge_with(const AABB &p_aabb);
	AABB merge(const AABB &p_aabb) const {
		AABB a = *this;
		a.merge_with(p_aabb);
		return a;
	}
	void expand_to(const Vector3 &p_point);
	AABB expand(const Vector3 &p_point) const {
		AABB a = *this;
		a.expand_to(p_point);
		return a;
	}
	void grow_by(real_t p_amount) {
		position -= Vector3(p_amount, p_amount, p_amount);
		const real_t twice = p_amount + p_amount;
		size += Vector3(twice, twice, twice);
	}
	AABB grow(real_t p_amount) const {
		AABB a = *this;
		a.grow_by(p_amount);
		return a;
	}

	/// Axis of the largest size; ties keep the earlier axis.
	int get_longest_axis_index() const;
	Vector3 get_longest_axis() const;
	real_t get_longest_axis_size() const { return size[get_longest_axis_index()]; }
	/// Axis of the smallest size; ties keep the earlier axis.
	int get_shortest_axis_index() const;
	Vector3 get_shortest_axis() const;
	real_t get_shortest_axis_size() const { return size[get_shortest_axis_index()]; }

	/// True when at least one corner lies strictly above the plane and at least one does not.
	bool intersects_plane(const Plane &p_plane) const;
	/// Slab test of the segment; fills the entry point and the entry face's normal
	/// ((0, 0, 0) when the segment starts inside).
	bool intersects_segment(const Vector3 &p_from, const Vector3 &p_to, Vector3 *r_intersection_point = nullptr,
			Vector3 *r_normal = nullptr) const;
	/// Ray test; the entry point lies exactly on the entry face, or is p_from when the ray starts inside.
	bool intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, Vector3 *r_intersection_point = nullptr) const;

	bool operator==(const AABB &p_aabb) const { return position == p_aabb.position && size == p_aabb.size; }
	bool operator!=(const AABB &p_aabb) const { return !(*this == p_aabb); }

	// Text form -----------------------------------------------------------------

	/// The display text: "[P: position, S: size]", both as `Vector3` text (body in math_text.cpp).
	operator String() const;
};
