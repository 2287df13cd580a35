#include "core/math/transform_2d.h"

Transform2D::Transform2D(real_t p_rotation, const Vector2 &p_position) {
	const real_t c = Math::cos(p_rotation);
	const real_t s = Math::sin(p_rotation);
	columns[0] = Vector2(c, s);
	columns[1] = Vector2(-s, c);
	columns[2] = p_position;
}

Vector2 Transform2D::get_scale() const {
	const real_t det_sign = Math::sign(determinant());
	return Vector2(columns[0].length(), det_sign * columns[1].length());
}

real_t Transform2D::get_skew() const {
	const real_t det_sign = Math::sign(determinant());
	return Math::acos(columns[0].normalized().dot(columns[1].normalized() * det_sign)) - Math_HALF_PI;
}

bool Transform2D::is_conformal() const {
	const Vector2 &x = columns[0];
	const Vector2 &y = columns[1];
	if (Math::is_equal_approx(x.x, y.y) && Math::is_equal_approx(x.y, -y.x)) {
		return true;
	}
	return Math::is_equal_approx(x.x, -y.y) && Math::is_equal_approx(x.y, y.x); // Mirrored.
}

bool Transform2D::is_equal_approx(const Transform2D &p_t) const {
	return columns[0].is_equal_approx(p_t.columns[0]) && columns[1].is_equal_approx(p_t.columns[1]) &&
			columns[2].is_equal_approx(p_t.columns[2]);
}

void Transform2D::invert() {
	std::swap(columns[0].y, columns[1].x);
	columns[2] = basis_xform(-columns[2]);
}

Transform2D Transform2D::inverse() const {
	Transform2D t = *this;
	t.invert();
	return t;
}

void Transform2D::affine_invert() {
	const real_t idet = 1.0f / determinant();
	const Vector2 x(columns[1].y * idet, -columns[0].y * idet);
	const Vector2 y(-columns[1].x * idet, columns[0].x * idet);
	columns[0] = x;
	columns[1] = y;
	columns[2] = basis_xform(-columns[2]);
}

Transform2D Transform2D::affine_inverse() const {
	Transform2D t = *this;
	t.affine_invert();
	return t;
}

void Transform2D::set_rotation(real_t p_rotation) {
	const Vector2 scale = get_scale();
	const real_t c = Math::cos(p_rotation);
	const real_t s = Math::sin(p_rotation);
	columns[0] = Vector2(c, s).normalized() * scale.x;
	columns[1] = Vector2(-s, c).normalized() * scale.y;
}

void Transform2D::set_scale(const Vector2 &p_scale) {
	columns[0].normalize();
	columns[1].normalize();
	columns[0] *= p_scale.x;
	columns[1] *= p_scale.y;
}

void Transform2D::scale(const Vector2 &p_scale) {
	columns[0] *= p_scale;
	columns[1] *= p_scale;
	columns[2] *= p_scale;
}

Transform2D Transform2D::scaled(const Vector2 &p_scale) const {
	Transform2D t = *this;
	t.scale(p_scale);
	return t;
}

Transform2D Transform2D::scaled_local(const Vector2 &p_scale) const {
	return Transform2D(columns[0] * p_scale.x, columns[1] * p_scale.y, columns[2]);
}

Transform2D Transform2D::rotated(real_t p_angle) const {
	const real_t c = Math::cos(p_angle);
	const real_t s = Math::sin(p_angle);
	Transform2D t;
	for (int i = 0; i < 3; i++) {
		const Vector2 &v = columns[i];
		t.columns[i] = Vector2(v.x * c - v.y * s, v.x * s + v.y * c);
	}
	return t;
}

Transform2D Transform2D::rotated_local(real_t p_angle) const {
	const real_t c = Math::cos(p_angle);
	const real_t s = Math::sin(p_angle);
	return Transform2D(columns[0] * c + columns[1] * s, columns[1] * c - columns[0] * s, columns[2]);
}

void Transform2D::orthonormalize() {
	Vector2 x = columns[0].normalized();
	Vector2 y = columns[1];
	y = (y - x * x.dot(y)).normalized();
	columns[0] = x;
	columns[1] = y;
}

Transform2D Transform2D::orthonormalized() const {
	Transform2D t = *this;
	t.orthonormalize();
	return t;
}

Transform2D Transform2D::looking_at(const Vector2 &p_target) const {
	const real_t rotation = get_rotation();
	const Vector2 local = affine_inverse().xform(p_target);
	const Vector2 scale = get_scale();
	const real_t angle = Math::atan2(local.y * scale.y, local.x * scale.x);
	const real_t c = Math::cos(rotation);
	const real_t s = Math::sin(rotation);
	Transform2D t(Vector2(c, s), Vector2(-s, c), columns[2]);
	t.set_rotation(Math::atan2(s, c) + angle);
	return t;
}

Transform2D Transform2D::interpolate_with(const Transform2D &p_to, real_t p_weight) const {
	const real_t skew = Math::lerp_angle(get_skew(), p_to.get_skew(), p_weight);
	const Vector2 origin = columns[2].lerp(p_to.columns[2], p_weight);
	const Vector2 scale = get_scale().lerp(p_to.get_scale(), p_weight);
	const real_t rotation = Math::lerp_angle(get_rotation(), p_to.get_rotation(), p_weight);
	return Transform2D(Vector2(Math::cos(rotation) * scale.x, Math::sin(rotation) * scale.x),
			Vector2(-Math::sin(rotation + skew) * scale.y, Math::cos(rotation + skew) * scale.y), origin);
}

void Transform2D::operator*=(const Transform2D &p_t) {
	const Vector2 origin = xform(p_t.columns[2]);
	const Vector2 x = basis_xform(p_t.columns[0]);
	const Vector2 y = basis_xform(p_t.columns[1]);
	columns[0] = x;
	columns[1] = y;
	columns[2] = origin;
}
