#pragma once

// The per-object state of an attached script. A script creates one instance
// per object it is attached to; the object owns the instance and deletes it
// when the script changes or the object dies. Property access, calls and
// notifications of the object reach the script through this interface.

#include "core/object/property_info.h"
#include "core/object/ref_counted.h"
#include "core/templates/list.h"
#include "core/templates/pair.h"
#include "core/variant/variant.h"

class Script;
class ScriptLanguage;
struct CallableCallError;
using CallError = CallableCallError;

/// A script's state attached to one object. Implemented by script languages;
/// used from the thread that uses the object.
class ScriptInstance {
public:
	virtual ~ScriptInstance();

	/// Sets a script property; true when the script handled the name.
	virtual bool set(const StringName &p_name, const Variant &p_value) = 0;
	/// Reads a script property; true when the script handled the name.
	virtual bool get(const StringName &p_name, Variant &r_ret) const = 0;
	/// Appends the script's properties to `p_properties`.
	virtual void get_property_list(List<PropertyInfo> *p_properties) const = 0;
	/// The type of a property; `*r_is_valid` false (and nil) when unknown.
	virtual Variant::Type get_property_type(const StringName &p_name, bool *r_is_valid = nullptr) const = 0;
	virtual void validate_property(PropertyInfo &p_property) const {}
	virtual bool property_can_revert(const StringName &p_name) const { return false; }
	virtual bool property_get_revert(const StringName &p_name, Variant &r_ret) const { return false; }

	/// The object carrying the script (not owned).
	virtual Object *get_owner() { return nullptr; }
	/// Appends (name, value) for every stored property that `get` can read.
	/// The list is created on first use, so an instance without stored
	/// properties leaves a null list null.
	virtual void get_property_state(List<Pair<StringName, Variant>> &r_state);

	virtual void get_method_list(List<MethodInfo> *p_list) const = 0;
	virtual bool has_method(const StringName &p_method) const = 0;
	/// The declared argument count; `*r_is_valid` false when unknown.
	virtual int get_method_argument_count(const StringName &p_method, bool *r_is_valid = nullptr) const;

	/// Calls a script method; sets `r_error` to invalid-method when the
	/// script has none of that name.
	virtual Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount, CallError &r_error) = 0;
	/// A call on a const receiver; forwards to `callp` unless overridden.
	virtual Variant call_const(const StringName &p_method, const Variant **p_args, int p_argcount, CallError &r_error);
	/// Delivers a notification to the script (`p_reversed` during the
	/// reverse-order notifications of deletion).
	virtual void notification(int p_notification, bool p_reversed) = 0;
	/// The script's text form of the object; `*r_valid` false when it has none.
	virtual String to_string(bool *r_valid) {
		if (r_valid != nullptr) {
			*r_valid = false;
		}
		return String();
	}

	/// The object gained its second holder.
	virtual void refcount_incremented() {}
	/// The object fell back to one holder or to none; false vetoes deletion.
	virtual bool refcount_decremented() { return true; }

	virtual Ref<Script> get_script() const = 0;
	/// True for the stand-in of a script that cannot run.
	virtual bool is_placeholder() const { return false; }

	/// Restoring saved values that an ordinary `set` refused; the default
	/// stores nothing and reports `*r_valid` false.
	virtual void property_set_fallback(const StringName &p_name, const Variant &p_value, bool *r_valid = nullptr);
	/// The default answers nil with `*r_valid` false.
	virtual Variant property_get_fallback(const StringName &p_name, bool *r_valid = nullptr);

	/// The script's remote-call configuration.
	virtual Variant get_rpc_config() const;
	virtual ScriptLanguage *get_language() = 0;
};
