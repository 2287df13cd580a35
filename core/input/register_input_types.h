#pragma once

// Registration of the input event classes, `Shortcut` and the `InputMap`
// singleton. Core registration calls it before the project settings are
// created, so that they register the built-in "input/ui_*" settings.

/// Registers the classes, creates the `InputMap` singleton and hooks it into
/// the project settings' built-in input actions (idempotent).
void register_input_types();
/// Unhooks and destroys the `InputMap` singleton.
void unregister_input_types();
