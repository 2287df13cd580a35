#include "core/object/script_language_extension.h"

#include "core/object/class_db_bind.h"
#include "core/object/script.h"
#include "core/object/script_instance.h"
#include "core/object/script_language_extension_convert.h"

// The engine's profiling records are handed to extensions as raw memory.
static_assert(sizeof(ScriptLanguage::ProfilingInfo) == 40, "the profiling record's layout is shared with extensions");

template <>
struct ScriptVirtualPointee<ScriptLanguage::ProfilingInfo> {
	static const char *name() { return "ScriptLanguageExtensionProfilingInfo"; }
};

namespace {

using namespace script_extension_answers;

constexpr const char *CLASS = "ScriptLanguageExtension";
constexpr uint32_t REQUIRED = SCRIPT_VIRTUAL_REQUIRED;
constexpr uint32_t REQUIRED_CONST = SCRIPT_VIRTUAL_REQUIRED_CONST;
using Pointer = ScriptVirtualPointer<void>;
using ProfilingPointer = ScriptVirtualPointer<ScriptLanguage::ProfilingInfo>;

// The wrappers, in cache-word order.
ScriptVirtualTable virtuals;
ScriptVirtual<String> v_get_name(virtuals, "_get_name", CLASS, REQUIRED_CONST);
ScriptVirtual<String> v_get_type(virtuals, "_get_type", CLASS, REQUIRED_CONST);
ScriptVirtual<String> v_get_extension(virtuals, "_get_extension", CLASS, REQUIRED_CONST);
ScriptVirtual<void> v_init(virtuals, "_init", CLASS, REQUIRED);
ScriptVirtual<void> v_finish(virtuals, "_finish", CLASS, REQUIRED);
ScriptVirtual<void> v_thread_enter(virtuals, "_thread_enter", CLASS, REQUIRED);
ScriptVirtual<void> v_thread_exit(virtuals, "_thread_exit", CLASS, REQUIRED);

ScriptVirtual<PackedStringArray> v_get_reserved_words(virtuals, "_get_reserved_words", CLASS, REQUIRED_CONST);
ScriptVirtual<bool, String> v_is_control_flow_keyword(virtuals, "_is_control_flow_keyword", CLASS, REQUIRED_CONST);
ScriptVirtual<PackedStringArray> v_get_comment_delimiters(virtuals, "_get_comment_delimiters", CLASS, REQUIRED_CONST);
ScriptVirtual<PackedStringArray> v_get_doc_comment_delimiters(virtuals, "_get_doc_comment_delimiters", CLASS, SCRIPT_VIRTUAL_OPTIONAL_CONST);
ScriptVirtual<PackedStringArray> v_get_string_delimiters(virtuals, "_get_string_delimiters", CLASS, REQUIRED_CONST);
ScriptVirtual<Ref<Script>, String, String, String> v_make_template(virtuals, "_make_template", CLASS, REQUIRED_CONST);
ScriptVirtual<TypedArray<Dictionary>, StringName> v_get_built_in_templates(virtuals, "_get_built_in_templates", CLASS, REQUIRED_CONST);
ScriptVirtual<String, String> v_validate_path(virtuals, "_validate_path", CLASS, REQUIRED_CONST);
ScriptVirtual<int32_t, String, String> v_find_function(virtuals, "_find_function", CLASS, REQUIRED_CONST);
ScriptVirtual<String, String, String, PackedStringArray> v_make_function(virtuals, "_make_function", CLASS, REQUIRED_CONST);
ScriptVirtual<Error, Ref<Script>, int32_t, int32_t> v_open_in_external_editor(virtuals, "_open_in_external_editor", CLASS, REQUIRED);
ScriptVirtual<String, String, int32_t, int32_t> v_auto_indent_code(virtuals, "_auto_indent_code", CLASS, REQUIRED_CONST);
ScriptVirtual<void, Array, bool> v_reload_scripts(virtuals, "_reload_scripts", CLASS, REQUIRED);
ScriptVirtual<TypedArray<Dictionary>> v_get_public_functions(virtuals, "_get_public_functions", CLASS, REQUIRED_CONST);
ScriptVirtual<Dictionary> v_get_public_constants(virtuals, "_get_public_constants", CLASS, REQUIRED_CONST);
ScriptVirtual<TypedArray<Dictionary>> v_get_public_annotations(virtuals, "_get_public_annotations", CLASS, REQUIRED_CONST);
ScriptVirtual<bool, String> v_handles_global_class_type(virtuals, "_handles_global_class_type", CLASS, REQUIRED_CONST);
ScriptVirtual<Dictionary, String> v_get_global_class_name(virtuals, "_get_global_class_name", CLASS, REQUIRED_CONST);

ScriptVirtual<Dictionary, String, String, bool, bool, bool, bool> v_validate(virtuals, "_validate", CLASS, REQUIRED_CONST);
ScriptVirtual<Dictionary, String, String, Object *> v_complete_code(virtuals, "_complete_code", CLASS, REQUIRED_CONST);
ScriptVirtual<Dictionary, String, String, String, Object *> v_lookup_code(virtuals, "_lookup_code", CLASS, REQUIRED_CONST);

ScriptVirtual<void, StringName, Variant> v_add_global_constant(virtuals, "_add_global_constant", CLASS, REQUIRED);
ScriptVirtual<void, StringName, Variant> v_add_named_global_constant(virtuals, "_add_named_global_constant", CLASS, REQUIRED);
ScriptVirtual<void, StringName> v_remove_named_global_constant(virtuals, "_remove_named_global_constant", CLASS, REQUIRED);
ScriptVirtual<int32_t> v_debug_get_stack_level_count(virtuals, "_debug_get_stack_level_count", CLASS, REQUIRED_CONST);
ScriptVirtual<int32_t, int32_t> v_debug_get_stack_level_line(virtuals, "_debug_get_stack_level_line", CLASS, REQUIRED_CONST);
ScriptVirtual<String, int32_t> v_debug_get_stack_level_function(virtuals, "_debug_get_stack_level_function", CLASS, REQUIRED_CONST);
ScriptVirtual<String, int32_t> v_debug_get_stack_level_source(virtuals, "_debug_get_stack_level_source", CLASS, REQUIRED_CONST);
ScriptVirtual<Dictionary, int32_t, int32_t, int32_t> v_debug_get_stack_level_locals(virtuals, "_debug_get_stack_level_locals", CLASS, REQUIRED);
ScriptVirtual<Dictionary, int32_t, int32_t, int32_t> v_debug_get_stack_level_members(virtuals, "_debug_get_stack_level_members", CLASS, REQUIRED);
ScriptVirtual<Pointer, int32_t> v_debug_get_stack_level_instance(virtuals, "_debug_get_stack_level_instance", CLASS, REQUIRED);
ScriptVirtual<Dictionary, int32_t, int32_t> v_debug_get_globals(virtuals, "_debug_get_globals", CLASS, REQUIRED);
ScriptVirtual<String, int32_t, String, int32_t, int32_t> v_debug_parse_stack_level_expression(virtuals, "_debug_parse_stack_level_expression", CLASS, REQUIRED);
ScriptVirtual<TypedArray<Dictionary>> v_debug_get_current_stack_info(virtuals, "_debug_get_current_stack_info", CLASS, REQUIRED);
ScriptVirtual<int32_t, ProfilingPointer, int32_t> v_profiling_get_accumulated_data(virtuals, "_profiling_get_accumulated_data", CLASS, REQUIRED);
ScriptVirtual<int32_t, ProfilingPointer, int32_t> v_profiling_get_frame_data(virtuals, "_profiling_get_frame_data", CLASS, REQUIRED);

/// A list of words as the engine keeps it.
Vector<String> to_words(const PackedStringArray &p_words) {
	Vector<String> words;
	for (int64_t i = 0; i < p_words.size(); i++) {
		words.push_back(p_words[i]);
	}
	return words;
}

} // namespace

void ScriptLanguageExtension::_bind_methods() {
	CRASH_COND(virtuals.size() > VIRTUAL_COUNT);
	virtuals.bind(get_class_static());

	BIND_ENUM_CONSTANT(LOOKUP_RESULT_SCRIPT_LOCATION);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_CLASS);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_CLASS_CONSTANT);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_CLASS_PROPERTY);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_CLASS_METHOD);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_CLASS_SIGNAL);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_CLASS_ENUM);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_CLASS_TBD_GLOBALSCOPE);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_CLASS_ANNOTATION);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_LOCAL_CONSTANT);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_LOCAL_VARIABLE);
	BIND_ENUM_CONSTANT(LOOKUP_RESULT_MAX);

	BIND_ENUM_CONSTANT(LOCATION_LOCAL);
	BIND_ENUM_CONSTANT(LOCATION_PARENT_MASK);
	BIND_ENUM_CONSTANT(LOCATION_OTHER_USER_CODE);
	BIND_ENUM_CONSTANT(LOCATION_OTHER);

	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_CLASS);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_FUNCTION);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_SIGNAL);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_VARIABLE);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_MEMBER);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_ENUM);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_CONSTANT);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_NODE_PATH);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_FILE_PATH);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_PLAIN_TEXT);
	BIND_ENUM_CONSTANT(CODE_COMPLETION_KIND_MAX);
}

// Identity and life cycle --------------------------------------------------------

String ScriptLanguageExtension::get_name() const {
	String ret;
	v_get_name.call(this, virtual_cache, &ret);
	return ret;
}

String ScriptLanguageExtension::get_type() const {
	String ret;
	v_get_type.call(this, virtual_cache, &ret);
	return ret;
}

String ScriptLanguageExtension::get_extension() const {
	String ret;
	v_get_extension.call(this, virtual_cache, &ret);
	return ret;
}

void ScriptLanguageExtension::init() {
	v_init.call(this, virtual_cache, nullptr);
}

void ScriptLanguageExtension::finish() {
	v_finish.call(this, virtual_cache, nullptr);
}

void ScriptLanguageExtension::thread_enter() {
	v_thread_enter.call(this, virtual_cache, nullptr);
}

void ScriptLanguageExtension::thread_exit() {
	v_thread_exit.call(this, virtual_cache, nullptr);
}

// Syntax, templates and code tools -------------------------------------------------

Vector<String> ScriptLanguageExtension::get_reserved_words() const {
	PackedStringArray ret;
	v_get_reserved_words.call(this, virtual_cache, &ret);
	return to_words(ret);
}

bool ScriptLanguageExtension::is_control_flow_keyword(const String &p_keyword) const {
	bool ret = false;
	v_is_control_flow_keyword.call(this, virtual_cache, &ret, p_keyword);
	return ret;
}

Vector<String> ScriptLanguageExtension::get_comment_delimiters() const {
	PackedStringArray ret;
	v_get_comment_delimiters.call(this, virtual_cache, &ret);
	return to_words(ret);
}

Vector<String> ScriptLanguageExtension::get_doc_comment_delimiters() const {
	PackedStringArray ret;
	v_get_doc_comment_delimiters.call(this, virtual_cache, &ret);
	return to_words(ret);
}

Vector<String> ScriptLanguageExtension::get_string_delimiters() const {
	PackedStringArray ret;
	v_get_string_delimiters.call(this, virtual_cache, &ret);
	return to_words(ret);
}

Ref<Script> ScriptLanguageExtension::make_template(const String &p_template, const String &p_class_name, const String &p_base_class_name) const {
	Ref<Script> ret;
	v_make_template.call(this, virtual_cache, &ret, p_template, p_class_name, p_base_class_name);
	return ret;
}

Vector<ScriptLanguage::ScriptTemplate> ScriptLanguageExtension::get_built_in_templates(const StringName &p_object) {
	TypedArray<Dictionary> ret;
	v_get_built_in_templates.call(this, virtual_cache, &ret, p_object);
	return templates_from_array(ret);
}

String ScriptLanguageExtension::validate_path(const String &p_path) const {
	String ret;
	v_validate_path.call(this, virtual_cache, &ret, p_path);
	return ret;
}

int ScriptLanguageExtension::find_function(const String &p_function, const String &p_code) const {
	int32_t ret = 0;
	v_find_function.call(this, virtual_cache, &ret, p_function, p_code);
	return ret;
}

String ScriptLanguageExtension::make_function(const String &p_class, const String &p_name, const PackedStringArray &p_args) const {
	String ret;
	v_make_function.call(this, virtual_cache, &ret, p_class, p_name, p_args);
	return ret;
}

Error ScriptLanguageExtension::open_in_external_editor(const Ref<Script> &p_script, int p_line, int p_col) {
	Error ret = OK;
	v_open_in_external_editor.call(this, virtual_cache, &ret, p_script, int32_t(p_line), int32_t(p_col));
	return ret;
}

void ScriptLanguageExtension::auto_indent_code(String &p_code, int p_from_line, int p_to_line) const {
	String ret;
	v_auto_indent_code.call(this, virtual_cache, &ret, p_code, int32_t(p_from_line), int32_t(p_to_line));
	p_code = ret;
}

void ScriptLanguageExtension::reload_scripts(const Array &p_scripts, bool p_soft_reload) {
	v_reload_scripts.call(this, virtual_cache, nullptr, p_scripts, p_soft_reload);
}

void ScriptLanguageExtension::get_public_functions(List<MethodInfo> *p_functions) const {
	TypedArray<Dictionary> ret;
	v_get_public_functions.call(this, virtual_cache, &ret);
	append_method_infos(ret, p_functions);
}

void ScriptLanguageExtension::get_public_constants(List<Pair<String, Variant>> *p_constants) const {
	Dictionary ret;
	v_get_public_constants.call(this, virtual_cache, &ret);
	append_public_constants(ret, p_constants);
}

void ScriptLanguageExtension::get_public_annotations(List<MethodInfo> *p_annotations) const {
	TypedArray<Dictionary> ret;
	v_get_public_annotations.call(this, virtual_cache, &ret);
	append_method_infos(ret, p_annotations);
}

bool ScriptLanguageExtension::handles_global_class_type(const String &p_type) const {
	bool ret = false;
	v_handles_global_class_type.call(this, virtual_cache, &ret, p_type);
	return ret;
}

String ScriptLanguageExtension::get_global_class_name(const String &p_path, String *r_base_type, String *r_icon_path, bool *r_is_abstract, bool *r_is_tool) const {
	Dictionary ret;
	v_get_global_class_name.call(this, virtual_cache, &ret, p_path);
	return global_class_name_from_dictionary(ret, r_base_type, r_icon_path, r_is_abstract, r_is_tool);
}

// Validation, completion and lookup ------------------------------------------------

bool ScriptLanguageExtension::validate(const String &p_script, const String &p_path, List<String> *r_functions, List<ValidationError> *r_errors,
		List<ValidationWarning> *r_warnings, HashSet<int> *r_safe_lines) const {
	Dictionary ret;
	// Each flag tells the language which results will be read.
	v_validate.call(this, virtual_cache, &ret, p_script, p_path, r_functions != nullptr, r_errors != nullptr, r_warnings != nullptr, r_safe_lines != nullptr);
	return validation_from_dictionary(ret, r_functions, r_errors, r_warnings, r_safe_lines);
}

Error ScriptLanguageExtension::complete_code(const String &p_code, const String &p_path, Object *p_owner, List<CodeCompletionOption> *r_options, bool &r_force, String &r_call_hint) {
	Dictionary ret;
	v_complete_code.call(this, virtual_cache, &ret, p_code, p_path, p_owner);
	return completion_from_dictionary(ret, r_options, r_force, r_call_hint);
}

Error ScriptLanguageExtension::lookup_code(const String &p_code, const String &p_symbol, const String &p_path, Object *p_owner, LookupResult &r_result) {
	Dictionary ret;
	v_lookup_code.call(this, virtual_cache, &ret, p_code, p_symbol, p_path, p_owner);
	return lookup_from_dictionary(ret, r_result);
}

// Global constants, the debugger and the profiler ------------------------------

void ScriptLanguageExtension::add_global_constant(const StringName &p_variable, const Variant &p_value) {
	v_add_global_constant.call(this, virtual_cache, nullptr, p_variable, p_value);
}

void ScriptLanguageExtension::add_named_global_constant(const StringName &p_name, const Variant &p_value) {
	v_add_named_global_constant.call(this, virtual_cache, nullptr, p_name, p_value);
}

void ScriptLanguageExtension::remove_named_global_constant(const StringName &p_name) {
	v_remove_named_global_constant.call(this, virtual_cache, nullptr, p_name);
}

int ScriptLanguageExtension::debug_get_stack_level_count() const {
	int32_t ret = 0;
	v_debug_get_stack_level_count.call(this, virtual_cache, &ret);
	return ret;
}

int ScriptLanguageExtension::debug_get_stack_level_line(int p_level) const {
	int32_t ret = 0;
	v_debug_get_stack_level_line.call(this, virtual_cache, &ret, int32_t(p_level));
	return ret;
}

String ScriptLanguageExtension::debug_get_stack_level_function(int p_level) const {
	String ret;
	v_debug_get_stack_level_function.call(this, virtual_cache, &ret, int32_t(p_level));
	return ret;
}

String ScriptLanguageExtension::debug_get_stack_level_source(int p_level) const {
	String ret;
	v_debug_get_stack_level_source.call(this, virtual_cache, &ret, int32_t(p_level));
	return ret;
}

void ScriptLanguageExtension::debug_get_stack_level_locals(int p_level, List<String> *p_names, List<Variant> *p_values, int p_max_subitems, int p_max_depth) {
	Dictionary ret;
	v_debug_get_stack_level_locals.call(this, virtual_cache, &ret, int32_t(p_level), int32_t(p_max_subitems), int32_t(p_max_depth));
	append_names_and_values(ret, "locals", p_names, p_values);
}

void ScriptLanguageExtension::debug_get_stack_level_members(int p_level, List<String> *p_names, List<Variant> *p_values, int p_max_subitems, int p_max_depth) {
	Dictionary ret;
	v_debug_get_stack_level_members.call(this, virtual_cache, &ret, int32_t(p_level), int32_t(p_max_subitems), int32_t(p_max_depth));
	append_names_and_values(ret, "members", p_names, p_values);
}

ScriptInstance *ScriptLanguageExtension::debug_get_stack_level_instance(int p_level) {
	Pointer ret;
	v_debug_get_stack_level_instance.call(this, virtual_cache, &ret, int32_t(p_level));
	return static_cast<ScriptInstance *>(ret.pointer);
}

void ScriptLanguageExtension::debug_get_globals(List<String> *p_names, List<Variant> *p_values, int p_max_subitems, int p_max_depth) {
	Dictionary ret;
	v_debug_get_globals.call(this, virtual_cache, &ret, int32_t(p_max_subitems), int32_t(p_max_depth));
	append_names_and_values(ret, "globals", p_names, p_values);
}

String ScriptLanguageExtension::debug_parse_stack_level_expression(int p_level, const String &p_expression, int p_max_subitems, int p_max_depth) {
	String ret;
	v_debug_parse_stack_level_expression.call(this, virtual_cache, &ret, int32_t(p_level), p_expression, int32_t(p_max_subitems), int32_t(p_max_depth));
	return ret;
}

Vector<ScriptLanguage::StackInfo> ScriptLanguageExtension::debug_get_current_stack_info() {
	TypedArray<Dictionary> ret;
	v_debug_get_current_stack_info.call(this, virtual_cache, &ret);
	return stack_frames_from_array(ret);
}

int ScriptLanguageExtension::profiling_get_accumulated_data(ProfilingInfo *p_info_arr, int p_info_max) {
	int32_t ret = 0;
	v_profiling_get_accumulated_data.call(this, virtual_cache, &ret, ProfilingPointer{ p_info_arr }, int32_t(p_info_max));
	return ret;
}

int ScriptLanguageExtension::profiling_get_frame_data(ProfilingInfo *p_info_arr, int p_info_max) {
	int32_t ret = 0;
	v_profiling_get_frame_data.call(this, virtual_cache, &ret, ProfilingPointer{ p_info_arr }, int32_t(p_info_max));
	return ret;
}
