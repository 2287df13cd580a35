#include "core/object/script_backtrace.h"

#include "core/error/error_macros.h"
#include "core/object/class_db_bind.h"
#include "core/object/script_language.h"

ScriptBacktrace::ScriptBacktrace(ScriptLanguage *p_language, bool p_include_variables) {
	language_name = p_language->get_name();
	const Vector<ScriptLanguage::StackInfo> stack = p_language->debug_get_current_stack_info();
	stack_frames.reserve(uint32_t(stack.size()));

	if (p_include_variables) {
		List<String> names;
		List<Variant> values;
		p_language->debug_get_globals(&names, &values, -1, -1);
		_store_variables(names, values, global_variables);
	}

	for (int i = 0; i < stack.size(); i++) {
		StackFrame frame;
		frame.function = stack[i].func;
		frame.file = stack[i].file;
		frame.line = stack[i].line;
		if (p_include_variables) {
			List<String> local_names;
			List<Variant> local_values;
			p_language->debug_get_stack_level_locals(i, &local_names, &local_values, -1, -1);
			_store_variables(local_names, local_values, frame.local_variables);

			List<String> member_names;
			List<Variant> member_values;
			p_language->debug_get_stack_level_members(i, &member_names, &member_values, -1, -1);
			_store_variables(member_names, member_values, frame.member_variables);
		}
		stack_frames.push_back(std::move(frame));
	}
}

ScriptBacktrace::ScriptBacktrace(const String &p_language_name, LocalVector<StackFrame> &&p_frames) :
		stack_frames(std::move(p_frames)), language_name(p_language_name) {
}

void ScriptBacktrace::_store_variables(const List<String> &p_names, const List<Variant> &p_values, LocalVector<StackVariable> &r_target) {
	r_target.reserve(uint32_t(p_names.size()));
	// A language that answers fewer values than names leaves the rest nil
	// rather than reading past its list.
	const List<Variant>::Element *value = p_values.front();
	for (const List<String>::Element *name = p_names.front(); name != nullptr; name = name->next()) {
		StackVariable variable;
		variable.name = name->get();
		if (value != nullptr) {
			variable.value = value->get();
			value = value->next();
		}
		r_target.push_back(std::move(variable));
	}
}

String ScriptBacktrace::get_frame_function(int p_index) const {
	ERR_FAIL_INDEX_V(p_index, (int)stack_frames.size(), String());
	return stack_frames[p_index].function;
}

String ScriptBacktrace::get_frame_file(int p_index) const {
	ERR_FAIL_INDEX_V(p_index, (int)stack_frames.size(), String());
	return stack_frames[p_index].file;
}

int ScriptBacktrace::get_frame_line(int p_index) const {
	ERR_FAIL_INDEX_V(p_index, (int)stack_frames.size(), -1);
	return stack_frames[p_index].line;
}

String ScriptBacktrace::get_global_variable_name(int p_variable_index) const {
	ERR_FAIL_INDEX_V(p_variable_index, (int)global_variables.size(), String());
	return global_variables[p_variable_index].name;
}

Variant ScriptBacktrace::get_global_variable_value(int p_variable_index) const {
	ERR_FAIL_INDEX_V(p_variable_index, (int)global_variables.size(), Variant());
	return global_variables[p_variable_index].value;
}

int ScriptBacktrace::get_local_variable_count(int p_frame_index) const {
	ERR_FAIL_INDEX_V(p_frame_index, (int)stack_frames.size(), 0);
	return int(stack_frames[p_frame_index].local_variables.size());
}

String ScriptBacktrace::get_local_variable_name(int p_frame_index, int p_variable_index) const {
	ERR_FAIL_INDEX_V(p_frame_index, (int)stack_frames.size(), String());
	const LocalVector<StackVariable> &local_variables = stack_frames[p_frame_index].local_variables;
	ERR_FAIL_INDEX_V(p_variable_index, (int)local_variables.size(), String());
	return local_variables[p_variable_index].name;
}

Variant ScriptBacktrace::get_local_variable_value(int p_frame_index, int p_variable_index) const {
	ERR_FAIL_INDEX_V(p_frame_index, (int)stack_frames.size(), Variant());
	const LocalVector<StackVariable> &variables = stack_frames[p_frame_index].local_variables;
	ERR_FAIL_INDEX_V(p_variable_index, (int)variables.size(), Variant());
	return variables[p_variable_index].value;
}

int ScriptBacktrace::get_member_variable_count(int p_frame_index) const {
	ERR_FAIL_INDEX_V(p_frame_index, (int)stack_frames.size(), 0);
	return int(stack_frames[p_frame_index].member_variables.size());
}

String ScriptBacktrace::get_member_variable_name(int p_frame_index, int p_variable_index) const {
	ERR_FAIL_INDEX_V(p_frame_index, (int)stack_frames.size(), String());
	const LocalVector<StackVariable> &variables = stack_frames[p_frame_index].member_variables;
	ERR_FAIL_INDEX_V(p_variable_index, (int)variables.size(), String());
	return variables[p_variable_index].name;
}

Variant ScriptBacktrace::get_member_variable_value(int p_frame_index, int p_variable_index) const {
	ERR_FAIL_INDEX_V(p_frame_index, (int)stack_frames.size(), Variant());
	const LocalVector<StackVariable> &variables = stack_frames[p_frame_index].member_variables;
	ERR_FAIL_INDEX_V(p_variable_index, (int)variables.size(), Variant());
	return variables[p_variable_index].value;
}

String ScriptBacktrace::format(int p_indent_all, int p_indent_frames) const {
	if (is_empty()) {
		return String();
	}
	const String indent_all = String(" ").repeat(p_indent_all > 0 ? p_indent_all : 0);
	const String indent_frames = String(" ").repeat(p_indent_all + p_indent_frames > 0 ? p_indent_all + p_indent_frames : 0);
	String result = indent_all + language_name + " backtrace (most recent call first):";
	for (uint32_t i = 0; i < stack_frames.size(); i++) {
		const StackFrame &frame = stack_frames[i];
		result += "\n" + indent_frames + "[" + String::num_int64(i) + "] " + frame.function;
		if (!frame.file.is_empty()) {
			result += " (" + frame.file + ":" + String::num_int64(frame.line) + ")";
		}
	}
	return result;
}

void ScriptBacktrace::_bind_methods() {
	ClassDB::bind_method("get_language_name", &ScriptBacktrace::get_language_name);
	ClassDB::bind_method("is_empty", &ScriptBacktrace::is_empty);
	ClassDB::bind_method("get_frame_count", &ScriptBacktrace::get_frame_count);
	ClassDB::bind_method("get_frame_function", &ScriptBacktrace::get_frame_function);
	ClassDB::bind_method("get_frame_file", &ScriptBacktrace::get_frame_file);
	ClassDB::bind_method("get_frame_line", &ScriptBacktrace::get_frame_line);
	ClassDB::bind_method("get_global_variable_count", &ScriptBacktrace::get_global_variable_count);
	ClassDB::bind_method("get_global_variable_name", &ScriptBacktrace::get_global_variable_name);
	ClassDB::bind_method("get_global_variable_value", &ScriptBacktrace::get_global_variable_value);
	ClassDB::bind_method("get_local_variable_count", &ScriptBacktrace::get_local_variable_count);
	ClassDB::bind_method("get_local_variable_name", &ScriptBacktrace::get_local_variable_name);
	ClassDB::bind_method("get_local_variable_value", &ScriptBacktrace::get_local_variable_value);
	ClassDB::bind_method("get_member_variable_count", &ScriptBacktrace::get_member_variable_count);
	ClassDB::bind_method("get_member_variable_name", &ScriptBacktrace::get_member_variable_name);
	ClassDB::bind_method("get_member_variable_value", &ScriptBacktrace::get_member_variable_value);
	ClassDB::bind_method("format", &ScriptBacktrace::format, 0, 4);
}
