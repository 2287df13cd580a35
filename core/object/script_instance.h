#pragma once

// The per-object state of an attached script, as the object model sees it.
// The scripting layer (script languages, scripts and their instances) owns
// the real interface and its implementations; the object model only needs
// these calls. An object owns its script instance and deletes it.

#include "core/typedefs.h"

class StringName;
class Variant;
struct CallableCallError;
using CallError = CallableCallError;

/// A script's state attached to one object. Implemented by script languages.
class ScriptInstance {
public:
	virtual ~ScriptInstance();

	/// Sets a script property; true when the script handled the name.
	virtual bool set(const StringName &p_name, const Variant &p_value) = 0;
	/// Reads a script property; true when the script handled the name.
	virtual bool get(const StringName &p_name, Variant &r_ret) const = 0;
	/// Calls a script method; sets `r_error` to invalid-method when the
	/// script has none of that name.
	virtual Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount, CallError &r_error) = 0;
	virtual bool has_method(const StringName &p_method) const = 0;
	/// Delivers a notification to the script (`p_reversed` during the
	/// reverse-order notifications of deletion).
	virtual void notification(int p_notification, bool p_reversed) = 0;
	/// The object gained its second holder.
	virtual void refcount_incremented() {}
	/// The object fell back to one holder or to none; false vetoes deletion.
	virtual bool refcount_decremented() { return true; }
};
