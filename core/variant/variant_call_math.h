#pragma once

// The operations of built-in methods that the math value types have no
// member for: a few vector operations, the projection builders in their
// "make a new value" form, and the intersection queries whose result is a
// point or nothing (returned as a `Vector3` or a null `Variant`). Each takes
// the receiver first (when it has one); the method rows name them.

#include "core/variant/variant.h"

Variant plane_intersect_3(const Plane &p_self, const Plane &p_b, const Plane &p_c);
Variant plane_intersects_ray(const Plane &p_self, const Vector3 &p_from, const Vector3 &p_dir);
Variant plane_intersects_segment(const Plane &p_self, const Vector3 &p_begin, const Vector3 &p_end);
Variant aabb_intersects_segment(const AABB &p_self, const Vector3 &p_from, const Vector3 &p_to);
Variant aabb_intersects_ray(const AABB &p_self, const Vector3 &p_from, const Vector3 &p_dir);

/// Angle to `p_to`, negative when the cross product points against `p_axis`.
real_t vector3_signed_angle_to(const Vector3 &p_self, const Vector3 &p_to, const Vector3 &p_axis);
/// Spherical interpolation with interpolated length; falls back to `lerp`
/// for zero or parallel vectors.
Vector3 vector3_slerp(const Vector3 &p_self, const Vector3 &p_to, real_t p_weight);
Vector3 vector3_cubic_interpolate_in_time(const Vector3 &p_self, const Vector3 &p_b, const Vector3 &p_pre, const Vector3 &p_post,
		real_t p_weight, real_t p_b_t, real_t p_pre_t, real_t p_post_t);
Vector3 vector3_bezier_interpolate(const Vector3 &p_self, const Vector3 &p_control_1, const Vector3 &p_control_2, const Vector3 &p_end, real_t p_t);
Vector3 vector3_bezier_derivative(const Vector3 &p_self, const Vector3 &p_control_1, const Vector3 &p_control_2, const Vector3 &p_end, real_t p_t);
Vector3 vector3_minf(const Vector3 &p_self, real_t p_scalar);
Vector3 vector3_maxf(const Vector3 &p_self, real_t p_scalar);

/// Length of the difference, in double precision.
double vector3i_distance_to(const Vector3i &p_self, const Vector3i &p_to);
/// Squared length of the (wrapping) difference, summed in 64 bits.
int64_t vector3i_distance_squared_to(const Vector3i &p_self, const Vector3i &p_to);
Vector3i vector3i_mini(const Vector3i &p_self, int32_t p_scalar);
Vector3i vector3i_maxi(const Vector3i &p_self, int32_t p_scalar);

Vector4 vector4_minf(const Vector4 &p_self, real_t p_scalar);
Vector4 vector4_maxf(const Vector4 &p_self, real_t p_scalar);

Vector4i vector4i_min(const Vector4i &p_self, const Vector4i &p_b);
Vector4i vector4i_max(const Vector4i &p_self, const Vector4i &p_b);
Vector4i vector4i_mini(const Vector4i &p_self, int32_t p_scalar);
Vector4i vector4i_maxi(const Vector4i &p_self, int32_t p_scalar);
double vector4i_distance_to(const Vector4i &p_self, const Vector4i &p_to);
int64_t vector4i_distance_squared_to(const Vector4i &p_self, const Vector4i &p_to);

Projection projection_create_depth_correction(bool p_flip_y);
Projection projection_create_light_atlas_rect(const Rect2 &p_rect);
Projection projection_create_perspective(real_t p_fovy, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov);
Projection projection_create_perspective_hmd(real_t p_fovy, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov,
		int32_t p_eye, real_t p_intraocular_dist, real_t p_convergence_dist);
Projection projection_create_orthogonal(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_z_near, real_t p_z_far);
Projection projection_create_orthogonal_aspect(real_t p_size, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov);
Projection projection_create_frustum(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_z_near, real_t p_z_far);
Projection projection_create_frustum_aspect(real_t p_size, real_t p_aspect, const Vector2 &p_offset, real_t p_z_near, real_t p_z_far, bool p_flip_fov);
/// Scale and translation that map the box onto the cube -1..1.
Projection projection_create_fit_aabb(const AABB &p_box);
/// The vertical field of view (degrees) of a horizontal one for an aspect.
real_t projection_get_fovy(real_t p_fovx, real_t p_aspect);
