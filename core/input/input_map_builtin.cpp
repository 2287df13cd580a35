// The built-in "ui_*" actions with their default events, and their
// resolution against the host's features.

#include "core/input/input_map.h"

#include "core/input/input_event_joypad_button.h"
#include "core/input/input_event_joypad_motion.h"
#include "core/input/input_event_key.h"
#include "core/os/os.h"

namespace {

/// One default event of a built-in action.
struct BuiltinEvent {
	enum Kind : uint8_t {
		NONE,
		KEY,
		JOY_BUTTON,
		JOY_AXIS,
	};
	Kind kind = NONE;
	/// Key with modifier masks, joypad button or joypad axis.
	uint32_t code = 0;
	/// Direction of an axis binding (-1 or +1).
	float axis_value = 0.0f;
};

struct BuiltinAction {
	const char *name;
	BuiltinEvent events[3];
};

constexpr uint32_t CMD = uint32_t(KeyModifierMask::CMD_OR_CTRL);
constexpr uint32_t SHIFT = uint32_t(KeyModifierMask::SHIFT);
constexpr uint32_t ALT = uint32_t(KeyModifierMask::ALT);
constexpr uint32_t META = uint32_t(KeyModifierMask::META);
constexpr uint32_t CTRL = uint32_t(KeyModifierMask::CTRL);

constexpr BuiltinEvent K(Key p_key, uint32_t p_mods = 0) {
	return BuiltinEvent{ BuiltinEvent::KEY, uint32_t(p_key) | p_mods, 0.0f };
}
constexpr BuiltinEvent JB(JoyButton p_button) {
	return BuiltinEvent{ BuiltinEvent::JOY_BUTTON, uint32_t(p_button), 0.0f };
}
constexpr BuiltinEvent JM(JoyAxis p_axis, float p_value) {
	return BuiltinEvent{ BuiltinEvent::JOY_AXIS, uint32_t(p_axis), p_value };
}

// Rows in the map's order; names with ".feature" are variants for hosts with that feature.
constexpr BuiltinAction builtin_actions[] = {
	{ "ui_accept", { K(Key::ENTER), K(Key::KP_ENTER), K(Key::SPACE) } },
	{ "ui_select", { JB(JoyButton::Y), K(Key::SPACE) } },
	{ "ui_cancel", { K(Key::ESCAPE) } },
	{ "ui_focus_next", { K(Key::TAB) } },
	{ "ui_focus_prev", { K(Key::TAB, SHIFT) } },
	{ "ui_left", { K(Key::LEFT), JB(JoyButton::DPAD_LEFT), JM(JoyAxis::LEFT_X, -1.0f) } },
	{ "ui_right", { K(Key::RIGHT), JB(JoyButton::DPAD_RIGHT), JM(JoyAxis::LEFT_X, 1.0f) } },
	{ "ui_up", { K(Key::UP), JB(JoyButton::DPAD_UP), JM(JoyAxis::LEFT_Y, -1.0f) } },
	{ "ui_down", { K(Key::DOWN), JB(JoyButton::DPAD_DOWN), JM(JoyAxis::LEFT_Y, 1.0f) } },
	{ "ui_page_up", { K(Key::PAGEUP) } },
	{ "ui_page_down", { K(Key::PAGEDOWN) } },
	{ "ui_home", { K(Key::HOME) } },
	{ "ui_end", { K(Key::END) } },
	{ "ui_accessibility_drag_and_drop", {} },
	{ "ui_cut", { K(Key::X, CMD), K(Key::KEY_DELETE, SHIFT) } },
	{ "ui_copy", { K(Key::C, CMD), K(Key::INSERT, CMD) } },
	{ "ui_focus_mode", { K(Key::M, CTRL) } },
	{ "ui_paste", { K(Key::V, CMD), K(Key::INSERT, SHIFT) } },
	{ "ui_undo", { K(Key::Z, CMD) } },
	{ "ui_redo", { K(Key::Z, CMD | SHIFT), K(Key::Y, CMD) } },
	{ "ui_text_completion_query", { K(Key::SPACE, CTRL) } },
	{ "ui_text_completion_accept", { K(Key::TAB, SHIFT), K(Key::ENTER, SHIFT), K(Key::KP_ENTER, SHIFT) } },
	{ "ui_text_completion_replace", { K(Key::TAB), K(Key::ENTER), K(Key::KP_ENTER) } },
	{ "ui_text_newline", { K(Key::ENTER), K(Key::KP_ENTER) } },
	{ "ui_text_newline_blank", { K(Key::ENTER, CMD), K(Key::KP_ENTER, CMD) } },
	{ "ui_text_newline_above", { K(Key::ENTER, SHIFT | CMD), K(Key::KP_ENTER, SHIFT | CMD) } },
	{ "ui_text_indent", { K(Key::TAB) } },
	{ "ui_text_dedent", { K(Key::TAB, SHIFT) } },
	{ "ui_text_backspace", { K(Key::BACKSPACE), K(Key::BACKSPACE, SHIFT) } },
	{ "ui_text_backspace_word", { K(Key::BACKSPACE, CMD) } },
	{ "ui_text_backspace_word.macos", { K(Key::BACKSPACE, ALT) } },
	{ "ui_text_backspace_all_to_left", {} },
	{ "ui_text_backspace_all_to_left.macos", { K(Key::BACKSPACE, CMD) } },
	{ "ui_text_delete", { K(Key::KEY_DELETE) } },
	{ "ui_text_delete_word", { K(Key::KEY_DELETE, CMD) } },
	{ "ui_text_delete_word.macos", { K(Key::KEY_DELETE, ALT) } },
	{ "ui_text_delete_all_to_right", {} },
	{ "ui_text_delete_all_to_right.macos", { K(Key::KEY_DELETE, CMD) } },
	{ "ui_text_caret_left", { K(Key::LEFT) } },
	{ "ui_text_caret_word_left", { K(Key::LEFT, CMD) } },
	{ "ui_text_caret_word_left.macos", { K(Key::LEFT, ALT) } },
	{ "ui_text_caret_right", { K(Key::RIGHT) } },
	{ "ui_text_caret_word_right", { K(Key::RIGHT, CMD) } },
	{ "ui_text_caret_word_right.macos", { K(Key::RIGHT, ALT) } },
	{ "ui_text_caret_up", { K(Key::UP) } },
	{ "ui_text_caret_down", { K(Key::DOWN) } },
	{ "ui_text_caret_line_start", { K(Key::HOME) } },
	{ "ui_text_caret_line_start.macos", { K(Key::A, CTRL), K(Key::LEFT, CMD), K(Key::HOME) } },
	{ "ui_text_caret_line_end", { K(Key::END) } },
	{ "ui_text_caret_line_end.macos", { K(Key::E, CTRL), K(Key::RIGHT, CMD), K(Key::END) } },
	{ "ui_text_caret_page_up", { K(Key::PAGEUP) } },
	{ "ui_text_caret_page_down", { K(Key::PAGEDOWN) } },
	{ "ui_text_caret_document_start", { K(Key::HOME, CMD) } },
	{ "ui_text_caret_document_start.macos", { K(Key::UP, CMD), K(Key::HOME, CMD) } },
	{ "ui_text_caret_document_end", { K(Key::END, CMD) } },
	{ "ui_text_caret_document_end.macos", { K(Key::DOWN, CMD), K(Key::END, CMD) } },
	{ "ui_text_caret_add_below", { K(Key::DOWN, SHIFT | CMD) } },
	{ "ui_text_caret_add_below.macos", { K(Key::L, SHIFT | CMD) } },
	{ "ui_text_caret_add_above", { K(Key::UP, SHIFT | CMD) } },
	{ "ui_text_caret_add_above.macos", { K(Key::O, SHIFT | CMD) } },
	{ "ui_text_scroll_up", { K(Key::UP, CMD) } },
	{ "ui_text_scroll_up.macos", { K(Key::UP, ALT | CMD) } },
	{ "ui_text_scroll_down", { K(Key::DOWN, CMD) } },
	{ "ui_text_scroll_down.macos", { K(Key::DOWN, ALT | CMD) } },
	{ "ui_text_select_all", { K(Key::A, CMD) } },
	{ "ui_text_select_word_under_caret", { K(Key::G, ALT) } },
	{ "ui_text_select_word_under_caret.macos", { K(Key::G, CTRL | META) } },
	{ "ui_text_add_selection_for_next_occurrence", { K(Key::D, CMD) } },
	{ "ui_text_skip_selection_for_next_occurrence", { K(Key::D, ALT | CMD) } },
	{ "ui_text_clear_carets_and_selection", { K(Key::ESCAPE) } },
	{ "ui_text_toggle_insert_mode", { K(Key::INSERT) } },
	{ "ui_menu", { K(Key::MENU) } },
	{ "ui_text_submit", { K(Key::ENTER), K(Key::KP_ENTER) } },
	{ "ui_unicode_start", { K(Key::U, CTRL | SHIFT) } },
	{ "ui_graph_duplicate", { K(Key::D, CMD) } },
	{ "ui_graph_delete", { K(Key::KEY_DELETE) } },
	{ "ui_graph_follow_left", { K(Key::LEFT, CMD) } },
	{ "ui_graph_follow_left.macos", { K(Key::LEFT, ALT) } },
	{ "ui_graph_follow_right", { K(Key::RIGHT, CMD) } },
	{ "ui_graph_follow_right.macos", { K(Key::RIGHT, ALT) } },
	{ "ui_filedialog_up_one_level", { K(Key::BACKSPACE) } },
	{ "ui_filedialog_refresh", { K(Key::F5) } },
	{ "ui_filedialog_show_hidden", { K(Key::H) } },
	{ "ui_swap_input_direction", { K(Key::QUOTELEFT, CMD) } },
	{ "ui_colorpicker_delete_preset", { JB(JoyButton::X), K(Key::KEY_DELETE) } },
};

static_assert(sizeof(builtin_actions) / sizeof(builtin_actions[0]) == 85, "The built-in table has 85 entries.");

Ref<InputEvent> make_event(const BuiltinEvent &p_event) {
	switch (p_event.kind) {
		case BuiltinEvent::KEY:
			return InputEventKey::create_reference(Key(p_event.code));
		case BuiltinEvent::JOY_BUTTON:
			return InputEventJoypadButton::create_reference(JoyButton(p_event.code));
		case BuiltinEvent::JOY_AXIS:
			return InputEventJoypadMotion::create_reference(JoyAxis(p_event.code), p_event.axis_value);
		default:
			return Ref<InputEvent>();
	}
}

bool host_has_feature(const String &p_feature) {
	OS *os = OS::get_singleton();
	return os != nullptr && os->has_feature(p_feature);
}

} // namespace

const HashMap<String, List<Ref<InputEvent>>> &InputMap::get_builtin_actions() {
	if (!default_builtin_cache.is_empty()) {
		return default_builtin_cache;
	}
	for (const BuiltinAction &row : builtin_actions) {
		List<Ref<InputEvent>> inputs;
		for (const BuiltinEvent &event : row.events) {
			if (event.kind != BuiltinEvent::NONE) {
				inputs.push_back(make_event(event));
			}
		}
		default_builtin_cache.insert(String(row.name), inputs);
	}
	return default_builtin_cache;
}

const HashMap<String, List<Ref<InputEvent>>> &InputMap::get_builtin_actions_for_platform() {
	if (!default_builtin_with_overrides_cache.is_empty()) {
		return default_builtin_with_overrides_cache;
	}
	const HashMap<String, List<Ref<InputEvent>>> &builtins = get_builtin_actions();

	// First pass: which base names have a variant for a feature of this host.
	HashMap<String, Vector<String>> overrides;
	for (const KeyValue<String, List<Ref<InputEvent>>> &entry : builtins) {
		const String base = entry.key.get_slicec('.', 0);
		const String feature = entry.key.get_slicec('.', 1);
		if (!feature.is_empty() && host_has_feature(feature)) {
			overrides[base].push_back(feature);
		}
	}

	// Second pass: plain entries give way to supported variants, which take their name.
	for (const KeyValue<String, List<Ref<InputEvent>>> &entry : builtins) {
		const String base = entry.key.get_slicec('.', 0);
		const String feature = entry.key.get_slicec('.', 1);
		if (feature.is_empty() && overrides.has(base)) {
			continue;
		}
		if (!feature.is_empty() && !host_has_feature(feature)) {
			continue;
		}
		default_builtin_with_overrides_cache[base] = entry.value;
	}
	return default_builtin_with_overrides_cache;
}

void InputMap::load_builtin_actions() {
	// Copy first: adding actions must not touch the cache being walked.
	const HashMap<String, List<Ref<InputEvent>>> builtins = get_builtin_actions_for_platform();
	for (const KeyValue<String, List<Ref<InputEvent>>> &entry : builtins) {
		const StringName name = entry.key;
		add_action(name);
		for (const Ref<InputEvent> &event : entry.value) {
			const Ref<InputEventKey> key = event;
			if (key.is_valid()) {
				action_add_event(name, key);
			}
		}
	}
}

HashMap<String, Array> input_map_builtin_actions_for_settings() {
	HashMap<String, Array> result;
	InputMap *map = InputMap::get_singleton();
	ERR_FAIL_NULL_V(map, result);
	for (const KeyValue<String, List<Ref<InputEvent>>> &entry : map->get_builtin_actions()) {
		Array events;
		for (const Ref<InputEvent> &event : entry.value) {
			events.push_back(Variant(static_cast<const Object *>(event.ptr())));
		}
		result.insert(entry.key, events);
	}
	return result;
}
