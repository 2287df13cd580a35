#pragma once

// `Geometry2D`: static 2D geometry helpers of the core: polygon area,
// segment crossing, convex hull, triangulation, convex decomposition,
// polygon boolean operations and offsetting. Single precision unless noted.

#include "core/math/vector2.h"
#include "core/templates/vector.h"

/// Static 2D geometry helpers; no state.
class Geometry2D {
public:
	/// Boolean operation between two polygons (script values 0..3; anything else is a union).
	// Fixed underlying type: values come from scripts and may be out of range.
	enum PolyBooleanOperation : int {
		OPERATION_UNION,
		OPERATION_DIFFERENCE,
		OPERATION_INTERSECTION,
		OPERATION_XOR,
	};
	/// Corner style of offsetting (anything else is square).
	enum PolyJoinType : int {
		JOIN_SQUARE,
		JOIN_ROUND,
		JOIN_MITER,
	};
	/// End style of offsetting (anything outside 1..4 is a closed polygon).
	enum PolyEndType : int {
		END_POLYGON,
		END_JOINED,
		END_BUTT,
		END_SQUARE,
		END_ROUND,
	};

	/// Shoelace sum × 0.5, starting with (last, first); positive for counter-clockwise (y up). 0 for no points.
	static real_t polygon_signed_area(const Vector<Vector2> &p_polygon);

	/// Whether segment a (from_a–to_a) and segment b cross; both ends inclusive, tolerance 1e-5.
	/// `r_result` (optional) receives the crossing point.
	static bool segment_intersects_segment(const Vector2 &p_from_a, const Vector2 &p_to_a, const Vector2 &p_from_b,
			const Vector2 &p_to_b, Vector2 *r_result = nullptr);

	/// Convex hull by the monotone chain: counter-clockwise from the lowest (x, then y) point,
	/// closed (the last point repeats the first) for two or more points.
	static Vector<Vector2> convex_hull(Vector<Vector2> p_points);

	/// Ear-clipping triangulation: index triples, or an empty vector when the polygon cannot be triangulated.
	static Vector<int32_t> triangulate_polygon(const Vector<Vector2> &p_polygon);

	/// Delaunay triangulation (Bowyer–Watson) of a point set as flat index triples.
	static Vector<int32_t> delaunay_triangulate(const Vector<Vector2> &p_points);

	/// Even-odd point-in-polygon test; a point on the outline counts as inside.
	static bool is_point_in_polygon(const Vector2 &p_point, const Vector<Vector2> &p_polygon);

	/// Splits solid polygons (any orientation) with holes into convex pieces.
	/// Reports "Convex decomposing failed!" and returns nothing when that is impossible.
	static Vector<Vector<Vector2>> decompose_many_polygons_in_convex(const Vector<Vector<Vector2>> &p_polygons,
			const Vector<Vector<Vector2>> &p_holes);

	/// Boolean operation between polygon a (or open polyline a) and polygon b, even-odd fill,
	/// coordinates snapped to multiples of 2^-17; collinear vertices are not kept.
	static Vector<Vector<Vector2>> polygon_boolean_operation(PolyBooleanOperation p_operation, const Vector<Vector2> &p_polygon_a,
			const Vector<Vector2> &p_polygon_b, bool p_is_a_open);

	/// Grows (positive delta) or shrinks a polygon or polyline; miter limit 2, arc tolerance 0.25 units.
	static Vector<Vector<Vector2>> offset_polygon_path(const Vector<Vector2> &p_path, PolyJoinType p_join_type,
			PolyEndType p_end_type, real_t p_delta);
};
