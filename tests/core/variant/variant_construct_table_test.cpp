// The constructor registry as callers see it: counts, order, argument names
// and types, and the guards of the lookups.

#include "core/object/property_info.h"
#include "core/templates/list.h"
#include "core/variant/variant_construct.h"
#include "tests/core/error_capture.h"
#include "tests/core/variant/variant_construct_rows.gen.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string utf8(const String &p_string) {
	return p_string.utf8().get_data();
}

TEST(VariantConstructTable, CountsPerTypeAndInAll) {
	ensure_variant_tables();
	// Nil 2, bool 4, int 5, ... and 3 for each packed array: 159 in all.
	const int expected[Variant::VARIANT_MAX] = { 2, 4, 5, 5, 4, 4, 4, 5, 5, 4, 4, 5, 4, 4, 7, 6, 3, 5, 5, 4, 7, 3, 3, 2, 3, 3, 3, 3, 13,
		3, 3, 3, 3, 3, 3, 3, 3, 3, 3 };
	int total = 0;
	for (int t = 0; t < Variant::VARIANT_MAX; t++) {
		EXPECT_EQ(Variant::get_constructor_count(Variant::Type(t)), expected[t]) << utf8(Variant::get_type_name(Variant::Type(t)));
		total += Variant::get_constructor_count(Variant::Type(t));
	}
	EXPECT_EQ(total, 159);
	EXPECT_EQ(int(std::size(variant_construct_rows)), 159);
}

// Independent spot checks of indices, names and types (not read from the
// table data).
struct IndexedRow {
	Variant::Type type;
	int index;
	std::vector<std::string> names;
	std::vector<Variant::Type> types;
};

TEST(VariantConstructTable, IndicesNamesAndTypes) {
	ensure_variant_tables();
	using V = Variant;
	const IndexedRow rows[] = {
		{ V::NIL, 1, { "from" }, { V::NIL } },
		{ V::BOOL, 2, { "from" }, { V::INT } },
		{ V::INT, 1, { "from" }, { V::INT } },
		{ V::INT, 4, { "from" }, { V::STRING } },
		{ V::FLOAT, 0, {}, {} },
		{ V::STRING, 2, { "from" }, { V::STRING_NAME } },
		{ V::VECTOR2, 3, { "x", "y" }, { V::FLOAT, V::FLOAT } },
		{ V::VECTOR2I, 2, { "from" }, { V::VECTOR2 } },
		{ V::RECT2, 1, { "from" }, { V::RECT2 } },
		{ V::RECT2I, 2, { "from" }, { V::RECT2 } },
		{ V::RECT2I, 4, { "x", "y", "width", "height" }, { V::INT, V::INT, V::INT, V::INT } },
		{ V::VECTOR3, 2, { "from" }, { V::VECTOR3I } },
		{ V::VECTOR4I, 2, { "from" }, { V::VECTOR4 } },
		{ V::TRANSFORM2D, 2, { "rotation", "position" }, { V::FLOAT, V::VECTOR2 } },
		{ V::TRANSFORM2D, 3, { "rotation", "scale", "skew", "position" }, { V::FLOAT, V::VECTOR2, V::FLOAT, V::VECTOR2 } },
		{ V::PLANE, 2, { "normal" }, { V::VECTOR3 } },
		{ V::PLANE, 5, { "point1", "point2", "point3" }, { V::VECTOR3, V::VECTOR3, V::VECTOR3 } },
		{ V::QUATERNION, 4, { "arc_from", "arc_to" }, { V::VECTOR3, V::VECTOR3 } },
		{ V::BASIS, 3, { "axis", "angle" }, { V::VECTOR3, V::FLOAT } },
		{ V::TRANSFORM3D, 4, { "from" }, { V::PROJECTION } },
		{ V::PROJECTION, 2, { "from" }, { V::TRANSFORM3D } },
		{ V::COLOR, 2, { "from", "alpha" }, { V::COLOR, V::FLOAT } },
		{ V::COLOR, 5, { "code" }, { V::STRING } },
		{ V::COLOR, 6, { "code", "alpha" }, { V::STRING, V::FLOAT } },
		{ V::NODE_PATH, 2, { "from" }, { V::STRING } },
		{ V::OBJECT, 2, { "from" }, { V::NIL } },
		{ V::CALLABLE, 2, { "object", "method" }, { V::OBJECT, V::STRING_NAME } },
		{ V::SIGNAL, 2, { "object", "signal" }, { V::OBJECT, V::STRING_NAME } },
		{ V::DICTIONARY, 2, { "base", "key_type", "key_class_name", "key_script", "value_type", "value_class_name", "value_script" },
				{ V::DICTIONARY, V::INT, V::STRING_NAME, V::NIL, V::INT, V::STRING_NAME, V::NIL } },
		{ V::ARRAY, 2, { "base", "type", "class_name", "script" }, { V::ARRAY, V::INT, V::STRING_NAME, V::NIL } },
		{ V::ARRAY, 4, { "from" }, { V::PACKED_INT32_ARRAY } },
		{ V::ARRAY, 6, { "from" }, { V::PACKED_FLOAT32_ARRAY } },
		{ V::ARRAY, 12, { "from" }, { V::PACKED_VECTOR4_ARRAY } },
		{ V::PACKED_VECTOR2_ARRAY, 1, { "from" }, { V::PACKED_VECTOR2_ARRAY } },
		{ V::PACKED_VECTOR4_ARRAY, 2, { "from" }, { V::ARRAY } },
	};
	for (const IndexedRow &row : rows) {
		SCOPED_TRACE(utf8(Variant::get_type_name(row.type)) + " #" + std::to_string(row.index));
		ASSERT_EQ(Variant::get_constructor_argument_count(row.type, row.index), int(row.names.size()));
		for (size_t i = 0; i < row.names.size(); i++) {
			EXPECT_EQ(utf8(Variant::get_constructor_argument_name(row.type, row.index, int(i))), row.names[i]);
			EXPECT_EQ(Variant::get_constructor_argument_type(row.type, row.index, int(i)), row.types[i]);
		}
	}
}

TEST(VariantConstructTable, EveryRowAsRegistered) {
	ensure_variant_tables();
	for (const VariantConstructRow &row : variant_construct_rows) {
		SCOPED_TRACE(utf8(Variant::get_type_name(row.type)) + " #" + std::to_string(row.index));
		ASSERT_EQ(Variant::get_constructor_argument_count(row.type, row.index), row.argument_count);
		EXPECT_NE(Variant::get_validated_constructor(row.type, row.index), nullptr);
		EXPECT_NE(Variant::get_ptr_constructor(row.type, row.index), nullptr);
		for (int i = 0; i < row.argument_count; i++) {
			EXPECT_EQ(utf8(Variant::get_constructor_argument_name(row.type, row.index, i)), row.names[i]);
			EXPECT_EQ(Variant::get_constructor_argument_type(row.type, row.index, i), row.types[i]);
		}
	}
}

TEST(VariantConstructTable, ArgumentTypesBeyondTheList) {
	ensure_variant_tables();
	struct Case {
		Variant::Type type;
		int index;
		int argument;
		Variant::Type expected;
	};
	const Case cases[] = {
		{ Variant::VECTOR2, 3, 5, Variant::NIL }, // most answer Nil
		{ Variant::COLOR, 6, 2, Variant::NIL },
		{ Variant::PACKED_BYTE_ARRAY, 1, 1, Variant::NIL },
		{ Variant::ARRAY, 4, 5, Variant::PACKED_INT32_ARRAY }, // container conversions: their type for every index
		{ Variant::PACKED_COLOR_ARRAY, 2, 9, Variant::ARRAY },
		{ Variant::INT, 4, 3, Variant::STRING },
		{ Variant::FLOAT, 4, -1, Variant::STRING },
		{ Variant::OBJECT, 1, 2, Variant::OBJECT },
		{ Variant::CALLABLE, 2, 5, Variant::STRING_NAME },
		{ Variant::SIGNAL, 2, 2, Variant::STRING_NAME },
		{ Variant::ARRAY, 2, 4, Variant::NIL },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(Variant::get_constructor_argument_type(c.type, c.index, c.argument), c.expected)
				<< utf8(Variant::get_type_name(c.type)) << " #" << c.index << " argument " << c.argument;
	}
}

TEST(VariantConstructTable, LookupGuards) {
	ensure_variant_tables();
	ErrorCapture capture;
	const Variant::Type bad_type = Variant::VARIANT_MAX;
	EXPECT_EQ(Variant::get_constructor_argument_count(bad_type, 0), -1);
	EXPECT_EQ(Variant::get_constructor_argument_type(bad_type, 0, 0), Variant::VARIANT_MAX);
	EXPECT_EQ(Variant::get_constructor_count(bad_type), 0);
	EXPECT_EQ(Variant::get_validated_constructor(bad_type, 0), nullptr);
	EXPECT_EQ(Variant::get_ptr_constructor(Variant::Type(-1), 0), nullptr);
	EXPECT_TRUE(capture.has("Index p_type = 39 is out of bounds (Variant::VARIANT_MAX = 39)."));
	capture.reports.clear();

	EXPECT_EQ(Variant::get_constructor_argument_count(Variant::VECTOR2, 4), -1);
	EXPECT_EQ(Variant::get_constructor_argument_count(Variant::VECTOR2, -1), -1);
	EXPECT_EQ(Variant::get_constructor_argument_type(Variant::VECTOR2, 4, 0), Variant::VARIANT_MAX);
	EXPECT_EQ(Variant::get_validated_constructor(Variant::VECTOR2, 4), nullptr);
	EXPECT_TRUE(Variant::get_constructor_argument_name(Variant::VECTOR2, 4, 0).is_empty());
	EXPECT_TRUE(capture.has("Index p_constructor = 4 is out of bounds ((int)construct_data[p_type].size() = 4)."));
	EXPECT_EQ(capture.reports.size(), 5u);
	EXPECT_EQ(capture.reports[0].function, "get_constructor_argument_count");

	// A name past the argument list is refused instead of read out of range.
	capture.reports.clear();
	EXPECT_TRUE(Variant::get_constructor_argument_name(Variant::VECTOR2, 3, 2).is_empty());
	EXPECT_EQ(capture.reports.size(), 1u);
}

TEST(VariantConstructTable, NameCountMismatchRegistersNothing) {
	ensure_variant_tables();
	ErrorCapture capture;
	const int before = Variant::get_constructor_count(Variant::VECTOR2);
	VariantConstructorRecord record = variant_constructors_of(Variant::VECTOR2)[3];
	add_constructor(Variant::VECTOR2, record, Vector<String>({ "x" }));
	EXPECT_EQ(Variant::get_constructor_count(Variant::VECTOR2), before);
	ASSERT_EQ(capture.reports.size(), 1u);
	EXPECT_EQ(capture.reports[0].function, "add_constructor");
	EXPECT_EQ(capture.reports[0].error, "Condition \"arg_names.size() != T::get_argument_count()\" is true.");
	EXPECT_EQ(capture.reports[0].message, "Argument names size mismatch for 'Vector2'.");
}

TEST(VariantConstructTable, ConstructorListDescribesEachConstructor) {
	ensure_variant_tables();
	List<MethodInfo> list;
	Variant::get_constructor_list(Variant::COLOR, &list);
	ASSERT_EQ(list.size(), 7);
	int index = 0;
	for (const MethodInfo &info : list) {
		EXPECT_EQ(utf8(info.name), "Color");
		EXPECT_EQ(info.return_val.type, Variant::COLOR);
		ASSERT_EQ(info.arguments.size(), Variant::get_constructor_argument_count(Variant::COLOR, index));
		if (index == 6) {
			EXPECT_EQ(utf8(info.arguments[0].name), "code");
			EXPECT_EQ(info.arguments[0].type, Variant::STRING);
			EXPECT_EQ(utf8(info.arguments[1].name), "alpha");
			EXPECT_EQ(info.arguments[1].type, Variant::FLOAT);
		}
		index++;
	}
}

TEST(VariantConstructTable, RegistrationRunsOnce) {
	ensure_variant_tables();
	Variant::register_constructors();
	EXPECT_EQ(Variant::get_constructor_count(Variant::ARRAY), 13);
}

} // namespace
