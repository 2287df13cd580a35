#include "core/math/vector3.h"

#include "core/math/basis.h"
#include "core/math/vector3i.h"

Basis Vector3::outer(const Vector3 &p_b) const {
	return Basis(p_b * x, p_b * y, p_b * z);
}

void Vector3::rotate(const Vector3 &p_axis, real_t p_angle) {
	*this = Basis(p_axis, p_angle).xform(*this);
}

Vector2 Vector3::octahedron_encode() const {
	const real_t s = Math::abs(x) + Math::abs(y) + Math::abs(z);
	const Vector3 n(x / s, y / s, z / s);
	Vector2 o;
	if (n.z >= 0.0f) {
		o = Vector2(n.x, n.y);
	} else {
		// Fold the lower hemisphere over the diagonals.
		o.x = (1.0f - Math::abs(n.y)) * (n.x >= 0.0f ? 1.0f : -1.0f);
		o.y = (1.0f - Math::abs(n.x)) * (n.y >= 0.0f ? 1.0f : -1.0f);
	}
	o.x = o.x * 0.5f + 0.5f;
	o.y = o.y * 0.5f + 0.5f;
	return o;
}

Vector3 Vector3::octahedron_decode(const Vector2 &p_oct) {
	const Vector2 f(p_oct.x * 2.0f - 1.0f, p_oct.y * 2.0f - 1.0f);
	Vector3 n(f.x, f.y, 1.0f - Math::abs(f.x) - Math::abs(f.y));
	real_t t = -n.z;
	t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
	n.x += n.x >= 0 ? -t : t;
	n.y += n.y >= 0 ? -t : t;
	return n.normalized();
}

Vector2 Vector3::octahedron_encode_with_sign(real_t p_sign) const {
	Vector2 res = octahedron_encode();
	const real_t bias = 1.0f / 32767.0f;
	res.y = res.y > bias ? res.y : bias;
	res.y = res.y * 0.5f + 0.5f;
	if (p_sign < 0) {
		res.y = 1.0f - res.y;
	}
	return res;
}

Vector3::operator Vector3i() const {
	return Vector3i(Math::to_int32(x), Math::to_int32(y), Math::to_int32(z));
}
