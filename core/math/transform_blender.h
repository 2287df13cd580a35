#pragma once

#include "core/math/basis.h"
#include "core/math/quaternion.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"

/// Blends the previous and the current physics tick's transform for a rendered
/// frame (physics interpolation). Pure functions; safe on any thread.
class TransformBlender {
public:
	/// How a basis can be blended.
	enum Method {
		/// Not a usable rotation (degenerate, sheared or mirrored): blend element-wise.
		METHOD_BLEND = 0,
		/// A pure rotation: spherical interpolation.
		METHOD_ROTATION = 1,
		/// A rotation with per-axis scale: spherical interpolation plus blended scales.
		METHOD_SCALED_ROTATION = 2,
	};

	/// Classifies `p_basis` (taken by value; normalised in that copy for a scaled
	/// rotation). On a rotation method, writes the rotation to `r_quaternion`.
	static Method classify_basis(Quaternion &r_quaternion, Basis p_basis);

	/// `r_result` = the blend from `p_prev` (f = 0) to `p_curr` (f = 1). The result
	/// may alias either input.
	static void interpolate_3d(const Transform3D &p_prev, const Transform3D &p_curr, Transform3D &r_result, real_t p_fraction);

	/// `r_result` = `p_prev.interpolate_with(p_curr, f)`, except that across a change
	/// of handedness only the origin is blended and the axes jump to `p_curr`'s.
	static void interpolate_2d(const Transform2D &p_prev, const Transform2D &p_curr, Transform2D &r_result, real_t p_fraction);
};

/// Classification result names used by scene and rendering code.
enum BasisInterpolation {
	BASIS_INTERPOLATION_LINEAR = TransformBlender::METHOD_BLEND,
	BASIS_INTERPOLATION_ROTATION = TransformBlender::METHOD_ROTATION,
	BASIS_INTERPOLATION_SCALED_ROTATION = TransformBlender::METHOD_SCALED_ROTATION,
};

/// Same as `TransformBlender::classify_basis`, argument order of the callers that use this name.
inline int classify_basis_for_interpolation(const Basis &p_basis, Quaternion &r_quaternion) {
	return TransformBlender::classify_basis(r_quaternion, p_basis);
}
