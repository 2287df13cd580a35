// Values built through `Variant::construct` and the three forms of every
// constructor: golden results, argument refusals, and agreement of the
// generic, validated and pointer forms.

#include "core/object/object.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_traits.h"
#include "tests/core/error_capture.h"
#include "tests/core/variant/variant_construct_rows.gen.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using CE = Callable::CallError;

std::string utf8(const String &p_string) {
	return p_string.utf8().get_data();
}

/// `Variant::construct` with `CALL_OK` preset, as callers must.
Variant build(Variant::Type p_type, const std::vector<Variant> &p_args, CE &r_error, const Variant &p_initial = Variant()) {
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	Variant result = p_initial;
	r_error = CE();
	Variant::construct(p_type, result, pointers.data(), int(pointers.size()), r_error);
	return result;
}

bool same(const Variant &p_a, const Variant &p_b) {
	return p_a.get_type() == p_b.get_type() && p_a.equals_for_hash(p_b, 0, true);
}

const double nan_value = std::numeric_limits<double>::quiet_NaN();

struct GoldenCase {
	const char *what;
	Variant::Type type;
	std::vector<Variant> args;
	Variant expected;
};

TEST(VariantConstruct, GoldenValues) {
	ensure_variant_tables();
	const float c90 = std::cos(float(Math_PI / 2));
	const GoldenCase cases[] = {
		{ "int()", Variant::INT, {}, Variant(0) },
		{ "int(2.9)", Variant::INT, { 2.9 }, Variant(2) },
		{ "int(-2.9)", Variant::INT, { -2.9 }, Variant(-2) },
		{ "int(NaN) is 0", Variant::INT, { nan_value }, Variant(0) },
		{ "int(1e300) saturates", Variant::INT, { 1e300 }, Variant(std::numeric_limits<int64_t>::max()) },
		{ "int(true)", Variant::INT, { true }, Variant(1) },
		{ "int(\"42\") by text", Variant::INT, { "42" }, Variant(42) },
		{ "int(&\"-17\") by text", Variant::INT, { StringName("-17") }, Variant(-17) },
		{ "float(\"2.5\")", Variant::FLOAT, { "2.5" }, Variant(2.5) },
		{ "float(3)", Variant::FLOAT, { 3 }, Variant(3.0) },
		{ "bool(NaN) is true", Variant::BOOL, { nan_value }, Variant(true) },
		{ "bool(0.0)", Variant::BOOL, { 0.0 }, Variant(false) },
		{ "bool(-5)", Variant::BOOL, { -5 }, Variant(true) },
		{ "String(&\"abc\")", Variant::STRING, { StringName("abc") }, Variant("abc") },
		{ "String(^\"a/b\")", Variant::STRING, { NodePath("a/b") }, Variant("a/b") },
		{ "Vector2(1, 2)", Variant::VECTOR2, { 1, 2.5 }, Variant(Vector2(1, 2.5)) },
		{ "Vector2(0.1, 0.2) rounds to float", Variant::VECTOR2, { 0.1, 0.2 }, Variant(Vector2(0.1f, 0.2f)) },
		{ "Vector2(Vector2i)", Variant::VECTOR2, { Vector2i(3, -4) }, Variant(Vector2(3, -4)) },
		{ "Vector2i keeps low 32 bits", Variant::VECTOR2I, { int64_t(4294967297), -1 }, Variant(Vector2i(1, -1)) },
		{ "Vector2i(Vector2) truncates", Variant::VECTOR2I, { Vector2(2.7f, -2.7f) }, Variant(Vector2i(2, -2)) },
		{ "Vector3i(3 floats)", Variant::VECTOR3I, { 1.9, -1.9, 7 }, Variant(Vector3i(1, -1, 7)) },
		{ "Vector4(4)", Variant::VECTOR4, { 1, 2, 3, 4 }, Variant(Vector4(1, 2, 3, 4)) },
		{ "Rect2(x, y, w, h)", Variant::RECT2, { 1, 2, 3, 4 }, Variant(Rect2(1, 2, 3, 4)) },
		{ "Rect2i(Rect2) truncates", Variant::RECT2I, { Rect2(1.9f, 2.9f, 3.5f, -4.5f) }, Variant(Rect2i(1, 2, 3, -4)) },
		{ "Rect2i(position, size)", Variant::RECT2I, { Vector2i(1, 2), Vector2i(3, 4) }, Variant(Rect2i(1, 2, 3, 4)) },
		{ "Transform2D(0, position)", Variant::TRANSFORM2D, { 0.0, Vector2(5, 6) }, Variant(Transform2D(Vector2(1, 0), Vector2(0, 1), Vector2(5, 6))) },
		{ "Transform2D(0, scale, 0, position)", Variant::TRANSFORM2D, { 0.0, Vector2(2, 3), 0.0, Vector2(5, 6) },
				Variant(Transform2D(Vector2(2, 0), Vector2(-0.0f, 3), Vector2(5, 6))) },
		{ "Plane(normal)", Variant::PLANE, { Vector3(0, 1, 0) }, Variant(Plane(0, 1, 0, 0)) },
		{ "Plane(normal, point) keeps the normal", Variant::PLANE, { Vector3(0, 0, 2), Vector3(1, 1, 3) }, Variant(Plane(0, 0, 2, 6)) },
		{ "Plane(three points)", Variant::PLANE, { Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0) }, Variant(Plane(0, 0, -1, 0)) },
		{ "Plane(collinear points)", Variant::PLANE, { Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2) }, Variant(Plane(0, 0, 0, 0)) },
		{ "Plane(a, b, c, d)", Variant::PLANE, { 1, 2, 3, 4 }, Variant(Plane(1, 2, 3, 4)) },
		{ "Quaternion()", Variant::QUATERNION, {}, Variant(Quaternion(0, 0, 0, 1)) },
		{ "Quaternion(zero axis)", Variant::QUATERNION, { Vector3(), 1.0 }, Variant(Quaternion(0, 0, 0, 0)) },
		{ "Quaternion(parallel arc)", Variant::QUATERNION, { Vector3(2, 0, 0), Vector3(5, 0, 0) }, Variant(Quaternion()) },
		{ "Basis(axis z, pi/2)", Variant::BASIS, { Vector3(0, 0, 1), Math_PI / 2 }, Variant(Basis(c90, -1, 0, 1, c90, 0, 0, 0, 1)) },
		{ "Basis(axis 2x, pi/2) is not normalised", Variant::BASIS, { Vector3(2, 0, 0), Math_PI / 2 }, Variant(Basis(4, 0, 0, 0, c90, -2, 0, 2, c90)) },
		{ "Basis(columns)", Variant::BASIS, { Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9) }, Variant(Basis(1, 4, 7, 2, 5, 8, 3, 6, 9)) },
		{ "Transform3D(columns, origin)", Variant::TRANSFORM3D, { Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9), Vector3(10, 11, 12) },
				Variant(Transform3D(Basis(1, 4, 7, 2, 5, 8, 3, 6, 9), Vector3(10, 11, 12))) },
		{ "Transform3D(identity projection)", Variant::TRANSFORM3D, { Projection() }, Variant(Transform3D()) },
		{ "Transform3D(projection) drops w", Variant::TRANSFORM3D, { Projection(Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(1, 2, 3, 5)) },
				Variant(Transform3D(Basis(), Vector3(1, 2, 3))) },
		{ "Projection(transform)", Variant::PROJECTION, { Transform3D(Basis(), Vector3(1, 2, 3)) },
				Variant(Projection(Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(1, 2, 3, 1))) },
		{ "Color()", Variant::COLOR, {}, Variant(Color(0, 0, 0, 1)) },
		{ "Color(\"#ff0000\")", Variant::COLOR, { "#ff0000" }, Variant(Color(1, 0, 0, 1)) },
		{ "Color(\"f80\")", Variant::COLOR, { "f80" }, Variant(Color(1, 8.0f / 15.0f, 0, 1)) },
		{ "Color(\"#FF000080\", 0.25)", Variant::COLOR, { "#FF000080", 0.25 }, Variant(Color(1, 0, 0, 0.25f)) },
		{ "Color(\"web gray\")", Variant::COLOR, { "web gray" }, Variant(Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1)) },
		{ "Color(\"gray\")", Variant::COLOR, { "gray" }, Variant(Color(190 / 255.0f, 190 / 255.0f, 190 / 255.0f, 1)) },
		{ "Color(\"fff\") is a code", Variant::COLOR, { "fff" }, Variant(Color(1, 1, 1, 1)) },
		{ "Color(0xFF0000FF) as RGBA", Variant::COLOR, { int64_t(0xFF0000FF) }, Variant(Color(1, 0, 0, 1)) },
		{ "Color(0.1, 0.2, 0.3)", Variant::COLOR, { 0.1, 0.2, 0.3 }, Variant(Color(0.1f, 0.2f, 0.3f, 1)) },
		{ "Color(color, alpha)", Variant::COLOR, { Color(0.5f, 0.5f, 0.5f, 1), 0.5 }, Variant(Color(0.5f, 0.5f, 0.5f, 0.5f)) },
		{ "StringName(\"abc\")", Variant::STRING_NAME, { "abc" }, Variant(StringName("abc")) },
		{ "NodePath(\"a/b\")", Variant::NODE_PATH, { "a/b" }, Variant(NodePath("a/b")) },
		{ "Object(null)", Variant::OBJECT, { Variant() }, Variant(static_cast<Object *>(nullptr)) },
		{ "Callable(null, &\"m\")", Variant::CALLABLE, { Variant(), StringName("m") }, Variant(Callable(ObjectID(), StringName("m"))) },
		{ "Signal(null, \"s\")", Variant::SIGNAL, { Variant(), "s" }, Variant(Signal(ObjectID(), StringName("s"))) },
		{ "PackedFloat32Array()", Variant::PACKED_FLOAT32_ARRAY, {}, Variant(PackedFloat32Array()) },
	};
	for (const GoldenCase &c : cases) {
		CE error;
		const Variant result = build(c.type, c.args, error);
		EXPECT_EQ(error.error, CE::CALL_OK) << c.what;
		EXPECT_TRUE(same(result, c.expected)) << c.what << ": got " << utf8(result.stringify());
	}
}

TEST(VariantConstruct, ShortestArcIsNormalised) {
	ensure_variant_tables();
	CE error;
	const Variant result = build(Variant::QUATERNION, { Vector3(1, 0, 0), Vector3(0, 3, 0) }, error);
	const Quaternion q = result.operator Quaternion();
	EXPECT_FLOAT_EQ(q.x, 0);
	EXPECT_FLOAT_EQ(q.y, 0);
	EXPECT_FLOAT_EQ(q.z, std::sqrt(0.5f));
	EXPECT_FLOAT_EQ(q.w, std::sqrt(0.5f));
}

TEST(VariantConstruct, ContainerConversions) {
	ensure_variant_tables();
	struct Case {
		const char *what;
		Variant::Type type;
		Variant from;
		Variant expected;
	};
	Array bytes_source = Array::from_variants(std::vector<Variant>{ 1, 256, -1, 3.9, -3.9, "300", true, Variant() }.data(), 8);
	Array short_source = Array::from_variants(std::vector<Variant>{ 300, 2.7, "5", Variant() }.data(), 4);
	Array int32_source = Array::from_variants(std::vector<Variant>{ int64_t(4294967296), int64_t(2147483648) }.data(), 2);
	Array float_source = Array::from_variants(std::vector<Variant>{ 1, 0.1, "2.5", Vector2(1, 2) }.data(), 4);
	Array vector2_source = Array::from_variants(std::vector<Variant>{ Vector2(1, 2) }.data(), 1);
	Array vector3_source = Array::from_variants(std::vector<Variant>{ Vector3(1, 2, 3) }.data(), 1);
	const Case cases[] = {
		{ "bytes", Variant::PACKED_BYTE_ARRAY, bytes_source, Variant(PackedByteArray({ 1, 0, 255, 3, 253, 44, 1, 0 })) },
		{ "bytes, short", Variant::PACKED_BYTE_ARRAY, short_source, Variant(PackedByteArray({ 44, 2, 5, 0 })) },
		{ "int32", Variant::PACKED_INT32_ARRAY, int32_source, Variant(PackedInt32Array({ 0, std::numeric_limits<int32_t>::min() })) },
		{ "float32", Variant::PACKED_FLOAT32_ARRAY, float_source, Variant(PackedFloat32Array({ 1.0f, 0.1f, 2.5f, 0.0f })) },
		{ "vector3", Variant::PACKED_VECTOR3_ARRAY, vector2_source, Variant(PackedVector3Array({ Vector3(1, 2, 0) })) },
		{ "vector4", Variant::PACKED_VECTOR4_ARRAY, vector3_source, Variant(PackedVector4Array({ Vector4(1, 2, 3, 0) })) },
		{ "empty", Variant::PACKED_INT64_ARRAY, Array(), Variant(PackedInt64Array()) },
	};
	for (const Case &c : cases) {
		// Through `construct` (which reaches the copy constructor with an
		// Array) and directly through the container conversion (#2).
		CE error;
		EXPECT_TRUE(same(build(c.type, { c.from }, error), c.expected)) << c.what;
		Variant direct;
		const Variant *args[] = { &c.from };
		error = CE();
		variant_constructors_of(c.type)[2].construct(direct, args, error);
		EXPECT_EQ(error.error, CE::CALL_OK) << c.what;
		EXPECT_TRUE(same(direct, c.expected)) << c.what << ": got " << utf8(direct.stringify());
	}

	// Array from packed arrays: elements become ints, floats, texts, ...
	Variant array;
	const Variant bytes = PackedByteArray({ 1, 200 });
	const Variant *args[] = { &bytes };
	CE error;
	variant_constructors_of(Variant::ARRAY)[3].construct(array, args, error);
	ASSERT_EQ(array.get_type(), Variant::ARRAY);
	const Array elements = array.operator Array();
	ASSERT_EQ(elements.size(), 2);
	EXPECT_TRUE(same(elements[0], Variant(1)));
	EXPECT_TRUE(same(elements[1], Variant(200)));
	const Variant floats = PackedFloat32Array({ 0.5f });
	args[0] = &floats;
	variant_constructors_of(Variant::ARRAY)[6].construct(array, args, error);
	EXPECT_TRUE(same(array.operator Array()[0], Variant(0.5)));
}

// Refusals: `argument` and `expected` as the dynamic forms report them,
// and the result left as it was (except where the rule says otherwise).
struct RefusalCase {
	const char *what;
	Variant::Type type;
	int index; // -1: through Variant::construct
	std::vector<Variant> args;
	CE::Error error;
	int argument;
	int expected;
};

TEST(VariantConstruct, RefusedArguments) {
	ensure_variant_tables();
	Dictionary dictionary;
	Array array;
	const RefusalCase cases[] = {
		{ "Vector2(nil, nil): no constructor takes it", Variant::VECTOR2, -1, { Variant(), Variant() }, CE::CALL_ERROR_INVALID_METHOD, 0, 0 },
		{ "Vector2 with three arguments", Variant::VECTOR2, -1, { 1, 2, 3 }, CE::CALL_ERROR_INVALID_METHOD, 0, 0 },
		{ "Callable(obj, 5)", Variant::CALLABLE, -1, { Variant(), 5 }, CE::CALL_ERROR_INVALID_METHOD, 0, 0 },
		{ "Nil(5)", Variant::NIL, -1, { 5 }, CE::CALL_ERROR_INVALID_ARGUMENT, 0, Variant::NIL },
		{ "int from a vector", Variant::INT, 4, { Vector2() }, CE::CALL_ERROR_INVALID_ARGUMENT, 0, Variant::STRING },
		{ "float from an int, text form", Variant::FLOAT, 4, { 3 }, CE::CALL_ERROR_INVALID_ARGUMENT, 0, Variant::STRING },
		{ "Object from an int", Variant::OBJECT, 1, { 5 }, CE::CALL_ERROR_INVALID_ARGUMENT, 0, Variant::OBJECT },
		{ "Callable from an int", Variant::CALLABLE, 2, { 5, StringName("m") }, CE::CALL_ERROR_INVALID_ARGUMENT, 0, Variant::OBJECT },
		{ "Callable with an int name", Variant::CALLABLE, 2, { Variant(), 5 }, CE::CALL_ERROR_INVALID_ARGUMENT, 1, Variant::STRING_NAME },
		{ "Signal with an int name", Variant::SIGNAL, 2, { Variant(), 5 }, CE::CALL_ERROR_INVALID_ARGUMENT, 1, Variant::STRING_NAME },
		{ "typed Array, float type", Variant::ARRAY, -1, { array, 2.0, StringName(), Variant() }, CE::CALL_ERROR_INVALID_ARGUMENT, 1, Variant::INT },
		{ "typed Array, base not an Array", Variant::ARRAY, 2, { 5, 2, StringName(), Variant() }, CE::CALL_ERROR_INVALID_ARGUMENT, 0, Variant::ARRAY },
		{ "typed Dictionary, class name as String", Variant::DICTIONARY, -1, { dictionary, 2, "", Variant(), 2, StringName(), Variant() },
				CE::CALL_ERROR_INVALID_ARGUMENT, 2, Variant::STRING_NAME },
		{ "typed Dictionary, bad key type wins over bad value class", Variant::DICTIONARY, -1, { dictionary, 2.0, StringName(), Variant(), 2, "", Variant() },
				CE::CALL_ERROR_INVALID_ARGUMENT, 1, Variant::INT },
		{ "typed Dictionary, value type before value class", Variant::DICTIONARY, -1, { dictionary, 2, StringName(), Variant(), 2.0, "", Variant() },
				CE::CALL_ERROR_INVALID_ARGUMENT, 4, Variant::INT },
		{ "Array from the wrong packed type", Variant::ARRAY, 3, { PackedInt32Array() }, CE::CALL_ERROR_INVALID_ARGUMENT, 0, Variant::PACKED_BYTE_ARRAY },
		{ "packed array from a Dictionary", Variant::PACKED_INT32_ARRAY, 2, { dictionary }, CE::CALL_ERROR_INVALID_ARGUMENT, 0, Variant::ARRAY },
	};
	for (const RefusalCase &c : cases) {
		const Variant initial = "untouched";
		Variant result = initial;
		CE error;
		error.argument = 77;
		error.expected = 77;
		std::vector<const Variant *> pointers;
		for (const Variant &arg : c.args) {
			pointers.push_back(&arg);
		}
		if (c.index < 0) {
			Variant::construct(c.type, result, pointers.data(), int(pointers.size()), error);
		} else {
			variant_constructors_of(c.type)[c.index].construct(result, pointers.data(), error);
		}
		EXPECT_EQ(error.error, c.error) << c.what;
		if (c.error == CE::CALL_ERROR_INVALID_ARGUMENT) {
			EXPECT_EQ(error.argument, c.argument) << c.what;
			EXPECT_EQ(error.expected, c.expected) << c.what;
		} else {
			// No match touches neither the index fields nor the result.
			EXPECT_EQ(error.argument, 77) << c.what;
		}
		if (c.type != Variant::OBJECT) {
			EXPECT_TRUE(same(result, initial)) << c.what;
		}
	}
}

TEST(VariantConstruct, ObjectConstructorsAndTheirRefusals) {
	ensure_variant_tables();
	// Object(int): index 1 refuses an int, index 2 takes any value, reports,
	// and still leaves the null object.
	CE error;
	Variant result = build(Variant::OBJECT, { 5 }, error, Variant("old"));
	EXPECT_EQ(error.error, CE::CALL_ERROR_INVALID_ARGUMENT);
	EXPECT_EQ(error.argument, 0);
	EXPECT_EQ(error.expected, Variant::NIL);
	EXPECT_EQ(result.get_type(), Variant::OBJECT);
	EXPECT_EQ(result.operator Object *(), nullptr);

	// Index 1 directly with a non-object leaves Nil.
	const Variant five = 5;
	const Variant *args[] = { &five };
	result = "old";
	variant_constructors_of(Variant::OBJECT)[1].construct(result, args, error);
	EXPECT_EQ(result.get_type(), Variant::NIL);

	// A live object is shared.
	Object *object = memnew(Object);
	const Variant held(object);
	result = build(Variant::OBJECT, { held }, error);
	EXPECT_EQ(error.error, CE::CALL_OK);
	EXPECT_EQ(result.operator Object *(), object);
	memdelete(object);
}

TEST(VariantConstruct, CallableAndSignalFromAnObject) {
	ensure_variant_tables();
	Object *object = memnew(Object);
	const Variant held(object);
	{
		ErrorCapture capture;
		CE error;
		const Variant callable = build(Variant::CALLABLE, { held, "" }, error);
		EXPECT_EQ(error.error, CE::CALL_OK);
		EXPECT_TRUE(callable.operator Callable().is_null());
		EXPECT_TRUE(capture.has("Method argument to Callable constructor must be a non-empty string."));
	}
	CE error;
	const Variant callable = build(Variant::CALLABLE, { held, "run" }, error);
	EXPECT_EQ(callable.operator Callable().get_object_id(), object->get_instance_id());
	EXPECT_EQ(callable.operator Callable().get_method(), StringName("run"));
	const Variant signal = build(Variant::SIGNAL, { held, StringName("") }, error);
	EXPECT_EQ(error.error, CE::CALL_OK);
	EXPECT_EQ(signal.operator Signal().get_object_id(), object->get_instance_id());
	EXPECT_TRUE(signal.operator Signal().get_name().is_empty());

	// Pointer forms with a null object report; both leave the null value.
	const StringName name("run");
	Object *null_object = nullptr;
	const void *ptr_args[] = { &null_object, &name };
	{
		ErrorCapture capture;
		alignas(Callable) unsigned char storage[sizeof(Callable)];
		variant_constructors_of(Variant::CALLABLE)[2].ptr_construct(storage, ptr_args);
		Callable *made = reinterpret_cast<Callable *>(storage);
		EXPECT_TRUE(made->is_null());
		made->~Callable();
		EXPECT_TRUE(capture.has("Object argument to Callable constructor must be non-null."));
	}
	{
		ErrorCapture capture;
		alignas(Signal) unsigned char storage[sizeof(Signal)];
		variant_constructors_of(Variant::SIGNAL)[2].ptr_construct(storage, ptr_args);
		Signal *made = reinterpret_cast<Signal *>(storage);
		EXPECT_TRUE(made->is_null());
		made->~Signal();
		ASSERT_EQ(capture.reports.size(), 1u);
		EXPECT_EQ(capture.reports[0].function, "Signal");
		EXPECT_EQ(capture.reports[0].error, "Parameter \"p_object\" is null.");
		EXPECT_EQ(capture.reports[0].message, "Object argument to Signal constructor must be non-null.");
	}
	memdelete(object);
}

TEST(VariantConstruct, TypedContainers) {
	ensure_variant_tables();
	CE error;
	Array base = Array::from_variants(std::vector<Variant>{ 1, 2.0 }.data(), 2);
	// The class name may come as a String for a typed Array.
	const Variant typed = build(Variant::ARRAY, { base, int64_t(Variant::INT), "", Variant() }, error);
	EXPECT_EQ(error.error, CE::CALL_OK);
	ASSERT_EQ(typed.get_type(), Variant::ARRAY);
	const Array array = typed.operator Array();
	EXPECT_TRUE(array.is_typed());
	EXPECT_EQ(array.get_typed_builtin(), uint32_t(Variant::INT));
	ASSERT_EQ(array.size(), 2);
	EXPECT_TRUE(same(array[1], Variant(2)));

	Dictionary entries;
	entries[Variant("a")] = 1;
	const Variant dictionary = build(Variant::DICTIONARY,
			{ entries, int64_t(Variant::STRING), StringName(), Variant(), int64_t(Variant::INT), StringName(), Variant() }, error);
	EXPECT_EQ(error.error, CE::CALL_OK);
	const Dictionary typed_dictionary = dictionary.operator Dictionary();
	EXPECT_TRUE(typed_dictionary.is_typed_key());
	EXPECT_EQ(typed_dictionary.get_typed_key_builtin(), uint32_t(Variant::STRING));
	EXPECT_EQ(typed_dictionary.size(), 1);
}

TEST(VariantConstruct, ColorNames) {
	ensure_variant_tables();
	struct Case {
		std::vector<Variant> args;
		Color expected;
		const char *message;
	};
	const Case cases[] = {
		{ { "nocolor" }, Color(0, 0, 0, 1), "Invalid color name: nocolor." },
		{ { "nocolor", 0.5 }, Color(0, 0, 0, 0.5f), "Invalid color name: nocolor." },
		{ { "" }, Color(0, 0, 0, 1), "Invalid color name: ." },
	};
	for (const Case &c : cases) {
		ErrorCapture capture;
		CE error;
		const Variant result = build(Variant::COLOR, c.args, error);
		EXPECT_EQ(error.error, CE::CALL_OK);
		EXPECT_TRUE(same(result, Variant(c.expected))) << c.message;
		ASSERT_EQ(capture.reports.size(), 1u) << c.message;
		EXPECT_EQ(capture.reports[0].message, c.message);
	}
}

TEST(VariantConstruct, ResultReusesOrReleasesItsPayload) {
	ensure_variant_tables();
	CE error;
	// Same type: overwritten in place, the pool slot kept.
	Variant result = Transform3D(Basis(2, 0, 0, 0, 2, 0, 0, 0, 2), Vector3(1, 1, 1));
	const void *slot = VariantInternal::payload(result)._ptr;
	variant_constructors_of(Variant::TRANSFORM3D)[0].construct(result, nullptr, error);
	EXPECT_EQ(VariantInternal::payload(result)._ptr, slot);
	EXPECT_TRUE(same(result, Variant(Transform3D())));
	// Another type: released and switched.
	result = "text";
	variant_constructors_of(Variant::TRANSFORM3D)[0].construct(result, nullptr, error);
	EXPECT_TRUE(same(result, Variant(Transform3D())));

	// A packed array shared with another value is never written through.
	const Variant shared = PackedInt32Array({ 1, 2, 3 });
	result = shared;
	variant_constructors_of(Variant::PACKED_INT32_ARRAY)[0].construct(result, nullptr, error);
	EXPECT_EQ(result.operator PackedInt32Array().size(), 0);
	EXPECT_EQ(shared.operator PackedInt32Array().size(), 3);

	// A new Dictionary leaves the data another value shares alone.
	Dictionary entries;
	entries[Variant(1)] = 2;
	result = entries;
	variant_constructors_of(Variant::DICTIONARY)[0].construct(result, nullptr, error);
	EXPECT_EQ(result.operator Dictionary().size(), 0);
	EXPECT_EQ(entries.size(), 1);

	// The result may be the argument itself.
	result = Vector2(1.5f, 2.5f);
	const Variant *args[] = { &result };
	variant_constructors_of(Variant::VECTOR2I)[2].construct(result, args, error);
	EXPECT_TRUE(same(result, Variant(Vector2i(1, 2))));
}

TEST(VariantConstruct, NilConstructors) {
	ensure_variant_tables();
	ErrorCapture capture;
	alignas(Variant) unsigned char storage[sizeof(Variant)] = { 0xAB };
	variant_constructors_of(Variant::NIL)[0].ptr_construct(storage, nullptr);
	EXPECT_EQ(storage[0], 0xAB);
	EXPECT_TRUE(capture.has("Cannot ptrcall nil constructor"));

	CE error;
	EXPECT_EQ(build(Variant::NIL, {}, error, Variant(5)).get_type(), Variant::NIL);
	EXPECT_EQ(build(Variant::NIL, { Variant() }, error, Variant(5)).get_type(), Variant::NIL);
	EXPECT_EQ(error.error, CE::CALL_OK);
}

// ----------------------------------------------------------------------------
// The three forms agree, for every constructor of the table.

/// A non-trivial sample value of each type.
Variant sample(Variant::Type p_type, Object *p_object) {
	switch (p_type) {
		case Variant::NIL: return Variant();
		case Variant::BOOL: return true;
		case Variant::INT: return int64_t(3);
		case Variant::FLOAT: return 0.75;
		case Variant::STRING: return "#f80";
		case Variant::VECTOR2: return Vector2(1.5f, -2.25f);
		case Variant::VECTOR2I: return Vector2i(7, -8);
		case Variant::RECT2: return Rect2(1, 2, 3, 4);
		case Variant::RECT2I: return Rect2i(1, 2, 3, 4);
		case Variant::VECTOR3: return Vector3(1, 2, 3);
		case Variant::VECTOR3I: return Vector3i(1, 2, 3);
		case Variant::TRANSFORM2D: return Transform2D(0.5f, Vector2(1, 2));
		case Variant::VECTOR4: return Vector4(1, 2, 3, 4);
		case Variant::VECTOR4I: return Vector4i(1, 2, 3, 4);
		case Variant::PLANE: return Plane(0, 1, 0, 2);
		case Variant::QUATERNION: return Quaternion(0, 0, std::sqrt(0.5f), std::sqrt(0.5f));
		case Variant::AABB: return AABB(Vector3(1, 2, 3), Vector3(4, 5, 6));
		case Variant::BASIS: return Basis(Vector3(0, 1, 0), 0.5f);
		case Variant::TRANSFORM3D: return Transform3D(Basis(Vector3(1, 0, 0), 0.25f), Vector3(1, 2, 3));
		case Variant::PROJECTION: return Projection(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12), Vector4(13, 14, 15, 16));
		case Variant::COLOR: return Color(0.25f, 0.5f, 0.75f, 1);
		case Variant::STRING_NAME: return StringName("name");
		case Variant::NODE_PATH: return NodePath("a/b:c");
		case Variant::RID: return RID::from_uint64(42);
		case Variant::OBJECT: return Variant(p_object);
		case Variant::CALLABLE: return Callable(p_object, StringName("run"));
		case Variant::SIGNAL: return Signal(p_object, StringName("ran"));
		case Variant::DICTIONARY: {
			Dictionary d;
			d[Variant("k")] = 1;
			return d;
		}
		case Variant::ARRAY: return Array::from_variants(std::vector<Variant>{ 1, 2 }.data(), 2);
		case Variant::PACKED_BYTE_ARRAY: return PackedByteArray({ 1, 200 });
		case Variant::PACKED_INT32_ARRAY: return PackedInt32Array({ -5, 6 });
		case Variant::PACKED_INT64_ARRAY: return PackedInt64Array({ int64_t(1) << 40 });
		case Variant::PACKED_FLOAT32_ARRAY: return PackedFloat32Array({ 0.5f });
		case Variant::PACKED_FLOAT64_ARRAY: return PackedFloat64Array({ 0.125 });
		case Variant::PACKED_STRING_ARRAY: return PackedStringArray({ String("x") });
		case Variant::PACKED_VECTOR2_ARRAY: return PackedVector2Array({ Vector2(1, 2) });
		case Variant::PACKED_VECTOR3_ARRAY: return PackedVector3Array({ Vector3(1, 2, 3) });
		case Variant::PACKED_COLOR_ARRAY: return PackedColorArray({ Color(1, 0, 0, 1) });
		case Variant::PACKED_VECTOR4_ARRAY: return PackedVector4Array({ Vector4(1, 2, 3, 4) });
		default: return Variant();
	}
}

/// The bare value a pointer form reads for an argument of the declared type.
const void *bare(const Variant &p_value, Variant::Type p_declared, uint8_t &r_bool, Object *&r_object) {
	const void *address = nullptr;
	variant_visit_type(p_declared, [&]<class T>() {
		if constexpr (std::is_same_v<T, void> || std::is_same_v<T, VariantNil>) {
			address = &p_value;
		} else if constexpr (std::is_same_v<T, bool>) {
			r_bool = p_value.booleanize() ? 2 : 0; // any non-zero byte is true
			address = &r_bool;
		} else if constexpr (std::is_same_v<T, VariantObject>) {
			r_object = VariantTraits<VariantObject>::get(p_value).obj;
			address = &r_object;
		} else {
			address = &VariantTraits<T>::get(p_value);
		}
	});
	return address;
}

/// Runs a pointer form into raw storage of the base type and wraps the bare
/// result in a `Variant`.
Variant through_pointer_form(Variant::Type p_base, Variant::PtrConstructor p_form, const void **p_args) {
	Variant wrapped;
	variant_visit_type(p_base, [&]<class T>() {
		if constexpr (std::is_same_v<T, void>) {
		} else if constexpr (std::is_same_v<T, VariantNil>) {
			alignas(Variant) unsigned char storage[sizeof(Variant)];
			p_form(storage, p_args);
			Variant *made = std::launder(reinterpret_cast<Variant *>(storage));
			wrapped = *made;
			made->~Variant();
		} else if constexpr (std::is_same_v<T, VariantObject>) {
			Object *made = nullptr;
			p_form(&made, p_args);
			wrapped = Variant(made);
		} else {
			alignas(T) unsigned char storage[sizeof(T)];
			p_form(storage, p_args);
			T *made = std::launder(reinterpret_cast<T *>(storage));
			wrapped = Variant(*made);
			made->~T();
		}
	});
	return wrapped;
}

bool forms_agree(const Variant &p_a, const Variant &p_b) {
	if (p_a.get_type() != p_b.get_type()) {
		return false;
	}
	switch (p_a.get_type()) {
		case Variant::CALLABLE: return p_a.operator Callable() == p_b.operator Callable();
		case Variant::SIGNAL: return p_a.operator Signal() == p_b.operator Signal();
		case Variant::OBJECT: return p_a.operator Object *() == p_b.operator Object *();
		case Variant::ARRAY: return p_a.stringify() == p_b.stringify();
		case Variant::DICTIONARY: return p_a.stringify() == p_b.stringify();
		default: return p_a.equals_for_hash(p_b, 0, true);
	}
}

TEST(VariantConstruct, GenericValidatedAndPointerFormsAgree) {
	ensure_variant_tables();
	Object *object = memnew(Object);
	int checked = 0;
	for (const VariantConstructRow &row : variant_construct_rows) {
		if (row.type == Variant::NIL && row.index == 0) {
			continue; // its pointer form refuses by design
		}
		SCOPED_TRACE(utf8(Variant::get_type_name(row.type)) + " #" + std::to_string(row.index));
		std::vector<Variant> values;
		for (int i = 0; i < row.argument_count; i++) {
			values.push_back(sample(row.types[i], object));
		}
		// The typed containers take an element type and no class name.
		if (row.type == Variant::ARRAY && row.index == 2) {
			values[1] = int64_t(Variant::INT);
			values[2] = StringName();
		}
		if (row.type == Variant::DICTIONARY && row.index == 2) {
			values[1] = int64_t(Variant::STRING);
			values[2] = StringName();
			values[4] = int64_t(Variant::INT);
			values[5] = StringName();
		}
		std::vector<const Variant *> pointers;
		std::vector<uint8_t> bools(row.argument_count + 1);
		std::vector<Object *> objects(row.argument_count + 1);
		std::vector<const void *> bare_pointers;
		for (int i = 0; i < row.argument_count; i++) {
			pointers.push_back(&values[i]);
			bare_pointers.push_back(bare(values[i], row.types[i], bools[i], objects[i]));
		}
		const VariantConstructorRecord &record = variant_constructors_of(row.type)[row.index];

		ErrorCapture quiet; // colour codes that are not colours report; not the point here
		Variant generic = "old";
		CE error;
		record.construct(generic, pointers.data(), error);
		EXPECT_EQ(error.error, CE::CALL_OK);
		Variant validated = 1.5;
		record.validated_construct(&validated, pointers.data());
		const Variant pointer = through_pointer_form(row.type, record.ptr_construct, bare_pointers.data());

		EXPECT_EQ(generic.get_type(), row.type);
		EXPECT_TRUE(forms_agree(generic, validated)) << utf8(generic.stringify()) << " vs " << utf8(validated.stringify());
		EXPECT_TRUE(forms_agree(generic, pointer)) << utf8(generic.stringify()) << " vs " << utf8(pointer.stringify());
		checked++;
	}
	EXPECT_EQ(checked, 158);
	memdelete(object);
}

} // namespace
