#include "core/object/script_extension.h"

#include "core/object/class_db_bind.h"
#include "core/object/placeholder_script_instance.h"
#include "core/object/script_instance.h"
#include "core/object/script_language.h"
#include "core/object/script_language_extension_convert.h"

namespace {

using namespace script_extension_answers;

constexpr const char *CLASS = "ScriptExtension";
using Pointer = ScriptVirtualPointer<void>;

// The wrappers, in cache-word order. Required virtuals report once when
// nothing implements them; the optional ones fall back to `Script`'s answer.
ScriptVirtualTable virtuals;
ScriptVirtual<bool> v_can_instantiate(virtuals, "_can_instantiate", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<Ref<Script>> v_get_base_script(virtuals, "_get_base_script", CLASS, SCRIPT_VIRTUAL_OPTIONAL_CONST);
ScriptVirtual<StringName> v_get_global_name(virtuals, "_get_global_name", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<StringName> v_get_instance_base_type(virtuals, "_get_instance_base_type", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<Pointer, Object *> v_instance_create(virtuals, "_instance_create", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<Pointer, Object *> v_placeholder_instance_create(virtuals, "_placeholder_instance_create", CLASS, SCRIPT_VIRTUAL_OPTIONAL_CONST);
ScriptVirtual<bool, Object *> v_instance_has(virtuals, "_instance_has", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<bool> v_has_source_code(virtuals, "_has_source_code", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<String> v_get_source_code(virtuals, "_get_source_code", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<void, String> v_set_source_code(virtuals, "_set_source_code", CLASS, SCRIPT_VIRTUAL_REQUIRED);
ScriptVirtual<Error, bool> v_reload(virtuals, "_reload", CLASS, SCRIPT_VIRTUAL_REQUIRED);
ScriptVirtual<bool> v_is_tool(virtuals, "_is_tool", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<bool> v_is_abstract(virtuals, "_is_abstract", CLASS, SCRIPT_VIRTUAL_OPTIONAL_CONST);
ScriptVirtual<ScriptLanguage *> v_get_language(virtuals, "_get_language", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<bool, StringName> v_has_method(virtuals, "_has_method", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<bool, StringName> v_has_static_method(virtuals, "_has_static_method", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<Variant, StringName> v_get_script_method_argument_count(virtuals, "_get_script_method_argument_count", CLASS, SCRIPT_VIRTUAL_OPTIONAL_CONST);
ScriptVirtual<Dictionary, StringName> v_get_method_info(virtuals, "_get_method_info", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<bool, StringName> v_has_script_signal(virtuals, "_has_script_signal", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<TypedArray<Dictionary>> v_get_script_signal_list(virtuals, "_get_script_signal_list", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<bool, StringName> v_has_property_default_value(virtuals, "_has_property_default_value", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<Variant, StringName> v_get_property_default_value(virtuals, "_get_property_default_value", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<TypedArray<Dictionary>> v_get_script_method_list(virtuals, "_get_script_method_list", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<TypedArray<Dictionary>> v_get_script_property_list(virtuals, "_get_script_property_list", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<Dictionary> v_get_constants(virtuals, "_get_constants", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<TypedArray<StringName>> v_get_members(virtuals, "_get_members", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<int32_t, StringName> v_get_member_line(virtuals, "_get_member_line", CLASS, SCRIPT_VIRTUAL_REQUIRED_CONST);
ScriptVirtual<bool> v_is_placeholder_fallback_enabled(virtuals, "_is_placeholder_fallback_enabled", CLASS, SCRIPT_VIRTUAL_OPTIONAL_CONST);
ScriptVirtual<void, Pointer> v_placeholder_erased(virtuals, "_placeholder_erased", CLASS, SCRIPT_VIRTUAL_OPTIONAL);
ScriptVirtual<Variant> v_get_rpc_config(virtuals, "_get_rpc_config", CLASS, SCRIPT_VIRTUAL_OPTIONAL_CONST);

} // namespace

void ScriptExtension::_bind_methods() {
	CRASH_COND(virtuals.size() > VIRTUAL_COUNT);
	virtuals.bind(get_class_static());
}

bool ScriptExtension::can_instantiate() const {
	bool ret = false;
	v_can_instantiate.call(this, virtual_cache, &ret);
	return ret;
}

Ref<Script> ScriptExtension::get_base_script() const {
	Ref<Script> ret;
	if (!v_get_base_script.call(this, virtual_cache, &ret)) {
		return Script::get_base_script();
	}
	return ret;
}

StringName ScriptExtension::get_global_name() const {
	StringName ret;
	v_get_global_name.call(this, virtual_cache, &ret);
	return ret;
}

StringName ScriptExtension::get_instance_base_type() const {
	StringName ret;
	v_get_instance_base_type.call(this, virtual_cache, &ret);
	return ret;
}

ScriptInstance *ScriptExtension::instance_create(Object *p_this) {
	Pointer ret;
	v_instance_create.call(this, virtual_cache, &ret, p_this);
	return static_cast<ScriptInstance *>(ret.pointer);
}

PlaceHolderScriptInstance *ScriptExtension::placeholder_instance_create(Object *p_this) {
	Pointer ret;
	if (!v_placeholder_instance_create.call(this, virtual_cache, &ret, p_this)) {
		return Script::placeholder_instance_create(p_this);
	}
	return static_cast<PlaceHolderScriptInstance *>(ret.pointer);
}

bool ScriptExtension::instance_has(const Object *p_this) const {
	bool ret = false;
	v_instance_has.call(this, virtual_cache, &ret, const_cast<Object *>(p_this));
	return ret;
}

bool ScriptExtension::has_source_code() const {
	bool ret = false;
	v_has_source_code.call(this, virtual_cache, &ret);
	return ret;
}

String ScriptExtension::get_source_code() const {
	String ret;
	v_get_source_code.call(this, virtual_cache, &ret);
	return ret;
}

void ScriptExtension::set_source_code(const String &p_code) {
	v_set_source_code.call(this, virtual_cache, nullptr, p_code);
}

Error ScriptExtension::reload(bool p_keep_state) {
	Error ret = OK;
	v_reload.call(this, virtual_cache, &ret, p_keep_state);
	return ret;
}

bool ScriptExtension::is_tool() const {
	bool ret = false;
	v_is_tool.call(this, virtual_cache, &ret);
	return ret;
}

bool ScriptExtension::is_abstract() const {
	bool ret = false;
	if (!v_is_abstract.call(this, virtual_cache, &ret)) {
		return Script::is_abstract();
	}
	return ret;
}

ScriptLanguage *ScriptExtension::get_language() const {
	ScriptLanguage *ret = nullptr;
	v_get_language.call(this, virtual_cache, &ret);
	return ret;
}

bool ScriptExtension::has_method(const StringName &p_method) const {
	bool ret = false;
	v_has_method.call(this, virtual_cache, &ret, p_method);
	return ret;
}

bool ScriptExtension::has_static_method(const StringName &p_method) const {
	bool ret = false;
	v_has_static_method.call(this, virtual_cache, &ret, p_method);
	return ret;
}

int ScriptExtension::get_script_method_argument_count(const StringName &p_method, bool *r_is_valid) const {
	Variant ret;
	if (v_get_script_method_argument_count.call(this, virtual_cache, &ret, p_method) && ret.get_type() == Variant::INT) {
		if (r_is_valid != nullptr) {
			*r_is_valid = true;
		}
		return int32_t(ret);
	}
	// No integer answer: the count of the method's description.
	return Script::get_script_method_argument_count(p_method, r_is_valid);
}

MethodInfo ScriptExtension::get_method_info(const StringName &p_method) const {
	Dictionary ret;
	v_get_method_info.call(this, virtual_cache, &ret, p_method);
	return method_info_from_dictionary(ret);
}

bool ScriptExtension::has_script_signal(const StringName &p_signal) const {
	bool ret = false;
	v_has_script_signal.call(this, virtual_cache, &ret, p_signal);
	return ret;
}

void ScriptExtension::get_script_signal_list(List<MethodInfo> *r_signals) const {
	TypedArray<Dictionary> ret;
	if (v_get_script_signal_list.call(this, virtual_cache, &ret)) {
		append_method_infos(ret, r_signals);
	}
}

bool ScriptExtension::get_property_default_value(const StringName &p_property, Variant &r_value) const {
	bool has_default = false;
	if (!v_has_property_default_value.call(this, virtual_cache, &has_default, p_property) || !has_default) {
		return false;
	}
	Variant value;
	v_get_property_default_value.call(this, virtual_cache, &value, p_property);
	r_value = value;
	return true;
}

void ScriptExtension::get_script_method_list(List<MethodInfo> *p_list) const {
	TypedArray<Dictionary> ret;
	if (v_get_script_method_list.call(this, virtual_cache, &ret)) {
		append_method_infos(ret, p_list);
	}
}

void ScriptExtension::get_script_property_list(List<PropertyInfo> *p_list) const {
	TypedArray<Dictionary> ret;
	if (!v_get_script_property_list.call(this, virtual_cache, &ret) || p_list == nullptr) {
		return;
	}
	for (int64_t i = 0; i < ret.size(); i++) {
		p_list->push_back(property_info_from_dictionary(ret[i]));
	}
}

void ScriptExtension::get_constants(HashMap<StringName, Variant> *p_constants) {
	Dictionary ret;
	if (!v_get_constants.call(this, virtual_cache, &ret) || p_constants == nullptr) {
		return;
	}
	const int64_t count = ret.size();
	for (int64_t i = 0; i < count; i++) {
		const Variant key = ret.get_key_at_index(i);
		// A name key as is, a text key interned, any other key the empty name.
		const StringName name = (key.get_type() == Variant::STRING_NAME || key.get_type() == Variant::STRING) ? StringName(key) : StringName();
		(*p_constants)[name] = ret.get_value_at_index(i);
	}
}

void ScriptExtension::get_members(HashSet<StringName> *p_members) const {
	TypedArray<StringName> ret;
	if (!v_get_members.call(this, virtual_cache, &ret) || p_members == nullptr) {
		return;
	}
	for (int64_t i = 0; i < ret.size(); i++) {
		p_members->insert(ret[i]);
	}
}

int ScriptExtension::get_member_line(const StringName &p_member) const {
	int32_t ret = 0;
	v_get_member_line.call(this, virtual_cache, &ret, p_member);
	return ret;
}

bool ScriptExtension::is_placeholder_fallback_enabled() const {
	bool ret = false;
	if (!v_is_placeholder_fallback_enabled.call(this, virtual_cache, &ret)) {
		return Script::is_placeholder_fallback_enabled();
	}
	return ret;
}

void ScriptExtension::_placeholder_erased(PlaceHolderScriptInstance *p_placeholder) {
	v_placeholder_erased.call(this, virtual_cache, nullptr, Pointer{ p_placeholder });
}

Variant ScriptExtension::get_rpc_config() const {
	Variant ret;
	if (!v_get_rpc_config.call(this, virtual_cache, &ret)) {
		return Script::get_rpc_config();
	}
	return ret;
}
