#pragma once

// The stand-in instance of a script that cannot run (for example a script
// whose language is missing, or a non-tool script in the editor). It runs no
// script code: it keeps the script's exported property list and the values
// that differ from the script's defaults, so that the object still stores,
// reports and saves its script properties. In the script's placeholder
// fallback mode it keeps every value restored through the fallback path.

#include "core/object/script_instance.h"
#include "core/templates/hash_map.h"

/// Owned by its object as the object's script instance; holds the script.
class PlaceHolderScriptInstance : public ScriptInstance {
	Object *owner = nullptr;
	/// Exported properties in the script's order, plus those the fallback added.
	List<PropertyInfo> properties;
	/// Stored values; a value equal to the script's default is not stored.
	HashMap<StringName, Variant> values;
	/// The script's constants, readable as properties.
	HashMap<StringName, Variant> constants;
	ScriptLanguage *language = nullptr;
	Ref<Script> script;

	bool _fallback_enabled() const;

public:
	/// `p_script` is held only when it is a `Script` that can take a reference.
	PlaceHolderScriptInstance(ScriptLanguage *p_language, Ref<Script> p_script, Object *p_owner);
	~PlaceHolderScriptInstance() override;

	bool set(const StringName &p_name, const Variant &p_value) override;
	bool get(const StringName &p_name, Variant &r_ret) const override;
	void get_property_list(List<PropertyInfo> *p_properties) const override;
	Variant::Type get_property_type(const StringName &p_name, bool *r_is_valid = nullptr) const override;
	Object *get_owner() override { return owner; }

	void get_method_list(List<MethodInfo> *p_list) const override;
	bool has_method(const StringName &p_method) const override;
	int get_method_argument_count(const StringName &p_method, bool *r_is_valid = nullptr) const override;
	/// Never runs anything: the invalid-method error and nil.
	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount, CallError &r_error) override;
	void notification(int p_notification, bool p_reversed) override {}

	/// Taking and dropping holders never vetoes anything.
	void refcount_incremented() override {}
	bool refcount_decremented() override { return true; }

	Ref<Script> get_script() const override { return script; }
	bool is_placeholder() const override { return true; }

	void property_set_fallback(const StringName &p_name, const Variant &p_value, bool *r_valid = nullptr) override;
	Variant property_get_fallback(const StringName &p_name, bool *r_valid = nullptr) override;

	Variant get_rpc_config() const override { return Variant(); }
	ScriptLanguage *get_language() override { return language; }

	/// Replaces the property list and the values (`p_values`: the current
	/// values of the script's properties; those equal to a default are not
	/// stored) and refreshes the constants. Called by the script when it
	/// (re)loads.
	void update(const List<PropertyInfo> &p_properties, const HashMap<StringName, Variant> &p_values);
};
