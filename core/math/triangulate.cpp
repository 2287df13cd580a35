#include "core/math/triangulate.h"

#include "core/templates/local_vector.h"

real_t Triangulate::get_area(const Vector<Vector2> &p_contour) {
	const int n = int(p_contour.size());
	const Vector2 *c = p_contour.ptr();
	real_t a = 0.0f;
	for (int p = n - 1, q = 0; q < n; p = q++) {
		a += c[p].x * c[q].y - c[q].x * c[p].y;
	}
	return a * 0.5f;
}

namespace {

/// Whether P lies inside (or, outside the relaxed pass, on the edges of) triangle ABC.
bool is_inside_triangle(const Vector2 &p_a, const Vector2 &p_b, const Vector2 &p_c, const Vector2 &p_p, bool p_relaxed) {
	const real_t c1 = (p_c.x - p_b.x) * (p_p.y - p_b.y) - (p_c.y - p_b.y) * (p_p.x - p_b.x);
	const real_t c2 = (p_a.x - p_c.x) * (p_p.y - p_c.y) - (p_a.y - p_c.y) * (p_p.x - p_c.x);
	const real_t c3 = (p_b.x - p_a.x) * (p_p.y - p_a.y) - (p_b.y - p_a.y) * (p_p.x - p_a.x);
	return p_relaxed ? (c1 > 0.0f && c2 > 0.0f && c3 > 0.0f) : (c1 >= 0.0f && c2 >= 0.0f && c3 >= 0.0f);
}

} // namespace

bool Triangulate::is_ear(const Vector<Vector2> &p_contour, int p_u, int p_v, int p_w, int p_n, const int32_t *p_ring,
		bool p_relaxed) {
	const Vector2 *c = p_contour.ptr();
	const Vector2 &a = c[p_ring[p_u]];
	const Vector2 &b = c[p_ring[p_v]];
	const Vector2 &cc = c[p_ring[p_w]];
	// The strict pass wants a clearly convex corner; the relaxed one also takes flat and barely reflex corners.
	const real_t tolerance = p_relaxed ? -1e-5f : 1e-5f;
	if (tolerance > (b.x - a.x) * (cc.y - a.y) - (b.y - a.y) * (cc.x - a.x)) {
		return false;
	}
	for (int p = 0; p < p_n; p++) {
		if (p == p_u || p == p_v || p == p_w) {
			continue;
		}
		if (is_inside_triangle(a, b, cc, c[p_ring[p]], p_relaxed)) {
			return false;
		}
	}
	return true;
}

bool Triangulate::triangulate(const Vector<Vector2> &p_contour, Vector<int32_t> &r_result) {
	const int n = int(p_contour.size());
	if (n < 3) {
		return false;
	}
	// The ring runs counter-clockwise whatever the contour's orientation.
	LocalVector<int32_t> ring;
	ring.resize(uint32_t(n));
	if (get_area(p_contour) > 0.0f) {
		for (int i = 0; i < n; i++) {
			ring[i] = i;
		}
	} else {
		for (int i = 0; i < n; i++) {
			ring[i] = (n - 1) - i;
		}
	}

	int nv = n;
	int count = 2 * nv;
	bool relaxed = false;
	for (int v = nv - 1; nv > 2;) {
		// After 2 × nv candidates without an ear the contour is not simple (or has flat corners):
		// try once more accepting flat corners, then give up.
		if (0 >= (count--)) {
			if (relaxed) {
				return false;
			}
			relaxed = true;
			count = 2 * nv;
		}

		int u = v;
		if (nv <= u) {
			u = 0;
		}
		v = u + 1;
		if (nv <= v) {
			v = 0;
		}
		int w = v + 1;
		if (nv <= w) {
			w = 0;
		}

		if (is_ear(p_contour, u, v, w, nv, ring.ptr(), relaxed)) {
			r_result.push_back(ring[u]);
			r_result.push_back(ring[v]);
			r_result.push_back(ring[w]);
			for (int s = v, t = v + 1; t < nv; s++, t++) {
				ring[s] = ring[t];
			}
			nv--;
			count = 2 * nv;
		}
	}
	return true;
}
