#include "core/math/aabb.h"

AABB AABB::intersection(const AABB &p_aabb) const {
	const Vector3 src_min = position;
	const Vector3 src_max = position + size;
	const Vector3 dst_min = p_aabb.position;
	const Vector3 dst_max = p_aabb.position + p_aabb.size;
	Vector3 min, max;
	for (int i = 0; i < 3; i++) {
		if (src_min[i] > dst_max[i] || dst_min[i] > src_max[i]) {
			return AABB();
		}
		min[i] = src_min[i] > dst_min[i] ? src_min[i] : dst_min[i];
		max[i] = src_max[i] < dst_max[i] ? src_max[i] : dst_max[i];
	}
	return AABB(min, max - min);
}

void AABB::merge_with(const AABB &p_aabb) {
	const Vector3 beg_1 = position;
	const Vector3 beg_2 = p_aabb.position;
	const Vector3 end_1 = position + size;
	const Vector3 end_2 = p_aabb.position + p_aabb.size;
	Vector3 min, max;
	for (int i = 0; i < 3; i++) {
		min[i] = beg_1[i] < beg_2[i] ? beg_1[i] : beg_2[i];
		max[i] = end_1[i] > end_2[i] ? end_1[i] : end_2[i];
	}
	position = min;
	size = max - min;
}

void AABB::expand_to(const Vector3 &p_point) {
	Vector3 begin = position;
	Vector3 end = position + size;
	for (int i = 0; i < 3; i++) {
		if (p_point[i] < begin[i]) {
			begin[i] = p_point[i];
		}
		if (p_point[i] > end[i]) {
			end[i] = p_point[i];
		}
	}
	position = begin;
	size = end - begin;
}

int AABB::get_longest_axis_index() const {
	int axis = 0;
	real_t max_size = size.x;
	if (size.y > max_size) {
		axis = 1;
		max_size = size.y;
	}
	if (size.z > max_size) {
		axis = 2;
	}
	return axis;
}

Vector3 AABB::get_longest_axis() const {
	Vector3 axis;
	axis[get_longest_axis_index()] = 1;
	return axis;
}

int AABB::get_shortest_axis_index() const {
	int axis = 0;
	real_t min_size = size.x;
	if (size.y < min_size) {
		axis = 1;
		min_size = size.y;
	}
	if (size.z < min_size) {
		axis = 2;
	}
	return axis;
}

Vector3 AABB::get_shortest_axis() const {
	Vector3 axis;
	axis[get_shortest_axis_index()] = 1;
	return axis;
}

bool AABB::intersects_plane(const Plane &p_plane) const {
	bool over = false;
	bool under = false;
	for (int i = 0; i < 8; i++) {
		const Vector3 corner(position.x + ((i & 1) ? size.x : 0), position.y + ((i & 2) ? size.y : 0), position.z + ((i & 4) ? size.z : 0));
		if (p_plane.distance_to(corner) > 0) {
			over = true;
		} else {
			under = true;
		}
	}
	return over && under;
}

bool AABB::intersects_segment(const Vector3 &p_from, const Vector3 &p_to, Vector3 *r_intersection_point, Vector3 *r_normal) const {
	real_t lo = 0;
	real_t hi = 1;
	int axis = 0;
	real_t sign = 0;
	for (int i = 0; i < 3; i++) {
		const real_t f = p_from[i];
		const real_t t = p_to[i];
		const real_t b = position[i];
		const real_t e = position[i] + size[i];
		real_t entry, exit, csign;
		if (f < t) {
			if (f > e || t < b) {
				return false;
			}
			entry = (f < b) ? ((b - f) / (t - f)) : 0;
			exit = (t > e) ? ((e - f) / (t - f)) : 1;
			csign = -1.0f; // Runs toward +axis: enters through the low face.
		} else {
			if (t > e || f < b) {
				return false;
			}
			entry = (f > e) ? ((e - f) / (t - f)) : 0;
			exit = (t < b) ? ((b - f) / (t - f)) : 1;
			csign = 1.0f;
		}
		if (entry > lo) {
			lo = entry;
			axis = i;
			sign = csign;
		}
		if (exit < hi) {
			hi = exit;
		}
		if (hi < lo) {
			return false;
		}
	}
	if (r_normal) {
		Vector3 normal;
		normal[axis] = sign;
		*r_normal = normal;
	}
	if (r_intersection_point) {
		*r_intersection_point = (p_to - p_from) * lo + p_from;
	}
	return true;
}

bool AABB::intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, Vector3 *r_intersection_point) const {
	const Vector3 end = position + size;
	real_t near = -1e20f;
	real_t far = 1e20f;
	int axis = 0;
	for (int i = 0; i < 3; i++) {
		if (p_dir[i] == 0) {
			if (p_from[i] < position[i] || p_from[i] > end[i]) {
				return false; // Parallel to this slab and outside it.
			}
			continue;
		}
		real_t t1 = (position[i] - p_from[i]) / p_dir[i];
		real_t t2 = (end[i] - p_from[i]) / p_dir[i];
		if (t1 > t2) {
			std::swap(t1, t2);
		}
		if (t1 >= near) {
			near = t1;
			axis = i;
		}
		if (t2 < far) {
			if (t2 < 0) {
				return false;
			}
			far = t2;
		}
		if (near > far) {
			return false;
		}
	}
	if (r_intersection_point) {
		if (near < 0) {
			*r_intersection_point = p_from; // Starts inside.
		} else {
			Vector3 point = p_from + p_dir * near;
			// Snap onto the entry face so rounding cannot leave the point outside.
			point[axis] = p_dir[axis] >= 0 ? position[axis] : end[axis];
			*r_intersection_point = point;
		}
	}
	return true;
}
