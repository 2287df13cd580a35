// MIDI events.

#include "core/input/input_event_midi.h"

#include "core/object/class_db_bind.h"
#include "core/string/tool_text.h"
#include "core/string/vformat.h"

String InputEventMIDI::as_text() const {
	return vformat(translate_tool_text("MIDI Input on Channel=%s Message=%s", ""), channel, int64_t(message));
}

String InputEventMIDI::to_string() {
	String body;
	switch (message) {
		case MIDIMessage::NOTE_OFF:
			body = vformat("Note Off: channel=%d, pitch=%d, velocity=%d", channel, pitch, velocity);
			break;
		case MIDIMessage::NOTE_ON:
			body = vformat("Note On: channel=%d, pitch=%d, velocity=%d", channel, pitch, velocity);
			break;
		case MIDIMessage::CONTROL_CHANGE:
			body = vformat("Control Change: channel=%d, controller_number=%d, controller_value=%d", channel, controller_number, controller_value);
			break;
		case MIDIMessage::CHANNEL_PRESSURE:
			body = vformat("Channel Pressure: channel=%d, pressure=%d", channel, pressure);
			break;
		case MIDIMessage::PITCH_BEND:
			body = vformat("Pitch Bend: channel=%d, pitch=%d", channel, pitch);
			break;
		default:
			body = vformat("channel=%d, message=%d, pitch=%d, velocity=%d, pressure=%d, controller_number=%d, controller_value=%d, instrument=%d",
					channel, int64_t(message), pitch, velocity, pressure, controller_number, controller_value, instrument);
			break;
	}
	return "InputEventMIDI: " + body;
}

void InputEventMIDI::_bind_methods() {
	ClassDB::bind_method("set_channel", &InputEventMIDI::set_channel);
	ClassDB::bind_method("get_channel", &InputEventMIDI::get_channel);
	ClassDB::bind_method("set_message", &InputEventMIDI::set_message);
	ClassDB::bind_method("get_message", &InputEventMIDI::get_message);
	ClassDB::bind_method("set_pitch", &InputEventMIDI::set_pitch);
	ClassDB::bind_method("get_pitch", &InputEventMIDI::get_pitch);
	ClassDB::bind_method("set_velocity", &InputEventMIDI::set_velocity);
	ClassDB::bind_method("get_velocity", &InputEventMIDI::get_velocity);
	ClassDB::bind_method("set_instrument", &InputEventMIDI::set_instrument);
	ClassDB::bind_method("get_instrument", &InputEventMIDI::get_instrument);
	ClassDB::bind_method("set_pressure", &InputEventMIDI::set_pressure);
	ClassDB::bind_method("get_pressure", &InputEventMIDI::get_pressure);
	ClassDB::bind_method("set_controller_number", &InputEventMIDI::set_controller_number);
	ClassDB::bind_method("get_controller_number", &InputEventMIDI::get_controller_number);
	ClassDB::bind_method("set_controller_value", &InputEventMIDI::set_controller_value);
	ClassDB::bind_method("get_controller_value", &InputEventMIDI::get_controller_value);

	ADD_PROPERTY(PropertyInfo(Variant::INT, "channel"), "set_channel", "get_channel");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "message"), "set_message", "get_message");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "pitch"), "set_pitch", "get_pitch");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "velocity"), "set_velocity", "get_velocity");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "instrument"), "set_instrument", "get_instrument");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "pressure"), "set_pressure", "get_pressure");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "controller_number"), "set_controller_number", "get_controller_number");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "controller_value"), "set_controller_value", "get_controller_value");
}
