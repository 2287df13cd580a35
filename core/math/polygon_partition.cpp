#include "core/math/polygon_partition.h"

#include "core/math/triangulate.h"
#include "core/templates/vector.h"

namespace {

_FORCE_INLINE_ real_t orient(const Vector2 &p_a, const Vector2 &p_b, const Vector2 &p_c) {
	return (p_b.x - p_a.x) * (p_c.y - p_a.y) - (p_b.y - p_a.y) * (p_c.x - p_a.x);
}

/// Whether `p_p` lies inside the corner p1–p2–p3 of a counter-clockwise polygon.
bool in_cone(const Vector2 &p_p1, const Vector2 &p_p2, const Vector2 &p_p3, const Vector2 &p_p) {
	if (orient(p_p1, p_p2, p_p3) > 0.0f) {
		return orient(p_p1, p_p2, p_p) > 0.0f && orient(p_p2, p_p3, p_p) > 0.0f;
	}
	return orient(p_p1, p_p2, p_p) > 0.0f || orient(p_p2, p_p3, p_p) > 0.0f;
}

/// Proper crossing of two segments; touching at shared end points does not count.
bool segments_cross(const Vector2 &p_a, const Vector2 &p_b, const Vector2 &p_c, const Vector2 &p_d) {
	if (p_a == p_c || p_a == p_d || p_b == p_c || p_b == p_d) {
		return false;
	}
	const real_t d1 = orient(p_a, p_b, p_c);
	const real_t d2 = orient(p_a, p_b, p_d);
	const real_t d3 = orient(p_c, p_d, p_a);
	const real_t d4 = orient(p_c, p_d, p_b);
	return ((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) && ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f));
}

bool is_convex_ring(const LocalVector<int32_t> &p_ring, const LocalVector<Vector2> &p_points) {
	const uint32_t n = p_ring.size();
	for (uint32_t i = 0; i < n; i++) {
		if (orient(p_points[p_ring[(i + n - 1) % n]], p_points[p_ring[i]], p_points[p_ring[(i + 1) % n]]) < 0.0f) {
			return false;
		}
	}
	return true;
}

} // namespace

bool PolygonPartition::remove_holes(const LocalVector<PartitionPolygon> &p_input, LocalVector<PartitionPolygon> &r_output) {
	LocalVector<PartitionPolygon> polygons = p_input;
	while (true) {
		// The hole with the rightmost point is bridged first, so no other hole can block its bridge to the right.
		int32_t hole = -1;
		uint32_t hole_point = 0;
		for (uint32_t i = 0; i < polygons.size(); i++) {
			if (!polygons[i].hole) {
				continue;
			}
			for (uint32_t j = 0; j < polygons[i].points.size(); j++) {
				if (hole < 0 || polygons[i].points[j].x > polygons[hole].points[hole_point].x) {
					hole = int32_t(i);
					hole_point = j;
				}
			}
		}
		if (hole < 0) {
			break;
		}
		if (polygons[hole].points.size() < 3) {
			return false;
		}
		const Vector2 hp = polygons[hole].points[hole_point];

		int32_t best_polygon = -1;
		uint32_t best_point = 0;
		for (uint32_t i = 0; i < polygons.size(); i++) {
			const PartitionPolygon &poly = polygons[i];
			if (poly.hole) {
				continue;
			}
			const uint32_t n = poly.points.size();
			for (uint32_t j = 0; j < n; j++) {
				const Vector2 &candidate = poly.points[j];
				if (candidate.x <= hp.x) {
					continue;
				}
				if (!in_cone(poly.points[(j + n - 1) % n], candidate, poly.points[(j + 1) % n], hp)) {
					continue;
				}
				if (best_polygon >= 0) {
					// Prefer the bridge closest in direction to +x.
					const Vector2 v1 = (candidate - hp).normalized();
					const Vector2 v2 = (polygons[best_polygon].points[best_point] - hp).normalized();
					if (v2.x > v1.x) {
						continue;
					}
				}
				bool visible = true;
				for (uint32_t k = 0; k < polygons.size() && visible; k++) {
					const LocalVector<Vector2> &pts = polygons[k].points;
					for (uint32_t m = 0; m < pts.size(); m++) {
						if (segments_cross(hp, candidate, pts[m], pts[(m + 1) % pts.size()])) {
							visible = false;
							break;
						}
					}
				}
				if (visible) {
					best_polygon = int32_t(i);
					best_point = j;
				}
			}
		}
		if (best_polygon < 0) {
			return false;
		}

		// Solid up to the bridge, the whole hole from its bridge point round to it again, back across the bridge.
		const PartitionPolygon &solid = polygons[best_polygon];
		const PartitionPolygon &h = polygons[hole];
		PartitionPolygon merged;
		for (uint32_t i = 0; i <= best_point; i++) {
			merged.points.push_back(solid.points[i]);
		}
		for (uint32_t i = 0; i <= h.points.size(); i++) {
			merged.points.push_back(h.points[(hole_point + i) % h.points.size()]);
		}
		for (uint32_t i = best_point; i < solid.points.size(); i++) {
			merged.points.push_back(solid.points[i]);
		}
		polygons[best_polygon] = merged;
		polygons.remove_at(uint32_t(hole));
	}
	for (PartitionPolygon &p : polygons) {
		r_output.push_back(p);
	}
	return true;
}

bool PolygonPartition::convex_partition(const PartitionPolygon &p_polygon, LocalVector<PartitionPolygon> &r_parts) {
	const LocalVector<Vector2> &points = p_polygon.points;
	const uint32_t n = points.size();
	if (n < 3) {
		return false;
	}
	LocalVector<int32_t> all;
	for (uint32_t i = 0; i < n; i++) {
		all.push_back(int32_t(i));
	}
	if (is_convex_ring(all, points)) {
		r_parts.push_back(p_polygon);
		return true;
	}

	Vector<Vector2> contour;
	contour.resize(n);
	for (uint32_t i = 0; i < n; i++) {
		contour.set(i, points[i]);
	}
	Vector<int32_t> triangles;
	if (!Triangulate::triangulate(contour, triangles)) {
		return false;
	}

	// Pieces as index rings; merge neighbours across a shared diagonal while the union stays convex.
	LocalVector<LocalVector<int32_t>> pieces;
	for (int64_t i = 0; i < triangles.size(); i += 3) {
		pieces.push_back({ triangles[i], triangles[i + 1], triangles[i + 2] });
	}
	bool merged_any = true;
	while (merged_any) {
		merged_any = false;
		for (uint32_t a = 0; a < pieces.size() && !merged_any; a++) {
			const uint32_t na = pieces[a].size();
			for (uint32_t ea = 0; ea < na && !merged_any; ea++) {
				const int32_t from = pieces[a][ea];
				const int32_t to = pieces[a][(ea + 1) % na];
				for (uint32_t b = 0; b < pieces.size() && !merged_any; b++) {
					if (b == a) {
						continue;
					}
					const uint32_t nb = pieces[b].size();
					for (uint32_t eb = 0; eb < nb; eb++) {
						if (pieces[b][eb] != to || pieces[b][(eb + 1) % nb] != from) {
							continue;
						}
						// a: ... from | to ...; b continues from `from` round to `to`.
						LocalVector<int32_t> ring;
						for (uint32_t k = 0; k < na; k++) {
							ring.push_back(pieces[a][(ea + 1 + k) % na]); // to ... from
						}
						for (uint32_t k = 2; k < nb; k++) {
							ring.push_back(pieces[b][(eb + k) % nb]); // after from, up to before to
						}
						if (is_convex_ring(ring, points)) {
							pieces[a] = ring;
							pieces.remove_at(b);
							merged_any = true;
						}
						break;
					}
				}
			}
		}
	}
	for (const LocalVector<int32_t> &ring : pieces) {
		PartitionPolygon part;
		for (int32_t index : ring) {
			part.points.push_back(points[index]);
		}
		r_parts.push_back(part);
	}
	return true;
}
