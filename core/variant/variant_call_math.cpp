#include "core/variant/variant_call_math.h"

#include "core/math/math_funcs.h"

#include <algorithm>
#include <cmath>

// Intersections: the point, or null when there is none.

Variant plane_intersect_3(const Plane &p_self, const Plane &p_b, const Plane &p_c) {
	Vector3 point;
	return p_self.intersect_3(p_b, p_c, &point) ? Variant(point) : Variant();
}

Variant plane_intersects_ray(const Plane &p_self, const Vector3 &p_from, const Vector3 &p_dir) {
	Vector3 point;
	return p_self.intersects_ray(p_from, p_dir, &point) ? Variant(point) : Variant();
}

Variant plane_intersects_segment(const Plane &p_self, const Vector3 &p_begin, const Vector3 &p_end) {
	Vector3 point;
	return p_self.intersects_segment(p_begin, p_end, &point) ? Variant(point) : Variant();
}

Variant aabb_intersects_segment(const AABB &p_self, const Vector3 &p_from, const Vector3 &p_to) {
	Vector3 point;
	return p_self.intersects_segment(p_from, p_to, &point) ? Variant(point) : Variant();
}

Variant aabb_intersects_ray(const AABB &p_self, const Vector3 &p_from, const Vector3 &p_dir) {
	Vector3 point;
	return p_self.intersects_ray(p_from, p_dir, &point) ? Variant(point) : Variant();
}

// Vector3.

real_t vector3_signed_angle_to(const Vector3 &p_self, const Vector3 &p_to, const Vector3 &p_axis) {
	const Vector3 cross = p_self.cross(p_to);
	const real_t angle = std::atan2(cross.length(), p_self.dot(p_to));
	return cross.dot(p_axis) < 0 ? -angle : angle;
}

Vector3 vector3_slerp(const Vector3 &p_self, const Vector3 &p_to, real_t p_weight) {
	const real_t start_sq = p_self.length_squared();
	const real_t end_sq = p_to.length_squared();
	if (start_sq == 0.0f || end_sq == 0.0f) {
		return p_self.lerp(p_to, p_weight);
	}
	const Vector3 axis = p_self.cross(p_to);
	const real_t axis_sq = axis.length_squared();
	if (axis_sq == 0.0f) {
		// Parallel or opposite: no plane to rotate in.
		return p_self.lerp(p_to, p_weight);
	}
	const real_t axis_len = std::sqrt(axis_sq);
	const real_t start_len = std::sqrt(start_sq);
	const real_t result_len = Math::lerp(start_len, std::sqrt(end_sq), p_weight);
	const real_t angle = std::atan2(axis_len, p_self.dot(p_to));
	return p_self.rotated(axis / axis_len, angle * p_weight) * (result_len / start_len);
}

Vector3 vector3_cubic_interpolate_in_time(const Vector3 &p_self, const Vector3 &p_b, const Vector3 &p_pre, const Vector3 &p_post,
		real_t p_weight, real_t p_b_t, real_t p_pre_t, real_t p_post_t) {
	// The five blend factors are shared by the three components.
	const real_t t = Math::lerp(0.0f, p_b_t, p_weight);
	const real_t s1 = p_pre_t == 0.0f ? 0.0f : (t - p_pre_t) / -p_pre_t;
	const real_t s2 = p_b_t == 0.0f ? 0.5f : t / p_b_t;
	const real_t s3 = (p_post_t - p_b_t) == 0.0f ? 1.0f : (t - p_b_t) / (p_post_t - p_b_t);
	const real_t s4 = (p_b_t - p_pre_t) == 0.0f ? 0.0f : (t - p_pre_t) / (p_b_t - p_pre_t);
	const real_t s5 = p_post_t == 0.0f ? 1.0f : t / p_post_t;
	Vector3 result;
	for (int i = 0; i < 3; i++) {
		const real_t a1 = Math::lerp(p_pre[i], p_self[i], s1);
		const real_t a2 = Math::lerp(p_self[i], p_b[i], s2);
		const real_t a3 = Math::lerp(p_b[i], p_post[i], s3);
		const real_t c1 = Math::lerp(a1, a2, s4);
		const real_t c2 = Math::lerp(a2, a3, s5);
		result[i] = Math::lerp(c1, c2, s2);
	}
	return result;
}

Vector3 vector3_bezier_interpolate(const Vector3 &p_self, const Vector3 &p_control_1, const Vector3 &p_control_2, const Vector3 &p_end, real_t p_t) {
	const real_t u = 1.0f - p_t;
	const real_t u2 = u * u;
	const real_t u3 = u2 * u;
	const real_t t2 = p_t * p_t;
	const real_t t3 = t2 * p_t;
	return p_self * u3 + p_control_1 * (u2 * p_t * 3.0f) + p_control_2 * (u * t2 * 3.0f) + p_end * t3;
}

Vector3 vector3_bezier_derivative(const Vector3 &p_self, const Vector3 &p_control_1, const Vector3 &p_control_2, const Vector3 &p_end, real_t p_t) {
	const real_t u = 1.0f - p_t;
	return (p_control_1 - p_self) * (u * u * 3.0f) + (p_control_2 - p_control_1) * (u * p_t * 6.0f) + (p_end - p_control_2) * (p_t * p_t * 3.0f);
}

// A NaN component compares false and so yields the scalar.
Vector3 vector3_minf(const Vector3 &p_self, real_t p_scalar) {
	return Vector3(p_self.x < p_scalar ? p_self.x : p_scalar, p_self.y < p_scalar ? p_self.y : p_scalar, p_self.z < p_scalar ? p_self.z : p_scalar);
}

Vector3 vector3_maxf(const Vector3 &p_self, real_t p_scalar) {
	return Vector3(p_self.x > p_scalar ? p_self.x : p_scalar, p_self.y > p_scalar ? p_self.y : p_scalar, p_self.z > p_scalar ? p_self.z : p_scalar);
}

// Integer vectors: differences wrap in 32 bits; squares are summed in 64.

namespace {

_FORCE_INLINE_ int32_t wrapping_sub(int32_t p_a, int32_t p_b) {
	return int32_t(uint32_t(p_a) - uint32_t(p_b));
}

_FORCE_INLINE_ int64_t square64(int32_t p_v) {
	return int64_t(p_v) * int64_t(p_v);
}

} // namespace

int64_t vector3i_distance_squared_to(const Vector3i &p_self, const Vector3i &p_to) {
	return square64(wrapping_sub(p_to.x, p_self.x)) + square64(wrapping_sub(p_to.y, p_self.y)) + square64(wrapping_sub(p_to.z, p_self.z));
}

double vector3i_distance_to(const Vector3i &p_self, const Vector3i &p_to) {
	return std::sqrt(double(vector3i_distance_squared_to(p_self, p_to)));
}

Vector3i vector3i_mini(const Vector3i &p_self, int32_t p_scalar) {
	return Vector3i(std::min(p_self.x, p_scalar), std::min(p_self.y, p_scalar), std::min(p_self.z, p_scalar));
}

Vector3i vector3i_maxi(const Vector3i &p_self, int32_t p_scalar) {
	return Vector3i(std::max(p_self.x, p_scalar), std::max(p_self.y, p_scalar), std::max(p_self.z, p_scalar));
}

Vector4 vector4_minf(const Vector4 &p_self, real_t p_scalar) {
	Vector4 r;
	for (int i = 0; i < 4; i++) {
		r[i] = p_self[i] < p_scalar ? p_self[i] : p_scalar;
	}
	return r;
}

Vector4 vector4_maxf(const Vector4 &p_self, real_t p_scalar) {
	Vector4 r;
	for (int i = 0; i < 4; i++) {
		r[i] = p_self[i] > p_scalar ? p_self[i] : p_scalar;
	}
	return r;
}

Vector4i vector4i_min(const Vector4i &p_self, const Vector4i &p_b) {
	return Vector4i(std::min(p_self.x, p_b.x), std::min(p_self.y, p_b.y), std::min(p_self.z, p_b.z), std::min(p_self.w, p_b.w));
}

Vector4i vector4i_max(const Vector4i &p_self, const Vector4i &p_b) {
	return Vector4i(std::max(p_self.x, p_b.x), std::max(p_self.y, p_b.y), std::max(p_self.z, p_b.z), std::max(p_self.w, p_b.w));
}

Vector4i vector4i_mini(const Vector4i &p_self, int32_t p_scalar) {
	return vector4i_min(p_self, Vector4i(p_scalar, p_scalar, p_scalar, p_scalar));
}

Vector4i vector4i_maxi(const Vector4i &p_self, int32_t p_scalar) {
	return vector4i_max(p_self, Vector4i(p_scalar, p_scalar, p_scalar, p_scalar));
}

int64_t vector4i_distance_squared_to(const Vector4i &p_self, const Vector4i &p_to) {
	return square64(wrapping_sub(p_to.x, p_self.x)) + square64(wrapping_sub(p_to.y, p_self.y)) + square64(wrapping_sub(p_to.z, p_self.z)) +
			square64(wrapping_sub(p_to.w, p_self.w));
}

double vector4i_distance_to(const Vector4i &p_self, const Vector4i &p_to) {
	return std::sqrt(double(vector4i_distance_squared_to(p_self, p_to)));
}

// Projection builders. Elements are named by their index k = column * 4 + row.

namespace {

Projection from_elements(std::initializer_list<std::pair<int, real_t>> p_elements) {
	Projection p = Projection(Vector4(), Vector4(), Vector4(), Vector4());
	for (const std::pair<int, real_t> &e : p_elements) {
		p.columns[e.first >> 2][e.first & 3] = e.second;
	}
	return p;
}

} // namespace

Projection projection_create_depth_correction(bool p_flip_y) {
	return from_elements({ { 0, 1.0f }, { 5, p_flip_y ? -1.0f : 1.0f }, { 10, -0.5f }, { 14, 0.5f }, { 15, 1.0f } });
}

Projection projection_create_light_atlas_rect(const Rect2 &p_rect) {
	return from_elements({ { 0, p_rect.size.x }, { 5, p_rect.size.y }, { 10, 1.0f }, { 12, p_rect.position.x }, { 13, p_rect.position.y }, { 15, 1.0f } });
}

Projection projection_create_perspective(real_t p_fovy, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov) {
	Projection p;
	p.set_perspective(p_fovy, p_aspect, p_z_near, p_z_far, p_flip_fov);
	return p;
}

Projection projection_create_perspective_hmd(real_t p_fovy, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov,
		int32_t p_eye, real_t p_intraocular_dist, real_t p_convergence_dist) {
	Projection p;
	p.set_perspective(p_fovy, p_aspect, p_z_near, p_z_far, p_flip_fov, p_eye, p_intraocular_dist, p_convergence_dist);
	return p;
}

Projection projection_create_orthogonal(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_z_near, real_t p_z_far) {
	Projection p;
	p.set_orthogonal(p_left, p_right, p_bottom, p_top, p_z_near, p_z_far);
	return p;
}

Projection projection_create_orthogonal_aspect(real_t p_size, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov) {
	if (!p_flip_fov) {
		p_size *= p_aspect;
	}
	const real_t half_width = p_size * 0.5f;
	const real_t half_height = (p_size / p_aspect) * 0.5f;
	return projection_create_orthogonal(-half_width, half_width, -half_height, half_height, p_z_near, p_z_far);
}

Projection projection_create_frustum(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_z_near, real_t p_z_far) {
	Projection p;
	p.set_frustum(p_left, p_right, p_bottom, p_top, p_z_near, p_z_far);
	return p;
}

Projection projection_create_frustum_aspect(real_t p_size, real_t p_aspect, const Vector2 &p_offset, real_t p_z_near, real_t p_z_far, bool p_flip_fov) {
	if (!p_flip_fov) {
		p_size *= p_aspect;
	}
	return projection_create_frustum(p_offset.x - p_size * 0.5f, p_offset.x + p_size * 0.5f, p_offset.y - (p_size / p_aspect) * 0.5f,
			(p_size / p_aspect) * 0.5f + p_offset.y, p_z_near, p_z_far);
}

Projection projection_create_fit_aabb(const AABB &p_box) {
	const Vector3 min = p_box.position;
	const Vector3 max = p_box.position + p_box.size;
	return from_elements({ { 0, 2.0f / (max.x - min.x) }, { 5, 2.0f / (max.y - min.y) }, { 10, 2.0f / (max.z - min.z) },
			{ 12, -(max.x + min.x) / (max.x - min.x) }, { 13, -(max.y + min.y) / (max.y - min.y) }, { 14, -(max.z + min.z) / (max.z - min.z) },
			{ 15, 1.0f } });
}

real_t projection_get_fovy(real_t p_fovx, real_t p_aspect) {
	const float half_radians = p_fovx * Math_DEG_TO_RAD;
	const double t = std::tan(double(half_radians) * 0.5);
	const double angle = std::atan(double(p_aspect) * t);
	return real_t((angle + angle) * (180.0 / Math_PI_DOUBLE));
}
