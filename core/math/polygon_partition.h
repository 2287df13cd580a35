#pragma once

// Splitting polygons with holes into convex pieces: holes are bridged into
// the solid polygon that contains them, then each hole-free polygon is
// triangulated and neighbouring triangles are merged while the union stays
// convex (Hertel–Mehlhorn: at most four times the optimal piece count).

#include "core/math/vector2.h"
#include "core/templates/local_vector.h"

/// One polygon of a partition: its points and whether it is a hole.
struct PartitionPolygon {
	LocalVector<Vector2> points;
	bool hole = false;
};

/// Static partition routines; no state.
class PolygonPartition {
public:
	/// Joins every hole (clockwise) into the solid polygon (counter-clockwise) that contains it.
	/// False when a hole cannot be connected to any solid polygon.
	static bool remove_holes(const LocalVector<PartitionPolygon> &p_input, LocalVector<PartitionPolygon> &r_output);
	/// Appends the convex pieces (counter-clockwise) of a simple counter-clockwise polygon; false on failure.
	static bool convex_partition(const PartitionPolygon &p_polygon, LocalVector<PartitionPolygon> &r_parts);
};
