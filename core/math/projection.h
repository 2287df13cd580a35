#pragma once

#include "core/math/plane.h"
#include "core/math/vector2.h"
#include "core/math/vector4.h"

class String;

struct Transform3D;
template <typename T>
class Vector;

/// 4x4 single-precision camera matrix: four `Vector4` columns, column 0 first.
/// columns[c][r] is row r of column c; it multiplies column vectors, so
/// column 3 carries the translation.
struct [[nodiscard]] Projection {
	/// Indices of the clip planes.
	enum Planes {
		PLANE_NEAR,
		PLANE_FAR,
		PLANE_LEFT,
		PLANE_TOP,
		PLANE_RIGHT,
		PLANE_BOTTOM,
	};

	Vector4 columns[4] = {
		Vector4(1, 0, 0, 0),
		Vector4(0, 1, 0, 0),
		Vector4(0, 0, 1, 0),
		Vector4(0, 0, 0, 1),
	};

	/// The identity.
	constexpr Projection() {}
	constexpr Projection(const Vector4 &p_x, const Vector4 &p_y, const Vector4 &p_z, const Vector4 &p_w) :
			columns{ p_x, p_y, p_z, p_w } {}
	/// The affine transform as a 4x4 matrix.
	explicit Projection(const Transform3D &p_transform);

	_FORCE_INLINE_ Vector4 &operator[](int p_column) { return columns[p_column]; }
	_FORCE_INLINE_ const Vector4 &operator[](int p_column) const { return columns[p_column]; }
	/// The k-th float in memory order (k = 4·column + row).
	real_t element(int p_k) const { return columns[p_k >> 2][p_k & 3]; }

	void set_identity() { *this = Projection(); }
	void set_zero() { *this = Projection(Vector4(), Vector4(), Vector4(), Vector4()); }

	// Builders ------------------------------------------------------------------

	/// Perspective of a vertical field of view in degrees (horizontal when p_flip_fov);
	/// a zero depth range, field of view or aspect leaves the matrix unchanged.
	void set_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov = false);
	/// Stereo perspective for eye 1 (left) or 2 (right); other eyes get the mono frustum.
	void set_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov, int p_eye,
			real_t p_intraocular_dist, real_t p_convergence_dist);
	/// Lens-based frustum for eye 1 or 2 of a head-mounted display; other eyes leave the matrix unchanged.
	void set_for_head_mounted_display(int p_eye, real_t p_aspect, real_t p_intraocular_dist, real_t p_display_width,
			real_t p_display_to_lens, real_t p_oversample, real_t p_z_near, real_t p_z_far);
	void set_orthogonal(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_znear, real_t p_zfar);
	/// Off-centre perspective frustum; empty or inverted ranges are reported and leave the matrix unchanged.
	void set_frustum(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_near, real_t p_far);
	/// One eye's frustum of a head-mounted display: eye 1 (left) or 2 (right); any other
	/// eye leaves the matrix unchanged. Distances in the display's units.
	void set_for_hmd(int p_eye, real_t p_aspect, real_t p_intraocular_dist, real_t p_display_width, real_t p_display_to_lens,
			real_t p_oversample, real_t p_z_near, real_t p_z_far);
	/// `set_for_hmd` applied to the identity.
	static Projection create_for_hmd(int p_eye, real_t p_aspect, real_t p_intraocular_dist, real_t p_display_width,
			real_t p_display_to_lens, real_t p_oversample, real_t p_z_near, real_t p_z_far) {
		Projection projection;
		projection.set_for_hmd(p_eye, p_aspect, p_intraocular_dist, p_display_width, p_display_to_lens, p_oversample, p_z_near, p_z_far);
		return projection;
	}

	// Planes and corners ----------------------------------------------------------

	/// A clip plane in view space (normal pointing out of the frustum, normalised);
	/// an index above PLANE_BOTTOM gives the zero plane.
	Plane get_projection_plane(Planes p_plane) const;
	/// A clip plane carried into the space of p_transform.
	Plane get_clip_plane(Planes p_plane, const Transform3D &p_transform) const;
	/// The six clip planes in `Planes` order (near, far, left, top, right, bottom),
	/// normals pointing out of the frustum, placed by `p_transform`.
	Vector<Plane> get_clip_planes(const Transform3D &p_transform) const;
	/// Same as `get_clip_planes`.
	Vector<Plane> get_frustum_planes(const Transform3D &p_transform) const;
	/// Writes the eight frustum corners (far plane first) mapped by p_transform; false when
	/// three planes have no single common point (earlier corners stay written).
	bool get_endpoints(const Transform3D &p_transform, Vector3 *p_8points) const;

	// Inversion and products ------------------------------------------------------

	/// Gauss-Jordan inverse in place; a singular matrix is reported and left unchanged.
	void invert();
	Projection inverse() const;
	Vector4 xform(const Vector4 &p_v) const {
		return columns[0] * p_v.x + columns[1] * p_v.y + columns[2] * p_v.z + columns[3] * p_v.w;
	}
	Projection operator*(const Projection &p_matrix) const;
	bool operator==(const Projection &p_m) const {
		return columns[0] == p_m.columns[0] && columns[1] == p_m.columns[1] && columns[2] == p_m.columns[2] && columns[3] == p_m.columns[3];
	}
	bool operator!=(const Projection &p_m) const { return !(*this == p_m); }

	// Queries -------------------------------------------------------------------

	real_t determinant() const;
	/// Horizontal field of view in degrees (the two half-angles of an off-centre frustum added).
	real_t get_fov() const;
	real_t get_z_near() const { return (columns[3][3] + columns[3][2]) / (columns[2][3] + columns[2][2]); }
	real_t get_z_far() const { return (columns[3][3] - columns[3][2]) / (columns[2][3] - columns[2][2]); }
	real_t get_aspect() const { return columns[1][1] / columns[0][0]; }
	Vector2 get_viewport_half_extents() const;
	Vector2 get_far_plane_half_extents() const;
	int get_pixels_per_meter(int p_for_pixel_width) const;
	bool is_orthogonal() const { return columns[2][3] == 0.0f; }
	real_t get_lod_multiplier() const { return 2.0f / columns[0][0]; }
	Projection flipped_y() const;
	Projection jitter_offseted(const Vector2 &p_offset) const;
	/// Copy with a new near distance and the same far distance.
	Projection perspective_znear_adjusted(real_t p_new_znear) const;

	// Text form -----------------------------------------------------------------

	/// The display text: "[X: column 0, Y: column 1, Z: column 2, W: column 3]", each as `Vector4` text (body in math_text.cpp).
	operator String() const;
};
