#include "core/math/geometry_3d.h"

#include "core/math/math_funcs.h"

Vector<Vector3> Geometry3D::compute_convex_mesh_points(const Plane *p_planes, int p_plane_count) {
	Vector<Vector3> points;
	// Every triple of planes, newest first; each intersection point kept when no other plane has it outside.
	for (int i = p_plane_count - 1; i >= 0; i--) {
		for (int j = i - 1; j >= 0; j--) {
			for (int k = j - 1; k >= 0; k--) {
				Vector3 convex_shape_point;
				if (!p_planes[i].intersect_3(p_planes[j], p_planes[k], &convex_shape_point)) {
					continue;
				}
				bool excluded = false;
				for (int n = 0; n < p_plane_count; n++) {
					if (n != i && n != j && n != k) {
						const real_t dist = p_planes[n].normal.dot(convex_shape_point) - p_planes[n].d;
						if (dist > CMP_EPSILON) {
							excluded = true;
							break;
						}
					}
				}
				if (!excluded) {
					points.push_back(convex_shape_point);
				}
			}
		}
	}
	return points;
}

void Geometry3D::get_closest_points_between_segments(const Vector3 &p_p0, const Vector3 &p_p1, const Vector3 &p_q0,
		const Vector3 &p_q1, Vector3 &r_ps, Vector3 &r_qt) {
	const Vector3 p = p_p1 - p_p0;
	const Vector3 q = p_q1 - p_q0;
	const Vector3 r = p_p0 - p_q0;
	const real_t a = p.dot(p);
	const real_t b = p.dot(q);
	const real_t c = q.dot(q);
	const real_t d = p.dot(r);
	const real_t e = q.dot(r);
	const real_t det = a * c - b * b;

	// Best s on segment p for t = 0 and for t = 1, clamped to the segment.
	const real_t s_t0 = (-d <= 0.0f) ? 0.0f : ((-d >= a) ? 1.0f : -d / a);
	const real_t s_t1 = (b - d <= 0.0f) ? 0.0f : ((b - d >= a) ? 1.0f : (b - d) / a);

	real_t s = 0.0f;
	real_t t = 0.0f;
	if (double(det) > 1e-5) {
		if (c * d >= b * e) {
			if (e <= 0.0f) {
				s = s_t0, t = 0.0f;
			} else if (e < c) {
				s = 0.0f, t = e / c;
			} else {
				s = s_t1, t = 1.0f;
			}
		} else {
			const real_t s_n = b * e - c * d;
			if (s_n >= det) {
				const real_t k = b + e;
				if (k <= 0.0f) {
					s = s_t0, t = 0.0f;
				} else if (k < c) {
					s = 1.0f, t = k / c;
				} else {
					s = s_t1, t = 1.0f;
				}
			} else if (a * e <= b * d) {
				s = s_t0, t = 0.0f;
			} else {
				const real_t t_n = a * e - b * d;
				if (t_n >= det) {
					s = s_t1, t = 1.0f;
				} else {
					s = s_n / det;
					t = t_n / det;
				}
			}
		}
	} else {
		// Parallel or degenerate: slide along q from p0.
		if (e <= 0.0f) {
			s = s_t0, t = 0.0f;
		} else if (e < c) {
			s = 0.0f, t = e / c;
		} else {
			s = s_t1, t = 1.0f;
		}
	}
	r_ps = p_p0 * (1.0f - s) + p_p1 * s;
	r_qt = p_q0 * (1.0f - t) + p_q1 * t;
}
