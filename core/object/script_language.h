#pragma once

// The interface a script language implements. The script server keeps the
// registered languages; the engine asks them for thread set-up, for their
// call stacks when an error is reported, and for their debugger views of
// variables.

#include "core/object/bind_arg.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"

class Script;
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
	/// Code completion; unavailable by default.
	virtual Error complete_code(const String &p_code, const String &p_path, Object *p_owner, String &r_call_hint) { return ERR_UNAVAILABLE; }
};

VARIANT_ENUM_CAST(ScriptLanguage::ScriptNameCasing);
