// Registration of the input classes, in the order of the core registration table.

#include "core/input/register_input_types.h"

#include "core/config/project_settings.h"
#include "core/input/input_event_action.h"
#include "core/input/input_event_joypad_button.h"
#include "core/input/input_event_joypad_motion.h"
#include "core/input/input_event_key.h"
#include "core/input/input_event_magnify_gesture.h"
#include "core/input/input_event_midi.h"
#include "core/input/input_event_mouse_button.h"
#include "core/input/input_event_mouse_motion.h"
#include "core/input/input_event_pan_gesture.h"
#include "core/input/input_event_screen_drag.h"
#include "core/input/input_event_screen_touch.h"
#include "core/input/input_event_shortcut.h"
#include "core/input/input_map.h"
#include "core/input/shortcut.h"
#include "core/object/class_db.h"
#include "core/os/memory.h"

namespace {

/// The map this registration created (null when another owner made it).
InputMap *owned_input_map = nullptr;

} // namespace

void register_input_types() {
	ClassDB::register_abstract_class<InputEvent>();
	ClassDB::register_abstract_class<InputEventWithModifiers>();
	ClassDB::register_abstract_class<InputEventFromWindow>();
	ClassDB::register_class<InputEventKey>();
	ClassDB::register_class<InputEventShortcut>();
	ClassDB::register_abstract_class<InputEventMouse>();
	ClassDB::register_class<InputEventMouseButton>();
	ClassDB::register_class<InputEventMouseMotion>();
	ClassDB::register_class<InputEventJoypadButton>();
	ClassDB::register_class<InputEventJoypadMotion>();
	ClassDB::register_class<InputEventScreenDrag>();
	ClassDB::register_class<InputEventScreenTouch>();
	ClassDB::register_class<InputEventAction>();
	ClassDB::register_abstract_class<InputEventGesture>();
	ClassDB::register_class<InputEventMagnifyGesture>();
	ClassDB::register_class<InputEventPanGesture>();
	ClassDB::register_class<InputEventMIDI>();
	ClassDB::register_class<Shortcut>();
	ClassDB::register_abstract_class<InputMap>();

	if (InputMap::get_singleton() == nullptr) {
		owned_input_map = memnew(InputMap);
	}
	set_project_settings_input_actions_source(&input_map_builtin_actions_for_settings);
}

void unregister_input_types() {
	set_project_settings_input_actions_source(nullptr);
	if (owned_input_map != nullptr) {
		memdelete(owned_input_map);
		owned_input_map = nullptr;
	}
}
