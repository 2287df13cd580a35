#pragma once

// A frozen copy of one script language's call stack, taken when an error is
// reported or when a script asks for it. The error reporter captures one per
// registered language and hands them to the loggers, which print each one
// under the report (`format(3, 4)`).

#include "core/object/ref_counted.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/variant/variant.h"

class ScriptLanguage;

/// Immutable after construction; read from any thread that holds a `Ref`.
class ScriptBacktrace : public RefCounted {
	ORMCLASS(ScriptBacktrace, RefCounted);

public:
	/// One variable of a stack level or of the language's globals.
	struct StackVariable {
		String name;
		Variant value;
	};

	/// One stack level; the variable lists stay empty unless variables were captured.
	struct StackFrame {
		LocalVector<StackVariable> local_variables;
		LocalVector<StackVariable> member_variables;
		String function;
		/// The script's path; may be empty.
		String file;
		int32_t line = 0;
	};

private:
	/// Innermost call first.
	LocalVector<StackFrame> stack_frames;
	LocalVector<StackVariable> global_variables;
	String language_name;

	/// Pairs the names and values in list order into `r_target`.
	static void _store_variables(const List<String> &p_names, const List<Variant> &p_values, LocalVector<StackVariable> &r_target);

protected:
	static void _bind_methods();

public:
	/// An empty back-trace (no language, no frames).
	ScriptBacktrace() = default;
	/// Copies `p_language`'s current stack; with `p_include_variables` also its
	/// globals and each level's locals and members.
	ScriptBacktrace(ScriptLanguage *p_language, bool p_include_variables);
	/// A back-trace made from given frames (for languages that build their
	/// own stacks, and for tests).
	ScriptBacktrace(const String &p_language_name, LocalVector<StackFrame> &&p_frames);

	String get_language_name() const { return language_name; }
	/// True when no frames were captured (the language ran no code).
	bool is_empty() const { return stack_frames.size() == 0; }

	int get_frame_count() const { return int(stack_frames.size()); }
	/// Frame getters; a bad index is reported and gives "" (or -1 for the line).
	String get_frame_function(int p_index) const;
	String get_frame_file(int p_index) const;
	int get_frame_line(int p_index) const;

	int get_global_variable_count() const { return int(global_variables.size()); }
	String get_global_variable_name(int p_variable_index) const;
	Variant get_global_variable_value(int p_variable_index) const;

	/// Variable counts of a frame; 0 after a report for a bad frame index.
	int get_local_variable_count(int p_frame_index) const;
	String get_local_variable_name(int p_frame_index, int p_variable_index) const;
	Variant get_local_variable_value(int p_frame_index, int p_variable_index) const;

	int get_member_variable_count(int p_frame_index) const;
	String get_member_variable_name(int p_frame_index, int p_variable_index) const;
	Variant get_member_variable_value(int p_frame_index, int p_variable_index) const;

	/// The stack as text: a header line indented by `p_indent_all` spaces,
	/// then one line per frame indented by `p_indent_all + p_indent_frames`,
	/// no newline after the last; "" when there are no frames.
	String format(int p_indent_all = 0, int p_indent_frames = 4) const;

	/// `format(0, 4)`.
	String to_string() override { return format(0, 4); }
};
