#pragma once

// `TriangleFace`: one triangle (corners A, B, C) and the queries engine code
// runs on it. Single precision.

#include "core/math/random_pcg.h"
#include "core/math/vector3.h"

/// A triangle given by three corners.
struct TriangleFace {
	Vector3 vertex[3];

	TriangleFace() = default;
	TriangleFace(const Vector3 &p_a, const Vector3 &p_b, const Vector3 &p_c) :
			vertex{ p_a, p_b, p_c } {}

	/// A uniformly distributed point inside the triangle. Draws two doubles in
	/// [0, 1] from `p_random` (always two, even for a degenerate triangle).
	Vector3 pick_random_point(RandomPCG &p_random) const;

	/// The point of the triangle (interior or boundary) closest to `p_point`.
	Vector3 get_closest_point_to(const Vector3 &p_point) const;
};
