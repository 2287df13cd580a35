#include "core/math/geometry_2d.h"

#include "core/math/math_funcs.h"
#include "core/math/polygon_partition.h"
#include "core/math/triangulate.h"
#include "core/templates/sort_array.h"

#include <cmath>

real_t Geometry2D::polygon_signed_area(const Vector<Vector2> &p_polygon) {
	const int n = int(p_polygon.size());
	if (n == 0) {
		return 0.0f;
	}
	const Vector2 *p = p_polygon.ptr();
	real_t sum = 0.0f;
	Vector2 previous = p[n - 1];
	for (int i = 0; i < n; i++) {
		const Vector2 &current = p[i];
		sum += previous.x * current.y - previous.y * current.x;
		previous = current;
	}
	return sum * 0.5f;
}

bool Geometry2D::segment_intersects_segment(const Vector2 &p_from_a, const Vector2 &p_to_a, const Vector2 &p_from_b,
		const Vector2 &p_to_b, Vector2 *r_result) {
	constexpr real_t EPSILON = 1e-5f;
	const Vector2 b = p_to_a - p_from_a;
	const real_t len_sq = b.x * b.x + b.y * b.y;
	if (len_sq <= 0.0f) {
		return false;
	}
	// Segment a's frame, scaled by 1 / |a|².
	const Vector2 n = b / len_sq;
	const Vector2 c = p_from_b - p_from_a;
	const Vector2 d = p_to_b - p_from_a;
	const real_t sc = c.y * n.x - c.x * n.y;
	const real_t sd = d.y * n.x - d.x * n.y;

	if ((sc < -EPSILON && sd < -EPSILON) || (sc > EPSILON && sd > EPSILON)) {
		return false; // Both ends strictly on one side.
	}
	if (sc >= -EPSILON && sc <= EPSILON && sd == sc) {
		return false; // Collinear.
	}
	const real_t tolerance = (EPSILON > Math::abs(sc) * EPSILON ? EPSILON : Math::abs(sc) * EPSILON);
	if (tolerance > Math::abs(sc - sd)) {
		return false; // Parallel within the tolerance.
	}
	const real_t pc = c.x * n.x + c.y * n.y;
	const real_t pd = d.x * n.x + d.y * n.y;
	const real_t k = pd + (pc - pd) * sd / (sd - sc);
	if (k < 0.0f || k > 1.0f) {
		return false;
	}
	if (r_result) {
		*r_result = p_from_a + b * k;
	}
	return true;
}

namespace {

struct XThenYComparator {
	_FORCE_INLINE_ bool operator()(const Vector2 &p_a, const Vector2 &p_b) const {
		return p_a.x < p_b.x || (p_a.x == p_b.x && p_a.y < p_b.y);
	}
};

_FORCE_INLINE_ real_t turn(const Vector2 &p_o, const Vector2 &p_a, const Vector2 &p_b) {
	return (p_a.x - p_o.x) * (p_b.y - p_o.y) - (p_a.y - p_o.y) * (p_b.x - p_o.x);
}

} // namespace

Vector<Vector2> Geometry2D::convex_hull(Vector<Vector2> p_points) {
	const int n = int(p_points.size());
	if (n <= 1) {
		return p_points;
	}
	Vector2 *p = p_points.ptrw();
	SortArray<Vector2, XThenYComparator> sorter;
	sorter.sort(p, n);

	Vector<Vector2> hull;
	hull.resize(2 * n);
	Vector2 *h = hull.ptrw();
	int k = 0;
	for (int i = 0; i < n; i++) {
		while (k >= 2 && turn(h[k - 2], h[k - 1], p[i]) <= 0.0f) {
			k--;
		}
		h[k++] = p[i];
	}
	for (int i = n - 2, t = k + 1; i >= 0; i--) {
		while (k >= t && turn(h[k - 2], h[k - 1], p[i]) <= 0.0f) {
			k--;
		}
		h[k++] = p[i];
	}
	hull.resize(k);
	return hull;
}

Vector<int32_t> Geometry2D::triangulate_polygon(const Vector<Vector2> &p_polygon) {
	Vector<int32_t> triangles;
	if (!Triangulate::triangulate(p_polygon, triangles)) {
		return Vector<int32_t>();
	}
	return triangles;
}

bool Geometry2D::is_point_in_polygon(const Vector2 &p_point, const Vector<Vector2> &p_polygon) {
	const int c = int(p_polygon.size());
	if (c < 3) {
		return false;
	}
	const Vector2 *p = p_polygon.ptr();
	Vector2 further_away(-1e20f, -1e20f);
	Vector2 further_away_opposite(1e20f, 1e20f);
	for (int i = 0; i < c; i++) {
		further_away = Vector2(std::fmax(p[i].x, further_away.x), std::fmax(p[i].y, further_away.y));
		further_away_opposite = Vector2(std::fmin(p[i].x, further_away_opposite.x), std::fmin(p[i].y, further_away_opposite.y));
	}
	// A point safely beyond the polygon, off any axis-aligned direction.
	further_away += (further_away - further_away_opposite) * Vector2(1.221313f, 1.512312f);

	int intersections = 0;
	for (int i = 0; i < c; i++) {
		const Vector2 &v1 = p[i];
		const Vector2 &v2 = p[(i + 1) % c];
		Vector2 res;
		if (segment_intersects_segment(v1, v2, p_point, further_away, &res)) {
			intersections++;
			if (res.is_equal_approx(p_point)) {
				return true; // On the outline.
			}
		}
	}
	return (intersections & 1) != 0;
}

Vector<Vector<Vector2>> Geometry2D::decompose_many_polygons_in_convex(const Vector<Vector<Vector2>> &p_polygons,
		const Vector<Vector<Vector2>> &p_holes) {
	LocalVector<PartitionPolygon> input;
	for (int pass = 0; pass < 2; pass++) {
		const Vector<Vector<Vector2>> &source = pass == 0 ? p_polygons : p_holes;
		for (const Vector<Vector2> &polygon : source) {
			PartitionPolygon p;
			p.hole = pass == 1;
			double area = 0.0;
			const int64_t n = polygon.size();
			for (int64_t i = 0; i < n; i++) {
				p.points.push_back(polygon[i]);
				const Vector2 &a = polygon[(i + n - 1) % n];
				const Vector2 &b = polygon[i];
				area += double(a.x) * double(b.y) - double(b.x) * double(a.y);
			}
			// Solids counter-clockwise, holes clockwise.
			if ((!p.hole && area < 0.0) || (p.hole && area > 0.0)) {
				for (uint32_t lo = 0, hi = p.points.size() - 1; lo < hi; lo++, hi--) {
					const Vector2 t = p.points[lo];
					p.points[lo] = p.points[hi];
					p.points[hi] = t;
				}
			}
			input.push_back(p);
		}
	}

	LocalVector<PartitionPolygon> hole_free;
	LocalVector<PartitionPolygon> parts;
	bool ok = PolygonPartition::remove_holes(input, hole_free);
	for (uint32_t i = 0; ok && i < hole_free.size(); i++) {
		ok = PolygonPartition::convex_partition(hole_free[i], parts);
	}
	ERR_FAIL_COND_V_MSG(!ok, Vector<Vector<Vector2>>(), "Convex decomposing failed!");

	Vector<Vector<Vector2>> result;
	result.resize(parts.size());
	Vector<Vector2> *w = result.ptrw();
	for (uint32_t i = 0; i < parts.size(); i++) {
		w[i].resize(parts[i].points.size());
		Vector2 *pw = w[i].ptrw();
		for (uint32_t k = 0; k < parts[i].points.size(); k++) {
			pw[k] = parts[i].points[k];
		}
	}
	return result;
}
