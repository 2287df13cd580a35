// Script extension classes: the virtual-call wrappers (script first, then the
// extension class through the cache word, else a one-time report) and the
// `ScriptExtension` operations built on them.

#include "core/list_to_vector.h"
#include "core/object/class_db.h"
#include "core/object/script_extension.h"
#include "core/object/script_language_extension.h"
#include "core/register_core_types.h"

#include "tests/core/object/fake_script_instance.h"
#include "tests/core/report_capture.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

void ensure_script_extension_classes() {
	ensure_variant_tables();
	register_core_classes();
}

/// A `ScriptExtension` held for one test, with a script attached on demand.
struct ExtensionScript {
	Ref<ScriptExtension> script;
	FakeScriptInstance *instance = nullptr;

	ExtensionScript() { script.instantiate(); }
	~ExtensionScript() { script->_set_extension(nullptr, nullptr); }

	/// Attaches a script answering `p_name` with `p_method`.
	void answer(const std::string &p_name, FakeScriptInstance::Method p_method) {
		if (instance == nullptr) {
			instance = memnew(FakeScriptInstance);
			script->set_script_instance(instance);
		}
		instance->methods[p_name] = std::move(p_method);
	}
	void answer_value(const std::string &p_name, const Variant &p_value) {
		answer(p_name, [p_value](const std::vector<Variant> &) { return p_value; });
	}
};

template <class... T>
Array arr(const T &...p_values) {
	Array a;
	(a.push_back(Variant(p_values)), ...);
	return a;
}

Dictionary dict(std::initializer_list<std::pair<const char *, Variant>> p_entries) {
	Dictionary d;
	for (const auto &entry : p_entries) {
		d[entry.first] = entry.second;
	}
	return d;
}

// An extension class whose lookups count their calls and answer from a table.
struct FakeExtensionClass {
	ObjectExtension record;
	std::vector<std::string> hashed_lookups;
	std::vector<std::string> named_lookups;
	std::vector<uint32_t> hashes;
	/// The implementation returned for "_has_method"; null for every other name.
	ExtensionVirtualCall has_method = nullptr;
};

ExtensionVirtualCall lookup_hashed(void *p_userdata, const StringName &p_name, uint32_t p_hash) {
	FakeExtensionClass *c = static_cast<FakeExtensionClass *>(p_userdata);
	c->hashed_lookups.push_back(String(p_name).utf8().get_data());
	c->hashes.push_back(p_hash);
	return p_name == StringName("_has_method") ? c->has_method : nullptr;
}

ExtensionVirtualCall lookup_by_name(void *p_userdata, const StringName &p_name) {
	FakeExtensionClass *c = static_cast<FakeExtensionClass *>(p_userdata);
	c->named_lookups.push_back(String(p_name).utf8().get_data());
	return nullptr;
}

/// "_has_method": true for names starting with "yes"; records the argument.
std::string last_has_method_argument;
void has_method_impl(void *p_instance, const void *const *p_args, void *r_ret) {
	const StringName &name = *static_cast<const StringName *>(p_args[0]);
	last_has_method_argument = String(name).utf8().get_data();
	*static_cast<uint8_t *>(r_ret) = String(name).begins_with("yes") ? 1 : 0;
}

} // namespace

TEST(ScriptExtension, RegisteredAsVirtualClassWithItsVirtuals) {
	ensure_script_extension_classes();
	for (const char *name : { "ScriptExtension", "ScriptLanguageExtension" }) {
		EXPECT_TRUE(ClassDB::can_instantiate(name)) << name;
		EXPECT_TRUE(ClassDB::is_virtual(name)) << name;
	}
	EXPECT_EQ(ClassDB::get_parent_class("ScriptExtension"), StringName("Script"));
	EXPECT_EQ(ClassDB::get_parent_class("ScriptLanguageExtension"), StringName("ScriptLanguage"));

	struct Constant {
		const char *name;
		int64_t value;
	};
	const Constant constants[] = {
		{ "LOOKUP_RESULT_CLASS", 1 },
		{ "LOOKUP_RESULT_MAX", 11 },
		{ "LOCATION_PARENT_MASK", 256 },
		{ "LOCATION_OTHER", 1024 },
		{ "CODE_COMPLETION_KIND_PLAIN_TEXT", 9 },
		{ "CODE_COMPLETION_KIND_MAX", 10 },
	};
	for (const Constant &c : constants) {
		bool found = false;
		EXPECT_EQ(ClassDB::get_integer_constant("ScriptLanguageExtension", c.name, &found), c.value) << c.name;
		EXPECT_TRUE(found) << c.name;
	}
}

TEST(ScriptExtension, MissingRequiredVirtualReportsOncePerProcess) {
	ensure_script_extension_classes();
	ExtensionScript a;
	ExtensionScript b;
	ReportCapture capture;
	EXPECT_EQ(a.script->get_global_name(), StringName());
	EXPECT_EQ(a.script->get_global_name(), StringName());
	EXPECT_EQ(b.script->get_global_name(), StringName());
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Required virtual method ScriptExtension::_get_global_name must be overridden before calling.");
	EXPECT_EQ(capture.functions[0], "_qxvirtual__get_global_name_call");

	// An optional virtual is silent and falls back to the base answer.
	EXPECT_FALSE(a.script->is_abstract());
	EXPECT_EQ(capture.errors.size(), 1u);
}

TEST(ScriptExtension, ScriptAnswersAreConverted) {
	ensure_script_extension_classes();
	ExtensionScript s;
	s.answer("_has_method", [](const std::vector<Variant> &p_args) { return Variant(String(p_args[0]) == "run"); });
	// Text of a number is parsed.
	s.answer_value("_get_member_line", "12");
	// A non-language object is no language.
	s.answer_value("_get_language", Variant(static_cast<Object *>(s.script.ptr())));
	s.answer_value("_get_instance_base_type", "Node");

	EXPECT_TRUE(s.script->has_method("run"));
	EXPECT_FALSE(s.script->has_method("walk"));
	EXPECT_EQ(s.script->get_member_line("x"), 12);
	EXPECT_EQ(s.script->get_language(), nullptr);
	EXPECT_EQ(s.script->get_instance_base_type(), StringName("Node"));
}

TEST(ScriptExtension, ContainersAreFilledNotCleared) {
	ensure_script_extension_classes();
	ExtensionScript s;
	Array members;
	members.push_back(StringName("speed"));
	members.push_back("health");
	s.answer_value("_get_members", members);
	Dictionary constants;
	constants["LIMIT"] = 10;
	constants[StringName("LIMIT")] = 20; // Same name: the later value wins.
	constants[7] = "odd key";
	s.answer_value("_get_constants", constants);
	// An untyped array of dictionaries is typed on the way in.
	Array methods;
	methods.push_back(dict({ { "name", "jump" }, { "args", arr(dict({ { "name", "height" }, { "type", int64_t(Variant::FLOAT) } })) } }));
	methods.push_back(dict({ { "name", "run" }, { "flags", int64_t(METHOD_FLAG_CONST) } }));
	s.answer_value("_get_script_method_list", methods);

	HashSet<StringName> names;
	names.insert("kept");
	s.script->get_members(&names);
	EXPECT_EQ(names.size(), 3u);
	EXPECT_TRUE(names.has("kept") && names.has("speed") && names.has("health"));

	HashMap<StringName, Variant> map;
	map["LIMIT"] = 1;
	s.script->get_constants(&map);
	EXPECT_EQ(map.size(), 2u);
	EXPECT_EQ(int(map["LIMIT"]), 20);
	EXPECT_EQ(String(map[StringName()]), "odd key");

	List<MethodInfo> list;
	list.push_back(MethodInfo("existing"));
	s.script->get_script_method_list(&list);
	ASSERT_EQ(list.size(), 3);
	const std::vector<MethodInfo> methods_out = to_vector(list);
	const MethodInfo &jump = methods_out[1];
	EXPECT_EQ(jump.name, "jump");
	ASSERT_EQ(jump.arguments.size(), 1);
	EXPECT_EQ(jump.arguments[0].name, "height");
	EXPECT_EQ(jump.arguments[0].type, Variant::FLOAT);
	EXPECT_EQ(jump.arguments[0].usage, uint32_t(PROPERTY_USAGE_DEFAULT));
	EXPECT_EQ(jump.flags, uint32_t(METHOD_FLAG_NORMAL));
	EXPECT_EQ(methods_out[2].flags, uint32_t(METHOD_FLAG_CONST));
}

TEST(ScriptExtension, PropertyDefaultWithoutGetterIsNil) {
	ensure_script_extension_classes();
	ExtensionScript s;
	s.answer_value("_has_property_default_value", true);
	ReportCapture capture;
	Variant value = 5;
	EXPECT_TRUE(s.script->get_property_default_value("speed", value));
	EXPECT_EQ(value.get_type(), Variant::NIL);
	EXPECT_EQ(capture.errors, std::vector<std::string>({ "Required virtual method ScriptExtension::_get_property_default_value must be overridden before calling." }));

	// Answered false: the value is untouched.
	s.answer_value("_has_property_default_value", false);
	value = 5;
	EXPECT_FALSE(s.script->get_property_default_value("speed", value));
	EXPECT_EQ(int(value), 5);
}

TEST(ScriptExtension, ArgumentCountFallsBackToTheMethodDescription) {
	ensure_script_extension_classes();
	ExtensionScript s;
	s.answer("_get_script_method_argument_count", [](const std::vector<Variant> &p_args) {
		return String(p_args[0]) == "counted" ? Variant(3) : Variant();
	});
	s.answer("_get_method_info", [](const std::vector<Variant> &p_args) {
		if (String(p_args[0]) != "described") {
			return Variant(Dictionary());
		}
		return Variant(dict({ { "name", "described" }, { "args", arr(Dictionary(), Dictionary()) } }));
	});
	struct Case {
		const char *method;
		int count;
		bool valid;
	};
	const Case cases[] = { { "counted", 3, true }, { "described", 2, true }, { "unknown", 0, false } };
	for (const Case &c : cases) {
		bool valid = !c.valid;
		EXPECT_EQ(s.script->get_script_method_argument_count(c.method, &valid), c.count) << c.method;
		EXPECT_EQ(valid, c.valid) << c.method;
	}
}

TEST(ScriptExtension, ExtensionOverrideIsLookedUpOncePerObject) {
	ensure_script_extension_classes();
	FakeExtensionClass fake;
	fake.record.class_name = "MyScript";
	fake.record.class_userdata = &fake;
	fake.record.lookup_virtual_hashed = &lookup_hashed;
	fake.record.get_virtual = &lookup_by_name;
	fake.has_method = &has_method_impl;

	ExtensionScript s;
	s.script->_set_extension(&fake.record, &fake);
	EXPECT_TRUE(s.script->has_method("yes_please"));
	EXPECT_EQ(last_has_method_argument, "yes_please");
	EXPECT_FALSE(s.script->has_method("no"));
	EXPECT_EQ(fake.hashed_lookups, std::vector<std::string>({ "_has_method" }));
	// The hash is the one of the wrapper's signature: bool (StringName), const.
	MethodInfo signature(PropertyInfo(Variant::BOOL, String()), "_has_method", PropertyInfo(Variant::STRING_NAME, String()));
	signature.flags = SCRIPT_VIRTUAL_REQUIRED_CONST;
	EXPECT_EQ(fake.hashes, std::vector<uint32_t>({ signature.compatibility_hash() }));
	// The by-name lookup is not asked when a hashed one exists.
	EXPECT_TRUE(fake.named_lookups.empty());

	// A null answer becomes the absent marker, and is not asked again. The
	// report names the extension class.
	ReportCapture capture;
	EXPECT_FALSE(s.script->has_script_signal("moved"));
	EXPECT_FALSE(s.script->has_script_signal("moved"));
	EXPECT_EQ(std::count(fake.hashed_lookups.begin(), fake.hashed_lookups.end(), "_has_script_signal"), 1);
	EXPECT_EQ(capture.errors, std::vector<std::string>({ "Required virtual method MyScript::_has_script_signal must be overridden before calling." }));

	// A script still answers first.
	s.answer_value("_has_method", true);
	EXPECT_TRUE(s.script->has_method("no"));
}

TEST(ScriptExtension, ByNameLookupOnlyWithoutEarlierSignatures) {
	ensure_script_extension_classes();
	// An earlier signature of "_is_tool" is known: by name it cannot be told apart.
	MethodInfo earlier(PropertyInfo(Variant::INT, String()), "_is_tool");
	ClassDB::add_virtual_compatibility_method("ScriptExtension", earlier);

	FakeExtensionClass fake;
	fake.record.class_name = "NamedOnly";
	fake.record.class_userdata = &fake;
	fake.record.get_virtual = &lookup_by_name;
	ExtensionScript s;
	s.script->_set_extension(&fake.record, &fake);
	ReportCapture capture;
	EXPECT_FALSE(s.script->is_tool());
	EXPECT_FALSE(s.script->has_source_code());
	EXPECT_EQ(fake.named_lookups, std::vector<std::string>({ "_has_source_code" }));
}

namespace {

struct DispatchLog {
	std::vector<std::string> names;
	std::vector<void *> data;
	int64_t argument = 0;
};

void *lookup_data_hashed(void *p_userdata, const StringName &p_name, uint32_t) {
	static int token;
	return p_name == StringName("_get_member_line") ? &token : nullptr;
}

void dispatch(void *p_instance, const StringName &p_name, void *p_data, const void *const *p_args, void *r_ret) {
	DispatchLog *log = static_cast<DispatchLog *>(p_instance);
	log->names.push_back(String(p_name).utf8().get_data());
	log->data.push_back(p_data);
	// 64-bit result; the engine keeps the low 32 bits.
	*static_cast<int64_t *>(r_ret) = (int64_t(1) << 32) | 41;
}

} // namespace

TEST(ScriptExtension, CallDataGoesThroughTheDispatcher) {
	ensure_script_extension_classes();
	DispatchLog log;
	ObjectExtension record;
	record.class_name = "Dispatched";
	record.lookup_virtual_data_hashed = &lookup_data_hashed;
	record.dispatch_virtual = &dispatch;
	ExtensionScript s;
	s.script->_set_extension(&record, &log);
	EXPECT_EQ(s.script->get_member_line("x"), 41);
	ASSERT_EQ(log.names, std::vector<std::string>({ "_get_member_line" }));
	EXPECT_NE(log.data[0], nullptr);
}

TEST(ScriptLanguageExtension, DebuggerAnswers) {
	ensure_script_extension_classes();
	ScriptLanguageExtension *language = memnew(ScriptLanguageExtension);
	FakeScriptInstance *instance = memnew(FakeScriptInstance);
	language->set_script_instance(instance);
	Array frames;
	frames.push_back(dict({ { "file", "res://a.gd" }, { "func", "f" }, { "line", "7" } }));
	frames.push_back(dict({ { "file", "res://b.gd" }, { "func", "g" } }));
	frames.push_back(dict({ { "file", 3 }, { "func", "h" }, { "line", 9 } }));
	instance->methods["_debug_get_current_stack_info"] = [frames](const std::vector<Variant> &) { return Variant(frames); };
	instance->methods["_debug_get_stack_level_locals"] = [](const std::vector<Variant> &p_args) {
		// Level 0: only values; level 1: names and values.
		Dictionary d;
		if (int(p_args[0]) == 1) {
			d["locals"] = arr("a", "b");
		}
		d["values"] = arr(1, 2);
		return Variant(d);
	};
	instance->methods["_debug_get_globals"] = [](const std::vector<Variant> &) { return Variant(Dictionary()); };
	instance->methods["_debug_parse_stack_level_expression"] = [](const std::vector<Variant> &) { return Variant(2.5); };
	instance->methods["_debug_get_stack_level_instance"] = [](const std::vector<Variant> &) { return Variant(int64_t(0x1000)); };

	ReportCapture capture;
	const Vector<ScriptLanguage::StackInfo> stack = language->debug_get_current_stack_info();
	ASSERT_EQ(stack.size(), 2);
	EXPECT_EQ(stack[0].line, 7);
	EXPECT_EQ(stack[1].file, "3");
	EXPECT_EQ(capture.errors, std::vector<std::string>({ "Condition \"!d.has(\"line\")\" is true. Continuing." }));
	EXPECT_EQ(capture.functions[0], "debug_get_current_stack_info");

	List<String> names;
	List<Variant> values;
	language->debug_get_stack_level_locals(0, &names, &values, -1, -1);
	EXPECT_EQ(names.size(), 0);
	EXPECT_EQ(values.size(), 2);
	language->debug_get_stack_level_locals(1, nullptr, &values, -1, -1);
	EXPECT_EQ(values.size(), 4);
	language->debug_get_stack_level_locals(1, &names, nullptr, -1, -1);
	EXPECT_EQ(names.size(), 2);
	language->debug_get_globals(&names, &values, -1, -1);
	EXPECT_EQ(names.size(), 2);
	EXPECT_EQ(values.size(), 4);

	EXPECT_EQ(language->debug_parse_stack_level_expression(0, "x"), "2.5");
	EXPECT_EQ(reinterpret_cast<uintptr_t>(language->debug_get_stack_level_instance(0)), 0x1000u);

	// Nothing answers the profiler: one report, no records.
	capture.errors.clear();
	ScriptLanguage::ProfilingInfo records[2];
	EXPECT_EQ(language->profiling_get_frame_data(records, 2), 0);
	EXPECT_EQ(language->profiling_get_frame_data(records, 2), 0);
	EXPECT_EQ(capture.errors, std::vector<std::string>({ "Required virtual method ScriptLanguageExtension::_profiling_get_frame_data must be overridden before calling." }));
	memdelete(language);
}

TEST(ScriptLanguageExtension, DefaultsWithoutImplementation) {
	ensure_script_extension_classes();
	ScriptLanguageExtension *language = memnew(ScriptLanguageExtension);
	ReportCapture capture;
	EXPECT_TRUE(language->get_doc_comment_delimiters().is_empty());
	EXPECT_TRUE(capture.errors.empty());
	EXPECT_TRUE(language->get_string_delimiters().is_empty());
	EXPECT_TRUE(language->get_string_delimiters().is_empty());
	EXPECT_EQ(capture.errors, std::vector<std::string>({ "Required virtual method ScriptLanguageExtension::_get_string_delimiters must be overridden before calling." }));

	String code = "keep me";
	language->auto_indent_code(code, 0, 1);
	EXPECT_EQ(code, "");
	EXPECT_EQ(language->open_in_external_editor(Ref<Script>(), 1, 1), OK);
	List<CodeCompletionOption> options;
	bool force = true;
	String hint = "hint";
	EXPECT_EQ(language->complete_code("", "", nullptr, &options, force, hint), ERR_UNAVAILABLE);
	EXPECT_TRUE(force);
	EXPECT_EQ(hint, "hint");
	memdelete(language);
}

TEST(ScriptLanguageExtension, ValidateTellsWhichResultsAreWanted) {
	ensure_script_extension_classes();
	ScriptLanguageExtension *language = memnew(ScriptLanguageExtension);
	FakeScriptInstance *instance = memnew(FakeScriptInstance);
	language->set_script_instance(instance);
	std::vector<Variant> seen;
	instance->methods["_validate"] = [&seen](const std::vector<Variant> &p_args) {
		seen = p_args;
		return Variant(dict({ { "valid", true }, { "functions", arr("f", "g") } }));
	};
	EXPECT_TRUE(language->validate("code", "res://x.gd"));
	ASSERT_EQ(seen.size(), 6u);
	for (int i = 2; i < 6; i++) {
		EXPECT_FALSE(seen[i].booleanize()) << i;
	}
	List<String> functions;
	HashSet<int> safe_lines;
	EXPECT_TRUE(language->validate("code", "res://x.gd", &functions, nullptr, nullptr, &safe_lines));
	EXPECT_TRUE(seen[2].booleanize());
	EXPECT_FALSE(seen[3].booleanize());
	EXPECT_TRUE(seen[5].booleanize());
	EXPECT_EQ(functions.size(), 2);
	memdelete(language);
}
