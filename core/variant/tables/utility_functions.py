"""The global utility functions of `Variant`, in registration order.

Each row is (name, kind, body, return type, arguments), where
- name is the public name scripts call (a leading "_" would be dropped by
  the registration, so rows give the plain name);
- kind is "math", "random" or "general" (`Variant::UtilityFunctionType`);
- body is the C++ function that implements it, declared in
  core/variant/variant_utility_bodies.h; its signature must agree with the
  row (the golden test compares the registry, built from the signature,
  with these rows);
- return type is a `Variant::Type` name, "VARIANT" for any value, or
  "VOID" for no value;
- arguments is a list of (name, type) with the same type names ("VARIANT"
  meaning any value), or VARARG for a function that takes any number of
  `Variant` arguments.

scripts/generate_variant_utility.py turns these rows into the registration
code and the golden test table.
"""

VARARG = "..."

F = "FLOAT"
I = "INT"
V = "VARIANT"


def floats(*names):
    return [(n, F) for n in names]


MATH = [
    ("sin", "UtilityMath::sin", F, floats("angle_rad")),
    ("cos", "UtilityMath::cos", F, floats("angle_rad")),
    ("tan", "UtilityMath::tan", F, floats("angle_rad")),
    ("sinh", "UtilityMath::sinh", F, floats("x")),
    ("cosh", "UtilityMath::cosh", F, floats("x")),
    ("tanh", "UtilityMath::tanh", F, floats("x")),
    ("asin", "UtilityMath::asin", F, floats("x")),
    ("acos", "UtilityMath::acos", F, floats("x")),
    ("atan", "UtilityMath::atan", F, floats("x")),
    ("atan2", "UtilityMath::atan2", F, floats("y", "x")),
    ("asinh", "UtilityMath::asinh", F, floats("x")),
    ("acosh", "UtilityMath::acosh", F, floats("x")),
    ("atanh", "UtilityMath::atanh", F, floats("x")),
    ("sqrt", "UtilityMath::sqrt", F, floats("x")),
    ("fmod", "UtilityMath::fmod", F, floats("x", "y")),
    ("fposmod", "UtilityMath::fposmod", F, floats("x", "y")),
    ("posmod", "UtilityMath::posmod", I, [("x", I), ("y", I)]),
    ("floor", "UtilityMath::floor", V, [("x", V)]),
    ("floorf", "UtilityMath::floorf", F, floats("x")),
    ("floori", "UtilityMath::floori", I, floats("x")),
    ("ceil", "UtilityMath::ceil", V, [("x", V)]),
    ("ceilf", "UtilityMath::ceilf", F, floats("x")),
    ("ceili", "UtilityMath::ceili", I, floats("x")),
    ("round", "UtilityMath::round", V, [("x", V)]),
    ("roundf", "UtilityMath::roundf", F, floats("x")),
    ("roundi", "UtilityMath::roundi", I, floats("x")),
    ("abs", "UtilityMath::abs", V, [("x", V)]),
    ("absf", "UtilityMath::absf", F, floats("x")),
    ("absi", "UtilityMath::absi", I, [("x", I)]),
    ("sign", "UtilityMath::sign", V, [("x", V)]),
    ("signf", "UtilityMath::signf", F, floats("x")),
    ("signi", "UtilityMath::signi", I, [("x", I)]),
    ("snapped", "UtilityMath::snapped", V, [("x", V), ("step", V)]),
    ("snappedf", "UtilityMath::snappedf", F, floats("x", "step")),
    ("snappedi", "UtilityMath::snappedi", I, [("x", F), ("step", I)]),
    ("pow", "UtilityMath::pow", F, floats("base", "exp")),
    ("log", "UtilityMath::log", F, floats("x")),
    ("exp", "UtilityMath::exp", F, floats("x")),
    ("is_nan", "UtilityMath::is_nan", "BOOL", floats("x")),
    ("is_inf", "UtilityMath::is_inf", "BOOL", floats("x")),
    ("is_equal_approx", "UtilityMath::is_equal_approx", "BOOL", floats("a", "b")),
    ("is_zero_approx", "UtilityMath::is_zero_approx", "BOOL", floats("x")),
    ("is_finite", "UtilityMath::is_finite", "BOOL", floats("x")),
    ("ease", "UtilityMath::ease", F, floats("x", "curve")),
    ("step_decimals", "UtilityMath::step_decimals", I, floats("x")),
    ("lerp", "UtilityMath::lerp", V, [("from", V), ("to", V), ("weight", V)]),
    ("lerpf", "UtilityMath::lerpf", F, floats("from", "to", "weight")),
    ("cubic_interpolate", "UtilityMath::cubic_interpolate", F, floats("from", "to", "pre", "post", "weight")),
    ("cubic_interpolate_angle", "UtilityMath::cubic_interpolate_angle", F, floats("from", "to", "pre", "post", "weight")),
    ("cubic_interpolate_in_time", "UtilityMath::cubic_interpolate_in_time", F,
     floats("from", "to", "pre", "post", "weight", "to_t", "pre_t", "post_t")),
    ("cubic_interpolate_angle_in_time", "UtilityMath::cubic_interpolate_angle_in_time", F,
     floats("from", "to", "pre", "post", "weight", "to_t", "pre_t", "post_t")),
    ("bezier_interpolate", "UtilityMath::bezier_interpolate", F, floats("start", "control_1", "control_2", "end", "t")),
    ("bezier_derivative", "UtilityMath::bezier_derivative", F, floats("start", "control_1", "control_2", "end", "t")),
    ("angle_difference", "UtilityMath::angle_difference", F, floats("from", "to")),
    ("lerp_angle", "UtilityMath::lerp_angle", F, floats("from", "to", "weight")),
    ("inverse_lerp", "UtilityMath::inverse_lerp", F, floats("from", "to", "weight")),
    ("remap", "UtilityMath::remap", F, floats("value", "istart", "istop", "ostart", "ostop")),
    ("smoothstep", "UtilityMath::smoothstep", F, floats("from", "to", "x")),
    ("move_toward", "UtilityMath::move_toward", F, floats("from", "to", "delta")),
    ("rotate_toward", "UtilityMath::rotate_toward", F, floats("from", "to", "delta")),
    ("deg_to_rad", "UtilityMath::deg_to_rad", F, floats("deg")),
    ("rad_to_deg", "UtilityMath::rad_to_deg", F, floats("rad")),
    ("linear_to_db", "UtilityMath::linear_to_db", F, floats("lin")),
    ("db_to_linear", "UtilityMath::db_to_linear", F, floats("db")),
    ("wrap", "UtilityMath::wrap", V, [("value", V), ("min", V), ("max", V)]),
    ("wrapi", "UtilityMath::wrapi", I, [("value", I), ("min", I), ("max", I)]),
    ("wrapf", "UtilityMath::wrapf", F, floats("value", "min", "max")),
    ("max", "UtilityMath::max", V, [("a", V), ("b", V)]),
    ("maxi", "UtilityMath::maxi", I, [("a", I), ("b", I)]),
    ("maxf", "UtilityMath::maxf", F, floats("a", "b")),
    ("min", "UtilityMath::min", V, [("a", V), ("b", V)]),
    ("mini", "UtilityMath::mini", I, [("a", I), ("b", I)]),
    ("minf", "UtilityMath::minf", F, floats("a", "b")),
    ("clamp", "UtilityMath::clamp", V, [("value", V), ("min", V), ("max", V)]),
    ("clampi", "UtilityMath::clampi", I, [("value", I), ("min", I), ("max", I)]),
    ("clampf", "UtilityMath::clampf", F, floats("value", "min", "max")),
    ("nearest_po2", "UtilityMath::nearest_po2", I, [("value", I)]),
    ("pingpong", "UtilityMath::pingpong", F, floats("value", "length")),
]

RANDOM = [
    ("randomize", "UtilityRandom::randomize", "VOID", []),
    ("randi", "UtilityRandom::randi", I, []),
    ("randf", "UtilityRandom::randf", F, []),
    ("randi_range", "UtilityRandom::randi_range", I, [("from", I), ("to", I)]),
    ("randf_range", "UtilityRandom::randf_range", F, floats("from", "to")),
    ("randfn", "UtilityRandom::randfn", F, floats("mean", "deviation")),
    ("seed", "UtilityRandom::seed", "VOID", [("base", I)]),
    ("rand_from_seed", "UtilityRandom::rand_from_seed", "PACKED_INT64_ARRAY", [("seed", I)]),
]

GENERAL = [
    ("weakref", "UtilityGeneral::weakref", V, [("obj", V)]),
    ("typeof", "UtilityGeneral::type_of", I, [("variable", V)]),
    ("type_convert", "UtilityGeneral::type_convert", V, [("variant", V), ("type", I)]),
    ("str", "UtilityGeneral::str", "STRING", VARARG),
    ("error_string", "UtilityGeneral::error_string", "STRING", [("error", I)]),
    ("type_string", "UtilityGeneral::type_string", "STRING", [("type", I)]),
    ("print", "UtilityGeneral::print", "VOID", VARARG),
    ("print_rich", "UtilityGeneral::print_rich", "VOID", VARARG),
    ("printerr", "UtilityGeneral::printerr", "VOID", VARARG),
    ("printt", "UtilityGeneral::printt", "VOID", VARARG),
    ("prints", "UtilityGeneral::prints", "VOID", VARARG),
    ("printraw", "UtilityGeneral::printraw", "VOID", VARARG),
    ("print_verbose", "UtilityGeneral::print_verbose", "VOID", VARARG),
    ("push_error", "UtilityGeneral::push_error", "VOID", VARARG),
    ("push_warning", "UtilityGeneral::push_warning", "VOID", VARARG),
    ("var_to_str", "UtilityGeneral::var_to_str", "STRING", [("variable", V)]),
    ("str_to_var", "UtilityGeneral::str_to_var", V, [("string", "STRING")]),
    ("var_to_bytes", "UtilityGeneral::var_to_bytes", "PACKED_BYTE_ARRAY", [("variable", V)]),
    ("bytes_to_var", "UtilityGeneral::bytes_to_var", V, [("bytes", "PACKED_BYTE_ARRAY")]),
    ("var_to_bytes_with_objects", "UtilityGeneral::var_to_bytes_with_objects", "PACKED_BYTE_ARRAY", [("variable", V)]),
    ("bytes_to_var_with_objects", "UtilityGeneral::bytes_to_var_with_objects", V, [("bytes", "PACKED_BYTE_ARRAY")]),
    ("hash", "UtilityGeneral::hash", I, [("variable", V)]),
    ("instance_from_id", "UtilityGeneral::instance_from_id", "OBJECT", [("instance_id", I)]),
    ("is_instance_id_valid", "UtilityGeneral::is_instance_id_valid", "BOOL", [("id", I)]),
    ("is_instance_valid", "UtilityGeneral::is_instance_valid", "BOOL", [("instance", V)]),
    ("rid_allocate_id", "UtilityGeneral::rid_allocate_id", I, []),
    ("rid_from_int64", "UtilityGeneral::rid_from_int64", "RID", [("base", I)]),
    ("is_same", "UtilityGeneral::is_same", "BOOL", [("a", V), ("b", V)]),
]


def rows():
    """Every row as (name, kind, body, return type, arguments), in registration order."""
    out = []
    for kind, group in (("math", MATH), ("random", RANDOM), ("general", GENERAL)):
        for name, body, ret, args in group:
            out.append((name, kind, body, ret, args))
    return out
