#pragma once

// The script as a shareable resource: one `Script` serves every object it is
// attached to, and creates one `ScriptInstance` per object.
//
// Scripts are resources; the resource base (paths, caching, loading) is not
// part of the object model, so `Script` derives from `RefCounted` and keeps
// the one resource attribute the object model reads, its path.

#include "core/object/property_info.h"
#include "core/object/ref_counted.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/variant/dictionary.h"

class ScriptInstance;
class ScriptLanguage;
class PlaceHolderScriptInstance;

/// A script. Implemented by script languages; reference counted and shared
/// by the objects it is attached to. Used from the thread that owns those
/// objects.
class Script : public RefCounted {
	ORMCLASS(Script, RefCounted);

	String path;

protected:
	static void _bind_methods();

	/// Script-facing forms of the description queries.
	Variant _get_property_default_value(const StringName &p_property);
	Variant _get_rpc_config() const;
	bool _instance_has(Object *p_object) const { return instance_has(p_object); }

public:
	/// The resource path ("" for a built-in script).
	const String &get_path() const { return path; }
	void set_path(const String &p_path) { path = p_path; }

	/// True when instances may be created (and run) now.
	virtual bool can_instantiate() const = 0;
	/// The script this one extends, if any.
	virtual Ref<Script> get_base_script() const { return Ref<Script>(); }
	/// The global class name the script declares ("" when none).
	virtual StringName get_global_name() const { return StringName(); }
	/// The engine class the script's instances are attached to.
	virtual StringName get_instance_base_type() const = 0;
	/// A new instance for `p_this`, owned by the caller (normally the object).
	virtual ScriptInstance *instance_create(Object *p_this) = 0;
	/// A stand-in instance for a script that cannot run (owned by the caller).
	virtual PlaceHolderScriptInstance *placeholder_instance_create(Object *p_this) { return nullptr; }
	/// True when `p_this` carries an instance of this script.
	virtual bool instance_has(const Object *p_this) const = 0;

	virtual bool has_source_code() const = 0;
	virtual String get_source_code() const = 0;
	virtual void set_source_code(const String &p_code) = 0;
	/// Re-parses the source; `p_keep_state` keeps instance values.
	virtual Error reload(bool p_keep_state = false) = 0;

	virtual bool is_tool() const = 0;
	virtual bool is_abstract() const { return false; }
	/// The script's language (not owned).
	virtual ScriptLanguage *get_language() const = 0;

	virtual bool has_method(const StringName &p_method) const = 0;
	/// The method's description; an empty `MethodInfo` when there is none.
	virtual MethodInfo get_method_info(const StringName &p_method) const = 0;

	virtual bool has_script_signal(const StringName &p_signal) const = 0;
	virtual void get_script_signal_list(List<MethodInfo> *r_signals) const = 0;

	/// The default value of an exported property; false when it has none.
	virtual bool get_property_default_value(const StringName &p_property, Variant &r_value) const = 0;
	virtual void get_script_method_list(List<MethodInfo> *p_list) const = 0;
	virtual void get_script_property_list(List<PropertyInfo> *p_list) const = 0;
	/// The script's constants, in declaration order.
	virtual void get_constants(HashMap<StringName, Variant> *p_constants) {}

	/// True when a placeholder of this script keeps every value set through
	/// its fallback path instead of comparing with defaults.
	virtual bool is_placeholder_fallback_enabled() const { return false; }
	/// A placeholder of this script is being deleted.
	virtual void _placeholder_erased(PlaceHolderScriptInstance *p_placeholder) {}

	/// The script's remote-call configuration.
	virtual Variant get_rpc_config() const;

	/// The constants as a dictionary: name (`StringName`) → value, in order.
	Dictionary get_script_constant_map();
	/// The declared argument count of a method (script languages may answer
	/// it directly); `r_valid` false (and 0)
	/// when the script has no such method.
	virtual int get_script_method_argument_count(const StringName &p_method, bool *r_is_valid = nullptr) const;
};
