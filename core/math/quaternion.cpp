#include "core/math/quaternion.h"

#include "core/math/basis.h"

#include <cmath>

Quaternion::Quaternion(const Vector3 &p_axis, real_t p_angle) {
	const real_t d = p_axis.length();
	if (d == 0) {
		x = y = z = w = 0;
		return;
	}
	const real_t s = Math::sin(p_angle * 0.5f) / d;
	x = p_axis.x * s;
	y = p_axis.y * s;
	z = p_axis.z * s;
	w = Math::cos(p_angle * 0.5f);
}

real_t Quaternion::get_angle() const {
	const real_t a = Math::acos(w);
	return a + a;
}

Vector3 Quaternion::get_axis() const {
	if (::fabs((double)w) > 0.99999) {
		return Vector3(x, y, z);
	}
	const real_t r = 1.0f / Math::sqrt(1.0f - w * w);
	return Vector3(x * r, y * r, z * r);
}

real_t Quaternion::angle_to(const Quaternion &p_to) const {
	const real_t d = dot(p_to);
	const real_t e = (d * d) + (d * d) - 1.0f;
	return e > 1.0f ? 0.0f : Math::acos(e);
}

Quaternion Quaternion::log() const {
	const Vector3 v = get_axis() * get_angle();
	return Quaternion(v.x, v.y, v.z, 0);
}

Quaternion Quaternion::exp() const {
	const Vector3 v(x, y, z);
	if (v.length_squared() == 0) {
		return Quaternion();
	}
	const real_t theta = v.length();
	if ((double)theta < 0.00001) {
		return Quaternion();
	}
	const Vector3 n(v.x / theta, v.y / theta, v.z / theta);
	if (!n.is_normalized()) {
		return Quaternion();
	}
	return Quaternion(n, theta);
}

Vector3 Quaternion::get_euler(EulerOrder p_order) const {
	return Basis(*this).get_euler(p_order);
}

Quaternion Quaternion::from_euler(const Vector3 &p_euler) {
	const real_t half_a1 = p_euler.y * 0.5f;
	const real_t half_a2 = p_euler.x * 0.5f;
	const real_t half_a3 = p_euler.z * 0.5f;
	const real_t cy = Math::cos(half_a1), sy = Math::sin(half_a1);
	const real_t cx = Math::cos(half_a2), sx = Math::sin(half_a2);
	const real_t cz = Math::cos(half_a3), sz = Math::sin(half_a3);
	return Quaternion(
			sy * cx * sz + cy * sx * cz,
			sy * cx * cz - cy * sx * sz,
			-sx * sy * cz + cy * cx * sz,
			sx * sy * sz + cy * cx * cz);
}

Quaternion Quaternion::slerp(const Quaternion &p_to, real_t p_weight) const {
	real_t cosom = dot(p_to);
	Quaternion to = p_to;
	if (cosom < 0.0f) {
		cosom = -cosom;
		to = -p_to;
	}
	real_t scale0, scale1;
	if ((1.0f - cosom) > 0.00001f) {
		const real_t omega = Math::acos(cosom);
		const real_t sinom = Math::sin(omega);
		scale0 = (real_t)(::sin((1.0 - (double)p_weight) * (double)omega) / (double)sinom);
		scale1 = Math::sin(omega * p_weight) / sinom;
	} else {
		// Nearly the same rotation: the sines would lose all precision.
		scale0 = 1.0f - p_weight;
		scale1 = p_weight;
	}
	return Quaternion(scale0 * x + scale1 * to.x, scale0 * y + scale1 * to.y, scale0 * z + scale1 * to.z,
			scale0 * w + scale1 * to.w);
}

Quaternion Quaternion::slerpni(const Quaternion &p_to, real_t p_weight) const {
	const real_t d = dot(p_to);
	if (Math::abs(d) > 0.9999f) {
		return *this;
	}
	const real_t theta = Math::acos(d);
	const real_t k = 1.0f / Math::sin(theta);
	const real_t from_factor = k * Math::sin(theta * (1.0f - p_weight));
	const real_t to_factor = k * Math::sin(theta * p_weight);
	return Quaternion(from_factor * x + to_factor * p_to.x, from_factor * y + to_factor * p_to.y,
			from_factor * z + to_factor * p_to.z, from_factor * w + to_factor * p_to.w);
}

namespace {

// Shared body of the two spherical cubic interpolations: aligns the four keys,
// interpolates in the logarithm space of the start key's and the end key's
// frame, and blends the two results.
template <typename Interpolate>
Quaternion spherical_cubic(const Quaternion &p_from, const Quaternion &p_to, const Quaternion &p_pre, const Quaternion &p_post,
		real_t p_weight, Interpolate p_interpolate) {
	// Normalise and give every key the canonical sign of the trace method.
	const Quaternion from_q = Basis(p_from).get_rotation_quaternion();
	Quaternion pre_q = Basis(p_pre).get_rotation_quaternion();
	Quaternion to_q = Basis(p_to).get_rotation_quaternion();
	Quaternion post_q = Basis(p_post).get_rotation_quaternion();

	// Shortest paths; a -0.0 dot product counts as negative.
	if (std::signbit(from_q.dot(pre_q))) {
		pre_q = -pre_q;
	}
	const bool flip2 = std::signbit(from_q.dot(to_q));
	if (flip2) {
		to_q = -to_q;
		if (to_q.dot(post_q) <= 0.0f) {
			post_q = -post_q;
		}
	} else if (std::signbit(to_q.dot(post_q))) {
		post_q = -post_q;
	}

	// In the start key's frame.
	Quaternion ln_to = (from_q.inverse() * to_q).log();
	Quaternion ln_pre = (from_q.inverse() * pre_q).log();
	Quaternion ln_post = (from_q.inverse() * post_q).log();
	Quaternion ln(0, 0, 0, 0);
	for (int i = 0; i < 3; i++) {
		ln[i] = p_interpolate(0.0f, ln_to[i], ln_pre[i], ln_post[i]);
	}
	const Quaternion q1 = from_q * ln.exp();

	// In the end key's frame.
	const Quaternion ln_from = (to_q.inverse() * from_q).log();
	ln_pre = (to_q.inverse() * pre_q).log();
	ln_post = (to_q.inverse() * post_q).log();
	ln = Quaternion(0, 0, 0, 0);
	for (int i = 0; i < 3; i++) {
		ln[i] = p_interpolate(ln_from[i], 0.0f, ln_pre[i], ln_post[i]);
	}
	const Quaternion q2 = to_q * ln.exp();

	// The slerp cancels the error of the two exponential maps.
	return q1.slerp(q2, p_weight);
}

} // namespace

Quaternion Quaternion::spherical_cubic_interpolate(const Quaternion &p_b, const Quaternion &p_pre_a, const Quaternion &p_post_b,
		real_t p_weight) const {
	return spherical_cubic(*this, p_b, p_pre_a, p_post_b, p_weight, [p_weight](real_t f, real_t t, real_t pre, real_t post) {
		return Math::cubic_interpolate(f, t, pre, post, p_weight);
	});
}

Quaternion Quaternion::spherical_cubic_interpolate_in_time(const Quaternion &p_b, const Quaternion &p_pre_a,
		const Quaternion &p_post_b, real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const {
	return spherical_cubic(*this, p_b, p_pre_a, p_post_b, p_weight, [=](real_t f, real_t t, real_t pre, real_t post) {
		return Math::cubic_interpolate_in_time(f, t, pre, post, p_weight, p_b_t, p_pre_a_t, p_post_b_t);
	});
}
