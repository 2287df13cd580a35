#include "core/core_constants.h"

#include "core/error/error_list.h"
#include "core/error/error_macros.h"
#include "core/input/input_enums.h"
#include "core/math/alignment.h"
#include "core/math/clock_direction.h"
#include "core/math/math_defs.h"
#include "core/object/property_info.h"
#include "core/os/keyboard.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

// The table is data: one row list per enumeration, in the order scripts list
// them. Values come from the C++ enumerations, so the two cannot drift apart.

namespace {

/// One constant of an enumeration's row list.
struct ConstantRow {
	const char *name;
	int64_t value;
};

#define ROW(m_constant) { #m_constant, int64_t(m_constant) }
#define ROW_AS(m_name, m_value) { #m_name, int64_t(m_value) }

const ConstantRow side_rows[] = { ROW(SIDE_LEFT), ROW(SIDE_TOP), ROW(SIDE_RIGHT), ROW(SIDE_BOTTOM) };
const ConstantRow corner_rows[] = { ROW(CORNER_TOP_LEFT), ROW(CORNER_TOP_RIGHT), ROW(CORNER_BOTTOM_RIGHT), ROW(CORNER_BOTTOM_LEFT) };
const ConstantRow orientation_rows[] = { ROW(VERTICAL), ROW(HORIZONTAL) };
const ConstantRow clock_direction_rows[] = { ROW(CLOCKWISE), ROW(COUNTERCLOCKWISE) };
const ConstantRow horizontal_alignment_rows[] = {
	ROW(HORIZONTAL_ALIGNMENT_LEFT), ROW(HORIZONTAL_ALIGNMENT_CENTER), ROW(HORIZONTAL_ALIGNMENT_RIGHT), ROW(HORIZONTAL_ALIGNMENT_FILL)
};
const ConstantRow vertical_alignment_rows[] = {
	ROW(VERTICAL_ALIGNMENT_TOP), ROW(VERTICAL_ALIGNMENT_CENTER), ROW(VERTICAL_ALIGNMENT_BOTTOM), ROW(VERTICAL_ALIGNMENT_FILL)
};
const ConstantRow inline_alignment_rows[] = {
	ROW(INLINE_ALIGNMENT_TOP_TO), ROW(INLINE_ALIGNMENT_CENTER_TO), ROW(INLINE_ALIGNMENT_BASELINE_TO), ROW(INLINE_ALIGNMENT_BOTTOM_TO),
	ROW(INLINE_ALIGNMENT_TO_TOP), ROW(INLINE_ALIGNMENT_TO_CENTER), ROW(INLINE_ALIGNMENT_TO_BASELINE), ROW(INLINE_ALIGNMENT_TO_BOTTOM),
	ROW(INLINE_ALIGNMENT_TOP), ROW(INLINE_ALIGNMENT_CENTER), ROW(INLINE_ALIGNMENT_BOTTOM),
	ROW(INLINE_ALIGNMENT_IMAGE_MASK), ROW(INLINE_ALIGNMENT_TEXT_MASK)
};
const ConstantRow euler_order_rows[] = {
	ROW_AS(EULER_ORDER_XYZ, EulerOrder::XYZ), ROW_AS(EULER_ORDER_XZY, EulerOrder::XZY), ROW_AS(EULER_ORDER_YXZ, EulerOrder::YXZ),
	ROW_AS(EULER_ORDER_YZX, EulerOrder::YZX), ROW_AS(EULER_ORDER_ZXY, EulerOrder::ZXY), ROW_AS(EULER_ORDER_ZYX, EulerOrder::ZYX)
};

// Every named key of the key-name table, generated from it.
#define KEY_CONSTANT(m_name, m_value) { #m_name, int64_t(m_value) },
const ConstantRow key_rows[] = {
	ROW_AS(KEY_NONE, Key::NONE),
	ROW_AS(KEY_SPECIAL, Key::SPECIAL),
#include "core/core_constants_keys.gen.inc"
};
#undef KEY_CONSTANT

const ConstantRow key_modifier_mask_rows[] = {
	ROW_AS(KEY_CODE_MASK, KeyModifierMask::CODE_MASK), ROW_AS(KEY_MODIFIER_MASK, KeyModifierMask::MODIFIER_MASK),
	ROW_AS(KEY_MASK_CMD_OR_CTRL, KeyModifierMask::CMD_OR_CTRL), ROW_AS(KEY_MASK_SHIFT, KeyModifierMask::SHIFT),
	ROW_AS(KEY_MASK_ALT, KeyModifierMask::ALT), ROW_AS(KEY_MASK_META, KeyModifierMask::META),
	ROW_AS(KEY_MASK_CTRL, KeyModifierMask::CTRL), ROW_AS(KEY_MASK_KPAD, KeyModifierMask::KPAD),
	ROW_AS(KEY_MASK_GROUP_SWITCH, KeyModifierMask::GROUP_SWITCH)
};
const ConstantRow key_location_rows[] = {
	ROW_AS(KEY_LOCATION_UNSPECIFIED, KeyLocation::UNSPECIFIED), ROW_AS(KEY_LOCATION_LEFT, KeyLocation::LEFT), ROW_AS(KEY_LOCATION_RIGHT, KeyLocation::RIGHT)
};
const ConstantRow mouse_button_rows[] = {
	ROW_AS(MOUSE_BUTTON_NONE, MouseButton::NONE), ROW_AS(MOUSE_BUTTON_LEFT, MouseButton::LEFT),
	ROW_AS(MOUSE_BUTTON_RIGHT, MouseButton::RIGHT), ROW_AS(MOUSE_BUTTON_MIDDLE, MouseButton::MIDDLE),
	ROW_AS(MOUSE_BUTTON_WHEEL_UP, MouseButton::WHEEL_UP), ROW_AS(MOUSE_BUTTON_WHEEL_DOWN, MouseButton::WHEEL_DOWN),
	ROW_AS(MOUSE_BUTTON_WHEEL_LEFT, MouseButton::WHEEL_LEFT), ROW_AS(MOUSE_BUTTON_WHEEL_RIGHT, MouseButton::WHEEL_RIGHT),
	ROW_AS(MOUSE_BUTTON_XBUTTON1, MouseButton::MB_XBUTTON1), ROW_AS(MOUSE_BUTTON_XBUTTON2, MouseButton::MB_XBUTTON2)
};
const ConstantRow mouse_button_mask_rows[] = {
	ROW_AS(MOUSE_BUTTON_MASK_LEFT, MouseButtonMask::LEFT), ROW_AS(MOUSE_BUTTON_MASK_RIGHT, MouseButtonMask::RIGHT),
	ROW_AS(MOUSE_BUTTON_MASK_MIDDLE, MouseButtonMask::MIDDLE), ROW_AS(MOUSE_BUTTON_MASK_MB_XBUTTON1, MouseButtonMask::MB_XBUTTON1),
	ROW_AS(MOUSE_BUTTON_MASK_MB_XBUTTON2, MouseButtonMask::MB_XBUTTON2)
};
const ConstantRow joy_button_rows[] = {
	ROW_AS(JOY_BUTTON_INVALID, JoyButton::INVALID), ROW_AS(JOY_BUTTON_A, JoyButton::A), ROW_AS(JOY_BUTTON_B, JoyButton::B),
	ROW_AS(JOY_BUTTON_X, JoyButton::X), ROW_AS(JOY_BUTTON_Y, JoyButton::Y), ROW_AS(JOY_BUTTON_BACK, JoyButton::BACK),
	ROW_AS(JOY_BUTTON_GUIDE, JoyButton::GUIDE), ROW_AS(JOY_BUTTON_START, JoyButton::START),
	ROW_AS(JOY_BUTTON_LEFT_STICK, JoyButton::LEFT_STICK), ROW_AS(JOY_BUTTON_RIGHT_STICK, JoyButton::RIGHT_STICK),
	ROW_AS(JOY_BUTTON_LEFT_SHOULDER, JoyButton::LEFT_SHOULDER), ROW_AS(JOY_BUTTON_RIGHT_SHOULDER, JoyButton::RIGHT_SHOULDER),
	ROW_AS(JOY_BUTTON_DPAD_UP, JoyButton::DPAD_UP), ROW_AS(JOY_BUTTON_DPAD_DOWN, JoyButton::DPAD_DOWN),
	ROW_AS(JOY_BUTTON_DPAD_LEFT, JoyButton::DPAD_LEFT), ROW_AS(JOY_BUTTON_DPAD_RIGHT, JoyButton::DPAD_RIGHT),
	ROW_AS(JOY_BUTTON_MISC1, JoyButton::MISC1), ROW_AS(JOY_BUTTON_PADDLE1, JoyButton::PADDLE1),
	ROW_AS(JOY_BUTTON_PADDLE2, JoyButton::PADDLE2), ROW_AS(JOY_BUTTON_PADDLE3, JoyButton::PADDLE3),
	ROW_AS(JOY_BUTTON_PADDLE4, JoyButton::PADDLE4), ROW_AS(JOY_BUTTON_TOUCHPAD, JoyButton::TOUCHPAD),
	ROW_AS(JOY_BUTTON_SDL_MAX, JoyButton::SDL_MAX), ROW_AS(JOY_BUTTON_MAX, JoyButton::MAX)
};
const ConstantRow joy_axis_rows[] = {
	ROW_AS(JOY_AXIS_INVALID, JoyAxis::INVALID), ROW_AS(JOY_AXIS_LEFT_X, JoyAxis::LEFT_X), ROW_AS(JOY_AXIS_LEFT_Y, JoyAxis::LEFT_Y),
	ROW_AS(JOY_AXIS_RIGHT_X, JoyAxis::RIGHT_X), ROW_AS(JOY_AXIS_RIGHT_Y, JoyAxis::RIGHT_Y),
	ROW_AS(JOY_AXIS_TRIGGER_LEFT, JoyAxis::TRIGGER_LEFT), ROW_AS(JOY_AXIS_TRIGGER_RIGHT, JoyAxis::TRIGGER_RIGHT),
	ROW_AS(JOY_AXIS_SDL_MAX, JoyAxis::SDL_MAX), ROW_AS(JOY_AXIS_MAX, JoyAxis::MAX)
};
const ConstantRow midi_message_rows[] = {
	ROW_AS(MIDI_MESSAGE_NONE, MIDIMessage::NONE), ROW_AS(MIDI_MESSAGE_NOTE_OFF, MIDIMessage::NOTE_OFF),
	ROW_AS(MIDI_MESSAGE_NOTE_ON, MIDIMessage::NOTE_ON), ROW_AS(MIDI_MESSAGE_AFTERTOUCH, MIDIMessage::AFTERTOUCH),
	ROW_AS(MIDI_MESSAGE_CONTROL_CHANGE, MIDIMessage::CONTROL_CHANGE), ROW_AS(MIDI_MESSAGE_PROGRAM_CHANGE, MIDIMessage::PROGRAM_CHANGE),
	ROW_AS(MIDI_MESSAGE_CHANNEL_PRESSURE, MIDIMessage::CHANNEL_PRESSURE), ROW_AS(MIDI_MESSAGE_PITCH_BEND, MIDIMessage::PITCH_BEND),
	ROW_AS(MIDI_MESSAGE_SYSTEM_EXCLUSIVE, MIDIMessage::SYSTEM_EXCLUSIVE), ROW_AS(MIDI_MESSAGE_QUARTER_FRAME, MIDIMessage::QUARTER_FRAME),
	ROW_AS(MIDI_MESSAGE_SONG_POSITION_POINTER, MIDIMessage::SONG_POSITION_POINTER), ROW_AS(MIDI_MESSAGE_SONG_SELECT, MIDIMessage::SONG_SELECT),
	ROW_AS(MIDI_MESSAGE_TUNE_REQUEST, MIDIMessage::TUNE_REQUEST), ROW_AS(MIDI_MESSAGE_TIMING_CLOCK, MIDIMessage::TIMING_CLOCK),
	ROW_AS(MIDI_MESSAGE_START, MIDIMessage::START), ROW_AS(MIDI_MESSAGE_CONTINUE, MIDIMessage::CONTINUE),
	ROW_AS(MIDI_MESSAGE_STOP, MIDIMessage::STOP), ROW_AS(MIDI_MESSAGE_ACTIVE_SENSING, MIDIMessage::ACTIVE_SENSING),
	ROW_AS(MIDI_MESSAGE_SYSTEM_RESET, MIDIMessage::SYSTEM_RESET)
};
const ConstantRow error_rows[] = {
	ROW(OK), ROW(FAILED), ROW(ERR_UNAVAILABLE), ROW(ERR_UNCONFIGURED), ROW(ERR_UNAUTHORIZED), ROW(ERR_PARAMETER_RANGE_ERROR),
	ROW(ERR_OUT_OF_MEMORY), ROW(ERR_FILE_NOT_FOUND), ROW(ERR_FILE_BAD_DRIVE), ROW(ERR_FILE_BAD_PATH), ROW(ERR_FILE_NO_PERMISSION),
	ROW(ERR_FILE_ALREADY_IN_USE), ROW(ERR_FILE_CANT_OPEN), ROW(ERR_FILE_CANT_WRITE), ROW(ERR_FILE_CANT_READ), ROW(ERR_FILE_UNRECOGNIZED),
	ROW(ERR_FILE_CORRUPT), ROW(ERR_FILE_MISSING_DEPENDENCIES), ROW(ERR_FILE_EOF), ROW(ERR_CANT_OPEN), ROW(ERR_CANT_CREATE),
	ROW(ERR_QUERY_FAILED), ROW(ERR_ALREADY_IN_USE), ROW(ERR_LOCKED), ROW(ERR_TIMEOUT), ROW(ERR_CANT_CONNECT), ROW(ERR_CANT_RESOLVE),
	ROW(ERR_CONNECTION_ERROR), ROW(ERR_CANT_ACQUIRE_RESOURCE), ROW(ERR_CANT_FORK), ROW(ERR_INVALID_DATA), ROW(ERR_INVALID_PARAMETER),
	ROW(ERR_ALREADY_EXISTS), ROW(ERR_DOES_NOT_EXIST), ROW(ERR_DATABASE_CANT_READ), ROW(ERR_DATABASE_CANT_WRITE),
	ROW(ERR_COMPILATION_FAILED), ROW(ERR_METHOD_NOT_FOUND), ROW(ERR_LINK_FAILED), ROW(ERR_SCRIPT_FAILED), ROW(ERR_CYCLIC_LINK),
	ROW(ERR_INVALID_DECLARATION), ROW(ERR_DUPLICATE_SYMBOL), ROW(ERR_PARSE_ERROR), ROW(ERR_BUSY), ROW(ERR_SKIP), ROW(ERR_HELP),
	ROW(ERR_BUG), ROW(ERR_PRINTER_ON_FIRE)
};
static_assert(sizeof(error_rows) / sizeof(error_rows[0]) == ERR_MAX, "every error code needs a global constant");

const ConstantRow property_hint_rows[] = {
	ROW(PROPERTY_HINT_NONE), ROW(PROPERTY_HINT_RANGE), ROW(PROPERTY_HINT_ENUM), ROW(PROPERTY_HINT_ENUM_SUGGESTION),
	ROW(PROPERTY_HINT_EXP_EASING), ROW(PROPERTY_HINT_LINK), ROW(PROPERTY_HINT_FLAGS), ROW(PROPERTY_HINT_LAYERS_2D_RENDER),
	ROW(PROPERTY_HINT_LAYERS_2D_PHYSICS), ROW(PROPERTY_HINT_LAYERS_2D_NAVIGATION), ROW(PROPERTY_HINT_LAYERS_3D_RENDER),
	ROW(PROPERTY_HINT_LAYERS_3D_PHYSICS), ROW(PROPERTY_HINT_LAYERS_3D_NAVIGATION), ROW(PROPERTY_HINT_FILE), ROW(PROPERTY_HINT_DIR),
	ROW(PROPERTY_HINT_GLOBAL_FILE), ROW(PROPERTY_HINT_GLOBAL_DIR), ROW(PROPERTY_HINT_RESOURCE_TYPE), ROW(PROPERTY_HINT_MULTILINE_TEXT),
	ROW(PROPERTY_HINT_EXPRESSION), ROW(PROPERTY_HINT_PLACEHOLDER_TEXT), ROW(PROPERTY_HINT_COLOR_NO_ALPHA), ROW(PROPERTY_HINT_OBJECT_ID),
	ROW(PROPERTY_HINT_TYPE_STRING), ROW(PROPERTY_HINT_NODE_PATH_TO_EDITED_NODE), ROW(PROPERTY_HINT_OBJECT_TOO_BIG),
	ROW(PROPERTY_HINT_NODE_PATH_VALID_TYPES), ROW(PROPERTY_HINT_SAVE_FILE), ROW(PROPERTY_HINT_GLOBAL_SAVE_FILE),
	ROW(PROPERTY_HINT_INT_IS_OBJECTID), ROW(PROPERTY_HINT_INT_IS_POINTER), ROW(PROPERTY_HINT_ARRAY_TYPE), ROW(PROPERTY_HINT_LOCALE_ID),
	ROW(PROPERTY_HINT_LOCALIZABLE_STRING), ROW(PROPERTY_HINT_NODE_TYPE), ROW(PROPERTY_HINT_HIDE_QUATERNION_EDIT),
	ROW(PROPERTY_HINT_PASSWORD), ROW(PROPERTY_HINT_LAYERS_AVOIDANCE), ROW(PROPERTY_HINT_DICTIONARY_TYPE), ROW(PROPERTY_HINT_TOOL_BUTTON),
	ROW(PROPERTY_HINT_ONESHOT), ROW(PROPERTY_HINT_NO_NODEPATH), ROW(PROPERTY_HINT_GROUP_ENABLE), ROW(PROPERTY_HINT_INPUT_NAME),
	ROW(PROPERTY_HINT_FILE_PATH), ROW(PROPERTY_HINT_MAX)
};
static_assert(sizeof(property_hint_rows) / sizeof(property_hint_rows[0]) == PROPERTY_HINT_MAX + 1, "every property hint needs a global constant");

const ConstantRow property_usage_rows[] = {
	ROW(PROPERTY_USAGE_NONE), ROW(PROPERTY_USAGE_STORAGE), ROW(PROPERTY_USAGE_EDITOR), ROW(PROPERTY_USAGE_INTERNAL),
	ROW(PROPERTY_USAGE_CHECKABLE), ROW(PROPERTY_USAGE_CHECKED), ROW(PROPERTY_USAGE_GROUP), ROW(PROPERTY_USAGE_CATEGORY),
	ROW(PROPERTY_USAGE_SUBGROUP), ROW(PROPERTY_USAGE_CLASS_IS_BITFIELD), ROW(PROPERTY_USAGE_NO_INSTANCE_STATE),
	ROW(PROPERTY_USAGE_RESTART_IF_CHANGED), ROW(PROPERTY_USAGE_SCRIPT_VARIABLE), ROW(PROPERTY_USAGE_STORE_IF_NULL),
	ROW(PROPERTY_USAGE_UPDATE_ALL_IF_MODIFIED), ROW(PROPERTY_USAGE_SCRIPT_DEFAULT_VALUE), ROW(PROPERTY_USAGE_CLASS_IS_ENUM),
	ROW(PROPERTY_USAGE_NIL_IS_VARIANT), ROW(PROPERTY_USAGE_ARRAY), ROW(PROPERTY_USAGE_ALWAYS_DUPLICATE),
	ROW(PROPERTY_USAGE_NEVER_DUPLICATE), ROW(PROPERTY_USAGE_HIGH_END_GFX), ROW(PROPERTY_USAGE_NODE_PATH_FROM_SCENE_ROOT),
	ROW(PROPERTY_USAGE_RESOURCE_NOT_PERSISTENT), ROW(PROPERTY_USAGE_KEYING_INCREMENTS), ROW(PROPERTY_USAGE_DEFERRED_SET_RESOURCE),
	ROW(PROPERTY_USAGE_EDITOR_INSTANTIATE_OBJECT), ROW(PROPERTY_USAGE_EDITOR_BASIC_SETTING), ROW(PROPERTY_USAGE_READ_ONLY),
	ROW(PROPERTY_USAGE_SECRET), ROW(PROPERTY_USAGE_DEFAULT), ROW(PROPERTY_USAGE_NO_EDITOR)
};
const ConstantRow method_flag_rows[] = {
	ROW(METHOD_FLAG_NORMAL), ROW(METHOD_FLAG_EDITOR), ROW(METHOD_FLAG_CONST), ROW(METHOD_FLAG_VIRTUAL), ROW(METHOD_FLAG_VARARG),
	ROW(METHOD_FLAG_STATIC), ROW(METHOD_FLAG_OBJECT_CORE), ROW(METHOD_FLAG_VIRTUAL_REQUIRED), ROW(METHOD_FLAGS_DEFAULT)
};

#define VARIANT_TYPE_ROW(m_enum, m_type, m_name) ROW_AS(TYPE_##m_enum, Variant::m_enum),
const ConstantRow variant_type_rows[] = {
	ORMEL_VARIANT_TYPES(VARIANT_TYPE_ROW) ROW_AS(TYPE_MAX, Variant::VARIANT_MAX)
};
#undef VARIANT_TYPE_ROW

const ConstantRow variant_operator_rows[] = {
	ROW_AS(OP_EQUAL, Variant::OP_EQUAL), ROW_AS(OP_NOT_EQUAL, Variant::OP_NOT_EQUAL), ROW_AS(OP_LESS, Variant::OP_LESS),
	ROW_AS(OP_LESS_EQUAL, Variant::OP_LESS_EQUAL), ROW_AS(OP_GREATER, Variant::OP_GREATER),
	ROW_AS(OP_GREATER_EQUAL, Variant::OP_GREATER_EQUAL), ROW_AS(OP_ADD, Variant::OP_ADD), ROW_AS(OP_SUBTRACT, Variant::OP_SUBTRACT),
	ROW_AS(OP_MULTIPLY, Variant::OP_MULTIPLY), ROW_AS(OP_DIVIDE, Variant::OP_DIVIDE), ROW_AS(OP_NEGATE, Variant::OP_NEGATE),
	ROW_AS(OP_POSITIVE, Variant::OP_POSITIVE), ROW_AS(OP_MODULE, Variant::OP_MODULE), ROW_AS(OP_POWER, Variant::OP_POWER),
	ROW_AS(OP_SHIFT_LEFT, Variant::OP_SHIFT_LEFT), ROW_AS(OP_SHIFT_RIGHT, Variant::OP_SHIFT_RIGHT),
	ROW_AS(OP_BIT_AND, Variant::OP_BIT_AND), ROW_AS(OP_BIT_OR, Variant::OP_BIT_OR), ROW_AS(OP_BIT_XOR, Variant::OP_BIT_XOR),
	ROW_AS(OP_BIT_NEGATE, Variant::OP_BIT_NEGATE), ROW_AS(OP_AND, Variant::OP_AND), ROW_AS(OP_OR, Variant::OP_OR),
	ROW_AS(OP_XOR, Variant::OP_XOR), ROW_AS(OP_NOT, Variant::OP_NOT), ROW_AS(OP_IN, Variant::OP_IN), ROW_AS(OP_MAX, Variant::OP_MAX)
};
static_assert(sizeof(variant_operator_rows) / sizeof(variant_operator_rows[0]) == Variant::OP_MAX + 1, "every operator needs a global constant");

#undef ROW
#undef ROW_AS

/// One global enumeration: its qualified C++ name, whether it is a set of
/// flags, and its rows.
struct EnumRows {
	StringName (*class_info_name)();
	bool is_bitfield;
	const ConstantRow *rows;
	int count;
};

template <size_t N>
constexpr int row_count(const ConstantRow (&)[N]) {
	return int(N);
}

#define ENUM_ROWS(m_function, m_bitfield, m_rows) { &enum_class_info_name::m_function, m_bitfield, m_rows, row_count(m_rows) }

/// The enumerations in the order their constants are listed.
const EnumRows enum_table[] = {
	ENUM_ROWS(side, false, side_rows),
	ENUM_ROWS(corner, false, corner_rows),
	ENUM_ROWS(orientation, false, orientation_rows),
	ENUM_ROWS(clock_direction, false, clock_direction_rows),
	ENUM_ROWS(horizontal_alignment, false, horizontal_alignment_rows),
	ENUM_ROWS(vertical_alignment, false, vertical_alignment_rows),
	ENUM_ROWS(inline_alignment, false, inline_alignment_rows),
	ENUM_ROWS(euler_order, false, euler_order_rows),
	ENUM_ROWS(key, false, key_rows),
	ENUM_ROWS(key_modifier_mask, true, key_modifier_mask_rows),
	ENUM_ROWS(key_location, false, key_location_rows),
	ENUM_ROWS(mouse_button, false, mouse_button_rows),
	ENUM_ROWS(mouse_button_mask, true, mouse_button_mask_rows),
	ENUM_ROWS(joy_button, false, joy_button_rows),
	ENUM_ROWS(joy_axis, false, joy_axis_rows),
	ENUM_ROWS(midi_message, false, midi_message_rows),
	ENUM_ROWS(error, false, error_rows),
	ENUM_ROWS(property_hint, false, property_hint_rows),
	ENUM_ROWS(property_usage_flags, true, property_usage_rows),
	ENUM_ROWS(method_flags, true, method_flag_rows),
	ENUM_ROWS(variant_type, false, variant_type_rows),
	ENUM_ROWS(variant_operator, false, variant_operator_rows),
};
#undef ENUM_ROWS

/// One constant of the filled table.
struct GlobalConstant {
	StringName enum_name;
	const char *name = nullptr;
	int64_t value = 0;
	bool is_bitfield = false;
};

/// The filled table: every constant in list order, the index of each name,
/// and each enumeration's constants in list order.
struct GlobalConstants {
	Vector<GlobalConstant> constants;
	HashMap<StringName, int> index_by_name;
	HashMap<StringName, Vector<int>> enums;
};

GlobalConstants *global_constants = nullptr;

/// The class name an enumeration's type description carries: the description
/// is built as method arguments of that type describe it.
StringName class_info_name_of(const char *p_qualified, bool p_is_bitfield) {
	const uint32_t usage = PROPERTY_USAGE_DEFAULT | (p_is_bitfield ? PROPERTY_USAGE_CLASS_IS_BITFIELD : PROPERTY_USAGE_CLASS_IS_ENUM);
	const PropertyInfo info(Variant::INT, String(), PROPERTY_HINT_NONE, String(), usage,
			StringName(enum_qualified_name_to_class_info_name(String(p_qualified))));
	return info.class_name;
}

} // namespace

namespace enum_class_info_name {
#define ENUM_CLASS_INFO_NAME(m_function, m_qualified, m_bitfield) \
	StringName m_function() {                                      \
		return class_info_name_of(m_qualified, m_bitfield);        \
	}
ENUM_CLASS_INFO_NAME(side, "Side", false)
ENUM_CLASS_INFO_NAME(corner, "Corner", false)
ENUM_CLASS_INFO_NAME(orientation, "Orientation", false)
ENUM_CLASS_INFO_NAME(clock_direction, "ClockDirection", false)
ENUM_CLASS_INFO_NAME(horizontal_alignment, "HorizontalAlignment", false)
ENUM_CLASS_INFO_NAME(vertical_alignment, "VerticalAlignment", false)
ENUM_CLASS_INFO_NAME(inline_alignment, "InlineAlignment", false)
ENUM_CLASS_INFO_NAME(euler_order, "EulerOrder", false)
ENUM_CLASS_INFO_NAME(key, "Key", false)
ENUM_CLASS_INFO_NAME(key_modifier_mask, "KeyModifierMask", true)
ENUM_CLASS_INFO_NAME(key_location, "KeyLocation", false)
ENUM_CLASS_INFO_NAME(mouse_button, "MouseButton", false)
ENUM_CLASS_INFO_NAME(mouse_button_mask, "MouseButtonMask", true)
ENUM_CLASS_INFO_NAME(joy_button, "JoyButton", false)
ENUM_CLASS_INFO_NAME(joy_axis, "JoyAxis", false)
ENUM_CLASS_INFO_NAME(midi_message, "MIDIMessage", false)
ENUM_CLASS_INFO_NAME(error, "Error", false)
ENUM_CLASS_INFO_NAME(property_hint, "PropertyHint", false)
ENUM_CLASS_INFO_NAME(property_usage_flags, "PropertyUsageFlags", true)
ENUM_CLASS_INFO_NAME(method_flags, "MethodFlags", true)
ENUM_CLASS_INFO_NAME(variant_type, "Variant::Type", false)
ENUM_CLASS_INFO_NAME(variant_operator, "Variant::Operator", false)
#undef ENUM_CLASS_INFO_NAME
} // namespace enum_class_info_name

void register_global_constants() {
	ERR_FAIL_COND_MSG(global_constants != nullptr, "The global constants are already registered.");
	global_constants = memnew(GlobalConstants);
	for (const EnumRows &enumeration : enum_table) {
		const StringName enum_name = enumeration.class_info_name();
		Vector<int> &members = global_constants->enums[enum_name];
		for (int i = 0; i < enumeration.count; i++) {
			GlobalConstant constant;
			constant.enum_name = enum_name;
			constant.name = enumeration.rows[i].name;
			constant.value = enumeration.rows[i].value;
			constant.is_bitfield = enumeration.is_bitfield;
			const int index = global_constants->constants.size();
			if (global_constants->constants.push_back(constant)) {
				continue; // Reported by the vector; the list stays as it was.
			}
			global_constants->index_by_name[StringName(constant.name)] = index;
			members.push_back(index);
		}
	}
}

void unregister_global_constants() {
	if (global_constants != nullptr) {
		memdelete(global_constants);
		global_constants = nullptr;
	}
}

int CoreConstants::get_global_constant_count() {
	return global_constants ? global_constants->constants.size() : 0;
}

StringName CoreConstants::get_global_constant_enum(int p_index) {
	ERR_FAIL_INDEX_V(p_index, get_global_constant_count(), StringName());
	return global_constants->constants[p_index].enum_name;
}

bool CoreConstants::is_global_constant_bitfield(int p_index) {
	ERR_FAIL_INDEX_V(p_index, get_global_constant_count(), false);
	return global_constants->constants[p_index].is_bitfield;
}

const char *CoreConstants::get_global_constant_name(int p_index) {
	ERR_FAIL_INDEX_V(p_index, get_global_constant_count(), nullptr);
	return global_constants->constants[p_index].name;
}

int64_t CoreConstants::get_global_constant_value(int p_index) {
	ERR_FAIL_INDEX_V(p_index, get_global_constant_count(), 0);
	return global_constants->constants[p_index].value;
}

bool CoreConstants::is_global_constant(const StringName &p_name) {
	return global_constants != nullptr && global_constants->index_by_name.has(p_name);
}

int CoreConstants::get_global_constant_index(const StringName &p_name) {
	ERR_FAIL_COND_V_MSG(!is_global_constant(p_name), -1, "Trying to get index of non-existing constant.");
	return global_constants->index_by_name[p_name];
}

bool CoreConstants::is_global_enum(const StringName &p_enum) {
	if (global_constants == nullptr) {
		return false;
	}
	if (global_constants->enums.has(p_enum)) {
		return true;
	}
	// Enumerations filed under Variant are also asked for by their dotted name.
	return global_constants->enums.has(StringName("Variant." + String(p_enum)));
}

void CoreConstants::get_enum_values(const StringName &p_enum, HashMap<StringName, int64_t> *r_values) {
	ERR_FAIL_NULL(r_values);
	static const HashMap<StringName, Vector<int>> no_enums;
	const HashMap<StringName, Vector<int>> &_global_enums = global_constants ? global_constants->enums : no_enums;
	ERR_FAIL_COND_MSG(!_global_enums.has(p_enum), "Trying to get values of non-existing enum.");
	for (const int index : _global_enums[p_enum]) {
		const GlobalConstant &constant = global_constants->constants[index];
		(*r_values)[StringName(constant.name)] = constant.value;
	}
}
