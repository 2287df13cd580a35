#include "core/error/error_list.h"
#include "core/math/random_global.h"
#include "core/math/random_pcg.h"
#include "core/object/property_info.h"
#include "core/object/ref_counted.h"
#include "core/templates/list.h"
#include "core/templates/rid_owner.h"
#include "core/variant/variant.h"
#include "core/variant/variant_utility_slot.h"
#include "tests/core/error_capture.h"
#include "tests/core/object/object_test_classes.h"
#include "tests/core/variant/variant_tables_environment.h"
#include "tests/core/variant/variant_utility_rows.gen.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace {

constexpr int ROW_COUNT = int(sizeof(UTILITY_ROWS) / sizeof(UTILITY_ROWS[0]));

Variant call(const char *p_name, std::initializer_list<Variant> p_args, Callable::CallError *r_error = nullptr) {
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	Variant result;
	Callable::CallError error;
	Variant::call_utility_function(StringName(p_name), &result, pointers.data(), int(pointers.size()), error);
	if (r_error != nullptr) {
		*r_error = error;
	} else {
		EXPECT_EQ(error.error, Callable::CallError::CALL_OK) << p_name;
	}
	return result;
}

/// Raw storage for one pointer-call argument or result of any declared type.
struct RawValue {
	double f = 0.0;
	int64_t i = 0;
	bool b = false;
	String s;
	Variant v;
	PackedByteArray bytes;
	PackedInt64Array ints;
	Object *object = nullptr;
	::RID rid;

	void *address(int p_type) {
		switch (p_type) {
			case Variant::FLOAT:
				return &f;
			case Variant::INT:
				return &i;
			case Variant::BOOL:
				return &b;
			case Variant::STRING:
				return &s;
			case Variant::PACKED_BYTE_ARRAY:
				return &bytes;
			case Variant::PACKED_INT64_ARRAY:
				return &ints;
			case Variant::OBJECT:
				return &object;
			case Variant::RID:
				return &rid;
			default:
				return &v;
		}
	}
	void load(int p_type, const Variant &p_value) {
		f = double(p_value);
		i = int64_t(p_value);
		s = p_value.get_type() == Variant::STRING ? String(p_value) : String();
		bytes = PackedByteArray(p_value);
		v = p_value;
		(void)p_type;
	}
	Variant read(int p_type) const {
		switch (p_type) {
			case Variant::FLOAT:
				return f;
			case Variant::INT:
				return i;
			case Variant::BOOL:
				return b;
			case Variant::STRING:
				return s;
			case Variant::PACKED_BYTE_ARRAY:
				return bytes;
			case Variant::PACKED_INT64_ARRAY:
				return ints;
			case Variant::OBJECT:
				return Variant(object);
			case Variant::RID:
				return rid;
			default:
				return v;
		}
	}
};

/// A sample argument of the declared type for the three-form comparison.
Variant sample_argument(const UtilityRow &p_row, int p_index) {
	switch (p_row.arg_types[p_index]) {
		case Variant::FLOAT:
			return 0.75 + p_index * 0.5;
		case Variant::INT:
			return int64_t(3 + p_index);
		case Variant::STRING:
			return String("Vector2(1, 2)");
		case Variant::PACKED_BYTE_ARRAY:
			return PackedByteArray();
		default:
			return 2.5 + p_index;
	}
}

/// Functions whose result differs between calls by design, or that only
/// report: they are called, but their three results are not compared.
bool result_varies(const char *p_name) {
	static const char *const names[] = { "randomize", "rid_allocate_id", "weakref", "push_error", "push_warning" };
	for (const char *name : names) {
		if (strcmp(name, p_name) == 0) {
			return true;
		}
	}
	return false;
}

bool same_value(const Variant &p_a, const Variant &p_b) {
	if (p_a.get_type() == Variant::FLOAT && p_b.get_type() == Variant::FLOAT && std::isnan(double(p_a)) && std::isnan(double(p_b))) {
		return true;
	}
	return p_a.get_type() == p_b.get_type() && p_a.equals_for_hash(p_b, 0, true);
}

} // namespace

TEST(VariantUtility, RegistryMatchesTheGoldenTable) {
	ensure_variant_tables();
	List<StringName> names;
	Variant::get_utility_function_list(&names);
	ASSERT_GE(int(names.size()), ROW_COUNT);
	int index = 0;
	for (const StringName &name : names) {
		if (index == ROW_COUNT) {
			break;
		}
		EXPECT_EQ(String(name), String(UTILITY_ROWS[index].name)) << "registration order at " << index;
		index++;
	}
	for (const UtilityRow &row : UTILITY_ROWS) {
		const StringName name(row.name);
		SCOPED_TRACE(row.name);
		ASSERT_TRUE(Variant::has_utility_function(name));
		EXPECT_EQ(int(Variant::get_utility_function_type(name)), row.kind);
		EXPECT_EQ(Variant::is_utility_function_vararg(name), row.vararg);
		EXPECT_EQ(Variant::has_utility_function_return_value(name), row.returns_value);
		EXPECT_EQ(int(Variant::get_utility_function_return_type(name)), row.return_type);
		EXPECT_EQ(Variant::get_utility_function_argument_count(name), row.argcount);
		for (int i = 0; i < row.argcount; i++) {
			EXPECT_EQ(int(Variant::get_utility_function_argument_type(name, i)), row.arg_types[i]);
			EXPECT_EQ(Variant::get_utility_function_argument_name(name, i), String(row.arg_names[i]));
		}
		// Outside the arguments every query answers any value.
		EXPECT_EQ(Variant::get_utility_function_argument_type(name, -1), Variant::NIL);
		EXPECT_EQ(Variant::get_utility_function_argument_type(name, row.argcount), Variant::NIL);
		EXPECT_EQ(Variant::get_utility_function_hash(name), row.hash);
		EXPECT_NE(Variant::get_validated_utility_function(name), nullptr);
		EXPECT_NE(Variant::get_ptr_utility_function(name), nullptr);
	}
}

TEST(VariantUtility, SignatureHashesComputedByHand) {
	ensure_variant_tables();
	// MurmurHash3 block steps over (vararg, returns, [return type], argcount,
	// argument types), seed 0x7F07C65, then the finaliser.
	EXPECT_EQ(Variant::get_utility_function_hash("sin"), 0x7F8E90B3u);
	EXPECT_EQ(Variant::get_utility_function_hash("snappedi"), 0xD4D572F9u);
	EXPECT_EQ(Variant::get_utility_function_hash("randomize"), 0x64D59D5Cu);
	EXPECT_EQ(Variant::get_utility_function_hash("type_convert"), 0x9236C45Au);
	EXPECT_EQ(Variant::get_utility_function_hash("print"), 0xCC41588Cu);
	// Functions of one signature share a hash.
	EXPECT_EQ(Variant::get_utility_function_hash("cos"), Variant::get_utility_function_hash("sqrt"));

	ErrorCapture capture;
	EXPECT_EQ(Variant::get_utility_function_hash("no_such_function"), 0u);
	EXPECT_TRUE(capture.has("Parameter \"bfi\" is null."));
}

TEST(VariantUtility, ArgumentTypeQueriesOfMixedSignatures) {
	ensure_variant_tables();
	EXPECT_EQ(Variant::get_utility_function_argument_type("snappedi", 0), Variant::FLOAT);
	EXPECT_EQ(Variant::get_utility_function_argument_type("snappedi", 1), Variant::INT);
	EXPECT_EQ(Variant::get_utility_function_argument_type("type_convert", 0), Variant::NIL);
	EXPECT_EQ(Variant::get_utility_function_argument_type("type_convert", 1), Variant::INT);
	EXPECT_EQ(Variant::get_utility_function_argument_type("print", 5), Variant::NIL);
}

TEST(VariantUtility, MethodInfoDescribesArgumentsOrVararg) {
	ensure_variant_tables();
	const MethodInfo lerp = Variant::get_utility_function_info("lerpf");
	EXPECT_EQ(lerp.name, String("lerpf"));
	ASSERT_EQ(lerp.arguments.size(), 3);
	EXPECT_EQ(lerp.arguments[2].name, String("weight"));
	EXPECT_EQ(lerp.return_val.type, Variant::FLOAT);
	const MethodInfo print = Variant::get_utility_function_info("print");
	EXPECT_TRUE(print.flags & METHOD_FLAG_VARARG);
	EXPECT_EQ(print.arguments.size(), 0);
	const MethodInfo convert = Variant::get_utility_function_info("type_convert");
	EXPECT_TRUE(convert.return_val.usage & PROPERTY_USAGE_NIL_IS_VARIANT);
}

TEST(VariantUtility, EveryFunctionGivesTheSameResultThroughAllThreeForms) {
	ensure_variant_tables();
	for (const UtilityRow &row : UTILITY_ROWS) {
		SCOPED_TRACE(row.name);
		const StringName name(row.name);
		const int argcount = row.vararg ? 2 : row.argcount;
		std::vector<Variant> args;
		for (int i = 0; i < argcount; i++) {
			args.push_back(row.vararg ? Variant(String("v")) : sample_argument(row, i));
		}
		std::vector<const Variant *> pointers;
		for (const Variant &arg : args) {
			pointers.push_back(&arg);
		}

		// Random functions restart the same sequence before each form.
		Math::seed(1234);
		Variant generic;
		Callable::CallError error;
		Variant::call_utility_function(name, &generic, pointers.data(), argcount, error);

		Math::seed(1234);
		Variant validated;
		Variant::get_validated_utility_function(name)(&validated, pointers.data(), argcount);

		Math::seed(1234);
		std::vector<RawValue> raw_args(argcount);
		std::vector<const void *> raw_pointers;
		for (int i = 0; i < argcount; i++) {
			const int type = row.vararg ? 0 : row.arg_types[i];
			raw_args[i].load(type, args[i]);
			raw_pointers.push_back(raw_args[i].address(type));
		}
		RawValue raw_result;
		Variant::get_ptr_utility_function(name)(raw_result.address(row.return_type), raw_pointers.data(), argcount);

		if (result_varies(row.name)) {
			continue;
		}
		EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
		if (row.returns_value) {
			const Variant pointer = raw_result.read(row.return_type);
			EXPECT_TRUE(same_value(generic, validated)) << generic.stringify().utf8().get_data() << " vs " << validated.stringify().utf8().get_data();
			EXPECT_TRUE(same_value(generic, pointer)) << generic.stringify().utf8().get_data() << " vs " << pointer.stringify().utf8().get_data();
			if (row.return_type != Variant::NIL) {
				EXPECT_EQ(int(generic.get_type()), row.return_type);
			}
		} else {
			EXPECT_EQ(generic.get_type(), Variant::NIL);
		}
	}
}

struct MathCase {
	const char *name;
	std::vector<Variant> args;
	Variant expected;
};

TEST(VariantUtility, MathFunctionValues) {
	ensure_variant_tables();
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const double inf = std::numeric_limits<double>::infinity();
	const std::vector<MathCase> cases = {
		{ "step_decimals", { 0.5 }, int64_t(1) },
		{ "step_decimals", { 1.0 }, int64_t(0) },
		{ "step_decimals", { 0.01 }, int64_t(2) },
		{ "step_decimals", { 123.0 }, int64_t(0) },
		{ "step_decimals", { 0.1 }, int64_t(1) },
		{ "is_equal_approx", { 100000.0, 100000.5 }, true },
		{ "is_equal_approx", { 0.0, 0.00002 }, false },
		{ "is_equal_approx", { inf, inf }, true },
		{ "is_inf", { inf }, true },
		{ "is_inf", { DBL_MAX }, false },
		{ "is_finite", { nan }, false },
		{ "is_nan", { nan }, true },
		{ "is_zero_approx", { 0.000009 }, true },
		{ "smoothstep", { 1.0, 1.0, 1.0 }, 0.0 },
		{ "smoothstep", { 1.0, 1.0, 1.5 }, 1.0 },
		{ "smoothstep", { 0.0, 1.0, 0.5 }, 0.5 },
		{ "smoothstep", { 2.0, 2.0, 1.0 }, 0.0 },
		{ "wrapi", { int64_t(-1), int64_t(0), int64_t(3) }, int64_t(2) },
		{ "wrapi", { int64_t(5), int64_t(2), int64_t(2) }, int64_t(2) },
		{ "wrapi", { int64_t(7), int64_t(-2), int64_t(3) }, int64_t(2) },
		{ "wrapf", { -1.0, 0.0, 3.0 }, 2.0 },
		{ "clampi", { int64_t(5), int64_t(10), int64_t(0) }, int64_t(10) },
		{ "clampf", { 5.0, 0.0, 1.0 }, 1.0 },
		{ "nearest_po2", { int64_t(0) }, int64_t(0) },
		{ "nearest_po2", { int64_t(1) }, int64_t(1) },
		{ "nearest_po2", { int64_t(5) }, int64_t(8) },
		{ "nearest_po2", { int64_t(8) }, int64_t(8) },
		{ "absi", { std::numeric_limits<int64_t>::min() }, std::numeric_limits<int64_t>::min() },
		{ "absi", { int64_t(-7) }, int64_t(7) },
		{ "signf", { nan }, 0.0 },
		{ "signf", { -0.0 }, 0.0 },
		{ "signi", { int64_t(-9) }, int64_t(-1) },
		{ "maxf", { nan, 1.0 }, 1.0 },
		{ "minf", { nan, 1.0 }, 1.0 },
		{ "maxi", { int64_t(-3), int64_t(2) }, int64_t(2) },
		{ "posmod", { int64_t(-1), int64_t(3) }, int64_t(2) },
		{ "fposmod", { -1.0, 3.0 }, 2.0 },
		{ "fposmod", { 1.0, -3.0 }, -2.0 },
		{ "snappedf", { 2.5, 1.0 }, 3.0 },
		{ "snappedf", { -2.5, 1.0 }, -2.0 },
		{ "snappedf", { 7.0, 0.0 }, 7.0 },
		{ "snappedi", { 7.4, int64_t(5) }, int64_t(5) },
		{ "floori", { -1.5 }, int64_t(-2) },
		{ "ceili", { -1.5 }, int64_t(-1) },
		{ "roundi", { 2.5 }, int64_t(3) },
		{ "roundi", { nan }, int64_t(0) },
		{ "lerpf", { 0.0, 10.0, 0.25 }, 2.5 },
		{ "inverse_lerp", { 0.0, 10.0, 2.5 }, 0.25 },
		{ "remap", { 5.0, 0.0, 10.0, 0.0, 100.0 }, 50.0 },
		{ "move_toward", { 0.0, 10.0, 3.0 }, 3.0 },
		{ "move_toward", { 10.0, 0.0, 3.0 }, 7.0 },
		{ "move_toward", { 0.0, 1.0, 5.0 }, 1.0 },
		{ "bezier_interpolate", { 0.0, 1.0, 2.0, 3.0, 0.5 }, 1.5 },
		{ "bezier_derivative", { 0.0, 1.0, 2.0, 3.0, 0.5 }, 3.0 },
		{ "cubic_interpolate", { 0.0, 1.0, 0.0, 1.0, 0.5 }, 0.5 },
		{ "cubic_interpolate_in_time", { 1.0, 2.0, 0.0, 3.0, 0.5, 0.0, 0.0, 0.0 }, 1.5 },
		{ "pingpong", { 3.0, 2.0 }, 1.0 },
		{ "pingpong", { 1.0, 0.0 }, 0.0 },
		{ "deg_to_rad", { 180.0 }, 3.141592653589793 },
		{ "rad_to_deg", { 3.141592653589793 }, 180.0 },
		{ "db_to_linear", { 0.0 }, 1.0 },
		{ "linear_to_db", { 1.0 }, 0.0 },
		{ "ease", { 0.5, 1.0 }, 0.5 },
		{ "pow", { 2.0, 10.0 }, 1024.0 },
		{ "sign", { int64_t(-4) }, int64_t(-1) },
		{ "sign", { -0.0 }, 0.0 },
		{ "sign", { Vector2i(-5, 0) }, Vector2i(-1, 0) },
		{ "sign", { Vector3(-2.0f, 0.0f, 3.0f) }, Vector3(-1.0f, 0.0f, 1.0f) },
		{ "abs", { int64_t(-4) }, int64_t(4) },
		{ "floor", { Vector2(1.5f, -1.5f) }, Vector2(1.0f, -2.0f) },
		{ "round", { 2.5 }, 3.0 },
		{ "ceil", { int64_t(3) }, int64_t(3) },
		{ "snapped", { int64_t(8), int64_t(5) }, int64_t(10) },
		{ "snapped", { 3.3, 0.5 }, 3.5 },
		{ "lerp", { int64_t(0), int64_t(10), 0.5 }, 5.0 },
		{ "lerp", { Vector2(0, 0), Vector2(2, 4), 0.5 }, Vector2(1, 2) },
		{ "wrap", { int64_t(-1), int64_t(0), int64_t(3) }, int64_t(2) },
		{ "max", { int64_t(2), int64_t(7) }, int64_t(7) },
		{ "min", { int64_t(2), 1.5 }, 1.5 },
		{ "clamp", { int64_t(12), int64_t(0), int64_t(10) }, int64_t(10) },
		{ "clamp", { Vector2i(-3, 30), Vector2i(0, 0), Vector2i(10, 10) }, Vector2i(0, 10) },
	};
	for (const MathCase &c : cases) {
		std::vector<const Variant *> pointers;
		for (const Variant &arg : c.args) {
			pointers.push_back(&arg);
		}
		Variant result;
		Callable::CallError error;
		Variant::call_utility_function(StringName(c.name), &result, pointers.data(), int(pointers.size()), error);
		EXPECT_EQ(error.error, Callable::CallError::CALL_OK) << c.name;
		EXPECT_EQ(result.get_type(), c.expected.get_type()) << c.name;
		if (c.expected.get_type() == Variant::FLOAT) {
			EXPECT_NEAR(double(result), double(c.expected), 1e-12) << c.name << " " << c.args[0].stringify().utf8().get_data();
			EXPECT_FALSE(std::signbit(double(result)) && double(c.expected) == 0.0 && !std::signbit(double(c.expected))) << c.name << " gave -0";
		} else {
			EXPECT_TRUE(result.equals_for_hash(c.expected, 0, true)) << c.name << " gave " << result.stringify().utf8().get_data();
		}
	}
	// A NaN value passes through clampf.
	EXPECT_TRUE(std::isnan(double(call("clampf", { nan, 0.0, 1.0 }))));
	// The angle functions turn the short way round.
	EXPECT_NEAR(double(call("angle_difference", { 0.0, 3.0 * 3.141592653589793 / 2.0 })), -3.141592653589793 / 2.0, 1e-12);
	EXPECT_NEAR(double(call("lerp_angle", { 0.0, 3.0 * 3.141592653589793 / 2.0, 0.5 })), -3.141592653589793 / 4.0, 1e-12);
	EXPECT_NEAR(double(call("rotate_toward", { 0.0, 1.0, 0.25 })), 0.25, 1e-12);
	EXPECT_NEAR(double(call("rotate_toward", { 0.0, 1.0, 5.0 })), 1.0, 1e-12);
	EXPECT_NEAR(double(call("cubic_interpolate_angle", { 0.1, 6.2, 0.0, 6.1, 1.0 })), 6.2 - 6.283185307179586, 1e-9);
}

TEST(VariantUtility, CountErrorsNeverReachTheBody) {
	ensure_variant_tables();
	Callable::CallError error;
	Variant result = String("untouched");
	const Variant one = int64_t(1);
	const Variant *args[] = { &one, &one, &one };

	Variant::call_utility_function("atan2", &result, args, 1, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(error.expected, 2);
	EXPECT_TRUE(same_value(result, Variant(String("untouched"))));

	Variant::call_utility_function("atan2", &result, args, 3, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS);
	EXPECT_EQ(error.expected, 2);

	Variant::call_utility_function("cubic_interpolate_in_time", &result, args, 0, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(error.expected, 8);

	Variant::call_utility_function("no_such_function", &result, args, 1, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_METHOD);
	EXPECT_TRUE(same_value(result, Variant(String("untouched"))));
	EXPECT_FALSE(Variant::has_utility_function("no_such_function"));
	EXPECT_EQ(Variant::get_utility_function_type("no_such_function"), Variant::UTILITY_FUNC_TYPE_MATH);

	// A vararg function takes any count.
	Variant::call_utility_function("str", &result, args, 3, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_TRUE(same_value(result, Variant(String("111"))));
	Variant::call_utility_function("str", &result, args, 0, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_TRUE(same_value(result, Variant(String())));

	// The reporting functions need a message.
	Variant::call_utility_function("push_error", &result, args, 0, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(error.expected, 1);
}

TEST(VariantUtility, WrongTypesGiveTheInvalidArgumentError) {
	ensure_variant_tables();
	Callable::CallError error;
	Variant result = call("sign", { true }, &error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_ARGUMENT);
	EXPECT_EQ(error.argument, 0);
	EXPECT_EQ(error.expected, int(Variant::NIL));
	EXPECT_TRUE(same_value(result, Variant(String("Argument \"x\" must be \"int\", \"float\", \"Vector2\", \"Vector2i\", \"Vector3\", \"Vector3i\", \"Vector4\", or \"Vector4i\"."))));

	call("sign", { String("text") }, &error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_ARGUMENT);
	call("snapped", { Vector2(1, 1), 2.0 }, &error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_ARGUMENT);
	EXPECT_EQ(error.argument, 1);
	call("lerp", { String("a"), String("b"), 0.5 }, &error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_ARGUMENT);
	call("max", { String("a"), 1.0 }, &error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_ARGUMENT);
	EXPECT_EQ(error.argument, 0);

	result = call("weakref", { int64_t(1) }, &error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_ARGUMENT);
	EXPECT_EQ(error.argument, 0);
	EXPECT_EQ(error.expected, int(Variant::OBJECT));
	EXPECT_EQ(result.get_type(), Variant::NIL);
}

TEST(VariantUtility, WeakrefAndInstanceChecks) {
	ensure_variant_tables();
	register_object_test_classes();
	Variant empty = call("weakref", { Variant() });
	ASSERT_EQ(empty.get_type(), Variant::OBJECT);
	WeakRef *empty_ref = Object::cast_to<WeakRef>(empty.get_validated_object());
	ASSERT_NE(empty_ref, nullptr);
	EXPECT_EQ(empty_ref->get_ref().get_type(), Variant::NIL);

	Object *object = memnew(Object);
	const Variant value(object);
	const int64_t id = int64_t(uint64_t(object->get_instance_id()));
	Variant weak = call("weakref", { value });
	WeakRef *weak_ref = Object::cast_to<WeakRef>(weak.get_validated_object());
	ASSERT_NE(weak_ref, nullptr);
	EXPECT_EQ(weak_ref->get_ref().get_validated_object(), object);
	EXPECT_TRUE(bool(call("is_instance_valid", { value })));
	EXPECT_TRUE(bool(call("is_instance_id_valid", { id })));
	EXPECT_EQ(call("instance_from_id", { id }).get_validated_object(), object);

	memdelete(object);
	EXPECT_FALSE(bool(call("is_instance_valid", { value })));
	EXPECT_FALSE(bool(call("is_instance_id_valid", { id })));
	EXPECT_EQ(weak_ref->get_ref().get_type(), Variant::NIL);
	EXPECT_FALSE(bool(call("is_instance_valid", { int64_t(5) })));
}

TEST(VariantUtility, TypeConvertFollowsTheConversionsAndRefusesTheTypeCount) {
	ensure_variant_tables();
	EXPECT_TRUE(same_value(call("type_convert", { String("12"), int64_t(Variant::INT) }), Variant(int64_t(12))));
	EXPECT_TRUE(same_value(call("type_convert", { int64_t(5), int64_t(Variant::STRING) }), Variant(String("5"))));
	EXPECT_EQ(call("type_convert", { int64_t(5), int64_t(Variant::NIL) }).get_type(), Variant::NIL);
	const Variant signal = call("type_convert", { String("a"), int64_t(Variant::SIGNAL) });
	ASSERT_EQ(signal.get_type(), Variant::SIGNAL);
	EXPECT_TRUE(Signal(signal).is_null());
	const Variant object = call("type_convert", { int64_t(3), int64_t(Variant::OBJECT) });
	EXPECT_EQ(object.get_type(), Variant::OBJECT);
	EXPECT_EQ(object.get_validated_object(), nullptr);

	{
		ErrorCapture capture;
		EXPECT_TRUE(same_value(call("type_convert", { 2.5, int64_t(Variant::VARIANT_MAX) }), Variant(2.5)));
		ASSERT_EQ(capture.reports.size(), 1u);
		EXPECT_TRUE(capture.has("Invalid type argument to type_convert(), use the TYPE_* constants. Returning the unconverted Variant."));
	}
	{
		ErrorCapture capture;
		EXPECT_TRUE(same_value(call("type_convert", { 2.5, int64_t(40) }), Variant(2.5)));
		EXPECT_TRUE(same_value(call("type_convert", { 2.5, int64_t(-1) }), Variant(2.5)));
		EXPECT_TRUE(capture.reports.empty());
	}
}

TEST(VariantUtility, GeneralFunctions) {
	ensure_variant_tables();
	EXPECT_TRUE(same_value(call("typeof", { Vector2() }), Variant(int64_t(Variant::VECTOR2))));
	EXPECT_TRUE(same_value(call("type_string", { int64_t(Variant::COLOR) }), Variant(String("Color"))));
	EXPECT_TRUE(same_value(call("error_string", { int64_t(OK) }), Variant(String(error_names[OK]))));
	EXPECT_TRUE(same_value(call("error_string", { int64_t(-1) }), Variant(String("(invalid error code)"))));
	EXPECT_TRUE(same_value(call("var_to_str", { Vector2(1, 2) }), Variant(String("Vector2(1, 2)"))));
	EXPECT_TRUE(same_value(call("str_to_var", { String("Vector2(1, 2)") }), Variant(Vector2(1, 2))));
	EXPECT_TRUE(same_value(call("hash", { String("abc") }), Variant(int64_t(Variant(String("abc")).hash()))));
	EXPECT_TRUE(same_value(call("rid_from_int64", { int64_t(77) }), Variant(::RID::from_uint64(77))));
	const int64_t first = int64_t(call("rid_allocate_id", {}));
	EXPECT_GT(first, 0);
	EXPECT_GT(int64_t(call("rid_allocate_id", {})), first);
	// Scripts draw from the RID owners' own source: never an id an owner has.
	const uint64_t owner_id = RID_AllocBase::_gen_id();
	EXPECT_GT(owner_id, uint64_t(first) + 1);
	EXPECT_GT(uint64_t(int64_t(call("rid_allocate_id", {}))), owner_id);

	Array array;
	const Variant shared = array;
	EXPECT_TRUE(bool(call("is_same", { shared, shared })));
	EXPECT_FALSE(bool(call("is_same", { shared, Array() })));
	EXPECT_TRUE(bool(call("is_same", { int64_t(3), int64_t(3) })));
	EXPECT_FALSE(bool(call("is_same", { int64_t(3), 3.0 })));

	// The pointer form of str with no arguments stores an empty string.
	String text = "old";
	Variant::get_ptr_utility_function("str")(&text, nullptr, 0);
	EXPECT_EQ(text, String());

	ErrorCapture capture;
	call("push_warning", { String("careful") });
	ASSERT_EQ(capture.reports.size(), 1u);
	EXPECT_EQ(capture.reports[0].type, ERR_HANDLER_WARNING);
	EXPECT_TRUE(capture.has("careful"));
}

TEST(VariantUtility, RandomFunctionsFollowTheSeededGenerator) {
	ensure_variant_tables();
	call("seed", { int64_t(42) });
	RandomPCG reference(42);
	EXPECT_TRUE(same_value(call("randi", {}), Variant(int64_t(reference.rand()))));

	const uint64_t state = Math::get_random_state();
	EXPECT_TRUE(same_value(call("randi_range", { int64_t(3), int64_t(3) }), Variant(int64_t(3))));
	EXPECT_EQ(Math::get_random_state(), state);
	for (int i = 0; i < 200; i++) {
		const int64_t value = int64_t(call("randi_range", { int64_t(10), int64_t(1) }));
		EXPECT_GE(value, 1);
		EXPECT_LE(value, 10);
	}

	const Variant pair = call("rand_from_seed", { int64_t(9) });
	const PackedInt64Array values = pair;
	ASSERT_EQ(values.size(), 2);
	EXPECT_EQ(values[0], int64_t(RandomPCG(9).rand()));
	EXPECT_EQ(values[1], 9);
}

TEST(VariantUtility, RandfStaysBelowOne) {
	ensure_variant_tables();
	// Find a seed whose first draw rounds up to 1 in single precision.
	uint64_t seed = 0;
	while (RandomPCG(seed).rand() < 0xFFFFFF80u) {
		seed++;
	}
	call("seed", { int64_t(seed) });
	const double value = double(call("randf", {}));
	EXPECT_LT(value, 1.0);
	EXPECT_EQ(value, double(std::nextafter(1.0f, 0.0f)));

	call("seed", { int64_t(1) });
	RandomPCG reference(1);
	EXPECT_EQ(double(call("randf", {})), double(float(reference.rand()) * (1.0f / 4294967296.0f)));
}

TEST(VariantUtility, GlobalGeneratorIsSafeAcrossThreads) {
	ensure_variant_tables();
	// Each draw is one step of the generator; with every draw under the lock
	// the final state after N draws is the same whatever the interleaving.
	constexpr int THREADS = 4;
	constexpr int DRAWS = 5000;
	RandomPCG reference(777);
	for (int i = 0; i < THREADS * DRAWS; i++) {
		reference.rand();
	}
	call("seed", { int64_t(777) });
	Variant::PTRUtilityFunction randi = Variant::get_ptr_utility_function("randi");
	std::vector<std::thread> threads;
	for (int t = 0; t < THREADS; t++) {
		threads.emplace_back([randi]() {
			for (int i = 0; i < DRAWS; i++) {
				int64_t value = 0;
				randi(&value, nullptr, 0);
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	EXPECT_EQ(Math::get_random_state(), reference.get_state());
}

namespace {
double probe_one(double p_x) { return p_x; }
} // namespace

TEST(VariantUtility, RegistrationDropsTheUnderscoreAndRefusesBadRows) {
	ensure_variant_tables();
	const int before = Variant::get_utility_function_count();
	register_utility_function<&probe_one>("_utility_test_probe", { "x" }, Variant::UTILITY_FUNC_TYPE_MATH);
	EXPECT_TRUE(Variant::has_utility_function("utility_test_probe"));
	EXPECT_FALSE(Variant::has_utility_function("_utility_test_probe"));
	EXPECT_EQ(Variant::get_utility_function_count(), before + 1);
	EXPECT_EQ(double(call("utility_test_probe", { 4.0 })), 4.0);
	{
		ErrorCapture capture;
		register_utility_function<&probe_one>("utility_test_probe", { "y" }, Variant::UTILITY_FUNC_TYPE_GENERAL);
		EXPECT_TRUE(capture.has("Condition \"utility_function_table.has(sname)\" is true."));
		EXPECT_EQ(Variant::get_utility_function_argument_name("utility_test_probe", 0), String("x"));
	}
	{
		ErrorCapture capture;
		register_utility_function<&probe_one>("utility_test_wrong", {}, Variant::UTILITY_FUNC_TYPE_MATH);
		register_utility_function<&probe_one>("utility_test_wrong", { "a", "b" }, Variant::UTILITY_FUNC_TYPE_MATH);
		EXPECT_TRUE(capture.has("Wrong number of arguments binding utility function: 'utility_test_wrong'."));
		EXPECT_EQ(capture.reports.size(), 2u);
		EXPECT_FALSE(Variant::has_utility_function("utility_test_wrong"));
	}
	EXPECT_EQ(Variant::get_utility_function_count(), before + 1);
}

TEST(VariantUtility, BytesRoundTripAndRefusals) {
	ensure_variant_tables();
	const Variant bytes = call("var_to_bytes", { Vector2(1, 2) });
	ASSERT_EQ(bytes.get_type(), Variant::PACKED_BYTE_ARRAY);
	EXPECT_GT(PackedByteArray(bytes).size(), 0);
	EXPECT_TRUE(same_value(call("bytes_to_var", { bytes }), Variant(Vector2(1, 2))));
	// Malformed input gives nil, not a partial value.
	PackedByteArray broken;
	broken.push_back(5);
	ErrorCapture capture;
	EXPECT_EQ(call("bytes_to_var", { broken }).get_type(), Variant::NIL);
}
