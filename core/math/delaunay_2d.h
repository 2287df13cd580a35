#pragma once

// Bowyer–Watson Delaunay triangulation of 2D points, single precision.
// Incremental, no acceleration structure: O(n²), meant for small point sets
// (blend spaces, editor tools).

#include "core/math/vector2.h"
#include "core/templates/vector.h"

/// Stateless Delaunay triangulation.
class Delaunay2D {
public:
	/// One triangle: corner indices and its circumcircle.
	struct Triangle {
		int32_t points[3] = { 0, 0, 0 };
		Vector2 circum_center;
		real_t circum_radius_squared = 0.0f;
	};

	/// Triangles over `p_points` (indices into it); empty for fewer than three points or collinear input.
	static Vector<Triangle> triangulate(const Vector<Vector2> &p_points);
};
