// Structured answers of script extension languages: keys read in order,
// entries lacking a required key reported and skipped, defaults for the
// optional keys, and conversions instead of type errors.

#include "core/list_to_vector.h"
#include "core/object/script_language_extension_convert.h"

#include "tests/core/report_capture.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace script_extension_answers;

namespace {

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

Dictionary full_option(const Variant &p_kind, const Variant &p_matches = Variant()) {
	Dictionary op = dict({ { "kind", p_kind }, { "display", "disp" }, { "insert_text", "ins" }, { "font_color", Color(1, 0, 0, 1) },
			{ "icon", 5 }, { "default_value", 3 }, { "location", 512 } });
	if (p_matches.get_type() != Variant::NIL) {
		op["matches"] = p_matches;
	}
	return op;
}

class ScriptLanguageAnswers : public testing::Test {
protected:
	void SetUp() override { ensure_variant_tables(); }
};

} // namespace

TEST_F(ScriptLanguageAnswers, ValidationSkipsIncompleteEntries) {
	List<String> functions;
	List<ScriptLanguage::ValidationError> errors;
	List<ScriptLanguage::ValidationWarning> warnings;
	HashSet<int> safe_lines;
	functions.push_back("kept");

	// Nothing without "valid", silently.
	{
		ReportCapture capture;
		EXPECT_FALSE(validation_from_dictionary(dict({ { "errors", arr(Dictionary()) } }), &functions, &errors, &warnings, &safe_lines));
		EXPECT_EQ(capture.count(), 0u);
		EXPECT_EQ(functions.size(), 1);
		EXPECT_EQ(errors.size(), 0);
	}

	const Dictionary answer = dict({
			{ "valid", 1 },
			{ "functions", arr("f", "g") },
			{ "errors", arr(dict({ { "line", 1 }, { "column", 2 }, { "message", "first" }, { "path", "res://a" } }),
								dict({ { "line", 3 }, { "message", "no column" } }),
								dict({ { "line", "40" }, { "column", 5 }, { "message", 6 } })) },
			{ "warnings", arr(dict({ { "start_line", 1 }, { "end_line", 2 }, { "code", 3 }, { "string_code", "W" }, { "message", "m" } }),
								  dict({ { "start_line", 1 }, { "end_line", 2 }, { "code", 3 }, { "message", "m" } })) },
			{ "safe_lines", arr(4, 9) },
	});
	ReportCapture capture;
	EXPECT_TRUE(validation_from_dictionary(answer, &functions, &errors, &warnings, &safe_lines));
	EXPECT_EQ(capture.errors, std::vector<std::string>({ "Condition \"!err.has(\"column\")\" is true. Continuing.",
									  "Condition \"!warn.has(\"string_code\")\" is true. Continuing." }));
	EXPECT_EQ(capture.functions, std::vector<std::string>({ "validate", "validate" }));
	EXPECT_EQ(functions.size(), 3);
	const std::vector<ScriptLanguage::ValidationError> e = to_vector(errors);
	ASSERT_EQ(e.size(), 2u);
	EXPECT_EQ(e[0].path, "res://a");
	EXPECT_EQ(e[0].column, 2);
	EXPECT_EQ(e[1].path, "");
	EXPECT_EQ(e[1].line, 40);
	EXPECT_EQ(e[1].message, "6");
	EXPECT_EQ(warnings.size(), 1);
	EXPECT_EQ(safe_lines.size(), 2u);
	EXPECT_TRUE(safe_lines.has(9));
}

TEST_F(ScriptLanguageAnswers, CompletionOptionsAndMatches) {
	List<CodeCompletionOption> options;
	bool force = false;
	String hint = "old";
	const Dictionary answer = dict({
			{ "result", 0 },
			{ "options", arr(full_option(42, arr(0, 3, 5)), full_option(1, arr(0, 3, 7, 2)), dict({ { "kind", 1 } }), full_option(2)) },
	});
	ReportCapture capture;
	// No "force": the options stay, the outputs do not change.
	EXPECT_EQ(completion_from_dictionary(answer, &options, force, hint), ERR_UNAVAILABLE);
	EXPECT_EQ(capture.errors, std::vector<std::string>({ "Condition \"matches.size() & 1\" is true. Continuing.",
									  "Condition \"!op.has(\"display\")\" is true. Continuing.",
									  "Condition \"!ret.has(\"force\")\" is true. Returning: ERR_UNAVAILABLE" }));
	EXPECT_FALSE(force);
	EXPECT_EQ(hint, "old");
	const std::vector<CodeCompletionOption> o = to_vector(options);
	ASSERT_EQ(o.size(), 2u);
	EXPECT_EQ(o[0].kind, 1);
	ASSERT_EQ(o[0].matches.size(), 2);
	EXPECT_EQ(o[0].matches[1].first, 7);
	EXPECT_EQ(o[0].matches[1].second, 2);
	EXPECT_EQ(o[0].insert_text, "ins");
	EXPECT_EQ(o[0].font_color, Color(1, 0, 0, 1));
	EXPECT_TRUE(o[0].icon.is_null());
	EXPECT_EQ(int(o[0].default_value), 3);
	EXPECT_EQ(o[0].location, 512);
	EXPECT_TRUE(o[1].matches.is_empty());

	struct Case {
		Dictionary answer;
		Error expected;
		bool force;
		const char *hint;
		const char *report;
	};
	const Case cases[] = {
		{ dict({ { "force", true } }), ERR_UNAVAILABLE, false, "old", nullptr },
		{ dict({ { "result", 0 }, { "force", true } }), ERR_UNAVAILABLE, true, "old", "Condition \"!ret.has(\"call_hint\")\" is true. Returning: ERR_UNAVAILABLE" },
		{ dict({ { "result", 31 }, { "force", 1 }, { "call_hint", 5 } }), ERR_INVALID_PARAMETER, true, "5", nullptr },
	};
	for (const Case &c : cases) {
		bool f = false;
		String h = "old";
		ReportCapture reports;
		EXPECT_EQ(completion_from_dictionary(c.answer, nullptr, f, h), c.expected);
		EXPECT_EQ(f, c.force);
		EXPECT_EQ(h, c.hint);
		EXPECT_EQ(reports.errors, c.report ? std::vector<std::string>({ c.report }) : std::vector<std::string>());
	}
}

TEST_F(ScriptLanguageAnswers, LookupWritesEveryFieldOrNothing) {
	ScriptLanguage::LookupResult result;
	result.class_name = "stale";
	result.is_bitfield = true;
	result.location = 12;
	{
		ReportCapture capture;
		EXPECT_EQ(lookup_from_dictionary(dict({ { "type", 1 } }), result), ERR_UNAVAILABLE);
		EXPECT_EQ(capture.errors, std::vector<std::string>({ "Condition \"!ret.has(\"result\")\" is true. Returning: ERR_UNAVAILABLE" }));
		EXPECT_EQ(capture.functions[0], "lookup_code");
		EXPECT_EQ(lookup_from_dictionary(dict({ { "result", 0 } }), result), ERR_UNAVAILABLE);
		EXPECT_EQ(capture.errors.back(), "Condition \"!ret.has(\"type\")\" is true. Returning: ERR_UNAVAILABLE");
		EXPECT_EQ(result.class_name, "stale");
	}
	EXPECT_EQ(lookup_from_dictionary(dict({ { "result", 0 }, { "type", 1 } }), result), OK);
	EXPECT_EQ(result.type, 1);
	EXPECT_EQ(result.class_name, "");
	EXPECT_FALSE(result.is_bitfield);
	EXPECT_TRUE(result.script.is_null());
	EXPECT_EQ(result.location, -1);

	EXPECT_EQ(lookup_from_dictionary(dict({ { "result", 31 }, { "type", 42 }, { "value", 1.5 }, { "location", "8" } }), result), ERR_INVALID_PARAMETER);
	EXPECT_EQ(result.type, 42);
	EXPECT_EQ(result.value, "1.5");
	EXPECT_EQ(result.location, 8);
}

TEST_F(ScriptLanguageAnswers, TemplatesAndPublicConstants) {
	const Dictionary complete = dict({ { "inherit", "Node" }, { "name", "n" }, { "description", "d" }, { "content", "c" }, { "id", "7" }, { "origin", 1 } });
	Dictionary no_content = complete.duplicate();
	no_content.erase("content");
	ReportCapture capture;
	const Vector<ScriptLanguage::ScriptTemplate> templates = templates_from_array(arr(no_content, complete, 5));
	ASSERT_EQ(templates.size(), 1);
	EXPECT_EQ(templates[0].inherit, "Node");
	EXPECT_EQ(templates[0].id, 7);
	EXPECT_EQ(capture.errors, std::vector<std::string>({ "Condition \"!d.has(\"content\")\" is true. Continuing.",
									  "Condition \"!d.has(\"inherit\")\" is true. Continuing." }));
	EXPECT_EQ(capture.functions[0], "get_built_in_templates");

	// Entries are read under the integer keys 0, 1, ...
	capture.errors.clear();
	Dictionary constants;
	constants[1] = dict({ { "name", "B" }, { "value", 2 } });
	constants[0] = dict({ { "name", "A" }, { "value", 1 } });
	List<Pair<String, Variant>> list;
	append_public_constants(constants, &list);
	ASSERT_EQ(list.size(), 2);
	EXPECT_EQ(list.front()->get().first, "A");
	EXPECT_TRUE(capture.errors.empty());

	Dictionary text_keyed;
	text_keyed["zero"] = dict({ { "name", "Z" }, { "value", 0 } });
	append_public_constants(text_keyed, &list);
	EXPECT_EQ(list.size(), 2);
	EXPECT_EQ(text_keyed.size(), 1);
	EXPECT_EQ(capture.errors, std::vector<std::string>({ "Condition \"!d.has(\"name\")\" is true. Continuing." }));
}

TEST_F(ScriptLanguageAnswers, GlobalClassNameWritesOnlyPresentKeys) {
	String base = "b", icon = "i";
	bool is_abstract = true, is_tool = false;
	EXPECT_EQ(global_class_name_from_dictionary(dict({ { "name", "Player" }, { "is_tool", true } }), &base, &icon, &is_abstract, &is_tool), "Player");
	EXPECT_EQ(base, "b");
	EXPECT_EQ(icon, "i");
	EXPECT_TRUE(is_abstract);
	EXPECT_TRUE(is_tool);

	EXPECT_EQ(global_class_name_from_dictionary(dict({ { "base_type", "Node" }, { "icon_path", 3 } }), &base, &icon, nullptr, nullptr), "");
	EXPECT_EQ(base, "b");
	EXPECT_EQ(global_class_name_from_dictionary(dict({ { "name", "P" }, { "icon_path", 3 } }), nullptr, &icon, nullptr, nullptr), "P");
	EXPECT_EQ(icon, "3");
}

TEST_F(ScriptLanguageAnswers, MethodDescriptions) {
	List<MethodInfo> list;
	append_method_infos(arr(7, dict({ { "name", "f" }, { "args", arr(3, dict({ { "type", int64_t(Variant::INT) }, { "usage", 0 } })) }, { "default_args", arr(1) }, { "return", dict({ { "type", int64_t(Variant::STRING) } }) } })), &list);
	const std::vector<MethodInfo> m = to_vector(list);
	ASSERT_EQ(m.size(), 2u);
	EXPECT_EQ(m[0].name, "");
	EXPECT_EQ(m[0].flags, uint32_t(METHOD_FLAG_NORMAL));
	ASSERT_EQ(m[1].arguments.size(), 2);
	EXPECT_EQ(m[1].arguments[0].type, Variant::NIL);
	EXPECT_EQ(m[1].arguments[0].usage, uint32_t(PROPERTY_USAGE_DEFAULT));
	EXPECT_EQ(m[1].arguments[1].type, Variant::INT);
	EXPECT_EQ(m[1].arguments[1].usage, 0u);
	EXPECT_EQ(m[1].default_arguments.size(), 1);
	EXPECT_EQ(m[1].return_val.type, Variant::STRING);
}
