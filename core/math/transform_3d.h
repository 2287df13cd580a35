#pragma once

#include "core/math/basis.h"
#include "core/math/quaternion.h"

class String;

/// 3D affine transform: a `Basis` then an `origin`; maps p to basis·p + origin.
/// Plain forms (`rotated`, `scaled`, `translated`) apply the change in the
/// parent frame (on the left), the `_local` forms in the local frame (on the right).
struct [[nodiscard]] Transform3D {
	Basis basis;
	Vector3 origin;

	constexpr Transform3D() {}
	constexpr Transform3D(const Basis &p_basis, const Vector3 &p_origin = Vector3()) :
			basis(p_basis), origin(p_origin) {}
	constexpr Transform3D(const Vector3 &p_x, const Vector3 &p_y, const Vector3 &p_z, const Vector3 &p_origin) :
			basis(p_x.x, p_y.x, p_z.x, p_x.y, p_y.y, p_z.y, p_x.z, p_y.z, p_z.z), origin(p_origin) {}
	constexpr Transform3D(real_t p_xx, real_t p_xy, real_t p_xz, real_t p_yx, real_t p_yy, real_t p_yz, real_t p_zx, real_t p_zy,
			real_t p_zz, real_t p_ox, real_t p_oy, real_t p_oz) :
			basis(p_xx, p_xy, p_xz, p_yx, p_yy, p_yz, p_zx, p_zy, p_zz), origin(p_ox, p_oy, p_oz) {}

	/// basis·p + origin, each component formed as row·p + origin component.
	Vector3 xform(const Vector3 &p_v) const {
		return Vector3(basis[0].dot(p_v) + origin.x, basis[1].dot(p_v) + origin.y, basis[2].dot(p_v) + origin.z);
	}
	/// The inverse mapping for an orthonormal basis.
	Vector3 xform_inv(const Vector3 &p_v) const { return basis.xform_inv(p_v - origin); }

	/// Inverse assuming an orthonormal basis (transposed basis).
	void invert();
	Transform3D inverse() const;
	/// General affine inverse (cofactor basis inverse; a zero determinant is not tested).
	void affine_invert();
	void affine_inverse_in_place() { affine_invert(); }
	Transform3D affine_inverse() const;

	Transform3D rotated(const Vector3 &p_axis, real_t p_angle) const;
	Transform3D rotated_local(const Vector3 &p_axis, real_t p_angle) const;
	void scale(const Vector3 &p_scale);
	Transform3D scaled(const Vector3 &p_scale) const;
	Transform3D scaled_local(const Vector3 &p_scale) const;
	Transform3D translated(const Vector3 &p_offset) const { return Transform3D(basis, origin + p_offset); }
	/// Origin plus the offset expressed in the transform's own axes.
	Transform3D translated_local(const Vector3 &p_offset) const { return Transform3D(basis, xform(p_offset)); }
	/// Moves the origin by the offset expressed in the transform's own axes, in place.
	void translate_in_own_frame(const Vector3 &p_offset) {
		origin.x += basis[0].dot(p_offset);
		origin.y += basis[1].dot(p_offset);
		origin.z += basis[2].dot(p_offset);
	}
	void orthonormalize() { basis.orthonormalize(); }
	Transform3D orthonormalized() const { return Transform3D(basis.orthonormalized(), origin); }
	/// Aims from the origin toward p_target (see `Basis::looking_at`); the origin is kept.
	Transform3D looking_at(const Vector3 &p_target, const Vector3 &p_up = Vector3(0, 1, 0), bool p_use_model_front = false) const;
	/// Decomposed interpolation: scale and origin linearly, rotation by slerp.
	Transform3D interpolate_with(const Transform3D &p_to, real_t p_weight) const;

	bool is_equal_approx(const Transform3D &p_t) const { return basis.is_equal_approx(p_t.basis) && origin.is_equal_approx(p_t.origin); }
	bool is_finite() const { return basis.is_finite() && origin.is_finite(); }

	/// Composition (p_t applied first).
	void operator*=(const Transform3D &p_t) {
		origin = xform(p_t.origin);
		basis *= p_t.basis;
	}
	Transform3D operator*(const Transform3D &p_t) const {
		Transform3D t = *this;
		t *= p_t;
		return t;
	}
	bool operator==(const Transform3D &p_t) const { return basis == p_t.basis && origin == p_t.origin; }
	bool operator!=(const Transform3D &p_t) const { return !(*this == p_t); }

	// Text form -----------------------------------------------------------------

	/// The display text: "[X: column 0, Y: column 1, Z: column 2, O: origin]", each as `Vector3` text (body in math_text.cpp).
	operator String() const;
};
