#include "core/math/triangle_face.h"

#include "core/math/math_funcs.h"

namespace {

_FORCE_INLINE_ real_t clamp01(real_t p_value) {
	return p_value < 0.0f ? 0.0f : (p_value > 1.0f ? 1.0f : p_value);
}

} // namespace

Vector3 TriangleFace::pick_random_point(RandomPCG &p_random) const {
	real_t a = real_t(p_random.randd());
	real_t b = real_t(p_random.randd());
	if (a > b) {
		const real_t t = a;
		a = b;
		b = t;
	}
	return vertex[0] * a + vertex[1] * (b - a) + vertex[2] * (1.0f - b);
}

Vector3 TriangleFace::get_closest_point_to(const Vector3 &p_point) const {
	const Vector3 edge0 = vertex[1] - vertex[0];
	const Vector3 edge1 = vertex[2] - vertex[0];
	const Vector3 v0 = vertex[0] - p_point;

	const real_t a = edge0.dot(edge0);
	const real_t b = edge0.dot(edge1);
	const real_t c = edge1.dot(edge1);
	const real_t d = edge0.dot(v0);
	const real_t e = edge1.dot(v0);

	const real_t det = a * c - b * b;
	real_t s = b * e - c * d;
	real_t t = b * d - a * e;

	// Regions of the (s, t) parameter plane around the triangle.
	if (s + t < det) {
		if (s < 0.0f) {
			if (t < 0.0f) {
				if (d < 0.0f) {
					s = clamp01(-d / a);
					t = 0.0f;
				} else {
					s = 0.0f;
					t = clamp01(-e / c);
				}
			} else {
				s = 0.0f;
				t = clamp01(-e / c);
			}
		} else if (t < 0.0f) {
			s = clamp01(-d / a);
			t = 0.0f;
		} else {
			s = s / det;
			t = t / det;
		}
	} else {
		if (s < 0.0f) {
			if (c + e > b + d) {
				const real_t numer = c + e - b - d;
				const real_t denom = a - 2.0f * b + c;
				s = clamp01(numer / denom);
				t = 1.0f - s;
			} else {
				t = clamp01(-e / c);
				s = 0.0f;
			}
		} else if (t < 0.0f) {
			if (a + d > b + e) {
				const real_t numer = c + e - b - d;
				const real_t denom = a - 2.0f * b + c;
				s = clamp01(numer / denom);
				t = 1.0f - s;
			} else {
				s = clamp01(-d / a);
				t = 0.0f;
			}
		} else {
			const real_t numer = c + e - b - d;
			const real_t denom = a - 2.0f * b + c;
			s = clamp01(numer / denom);
			t = 1.0f - s;
		}
	}
	return vertex[0] + edge0 * s + edge1 * t;
}
