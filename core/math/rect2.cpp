#include "core/math/rect2.h"

#include "core/math/transform_2d.h"

bool Rect2::intersects_segment(const Point2 &p_from, const Point2 &p_to, Point2 *r_position, Point2 *r_normal) const {
	real_t lo = 0;
	real_t hi = 1;
	int axis = 0;
	real_t sign = 0;

	for (int i = 0; i < 2; i++) {
		const real_t f = p_from[i];
		const real_t e = p_to[i];
		const real_t b0 = position[i];
		const real_t b1 = position[i] + size[i];
		real_t cmin, cmax, csign;
		if (f < e) {
			if (f > b1 || e < b0) {
				return false;
			}
			cmin = (f < b0) ? ((b0 - f) / (e - f)) : 0;
			cmax = (e > b1) ? ((b1 - f) / (e - f)) : 1;
			csign = -1.0f;
		} else {
			if (e > b1 || f < b0) {
				return false;
			}
			cmin = (f > b1) ? ((b1 - f) / (e - f)) : 0;
			cmax = (e < b0) ? ((b0 - f) / (e - f)) : 1;
			csign = 1.0f;
		}
		if (cmin > lo) {
			lo = cmin;
			axis = i;
			sign = csign;
		}
		if (cmax < hi) {
			hi = cmax;
		}
		if (hi < lo) {
			return false;
		}
	}

	if (r_normal) {
		Point2 normal;
		normal[axis] = sign;
		*r_normal = normal;
	}
	if (r_position) {
		*r_position = p_from + (p_to - p_from) * lo;
	}
	return true;
}

bool Rect2::intersects_transformed(const Transform2D &p_xform, const Rect2 &p_rect) const {
	const Point2 xf_points[4] = {
		p_xform.xform(p_rect.position),
		p_xform.xform(Vector2(p_rect.position.x + p_rect.size.x, p_rect.position.y)),
		p_xform.xform(Vector2(p_rect.position.x, p_rect.position.y + p_rect.size.y)),
		p_xform.xform(Vector2(p_rect.position.x + p_rect.size.x, p_rect.position.y + p_rect.size.y)),
	};

	// This rectangle's own axes, y then x: some point must lie strictly inside each slab side.
	for (int axis = 1; axis >= 0; axis--) {
		const real_t low = position[axis];
		const real_t high = position[axis] + size[axis];
		bool above_low = false;
		bool below_high = false;
		for (const Point2 &p : xf_points) {
			above_low = above_low || p[axis] > low;
			below_high = below_high || p[axis] < high;
		}
		if (!above_low || !below_high) {
			return false;
		}
	}

	// The transformed rectangle's axes.
	const Point2 own_points[4] = {
		position,
		Vector2(position.x + size.x, position.y),
		Vector2(position.x, position.y + size.y),
		Vector2(position.x + size.x, position.y + size.y),
	};
	for (int i = 0; i < 2; i++) {
		const Vector2 &axis = p_xform.columns[i];
		real_t min_a = own_points[0].dot(axis);
		real_t max_a = min_a;
		for (int j = 1; j < 4; j++) {
			const real_t d = own_points[j].dot(axis);
			min_a = d < min_a ? d : min_a;
			max_a = d > max_a ? d : max_a;
		}
		real_t min_b = xf_points[0].dot(axis);
		real_t max_b = min_b;
		for (int j = 1; j < 4; j++) {
			const real_t d = xf_points[j].dot(axis);
			min_b = d < min_b ? d : min_b;
			max_b = d > max_b ? d : max_b;
		}
		if (min_a > max_b || min_b > max_a) {
			return false;
		}
	}
	return true;
}
