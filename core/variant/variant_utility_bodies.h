#pragma once

// The bodies of the global utility functions, one plain function each, as
// the registration template (variant_utility_slot.h) reads them. "float"
// arguments and results are doubles and "int" ones `int64_t`, as in a
// `Variant`. Bodies that take any value report a bad type through the call
// error and, where scripts show it, leave an explanation in the result.

#include "core/object/object.h"
#include "core/templates/rid.h"
#include "core/variant/variant.h"

/// Pure math (`UTILITY_FUNC_TYPE_MATH`): variant_utility_math.cpp.
namespace UtilityMath {
double sin(double p_x);
double cos(double p_x);
double tan(double p_x);
double sinh(double p_x);
double cosh(double p_x);
double tanh(double p_x);
double asin(double p_x);
double acos(double p_x);
double atan(double p_x);
double atan2(double p_y, double p_x);
double asinh(double p_x);
double acosh(double p_x);
double atanh(double p_x);
double sqrt(double p_x);
double fmod(double p_x, double p_y);
double fposmod(double p_x, double p_y);
int64_t posmod(int64_t p_x, int64_t p_y);
Variant floor(const Variant &p_x, Callable::CallError &r_error);
double floorf(double p_x);
int64_t floori(double p_x);
Variant ceil(const Variant &p_x, Callable::CallError &r_error);
double ceilf(double p_x);
int64_t ceili(double p_x);
Variant round(const Variant &p_x, Callable::CallError &r_error);
double roundf(double p_x);
int64_t roundi(double p_x);
Variant abs(const Variant &p_x, Callable::CallError &r_error);
double absf(double p_x);
int64_t absi(int64_t p_x);
Variant sign(const Variant &p_x, Callable::CallError &r_error);
double signf(double p_x);
int64_t signi(int64_t p_x);
Variant snapped(const Variant &p_x, const Variant &p_step, Callable::CallError &r_error);
double snappedf(double p_x, double p_step);
int64_t snappedi(double p_x, int64_t p_step);
double pow(double p_base, double p_exp);
double log(double p_x);
double exp(double p_x);
bool is_nan(double p_x);
bool is_inf(double p_x);
bool is_equal_approx(double p_a, double p_b);
bool is_zero_approx(double p_x);
bool is_finite(double p_x);
double ease(double p_x, double p_curve);
int64_t step_decimals(double p_step);
Variant lerp(const Variant &p_from, const Variant &p_to, const Variant &p_weight, Callable::CallError &r_error);
double lerpf(double p_from, double p_to, double p_weight);
double cubic_interpolate(double p_from, double p_to, double p_pre, double p_post, double p_weight);
double cubic_interpolate_angle(double p_from, double p_to, double p_pre, double p_post, double p_weight);
double cubic_interpolate_in_time(double p_from, double p_to, double p_pre, double p_post, double p_weight,
		double p_to_t, double p_pre_t, double p_post_t);
double cubic_interpolate_angle_in_time(double p_from, double p_to, double p_pre, double p_post, double p_weight,
		double p_to_t, double p_pre_t, double p_post_t);
double bezier_interpolate(double p_start, double p_control_1, double p_control_2, double p_end, double p_t);
double bezier_derivative(double p_start, double p_control_1, double p_control_2, double p_end, double p_t);
double angle_difference(double p_from, double p_to);
double lerp_angle(double p_from, double p_to, double p_weight);
double inverse_lerp(double p_from, double p_to, double p_weight);
double remap(double p_value, double p_istart, double p_istop, double p_ostart, double p_ostop);
double smoothstep(double p_from, double p_to, double p_s);
double move_toward(double p_from, double p_to, double p_delta);
double rotate_toward(double p_from, double p_to, double p_delta);
double deg_to_rad(double p_deg);
double rad_to_deg(double p_rad);
double linear_to_db(double p_linear);
double db_to_linear(double p_db);
Variant wrap(const Variant &p_value, const Variant &p_min, const Variant &p_max, Callable::CallError &r_error);
int64_t wrapi(int64_t p_value, int64_t p_min, int64_t p_max);
double wrapf(double p_value, double p_min, double p_max);
Variant max(const Variant &p_a, const Variant &p_b, Callable::CallError &r_error);
int64_t maxi(int64_t p_a, int64_t p_b);
double maxf(double p_a, double p_b);
Variant min(const Variant &p_a, const Variant &p_b, Callable::CallError &r_error);
int64_t mini(int64_t p_a, int64_t p_b);
double minf(double p_a, double p_b);
Variant clamp(const Variant &p_value, const Variant &p_min, const Variant &p_max, Callable::CallError &r_error);
int64_t clampi(int64_t p_value, int64_t p_min, int64_t p_max);
double clampf(double p_value, double p_min, double p_max);
int64_t nearest_po2(int64_t p_value);
double pingpong(double p_value, double p_length);
} // namespace UtilityMath

/// The global random generator (`UTILITY_FUNC_TYPE_RANDOM`):
/// variant_utility_random.cpp. Every draw holds the generator's lock
/// (core/math/random_global), so any thread may call them.
namespace UtilityRandom {
void randomize();
int64_t randi();
double randf();
int64_t randi_range(int64_t p_from, int64_t p_to);
double randf_range(double p_from, double p_to);
double randfn(double p_mean, double p_deviation);
void seed(int64_t p_seed);
PackedInt64Array rand_from_seed(int64_t p_seed);
} // namespace UtilityRandom

/// Printing, conversion, types and objects (`UTILITY_FUNC_TYPE_GENERAL`):
/// variant_utility_general.cpp.
namespace UtilityGeneral {
Variant weakref(const Variant &p_object, Callable::CallError &r_error);
int64_t type_of(const Variant &p_value);
Variant type_convert(const Variant &p_value, int64_t p_type);
String str(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
String error_string(int64_t p_error);
String type_string(int64_t p_type);
void print(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
void print_rich(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
void printerr(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
void printt(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
void prints(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
void printraw(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
void print_verbose(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
void push_error(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
void push_warning(const Variant **p_args, int p_argcount, Callable::CallError &r_error);
String var_to_str(const Variant &p_value);
Variant str_to_var(const String &p_text);
PackedByteArray var_to_bytes(const Variant &p_value);
Variant bytes_to_var(const PackedByteArray &p_bytes);
PackedByteArray var_to_bytes_with_objects(const Variant &p_value);
Variant bytes_to_var_with_objects(const PackedByteArray &p_bytes);
int64_t hash(const Variant &p_value);
Object *instance_from_id(int64_t p_id);
bool is_instance_id_valid(int64_t p_id);
bool is_instance_valid(const Variant &p_instance);
int64_t rid_allocate_id();
::RID rid_from_int64(int64_t p_base);
bool is_same(const Variant &p_a, const Variant &p_b);
} // namespace UtilityGeneral
