#include "core/math/convex_hull.h"

#include "core/error/error_macros.h"
#include "core/math/convex_hull_internal.h"
#include "core/math/math_funcs.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/sort_array.h"

// Rational64 -------------------------------------------------------------------

Rational64::Rational64(int64_t p_numerator, int64_t p_denominator) {
	if (p_numerator > 0) {
		sign = 1;
		numerator = uint64_t(p_numerator);
	} else if (p_numerator < 0) {
		sign = -1;
		numerator = uint64_t(0) - uint64_t(p_numerator); // Defined for INT64_MIN too.
	} else {
		sign = 0;
		numerator = 0;
	}
	if (p_denominator > 0) {
		denominator = uint64_t(p_denominator);
	} else if (p_denominator < 0) {
		sign = -sign;
		denominator = uint64_t(0) - uint64_t(p_denominator);
	} else {
		denominator = 0;
	}
}

int32_t Rational64::compare(const Rational64 &p_other) const {
	if (sign != p_other.sign) {
		return sign - p_other.sign;
	} else if (sign == 0) {
		return 0;
	}
	// Cross-multiplied magnitudes need all 128 bits.
	const unsigned __int128 p = (unsigned __int128)numerator * p_other.denominator;
	const unsigned __int128 q = (unsigned __int128)denominator * p_other.numerator;
	if (p > q) {
		return sign;
	} else if (p < q) {
		return -sign;
	}
	return 0;
}

// Integer vector helpers ----------------------------------------------------------

namespace {

using Point32 = ConvexHullInternal::Point32;
using Point64 = ConvexHullInternal::Point64;

inline Point64 cross(const Point32 &p_a, const Point32 &p_b) {
	return { int64_t(p_a.y) * p_b.z - int64_t(p_a.z) * p_b.y, int64_t(p_a.z) * p_b.x - int64_t(p_a.x) * p_b.z,
		int64_t(p_a.x) * p_b.y - int64_t(p_a.y) * p_b.x };
}

inline Point64 cross(const Point32 &p_a, const Point64 &p_b) {
	return { p_a.y * p_b.z - p_a.z * p_b.y, p_a.z * p_b.x - p_a.x * p_b.z, p_a.x * p_b.y - p_a.y * p_b.x };
}

inline int64_t dot(const Point32 &p_a, const Point64 &p_b) {
	return p_a.x * p_b.x + p_a.y * p_b.y + p_a.z * p_b.z;
}

inline int64_t dot(const Point32 &p_a, const Point32 &p_b) {
	return int64_t(p_a.x) * p_b.x + int64_t(p_a.y) * p_b.y + int64_t(p_a.z) * p_b.z;
}

inline int64_t dot(const Point64 &p_a, const Point64 &p_b) {
	return p_a.x * p_b.x + p_a.y * p_b.y + p_a.z * p_b.z;
}

/// Sort order of the grid points: y, then x, then z.
struct PointComparator {
	_FORCE_INLINE_ bool operator()(const Point32 &p_a, const Point32 &p_b) const {
		return (p_a.y < p_b.y) || ((p_a.y == p_b.y) && ((p_a.x < p_b.x) || ((p_a.x == p_b.x) && (p_a.z < p_b.z))));
	}
};

} // namespace

// ConvexHullInternal ----------------------------------------------------------------

ConvexHullInternal::Orientation ConvexHullInternal::get_orientation(const Edge *p_prev, const Edge *p_next, const Point32 &p_s, const Point32 &p_t) {
	if (p_prev->next == p_next) {
		if (p_prev->prev == p_next) {
			const Point32 origin = p_next->reverse->target->point;
			const Point64 n = cross(p_prev->target->point - origin, p_next->target->point - origin);
			const Point64 m = cross(p_t, p_s);
			return dot(n, m) > 0 ? ORIENTATION_COUNTER_CLOCKWISE : ORIENTATION_CLOCKWISE;
		}
		return ORIENTATION_COUNTER_CLOCKWISE;
	} else if (p_prev->prev == p_next) {
		return ORIENTATION_CLOCKWISE;
	}
	return ORIENTATION_NONE;
}

ConvexHullInternal::Edge *ConvexHullInternal::new_edge_pair(Vertex *p_from, Vertex *p_to) {
	Edge *e = edge_pool.alloc();
	Edge *r = edge_pool.alloc();
	e->reverse = r;
	r->reverse = e;
	e->copy = merge_stamp;
	r->copy = merge_stamp;
	e->target = p_to;
	r->target = p_from;
	e->face = nullptr;
	r->face = nullptr;
	used_edge_pairs++;
	if (used_edge_pairs > max_used_edge_pairs) {
		max_used_edge_pairs = used_edge_pairs;
	}
	return e;
}

void ConvexHullInternal::remove_edge_pair(Edge *p_edge) {
	Edge *n = p_edge->next;
	Edge *r = p_edge->reverse;
	if (n != p_edge) {
		n->prev = p_edge->prev;
		p_edge->prev->next = n;
		r->target->edges = n;
	} else {
		r->target->edges = nullptr;
	}
	n = r->next;
	if (n != r) {
		n->prev = r->prev;
		r->prev->next = n;
		p_edge->target->edges = n;
	} else {
		p_edge->target->edges = nullptr;
	}
	edge_pool.free(p_edge);
	edge_pool.free(r);
	used_edge_pairs--;
}

Vector3 ConvexHullInternal::get_coordinates(const Vertex *p_v) const {
	// Every hull vertex is an input grid point: hull construction without shrinking never creates
	// vertices at rational positions, so vertices carry no rational coordinates.
	Vector3 p;
	p[med_axis] = float(p_v->point.x);
	p[max_axis] = float(p_v->point.y);
	p[min_axis] = float(p_v->point.z);
	return p * scaling + center;
}

void ConvexHullInternal::quantize_points(const Vector3 *p_coords, int32_t p_count) {
	Vector3 min, max;
	if (p_count >= 1) {
		min = p_coords[0];
		max = p_coords[0];
		for (int32_t i = 1; i < p_count; i++) {
			const Vector3 &p = p_coords[i];
			for (int axis = 0; axis < 3; axis++) {
				if (p[axis] < min[axis]) {
					min[axis] = p[axis];
				}
				if (p[axis] > max[axis]) {
					max[axis] = p[axis];
				}
			}
		}
	}
	const Vector3 s = max - min;

	// The longest extent becomes the integer y axis (the primary sort key).
	if (s.y > s.x) {
		if (s.y < s.z) {
			max_axis = 2, med_axis = 1, min_axis = 0;
		} else {
			max_axis = 1;
			if (s.x < s.z) {
				med_axis = 2, min_axis = 0;
			} else {
				med_axis = 0, min_axis = 2;
			}
		}
	} else if (s.x < s.z) {
		max_axis = 2;
		if (s.y < s.z) {
			med_axis = 0, min_axis = 1;
		} else {
			med_axis = 1, min_axis = 0;
		}
	} else {
		max_axis = 0;
		if (s.y < s.z) {
			med_axis = 2, min_axis = 1;
		} else {
			med_axis = 1, min_axis = 2;
		}
	}
	// Each extent spans at most 10216 grid steps, which keeps every exact product within 64 bits.
	Vector3 step = s / 10216.0f;
	if (((med_axis + 1) % 3) != max_axis) {
		step = -step;
	}
	scaling = step;
	center = min;

	Vector3 inverse;
	for (int axis = 0; axis < 3; axis++) {
		inverse[axis] = step[axis] != 0.0f ? 1.0f / step[axis] : 0.0f;
	}

	LocalVector<Point32> points;
	points.resize(uint32_t(p_count));
	for (int32_t i = 0; i < p_count; i++) {
		const Vector3 q = (p_coords[i] - center) * inverse;
		// |q| ≤ 10216 for finite input; truncation toward zero. Non-finite input (NaN, or infinities
		// that make the step infinite) must not reach an undefined conversion: NaN gives 0.
		points[i].x = Math::to_int32(q[med_axis]);
		points[i].y = Math::to_int32(q[max_axis]);
		points[i].z = Math::to_int32(q[min_axis]);
		points[i].index = i;
	}
	SortArray<Point32, PointComparator> sorter;
	sorter.sort(points.ptr(), p_count);

	vertex_pool.reset();
	original_vertices.resize(uint32_t(p_count));
	for (int32_t i = 0; i < p_count; i++) {
		Vertex *v = vertex_pool.alloc();
		v->point = points[i];
		original_vertices[i] = v;
	}
	points.reset();

	edge_pool.reset();
	merge_stamp = -3;
	used_edge_pairs = 0;
	max_used_edge_pairs = 0;

	IntermediateHull hull;
	compute_internal(0, p_count, hull);
	vertex_list = hull.min_xy;
}

void ConvexHullInternal::compute_internal(int32_t p_start, int32_t p_end, IntermediateHull &r_result) {
	const int32_t n = p_end - p_start;
	switch (n) {
		case 0:
			r_result = IntermediateHull();
			return;
		case 2: {
			Vertex *v = original_vertices[p_start];
			Vertex *w = original_vertices[p_start + 1];
			if (v->point != w->point) {
				const int32_t dx = v->point.x - w->point.x;
				const int32_t dy = v->point.y - w->point.y;
				if (dx == 0 && dy == 0) {
					// One above the other: the lower one alone stands for both in the projection.
					if (v->point.z > w->point.z) {
						Vertex *t = w;
						w = v;
						v = t;
					}
					v->next = v;
					v->prev = v;
					r_result.min_xy = v;
					r_result.max_xy = v;
					r_result.min_yx = v;
					r_result.max_yx = v;
				} else {
					v->next = w;
					v->prev = w;
					w->next = v;
					w->prev = v;
					if (dx < 0 || (dx == 0 && dy < 0)) {
						r_result.min_xy = v;
						r_result.max_xy = w;
					} else {
						r_result.min_xy = w;
						r_result.max_xy = v;
					}
					if (dy < 0 || (dy == 0 && dx < 0)) {
						r_result.min_yx = v;
						r_result.max_yx = w;
					} else {
						r_result.min_yx = w;
						r_result.max_yx = v;
					}
				}
				Edge *e = new_edge_pair(v, w);
				e->link(e);
				v->edges = e;
				e = e->reverse;
				e->link(e);
				w->edges = e;
				return;
			}
			[[fallthrough]];
		}
		case 1: {
			Vertex *v = original_vertices[p_start];
			v->edges = nullptr;
			v->next = v;
			v->prev = v;
			r_result.min_xy = v;
			r_result.max_xy = v;
			r_result.min_yx = v;
			r_result.max_yx = v;
			return;
		}
		default:
			break;
	}

	const int32_t split0 = p_start + n / 2;
	const Point32 p = original_vertices[split0 - 1]->point;
	int32_t split1 = split0;
	while (split1 < p_end && original_vertices[split1]->point == p) {
		split1++;
	}
	compute_internal(p_start, split0, r_result);
	IntermediateHull hull1;
	compute_internal(split1, p_end, hull1);
	merge(r_result, hull1);
}

bool ConvexHullInternal::merge_projection(IntermediateHull &r_h0, IntermediateHull &r_h1, Vertex *&r_c0, Vertex *&r_c1) {
	Vertex *v0 = r_h0.max_yx;
	Vertex *v1 = r_h1.min_yx;
	if (v0->point.x == v1->point.x && v0->point.y == v1->point.y) {
		Vertex *v1p = v1->prev;
		if (v1p == v1) {
			r_c0 = v0;
			if (v1->edges) {
				r_c1 = v1->edges->target;
			} else {
				r_c1 = v1;
			}
			return false;
		}
		Vertex *v1n = v1->next;
		v1p->next = v1n;
		v1n->prev = v1p;
		if (v1 == r_h1.min_xy) {
			if (v1n->point.x < v1p->point.x || (v1n->point.x == v1p->point.x && v1n->point.y < v1p->point.y)) {
				r_h1.min_xy = v1n;
			} else {
				r_h1.min_xy = v1p;
			}
		}
		if (v1 == r_h1.max_xy) {
			if (v1n->point.x > v1p->point.x || (v1n->point.x == v1p->point.x && v1n->point.y > v1p->point.y)) {
				r_h1.max_xy = v1n;
			} else {
				r_h1.max_xy = v1p;
			}
		}
	}

	v0 = r_h0.max_xy;
	v1 = r_h1.max_xy;
	Vertex *v00 = nullptr;
	Vertex *v10 = nullptr;
	int64_t sign = 1;

	for (int side = 0; side <= 1; side++) {
		int64_t dx = (int64_t(v1->point.x) - v0->point.x) * sign;
		if (dx > 0) {
			while (true) {
				const int64_t dy = int64_t(v1->point.y) - v0->point.y;
				Vertex *w0 = side ? v0->next : v0->prev;
				if (w0 != v0) {
					const int64_t dx0 = (int64_t(w0->point.x) - v0->point.x) * sign;
					const int64_t dy0 = int64_t(w0->point.y) - v0->point.y;
					if (dy0 <= 0 && (dx0 == 0 || (dx0 < 0 && dy0 * dx <= dy * dx0))) {
						v0 = w0;
						dx = (int64_t(v1->point.x) - v0->point.x) * sign;
						continue;
					}
				}
				Vertex *w1 = side ? v1->next : v1->prev;
				if (w1 != v1) {
					const int64_t dx1 = (int64_t(w1->point.x) - v1->point.x) * sign;
					const int64_t dy1 = int64_t(w1->point.y) - v1->point.y;
					const int64_t dxn = (int64_t(w1->point.x) - v0->point.x) * sign;
					if (dxn > 0 && dy1 < 0 && (dx1 == 0 || (dx1 < 0 && dy1 * dx < dy * dx1))) {
						v1 = w1;
						dx = dxn;
						continue;
					}
				}
				break;
			}
		} else if (dx < 0) {
			while (true) {
				const int64_t dy = int64_t(v1->point.y) - v0->point.y;
				Vertex *w1 = side ? v1->prev : v1->next;
				if (w1 != v1) {
					const int64_t dx1 = (int64_t(w1->point.x) - v1->point.x) * sign;
					const int64_t dy1 = int64_t(w1->point.y) - v1->point.y;
					if (dy1 >= 0 && (dx1 == 0 || (dx1 < 0 && dy1 * dx <= dy * dx1))) {
						v1 = w1;
						dx = (int64_t(v1->point.x) - v0->point.x) * sign;
						continue;
					}
				}
				Vertex *w0 = side ? v0->prev : v0->next;
				if (w0 != v0) {
					const int64_t dx0 = (int64_t(w0->point.x) - v0->point.x) * sign;
					const int64_t dy0 = int64_t(w0->point.y) - v0->point.y;
					const int64_t dxn = (int64_t(v1->point.x) - w0->point.x) * sign;
					if (dxn < 0 && dy0 > 0 && (dx0 == 0 || (dx0 < 0 && dy0 * dx < dy * dx0))) {
						v0 = w0;
						dx = dxn;
						continue;
					}
				}
				break;
			}
		} else {
			const int32_t x = v0->point.x;
			int32_t y0 = v0->point.y;
			Vertex *w0 = v0;
			Vertex *t;
			while ((t = side ? w0->next : w0->prev) != v0 && t->point.x == x && t->point.y <= y0) {
				w0 = t;
				y0 = t->point.y;
			}
			v0 = w0;

			int32_t y1 = v1->point.y;
			Vertex *w1 = v1;
			while ((t = side ? w1->prev : w1->next) != v1 && t->point.x == x && t->point.y >= y1) {
				w1 = t;
				y1 = t->point.y;
			}
			v1 = w1;
		}

		if (side == 0) {
			v00 = v0;
			v10 = v1;
			v0 = r_h0.min_xy;
			v1 = r_h1.min_xy;
			sign = -1;
		}
	}

	v0->prev = v1;
	v1->next = v0;
	v00->next = v10;
	v10->prev = v00;

	if (r_h1.min_xy->point.x < r_h0.min_xy->point.x) {
		r_h0.min_xy = r_h1.min_xy;
	}
	if (r_h1.max_xy->point.x >= r_h0.max_xy->point.x) {
		r_h0.max_xy = r_h1.max_xy;
	}
	r_h0.max_yx = r_h1.max_yx;

	r_c0 = v00;
	r_c1 = v10;
	return true;
}

ConvexHullInternal::Edge *ConvexHullInternal::find_wrapping_edge(bool p_ccw, const Vertex *p_start, const Point32 &p_s,
		const Point64 &p_rxs, const Point64 &p_sxrxs, Rational64 &r_min_cot) {
	Edge *min_edge = nullptr;
	Edge *e = p_start->edges;
	if (e) {
		do {
			if (e->copy > merge_stamp) {
				const Point32 t = e->target->point - p_start->point;
				const Rational64 cot(dot(t, p_sxrxs), dot(t, p_rxs));
				if (!cot.is_nan()) {
					if (min_edge == nullptr) {
						r_min_cot = cot;
						min_edge = e;
					} else {
						const int32_t cmp = cot.compare(r_min_cot);
						if (cmp < 0) {
							r_min_cot = cot;
							min_edge = e;
						} else if (cmp == 0 && p_ccw == (get_orientation(min_edge, e, p_s, t) == ORIENTATION_COUNTER_CLOCKWISE)) {
							min_edge = e;
						}
					}
				}
			}
			e = e->next;
		} while (e != p_start->edges);
	}
	return min_edge;
}

void ConvexHullInternal::advance_over_coplanar_faces(Vertex *p_c0, Vertex *p_c1, Edge *&r_e0, Edge *&r_e1) {
	Edge *start0 = r_e0;
	Edge *start1 = r_e1;
	Point32 et0 = start0 ? start0->target->point : p_c0->point;
	Point32 et1 = start1 ? start1->target->point : p_c1->point;
	const Point32 s = p_c1->point - p_c0->point;
	const Point64 normal = cross((start0 ? start0 : start1)->target->point - p_c0->point, s);
	const int64_t dist = dot(p_c0->point, normal);
	const Point64 perp = cross(s, normal);

	int64_t max_dot0 = dot(et0, perp);
	if (r_e0) {
		while (true) {
			Edge *f = r_e0->reverse->prev;
			if (dot(f->target->point, normal) < dist || f->copy == merge_stamp) {
				break;
			}
			const int64_t d = dot(f->target->point, perp);
			if (d <= max_dot0) {
				break;
			}
			max_dot0 = d;
			r_e0 = f;
			et0 = f->target->point;
		}
	}

	int64_t max_dot1 = dot(et1, perp);
	if (r_e1) {
		while (true) {
			Edge *f = r_e1->reverse->next;
			if (dot(f->target->point, normal) < dist || f->copy == merge_stamp) {
				break;
			}
			const int64_t d = dot(f->target->point, perp);
			if (d <= max_dot1) {
				break;
			}
			max_dot1 = d;
			r_e1 = f;
			et1 = f->target->point;
		}
	}

	int64_t dx = max_dot1 - max_dot0;
	if (dx > 0) {
		while (true) {
			const int64_t dy = dot(et1 - et0, s);
			if (r_e0) {
				Edge *f0 = r_e0->next->reverse;
				if (f0->copy > merge_stamp) {
					const Point32 d = f0->target->point - et0;
					const int64_t dx0 = dot(d, perp);
					const int64_t dy0 = dot(d, s);
					if ((dx0 == 0) ? (dy0 < 0) : (dx0 < 0 && Rational64(dy0, dx0).compare(Rational64(dy, dx)) >= 0)) {
						et0 = f0->target->point;
						dx = dot(et1 - et0, perp);
						r_e0 = (r_e0 == start0) ? nullptr : f0;
						continue;
					}
				}
			}
			if (r_e1) {
				Edge *f1 = r_e1->reverse->next;
				if (f1->copy > merge_stamp) {
					const Point32 d = f1->target->point - et1;
					if (dot(d, normal) == 0) {
						const int64_t dx1 = dot(d, perp);
						const int64_t dy1 = dot(d, s);
						const int64_t dxn = dot(f1->target->point - et0, perp);
						if (dxn > 0 && ((dx1 == 0) ? (dy1 < 0) : (dx1 < 0 && Rational64(dy1, dx1).compare(Rational64(dy, dx)) > 0))) {
							r_e1 = f1;
							et1 = f1->target->point;
							dx = dxn;
							continue;
						}
					}
				}
			}
			break;
		}
	} else if (dx < 0) {
		while (true) {
			const int64_t dy = dot(et1 - et0, s);
			if (r_e1) {
				Edge *f1 = r_e1->prev->reverse;
				if (f1->copy > merge_stamp) {
					const Point32 d = f1->target->point - et1;
					const int64_t dx1 = dot(d, perp);
					const int64_t dy1 = dot(d, s);
					if ((dx1 == 0) ? (dy1 > 0) : (dx1 < 0 && Rational64(dy1, dx1).compare(Rational64(dy, dx)) <= 0)) {
						et1 = f1->target->point;
						dx = dot(et1 - et0, perp);
						r_e1 = (r_e1 == start1) ? nullptr : f1;
						continue;
					}
				}
			}
			if (r_e0) {
				Edge *f0 = r_e0->reverse->prev;
				if (f0->copy > merge_stamp) {
					const Point32 d = f0->target->point - et0;
					if (dot(d, normal) == 0) {
						const int64_t dx0 = dot(d, perp);
						const int64_t dy0 = dot(d, s);
						const int64_t dxn = dot(et1 - f0->target->point, perp);
						if (dxn < 0 && ((dx0 == 0) ? (dy0 > 0) : (dx0 < 0 && Rational64(dy0, dx0).compare(Rational64(dy, dx)) < 0))) {
							r_e0 = f0;
							et0 = f0->target->point;
							dx = dxn;
							continue;
						}
					}
				}
			}
			break;
		}
	}
}

void ConvexHullInternal::merge(IntermediateHull &r_h0, IntermediateHull &r_h1) {
	if (!r_h1.max_xy) {
		return;
	}
	if (!r_h0.max_xy) {
		r_h0 = r_h1;
		return;
	}

	merge_stamp--;

	Vertex *c0 = nullptr;
	Edge *to_prev0 = nullptr;
	Edge *first_new0 = nullptr;
	Edge *pending_head0 = nullptr;
	Edge *pending_tail0 = nullptr;
	Vertex *c1 = nullptr;
	Edge *to_prev1 = nullptr;
	Edge *first_new1 = nullptr;
	Edge *pending_head1 = nullptr;
	Edge *pending_tail1 = nullptr;
	Point32 prev_point;

	if (merge_projection(r_h0, r_h1, c0, c1)) {
		const Point32 s = c1->point - c0->point;
		const Point64 normal = cross(Point32(0, 0, -1), s);
		const Point64 t = cross(s, normal);

		Edge *start0 = nullptr;
		Edge *e = c0->edges;
		if (e) {
			do {
				const int64_t d = dot(e->target->point - c0->point, normal);
				if (d == 0 && dot(e->target->point - c0->point, t) > 0) {
					if (!start0 || get_orientation(start0, e, s, Point32(0, 0, -1)) == ORIENTATION_CLOCKWISE) {
						start0 = e;
					}
				}
				e = e->next;
			} while (e != c0->edges);
		}

		Edge *start1 = nullptr;
		e = c1->edges;
		if (e) {
			do {
				const int64_t d = dot(e->target->point - c1->point, normal);
				if (d == 0 && dot(e->target->point - c1->point, t) > 0) {
					if (!start1 || get_orientation(start1, e, s, Point32(0, 0, -1)) == ORIENTATION_COUNTER_CLOCKWISE) {
						start1 = e;
					}
				}
				e = e->next;
			} while (e != c1->edges);
		}

		if (start0 || start1) {
			advance_over_coplanar_faces(c0, c1, start0, start1);
			if (start0) {
				c0 = start0->target;
			}
			if (start1) {
				c1 = start1->target;
			}
		}

		prev_point = c1->point;
		prev_point.z++;
	} else {
		prev_point = c1->point;
		prev_point.x++;
	}

	Vertex *first0 = c0;
	Vertex *first1 = c1;
	bool first_run = true;

	while (true) {
		const Point32 s = c1->point - c0->point;
		const Point32 r = prev_point - c0->point;
		const Point64 rxs = cross(r, s);
		const Point64 sxrxs = cross(s, rxs);

		Rational64 min_cot0(0, 0);
		Edge *min0 = find_wrapping_edge(false, c0, s, rxs, sxrxs, min_cot0);
		Rational64 min_cot1(0, 0);
		Edge *min1 = find_wrapping_edge(true, c1, s, rxs, sxrxs, min_cot1);
		if (!min0 && !min1) {
			Edge *e = new_edge_pair(c0, c1);
			e->link(e);
			c0->edges = e;
			e = e->reverse;
			e->link(e);
			c1->edges = e;
			return;
		}

		const int32_t cmp = !min0 ? 1 : !min1 ? -1 : min_cot0.compare(min_cot1);
		if (first_run || ((cmp >= 0) ? !min_cot1.is_negative_infinity() : !min_cot0.is_negative_infinity())) {
			Edge *e = new_edge_pair(c0, c1);
			if (pending_tail0) {
				pending_tail0->prev = e;
			} else {
				pending_head0 = e;
			}
			e->next = pending_tail0;
			pending_tail0 = e;

			e = e->reverse;
			if (pending_tail1) {
				pending_tail1->next = e;
			} else {
				pending_head1 = e;
			}
			e->prev = pending_tail1;
			pending_tail1 = e;
		}

		Edge *e0 = min0;
		Edge *e1 = min1;
		if (cmp == 0) {
			advance_over_coplanar_faces(c0, c1, e0, e1);
		}

		if (cmp >= 0 && e1) {
			if (to_prev1) {
				for (Edge *e = to_prev1->next, *n = nullptr; e != min1; e = n) {
					n = e->next;
					remove_edge_pair(e);
				}
			}
			if (pending_tail1) {
				if (to_prev1) {
					to_prev1->link(pending_head1);
				} else {
					min1->prev->link(pending_head1);
					first_new1 = pending_head1;
				}
				pending_tail1->link(min1);
				pending_head1 = nullptr;
				pending_tail1 = nullptr;
			} else if (!to_prev1) {
				first_new1 = min1;
			}
			prev_point = c1->point;
			c1 = e1->target;
			to_prev1 = e1->reverse;
		}

		if (cmp <= 0 && e0) {
			if (to_prev0) {
				for (Edge *e = to_prev0->prev, *n = nullptr; e != min0; e = n) {
					n = e->prev;
					remove_edge_pair(e);
				}
			}
			if (pending_tail0) {
				if (to_prev0) {
					pending_head0->link(to_prev0);
				} else {
					pending_head0->link(min0->next);
					first_new0 = pending_head0;
				}
				min0->link(pending_tail0);
				pending_head0 = nullptr;
				pending_tail0 = nullptr;
			} else if (!to_prev0) {
				first_new0 = min0;
			}
			prev_point = c0->point;
			c0 = e0->target;
			to_prev0 = e0->reverse;
		}

		if (c0 == first0 && c1 == first1) {
			if (to_prev0 == nullptr) {
				pending_head0->link(pending_tail0);
				c0->edges = pending_tail0;
			} else {
				for (Edge *e = to_prev0->prev, *n = nullptr; e != first_new0; e = n) {
					n = e->prev;
					remove_edge_pair(e);
				}
				// Edges made after this side came back to its first vertex still wait to join its ring.
				if (pending_tail0) {
					pending_head0->link(to_prev0);
					first_new0->link(pending_tail0);
				}
			}
			if (to_prev1 == nullptr) {
				pending_tail1->link(pending_head1);
				c1->edges = pending_tail1;
			} else {
				for (Edge *e = to_prev1->next, *n = nullptr; e != first_new1; e = n) {
					n = e->next;
					remove_edge_pair(e);
				}
				if (pending_tail1) {
					to_prev1->link(pending_head1);
					pending_tail1->link(first_new1);
				}
			}
			return;
		}
		first_run = false;
	}
}

// ConvexHullComputer ------------------------------------------------------------------

namespace {

/// Gives `p_v` the next output index when it has none yet and queues it.
int32_t get_vertex_copy(ConvexHullInternal::Vertex *p_v, LocalVector<ConvexHullInternal::Vertex *> &r_vertices) {
	int32_t index = p_v->copy;
	if (index < 0) {
		index = int32_t(r_vertices.size());
		p_v->copy = index;
		r_vertices.push_back(p_v);
	}
	return index;
}

} // namespace

void ConvexHullComputer::compute(const Vector3 *p_coords, int32_t p_count) {
	vertices.clear();
	edges.clear();
	faces.clear();

	ConvexHullInternal hull;
	hull.quantize_points(p_coords, p_count);
	if (hull.vertex_list == nullptr) {
		return;
	}

	LocalVector<ConvexHullInternal::Vertex *> old_vertices;
	get_vertex_copy(hull.vertex_list, old_vertices);
	uint32_t copied = 0;
	while (copied < old_vertices.size()) {
		ConvexHullInternal::Vertex *v = old_vertices[copied];
		vertices.push_back(hull.get_coordinates(v));
		ConvexHullInternal::Edge *first_edge = v->edges;
		if (first_edge) {
			int32_t first_copy = -1;
			int32_t prev_copy = -1;
			ConvexHullInternal::Edge *e = first_edge;
			do {
				if (e->copy < 0) {
					const int32_t s = int32_t(edges.size());
					edges.push_back(Edge());
					edges.push_back(Edge());
					Edge &c = edges[s];
					Edge &r = edges[s + 1];
					e->copy = s;
					e->reverse->copy = s + 1;
					c.reverse = 1;
					r.reverse = -1;
					c.target_vertex = get_vertex_copy(e->target, old_vertices);
					r.target_vertex = int32_t(copied);
				}
				if (prev_copy >= 0) {
					edges[e->copy].next = prev_copy - e->copy;
				} else {
					first_copy = e->copy;
				}
				prev_copy = e->copy;
				e = e->next;
			} while (e != first_edge);
			edges[first_copy].next = prev_copy - first_copy;
		}
		copied++;
	}

	for (uint32_t i = 0; i < copied; i++) {
		ConvexHullInternal::Edge *first_edge = old_vertices[i]->edges;
		if (first_edge) {
			ConvexHullInternal::Edge *e = first_edge;
			do {
				if (e->copy >= 0) {
					faces.push_back(e->copy);
					ConvexHullInternal::Edge *f = e;
					do {
						f->copy = -1;
						f = f->reverse->prev;
					} while (f != e);
				}
				e = e->next;
			} while (e != first_edge);
		}
	}
}

Error ConvexHullComputer::convex_hull(const Vector<Vector3> &p_points, Geometry3D::MeshData &r_mesh) {
	r_mesh = Geometry3D::MeshData();
	if (p_points.is_empty()) {
		return FAILED;
	}

	ConvexHullComputer ch;
	ch.compute(p_points.ptr(), int32_t(p_points.size()));

	// A consistency fault below means the half-edge structure was broken; the
	// mesh keeps what could be filled, but the caller must not trust it.
	bool consistent = true;

	r_mesh.vertices.resize(int64_t(ch.vertices.size()));
	for (uint32_t i = 0; i < ch.vertices.size(); i++) {
		r_mesh.vertices.set(i, ch.vertices[i]);
	}

	LocalVector<int32_t> edge_faces;
	edge_faces.resize(ch.edges.size());
	for (uint32_t i = 0; i < ch.edges.size(); i++) {
		edge_faces[i] = -1;
	}
	for (uint32_t i = 0; i < ch.faces.size(); i++) {
		const Edge *e_start = &ch.edges[ch.faces[i]];
		const Edge *e = e_start;
		do {
			edge_faces[uint32_t(e - ch.edges.ptr())] = int32_t(i);
			e = e->get_next_edge_of_face();
		} while (e != e_start);
	}

	r_mesh.edges.resize(int64_t(ch.edges.size() / 2));
	Geometry3D::MeshData::Edge *mesh_edges = r_mesh.edges.ptrw();
	AHashMap<uint64_t, int32_t> edge_map(ch.edges.size() * 4);
	uint32_t edges_copied = 0;
	for (uint32_t i = 0; i < ch.edges.size(); i++) {
		if (edge_faces[i] == -1) {
			consistent = false;
		}
		ERR_CONTINUE(edge_faces[i] == -1);
		const int32_t a = ch.edges[i].get_source_vertex();
		const int32_t b = ch.edges[i].get_target_vertex();
		if (a < b) {
			if (edges_copied >= (uint32_t)r_mesh.edges.size()) {
				consistent = false;
			}
			ERR_BREAK(edges_copied >= (uint32_t)r_mesh.edges.size());
			mesh_edges[edges_copied] = { a, b, edge_faces[i], -1 };
			edge_map.insert((uint64_t(uint32_t(b)) << 32) | uint32_t(a), int32_t(edges_copied));
			edges_copied++;
		} else {
			const int32_t *found = edge_map.getptr((uint64_t(uint32_t(a)) << 32) | uint32_t(b));
			if (found == nullptr) {
				ERR_PRINT("Invalid edge");
				consistent = false;
				continue;
			}
			mesh_edges[*found].face_b = edge_faces[i];
		}
	}
	if (edges_copied != (uint32_t)r_mesh.edges.size()) {
		ERR_PRINT("Invalid edge count.");
		consistent = false;
	}

	r_mesh.faces.resize(int64_t(ch.faces.size()));
	Geometry3D::MeshData::Face *mesh_faces = r_mesh.faces.ptrw();
	const Vector3 *verts = r_mesh.vertices.ptr();
	for (uint32_t i = 0; i < ch.faces.size(); i++) {
		Geometry3D::MeshData::Face &face = mesh_faces[i];
		LocalVector<int32_t> indices;
		const Edge *e_start = &ch.edges[ch.faces[i]];
		const Edge *e = e_start;
		do {
			indices.push_back(e->get_target_vertex());
			e = e->get_next_edge_of_face();
		} while (e != e_start);

		if (indices.size() >= 3) {
			// The faces come out clockwise; keep the first index and reverse the rest.
			for (uint32_t lo = 1, hi = indices.size() - 1; lo < hi; lo++, hi--) {
				const int32_t t = indices[lo];
				indices[lo] = indices[hi];
				indices[hi] = t;
			}
		}
		face.indices.resize(int64_t(indices.size()));
		int32_t *w = face.indices.ptrw();
		for (uint32_t k = 0; k < indices.size(); k++) {
			w[k] = indices[k];
		}
		if (indices.size() < 3) {
			WARN_PRINT("Too few vertices per face.");
			continue;
		}
		const Vector3 p0 = verts[indices[0]];
		const Vector3 p1 = verts[indices[1]];
		const Vector3 p2 = verts[indices[2]];
		face.plane.normal = (p0 - p2).cross(p0 - p1).normalized();
		face.plane.d = face.plane.normal.dot(p0);
	}

	return consistent ? OK : FAILED;
}
