#pragma once

// A list of input events that trigger one command (menus, buttons).

#include "core/io/resource.h"
#include "core/variant/array.h"

class InputEvent;

/// A shortcut resource: an array of input events. Elements that are not
/// live input events are skipped by the queries.
class Shortcut : public Resource {
	ORMCLASS(Shortcut, Resource);

public:
	/// Stores the array (shared) and emits `changed`; refuses, keeping the old
	/// list, when any element is an `InputEventShortcut`.
	void set_events(const Array &p_events);
	Array get_events() const { return events; }
	/// Whether at least one element is a live input event.
	bool has_valid_event() const;
	/// True for an `InputEventShortcut` carrying this very shortcut, or when an
	/// element matches `p_event` exactly.
	bool matches_event(const Ref<InputEvent> &p_event) const;
	/// The text of the first live event, or "None".
	String get_as_text() const;

protected:
	Array events;

	static void _bind_methods();
};
