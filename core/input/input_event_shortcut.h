#pragma once

// An input event that triggers a shortcut directly.

#include "core/input/input_event.h"
#include "core/input/shortcut.h"

/// Carries a reference to a `Shortcut`; starts pressed. Never matches an action.
class InputEventShortcut : public InputEvent {
	ORMCLASS(InputEventShortcut, InputEvent);

public:
	InputEventShortcut();
	~InputEventShortcut() override;

	/// Replaces the held shortcut; emits `changed`.
	void set_shortcut(const Ref<Shortcut> &p_shortcut);
	Ref<Shortcut> get_shortcut();

	String as_text() const override;
	String to_string() override;
	InputEventKind get_event_kind() const override { return InputEventKind::KIND_SHORTCUT; }

protected:
	Ref<Shortcut> shortcut;

	static void _bind_methods();
};
