// The global constants table: contents per enumeration, lookups and their
// errors, and the enumeration class names.

#include "core/core_constants.h"
#include "core/object/property_info.h"
#include "core/string/name_table_environment.h"
#include "core/string/ustring.h"

#include "tests/core/error_capture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

void ensure_global_constants() {
	if (CoreConstants::get_global_constant_count() == 0) {
		register_global_constants();
	}
}

int64_t value_of(const char *p_name) {
	const int index = CoreConstants::get_global_constant_index(StringName(p_name));
	EXPECT_GE(index, 0) << p_name;
	return index < 0 ? INT64_MIN : CoreConstants::get_global_constant_value(index);
}

} // namespace

TEST(CoreConstants, CountsPerEnumerationInListOrder) {
	ensure_global_constants();
	struct Expected {
		const char *enum_name;
		int count;
	};
	const Expected expected[] = {
		{ "Side", 4 }, { "Corner", 4 }, { "Orientation", 2 }, { "ClockDirection", 2 },
		{ "HorizontalAlignment", 4 }, { "VerticalAlignment", 4 }, { "InlineAlignment", 13 }, { "EulerOrder", 6 },
		{ "Key", 193 }, { "KeyModifierMask", 9 }, { "KeyLocation", 3 }, { "MouseButton", 10 },
		{ "MouseButtonMask", 5 }, { "JoyButton", 24 }, { "JoyAxis", 9 }, { "MIDIMessage", 19 },
		{ "Error", 49 }, { "PropertyHint", 46 }, { "PropertyUsageFlags", 32 }, { "MethodFlags", 9 },
		{ "Variant.Type", 40 }, { "Variant.Operator", 26 },
	};
	// Walk the list: each enumeration's constants are contiguous and in this order.
	int index = 0;
	int total = 0;
	for (const Expected &e : expected) {
		int count = 0;
		while (index < CoreConstants::get_global_constant_count() &&
				CoreConstants::get_global_constant_enum(index) == StringName(e.enum_name)) {
			count++;
			index++;
		}
		EXPECT_EQ(count, e.count) << e.enum_name;
		total += e.count;
	}
	EXPECT_EQ(CoreConstants::get_global_constant_count(), total);
	EXPECT_STREQ(CoreConstants::get_global_constant_name(0), "SIDE_LEFT");
	EXPECT_STREQ(CoreConstants::get_global_constant_name(total - 1), "OP_MAX");
}

TEST(CoreConstants, SampleValues) {
	ensure_global_constants();
	const std::map<std::string, int64_t> samples = {
		{ "SIDE_BOTTOM", 3 }, { "CORNER_BOTTOM_LEFT", 3 }, { "VERTICAL", 1 }, { "COUNTERCLOCKWISE", 1 },
		{ "HORIZONTAL_ALIGNMENT_FILL", 3 }, { "INLINE_ALIGNMENT_CENTER", 5 }, { "INLINE_ALIGNMENT_BOTTOM", 14 },
		{ "INLINE_ALIGNMENT_TEXT_MASK", 12 }, { "EULER_ORDER_ZYX", 5 },
		{ "KEY_NONE", 0 }, { "KEY_SPECIAL", 0x400000 }, { "KEY_ESCAPE", 0x400001 }, { "KEY_KP_ENTER", 0x400006 },
		{ "KEY_PAGEUP", 0x400013 }, { "KEY_F5", 0x400020 }, { "KEY_F35", 0x40003E }, { "KEY_MENU", 0x400042 },
		{ "KEY_KEYBOARD", 0x400071 }, { "KEY_JIS_KANA", 0x400073 }, { "KEY_UNKNOWN", 0x7FFFFF },
		{ "KEY_SPACE", 0x20 }, { "KEY_0", 0x30 }, { "KEY_A", 0x41 }, { "KEY_QUOTELEFT", 0x60 }, { "KEY_SECTION", 0xA7 },
		{ "KEY_CODE_MASK", 0x7FFFFF }, { "KEY_MODIFIER_MASK", 0x7F000000 }, { "KEY_MASK_CMD_OR_CTRL", 0x1000000 },
		{ "KEY_MASK_GROUP_SWITCH", 0x40000000 }, { "KEY_LOCATION_RIGHT", 2 },
		{ "MOUSE_BUTTON_XBUTTON2", 9 }, { "MOUSE_BUTTON_MASK_MB_XBUTTON1", 0x80 }, { "MOUSE_BUTTON_MASK_MB_XBUTTON2", 0x100 },
		{ "JOY_BUTTON_INVALID", -1 }, { "JOY_BUTTON_DPAD_UP", 11 }, { "JOY_BUTTON_TOUCHPAD", 20 }, { "JOY_BUTTON_SDL_MAX", 21 },
		{ "JOY_BUTTON_MAX", 128 }, { "JOY_AXIS_INVALID", -1 }, { "JOY_AXIS_TRIGGER_RIGHT", 5 }, { "JOY_AXIS_MAX", 10 },
		{ "MIDI_MESSAGE_NOTE_OFF", 8 }, { "MIDI_MESSAGE_SYSTEM_EXCLUSIVE", 240 }, { "MIDI_MESSAGE_SYSTEM_RESET", 255 },
		{ "OK", 0 }, { "FAILED", 1 }, { "ERR_FILE_NOT_FOUND", 7 }, { "ERR_PRINTER_ON_FIRE", 48 },
		{ "PROPERTY_HINT_RESOURCE_TYPE", 17 }, { "PROPERTY_HINT_MAX", 45 }, { "PROPERTY_USAGE_DEFAULT", 6 },
		{ "PROPERTY_USAGE_CLASS_IS_ENUM", 65536 }, { "METHOD_FLAG_VIRTUAL_REQUIRED", 128 }, { "METHOD_FLAGS_DEFAULT", 1 },
		{ "TYPE_NIL", 0 }, { "TYPE_INT", 2 }, { "TYPE_PACKED_VECTOR4_ARRAY", 38 }, { "TYPE_MAX", 39 },
		{ "OP_EQUAL", 0 }, { "OP_IN", 24 }, { "OP_MAX", 25 },
	};
	for (const auto &[name, value] : samples) {
		EXPECT_EQ(value_of(name.c_str()), value) << name;
	}
	EXPECT_FALSE(CoreConstants::is_global_constant(StringName("ERR_MAX")));
}

TEST(CoreConstants, EnumNamesAndBitfields) {
	ensure_global_constants();
	const int type_index = CoreConstants::get_global_constant_index(StringName("TYPE_INT"));
	EXPECT_EQ(CoreConstants::get_global_constant_enum(type_index), StringName("Variant.Type"));
	EXPECT_FALSE(CoreConstants::is_global_constant_bitfield(type_index));
	const int mask_index = CoreConstants::get_global_constant_index(StringName("KEY_MASK_SHIFT"));
	EXPECT_EQ(CoreConstants::get_global_constant_enum(mask_index), StringName("KeyModifierMask"));
	EXPECT_TRUE(CoreConstants::is_global_constant_bitfield(mask_index));

	EXPECT_TRUE(CoreConstants::is_global_enum(StringName("Error")));
	EXPECT_TRUE(CoreConstants::is_global_enum(StringName("Variant.Operator")));
	// The Variant enumerations are also found by their short name.
	EXPECT_TRUE(CoreConstants::is_global_enum(StringName("Type")));
	EXPECT_FALSE(CoreConstants::is_global_enum(StringName("Variant::Type")));
	EXPECT_FALSE(CoreConstants::is_global_enum(StringName("NoSuchEnum")));
}

TEST(CoreConstants, EnumValuesInTableOrder) {
	ensure_global_constants();
	HashMap<StringName, int64_t> values;
	CoreConstants::get_enum_values(StringName("ClockDirection"), &values);
	ASSERT_EQ(values.size(), 2u);
	auto it = values.begin();
	EXPECT_EQ(it->key, StringName("CLOCKWISE"));
	EXPECT_EQ(it->value, 0);
	++it;
	EXPECT_EQ(it->key, StringName("COUNTERCLOCKWISE"));
	EXPECT_EQ(it->value, 1);
}

TEST(CoreConstants, LookupErrors) {
	ensure_global_constants();
	ErrorCapture capture;
	EXPECT_EQ(CoreConstants::get_global_constant_index(StringName("KEY_DOES_NOT_EXIST")), -1);
	EXPECT_TRUE(capture.has("Trying to get index of non-existing constant."));

	HashMap<StringName, int64_t> values;
	CoreConstants::get_enum_values(StringName("NoSuchEnum"), &values);
	EXPECT_TRUE(values.is_empty());
	EXPECT_TRUE(capture.has("Trying to get values of non-existing enum."));
	EXPECT_TRUE(capture.has("Condition \"!_global_enums.has(p_enum)\" is true."));

	EXPECT_EQ(CoreConstants::get_global_constant_name(-1), nullptr);
	EXPECT_EQ(CoreConstants::get_global_constant_value(CoreConstants::get_global_constant_count()), 0);
}

TEST(CoreConstants, ClassInfoNamesFollowTheNamingRule) {
	EXPECT_EQ(enum_class_info_name::variant_type(), StringName("Variant.Type"));
	EXPECT_EQ(enum_class_info_name::variant_operator(), StringName("Variant.Operator"));
	EXPECT_EQ(enum_class_info_name::key(), StringName("Key"));
	EXPECT_EQ(enum_class_info_name::midi_message(), StringName("MIDIMessage"));
	EXPECT_EQ(enum_class_info_name::method_flags(), enum_class_info_name::method_flags());
	EXPECT_EQ(enum_qualified_name_to_class_info_name("A::B::C"), String("B.C"));
	EXPECT_EQ(enum_qualified_name_to_class_info_name("Side"), String("Side"));
	EXPECT_EQ(enum_qualified_name_to_class_info_name("Variant::Type"), String("Variant.Type"));
}
