#pragma once

// Scalar math of the engine.
//
// Every float overload works in single precision (one rounding per step) and
// every double overload in double precision; callers pick the width the value
// types document. The build forbids contraction into fused multiply-add, so the
// formulas below round exactly as written.

#include "core/math/math_defs.h"
#include "core/typedefs.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Math {

// Thin wrappers over the C library, float and double. ------------------------

_FORCE_INLINE_ float sin(float x) { return ::sinf(x); }
_FORCE_INLINE_ double sin(double x) { return ::sin(x); }
_FORCE_INLINE_ float cos(float x) { return ::cosf(x); }
_FORCE_INLINE_ double cos(double x) { return ::cos(x); }
_FORCE_INLINE_ float tan(float x) { return ::tanf(x); }
_FORCE_INLINE_ double tan(double x) { return ::tan(x); }
_FORCE_INLINE_ float atan(float x) { return ::atanf(x); }
_FORCE_INLINE_ double atan(double x) { return ::atan(x); }
_FORCE_INLINE_ float atan2(float y, float x) { return ::atan2f(y, x); }
_FORCE_INLINE_ double atan2(double y, double x) { return ::atan2(y, x); }
_FORCE_INLINE_ float sqrt(float x) { return ::sqrtf(x); }
_FORCE_INLINE_ double sqrt(double x) { return ::sqrt(x); }
_FORCE_INLINE_ float cbrt(float x) { return ::cbrtf(x); }
_FORCE_INLINE_ double cbrt(double x) { return ::cbrt(x); }
_FORCE_INLINE_ float pow(float x, float y) { return ::powf(x, y); }
_FORCE_INLINE_ double pow(double x, double y) { return ::pow(x, y); }
_FORCE_INLINE_ float exp(float x) { return ::expf(x); }
_FORCE_INLINE_ double exp(double x) { return ::exp(x); }
_FORCE_INLINE_ float log(float x) { return ::logf(x); }
_FORCE_INLINE_ double log(double x) { return ::log(x); }
_FORCE_INLINE_ float fmod(float x, float y) { return ::fmodf(x, y); }
_FORCE_INLINE_ double fmod(double x, double y) { return ::fmod(x, y); }
_FORCE_INLINE_ float floor(float x) { return ::floorf(x); }
_FORCE_INLINE_ double floor(double x) { return ::floor(x); }
_FORCE_INLINE_ float ceil(float x) { return ::ceilf(x); }
_FORCE_INLINE_ double ceil(double x) { return ::ceil(x); }
/// Rounds half away from zero.
_FORCE_INLINE_ float round(float x) { return ::roundf(x); }
_FORCE_INLINE_ double round(double x) { return ::round(x); }
_FORCE_INLINE_ float abs(float x) { return ::fabsf(x); }
_FORCE_INLINE_ double abs(double x) { return ::fabs(x); }
_FORCE_INLINE_ int32_t abs(int32_t x) { return x < 0 ? -x : x; }
_FORCE_INLINE_ int64_t abs(int64_t x) { return x < 0 ? -x : x; }

/// Arc cosine clamped to the domain: below -1 gives pi, above 1 gives 0.
_FORCE_INLINE_ float acos(float x) { return x < -1.0f ? Math_PI : (x > 1.0f ? 0.0f : ::acosf(x)); }
_FORCE_INLINE_ double acos(double x) { return x < -1.0 ? Math_PI_DOUBLE : (x > 1.0 ? 0.0 : ::acos(x)); }
/// Arc sine clamped to the domain: below -1 gives -pi/2, above 1 gives pi/2.
_FORCE_INLINE_ float asin(float x) { return x < -1.0f ? -Math_HALF_PI : (x > 1.0f ? Math_HALF_PI : ::asinf(x)); }
_FORCE_INLINE_ double asin(double x) { return x < -1.0 ? -Math_PI_DOUBLE / 2 : (x > 1.0 ? Math_PI_DOUBLE / 2 : ::asin(x)); }

_FORCE_INLINE_ bool is_nan(float x) { return std::isnan(x); }
_FORCE_INLINE_ bool is_nan(double x) { return std::isnan(x); }
_FORCE_INLINE_ bool is_inf(float x) { return std::isinf(x); }
_FORCE_INLINE_ bool is_inf(double x) { return std::isinf(x); }

/// True when |x| is at most the largest finite value (false for NaN and infinities).
_FORCE_INLINE_ bool is_finite(float x) { return ::fabsf(x) <= FLT_MAX; }
_FORCE_INLINE_ bool is_finite(double x) { return ::fabs(x) <= DBL_MAX; }

// Comparison. -----------------------------------------------------------------

/// Approximate equality. Equal values (equal infinities too) always match;
/// otherwise |a - b| must be below CMP_TOLERANCE x |a|, never below
/// CMP_TOLERANCE. The tolerance follows the first argument, so the test is not
/// symmetric: the value types pass the receiver's component first.
_FORCE_INLINE_ bool is_equal_approx(float a, float b) {
	if (a == b) {
		return true;
	}
	float tolerance = CMP_TOLERANCE * ::fabsf(a);
	if (tolerance < CMP_TOLERANCE) {
		tolerance = CMP_TOLERANCE;
	}
	return ::fabsf(a - b) < tolerance;
}
_FORCE_INLINE_ bool is_equal_approx(double a, double b) {
	if (a == b) {
		return true;
	}
	double tolerance = (double)CMP_TOLERANCE * ::fabs(a);
	if (tolerance < (double)CMP_TOLERANCE) {
		tolerance = (double)CMP_TOLERANCE;
	}
	return ::fabs(a - b) < tolerance;
}
/// Approximate equality with an explicit absolute tolerance.
_FORCE_INLINE_ bool is_equal_approx(float a, float b, float tolerance) {
	return a == b || ::fabsf(a - b) < tolerance;
}
_FORCE_INLINE_ bool is_equal_approx(double a, double b, double tolerance) {
	return a == b || ::fabs(a - b) < tolerance;
}

/// |a| < CMP_TOLERANCE.
_FORCE_INLINE_ bool is_zero_approx(float a) { return ::fabsf(a) < CMP_TOLERANCE; }
_FORCE_INLINE_ bool is_zero_approx(double a) { return ::fabs(a) < (double)CMP_TOLERANCE; }

/// The unit-length test on a squared length: exactly 1, or within UNIT_TOLERANCE of it.
_FORCE_INLINE_ bool is_unit_length_squared(float length_squared) {
	return length_squared == 1.0f || ::fabsf(length_squared - 1.0f) < UNIT_TOLERANCE;
}

/// 1 for positive, -1 for negative, 0 otherwise (NaN and both zeros included).
_FORCE_INLINE_ float sign(float a) { return a > 0.0f ? 1.0f : (a < 0.0f ? -1.0f : 0.0f); }
_FORCE_INLINE_ double sign(double a) { return a > 0.0 ? 1.0 : (a < 0.0 ? -1.0 : 0.0); }
_FORCE_INLINE_ int32_t sign(int32_t a) { return a > 0 ? 1 : (a < 0 ? -1 : 0); }
_FORCE_INLINE_ int64_t sign(int64_t a) { return a > 0 ? 1 : (a < 0 ? -1 : 0); }

// Float to integer conversions that are defined for every input. -------------

/// Converts toward zero to int32; NaN gives 0 and values beyond the range give
/// the nearest limit (C++ leaves both undefined, the engine needs a fixed answer).
_FORCE_INLINE_ int32_t to_int32(double x) {
	if (x != x) {
		return 0;
	}
	if (x >= 2147483647.0) {
		return INT32_MAX;
	}
	if (x <= -2147483648.0) {
		return INT32_MIN;
	}
	return (int32_t)x;
}
/// Converts toward zero to int64 with the same NaN and saturation rules.
_FORCE_INLINE_ int64_t to_int64(double x) {
	if (x != x) {
		return 0;
	}
	if (x >= 9223372036854775807.0) {
		return INT64_MAX;
	}
	if (x <= -9223372036854775808.0) {
		return INT64_MIN;
	}
	return (int64_t)x;
}

// Rounding, modulo and wrapping. ----------------------------------------------

/// Rounds v to the nearest multiple of step, halves toward +infinity; a zero
/// step leaves v alone. Computed in double and narrowed once at the end.
_FORCE_INLINE_ double snapped(double v, double step) {
	if (step != 0.0) {
		v = ::floor(v / step + 0.5) * step;
	}
	return v;
}
_FORCE_INLINE_ float snapped(float v, float step) {
	return (float)snapped((double)v, (double)step);
}
/// Integer form: the same double-precision rounding, converted back toward zero.
_FORCE_INLINE_ int32_t snapped(int32_t v, int32_t step) {
	if (step == 0) {
		return v;
	}
	return to_int32(::floor((double)v / (double)step + 0.5) * (double)step);
}

/// Positive floating modulo: the remainder takes the sign of y; -0 becomes +0.
_FORCE_INLINE_ float fposmod(float x, float y) {
	float r = ::fmodf(x, y);
	if ((r < 0.0f && y > 0.0f) || (r > 0.0f && y < 0.0f)) {
		r += y;
	}
	r += 0.0f;
	return r;
}
_FORCE_INLINE_ double fposmod(double x, double y) {
	double r = ::fmod(x, y);
	if ((r < 0.0 && y > 0.0) || (r > 0.0 && y < 0.0)) {
		r += y;
	}
	r += 0.0;
	return r;
}
/// Positive integer modulo; a zero divisor gives 0 instead of trapping.
_FORCE_INLINE_ int64_t posmod(int64_t x, int64_t y) {
	if (y == 0 || (y == -1)) {
		return 0;
	}
	int64_t r = x % y;
	if ((r < 0 && y > 0) || (r > 0 && y < 0)) {
		r += y;
	}
	return r;
}

/// Wraps value into [min, max); an empty range gives min.
_FORCE_INLINE_ float wrapf(float value, float min, float max) {
	float range = max - min;
	if (is_zero_approx(range)) {
		return min;
	}
	float result = value - (range * ::floorf((value - min) / range));
	if (is_equal_approx(result, max)) {
		return min;
	}
	return result;
}
_FORCE_INLINE_ double wrapf(double value, double min, double max) {
	double range = max - min;
	if (is_zero_approx(range)) {
		return min;
	}
	double result = value - (range * ::floor((value - min) / range));
	if (is_equal_approx(result, max)) {
		return min;
	}
	return result;
}
/// Wraps an integer into [min, max); an empty range gives min.
_FORCE_INLINE_ int64_t wrapi(int64_t value, int64_t min, int64_t max) {
	int64_t range = max - min;
	return range == 0 ? min : min + posmod(value - min, range);
}

// Interpolation. ------------------------------------------------------------

/// a + (b - a) x w.
_FORCE_INLINE_ float lerp(float a, float b, float w) { return a + (b - a) * w; }
_FORCE_INLINE_ double lerp(double a, double b, double w) { return a + (b - a) * w; }
/// The weight at which `lerp(a, b, weight)` gives v.
_FORCE_INLINE_ float inverse_lerp(float a, float b, float v) { return (v - a) / (b - a); }
_FORCE_INLINE_ double inverse_lerp(double a, double b, double v) { return (v - a) / (b - a); }
/// Maps v from [istart, istop] to [ostart, ostop].
_FORCE_INLINE_ float remap(float v, float istart, float istop, float ostart, float ostop) {
	return lerp(ostart, ostop, inverse_lerp(istart, istop, v));
}
_FORCE_INLINE_ double remap(double v, double istart, double istop, double ostart, double ostop) {
	return lerp(ostart, ostop, inverse_lerp(istart, istop, v));
}
/// Hermite step between the edges; equal edges give a hard step.
_FORCE_INLINE_ float smoothstep(float from, float to, float s) {
	if (is_equal_approx(from, to)) {
		return s < from ? 0.0f : 1.0f;
	}
	float x = (s - from) / (to - from);
	x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
	return x * x * (3.0f - 2.0f * x);
}
/// Moves from toward to by at most delta, never past it.
_FORCE_INLINE_ float move_toward(float from, float to, float delta) {
	return ::fabsf(to - from) <= delta ? to : from + sign(to - from) * delta;
}
_FORCE_INLINE_ double move_toward(double from, double to, double delta) {
	return ::fabs(to - from) <= delta ? to : from + sign(to - from) * delta;
}

/// Interpolates angles the short way round the circle.
_FORCE_INLINE_ float lerp_angle(float from, float to, float weight) {
	float difference = ::fmodf(to - from, Math_TAU);
	float distance = ::fmodf(2.0f * difference, Math_TAU) - difference;
	return from + distance * weight;
}
_FORCE_INLINE_ double lerp_angle(double from, double to, double weight) {
	double difference = ::fmod(to - from, 2.0 * Math_PI_DOUBLE);
	double distance = ::fmod(2.0 * difference, 2.0 * Math_PI_DOUBLE) - difference;
	return from + distance * weight;
}

/// Catmull-Rom style cubic through pre, from, to, post at weight w.
_FORCE_INLINE_ float cubic_interpolate(float from, float to, float pre, float post, float w) {
	return 0.5f *
			((from * 2.0f + (to - pre) * w) +
					(pre + pre - 5.0f * from + 4.0f * to - post) * (w * w) +
					(3.0f * from - pre - 3.0f * to + post) * (w * (w * w)));
}
_FORCE_INLINE_ double cubic_interpolate(double from, double to, double pre, double post, double w) {
	return 0.5 *
			((from * 2.0 + (to - pre) * w) +
					(pre + pre - 5.0 * from + 4.0 * to - post) * (w * w) +
					(3.0 * from - pre - 3.0 * to + post) * (w * (w * w)));
}

/// Barry-Goldman cubic through keys at the given times (pre_t before from,
/// to_t and post_t after it); coinciding key times fall back to fixed factors.
template <typename T>
_FORCE_INLINE_ T cubic_interpolate_in_time(T from, T to, T pre, T post, T w, T to_t, T pre_t, T post_t) {
	const T t = T(0) + to_t * w;
	const T f1 = pre_t == T(0) ? T(0) : -(t - pre_t) / pre_t;
	const T a1 = lerp(pre, from, f1);
	const T f2 = to_t == T(0) ? T(0.5) : t / to_t;
	const T a2 = lerp(from, to, f2);
	const T f3 = post_t - to_t == T(0) ? T(1) : (t - to_t) / (post_t - to_t);
	const T a3 = lerp(to, post, f3);
	const T f4 = to_t - pre_t == T(0) ? T(0) : (t - pre_t) / (to_t - pre_t);
	const T b1 = lerp(a1, a2, f4);
	const T f5 = post_t == T(0) ? T(1) : t / post_t;
	const T b2 = lerp(a2, a3, f5);
	return lerp(b1, b2, f2);
}

/// Degrees to radians and back.
_FORCE_INLINE_ float deg_to_rad(float d) { return d * Math_DEG_TO_RAD; }
_FORCE_INLINE_ double deg_to_rad(double d) { return d * (Math_PI_DOUBLE / 180.0); }
_FORCE_INLINE_ float rad_to_deg(float r) { return r * Math_RAD_TO_DEG; }
_FORCE_INLINE_ double rad_to_deg(double r) { return r * (180.0 / Math_PI_DOUBLE); }

/// Easing curve: curve > 1 eases in, 0 < curve < 1 eases out, curve < 0 eases
/// in and out, 0 (or NaN) gives 0. x is clamped to [0, 1] first.
double ease(double x, double curve);

/// Number of decimals a range step implies, capped at 9; a step below 1e-13
/// (every negative step too) gives 16.
int step_decimals_capped(double step);

} // namespace Math
