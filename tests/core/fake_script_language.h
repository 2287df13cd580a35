#pragma once

// Test helper: a script language whose call stack, variables and identity
// are set by the test, and which counts its thread notifications.

#include "core/object/class_db.h"
#include "core/object/script_language.h"
#include "core/object/script_server.h"
#include "core/string/name_table_environment.h"
#include "core/variant/variant.h"

#include <vector>

class FakeScriptLanguage : public ScriptLanguage {
	ORMCLASS(FakeScriptLanguage, ScriptLanguage);

public:
	String name = "Fake";
	String type = "FakeScript";
	String extension = "fake";
	Vector<StackInfo> stack;
	struct Variable {
		String name;
		Variant value;
	};
	std::vector<Variable> globals;
	/// Per stack level.
	std::vector<std::vector<Variable>> locals;
	std::vector<std::vector<Variable>> members;
	int thread_enters = 0;
	int thread_exits = 0;
	int inits = 0;
	int finishes = 0;

	String get_name() const override { return name; }
	String get_type() const override { return type; }
	String get_extension() const override { return extension; }
	void init() override { inits++; }
	void finish() override { finishes++; }
	void thread_enter() override { thread_enters++; }
	void thread_exit() override { thread_exits++; }

	/// Adds a frame (innermost first, in call order of `add_frame`).
	void add_frame(const String &p_func, const String &p_file, int p_line) {
		StackInfo info;
		info.func = p_func;
		info.file = p_file;
		info.line = p_line;
		stack.push_back(info);
	}

	Vector<StackInfo> debug_get_current_stack_info() override { return stack; }
	void debug_get_globals(List<String> *p_names, List<Variant> *p_values, int, int) override { fill(globals, p_names, p_values); }
	void debug_get_stack_level_locals(int p_level, List<String> *p_names, List<Variant> *p_values, int, int) override {
		if (p_level < int(locals.size())) {
			fill(locals[p_level], p_names, p_values);
		}
	}
	void debug_get_stack_level_members(int p_level, List<String> *p_names, List<Variant> *p_values, int, int) override {
		if (p_level < int(members.size())) {
			fill(members[p_level], p_names, p_values);
		}
	}

private:
	static void fill(const std::vector<Variable> &p_from, List<String> *p_names, List<Variant> *p_values) {
		for (const Variable &variable : p_from) {
			p_names->push_back(variable.name);
			p_values->push_back(variable.value);
		}
	}
};

/// Registers the fake language classes once (idempotent).
inline void register_fake_script_language_classes() {
	ClassDB::register_class<Object>();
	ClassDB::register_abstract_class<ScriptLanguage>();
	ClassDB::register_class<FakeScriptLanguage>();
}

/// Registers a language with the script server and makes the languages
/// ready for the lifetime of the guard; unregisters and finishes after.
class ActiveScriptLanguage {
public:
	explicit ActiveScriptLanguage(ScriptLanguage *p_language) :
			language(p_language) {
		registered = ScriptServer::register_language(p_language) == OK;
		ScriptServer::init_languages();
	}
	~ActiveScriptLanguage() {
		ScriptServer::finish_languages();
		if (registered) {
			ScriptServer::unregister_language(language);
		}
	}
	ActiveScriptLanguage(const ActiveScriptLanguage &) = delete;
	ActiveScriptLanguage &operator=(const ActiveScriptLanguage &) = delete;

private:
	ScriptLanguage *language;
	bool registered = false;
};
