#pragma once

// `ScriptLanguageExtension`: a script language implemented by a native
// extension library or by an attached script. Every engine operation of
// `ScriptLanguage` is handed to the virtual named after it with a leading
// underscore ("_get_reserved_words" implements `get_reserved_words`) through
// the wrappers of script_virtual_call.h; structured answers (dictionaries)
// are read by script_language_extension_convert.h.

#include "core/object/script_language.h"
#include "core/object/script_virtual_call.h"

/// A script language implemented outside the engine. Owned by whoever
/// registers it with the script server; each operation runs on the thread
/// that calls it, as for any language.
class ScriptLanguageExtension : public ScriptLanguage {
	ORMCLASS(ScriptLanguageExtension, ScriptLanguage);

public:
	/// Number of override cache words (one per virtual).
	static constexpr int VIRTUAL_COUNT = 48;

	/// What a looked-up symbol is (the "type" of a lookup answer).
	enum LookupResultType {
		LOOKUP_RESULT_SCRIPT_LOCATION,
		LOOKUP_RESULT_CLASS,
		LOOKUP_RESULT_CLASS_CONSTANT,
		LOOKUP_RESULT_CLASS_PROPERTY,
		LOOKUP_RESULT_CLASS_METHOD,
		LOOKUP_RESULT_CLASS_SIGNAL,
		LOOKUP_RESULT_CLASS_ENUM,
		LOOKUP_RESULT_CLASS_TBD_GLOBALSCOPE,
		LOOKUP_RESULT_CLASS_ANNOTATION,
		LOOKUP_RESULT_LOCAL_CONSTANT,
		LOOKUP_RESULT_LOCAL_VARIABLE,
		LOOKUP_RESULT_MAX,
	};

	/// Where a completion candidate comes from (smaller ranks first).
	enum CodeCompletionLocation {
		LOCATION_LOCAL = 0,
		LOCATION_PARENT_MASK = 1 << 8,
		LOCATION_OTHER_USER_CODE = 1 << 9,
		LOCATION_OTHER = 1 << 10,
	};

	/// What a completion candidate is.
	enum CodeCompletionKind {
		CODE_COMPLETION_KIND_CLASS,
		CODE_COMPLETION_KIND_FUNCTION,
		CODE_COMPLETION_KIND_SIGNAL,
		CODE_COMPLETION_KIND_VARIABLE,
		CODE_COMPLETION_KIND_MEMBER,
		CODE_COMPLETION_KIND_ENUM,
		CODE_COMPLETION_KIND_CONSTANT,
		CODE_COMPLETION_KIND_NODE_PATH,
		CODE_COMPLETION_KIND_FILE_PATH,
		CODE_COMPLETION_KIND_PLAIN_TEXT,
		CODE_COMPLETION_KIND_MAX,
	};

private:
	/// One word per virtual, 0 until the first call looks it up.
	mutable ScriptVirtualCache virtual_cache[VIRTUAL_COUNT] = {};

protected:
	static void _bind_methods();

public:
	/// Cache word of the virtual at `p_index` (tests).
	ScriptVirtualCache &_get_virtual_cache(int p_index) const { return virtual_cache[p_index]; }

	String get_name() const override;
	String get_type() const override;
	String get_extension() const override;
	void init() override;
	void finish() override;
	void thread_enter() override;
	void thread_exit() override;

	// Syntax, templates and code tools.
	Vector<String> get_reserved_words() const override;
	bool is_control_flow_keyword(const String &p_keyword) const override;
	Vector<String> get_comment_delimiters() const override;
	Vector<String> get_doc_comment_delimiters() const override;
	Vector<String> get_string_delimiters() const override;
	Ref<Script> make_template(const String &p_template, const String &p_class_name, const String &p_base_class_name) const override;
	Vector<ScriptTemplate> get_built_in_templates(const StringName &p_object) override;
	String validate_path(const String &p_path) const override;
	int find_function(const String &p_function, const String &p_code) const override;
	String make_function(const String &p_class, const String &p_name, const PackedStringArray &p_args) const override;
	Error open_in_external_editor(const Ref<Script> &p_script, int p_line, int p_col) override;
	/// The caller's text is replaced by the answer (emptied when nothing answers).
	void auto_indent_code(String &p_code, int p_from_line, int p_to_line) const override;
	void reload_scripts(const Array &p_scripts, bool p_soft_reload) override;
	void get_public_functions(List<MethodInfo> *p_functions) const override;
	void get_public_constants(List<Pair<String, Variant>> *p_constants) const override;
	void get_public_annotations(List<MethodInfo> *p_annotations) const override;
	bool handles_global_class_type(const String &p_type) const override;
	String get_global_class_name(const String &p_path, String *r_base_type = nullptr, String *r_icon_path = nullptr,
			bool *r_is_abstract = nullptr, bool *r_is_tool = nullptr) const override;

	// Validation, completion and lookup.
	bool validate(const String &p_script, const String &p_path = String(), List<String> *r_functions = nullptr,
			List<ValidationError> *r_errors = nullptr, List<ValidationWarning> *r_warnings = nullptr, HashSet<int> *r_safe_lines = nullptr) const override;
	Error complete_code(const String &p_code, const String &p_path, Object *p_owner, List<CodeCompletionOption> *r_options, bool &r_force, String &r_call_hint) override;
	Error lookup_code(const String &p_code, const String &p_symbol, const String &p_path, Object *p_owner, LookupResult &r_result) override;

	// Global constants, the debugger and the profiler.
	void add_global_constant(const StringName &p_variable, const Variant &p_value) override;
	void add_named_global_constant(const StringName &p_name, const Variant &p_value) override;
	void remove_named_global_constant(const StringName &p_name) override;
	int debug_get_stack_level_count() const override;
	int debug_get_stack_level_line(int p_level) const override;
	String debug_get_stack_level_function(int p_level) const override;
	String debug_get_stack_level_source(int p_level) const override;
	void debug_get_stack_level_locals(int p_level, List<String> *p_names, List<Variant> *p_values, int p_max_subitems, int p_max_depth) override;
	void debug_get_stack_level_members(int p_level, List<String> *p_names, List<Variant> *p_values, int p_max_subitems, int p_max_depth) override;
	ScriptInstance *debug_get_stack_level_instance(int p_level) override;
	void debug_get_globals(List<String> *p_names, List<Variant> *p_values, int p_max_subitems, int p_max_depth) override;
	String debug_parse_stack_level_expression(int p_level, const String &p_expression, int p_max_subitems = -1, int p_max_depth = -1) override;
	Vector<StackInfo> debug_get_current_stack_info() override;
	int profiling_get_accumulated_data(ProfilingInfo *p_info_arr, int p_info_max) override;
	int profiling_get_frame_data(ProfilingInfo *p_info_arr, int p_info_max) override;
};

VARIANT_ENUM_CAST(ScriptLanguageExtension::LookupResultType);
VARIANT_ENUM_CAST(ScriptLanguageExtension::CodeCompletionLocation);
VARIANT_ENUM_CAST(ScriptLanguageExtension::CodeCompletionKind);
