#include "core/math/transform_3d.h"

void Transform3D::invert() {
	basis.transpose();
	origin = basis.xform(-origin);
}

Transform3D Transform3D::inverse() const {
	Transform3D t = *this;
	t.invert();
	return t;
}

void Transform3D::affine_invert() {
	basis.invert();
	origin = basis.xform(-origin);
}

Transform3D Transform3D::affine_inverse() const {
	Transform3D t = *this;
	t.affine_invert();
	return t;
}

Transform3D Transform3D::rotated(const Vector3 &p_axis, real_t p_angle) const {
	const Basis r(p_axis, p_angle);
	return Transform3D(r * basis, r.xform(origin));
}

Transform3D Transform3D::rotated_local(const Vector3 &p_axis, real_t p_angle) const {
	return Transform3D(basis * Basis(p_axis, p_angle), origin);
}

void Transform3D::scale(const Vector3 &p_scale) {
	basis.scale(p_scale);
	origin *= p_scale;
}

Transform3D Transform3D::scaled(const Vector3 &p_scale) const {
	Transform3D t = *this;
	t.scale(p_scale);
	return t;
}

Transform3D Transform3D::scaled_local(const Vector3 &p_scale) const {
	return Transform3D(basis.scaled_local(p_scale), origin);
}

Transform3D Transform3D::looking_at(const Vector3 &p_target, const Vector3 &p_up, bool p_use_model_front) const {
	return Transform3D(Basis::looking_at(p_target - origin, p_up, p_use_model_front), origin);
}

Transform3D Transform3D::interpolate_with(const Transform3D &p_to, real_t p_weight) const {
	const Vector3 from_scale = basis.get_scale();
	const Quaternion from_rotation = basis.get_rotation_quaternion();
	const Vector3 to_scale = p_to.basis.get_scale();
	const Quaternion to_rotation = p_to.basis.get_rotation_quaternion();

	Quaternion rotation = from_rotation.slerp(to_rotation, p_weight);
	rotation = rotation * (1.0f / rotation.length());

	Transform3D t;
	t.basis.set_quaternion_scale(rotation, from_scale.lerp(to_scale, p_weight));
	t.origin = origin.lerp(p_to.origin, p_weight);
	return t;
}
