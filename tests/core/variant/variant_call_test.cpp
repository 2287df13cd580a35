#include "core/math/random_global.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_traits.h"
#include "tests/core/variant/variant_call_rows.gen.h"
#include "tests/core/variant/variant_call_samples_values.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class VariantCallTest : public testing::Test {
protected:
	void SetUp() override { ensure_variant_tables(); }
};

Variant call(Variant p_base, const char *p_method, std::initializer_list<Variant> p_args, Callable::CallError *r_error = nullptr) {
	LocalVector<const Variant *> ptrs;
	for (const Variant &a : p_args) {
		ptrs.push_back(&a);
	}
	Variant ret;
	Callable::CallError error;
	p_base.callp(StringName(p_method), ptrs.ptr(), int(ptrs.size()), ret, error);
	if (r_error) {
		*r_error = error;
	}
	return ret;
}

// The signature hash rule, checked on hand-made records with known hashes.
TEST(VariantCallHash, KnownSignatures) {
	struct Case {
		bool is_const, is_static, has_return;
		Variant::Type ret;
		std::vector<Variant::Type> args;
		uint32_t hash;
	};
	static std::vector<Variant::Type> current; // read by the capture-less argument-type function
	const Case cases[] = {
		{ true, false, true, Variant::INT, {}, 3173160232u }, // String.length
		{ true, false, true, Variant::STRING, { Variant::INT, Variant::INT }, 787537301u }, // String.substr
		{ false, true, true, Variant::STRING, { Variant::INT, Variant::INT, Variant::BOOL }, 2111271071u }, // String.num_int64
	};
	for (const Case &c : cases) {
		current = c.args;
		BuiltinMethodInfo info;
		info.is_const = c.is_const;
		info.is_static = c.is_static;
		info.has_return_type = c.has_return;
		info.return_type = c.ret;
		info.argument_count = int(c.args.size());
		info.get_argument_type = [](int i) { return current[i]; };
		EXPECT_EQ(builtin_method_signature_hash(info), c.hash);
		// Without a return, the return type field is not mixed in.
		info.has_return_type = false;
		const uint32_t a = builtin_method_signature_hash(info);
		info.return_type = Variant::COLOR;
		EXPECT_EQ(builtin_method_signature_hash(info), a);
	}
}

// The registry holds exactly the generated golden rows, in order.
TEST_F(VariantCallTest, RegistryMatchesGoldenTable) {
	for (const auto &[type, count] : builtin_method_golden_counts) {
		EXPECT_EQ(Variant::get_builtin_method_count(type), count) << Variant::get_type_name(type).utf8().get_data();
	}
	HashMap<int, LocalVector<StringName>> lists;
	HashMap<int, int> position;
	for (const BuiltinMethodGoldenRow &row : builtin_method_golden_rows) {
		const StringName name(row.name);
		SCOPED_TRACE(row.name);
		ASSERT_TRUE(Variant::has_builtin_method(row.type, name));
		if (!lists.has(row.type)) {
			List<StringName> names;
			Variant::get_builtin_method_list(row.type, &names);
			for (const StringName &n : names) {
				lists[row.type].push_back(n);
			}
		}
		int &pos = position[row.type];
		ASSERT_LT(pos, int(lists[row.type].size()));
		EXPECT_EQ(lists[row.type][pos], name);
		pos++;
		EXPECT_EQ(Variant::get_builtin_method_argument_count(row.type, name), row.argument_count);
		EXPECT_EQ(Variant::get_builtin_method_default_arguments(row.type, name).size(), row.default_count);
		EXPECT_EQ(Variant::has_builtin_method_return_value(row.type, name), row.has_return);
		EXPECT_EQ(Variant::get_builtin_method_return_type(row.type, name), row.return_type);
		EXPECT_EQ(Variant::is_builtin_method_const(row.type, name), row.is_const);
		EXPECT_EQ(Variant::is_builtin_method_static(row.type, name), row.is_static);
		EXPECT_EQ(Variant::is_builtin_method_vararg(row.type, name), row.is_vararg);
		EXPECT_EQ(Variant::get_builtin_method_hash(row.type, name), row.hash);
		for (int i = 0; i < row.argument_count; i++) {
			EXPECT_EQ(Variant::get_builtin_method_argument_type(row.type, name, i), row.arguments[i]);
		}
	}
}

// A sample value per declared type; argument i gets a slightly different one
// so that ranges (left < right, near < far) come out well formed.
Variant sample(Variant::Type p_type, int p_index) {
	if (Variant v = sample_value_type(p_type, p_index); v.get_type() != Variant::NIL) {
		return v; // String, StringName, NodePath, RID, Callable, Signal, Dictionary, Array
	}
	const float f = 0.25f + 0.5f * float(p_index);
	switch (p_type) {
		case Variant::BOOL:
			return p_index % 2 == 0;
		case Variant::INT:
			return int64_t(p_index + 1);
		case Variant::FLOAT:
			return double(f);
		case Variant::STRING:
			return String("#ff8000");
		case Variant::VECTOR2:
			return Vector2(1.5f + f, -2.0f);
		case Variant::VECTOR2I:
			return Vector2i(3 + p_index, -4);
		case Variant::RECT2:
			return Rect2(1, 2, 3 + f, 4);
		case Variant::RECT2I:
			return Rect2i(1, 2, 3 + p_index, 4);
		case Variant::VECTOR3:
			return Vector3(1.0f + f, -2.0f, 0.5f);
		case Variant::VECTOR3I:
			return Vector3i(2 + p_index, -3, 5);
		case Variant::TRANSFORM2D:
			return Transform2D(0.5f + f, Vector2(1, 2));
		case Variant::VECTOR4:
			return Vector4(1.0f + f, -2.0f, 0.5f, 3.0f);
		case Variant::VECTOR4I:
			return Vector4i(2 + p_index, -3, 5, 7);
		case Variant::PLANE:
			return Plane(Vector3(0, 1, 0).rotated(Vector3(1, 0, 0), f), 0.5f);
		case Variant::QUATERNION:
			return Quaternion(Vector3(0, 1, 0), 0.3f + f);
		case Variant::AABB:
			return AABB(Vector3(-1, -1, -1), Vector3(2 + f, 2, 2));
		case Variant::BASIS:
			return Basis(Vector3(0, 1, 0), 0.4f + f);
		case Variant::TRANSFORM3D:
			return Transform3D(Basis(Vector3(0, 0, 1), 0.2f + f), Vector3(1, 2, 3));
		case Variant::PROJECTION:
			return Projection(Vector4(1, 0, 0, 0), Vector4(0, 2, 0, 0), Vector4(0, 0, -1.5f, -1), Vector4(0, 0, -2, 0));
		case Variant::COLOR:
			return Color(0.25f + f * 0.1f, 0.5f, 0.75f, 1.0f);
		// Packed arrays: a few elements with a repeat, so searches and sorts
		// have work; the byte array is long enough for every decoder.
		case Variant::PACKED_BYTE_ARRAY: {
			PackedByteArray bytes;
			for (int i = 0; i < 24; i++) {
				bytes.push_back(uint8_t(i * 37 + p_index));
			}
			return bytes;
		}
		case Variant::PACKED_INT32_ARRAY:
			return PackedInt32Array{ 5, -3, 7 + p_index, 5 };
		case Variant::PACKED_INT64_ARRAY:
			return PackedInt64Array{ 5, -3, int64_t(1) << 40, 5 };
		case Variant::PACKED_FLOAT32_ARRAY:
			return PackedFloat32Array{ 0.5f, -1.25f, f, 0.5f };
		case Variant::PACKED_FLOAT64_ARRAY:
			return PackedFloat64Array{ 0.5, -1.25, double(f), 0.5 };
		case Variant::PACKED_STRING_ARRAY:
			return PackedStringArray{ String("b"), String("a"), String("#ff8000"), String("b") };
		case Variant::PACKED_VECTOR2_ARRAY:
			return PackedVector2Array{ Vector2(1, 2), Vector2(-1, 0), Vector2(1.5f + f, -2.0f), Vector2(1, 2) };
		case Variant::PACKED_VECTOR3_ARRAY:
			return PackedVector3Array{ Vector3(1, 2, 3), Vector3(-1, 0, 0), Vector3(1.0f + f, -2.0f, 0.5f), Vector3(1, 2, 3) };
		case Variant::PACKED_COLOR_ARRAY:
			return PackedColorArray{ Color(1, 0, 0, 1), Color(0, 0, 0, 0), Color(0.25f + f * 0.1f, 0.5f, 0.75f, 1.0f), Color(1, 0, 0, 1) };
		case Variant::PACKED_VECTOR4_ARRAY:
			return PackedVector4Array{ Vector4(1, 2, 3, 4), Vector4(0, 0, 0, 0), Vector4(1.0f + f, -2.0f, 0.5f, 3.0f), Vector4(1, 2, 3, 4) };
		default:
			return Variant();
	}
}

// The plain-value address of a value held by a `Variant` (the pointer form's layout).
void *plain(Variant &p_v) {
	if (p_v.get_type() == Variant::NIL) {
		return &p_v;
	}
	return variant_visit_type(p_v.get_type(), [&]<class T>() -> void * {
		if constexpr (std::is_void_v<T> || std::is_same_v<T, VariantNil>) {
			return &p_v;
		} else {
			return const_cast<void *>(static_cast<const void *>(&VariantTraits<T>::get(p_v)));
		}
	});
}

Variant make_of_type(Variant::Type p_type) {
	Variant v;
	Callable::CallError error;
	Variant::construct(p_type, v, nullptr, 0, error);
	return v;
}

// Every registered method gives the same result through all three forms.
// A method without result clears the generic call's result to Nil (the
// element setters, byte encoders and byte swappers leave it as passed) and
// never touches the validated and pointer results. Random methods draw from a re-seeded generator, so
// the three forms see the same draws.
TEST_F(VariantCallTest, ThreeFormsAgree) {
	const uint64_t saved_random_state = Math::get_random_state();
	const Variant untouched = String("untouched");
	int checked = 0;
	for (const BuiltinMethodGoldenRow &row : builtin_method_golden_rows) {
		SCOPED_TRACE(String(Variant::get_type_name(row.type) + "." + row.name).utf8().get_data());
		const StringName name(row.name);
		// Each form gets its own receiver: a modifying method changes it, and
		// the three changed receivers must agree too.
		Variant base = sample(row.type, 0);
		Variant base_validated = sample(row.type, 0);
		Variant base_pointer = sample(row.type, 0);
		LocalVector<Variant> args;
		for (int i = 0; i < row.argument_count; i++) {
			args.push_back(sample(row.arguments[i], i + 1));
		}
		LocalVector<const Variant *> ptrs;
		LocalVector<const void *> raws;
		for (Variant &a : args) {
			ptrs.push_back(&a);
			// The pointer form of a vararg method takes every argument as a Variant.
			raws.push_back(row.is_vararg ? static_cast<void *>(&a) : plain(a));
		}
		Variant generic = untouched;
		Callable::CallError error;
		Math::seed(12345);
		if (row.is_static) {
			Variant::call_static(row.type, name, ptrs.ptr(), int(ptrs.size()), generic, error);
		} else {
			base.callp(name, ptrs.ptr(), int(ptrs.size()), generic, error);
		}
		if (!three_form_may_fail(row.type, row.name)) {
			ASSERT_EQ(error.error, Callable::CallError::CALL_OK);
		}
		if (row.has_return) {
			ASSERT_EQ(generic.get_type() == row.return_type || row.return_type == Variant::NIL, true);
		} else if (!row.is_vararg) {
			// The element setters, the byte encoders and the byte swappers
			// leave the generic result as passed; the rest clear it.
			const bool keeps_result = std::strcmp(row.name, "set") == 0 ||
					(row.type == Variant::PACKED_BYTE_ARRAY && (std::strncmp(row.name, "encode_", 7) == 0 || std::strncmp(row.name, "bswap", 5) == 0));
			EXPECT_TRUE(generic.hash_compare(keeps_result ? untouched : Variant())) << generic.stringify().utf8().get_data();
		}

		Variant validated = row.has_return ? make_of_type(row.return_type) : untouched;
		Math::seed(12345);
		Variant::get_validated_builtin_method(row.type, name)(&base_validated, ptrs.ptr(), int(ptrs.size()), &validated);
		Variant pointer = row.has_return ? make_of_type(row.return_type) : untouched;
		Math::seed(12345);
		Variant::get_ptr_builtin_method(row.type, name)(plain(base_pointer), raws.ptr(), plain(pointer), int(raws.size()));
		if (row.has_return) {
			EXPECT_TRUE(validated.hash_compare(generic)) << validated.stringify().utf8().get_data() << " vs " << generic.stringify().utf8().get_data();
			EXPECT_TRUE(pointer.hash_compare(generic)) << pointer.stringify().utf8().get_data() << " vs " << generic.stringify().utf8().get_data();
		} else {
			EXPECT_TRUE(validated.hash_compare(untouched)) << validated.stringify().utf8().get_data();
			EXPECT_TRUE(pointer.hash_compare(untouched)) << pointer.stringify().utf8().get_data();
		}
		// Const methods leave the receiver alone; the others change it alike.
		if (row.is_const || row.is_static) {
			EXPECT_TRUE(base.hash_compare(sample(row.type, 0)));
		}
		EXPECT_TRUE(base_validated.hash_compare(base)) << base_validated.stringify().utf8().get_data();
		EXPECT_TRUE(base_pointer.hash_compare(base)) << base_pointer.stringify().utf8().get_data();
		checked++;
	}
	Math::set_random_state(saved_random_state);
	EXPECT_EQ(checked, int(std::size(builtin_method_golden_rows)));
}

struct ValueCase {
	Variant base;
	const char *method;
	std::vector<Variant> args;
	Variant expected;
};

TEST_F(VariantCallTest, RealValues) {
	const ValueCase cases[] = {
		{ Vector2(3, 4), "length", {}, 5.0 },
		{ Vector2(3, 4), "limit_length", {}, Vector2(0.6f, 0.8f) },
		{ Vector2(3, 4), "limit_length", { 10.0 }, Vector2(3, 4) },
		{ Vector2(1, 0), "dot", { Vector2(2, 5) }, 2.0 },
		{ Vector2i(3, 4), "length_squared", {}, int64_t(25) },
		{ Rect2(0, 0, 2, 2), "intersects", { Rect2(2, 0, 1, 1) }, false },
		{ Rect2(0, 0, 2, 2), "intersects", { Rect2(2, 0, 1, 1), true }, true },
		{ Rect2i(1, 1, 2, 3), "get_area", {}, int64_t(6) },
		{ Vector3(1, 0, 0), "cross", { Vector3(0, 1, 0) }, Vector3(0, 0, 1) },
		{ Vector3(1, 0, 0), "slerp", { Vector3(2, 0, 0), 0.5 }, Vector3(1.5f, 0, 0) },
		{ Vector3(1, 0, 0), "bezier_derivative", { Vector3(2, 0, 0), Vector3(3, 0, 0), Vector3(4, 0, 0), 0.0 }, Vector3(3, 0, 0) },
		{ Vector3i(3, 4, 12), "length_squared", {}, int64_t(169) },
		{ Vector3i(1, 1, 1), "distance_squared_to", { Vector3i(4, 5, 1) }, int64_t(25) },
		{ Vector3i(1, 5, 9), "mini", { int64_t(4) }, Vector3i(1, 4, 4) },
		{ Vector4i(65536, 0, 0, 0), "length_squared", {}, int64_t(4294967296) },
		{ Vector4i(2147483647, 0, 0, 0), "distance_squared_to", { Vector4i(-1, 0, 0, 0) }, int64_t(4611686018427387904) },
		{ Vector4i(3, 2, 1, 0), "mini", { int64_t(4294967297) }, Vector4i(1, 1, 1, 0) },
		{ Plane(Vector3(0, 1, 0), 0), "has_point", { Vector3(1, 0.000001f, 2) }, true },
		{ Plane(Vector3(0, 1, 0), 0), "intersects_ray", { Vector3(0, 1, 0), Vector3(1, 0, 0) }, Variant() },
		{ Plane(Vector3(0, 1, 0), 0), "intersects_segment", { Vector3(0, 1, 0), Vector3(0, -1, 0) }, Vector3(0, 0, 0) },
		{ Color(1, 0, 0, 1), "to_html", {}, String("ff0000ff") },
		{ Color(1, 0, 0, 1), "to_html", { false }, String("ff0000") },
		{ Color(2, -1, 0.5f, 1), "clamp", {}, Color(1, 0, 0.5f, 1) },
		{ Transform2D(), "looking_at", {}, Transform2D().looking_at(Vector2()) },
		{ AABB(Vector3(), Vector3(1, 1, 1)), "intersects_segment", { Vector3(5, 5, 5), Vector3(6, 6, 6) }, Variant() },
		{ AABB(Vector3(), Vector3(1, 2, 3)), "get_volume", {}, 6.0 },
	};
	for (const ValueCase &c : cases) {
		SCOPED_TRACE(c.method);
		LocalVector<const Variant *> ptrs;
		for (const Variant &a : c.args) {
			ptrs.push_back(&a);
		}
		Variant base = c.base;
		Variant ret;
		Callable::CallError error;
		base.callp(StringName(c.method), ptrs.ptr(), int(ptrs.size()), ret, error);
		EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
		EXPECT_TRUE(ret.hash_compare(c.expected)) << ret.stringify().utf8().get_data();
	}
}

TEST_F(VariantCallTest, StaticMethods) {
	Variant ret;
	Callable::CallError error;
	const Variant three[] = { int64_t(255), int64_t(0), int64_t(0) };
	const Variant *ptrs[] = { &three[0], &three[1], &three[2] };
	Variant::call_static(Variant::COLOR, "from_rgba8", ptrs, 3, ret, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(Color(ret), Color(1, 0, 0, 1)); // alpha defaults to 255
	Variant::call_static(Variant::COLOR, "to_html", nullptr, 0, ret, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_NULL_INSTANCE);
	Variant::call_static(Variant::COLOR, "no_such_method", nullptr, 0, ret, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_NO_METHOD);
	// A static method called on a value ignores the value.
	EXPECT_TRUE(call(Vector2(9, 9), "from_angle", { 0.0 }).hash_compare(Vector2(1, 0)));
}

TEST_F(VariantCallTest, ArgumentCountErrors) {
	Callable::CallError error;
	// Too few arguments for the defaults: an error, not a read past the defaults.
	Variant ret = call(Vector2(1, 2), "dot", {}, &error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGS);
	EXPECT_EQ(error.expected, 1);
	call(Color(), "from_hsv", {}, &error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGS);
	EXPECT_EQ(error.expected, 4);
	call(Transform3D(), "looking_at", {}, &error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGS);
	EXPECT_EQ(error.expected, 3);
	// Extra arguments are ignored.
	ret = call(Vector2(3, 4), "length", { 1.0, 2.0 }, &error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(double(ret), 5.0);
	// Arguments are converted, not rejected: an int for a float.
	ret = call(Vector2(1, 0), "rotated", { int64_t(0) }, &error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_TRUE(ret.hash_compare(Vector2(1, 0)));
	// A method that is not there.
	call(Vector2(), "nope", {}, &error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_NO_METHOD);
}

TEST_F(VariantCallTest, QueriesOnBadInput) {
	EXPECT_EQ(Variant::get_builtin_method_argument_count(Variant::VARIANT_MAX, "length"), 0);
	EXPECT_EQ(Variant::get_builtin_method_hash(Variant::VECTOR2, "nope"), 0u);
	EXPECT_EQ(Variant::get_builtin_method_argument_type(Variant::VECTOR2, "cubic_interpolate_in_time", 7), Variant::NIL);
	EXPECT_EQ(Variant::get_builtin_method_argument_type(Variant::VECTOR2, "cubic_interpolate_in_time", -1), Variant::NIL);
	EXPECT_EQ(Variant::get_builtin_method_argument_type(Variant::VECTOR2, "cubic_interpolate_in_time", 3), Variant::FLOAT);
	EXPECT_EQ(Variant::get_builtin_method_argument_name(Variant::VECTOR2, "lerp", 1), String("arg2"));
	EXPECT_FALSE(Variant::has_builtin_method(Variant::NIL, "length"));
}

TEST_F(VariantCallTest, BuiltinMethodCallables) {
	const Callable a = Callable::create(Vector2(3, 4), "length");
	ASSERT_TRUE(a.is_custom());
	EXPECT_TRUE(a.is_valid());
	EXPECT_EQ(a.get_method(), StringName("length"));
	EXPECT_EQ(String(Variant(a)), String("Vector2::length"));
	EXPECT_EQ(double(a.call()), 5.0);
	const Callable same = Callable::create(Vector2(3, 4), "length");
	const Callable other_value = Callable::create(Vector2(6, 8), "length");
	const Callable other_method = Callable::create(Vector2(3, 4), "length_squared");
	EXPECT_TRUE(a == same);
	EXPECT_EQ(a.hash(), same.hash());
	EXPECT_FALSE(a == other_value);
	EXPECT_FALSE(a == other_method);
	const Callable missing = Callable::create(int64_t(3), "nope");
	EXPECT_FALSE(missing.is_valid());
	// Reading a method name as a member gives the same kind of callable.
	bool valid = false;
	const Variant read = Variant(Vector2(3, 4)).get_named("length", valid);
	ASSERT_TRUE(valid);
	EXPECT_TRUE(Callable(read) == a);
}

} // namespace
