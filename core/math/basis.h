#pragma once

#include "core/math/vector3.h"

class String;

struct Quaternion;

/// 3x3 matrix of 3D rotation and scale. Stored as three rows; column j is the
/// j-th axis of the frame it describes, so `xform(v)` = (row0·v, row1·v, row2·v).
/// A·B applies B first. Nothing here checks for orthonormality or
/// invertibility: degenerate input yields what the formulas give.
struct [[nodiscard]] Basis {
	Vector3 rows[3] = {
		Vector3(1, 0, 0),
		Vector3(0, 1, 0),
		Vector3(0, 0, 1),
	};

	/// The identity.
	constexpr Basis() {}
	constexpr Basis(const Vector3 &p_row0, const Vector3 &p_row1, const Vector3 &p_row2) :
			rows{ p_row0, p_row1, p_row2 } {}
	constexpr Basis(real_t p_xx, real_t p_xy, real_t p_xz, real_t p_yx, real_t p_yy, real_t p_yz, real_t p_zx, real_t p_zy, real_t p_zz) :
			rows{ Vector3(p_xx, p_xy, p_xz), Vector3(p_yx, p_yy, p_yz), Vector3(p_zx, p_zy, p_zz) } {}
	/// Rotation of p_angle radians about p_axis (used as passed, not normalised).
	Basis(const Vector3 &p_axis, real_t p_angle) { set_axis_angle(p_axis, p_angle); }
	/// Rotation of a quaternion (divided by its squared length, so any non-zero quaternion gives a rotation).
	explicit Basis(const Quaternion &p_quaternion) { set_quaternion(p_quaternion); }

	_FORCE_INLINE_ Vector3 &operator[](int p_row) { return rows[p_row]; }
	_FORCE_INLINE_ const Vector3 &operator[](int p_row) const { return rows[p_row]; }

	Vector3 get_column(int p_index) const { return Vector3(rows[0][p_index], rows[1][p_index], rows[2][p_index]); }
	void set_column(int p_index, const Vector3 &p_value) {
		rows[0][p_index] = p_value.x;
		rows[1][p_index] = p_value.y;
		rows[2][p_index] = p_value.z;
	}
	void set_columns(const Vector3 &p_x, const Vector3 &p_y, const Vector3 &p_z) {
		set_column(0, p_x);
		set_column(1, p_y);
		set_column(2, p_z);
	}
	static Basis from_scale(const Vector3 &p_scale) { return Basis(p_scale.x, 0, 0, 0, p_scale.y, 0, 0, 0, p_scale.z); }
	/// Rotation of Euler angles (radians) in the given order.
	static Basis from_euler(const Vector3 &p_euler, EulerOrder p_order = EulerOrder::YXZ) {
		Basis b;
		b.set_euler(p_euler, p_order);
		return b;
	}

	// Products ------------------------------------------------------------------

	Vector3 xform(const Vector3 &p_v) const { return Vector3(rows[0].dot(p_v), rows[1].dot(p_v), rows[2].dot(p_v)); }
	/// The transposed matrix applied to p_v (the inverse for an orthonormal basis).
	Vector3 xform_inv(const Vector3 &p_v) const {
		return Vector3((rows[0][0] * p_v.x) + (rows[1][0] * p_v.y) + (rows[2][0] * p_v.z),
				(rows[0][1] * p_v.x) + (rows[1][1] * p_v.y) + (rows[2][1] * p_v.z),
				(rows[0][2] * p_v.x) + (rows[1][2] * p_v.y) + (rows[2][2] * p_v.z));
	}
	/// Ordinary matrix product (p_b applied first); element [i][j] is row i of this · column j of p_b.
	Basis operator*(const Basis &p_b) const {
		return Basis(
				p_b.tdotx(rows[0]), p_b.tdoty(rows[0]), p_b.tdotz(rows[0]),
				p_b.tdotx(rows[1]), p_b.tdoty(rows[1]), p_b.tdotz(rows[1]),
				p_b.tdotx(rows[2]), p_b.tdoty(rows[2]), p_b.tdotz(rows[2]));
	}
	Basis &operator*=(const Basis &p_b) { return *this = *this * p_b; }
	Basis operator+(const Basis &p_b) const { return Basis(rows[0] + p_b.rows[0], rows[1] + p_b.rows[1], rows[2] + p_b.rows[2]); }
	Basis operator-(const Basis &p_b) const { return Basis(rows[0] - p_b.rows[0], rows[1] - p_b.rows[1], rows[2] - p_b.rows[2]); }
	Basis operator*(real_t p_s) const { return Basis(rows[0] * p_s, rows[1] * p_s, rows[2] * p_s); }
	bool operator==(const Basis &p_b) const { return rows[0] == p_b.rows[0] && rows[1] == p_b.rows[1] && rows[2] == p_b.rows[2]; }
	bool operator!=(const Basis &p_b) const { return !(*this == p_b); }

	/// Dot products of p_v with the columns of this matrix.
	real_t tdotx(const Vector3 &p_v) const { return rows[0][0] * p_v[0] + rows[1][0] * p_v[1] + rows[2][0] * p_v[2]; }
	real_t tdoty(const Vector3 &p_v) const { return rows[0][1] * p_v[0] + rows[1][1] * p_v[1] + rows[2][1] * p_v[2]; }
	real_t tdotz(const Vector3 &p_v) const { return rows[0][2] * p_v[0] + rows[1][2] * p_v[1] + rows[2][2] * p_v[2]; }

	// Inversion and scale ---------------------------------------------------------

	/// Determinant by expansion along the first column.
	real_t determinant() const;
	/// Inverse through cofactors, in place; a zero determinant is not tested.
	void invert();
	Basis inverse() const;
	void transpose();
	Basis transposed() const;
	/// Row i multiplied by p_scale[i] (scaling in the parent frame), in place.
	void scale(const Vector3 &p_scale);
	Basis scaled(const Vector3 &p_scale) const;
	/// Column j multiplied by p_scale[j] (scaling in the local frame), in place.
	void scale_local(const Vector3 &p_scale);
	Basis scaled_local(const Vector3 &p_scale) const;
	/// Column lengths, all negated when the determinant is negative (all 0 when it is 0).
	Vector3 get_scale() const;
	/// True for a rotation times a uniform scale (columns of equal length, mutually orthogonal).
	bool is_conformal() const;
	bool is_equal_approx(const Basis &p_b) const;
	bool is_finite() const;

	/// Gram-Schmidt (x column first), in place; a zero column stays zero.
	void orthonormalize();
	Basis orthonormalized() const;

	// Rotation ------------------------------------------------------------------

	void set_axis_angle(const Vector3 &p_axis, real_t p_angle);
	void get_axis_angle(Vector3 &r_axis, real_t &r_angle) const;
	/// Same as `get_axis_angle`.
	void to_axis_angle(Vector3 &r_axis, real_t &r_angle) const { get_axis_angle(r_axis, r_angle); }
	/// The rotation applied in the parent frame: R·this.
	Basis rotated(const Vector3 &p_axis, real_t p_angle) const;
	void rotate(const Vector3 &p_axis, real_t p_angle) { *this = rotated(p_axis, p_angle); }
	/// The rotation applied in the local frame: this·R.
	Basis rotated_local(const Vector3 &p_axis, real_t p_angle) const;
	/// Rotates the basis (on the left) so that p_start turns toward p_end.
	void rotate_to_align(const Vector3 &p_start, const Vector3 &p_end);

	/// Sets the rotation of Euler angles; an order outside 0..5 is reported and leaves the basis unchanged.
	void set_euler(const Vector3 &p_euler, EulerOrder p_order = EulerOrder::YXZ);
	/// Euler angles of a rotation in the given order; an invalid order is reported and gives (0, 0, 0).
	Vector3 get_euler(EulerOrder p_order = EulerOrder::YXZ) const;
	/// Euler angles of the rotation part (orthonormalised, reflection removed).
	Vector3 get_euler_normalized(EulerOrder p_order = EulerOrder::YXZ) const;

	/// Trace-method quaternion of a rotation matrix (not checked).
	Quaternion get_quaternion() const;
	void set_quaternion(const Quaternion &p_quaternion);
	/// Quaternion of the rotation part (orthonormalised, reflection removed).
	Quaternion get_rotation_quaternion() const;
	/// rotation(p_quaternion) · diag(p_scale).
	void set_quaternion_scale(const Quaternion &p_quaternion, const Vector3 &p_scale);
	/// rotation(p_euler, p_order) · diag(p_scale).
	void set_euler_scale(const Vector3 &p_euler, const Vector3 &p_scale, EulerOrder p_order = EulerOrder::YXZ);

	/// Frame whose -Z (or +Z with p_use_model_front) looks toward p_target with p_up as the up hint.
	static Basis looking_at(const Vector3 &p_target, const Vector3 &p_up = Vector3(0, 1, 0), bool p_use_model_front = false);

	/// Rotates nine second-order spherical-harmonic coefficients in place by this basis.
	void rotate_sh(real_t *p_values) const;
	/// Same as `rotate_sh`: rotates the nine spherical-harmonic coefficients of one channel.
	void rotate_spherical_harmonics(real_t *p_values) const { rotate_sh(p_values); }

	// Interpolation -------------------------------------------------------------

	/// Spherical interpolation of the rotations, row lengths interpolated linearly.
	Basis slerp(const Basis &p_to, real_t p_weight) const;
	/// Element-wise linear blend.
	Basis lerp(const Basis &p_to, real_t p_weight) const;

	// Text form -----------------------------------------------------------------

	/// The display text: "[X: column 0, Y: column 1, Z: column 2]": the columns, not the rows, each as `Vector3` text (body in math_text.cpp).
	operator String() const;
};
