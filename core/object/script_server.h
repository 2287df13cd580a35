#pragma once

// The process-wide registry of script languages and of global script classes
// (class names declared by scripts). It also tells the languages when a
// thread starts or stops running script-capable work, and captures their call
// stacks for error reports. It has no instances: static state only.

#include "core/error/error_list.h"
#include "core/object/ref_counted.h"
#include "core/object/script_backtrace.h"
#include "core/string/string_name.h"
#include "core/templates/vector.h"

class ScriptLanguage;

/// Registry of script languages and global script classes. The language table
/// is guarded by a recursive mutex and may be used from any thread; the
/// global class table has no lock and is changed only at start-up and
/// shut-down, and by the editor on the main thread.
class ScriptServer {
public:
	/// At most this many languages may be registered.
	static constexpr int MAX_LANGUAGES = 16;

	/// Adds a language (not owned). `ERR_INVALID_PARAMETER` for null,
	/// `ERR_UNAVAILABLE` when the table is full, `ERR_ALREADY_EXISTS` when a
	/// language with the same extension, name or type is registered.
	static Error register_language(ScriptLanguage *p_language);
	/// Removes a language; the last one takes its place (the order changes).
	/// `ERR_DOES_NOT_EXIST` when it is not registered.
	static Error unregister_language(const ScriptLanguage *p_language);
	/// The language at `p_idx`, or null after an index report.
	static ScriptLanguage *get_language(int p_idx);
	static int get_language_count();

	/// Initialises every registered language (outside the lock), then marks
	/// the languages ready: thread notifications and back-trace capture work
	/// only while they are ready.
	static void init_languages();
	/// Clears the ready mark, then finishes every language.
	static void finish_languages();
	static bool are_languages_initialized();

	/// Tells every language that this thread starts script-capable work (once
	/// per thread until `thread_exit`; nothing while the languages are not ready).
	static void thread_enter();
	/// Tells every language that this thread stops; nothing if it never entered.
	static void thread_exit();

	/// One back-trace per registered language, in registration order; empty
	/// while the languages are not ready and once the process is exiting.
	static Vector<Ref<ScriptBacktrace>> capture_script_backtraces(bool p_include_variables = false);

	/// Registers (or updates) a global script class. Refused with a report
	/// when the class would become its own ancestor.
	static void add_global_class(const StringName &p_class, const StringName &p_base, const StringName &p_language,
			const String &p_path, bool p_is_abstract, bool p_is_tool);
	static void remove_global_class(const StringName &p_class);
	/// Empties the global class table and the inheriters cache.
	static void clear_global_classes();
	static bool is_global_class(const StringName &p_class);
	/// The script path of a global class ("" after a report when unknown).
	static String get_global_class_path(const String &p_class);
	/// The class a global class extends directly.
	static StringName get_global_class_base(const String &p_class);
	static StringName get_global_class_language(const StringName &p_class);
	static bool is_global_class_abstract(const StringName &p_class);
	static bool is_global_class_tool(const StringName &p_class);
	/// The first class up the chain of bases that is not a global class (the
	/// engine class at the root); empty after a report when unknown or when
	/// the chain loops.
	static StringName get_global_class_native_base(const String &p_class);
	/// Global class names in table order.
	static void get_global_class_list(Vector<StringName> &r_global_classes);
	static int get_global_class_count();

	/// The global classes that inherit from `p_base` (filled by the editor's scan).
	static void set_inheriters(const StringName &p_base, const Vector<StringName> &p_inheriters);
	static Vector<StringName> get_inheriters(const StringName &p_base);
};
