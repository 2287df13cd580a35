#include "core/math/transform_blender.h"

namespace {

bool near_one(real_t p_value, real_t p_tolerance) {
	return p_value == 1.0f || Math::abs(p_value - 1.0f) < p_tolerance;
}

Vector3 column_lengths(const Basis &p_basis) {
	return Vector3(p_basis.get_column(0).length(), p_basis.get_column(1).length(), p_basis.get_column(2).length());
}

// Spherical blend of two unit quaternions along the shorter arc; falls back to a
// linear blend when they are practically equal (the sine would vanish).
Quaternion blend_rotations(const Quaternion &p_from, Quaternion p_to, real_t p_fraction) {
	real_t cosine = p_from.dot(p_to);
	if (cosine < 0.0f) {
		cosine = -cosine;
		p_to = -p_to;
	}
	real_t weight_from;
	real_t weight_to;
	if (1.0f - cosine > 1e-5f) {
		const real_t angle = Math::acos(cosine);
		const real_t sine = Math::sin(angle);
		weight_from = Math::sin(angle * (1.0f - p_fraction)) / sine;
		weight_to = Math::sin(angle * p_fraction) / sine;
	} else {
		weight_from = 1.0f - p_fraction;
		weight_to = p_fraction;
	}
	return p_from * weight_from + p_to * weight_to;
}

} // namespace

TransformBlender::Method TransformBlender::classify_basis(Quaternion &r_quaternion, Basis p_basis) {
	const real_t lengths_squared[3] = { p_basis.get_column(0).length_squared(), p_basis.get_column(1).length_squared(),
		p_basis.get_column(2).length_squared() };

	Method method = METHOD_ROTATION;
	if (!near_one(lengths_squared[0], 0.001f) || !near_one(lengths_squared[1], 0.001f) || !near_one(lengths_squared[2], 0.001f)) {
		for (real_t length_squared : lengths_squared) {
			if (length_squared < 0.00001f) {
				return METHOD_BLEND;
			}
		}
		for (int i = 0; i < 3; i++) {
			p_basis.set_column(i, p_basis.get_column(i) / Math::sqrt(lengths_squared[i]));
		}
		method = METHOD_SCALED_ROTATION;
	}

	// Mirrored or sheared bases are no rotation.
	if (!near_one(p_basis.determinant(), 0.01f)) {
		return METHOD_BLEND;
	}
	const Basis identity_check = p_basis * p_basis.transposed();
	for (int row = 0; row < 3; row++) {
		for (int column = 0; column < 3; column++) {
			const real_t expected = row == column ? 1.0f : 0.0f;
			if (Math::abs(identity_check[row][column] - expected) >= 0.01f) {
				return METHOD_BLEND;
			}
		}
	}

	const Quaternion rotation = p_basis.get_quaternion();
	if (!near_one(rotation.length_squared(), 0.001f)) {
		return METHOD_BLEND;
	}
	r_quaternion = rotation;
	return method;
}

void TransformBlender::interpolate_3d(const Transform3D &p_prev, const Transform3D &p_curr, Transform3D &r_result, real_t p_fraction) {
	Transform3D result;
	result.origin = p_prev.origin + (p_curr.origin - p_prev.origin) * p_fraction;

	Quaternion prev_rotation;
	Quaternion curr_rotation;
	const Method prev_method = classify_basis(prev_rotation, p_prev.basis);
	const Method curr_method = prev_method == METHOD_BLEND ? METHOD_BLEND : classify_basis(curr_rotation, p_curr.basis);

	// Practically equal rotations blend element-wise: cheaper and exact enough.
	const bool distinct_rotations = curr_method != METHOD_BLEND &&
			1.0f - Math::abs(prev_rotation.dot(curr_rotation)) > 1e-5f;

	if (distinct_rotations && curr_method == METHOD_ROTATION) {
		// The classification quaternions are those of the bases themselves (or, for a
		// scaled previous basis, of its normalised copy, so the blend stays a rotation).
		result.basis = Basis(blend_rotations(prev_rotation, curr_rotation, p_fraction));
		r_result = result;
		return;
	}
	if (distinct_rotations && curr_method == METHOD_SCALED_ROTATION) {
		const Vector3 prev_scale = column_lengths(p_prev.basis);
		const Vector3 curr_scale = column_lengths(p_curr.basis);
		const Quaternion from = p_prev.basis.orthonormalized().get_quaternion();
		const Quaternion to = p_curr.basis.orthonormalized().get_quaternion();
		result.basis = Basis(blend_rotations(from, to, p_fraction));
		for (int k = 0; k < 3; k++) {
			result.basis.set_column(k, result.basis.get_column(k) * (prev_scale[k] + (curr_scale[k] - prev_scale[k]) * p_fraction));
		}
		r_result = result;
		return;
	}

	result.basis = p_prev.basis.lerp(p_curr.basis, p_fraction);
	// A collapsed row would make the basis singular; keep a tiny diagonal so that
	// later inversions stay finite.
	const real_t min_length_squared = 0.0001f * 0.0001f;
	for (int row = 0; row < 3; row++) {
		if (result.basis[row].length_squared() < min_length_squared) {
			result.basis[row][row] = 0.0001f;
		}
	}
	r_result = result;
}

void TransformBlender::interpolate_2d(const Transform2D &p_prev, const Transform2D &p_curr, Transform2D &r_result, real_t p_fraction) {
	const bool prev_right_handed = p_prev.determinant() >= 0.0f;
	const bool curr_right_handed = p_curr.determinant() >= 0.0f;
	if (prev_right_handed == curr_right_handed) {
		r_result = p_prev.interpolate_with(p_curr, p_fraction);
		return;
	}
	// A flip cannot be blended smoothly: jump to the new axes, glide the origin.
	const Vector2 origin = p_prev.columns[2] + (p_curr.columns[2] - p_prev.columns[2]) * p_fraction;
	r_result.columns[0] = p_curr.columns[0];
	r_result.columns[1] = p_curr.columns[1];
	r_result.columns[2] = origin;
}
