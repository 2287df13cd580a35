// Conversions of any value to an Array or a packed array: sharing for the
// same type, element-wise conversion from an Array or another packed array,
// and empty results for everything else.

#include "core/object/class_db_bind.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"
#include "tests/core/error_capture.h"
#include "tests/core/object/object_test_classes.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

namespace {

template <class T>
Vector<T> vec(std::initializer_list<T> p_values) {
	Vector<T> v;
	for (const T &x : p_values) {
		v.push_back(x);
	}
	return v;
}

struct ConversionCase {
	const char *what;
	Variant source;
	Variant expected; // compared after converting `source` to expected's type
};

Variant convert_to(const Variant &p_source, Variant::Type p_type) {
	switch (p_type) {
		case Variant::PACKED_BYTE_ARRAY:
			return PackedByteArray(p_source);
		case Variant::PACKED_INT32_ARRAY:
			return PackedInt32Array(p_source);
		case Variant::PACKED_INT64_ARRAY:
			return PackedInt64Array(p_source);
		case Variant::PACKED_FLOAT32_ARRAY:
			return PackedFloat32Array(p_source);
		case Variant::PACKED_FLOAT64_ARRAY:
			return PackedFloat64Array(p_source);
		case Variant::PACKED_STRING_ARRAY:
			return PackedStringArray(p_source);
		case Variant::PACKED_VECTOR2_ARRAY:
			return PackedVector2Array(p_source);
		case Variant::PACKED_VECTOR3_ARRAY:
			return PackedVector3Array(p_source);
		case Variant::PACKED_COLOR_ARRAY:
			return PackedColorArray(p_source);
		case Variant::PACKED_VECTOR4_ARRAY:
			return PackedVector4Array(p_source);
		case Variant::ARRAY:
			return Array(p_source);
		default:
			return Variant();
	}
}

TEST(VariantPackedConversions, ElementRules) {
	// Packed-array equality goes through the operator table.
	ensure_variant_tables();
	Array mixed;
	mixed.push_back(Vector2(1, 2));
	mixed.push_back(String("s"));
	mixed.push_back(int64_t(3));
	const ConversionCase cases[] = {
		{ "float64 to int32 truncates", vec<double>({ 1.9, -1.9 }), vec<int32_t>({ 1, -1 }) },
		{ "float64 to byte keeps the low bits", vec<double>({ 1.9, -1.9 }), vec<uint8_t>({ 1, 255 }) },
		{ "int64 to int32 keeps the low bits", vec<int64_t>({ 4294967297 }), vec<int32_t>({ 1 }) },
		{ "int64 to float32 rounds", vec<int64_t>({ 4294967297 }), vec<float>({ 4294967296.0f }) },
		{ "byte to color is RGBA32", vec<uint8_t>({ 255 }), vec<Color>({ Color(0, 0, 0, 1) }) },
		{ "int32 -1 to color is white", vec<int32_t>({ -1 }), vec<Color>({ Color(1, 1, 1, 1) }) },
		{ "color to vector4 is zero", vec<Color>({ Color(0.2f, 0.4f, 0.6f, 0.8f) }), vec<Vector4>({ Vector4() }) },
		{ "color to vector2 is zero", vec<Color>({ Color(0.2f, 0.4f, 0.6f, 0.8f) }), vec<Vector2>({ Vector2() }) },
		{ "vector2 to vector3", vec<Vector2>({ Vector2(1, 2) }), vec<Vector3>({ Vector3(1, 2, 0) }) },
		{ "vector2 to vector4", vec<Vector2>({ Vector2(1, 2) }), vec<Vector4>({ Vector4(1, 2, 0, 0) }) },
		{ "vector4 to vector3", vec<Vector4>({ Vector4(1, 2, 3, 4) }), vec<Vector3>({ Vector3(1, 2, 3) }) },
		{ "string to float64 parses", vec<String>({ String("3") }), vec<double>({ 3.0 }) },
		{ "float32 to string is the display text", vec<float>({ 0.5f }), vec<String>({ Variant(0.5).stringify() }) },
		{ "array to vector3", mixed, vec<Vector3>({ Vector3(1, 2, 0), Vector3(), Vector3() }) },
		{ "dictionary gives empty", Dictionary(), PackedInt32Array() },
		{ "int gives empty", int64_t(5), PackedVector2Array() },
		{ "nil gives empty array", Variant(), Array() },
	};
	for (const ConversionCase &c : cases) {
		SCOPED_TRACE(c.what);
		ErrorCapture capture;
		const Variant result = convert_to(c.source, c.expected.get_type());
		EXPECT_TRUE(result.hash_compare(c.expected)) << result.stringify().utf8().get_data() << " expected " << c.expected.stringify().utf8().get_data();
		EXPECT_TRUE(capture.reports.empty());
	}
}

TEST(VariantPackedConversions, SharingRules) {
	ensure_variant_tables();
	// Same packed type: the buffer is shared until written.
	const PackedInt32Array ints = vec<int32_t>({ 1, 2, 3 });
	const Variant held = ints;
	const PackedInt32Array out = held;
	EXPECT_EQ(out.ptr(), ints.ptr());
	// Array to Array shares the data.
	Array source;
	Variant held_array = source;
	Array shared = held_array;
	shared.push_back(int64_t(1));
	EXPECT_EQ(source.size(), 1);
	// Packed to Array gives a fresh array.
	Array fresh = held;
	fresh.push_back(int64_t(4));
	EXPECT_EQ(PackedInt32Array(held).size(), 3);
}

} // namespace

namespace {

/// An object that names a server handle through "get_rid".
class HandleOwner : public Object {
	ORMCLASS(HandleOwner, Object);

public:
	RID get_rid() const { return RID::from_uint64(77); }

protected:
	static void _bind_methods() { ClassDB::bind_method("get_rid", &HandleOwner::get_rid); }
};

TEST(VariantPackedConversions, HandlesPlanesAndValues) {
	ensure_variant_tables();
	register_object_test_classes();
	ClassDB::register_class<HandleOwner>();
	HandleOwner *owner = memnew(HandleOwner);
	Object *plain_object = memnew(Object);
	Object *freed = memnew(Object);
	const Variant freed_value = freed;
	memdelete(freed);

	Array mixed;
	mixed.push_back(RID::from_uint64(5));
	mixed.push_back(owner);
	mixed.push_back(plain_object);
	mixed.push_back(freed_value);
	mixed.push_back(int64_t(3));
	mixed.push_back(Plane(Vector3(0, 1, 0), 2));
	ErrorCapture capture;
	const Variant source = mixed;
	const Vector<RID> rids = source;
	EXPECT_EQ(rids, (Vector<RID>{ RID::from_uint64(5), RID::from_uint64(77), RID(), RID(), RID(), RID() }));
	const Vector<Plane> planes = source;
	EXPECT_EQ(planes, (Vector<Plane>{ Plane(), Plane(), Plane(), Plane(), Plane(), Plane(Vector3(0, 1, 0), 2) }));
	const Vector<Variant> values = source;
	ASSERT_EQ(values.size(), mixed.size());
	for (int64_t i = 0; i < values.size(); i++) {
		EXPECT_TRUE(values[i].hash_compare(mixed[i])) << i;
	}
	// A packed source goes through its natural element values.
	const Vector<Variant> from_bytes = Variant(PackedByteArray{ 1, 255 });
	ASSERT_EQ(from_bytes.size(), 2);
	EXPECT_TRUE(from_bytes[1].hash_compare(Variant(int64_t(255))));
	EXPECT_EQ(Vector<Plane>(Variant(PackedInt32Array{ 1, 2 })), (Vector<Plane>{ Plane(), Plane() }));
	// What is not a container gives empty vectors.
	for (const Variant &other : { Variant(), Variant(int64_t(4)), Variant(Dictionary()), Variant(RID::from_uint64(5)) }) {
		EXPECT_TRUE(Vector<RID>(other).is_empty());
		EXPECT_TRUE(Vector<Plane>(other).is_empty());
		EXPECT_TRUE(Vector<Variant>(other).is_empty());
	}
	EXPECT_TRUE(capture.reports.empty());

	// Back to a value: an untyped array of RID values, read back unchanged.
	const Variant wrapped = rids;
	ASSERT_EQ(wrapped.get_type(), Variant::ARRAY);
	EXPECT_EQ(Array(wrapped)[1].get_type(), Variant::RID);
	EXPECT_EQ(Vector<RID>(wrapped), rids);
	memdelete(plain_object);
	memdelete(owner);
}

} // namespace
