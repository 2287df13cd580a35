#pragma once

// Overridable engine operations that are found by name: an engine class
// offers the call to the object's script first, then to the native
// extension class the object belongs to, and falls back to its own default.
// These helpers carry out the first two steps.

#include "core/object/object_extension.h"

class Object;
class StringName;
class Variant;

/// One object's cached answer of its extension class for one operation.
/// Written without a lock on first use: the operations that use it run on
/// the thread that owns the object.
struct ExtensionOverrideSlot {
	/// The implementation, or null.
	ExtensionVirtualCall call = nullptr;
	/// Whether the extension was asked already (a "none" answer is kept too).
	bool looked_up = false;
};

/// Calls `p_method` on the object's script instance. True, with the script's
/// result in `r_ret`, when there is a script and its call reported no error
/// (a script without that method answers false).
bool call_script_override(Object *p_object, const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret);

/// The object's extension implementation of `p_method`, or null when the
/// object is no extension instance or its class has none. Asks the class
/// once per slot.
ExtensionVirtualCall find_extension_override(const Object *p_object, const StringName &p_method, ExtensionOverrideSlot &r_slot);
