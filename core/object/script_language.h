#pragma once

// The interface a script language implements. The script server keeps the
// registered languages; the engine asks them for thread set-up, for their
// call stacks when an error is reported, and for their debugger views of
// variables.

#include "core/object/bind_arg.h"
#include "core/object/code_completion_option.h"
#include "core/object/property_info.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/string/ustring.h"
#include "core/templates/hash_set.h"
#include "core/templates/list.h"
#include "core/templates/pair.h"
#include "core/templates/vector.h"

class Script;
class ScriptInstance;
class Variant;

/// A script language. Owned by whoever registered it (normally its module);
/// the script server only holds a pointer. The thread hooks run on the thread
/// that enters or leaves; the debugger queries run on the thread whose stack
/// they describe (the thread that reports an error).
class ScriptLanguage : public Object {
	ORMCLASS(ScriptLanguage, Object);

protected:
	static void _bind_methods();

public:
	/// How a language turns class names into file names.
	enum ScriptNameCasing {
		SCRIPT_NAME_CASING_AUTO,
		SCRIPT_NAME_CASING_PASCAL_CASE,
		SCRIPT_NAME_CASING_SNAKE_CASE,
		SCRIPT_NAME_CASING_KEBAB_CASE,
		SCRIPT_NAME_CASING_CAMEL_CASE,
	};

	/// One level of a running call stack.
	struct StackInfo {
		String file;
		String func;
		int line = 0;
	};

	/// The language's display name (unique among registered languages).
	virtual String get_name() const = 0;
	/// The script class name the language creates (unique among languages).
	virtual String get_type() const = 0;
	/// The file extension of its scripts, without the dot (unique among languages).
	virtual String get_extension() const = 0;

	/// Called once after registration, before the languages are ready.
	virtual void init() {}
	/// Called once at shut-down.
	virtual void finish() {}

	/// Per-thread preparation for a thread about to run script-capable work.
	virtual void thread_enter() {}
	/// Per-thread clean-up; pairs with `thread_enter`.
	virtual void thread_exit() {}

	/// The calling thread's stack, innermost call first (empty when the
	/// language runs no code on this thread).
	virtual Vector<StackInfo> debug_get_current_stack_info() { return Vector<StackInfo>(); }
	/// The language's globals as parallel lists. A limit of -1 means none.
	virtual void debug_get_globals(List<String> *p_names, List<Variant> *p_values, int p_max_subitems, int p_max_depth) {}
	/// The locals of stack level `p_level` (0 innermost).
	virtual void debug_get_stack_level_locals(int p_level, List<String> *p_names, List<Variant> *p_values, int p_max_subitems, int p_max_depth) {}
	/// The members of the instance running at stack level `p_level`.
	virtual void debug_get_stack_level_members(int p_level, List<String> *p_names, List<Variant> *p_values, int p_max_subitems, int p_max_depth) {}

	/// A new script from a template; none by default.
	virtual Ref<Script> make_template(const String &p_template, const String &p_class_name, const String &p_base_class_name) const;
	/// The global class a script file declares; none by default.
	virtual String get_global_class_name(const String &p_path, String *r_base_type = nullptr, String *r_icon_path = nullptr,
			bool *r_is_abstract = nullptr, bool *r_is_tool = nullptr) const {
		return String();
	}

	// Editing tools, the debugger and the profiler --------------------------
	// What a language tells tools about its syntax and code, how it answers
	// the debugger, and its profiling records. Every operation has a neutral
	// default, so a language implements only what it offers.

	/// One profiled function. Handed to extension languages as raw memory,
	/// so the layout (40 bytes) is fixed; the last word is reserved.
	struct ProfilingInfo {
		StringName signature;
		uint64_t call_count = 0;
		uint64_t total_time = 0;
		uint64_t self_time = 0;
		uint64_t reserved = 0;
	};
	/// A built-in script template.
	struct ScriptTemplate {
		String inherit = "Object";
		String name;
		String description;
		String content;
		int32_t id = 0;
		int32_t origin = 0;
	};
	/// One error found when validating a source text.
	struct ValidationError {
		String path;
		int32_t line = -1;
		int32_t column = -1;
		String message;
	};
	/// One warning found when validating a source text.
	struct ValidationWarning {
		int32_t start_line = 0;
		int32_t end_line = 0;
		int32_t code = 0;
		String string_code;
		String message;
	};
	/// What a symbol under the cursor is (`type` holds a lookup result kind).
	struct LookupResult {
		int32_t type = 0;
		String class_name;
		String class_member;
		String description;
		bool is_deprecated = false;
		String deprecated_message;
		bool is_experimental = false;
		String experimental_message;
		String doc_type;
		String enumeration;
		bool is_bitfield = false;
		String value;
		Ref<Script> script;
		String script_path;
		int32_t location = -1;
	};

	virtual Vector<String> get_reserved_words() const { return Vector<String>(); }
	virtual bool is_control_flow_keyword(const String &p_keyword) const { return false; }
	/// Delimiters: "open" or "open close" (one space between).
	virtual Vector<String> get_comment_delimiters() const { return Vector<String>(); }
	virtual Vector<String> get_doc_comment_delimiters() const { return Vector<String>(); }
	virtual Vector<String> get_string_delimiters() const { return Vector<String>(); }
	virtual Vector<ScriptTemplate> get_built_in_templates(const StringName &p_object) { return Vector<ScriptTemplate>(); }
	/// Checks a source text. Each output is optional; results are appended.
	virtual bool validate(const String &p_script, const String &p_path = String(), List<String> *r_functions = nullptr,
			List<ValidationError> *r_errors = nullptr, List<ValidationWarning> *r_warnings = nullptr, HashSet<int> *r_safe_lines = nullptr) const {
		return true;
	}
	/// An error text for an unusable path, or empty.
	virtual String validate_path(const String &p_path) const { return String(); }
	/// The line of a function in a source text (-1 when absent).
	virtual int find_function(const String &p_function, const String &p_code) const { return -1; }
	virtual String make_function(const String &p_class, const String &p_name, const PackedStringArray &p_args) const { return String(); }
	virtual Error open_in_external_editor(const Ref<Script> &p_script, int p_line, int p_col) { return ERR_UNAVAILABLE; }
	/// Code completion; unavailable by default. Options are appended.
	virtual Error complete_code(const String &p_code, const String &p_path, Object *p_owner, List<CodeCompletionOption> *r_options, bool &r_force, String &r_call_hint) {
		return ERR_UNAVAILABLE;
	}
	virtual Error lookup_code(const String &p_code, const String &p_symbol, const String &p_path, Object *p_owner, LookupResult &r_result) {
		return ERR_UNAVAILABLE;
	}
	/// Re-indents lines `p_from_line` to `p_to_line` of `p_code` in place.
	virtual void auto_indent_code(String &p_code, int p_from_line, int p_to_line) const {}
	virtual void add_global_constant(const StringName &p_variable, const Variant &p_value) {}
	virtual void add_named_global_constant(const StringName &p_name, const Variant &p_value) {}
	virtual void remove_named_global_constant(const StringName &p_name) {}
	virtual void reload_scripts(const Array &p_scripts, bool p_soft_reload) {}
	virtual void get_public_functions(List<MethodInfo> *p_functions) const {}
	virtual void get_public_constants(List<Pair<String, Variant>> *p_constants) const {}
	virtual void get_public_annotations(List<MethodInfo> *p_annotations) const {}
	virtual bool handles_global_class_type(const String &p_type) const { return false; }

	virtual int debug_get_stack_level_count() const { return 0; }
	virtual int debug_get_stack_level_line(int p_level) const { return 0; }
	virtual String debug_get_stack_level_function(int p_level) const { return String(); }
	virtual String debug_get_stack_level_source(int p_level) const { return String(); }
	/// The script instance running at a stack level (not owned), or null.
	virtual ScriptInstance *debug_get_stack_level_instance(int p_level) { return nullptr; }
	/// The language's text of an expression's value at a stack level.
	virtual String debug_parse_stack_level_expression(int p_level, const String &p_expression, int p_max_subitems = -1, int p_max_depth = -1) {
		return String();
	}
	/// Fill at most `p_info_max` records from the start; answer how many.
	virtual int profiling_get_accumulated_data(ProfilingInfo *p_info_arr, int p_info_max) { return 0; }
	virtual int profiling_get_frame_data(ProfilingInfo *p_info_arr, int p_info_max) { return 0; }
};

VARIANT_ENUM_CAST(ScriptLanguage::ScriptNameCasing);
