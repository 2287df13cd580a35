// Bodies of the math utility functions. Scalars work in double precision
// (a script float is a double); the vector forms of the `Variant`-typed
// functions use the vectors' own single-precision operations.

#include "core/math/math_funcs.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/variant/variant_utility_bodies.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr double TAU = 6.283185307179586;
constexpr double PI = 3.141592653589793;

/// The text `sign` and its kin leave in the result for a value that is not a
/// number or a vector.
String numeric_argument_message(const char *p_argument) {
	return String("Argument \"") + p_argument +
			"\" must be \"int\", \"float\", \"Vector2\", \"Vector2i\", \"Vector3\", \"Vector3i\", \"Vector4\", or \"Vector4i\".";
}

/// Sets the invalid-argument error (expected any value) and gives the text.
Variant numeric_argument_error(int p_argument, const char *p_name, Callable::CallError &r_error) {
	r_error.error = Callable::CallError::CALL_ERROR_INVALID_ARGUMENT;
	r_error.argument = p_argument;
	r_error.expected = Variant::NIL;
	return numeric_argument_message(p_name);
}

bool is_number(Variant::Type p_type) {
	return p_type == Variant::INT || p_type == Variant::FLOAT;
}

/// Applies `p_float` to a float vector per component and `p_int` to an int
/// one, through the vectors' own operations; numbers go through `p_f64` /
/// `p_i64`. Anything else is an invalid argument.
template <class FloatOp, class IntOp, class VectorOp, class IntVectorOp>
Variant per_numeric_type(const Variant &p_x, FloatOp p_f64, IntOp p_i64, VectorOp p_vec, IntVectorOp p_ivec, Callable::CallError &r_error) {
	switch (p_x.get_type()) {
		case Variant::INT:
			return p_i64(int64_t(p_x));
		case Variant::FLOAT:
			return p_f64(double(p_x));
		case Variant::VECTOR2:
			return p_vec(Vector2(p_x));
		case Variant::VECTOR3:
			return p_vec(Vector3(p_x));
		case Variant::VECTOR4:
			return p_vec(Vector4(p_x));
		case Variant::VECTOR2I:
			return p_ivec(Vector2i(p_x));
		case Variant::VECTOR3I:
			return p_ivec(Vector3i(p_x));
		case Variant::VECTOR4I:
			return p_ivec(Vector4i(p_x));
		default:
			return numeric_argument_error(0, "x", r_error);
	}
}

/// Integer add and subtract that wrap instead of overflowing.
int64_t wrapping_add(int64_t p_a, int64_t p_b) {
	return int64_t(uint64_t(p_a) + uint64_t(p_b));
}
int64_t wrapping_sub(int64_t p_a, int64_t p_b) {
	return int64_t(uint64_t(p_a) - uint64_t(p_b));
}

} // namespace

namespace UtilityMath {

double sin(double p_x) { return ::sin(p_x); }
double cos(double p_x) { return ::cos(p_x); }
double tan(double p_x) { return ::tan(p_x); }
double sinh(double p_x) { return ::sinh(p_x); }
double cosh(double p_x) { return ::cosh(p_x); }
double tanh(double p_x) { return ::tanh(p_x); }
double asin(double p_x) { return Math::asin(p_x); }
double acos(double p_x) { return Math::acos(p_x); }
double atan(double p_x) { return ::atan(p_x); }
double atan2(double p_y, double p_x) { return ::atan2(p_y, p_x); }
double asinh(double p_x) { return ::asinh(p_x); }
double acosh(double p_x) { return ::acosh(p_x); }
double atanh(double p_x) { return ::atanh(p_x); }
double sqrt(double p_x) { return ::sqrt(p_x); }
double fmod(double p_x, double p_y) { return ::fmod(p_x, p_y); }
double fposmod(double p_x, double p_y) { return Math::fposmod(p_x, p_y); }
int64_t posmod(int64_t p_x, int64_t p_y) { return Math::posmod(p_x, p_y); }

Variant floor(const Variant &p_x, Callable::CallError &r_error) {
	return per_numeric_type(
			p_x, [](double v) { return Variant(::floor(v)); }, [](int64_t v) { return Variant(v); },
			[](const auto &v) { return Variant(v.floor()); }, [](const auto &v) { return Variant(v); }, r_error);
}
double floorf(double p_x) { return ::floor(p_x); }
int64_t floori(double p_x) { return Math::to_int64(::floor(p_x)); }

Variant ceil(const Variant &p_x, Callable::CallError &r_error) {
	return per_numeric_type(
			p_x, [](double v) { return Variant(::ceil(v)); }, [](int64_t v) { return Variant(v); },
			[](const auto &v) { return Variant(v.ceil()); }, [](const auto &v) { return Variant(v); }, r_error);
}
double ceilf(double p_x) { return ::ceil(p_x); }
int64_t ceili(double p_x) { return Math::to_int64(::ceil(p_x)); }

Variant round(const Variant &p_x, Callable::CallError &r_error) {
	return per_numeric_type(
			p_x, [](double v) { return Variant(::round(v)); }, [](int64_t v) { return Variant(v); },
			[](const auto &v) { return Variant(v.round()); }, [](const auto &v) { return Variant(v); }, r_error);
}
double roundf(double p_x) { return ::round(p_x); }
int64_t roundi(double p_x) { return Math::to_int64(::round(p_x)); }

Variant abs(const Variant &p_x, Callable::CallError &r_error) {
	return per_numeric_type(
			p_x, [](double v) { return Variant(::fabs(v)); }, [](int64_t v) { return Variant(absi(v)); },
			[](const auto &v) { return Variant(v.abs()); }, [](const auto &v) { return Variant(v.abs()); }, r_error);
}
double absf(double p_x) { return ::fabs(p_x); }
int64_t absi(int64_t p_x) {
	// Negated in unsigned arithmetic: the most negative value stays itself
	// instead of overflowing.
	return p_x < 0 ? int64_t(0 - uint64_t(p_x)) : p_x;
}

Variant sign(const Variant &p_x, Callable::CallError &r_error) {
	return per_numeric_type(
			p_x, [](double v) { return Variant(signf(v)); }, [](int64_t v) { return Variant(signi(v)); },
			[](const auto &v) { return Variant(v.sign()); }, [](const auto &v) { return Variant(v.sign()); }, r_error);
}
double signf(double p_x) { return p_x > 0.0 ? 1.0 : (p_x < 0.0 ? -1.0 : 0.0); }
int64_t signi(int64_t p_x) { return p_x > 0 ? 1 : (p_x < 0 ? -1 : 0); }

Variant snapped(const Variant &p_x, const Variant &p_step, Callable::CallError &r_error) {
	const Variant::Type type = p_x.get_type();
	if (type == Variant::INT && p_step.get_type() == Variant::INT) {
		const int64_t step = int64_t(p_step);
		return step == 0 ? int64_t(p_x) : Math::to_int64(Math::snapped(double(int64_t(p_x)), double(step)));
	}
	if (is_number(type) && is_number(p_step.get_type())) {
		return Math::snapped(double(p_x), double(p_step));
	}
	if (type != p_step.get_type()) {
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_ARGUMENT;
		r_error.argument = 1;
		r_error.expected = type;
		return String("Argument \"step\" must be the same type as \"x\".");
	}
	switch (type) {
		case Variant::VECTOR2:
			return Vector2(p_x).snapped(Vector2(p_step));
		case Variant::VECTOR3:
			return Vector3(p_x).snapped(Vector3(p_step));
		case Variant::VECTOR4:
			return Vector4(p_x).snapped(Vector4(p_step));
		case Variant::VECTOR2I:
			return Vector2i(p_x).snapped(Vector2i(p_step));
		case Variant::VECTOR3I:
			return Vector3i(p_x).snapped(Vector3i(p_step));
		case Variant::VECTOR4I:
			return Vector4i(p_x).snapped(Vector4i(p_step));
		default:
			return numeric_argument_error(0, "x", r_error);
	}
}
double snappedf(double p_x, double p_step) { return Math::snapped(p_x, p_step); }
int64_t snappedi(double p_x, int64_t p_step) {
	return p_step == 0 ? Math::to_int64(p_x) : Math::to_int64(Math::snapped(p_x, double(p_step)));
}

double pow(double p_base, double p_exp) { return ::pow(p_base, p_exp); }
double log(double p_x) { return ::log(p_x); }
double exp(double p_x) { return ::exp(p_x); }
bool is_nan(double p_x) { return p_x != p_x; }
bool is_inf(double p_x) { return ::fabs(p_x) > DBL_MAX; }
bool is_equal_approx(double p_a, double p_b) { return Math::is_equal_approx(p_a, p_b); }
bool is_zero_approx(double p_x) { return ::fabs(p_x) < 0.00001; }
bool is_finite(double p_x) { return ::fabs(p_x) <= DBL_MAX; }
double ease(double p_x, double p_curve) { return Math::ease(p_x, p_curve); }

int64_t step_decimals(double p_step) {
	// Looked at in single precision, so that 0.1 counts as one decimal.
	static constexpr double thresholds[10] = {
		0.9999, 0.09999, 0.009999, 0.0009999, 0.00009999, 0.000009999, 0.0000009999, 0.00000009999,
		0.000000009999, 0.0000000009999
	};
	double value = ::fabs(double(float(p_step)));
	value -= double(Math::to_int32(value));
	for (int i = 0; i < 10; i++) {
		if (value >= thresholds[i]) {
			return i;
		}
	}
	return 0;
}

Variant lerp(const Variant &p_from, const Variant &p_to, const Variant &p_weight, Callable::CallError &r_error) {
	const Variant::Type type = p_from.get_type();
	if (is_number(type) && is_number(p_to.get_type())) {
		return lerpf(double(p_from), double(p_to), double(p_weight));
	}
	if (type != p_to.get_type()) {
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_ARGUMENT;
		r_error.argument = 1;
		r_error.expected = type;
		return String("Argument \"to\" must be the same type as \"from\".");
	}
	const float weight = float(double(p_weight));
	switch (type) {
		case Variant::VECTOR2:
			return Vector2(p_from).lerp(Vector2(p_to), weight);
		case Variant::VECTOR3:
			return Vector3(p_from).lerp(Vector3(p_to), weight);
		case Variant::VECTOR4:
			return Vector4(p_from).lerp(Vector4(p_to), weight);
		case Variant::COLOR:
			return Color(p_from).lerp(Color(p_to), weight);
		default:
			r_error.error = Callable::CallError::CALL_ERROR_INVALID_ARGUMENT;
			r_error.argument = 0;
			r_error.expected = Variant::NIL;
			return String("Argument \"from\" must be \"int\", \"float\", \"Vector2\", \"Vector3\", \"Vector4\", or \"Color\".");
	}
}
double lerpf(double p_from, double p_to, double p_weight) { return p_from + (p_to - p_from) * p_weight; }

double cubic_interpolate(double p_from, double p_to, double p_pre, double p_post, double p_weight) {
	return Math::cubic_interpolate(p_from, p_to, p_pre, p_post, p_weight);
}

namespace {
/// Moves the three other keys to within half a turn of their neighbours so
/// the curve takes the short way round.
struct UnwrappedAngles {
	double from, to, pre, post;
	UnwrappedAngles(double p_from, double p_to, double p_pre, double p_post) {
		from = ::fmod(p_from, TAU);
		const double pre_diff = ::fmod(p_pre - from, TAU);
		pre = from + ::fmod(2.0 * pre_diff, TAU) - pre_diff;
		const double to_diff = ::fmod(p_to - from, TAU);
		to = from + ::fmod(2.0 * to_diff, TAU) - to_diff;
		const double post_diff = ::fmod(p_post - to, TAU);
		post = to + ::fmod(2.0 * post_diff, TAU) - post_diff;
	}
};
} // namespace

double cubic_interpolate_angle(double p_from, double p_to, double p_pre, double p_post, double p_weight) {
	const UnwrappedAngles a(p_from, p_to, p_pre, p_post);
	return Math::cubic_interpolate(a.from, a.to, a.pre, a.post, p_weight);
}

double cubic_interpolate_in_time(double p_from, double p_to, double p_pre, double p_post, double p_weight,
		double p_to_t, double p_pre_t, double p_post_t) {
	return Math::cubic_interpolate_in_time(p_from, p_to, p_pre, p_post, p_weight, p_to_t, p_pre_t, p_post_t);
}

double cubic_interpolate_angle_in_time(double p_from, double p_to, double p_pre, double p_post, double p_weight,
		double p_to_t, double p_pre_t, double p_post_t) {
	const UnwrappedAngles a(p_from, p_to, p_pre, p_post);
	return Math::cubic_interpolate_in_time(a.from, a.to, a.pre, a.post, p_weight, p_to_t, p_pre_t, p_post_t);
}

double bezier_interpolate(double p_start, double p_control_1, double p_control_2, double p_end, double p_t) {
	const double omt = 1.0 - p_t;
	const double omt2 = omt * omt;
	const double omt3 = omt2 * omt;
	const double t2 = p_t * p_t;
	const double t3 = t2 * p_t;
	return p_start * omt3 + p_control_1 * omt2 * p_t * 3.0 + p_control_2 * omt * t2 * 3.0 + p_end * t3;
}

double bezier_derivative(double p_start, double p_control_1, double p_control_2, double p_end, double p_t) {
	const double omt = 1.0 - p_t;
	const double omt2 = omt * omt;
	const double t2 = p_t * p_t;
	return (p_control_1 - p_start) * 3.0 * omt2 + (p_control_2 - p_control_1) * 6.0 * omt * p_t + (p_end - p_control_2) * 3.0 * t2;
}

double angle_difference(double p_from, double p_to) {
	const double difference = ::fmod(p_to - p_from, TAU);
	return ::fmod(2.0 * difference, TAU) - difference;
}

double lerp_angle(double p_from, double p_to, double p_weight) {
	return p_from + angle_difference(p_from, p_to) * p_weight;
}

double inverse_lerp(double p_from, double p_to, double p_weight) { return (p_weight - p_from) / (p_to - p_from); }

double remap(double p_value, double p_istart, double p_istop, double p_ostart, double p_ostop) {
	return (p_value - p_istart) / (p_istop - p_istart) * (p_ostop - p_ostart) + p_ostart;
}

double smoothstep(double p_from, double p_to, double p_s) {
	if (is_equal_approx(p_from, p_to)) {
		// Equal edges make a hard step whose direction follows the edges.
		if (p_from <= p_to) {
			return p_s <= p_from ? 0.0 : 1.0;
		}
		return p_s <= p_to ? 1.0 : 0.0;
	}
	double t = (p_s - p_from) / (p_to - p_from);
	// Written so that a NaN t stays NaN.
	t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
	return t * t * (3.0 - 2.0 * t);
}

double move_toward(double p_from, double p_to, double p_delta) {
	if (p_delta >= ::fabs(p_to - p_from)) {
		return p_to;
	}
	if (p_to > p_from) {
		return p_from + p_delta;
	}
	if (p_to < p_from) {
		return p_from - p_delta;
	}
	return p_from + 0.0 * p_delta;
}

double rotate_toward(double p_from, double p_to, double p_delta) {
	// Turns the short way by at most delta, never past the target; a negative
	// delta turns away, at most until facing the opposite direction.
	const double difference = angle_difference(p_from, p_to);
	const double abs_difference = ::fabs(difference);
	double step = p_delta;
	if (step < abs_difference - PI) {
		step = abs_difference - PI;
	}
	if (step > abs_difference) {
		step = abs_difference;
	}
	return p_from + step * (difference >= 0.0 ? 1.0 : -1.0);
}

double deg_to_rad(double p_deg) { return p_deg * 0.017453292519943295; }
double rad_to_deg(double p_rad) { return p_rad * 57.29577951308232; }
double linear_to_db(double p_linear) { return ::log(p_linear) * 8.6858896380650365; }
double db_to_linear(double p_db) { return ::exp(p_db * 0.11512925464970228); }

Variant wrap(const Variant &p_value, const Variant &p_min, const Variant &p_max, Callable::CallError &r_error) {
	const Variant::Type type = p_value.get_type();
	if (type == Variant::INT && p_min.get_type() == Variant::INT && p_max.get_type() == Variant::INT) {
		return wrapi(int64_t(p_value), int64_t(p_min), int64_t(p_max));
	}
	if (is_number(type) && is_number(p_min.get_type()) && is_number(p_max.get_type())) {
		return wrapf(double(p_value), double(p_min), double(p_max));
	}
	r_error.error = Callable::CallError::CALL_ERROR_INVALID_ARGUMENT;
	r_error.argument = is_number(type) ? (is_number(p_min.get_type()) ? 2 : 1) : 0;
	r_error.expected = Variant::FLOAT;
	return String("Arguments of wrap() must be \"int\" or \"float\".");
}

int64_t wrapi(int64_t p_value, int64_t p_min, int64_t p_max) {
	const int64_t range = wrapping_sub(p_max, p_min);
	if (range == 0) {
		return p_min;
	}
	if (range == -1) {
		// Every remainder by -1 is 0; dividing the most negative value by -1
		// would trap.
		return p_min;
	}
	const int64_t offset = wrapping_sub(p_value, p_min) % range;
	return wrapping_add(p_min, wrapping_add(range, offset) % range);
}

double wrapf(double p_value, double p_min, double p_max) { return Math::wrapf(p_value, p_min, p_max); }

Variant max(const Variant &p_a, const Variant &p_b, Callable::CallError &r_error) {
	if (p_a.get_type() == Variant::INT && p_b.get_type() == Variant::INT) {
		return maxi(int64_t(p_a), int64_t(p_b));
	}
	if (is_number(p_a.get_type()) && is_number(p_b.get_type())) {
		return maxf(double(p_a), double(p_b));
	}
	r_error.error = Callable::CallError::CALL_ERROR_INVALID_ARGUMENT;
	r_error.argument = is_number(p_a.get_type()) ? 1 : 0;
	r_error.expected = Variant::FLOAT;
	return String("Arguments of max() must be \"int\" or \"float\".");
}
int64_t maxi(int64_t p_a, int64_t p_b) { return p_a > p_b ? p_a : p_b; }
double maxf(double p_a, double p_b) { return p_a > p_b ? p_a : p_b; }

Variant min(const Variant &p_a, const Variant &p_b, Callable::CallError &r_error) {
	if (p_a.get_type() == Variant::INT && p_b.get_type() == Variant::INT) {
		return mini(int64_t(p_a), int64_t(p_b));
	}
	if (is_number(p_a.get_type()) && is_number(p_b.get_type())) {
		return minf(double(p_a), double(p_b));
	}
	r_error.error = Callable::CallError::CALL_ERROR_INVALID_ARGUMENT;
	r_error.argument = is_number(p_a.get_type()) ? 1 : 0;
	r_error.expected = Variant::FLOAT;
	return String("Arguments of min() must be \"int\" or \"float\".");
}
int64_t mini(int64_t p_a, int64_t p_b) { return p_a < p_b ? p_a : p_b; }
double minf(double p_a, double p_b) { return p_a < p_b ? p_a : p_b; }

Variant clamp(const Variant &p_value, const Variant &p_min, const Variant &p_max, Callable::CallError &r_error) {
	const Variant::Type type = p_value.get_type();
	if (type == Variant::INT && p_min.get_type() == Variant::INT && p_max.get_type() == Variant::INT) {
		return clampi(int64_t(p_value), int64_t(p_min), int64_t(p_max));
	}
	if (is_number(type) && is_number(p_min.get_type()) && is_number(p_max.get_type())) {
		return clampf(double(p_value), double(p_min), double(p_max));
	}
	if (type == p_min.get_type() && type == p_max.get_type()) {
		switch (type) {
			case Variant::VECTOR2:
				return Vector2(p_value).clamp(Vector2(p_min), Vector2(p_max));
			case Variant::VECTOR3:
				return Vector3(p_value).clamp(Vector3(p_min), Vector3(p_max));
			case Variant::VECTOR4:
				return Vector4(p_value).clamp(Vector4(p_min), Vector4(p_max));
			case Variant::VECTOR2I:
				return Vector2i(p_value).clamp(Vector2i(p_min), Vector2i(p_max));
			case Variant::VECTOR3I:
				return Vector3i(p_value).clamp(Vector3i(p_min), Vector3i(p_max));
			case Variant::VECTOR4I:
				return Vector4i(p_value).clamp(Vector4i(p_min), Vector4i(p_max));
			case Variant::COLOR:
				return Color(p_value).clamp(Color(p_min), Color(p_max));
			default:
				break;
		}
	}
	r_error.error = Callable::CallError::CALL_ERROR_INVALID_ARGUMENT;
	r_error.argument = 0;
	r_error.expected = Variant::NIL;
	return String("Arguments of clamp() must be numbers, or vectors or colors of one type.");
}
int64_t clampi(int64_t p_value, int64_t p_min, int64_t p_max) {
	if (p_value < p_min) {
		return p_min;
	}
	return p_value < p_max ? p_value : p_max;
}
double clampf(double p_value, double p_min, double p_max) {
	if (p_value < p_min) {
		return p_min;
	}
	return p_max < p_value ? p_max : p_value;
}

int64_t nearest_po2(int64_t p_value) {
	uint64_t v = uint64_t(p_value) - 1;
	v |= v >> 1;
	v |= v >> 2;
	v |= v >> 4;
	v |= v >> 8;
	v |= v >> 16;
	v |= v >> 32;
	return int64_t(v + 1);
}

double pingpong(double p_value, double p_length) {
	if (p_length == 0.0) {
		return 0.0;
	}
	const double cycle = (p_value - p_length) / (p_length * 2.0);
	return ::fabs((cycle - ::floor(cycle)) * p_length * 2.0 - p_length);
}

} // namespace UtilityMath
