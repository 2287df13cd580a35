// The ready-made container descriptions and the per-parameter fillers.

#include "core/object/property_info_makers.h"

#include "tests/core/string/name_table_environment.h"

#include <gtest/gtest.h>

namespace {

TEST(PropertyInfoMakers, EachMakerDescribesItsType) {
	struct Row {
		PropertyInfo (*make)();
		Variant::Type type;
		PropertyHint hint;
		const char *hint_string;
	};
	const Row rows[] = {
		{ &make_packed_byte_array_property_info, Variant::PACKED_BYTE_ARRAY, PROPERTY_HINT_NONE, "" },
		{ &make_packed_string_array_property_info, Variant::PACKED_STRING_ARRAY, PROPERTY_HINT_NONE, "" },
		{ &make_packed_int32_array_property_info, Variant::PACKED_INT32_ARRAY, PROPERTY_HINT_NONE, "" },
		{ &make_packed_float32_array_property_info, Variant::PACKED_FLOAT32_ARRAY, PROPERTY_HINT_NONE, "" },
		{ &make_dictionary_property_info, Variant::DICTIONARY, PROPERTY_HINT_NONE, "" },
		{ &make_dictionary_array_property_info, Variant::ARRAY, PROPERTY_HINT_ARRAY_TYPE, "Dictionary" },
		{ &make_rid_array_property_info, Variant::ARRAY, PROPERTY_HINT_ARRAY_TYPE, "RID" },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.hint_string);
		const PropertyInfo info = row.make();
		EXPECT_EQ(info.type, row.type);
		EXPECT_EQ(info.hint, row.hint);
		EXPECT_EQ(info.hint_string, String(row.hint_string));
		EXPECT_TRUE(info.name.is_empty());
		EXPECT_TRUE(info.class_name.is_empty());
		EXPECT_EQ(info.usage, 6u);
	}
	EXPECT_EQ(int(make_rid_array_property_info().hint), 31);
}

TEST(PropertyInfoMakers, FillersWriteOnlyAtTheirPositionAndAlwaysCount) {
	struct Row {
		void (*fill)(int, int *, PropertyInfo &);
		Variant::Type type;
	};
	const Row rows[] = {
		{ &fill_packed_byte_array_argument_info, Variant::PACKED_BYTE_ARRAY },
		{ &fill_packed_string_array_argument_info, Variant::PACKED_STRING_ARRAY },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(int(row.type));
		PropertyInfo out(Variant::INT, "untouched", PROPERTY_HINT_RANGE, "0,1", PROPERTY_USAGE_STORAGE);
		int counter = 0;
		for (int call = 0; call < 2; call++) {
			row.fill(2, &counter, out);
			EXPECT_EQ(out.name, String("untouched")); // not yet at position 2
		}
		row.fill(2, &counter, out);
		EXPECT_EQ(counter, 3);
		EXPECT_EQ(out.type, row.type);
		EXPECT_TRUE(out.name.is_empty());
		EXPECT_EQ(out.hint, PROPERTY_HINT_NONE);
		EXPECT_TRUE(out.hint_string.is_empty());
		EXPECT_EQ(out.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
	}
}

} // namespace
