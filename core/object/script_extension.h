#pragma once

// `ScriptExtension`: a script whose behaviour a native extension library or
// an attached script provides. Every engine operation of `Script` is handed
// to the virtual named after it with a leading underscore ("_has_method"
// implements `has_method`), through the wrappers of script_virtual_call.h.

#include "core/object/script.h"
#include "core/object/script_virtual_call.h"
#include "core/templates/hash_set.h"
#include "core/variant/typed_array.h"

/// A script implemented outside the engine. Used like any script: from the
/// thread that owns the objects it is attached to.
class ScriptExtension : public Script {
	ORMCLASS(ScriptExtension, Script);

public:
	/// Number of override cache words (one per virtual).
	static constexpr int VIRTUAL_COUNT = 32;

private:
	/// One word per virtual, 0 until the first call looks it up.
	mutable ScriptVirtualCache virtual_cache[VIRTUAL_COUNT] = {};

protected:
	static void _bind_methods();

public:
	/// Cache word of the virtual at `p_index` (tests and the wrappers).
	ScriptVirtualCache &_get_virtual_cache(int p_index) const { return virtual_cache[p_index]; }

	bool can_instantiate() const override;
	Ref<Script> get_base_script() const override;
	StringName get_global_name() const override;
	StringName get_instance_base_type() const override;
	/// The instance the extension made (a `ScriptInstance` it owns until the
	/// object takes it), or null.
	ScriptInstance *instance_create(Object *p_this) override;
	PlaceHolderScriptInstance *placeholder_instance_create(Object *p_this) override;
	bool instance_has(const Object *p_this) const override;

	bool has_source_code() const override;
	String get_source_code() const override;
	void set_source_code(const String &p_code) override;
	Error reload(bool p_keep_state = false) override;

	bool is_tool() const override;
	bool is_abstract() const override;
	ScriptLanguage *get_language() const override;

	bool has_method(const StringName &p_method) const override;
	/// Whether the script defines a static method of that name.
	bool has_static_method(const StringName &p_method) const;
	/// The declared argument count: the extension's integer answer, else the
	/// count of `get_method_info`'s arguments (0 and invalid without a name).
	int get_script_method_argument_count(const StringName &p_method, bool *r_is_valid = nullptr) const override;
	MethodInfo get_method_info(const StringName &p_method) const override;

	bool has_script_signal(const StringName &p_signal) const override;
	void get_script_signal_list(List<MethodInfo> *r_signals) const override;

	bool get_property_default_value(const StringName &p_property, Variant &r_value) const override;
	void get_script_method_list(List<MethodInfo> *p_list) const override;
	void get_script_property_list(List<PropertyInfo> *p_list) const override;
	void get_constants(HashMap<StringName, Variant> *p_constants) override;
	/// Inserts every member name the script declares into `p_members`.
	void get_members(HashSet<StringName> *p_members) const;
	/// The line where a member is declared.
	int get_member_line(const StringName &p_member) const;

	bool is_placeholder_fallback_enabled() const override;
	void _placeholder_erased(PlaceHolderScriptInstance *p_placeholder) override;
	Variant get_rpc_config() const override;
};
