#pragma once

#include "core/math/vector2.h"

class String;

/// 2D affine transform: x axis, y axis and origin columns. A point p maps to
/// X·p.x + Y·p.y + O (the basis sum first, the origin after). Plain forms
/// (`rotated`, `scaled`, `translated`) apply the change in the parent frame,
/// the `_local` forms in the local frame.
struct [[nodiscard]] Transform2D {
	Vector2 columns[3] = {
		Vector2(1, 0),
		Vector2(0, 1),
		Vector2(0, 0),
	};

	constexpr Transform2D() {}
	constexpr Transform2D(real_t p_xx, real_t p_xy, real_t p_yx, real_t p_yy, real_t p_ox, real_t p_oy) :
			columns{ Vector2(p_xx, p_xy), Vector2(p_yx, p_yy), Vector2(p_ox, p_oy) } {}
	constexpr Transform2D(const Vector2 &p_x, const Vector2 &p_y, const Vector2 &p_origin) :
			columns{ p_x, p_y, p_origin } {}
	/// Rotation by p_rotation radians, then translation to p_position.
	Transform2D(real_t p_rotation, const Vector2 &p_position);

	_FORCE_INLINE_ Vector2 &operator[](int p_index) { return columns[p_index]; }
	_FORCE_INLINE_ const Vector2 &operator[](int p_index) const { return columns[p_index]; }
	const Vector2 &get_origin() const { return columns[2]; }
	void set_origin(const Vector2 &p_origin) { columns[2] = p_origin; }

	// Mapping -------------------------------------------------------------------

	Vector2 basis_xform(const Vector2 &p_v) const {
		return Vector2(columns[0].x * p_v.x + columns[1].x * p_v.y, columns[0].y * p_v.x + columns[1].y * p_v.y);
	}
	/// The transposed basis applied to p_v (the inverse for an orthonormal basis).
	Vector2 basis_xform_inv(const Vector2 &p_v) const { return Vector2(columns[0].dot(p_v), columns[1].dot(p_v)); }
	Vector2 xform(const Vector2 &p_v) const { return basis_xform(p_v) + columns[2]; }
	Vector2 xform_inv(const Vector2 &p_v) const { return basis_xform_inv(p_v - columns[2]); }

	// Queries -------------------------------------------------------------------

	real_t determinant() const { return columns[0].x * columns[1].y - columns[0].y * columns[1].x; }
	real_t get_rotation() const { return Math::atan2(columns[0].y, columns[0].x); }
	/// (|X|, sign(det)·|Y|): a mirrored transform has a negative y scale.
	Vector2 get_scale() const;
	/// Angle by which Y leans away from the perpendicular of X.
	real_t get_skew() const;
	bool is_conformal() const;
	bool is_equal_approx(const Transform2D &p_t) const;
	bool is_finite() const { return columns[0].is_finite() && columns[1].is_finite() && columns[2].is_finite(); }

	// Inversion -------------------------------------------------------------------

	/// Inverse assuming an orthonormal basis (transposed basis).
	void invert();
	Transform2D inverse() const;
	/// General affine inverse; a zero determinant is not tested.
	void affine_invert();
	void affine_inverse_in_place() { affine_invert(); }
	Transform2D affine_inverse() const;

	// Changes ---------------------------------------------------------------------

	/// Replaces the rotation, keeping the scale (and a mirrored y axis).
	void set_rotation(real_t p_rotation);
	/// Replaces the scale: both axes normalised, then multiplied.
	void set_scale(const Vector2 &p_scale);
	/// Component-wise scaling of the whole transform in the parent frame.
	void scale(const Vector2 &p_scale);
	Transform2D scaled(const Vector2 &p_scale) const;
	Transform2D scaled_local(const Vector2 &p_scale) const;
	Transform2D translated(const Vector2 &p_offset) const { return Transform2D(columns[0], columns[1], columns[2] + p_offset); }
	Transform2D translated_local(const Vector2 &p_offset) const {
		return Transform2D(columns[0], columns[1], columns[2] + basis_xform(p_offset));
	}
	Transform2D rotated(real_t p_angle) const;
	Transform2D rotated_local(real_t p_angle) const;
	void orthonormalize();
	Transform2D orthonormalized() const;
	/// Unit-scale transform at this origin whose x axis points toward p_target.
	Transform2D looking_at(const Vector2 &p_target) const;
	/// Decomposed interpolation of rotation, scale, skew and origin.
	Transform2D interpolate_with(const Transform2D &p_to, real_t p_weight) const;

	/// Composition (p_t applied first).
	void operator*=(const Transform2D &p_t);
	Transform2D operator*(const Transform2D &p_t) const {
		Transform2D t = *this;
		t *= p_t;
		return t;
	}
	bool operator==(const Transform2D &p_t) const {
		return columns[0] == p_t.columns[0] && columns[1] == p_t.columns[1] && columns[2] == p_t.columns[2];
	}
	bool operator!=(const Transform2D &p_t) const { return !(*this == p_t); }

	// Text form -----------------------------------------------------------------

	/// The display text: "[X: x axis, Y: y axis, O: origin]", each as `Vector2` text (body in math_text.cpp).
	operator String() const;
};
