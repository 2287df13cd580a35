#include "core/math/basis.h"

#include "core/math/quaternion.h"

// Divides by the length unless the squared length is exactly 0, in which case
// the vector becomes zero: a degenerate axis stays degenerate, silently.
static Vector3 normalized_or_zero(const Vector3 &p_v) {
	const real_t l = p_v.length_squared();
	if (l == 0) {
		return Vector3();
	}
	const real_t r = Math::sqrt(l);
	return Vector3(p_v.x / r, p_v.y / r, p_v.z / r);
}

real_t Basis::determinant() const {
	return rows[0][0] * (rows[1][1] * rows[2][2] - rows[2][1] * rows[1][2]) -
			rows[1][0] * (rows[0][1] * rows[2][2] - rows[2][1] * rows[0][2]) +
			rows[2][0] * (rows[0][1] * rows[1][2] - rows[1][1] * rows[0][2]);
}

void Basis::invert() {
	const real_t co0 = rows[1][1] * rows[2][2] - rows[1][2] * rows[2][1];
	const real_t co1 = rows[1][2] * rows[2][0] - rows[1][0] * rows[2][2];
	const real_t co2 = rows[1][0] * rows[2][1] - rows[1][1] * rows[2][0];
	const real_t det = rows[0][0] * co0 + rows[0][1] * co1 + rows[0][2] * co2;
	const real_t s = 1.0f / det;
	*this = Basis(co0 * s, (rows[0][2] * rows[2][1] - rows[0][1] * rows[2][2]) * s, (rows[0][1] * rows[1][2] - rows[0][2] * rows[1][1]) * s,
			co1 * s, (rows[0][0] * rows[2][2] - rows[0][2] * rows[2][0]) * s, (rows[0][2] * rows[1][0] - rows[0][0] * rows[1][2]) * s,
			co2 * s, (rows[0][1] * rows[2][0] - rows[0][0] * rows[2][1]) * s, (rows[0][0] * rows[1][1] - rows[0][1] * rows[1][0]) * s);
}

Basis Basis::inverse() const {
	Basis b = *this;
	b.invert();
	return b;
}

void Basis::transpose() {
	std::swap(rows[0][1], rows[1][0]);
	std::swap(rows[0][2], rows[2][0]);
	std::swap(rows[1][2], rows[2][1]);
}

Basis Basis::transposed() const {
	Basis b = *this;
	b.transpose();
	return b;
}

void Basis::scale(const Vector3 &p_scale) {
	rows[0] *= p_scale.x;
	rows[1] *= p_scale.y;
	rows[2] *= p_scale.z;
}

Basis Basis::scaled(const Vector3 &p_scale) const {
	Basis b = *this;
	b.scale(p_scale);
	return b;
}

void Basis::scale_local(const Vector3 &p_scale) {
	for (int i = 0; i < 3; i++) {
		rows[i] = rows[i] * p_scale;
	}
}

Basis Basis::scaled_local(const Vector3 &p_scale) const {
	Basis b = *this;
	b.scale_local(p_scale);
	return b;
}

Vector3 Basis::get_scale() const {
	const real_t det_sign = Math::sign(determinant());
	return Vector3(get_column(0).length(), get_column(1).length(), get_column(2).length()) * det_sign;
}

bool Basis::is_conformal() const {
	const Vector3 a = get_column(0);
	const Vector3 b = get_column(1);
	const Vector3 c = get_column(2);
	const real_t q = a.dot(a);
	return Math::is_equal_approx(q, b.dot(b)) && Math::is_equal_approx(q, c.dot(c)) && Math::is_zero_approx(a.dot(b)) &&
			Math::is_zero_approx(a.dot(c)) && Math::is_zero_approx(b.dot(c));
}

bool Basis::is_equal_approx(const Basis &p_b) const {
	return rows[0].is_equal_approx(p_b.rows[0]) && rows[1].is_equal_approx(p_b.rows[1]) && rows[2].is_equal_approx(p_b.rows[2]);
}

bool Basis::is_finite() const {
	return rows[0].is_finite() && rows[1].is_finite() && rows[2].is_finite();
}

void Basis::orthonormalize() {
	const Vector3 x0 = get_column(0);
	const Vector3 y0 = get_column(1);
	const Vector3 z0 = get_column(2);
	const Vector3 x = normalized_or_zero(x0);
	const Vector3 y = normalized_or_zero(y0 - x * x.dot(y0));
	const Vector3 z = normalized_or_zero(z0 - x * x.dot(z0) - y * y.dot(z0));
	set_columns(x, y, z);
}

Basis Basis::orthonormalized() const {
	Basis b = *this;
	b.orthonormalize();
	return b;
}

void Basis::set_axis_angle(const Vector3 &p_axis, real_t p_angle) {
	const real_t c = Math::cos(p_angle);
	const real_t s = Math::sin(p_angle);
	const real_t t = 1.0f - c;
	const Vector3 a = p_axis;
	const real_t xx = a.x * a.x;
	const real_t yy = a.y * a.y;
	const real_t zz = a.z * a.z;
	rows[0] = Vector3(xx + c * (1.0f - xx), a.x * a.y * t - a.z * s, a.x * a.z * t + a.y * s);
	rows[1] = Vector3(a.x * a.y * t + a.z * s, yy + c * (1.0f - yy), a.y * a.z * t - a.x * s);
	rows[2] = Vector3(a.x * a.z * t - a.y * s, a.y * a.z * t + a.x * s, zz + c * (1.0f - zz));
}

void Basis::get_axis_angle(Vector3 &r_axis, real_t &r_angle) const {
	const real_t eps = CMP_TOLERANCE;
	const Basis &m = *this;
	if (Math::abs(m[0][1] - m[1][0]) < eps && Math::abs(m[0][2] - m[2][0]) < eps && Math::abs(m[1][2] - m[2][1]) < eps) {
		// Symmetric: the angle is 0 or 180 degrees.
		if (Math::abs(m[0][1]) < eps && Math::abs(m[1][0]) < eps && Math::abs(m[0][2]) < eps && Math::abs(m[2][0]) < eps &&
				Math::abs(m[1][2]) < eps && Math::abs(m[2][1]) < eps &&
				(double)Math::abs(m[0][0] + m[1][1] + m[2][2] - 3.0f) < 3.0 * 1e-5) {
			r_axis = Vector3(0, 1, 0);
			r_angle = 0;
			return;
		}
		const real_t xx = (m[0][0] + 1.0f) / 2.0f;
		const real_t yy = (m[1][1] + 1.0f) / 2.0f;
		const real_t zz = (m[2][2] + 1.0f) / 2.0f;
		const real_t xy = (m[0][1] + m[1][0]) / 4.0f;
		const real_t xz = (m[0][2] + m[2][0]) / 4.0f;
		const real_t yz = (m[1][2] + m[2][1]) / 4.0f;
		real_t x, y, z;
		if (xx > yy && xx > zz) {
			if ((double)xx < 1e-5) {
				x = 0;
				y = Math_SQRT12;
				z = Math_SQRT12;
			} else {
				x = Math::sqrt(xx);
				y = xy / x;
				z = xz / x;
			}
		} else if (yy > zz) {
			if ((double)yy < 1e-5) {
				x = Math_SQRT12;
				y = 0;
				z = Math_SQRT12;
			} else {
				y = Math::sqrt(yy);
				x = xy / y;
				z = yz / y;
			}
		} else {
			if ((double)zz < 1e-5) {
				x = Math_SQRT12;
				y = Math_SQRT12;
				z = 0;
			} else {
				z = Math::sqrt(zz);
				x = xz / z;
				y = yz / z;
			}
		}
		r_axis = Vector3(x, y, z);
		r_angle = Math_PI;
		return;
	}
	const real_t dx = m[2][1] - m[1][2];
	const real_t dy = m[0][2] - m[2][0];
	const real_t dz = m[1][0] - m[0][1];
	double s = (double)Math::sqrt(dx * dx + dy * dy + dz * dz);
	if (::fabs(s) < 1e-5) {
		s = 1;
	}
	r_axis = Vector3((real_t)((double)dx / s), (real_t)((double)dy / s), (real_t)((double)dz / s));
	const real_t k = (m[0][0] + m[1][1] + m[2][2] - 1.0f) * 0.5f;
	r_angle = Math::acos(k); // Clamped: below -1 gives pi, above 1 gives 0.
}

Basis Basis::rotated(const Vector3 &p_axis, real_t p_angle) const {
	return Basis(p_axis, p_angle) * (*this);
}

Basis Basis::rotated_local(const Vector3 &p_axis, real_t p_angle) const {
	return (*this) * Basis(p_axis, p_angle);
}

void Basis::rotate_to_align(const Vector3 &p_start, const Vector3 &p_end) {
	const Vector3 axis = normalized_or_zero(p_start.cross(p_end));
	if (axis.length_squared() == 0) {
		return; // Parallel, anti-parallel or zero vectors: no defined turn.
	}
	real_t d = p_start.dot(p_end);
	d = d < -1.0f ? -1.0f : (d > 1.0f ? 1.0f : d);
	*this = Basis(axis, Math::acos(d)) * (*this);
}

void Basis::set_euler(const Vector3 &p_euler, EulerOrder p_order) {
	real_t c = Math::cos(p_euler.x);
	real_t s = Math::sin(p_euler.x);
	const Basis xmat(1, 0, 0, 0, c, -s, 0, s, c);
	c = Math::cos(p_euler.y);
	s = Math::sin(p_euler.y);
	const Basis ymat(c, 0, s, 0, 1, 0, -s, 0, c);
	c = Math::cos(p_euler.z);
	s = Math::sin(p_euler.z);
	const Basis zmat(c, -s, 0, s, c, 0, 0, 0, 1);

	switch (p_order) {
		case EulerOrder::XYZ:
			*this = xmat * ymat * zmat;
			break;
		case EulerOrder::XZY:
			*this = xmat * zmat * ymat;
			break;
		case EulerOrder::YXZ:
			*this = ymat * xmat * zmat;
			break;
		case EulerOrder::YZX:
			*this = ymat * zmat * xmat;
			break;
		case EulerOrder::ZXY:
			*this = zmat * xmat * ymat;
			break;
		case EulerOrder::ZYX:
			*this = zmat * ymat * xmat;
			break;
		default:
			ERR_FAIL_MSG("Invalid Euler order parameter.");
	}
}

Vector3 Basis::get_euler(EulerOrder p_order) const {
	// Beyond this magnitude the middle angle is taken as exactly +-pi/2 (gimbal lock).
	const real_t limit = 1.0f - 0.00000025f;
	const real_t h = Math_HALF_PI;
	const Basis &m = *this;
	switch (p_order) {
		case EulerOrder::XYZ: {
			const real_t s = m[0][2];
			if (s < limit) {
				if (s > -limit) {
					if (m[1][0] == 0 && m[0][1] == 0 && m[1][2] == 0 && m[2][1] == 0 && m[1][1] == 1) {
						return Vector3(0, Math::atan2(m[0][2], m[0][0]), 0); // Pure rotation about y.
					}
					return Vector3(Math::atan2(-m[1][2], m[2][2]), Math::asin(m[0][2]), Math::atan2(-m[0][1], m[0][0]));
				}
				return Vector3(Math::atan2(m[2][1], m[1][1]), -h, 0);
			}
			return Vector3(Math::atan2(m[2][1], m[1][1]), h, 0);
		}
		case EulerOrder::XZY: {
			const real_t s = m[0][1];
			if (s < limit) {
				if (s > -limit) {
					return Vector3(Math::atan2(m[2][1], m[1][1]), Math::atan2(m[0][2], m[0][0]), Math::asin(-m[0][1]));
				}
				return Vector3(-Math::atan2(m[1][2], m[2][2]), 0, h);
			}
			return Vector3(-Math::atan2(m[1][2], m[2][2]), 0, -h);
		}
		case EulerOrder::YXZ: {
			const real_t s = m[1][2];
			if (s < limit) {
				if (s > -limit) {
					if (m[1][0] == 0 && m[0][1] == 0 && m[0][2] == 0 && m[2][0] == 0 && m[0][0] == 1) {
						return Vector3(Math::atan2(-m[1][2], m[1][1]), 0, 0); // Pure rotation about x.
					}
					return Vector3(Math::asin(-m[1][2]), Math::atan2(m[0][2], m[2][2]), Math::atan2(m[1][0], m[1][1]));
				}
				return Vector3(h, Math::atan2(m[0][1], m[0][0]), 0);
			}
			return Vector3(-h, -Math::atan2(m[0][1], m[0][0]), 0);
		}
		case EulerOrder::YZX: {
			const real_t s = m[1][0];
			if (s < limit) {
				if (s > -limit) {
					return Vector3(Math::atan2(-m[1][2], m[1][1]), Math::atan2(-m[2][0], m[0][0]), Math::asin(m[1][0]));
				}
				return Vector3(Math::atan2(m[2][1], m[2][2]), 0, -h);
			}
			return Vector3(Math::atan2(m[2][1], m[2][2]), 0, h);
		}
		case EulerOrder::ZXY: {
			const real_t s = m[2][1];
			if (s < limit) {
				if (s > -limit) {
					return Vector3(Math::asin(m[2][1]), Math::atan2(-m[2][0], m[2][2]), Math::atan2(-m[0][1], m[1][1]));
				}
				return Vector3(-h, Math::atan2(m[0][2], m[0][0]), 0);
			}
			return Vector3(h, Math::atan2(m[0][2], m[0][0]), 0);
		}
		case EulerOrder::ZYX: {
			const real_t s = m[2][0];
			if (s < limit) {
				if (s > -limit) {
					return Vector3(Math::atan2(m[2][1], m[2][2]), Math::asin(-m[2][0]), Math::atan2(m[1][0], m[0][0]));
				}
				return Vector3(0, h, -Math::atan2(m[0][1], m[1][1]));
			}
			return Vector3(0, -h, -Math::atan2(m[0][1], m[1][1]));
		}
		default:
			ERR_FAIL_V_MSG(Vector3(), "Invalid parameter for get_euler(order)");
	}
}

// The rotation part: orthonormalised, then negated when it is a reflection.
static Basis rotation_part(const Basis &p_basis) {
	Basis m = p_basis.orthonormalized();
	if (m.determinant() < 0) {
		m = m * -1.0f;
	}
	return m;
}

Vector3 Basis::get_euler_normalized(EulerOrder p_order) const {
	return rotation_part(*this).get_euler(p_order);
}

Quaternion Basis::get_quaternion() const {
	const Basis &m = *this;
	const real_t trace = m[0][0] + m[1][1] + m[2][2];
	real_t q[4];
	if (trace > 0.0f) {
		real_t s = Math::sqrt(trace + 1.0f);
		q[3] = s * 0.5f;
		s = 0.5f / s;
		q[0] = (m[2][1] - m[1][2]) * s;
		q[1] = (m[0][2] - m[2][0]) * s;
		q[2] = (m[1][0] - m[0][1]) * s;
	} else {
		const int i = m[0][0] < m[1][1] ? (m[1][1] < m[2][2] ? 2 : 1) : (m[0][0] < m[2][2] ? 2 : 0);
		const int j = (i + 1) % 3;
		const int k = (i + 2) % 3;
		real_t s = Math::sqrt(m[i][i] - m[j][j] - m[k][k] + 1.0f);
		q[i] = s * 0.5f;
		s = 0.5f / s;
		q[3] = (m[k][j] - m[j][k]) * s;
		q[j] = (m[j][i] + m[i][j]) * s;
		q[k] = (m[k][i] + m[i][k]) * s;
	}
	return Quaternion(q[0], q[1], q[2], q[3]);
}

void Basis::set_quaternion(const Quaternion &p_q) {
	const real_t d = p_q.length_squared();
	const real_t s = 2.0f / d;
	const real_t xs = p_q.x * s, ys = p_q.y * s, zs = p_q.z * s;
	const real_t wx = p_q.w * xs, wy = p_q.w * ys, wz = p_q.w * zs;
	const real_t xx = p_q.x * xs, xy = p_q.x * ys, xz = p_q.x * zs;
	const real_t yy = p_q.y * ys, yz = p_q.y * zs, zz = p_q.z * zs;
	rows[0] = Vector3(1.0f - (yy + zz), xy - wz, xz + wy);
	rows[1] = Vector3(xy + wz, 1.0f - (xx + zz), yz - wx);
	rows[2] = Vector3(xz - wy, yz + wx, 1.0f - (xx + yy));
}

Quaternion Basis::get_rotation_quaternion() const {
	return rotation_part(*this).get_quaternion();
}

void Basis::set_quaternion_scale(const Quaternion &p_quaternion, const Vector3 &p_scale) {
	*this = Basis(p_quaternion) * from_scale(p_scale);
}

void Basis::set_euler_scale(const Vector3 &p_euler, const Vector3 &p_scale, EulerOrder p_order) {
	Basis rotation;
	rotation.set_euler(p_euler, p_order);
	*this = rotation * from_scale(p_scale);
}

Basis Basis::looking_at(const Vector3 &p_target, const Vector3 &p_up, bool p_use_model_front) {
	Vector3 v_z = normalized_or_zero(p_target);
	if (!p_use_model_front) {
		v_z = -v_z;
	}
	Vector3 v_x = p_up.cross(v_z);
	if (v_x.is_zero_approx()) {
		WARN_PRINT("Target and up vectors are colinear. This is not advised as it may cause unwanted rotation around local Z axis.");
		v_x = p_up.get_any_perpendicular();
	}
	v_x = normalized_or_zero(v_x);
	const Vector3 v_y = v_z.cross(v_x);
	Basis b;
	b.set_columns(v_x, v_y, v_z);
	return b;
}

void Basis::rotate_sh(real_t *p_values) const {
	const real_t s1 = p_values[1], s2 = p_values[2], s3 = p_values[3];
	const real_t s4 = p_values[4], s5 = p_values[5], s6 = p_values[6], s7 = p_values[7], s8 = p_values[8];
	const Basis &m = *this;

	// Band 1 rotates like a vector (in y, z, x order).
	p_values[1] = m[1][1] * s1 - m[1][2] * s2 + m[1][0] * s3;
	p_values[2] = -m[2][1] * s1 + m[2][2] * s2 - m[2][0] * s3;
	p_values[3] = m[0][1] * s1 - m[0][2] * s2 + m[0][0] * s3;

	// Band 2: project onto five fixed directions, rotate them, evaluate back.
	const real_t sh[5] = {
		s7 + 2.0f * s8 - s5,
		s4 + Math_SQRT3 * s6 + s7 + s8,
		s4,
		-s7,
		-s5,
	};
	const Vector3 dirs[5] = {
		get_column(0),
		get_column(2),
		Vector3(m[0][0] + m[0][1], m[1][0] + m[1][1], m[2][0] + m[2][1]),
		Vector3(m[0][0] + m[0][2], m[1][0] + m[1][2], m[2][0] + m[2][2]),
		Vector3(m[0][1] + m[0][2], m[1][1] + m[1][2], m[2][1] + m[2][2]),
	};
	const real_t offsets[5] = { 0.33333334f, 0.33333334f, 0.6666667f, 0.6666667f, 0.6666667f };
	real_t d[5] = { 0, 0, 0, 0, 0 };
	for (int i = 0; i < 5; i++) {
		const Vector3 &c = dirs[i];
		const real_t px = sh[i] * c.x;
		const real_t py = sh[i] * c.y;
		d[0] += px * c.y;
		d[1] += py * c.z;
		d[2] += sh[i] * (c.z * c.z - offsets[i]);
		d[3] += px * c.z;
		d[4] += px * c.x - py * c.y;
	}
	p_values[4] = d[0];
	p_values[5] = -d[1];
	p_values[6] = d[2] * 0.8660254f;
	p_values[7] = -d[3];
	p_values[8] = d[4] * 0.50000006f;
}

Basis Basis::slerp(const Basis &p_to, real_t p_weight) const {
	const Quaternion from = get_quaternion();
	const Quaternion to = p_to.get_quaternion();
	Basis b(from.slerp(to, p_weight));
	b.rows[0] *= Math::lerp(rows[0].length(), p_to.rows[0].length(), p_weight);
	b.rows[1] *= Math::lerp(rows[1].length(), p_to.rows[1].length(), p_weight);
	b.rows[2] *= Math::lerp(rows[2].length(), p_to.rows[2].length(), p_weight);
	return b;
}

Basis Basis::lerp(const Basis &p_to, real_t p_weight) const {
	Basis b;
	for (int i = 0; i < 3; i++) {
		b.rows[i] = rows[i].lerp(p_to.rows[i], p_weight);
	}
	return b;
}
