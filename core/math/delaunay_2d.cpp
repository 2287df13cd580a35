#include "core/math/delaunay_2d.h"

#include "core/math/geometry_2d.h"
#include "core/templates/local_vector.h"

namespace {

struct Edge {
	int32_t points[2];
	bool bad = false;
};

Delaunay2D::Triangle create_triangle(const LocalVector<Vector2> &p_list, int32_t p_a, int32_t p_b, int32_t p_c) {
	Delaunay2D::Triangle t;
	t.points[0] = p_a;
	t.points[1] = p_b;
	t.points[2] = p_c;
	const Vector2 u = p_list[p_b] - p_list[p_a];
	const Vector2 v = p_list[p_c] - p_list[p_a];
	const real_t u_sq = u.x * u.x + u.y * u.y;
	const real_t v_sq = v.x * v.x + v.y * v.y;
	// Collinear corners give d = 0: an infinite or NaN circle that never contains a point.
	const real_t d = 2.0f * (u.x * v.y - u.y * v.x);
	const Vector2 o((v.y * u_sq - u.y * v_sq) / d, -(v.x * u_sq - u.x * v_sq) / d);
	t.circum_center = p_list[p_a] + o;
	t.circum_radius_squared = o.x * o.x + o.y * o.y;
	return t;
}

Edge make_edge(int32_t p_a, int32_t p_b) {
	Edge e;
	e.points[0] = p_a < p_b ? p_a : p_b;
	e.points[1] = p_a < p_b ? p_b : p_a;
	return e;
}

} // namespace

Vector<Delaunay2D::Triangle> Delaunay2D::triangulate(const Vector<Vector2> &p_points) {
	const int32_t n = int32_t(p_points.size());
	if (n <= 2) {
		return Vector<Triangle>();
	}
	LocalVector<Vector2> list;
	Vector2 lo = p_points[0];
	Vector2 hi = p_points[0];
	for (int32_t i = 0; i < n; i++) {
		const Vector2 &p = p_points[i];
		list.push_back(p);
		if (i > 0) {
			lo = Vector2(p.x < lo.x ? p.x : lo.x, p.y < lo.y ? p.y : lo.y);
			hi = Vector2(p.x > hi.x ? p.x : hi.x, p.y > hi.y ? p.y : hi.y);
		}
	}
	const real_t w = hi.x - lo.x;
	const real_t h = hi.y - lo.y;
	const real_t delta_max = w > h ? w : h;
	const Vector2 center = lo + Vector2(w, h) * 0.5f;

	// One triangle far around every point.
	list.push_back(Vector2(center.x - 16.0f * delta_max, center.y - delta_max));
	list.push_back(Vector2(center.x, center.y + 16.0f * delta_max));
	list.push_back(Vector2(center.x + 16.0f * delta_max, center.y - delta_max));

	LocalVector<Triangle> triangles;
	triangles.push_back(create_triangle(list, n, n + 1, n + 2));

	for (int32_t i = 0; i < n; i++) {
		LocalVector<Edge> polygon;
		for (int64_t j = int64_t(triangles.size()) - 1; j >= 0; j--) {
			const Triangle &t = triangles[uint32_t(j)];
			if (t.circum_radius_squared > t.circum_center.distance_squared_to(list[i])) {
				polygon.push_back(make_edge(t.points[0], t.points[1]));
				polygon.push_back(make_edge(t.points[1], t.points[2]));
				polygon.push_back(make_edge(t.points[2], t.points[0]));
				triangles.remove_at(uint32_t(j));
			}
		}
		for (uint32_t j = 0; j < polygon.size(); j++) {
			if (polygon[j].bad) {
				continue;
			}
			for (uint32_t k = j + 1; k < polygon.size(); k++) {
				if (polygon[k].points[0] == polygon[j].points[0] && polygon[k].points[1] == polygon[j].points[1]) {
					polygon[j].bad = true;
					polygon[k].bad = true;
					break;
				}
			}
			if (!polygon[j].bad) {
				triangles.push_back(create_triangle(list, polygon[j].points[0], polygon[j].points[1], i));
			}
		}
	}

	Vector<Triangle> result;
	for (const Triangle &t : triangles) {
		if (t.points[0] < n && t.points[1] < n && t.points[2] < n) {
			result.push_back(t);
		}
	}
	return result;
}

Vector<int32_t> Geometry2D::delaunay_triangulate(const Vector<Vector2> &p_points) {
	Vector<int32_t> indices;
	for (const Delaunay2D::Triangle &t : Delaunay2D::triangulate(p_points)) {
		indices.push_back(t.points[0]);
		indices.push_back(t.points[1]);
		indices.push_back(t.points[2]);
	}
	return indices;
}
