#include "core/math/projection.h"

#include "core/math/transform_3d.h"

#include <cmath>

Projection::Projection(const Transform3D &p_transform) {
	const Basis &b = p_transform.basis;
	for (int i = 0; i < 3; i++) {
		columns[i] = Vector4(b[0][i], b[1][i], b[2][i], 0);
	}
	columns[3] = Vector4(p_transform.origin.x, p_transform.origin.y, p_transform.origin.z, 1);
}

// Turns a horizontal field of view into the vertical one for the aspect (and back).
static real_t flip_fov(real_t p_fov_degrees, real_t p_aspect) {
	const double half = (double)(p_fov_degrees * Math_DEG_TO_RAD) * 0.5;
	return (real_t)(2.0 * ::atan((1.0 / (double)p_aspect) * ::tan(half)) * 57.29577951308232);
}

void Projection::set_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov) {
	if (p_flip_fov) {
		p_fovy_degrees = flip_fov(p_fovy_degrees, p_aspect);
	}
	const real_t radians = (real_t)((double)p_fovy_degrees * 0.5 * 0.017453292519943295);
	const real_t delta_z = p_z_far - p_z_near;
	const real_t sine = Math::sin(radians);
	if (delta_z == 0 || sine == 0 || p_aspect == 0) {
		return;
	}
	const real_t cotangent = Math::cos(radians) / sine;
	columns[0] = Vector4(cotangent / p_aspect, 0, 0, 0);
	columns[1] = Vector4(0, cotangent, 0, 0);
	columns[2] = Vector4(0, 0, -(p_z_far + p_z_near) / delta_z, -1);
	columns[3] = Vector4(0, 0, -2 * p_z_near * p_z_far / delta_z, 0);
}

void Projection::set_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov, int p_eye,
		real_t p_intraocular_dist, real_t p_convergence_dist) {
	set_identity();
	if (p_flip_fov) {
		p_fovy_degrees = flip_fov(p_fovy_degrees, p_aspect);
	}
	const real_t ymax = (real_t)((double)p_z_near * ::tan((double)p_fovy_degrees * 0.5 * 0.017453292519943295));
	const real_t xmax = ymax * p_aspect;
	const real_t shift = 0.5f * p_intraocular_dist * p_z_near / p_convergence_dist;
	real_t left, right, model_translation;
	switch (p_eye) {
		case 1: // Left eye.
			left = -xmax + shift;
			right = xmax + shift;
			model_translation = p_intraocular_dist * 0.5f;
			break;
		case 2: // Right eye.
			left = -xmax - shift;
			right = xmax - shift;
			model_translation = -p_intraocular_dist * 0.5f;
			break;
		default:
			left = -xmax;
			right = xmax;
			model_translation = 0;
			break;
	}
	set_frustum(left, right, -ymax, ymax, p_z_near, p_z_far);
	// Times a translation on the right.
	columns[3] = columns[3] + columns[0] * model_translation;
}

void Projection::set_for_head_mounted_display(int p_eye, real_t p_aspect, real_t p_intraocular_dist, real_t p_display_width,
		real_t p_display_to_lens, real_t p_oversample, real_t p_z_near, real_t p_z_far) {
	real_t f1 = (real_t)((double)p_intraocular_dist * 0.5 / (double)p_display_to_lens);
	real_t f2 = (real_t)(((double)p_display_width - (double)p_intraocular_dist) * 0.5 / (double)p_display_to_lens);
	const real_t add = (f1 + f2) * (p_oversample - 1.0f) * 0.5f;
	f1 += add;
	f2 += add;
	const real_t width_term = (real_t)((double)p_display_width * 0.25 / (double)p_display_to_lens);
	const real_t f3 = width_term * p_oversample / p_aspect * p_z_near;
	if (p_eye == 1) {
		set_frustum(-f2 * p_z_near, f1 * p_z_near, -f3, f3, p_z_near, p_z_far);
	} else if (p_eye == 2) {
		set_frustum(-f1 * p_z_near, f2 * p_z_near, -f3, f3, p_z_near, p_z_far);
	}
}

void Projection::set_orthogonal(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_znear, real_t p_zfar) {
	set_identity();
	columns[0][0] = 2.0f / (p_right - p_left);
	columns[3][0] = -((p_right + p_left) / (p_right - p_left));
	columns[1][1] = 2.0f / (p_top - p_bottom);
	columns[3][1] = -((p_top + p_bottom) / (p_top - p_bottom));
	columns[2][2] = -2.0f / (p_zfar - p_znear);
	columns[3][2] = -((p_zfar + p_znear) / (p_zfar - p_znear));
	columns[3][3] = 1.0f;
}

void Projection::set_frustum(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_near, real_t p_far) {
	ERR_FAIL_COND(p_right <= p_left);
	ERR_FAIL_COND(p_top <= p_bottom);
	ERR_FAIL_COND(p_far <= p_near);
	const real_t x = 2 * p_near / (p_right - p_left);
	const real_t y = 2 * p_near / (p_top - p_bottom);
	const real_t a = (p_right + p_left) / (p_right - p_left);
	const real_t b = (p_top + p_bottom) / (p_top - p_bottom);
	const real_t c = -(p_far + p_near) / (p_far - p_near);
	const real_t d = -2 * p_far * p_near / (p_far - p_near);
	columns[0] = Vector4(x, 0, 0, 0);
	columns[1] = Vector4(0, y, 0, 0);
	columns[2] = Vector4(a, b, c, -1);
	columns[3] = Vector4(0, 0, d, 0);
}

Plane Projection::get_projection_plane(Planes p_plane) const {
	// Row 3 plus or minus row 0, 1 or 2 of the matrix, per plane.
	static const struct {
		int row;
		real_t sign;
	} rules[6] = {
		{ 2, 1 }, // PLANE_NEAR
		{ 2, -1 }, // PLANE_FAR
		{ 0, 1 }, // PLANE_LEFT
		{ 1, -1 }, // PLANE_TOP
		{ 0, -1 }, // PLANE_RIGHT
		{ 1, 1 }, // PLANE_BOTTOM
	};
	if ((unsigned int)p_plane > (unsigned int)PLANE_BOTTOM) {
		return Plane();
	}
	const int row = rules[p_plane].row;
	real_t v[4];
	for (int c = 0; c < 4; c++) {
		const real_t w = element(4 * c + 3);
		const real_t o = element(4 * c + row);
		v[c] = rules[p_plane].sign > 0 ? w + o : w - o;
	}
	Plane plane(v[0], v[1], v[2], v[3]);
	plane.normal = -plane.normal;
	plane.normalize();
	return plane;
}

Plane Projection::get_clip_plane(Planes p_plane, const Transform3D &p_transform) const {
	const Plane plane = get_projection_plane(p_plane);
	const Vector3 point = p_transform.xform(plane.normal * plane.d);
	Basis normal_basis = p_transform.basis;
	normal_basis.invert();
	normal_basis.transpose();
	const Vector3 normal = normal_basis.xform(plane.normal).normalized();
	return Plane(normal, normal.dot(point));
}

bool Projection::get_endpoints(const Transform3D &p_transform, Vector3 *p_8points) const {
	Plane planes[6];
	for (int i = 0; i < 6; i++) {
		planes[i] = get_clip_plane(Planes(i), Transform3D());
	}
	static const Planes intersections[8][3] = {
		{ PLANE_FAR, PLANE_LEFT, PLANE_TOP },
		{ PLANE_FAR, PLANE_LEFT, PLANE_BOTTOM },
		{ PLANE_FAR, PLANE_RIGHT, PLANE_TOP },
		{ PLANE_FAR, PLANE_RIGHT, PLANE_BOTTOM },
		{ PLANE_NEAR, PLANE_LEFT, PLANE_TOP },
		{ PLANE_NEAR, PLANE_LEFT, PLANE_BOTTOM },
		{ PLANE_NEAR, PLANE_RIGHT, PLANE_TOP },
		{ PLANE_NEAR, PLANE_RIGHT, PLANE_BOTTOM },
	};
	for (int i = 0; i < 8; i++) {
		Vector3 point;
		const bool res = planes[intersections[i][0]].intersect_3(planes[intersections[i][1]], planes[intersections[i][2]], &point);
		ERR_FAIL_COND_V(!res, false);
		p_8points[i] = p_transform.xform(point);
	}
	return true;
}

void Projection::invert() {
	// Gauss-Jordan elimination with partial pivoting on [matrix | identity],
	// row r of the matrix being (m[r], m[4 + r], m[8 + r], m[12 + r]).
	real_t wtmp[4][8];
	for (int r = 0; r < 4; r++) {
		for (int c = 0; c < 4; c++) {
			wtmp[r][c] = columns[c][r];
			wtmp[r][4 + c] = r == c ? 1.0f : 0.0f;
		}
	}
	real_t *r0 = wtmp[0];
	real_t *r1 = wtmp[1];
	real_t *r2 = wtmp[2];
	real_t *r3 = wtmp[3];

	// Column 0.
	if (Math::abs(r3[0]) > Math::abs(r2[0])) {
		std::swap(r3, r2);
	}
	if (Math::abs(r2[0]) > Math::abs(r1[0])) {
		std::swap(r2, r1);
	}
	if (Math::abs(r1[0]) > Math::abs(r0[0])) {
		std::swap(r1, r0);
	}
	ERR_FAIL_COND(0.0 == r0[0]);
	{
		const real_t m1 = r1[0] / r0[0];
		const real_t m2 = r2[0] / r0[0];
		const real_t m3 = r3[0] / r0[0];
		for (int c = 1; c < 4; c++) {
			const real_t s = r0[c];
			r1[c] -= m1 * s;
			r2[c] -= m2 * s;
			r3[c] -= m3 * s;
		}
		for (int c = 4; c < 8; c++) {
			const real_t s = r0[c];
			if (s != 0.0f) {
				r1[c] -= m1 * s;
				r2[c] -= m2 * s;
				r3[c] -= m3 * s;
			}
		}
	}

	// Column 1.
	if (Math::abs(r3[1]) > Math::abs(r2[1])) {
		std::swap(r3, r2);
	}
	if (Math::abs(r2[1]) > Math::abs(r1[1])) {
		std::swap(r2, r1);
	}
	ERR_FAIL_COND(0.0 == r1[1]);
	{
		const real_t m2 = r2[1] / r1[1];
		const real_t m3 = r3[1] / r1[1];
		for (int c = 2; c < 4; c++) {
			r2[c] -= m2 * r1[c];
			r3[c] -= m3 * r1[c];
		}
		for (int c = 4; c < 8; c++) {
			const real_t s = r1[c];
			if (s != 0.0f) {
				r2[c] -= m2 * s;
				r3[c] -= m3 * s;
			}
		}
	}

	// Column 2.
	if (Math::abs(r3[2]) > Math::abs(r2[2])) {
		std::swap(r3, r2);
	}
	ERR_FAIL_COND(0.0 == r2[2]);
	{
		const real_t m3 = r3[2] / r2[2];
		r3[3] -= m3 * r2[3];
		for (int c = 4; c < 8; c++) {
			r3[c] -= m3 * r2[c];
		}
	}

	// Column 3.
	ERR_FAIL_COND(0.0 == r3[3]);

	// Back substitution on the identity part.
	{
		const real_t s = 1.0f / r3[3];
		for (int c = 4; c < 8; c++) {
			r3[c] *= s;
		}
	}
	{
		const real_t m2 = r2[3];
		for (int c = 4; c < 8; c++) {
			r2[c] = (r2[c] - r3[c] * m2) / r2[2];
		}
		const real_t m1 = r1[3];
		const real_t m0 = r0[3];
		for (int c = 4; c < 8; c++) {
			r1[c] -= r3[c] * m1;
			r0[c] -= r3[c] * m0;
		}
	}
	{
		const real_t m1 = r1[2];
		for (int c = 4; c < 8; c++) {
			r1[c] = (r1[c] - r2[c] * m1) / r1[1];
		}
		const real_t m0 = r0[2];
		for (int c = 4; c < 8; c++) {
			r0[c] -= r2[c] * m0;
		}
	}
	{
		const real_t m0 = r0[1];
		for (int c = 4; c < 8; c++) {
			r0[c] = (r0[c] - r1[c] * m0) / r0[0];
		}
	}

	const real_t *rows[4] = { r0, r1, r2, r3 };
	for (int c = 0; c < 4; c++) {
		for (int r = 0; r < 4; r++) {
			columns[c][r] = rows[r][4 + c];
		}
	}
}

Projection Projection::inverse() const {
	Projection p = *this;
	p.invert();
	return p;
}

Projection Projection::operator*(const Projection &p_matrix) const {
	Projection result;
	for (int j = 0; j < 4; j++) {
		for (int i = 0; i < 4; i++) {
			real_t ab = 0;
			for (int k = 0; k < 4; k++) {
				ab += columns[k][i] * p_matrix.columns[j][k];
			}
			result.columns[j][i] = ab;
		}
	}
	return result;
}

real_t Projection::determinant() const {
	// m(r, c) is row r, column c.
	auto m = [this](int r, int c) { return columns[c][r]; };
	return m(0, 3) * m(1, 2) * m(2, 1) * m(3, 0) - m(0, 2) * m(1, 3) * m(2, 1) * m(3, 0) -
			m(0, 3) * m(1, 1) * m(2, 2) * m(3, 0) + m(0, 1) * m(1, 3) * m(2, 2) * m(3, 0) +
			m(0, 2) * m(1, 1) * m(2, 3) * m(3, 0) - m(0, 1) * m(1, 2) * m(2, 3) * m(3, 0) -
			m(0, 3) * m(1, 2) * m(2, 0) * m(3, 1) + m(0, 2) * m(1, 3) * m(2, 0) * m(3, 1) +
			m(0, 3) * m(1, 0) * m(2, 2) * m(3, 1) - m(0, 0) * m(1, 3) * m(2, 2) * m(3, 1) -
			m(0, 2) * m(1, 0) * m(2, 3) * m(3, 1) + m(0, 0) * m(1, 2) * m(2, 3) * m(3, 1) +
			m(0, 3) * m(1, 1) * m(2, 0) * m(3, 2) - m(0, 1) * m(1, 3) * m(2, 0) * m(3, 2) -
			m(0, 3) * m(1, 0) * m(2, 1) * m(3, 2) + m(0, 0) * m(1, 3) * m(2, 1) * m(3, 2) +
			m(0, 1) * m(1, 0) * m(2, 3) * m(3, 2) - m(0, 0) * m(1, 1) * m(2, 3) * m(3, 2) -
			m(0, 2) * m(1, 1) * m(2, 0) * m(3, 3) + m(0, 1) * m(1, 2) * m(2, 0) * m(3, 3) +
			m(0, 2) * m(1, 0) * m(2, 1) * m(3, 3) - m(0, 0) * m(1, 2) * m(2, 1) * m(3, 3) -
			m(0, 1) * m(1, 0) * m(2, 2) * m(3, 3) + m(0, 0) * m(1, 1) * m(2, 2) * m(3, 3);
}

real_t Projection::get_fov() const {
	if (columns[2][0] == 0) {
		const real_t a = Math::atan2(1.0f, columns[0][0]);
		return (a + a) * Math_RAD_TO_DEG;
	}
	// Off-centre frustum: add the right and left half-angles.
	return (Math::atan2(columns[2][0] + 1.0f, columns[0][0]) - Math::atan2(columns[2][0] - 1.0f, columns[0][0])) * Math_RAD_TO_DEG;
}

Vector2 Projection::get_viewport_half_extents() const {
	const real_t w = columns[3][3] - get_z_near() * columns[2][3];
	return Vector2(w / columns[0][0], w / columns[1][1]);
}

Vector2 Projection::get_far_plane_half_extents() const {
	const real_t w = columns[3][3] - get_z_far() * columns[2][3];
	return Vector2(w / columns[0][0], w / columns[1][1]);
}

int Projection::get_pixels_per_meter(int p_for_pixel_width) const {
	const real_t w = columns[3][3] - get_z_near() * columns[2][3];
	const real_t width = (w * 2.0f) / columns[0][0];
	return Math::to_int32((real_t)p_for_pixel_width / width);
}

Projection Projection::flipped_y() const {
	Projection p = *this;
	p.columns[1] = -p.columns[1];
	return p;
}

Projection Projection::jitter_offseted(const Vector2 &p_offset) const {
	Projection p = *this;
	p.columns[3][0] += p_offset.x;
	p.columns[3][1] += p_offset.y;
	return p;
}

Projection Projection::perspective_znear_adjusted(real_t p_new_znear) const {
	Projection p = *this;
	const real_t zfar = get_z_far();
	const real_t dz = zfar - p_new_znear;
	p.columns[2][2] = -(p_new_znear + zfar) / dz;
	p.columns[3][2] = ((p_new_znear * -2.0f) * zfar) / dz;
	return p;
}
