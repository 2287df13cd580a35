#pragma once

// Ear-clipping triangulation of simple 2D polygons.

#include "core/math/vector2.h"
#include "core/templates/vector.h"

/// Static ear-clipping helpers; no state.
class Triangulate {
public:
	/// Signed area of `p_contour` (shoelace sum); positive for counter-clockwise in a y-up frame.
	static real_t get_area(const Vector<Vector2> &p_contour);

	/// Appends 3 × (n − 2) indices into `p_contour` to `r_result`, counter-clockwise triangles.
	/// Returns false with nothing appended for fewer than 3 points, and false with the triangles found so far
	/// appended when no further ear can be found (self-crossing contours). Flat and very slightly reflex
	/// corners are accepted in a relaxed second pass.
	static bool triangulate(const Vector<Vector2> &p_contour, Vector<int32_t> &r_result);

	/// True when no point of the other ring positions lies in triangle (u, v, w) and the corner at v is convex.
	static bool is_ear(const Vector<Vector2> &p_contour, int p_u, int p_v, int p_w, int p_n, const int32_t *p_ring,
			bool p_relaxed);
};
