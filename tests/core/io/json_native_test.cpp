// JSON native conversion: the tagged forms, their refusals, and the trip
// through text and back for every Variant type.

#include "core/io/json.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/string/node_path.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "tests/core/report_capture.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

/// A small object with one stored property, for the object form.
class JSONTestThing : public RefCounted {
	ORMCLASS(JSONTestThing, RefCounted);

	int64_t amount = 0;
	Dictionary extra;

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_amount", &JSONTestThing::set_amount);
		ClassDB::bind_method("get_amount", &JSONTestThing::get_amount);
		ClassDB::bind_method("set_extra", &JSONTestThing::set_extra);
		ClassDB::bind_method("get_extra", &JSONTestThing::get_extra);
		ADD_PROPERTY(PropertyInfo(Variant::INT, "amount"), "set_amount", "get_amount");
		ADD_PROPERTY(PropertyInfo(Variant::DICTIONARY, "extra"), "set_extra", "get_extra");
	}

public:
	void set_amount(int64_t p_amount) { amount = p_amount; }
	int64_t get_amount() const { return amount; }
	void set_extra(const Dictionary &p_extra) { extra = p_extra; }
	Dictionary get_extra() const { return extra; }
};

namespace {

std::string utf8(const String &p_text) {
	return p_text.utf8().get_data();
}

void ensure_json_class() {
	ensure_variant_tables();
	ClassDB::register_class<Object>();
	ClassDB::register_class<RefCounted>();
	register_json_types();
	ClassDB::register_class<JSONTestThing>();
}

/// The tagged form of a value, written compactly in insertion order.
std::string tagged(const Variant &p_value, bool p_full_objects = false) {
	return utf8(JSON::stringify(JSON::from_native(p_value, p_full_objects), "", false));
}

/// Value through from_native, text, parse and to_native.
Variant through_text(const Variant &p_value, bool p_objects = false) {
	Ref<JSON> json;
	json.instantiate();
	const String text = JSON::stringify(JSON::from_native(p_value, p_objects), "\t", false, true);
	EXPECT_EQ(json->parse(text), OK) << utf8(text);
	return JSON::to_native(json->get_data(), p_objects);
}

struct TaggedCase {
	Variant value;
	const char *text;
};

TEST(JSONNative, TaggedForms) {
	ensure_json_class();
	Basis basis;
	basis.rows[0] = Vector3(1, 4, 7);
	basis.rows[1] = Vector3(2, 5, 8);
	basis.rows[2] = Vector3(3, 6, 9);
	Array untyped;
	untyped.push_back(1);
	untyped.push_back("a");
	Array typed;
	typed.set_typed(Variant::INT, StringName(), Variant());
	typed.push_back(3);
	Dictionary dict;
	dict[1] = true;
	PackedStringArray strings;
	strings.push_back("p");
	PackedVector2Array points;
	points.push_back(Vector2(1, 2));
	points.push_back(Vector2(3, 4));

	const TaggedCase cases[] = {
		{ Variant(), "null" },
		{ true, "true" },
		{ 5, "\"i:5\"" },
		{ 2.5, "\"f:2.5\"" },
		{ 3.0, "\"f:3.0\"" },
		{ 0.1, "\"f:0.1\"" },
		{ std::numeric_limits<double>::quiet_NaN(), "\"f:nan\"" },
		{ -std::numeric_limits<double>::infinity(), "\"f:-inf\"" },
		{ "abc", "\"s:abc\"" },
		{ StringName("nm"), "\"sn:nm\"" },
		{ NodePath("a/b:c"), "\"np:a/b:c\"" },
		{ Vector2(1, 2), "{\"type\":\"Vector2\",\"args\":[1.0,2.0]}" },
		{ Vector3i(1, -2, 3), "{\"type\":\"Vector3i\",\"args\":[1,-2,3]}" },
		{ basis, "{\"type\":\"Basis\",\"args\":[1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,9.0]}" },
		{ Color(1, 0, 0, 0.5), "{\"type\":\"Color\",\"args\":[1.0,0.0,0.0,0.5]}" },
		{ ::RID(), "{\"type\":\"RID\"}" },
		{ Callable(), "{\"type\":\"Callable\"}" },
		{ untyped, "[\"i:1\",\"s:a\"]" },
		{ typed, "{\"type\":\"Array\",\"elem_type\":\"int\",\"args\":[\"i:3\"]}" },
		{ dict, "{\"type\":\"Dictionary\",\"args\":[\"i:1\",true]}" },
		{ strings, "{\"type\":\"PackedStringArray\",\"args\":[\"p\"]}" },
		{ points, "{\"type\":\"PackedVector2Array\",\"args\":[1.0,2.0,3.0,4.0]}" },
	};
	ReportCapture capture; // NaN and infinity as plain numbers would warn; here they are strings.
	for (const TaggedCase &c : cases) {
		EXPECT_EQ(tagged(c.value), c.text);
	}
	EXPECT_EQ(capture.count(), 0u);
}

struct RefusalCase {
	const char *json_text;
	const char *report;
};

TEST(JSONNative, Refusals) {
	ensure_json_class();
	const RefusalCase cases[] = {
		{ "\"x:1\"", "Invalid string, the type prefix is not recognized." },
		{ "42", "Variant type \"float\" is not JSON-compliant." },
		{ "{\"type\":\"int\",\"args\":[]}", "Unexpected \"type\": Variant type \"int\" must be represented as a string." },
		{ "{\"type\":\"bool\"}", "Unexpected \"type\": Variant type \"bool\" is JSON-compliant." },
		{ "{\"type\":\"Nope\"}", "Invalid type \"Nope\"." },
		{ "{\"type\":\"Vector2\",\"args\":[1,2,3]}", nullptr },
		{ "{\"type\":\"Dictionary\",\"args\":[\"i:1\"]}", nullptr },
		{ "{\"type\":\"PackedVector3Array\",\"args\":[1,2]}", nullptr },
		{ "{\"args\":[]}", nullptr },
		{ "{\"type\":\"JSONTestThing\",\"props\":[]}", nullptr },
	};
	Ref<JSON> json;
	json.instantiate();
	for (const RefusalCase &c : cases) {
		ASSERT_EQ(json->parse(c.json_text), OK) << c.json_text;
		ReportCapture capture;
		EXPECT_TRUE(JSON::to_native(json->get_data()).is_null()) << c.json_text;
		ASSERT_EQ(capture.errors.size(), 1u) << c.json_text;
		if (c.report != nullptr) {
			EXPECT_EQ(capture.errors[0], c.report);
		}
	}
	// An object without full_objects is refused too.
	Ref<JSONTestThing> thing;
	thing.instantiate();
	ReportCapture capture;
	EXPECT_TRUE(JSON::from_native(Variant(thing.ptr())).is_null());
	EXPECT_EQ(capture.errors.size(), 1u);
}

TEST(JSONNative, EveryTypeThroughText) {
	ensure_json_class();
	Dictionary nested;
	nested["k"] = Vector2i(3, 4);
	nested[7] = NodePath("x");
	Array typed_array;
	typed_array.set_typed(Variant::VECTOR3, StringName(), Variant());
	typed_array.push_back(Vector3(0.1f, 2, 3));
	Dictionary typed_dict;
	typed_dict.set_typed(Variant::STRING_NAME, StringName(), Variant(), Variant::FLOAT, StringName(), Variant());
	typed_dict[StringName("a")] = 1.0 / 3.0;
	Projection projection;
	for (int c = 0; c < 4; c++) {
		projection.columns[c] = Vector4(c, c + 0.25f, -c, c * 1e-3f);
	}
	PackedByteArray bytes;
	bytes.push_back(0);
	bytes.push_back(255);
	PackedInt32Array i32;
	i32.push_back(-2147483647 - 1);
	PackedInt64Array i64;
	i64.push_back(int64_t(1) << 53);
	PackedFloat32Array f32;
	f32.push_back(0.1f);
	PackedFloat64Array f64;
	f64.push_back(0.1);
	f64.push_back(-1e300);
	PackedStringArray strs;
	strs.push_back("s:not a prefix");
	PackedVector3Array v3;
	v3.push_back(Vector3(1, 2, 3));
	PackedColorArray colors;
	colors.push_back(Color(0.2f, 0.4f, 0.6f, 0.8f));
	PackedVector4Array v4;
	v4.push_back(Vector4(1, 2, 3, 4));

	const Variant values[] = {
		Variant(), true, false, int64_t(9223372036854775807LL), -1, 0.1, 1.0 / 3.0, -0.0, 1e-300,
		std::numeric_limits<double>::infinity(), "text \"with\" \\ and \n", StringName("name"), NodePath("/root/a:b"),
		Vector2(0.5f, -1), Vector2i(1, 2), Rect2(1, 2, 3, 4), Rect2i(1, 2, 3, 4), Vector3(1, 2, 3), Vector3i(-1, 0, 1),
		Transform2D(0.5f, Vector2(1, 2)), Vector4(1, 2, 3, 4), Vector4i(1, 2, 3, 4), Plane(0, 1, 0, 2.5f),
		Quaternion(0.1f, 0.2f, 0.3f, 0.9f), ::AABB(Vector3(1, 2, 3), Vector3(4, 5, 6)), Basis(Vector3(0, 1, 0), 0.3f),
		Transform3D(Basis(Vector3(1, 0, 0), 0.7f), Vector3(1, 2, 3)), projection, Color(0.1f, 0.2f, 0.3f, 0.4f),
		::RID(), Callable(), Signal(), nested, typed_array, typed_dict, bytes, i32, i64, f32, f64, strs,
		PackedVector2Array(), v3, colors, v4,
	};
	for (const Variant &v : values) {
		const Variant back = through_text(v);
		EXPECT_EQ(back.get_type(), v.get_type()) << utf8(Variant::get_type_name(v.get_type()));
		EXPECT_TRUE(back.hash_compare(v)) << utf8(Variant::get_type_name(v.get_type())) << " " << tagged(v);
	}
	// NaN keeps its meaning.
	const Variant nan = through_text(std::numeric_limits<double>::quiet_NaN());
	EXPECT_TRUE(std::isnan(double(nan)));
}

TEST(JSONNative, ObjectsWithTheirProperties) {
	ensure_json_class();
	Ref<JSONTestThing> thing;
	thing.instantiate();
	thing->set_amount(42);
	Dictionary extra;
	extra["v"] = Vector2(1, 2);
	thing->set_extra(extra);
	EXPECT_EQ(tagged(Variant(thing.ptr()), true),
			"{\"type\":\"JSONTestThing\",\"props\":[\"amount\",\"i:42\",\"extra\","
			"{\"type\":\"Dictionary\",\"args\":[\"s:v\",{\"type\":\"Vector2\",\"args\":[1.0,2.0]}]},\"script\",null]}");
	const Variant back = through_text(Variant(thing.ptr()), true);
	JSONTestThing *copy = Object::cast_to<JSONTestThing>(back.get_validated_object());
	ASSERT_NE(copy, nullptr);
	EXPECT_NE(copy, thing.ptr());
	EXPECT_EQ(copy->get_amount(), 42);
	EXPECT_TRUE(Variant(copy->get_extra()).hash_compare(Variant(extra)));
}

TEST(JSONNative, DepthLimit) {
	ensure_json_class();
	auto nest = [](int p_levels) {
		Array outer;
		Array cur = outer;
		for (int i = 1; i < p_levels; i++) {
			Array next;
			cur.push_back(next);
			cur = next;
		}
		return outer;
	};
	{
		ReportCapture capture;
		const Variant tagged_form = JSON::from_native(nest(1025));
		JSON::to_native(tagged_form);
		EXPECT_EQ(capture.count(), 0u);
	}
	ReportCapture capture;
	JSON::from_native(nest(1026));
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Variant is too deep. Bailing.");
}

} // namespace
