#include "core/object/script_language_extension_convert.h"

#include "core/error/error_macros.h"
#include "core/io/resource.h"
#include "core/object/script.h"

namespace script_extension_answers {

namespace {

/// Reports are filed under the engine operation that read the answer.
void report(const char *p_operation, const String &p_text) {
	report_error(p_operation, "core/object/script_language_extension", __LINE__, p_text);
}

/// "Condition "!<var>.has("<key>")" is true. Continuing."
void report_missing_entry_key(const char *p_operation, const char *p_var, const char *p_key) {
	report(p_operation, String("Condition \"!") + p_var + ".has(\"" + p_key + "\")\" is true. Continuing.");
}

/// "Condition "!ret.has("<key>")" is true. Returning: ERR_UNAVAILABLE"
void report_missing_answer_key(const char *p_operation, const char *p_key) {
	report(p_operation, String("Condition \"!ret.has(\"") + p_key + "\")\" is true. Returning: ERR_UNAVAILABLE");
}

/// The first of `p_keys` that `p_dict` lacks, or null.
template <size_t N>
const char *first_missing(const Dictionary &p_dict, const char *const (&p_keys)[N]) {
	for (const char *key : p_keys) {
		if (!p_dict.has(key)) {
			return key;
		}
	}
	return nullptr;
}

/// An element read as a dictionary; any other value counts as an empty one.
Dictionary as_dictionary(const Variant &p_value) {
	return p_value.get_type() == Variant::DICTIONARY ? Dictionary(p_value) : Dictionary();
}

} // namespace

PropertyInfo property_info_from_dictionary(const Dictionary &p_dict) {
	PropertyInfo info;
	if (p_dict.has("type")) {
		info.type = Variant::Type(int32_t(p_dict["type"]));
	}
	if (p_dict.has("name")) {
		info.name = p_dict["name"];
	}
	if (p_dict.has("class_name")) {
		info.class_name = p_dict["class_name"];
	}
	if (p_dict.has("hint")) {
		info.hint = PropertyHint(int32_t(p_dict["hint"]));
	}
	if (p_dict.has("hint_string")) {
		info.hint_string = p_dict["hint_string"];
	}
	if (p_dict.has("usage")) {
		info.usage = uint32_t(p_dict["usage"]);
	}
	return info;
}

MethodInfo method_info_from_dictionary(const Dictionary &p_dict) {
	MethodInfo info;
	if (p_dict.has("name")) {
		info.name = p_dict["name"];
	}
	if (p_dict.has("args")) {
		const Array args = p_dict["args"];
		for (int64_t i = 0; i < args.size(); i++) {
			info.arguments.push_back(property_info_from_dictionary(as_dictionary(args[i])));
		}
	}
	if (p_dict.has("default_args")) {
		const Array defaults = p_dict["default_args"];
		for (int64_t i = 0; i < defaults.size(); i++) {
			info.default_arguments.push_back(defaults[i]);
		}
	}
	if (p_dict.has("return")) {
		info.return_val = property_info_from_dictionary(as_dictionary(p_dict["return"]));
	}
	if (p_dict.has("flags")) {
		info.flags = uint32_t(p_dict["flags"]);
	}
	return info;
}

void append_method_infos(const Array &p_answer, List<MethodInfo> *r_list) {
	if (r_list == nullptr) {
		return;
	}
	for (int64_t i = 0; i < p_answer.size(); i++) {
		r_list->push_back(method_info_from_dictionary(as_dictionary(p_answer[i])));
	}
}

void append_names_and_values(const Dictionary &p_answer, const char *p_names_key, List<String> *r_names, List<Variant> *r_values) {
	if (p_answer.is_empty()) {
		return;
	}
	if (r_names != nullptr && p_answer.has(p_names_key)) {
		const PackedStringArray names = p_answer[p_names_key];
		for (int64_t i = 0; i < names.size(); i++) {
			r_names->push_back(names[i]);
		}
	}
	if (r_values != nullptr && p_answer.has("values")) {
		const Array values = p_answer["values"];
		for (int64_t i = 0; i < values.size(); i++) {
			r_values->push_back(values[i]);
		}
	}
}

Vector<ScriptLanguage::StackInfo> stack_frames_from_array(const Array &p_answer) {
	static const char *const KEYS[] = { "file", "func", "line" };
	Vector<ScriptLanguage::StackInfo> frames;
	for (int64_t i = 0; i < p_answer.size(); i++) {
		const Dictionary d = as_dictionary(p_answer[i]);
		if (const char *missing = first_missing(d, KEYS)) {
			report_missing_entry_key("debug_get_current_stack_info", "d", missing);
			continue;
		}
		ScriptLanguage::StackInfo frame;
		frame.file = d["file"];
		frame.func = d["func"];
		frame.line = int32_t(d["line"]);
		frames.push_back(frame);
	}
	return frames;
}

Vector<ScriptLanguage::ScriptTemplate> templates_from_array(const Array &p_answer) {
	static const char *const KEYS[] = { "inherit", "name", "description", "content", "id", "origin" };
	Vector<ScriptLanguage::ScriptTemplate> templates;
	for (int64_t i = 0; i < p_answer.size(); i++) {
		const Dictionary d = as_dictionary(p_answer[i]);
		if (const char *missing = first_missing(d, KEYS)) {
			report_missing_entry_key("get_built_in_templates", "d", missing);
			continue;
		}
		ScriptLanguage::ScriptTemplate t;
		t.inherit = d["inherit"];
		t.name = d["name"];
		t.description = d["description"];
		t.content = d["content"];
		t.id = int32_t(d["id"]);
		t.origin = int32_t(d["origin"]);
		templates.push_back(t);
	}
	return templates;
}

void append_public_constants(const Dictionary &p_answer, List<Pair<String, Variant>> *r_constants) {
	static const char *const KEYS[] = { "name", "value" };
	const int64_t count = p_answer.size();
	for (int64_t i = 0; i < count; i++) {
		// Read without inserting: the answer keeps exactly its own keys.
		const Dictionary d = as_dictionary(p_answer.get(Variant(i), Variant()));
		if (const char *missing = first_missing(d, KEYS)) {
			report_missing_entry_key("get_public_constants", "d", missing);
			continue;
		}
		if (r_constants != nullptr) {
			r_constants->push_back(Pair<String, Variant>(String(d["name"]), d["value"]));
		}
	}
}

String global_class_name_from_dictionary(const Dictionary &p_answer, String *r_base_type, String *r_icon_path, bool *r_is_abstract, bool *r_is_tool) {
	if (!p_answer.has("name")) {
		return String();
	}
	if (r_base_type != nullptr && p_answer.has("base_type")) {
		*r_base_type = p_answer["base_type"];
	}
	if (r_icon_path != nullptr && p_answer.has("icon_path")) {
		*r_icon_path = p_answer["icon_path"];
	}
	if (r_is_abstract != nullptr && p_answer.has("is_abstract")) {
		*r_is_abstract = p_answer["is_abstract"];
	}
	if (r_is_tool != nullptr && p_answer.has("is_tool")) {
		*r_is_tool = p_answer["is_tool"];
	}
	return p_answer["name"];
}

bool validation_from_dictionary(const Dictionary &p_answer, List<String> *r_functions, List<ScriptLanguage::ValidationError> *r_errors,
		List<ScriptLanguage::ValidationWarning> *r_warnings, HashSet<int> *r_safe_lines) {
	if (!p_answer.has("valid")) {
		return false;
	}
	if (r_functions != nullptr && p_answer.has("functions")) {
		const PackedStringArray functions = p_answer["functions"];
		for (int64_t i = 0; i < functions.size(); i++) {
			r_functions->push_back(functions[i]);
		}
	}
	if (r_errors != nullptr && p_answer.has("errors")) {
		static const char *const KEYS[] = { "line", "column", "message" };
		const Array errors = p_answer["errors"];
		for (int64_t i = 0; i < errors.size(); i++) {
			const Dictionary err = as_dictionary(errors[i]);
			if (const char *missing = first_missing(err, KEYS)) {
				report_missing_entry_key("validate", "err", missing);
				continue;
			}
			ScriptLanguage::ValidationError e;
			e.line = int32_t(err["line"]);
			e.column = int32_t(err["column"]);
			e.message = err["message"];
			if (err.has("path")) {
				e.path = err["path"];
			}
			r_errors->push_back(e);
		}
	}
	if (r_warnings != nullptr && p_answer.has("warnings")) {
		static const char *const KEYS[] = { "start_line", "end_line", "code", "string_code", "message" };
		const Array warnings = p_answer["warnings"];
		for (int64_t i = 0; i < warnings.size(); i++) {
			const Dictionary warn = as_dictionary(warnings[i]);
			if (const char *missing = first_missing(warn, KEYS)) {
				report_missing_entry_key("validate", "warn", missing);
				continue;
			}
			ScriptLanguage::ValidationWarning w;
			w.start_line = int32_t(warn["start_line"]);
			w.end_line = int32_t(warn["end_line"]);
			w.code = int32_t(warn["code"]);
			w.string_code = warn["string_code"];
			w.message = warn["message"];
			r_warnings->push_back(w);
		}
	}
	if (r_safe_lines != nullptr && p_answer.has("safe_lines")) {
		const PackedInt32Array lines = p_answer["safe_lines"];
		for (int64_t i = 0; i < lines.size(); i++) {
			r_safe_lines->insert(lines[i]);
		}
	}
	return p_answer["valid"];
}

Error completion_from_dictionary(const Dictionary &p_answer, List<CodeCompletionOption> *r_options, bool &r_force, String &r_call_hint) {
	if (!p_answer.has("result")) {
		return ERR_UNAVAILABLE;
	}
	if (r_options != nullptr && p_answer.has("options")) {
		static const char *const KEYS[] = { "kind", "display", "insert_text", "font_color", "icon", "default_value", "location" };
		const Array options = p_answer["options"];
		for (int64_t i = 0; i < options.size(); i++) {
			const Dictionary op = as_dictionary(options[i]);
			if (const char *missing = first_missing(op, KEYS)) {
				report_missing_entry_key("complete_code", "op", missing);
				continue;
			}
			CodeCompletionOption option;
			option.kind = int32_t(op["kind"]);
			option.display = op["display"];
			option.insert_text = op["insert_text"];
			option.font_color = op["font_color"];
			option.icon = Ref<Resource>(Object::cast_to<Resource>(op["icon"].get_validated_object()));
			option.default_value = op["default_value"];
			option.location = int32_t(op["location"]);
			if (op.has("matches")) {
				const PackedInt32Array matches = op["matches"];
				if (matches.size() & 1) {
					report("complete_code", "Condition \"matches.size() & 1\" is true. Continuing.");
					continue;
				}
				for (int64_t m = 0; m < matches.size(); m += 2) {
					option.matches.push_back(Pair<int, int>(matches[m], matches[m + 1]));
				}
			}
			r_options->push_back(option);
		}
	}
	if (!p_answer.has("force")) {
		report_missing_answer_key("complete_code", "force");
		return ERR_UNAVAILABLE;
	}
	r_force = p_answer["force"];
	if (!p_answer.has("call_hint")) {
		report_missing_answer_key("complete_code", "call_hint");
		return ERR_UNAVAILABLE;
	}
	r_call_hint = p_answer["call_hint"];
	return Error(int32_t(p_answer["result"]));
}

Error lookup_from_dictionary(const Dictionary &p_answer, ScriptLanguage::LookupResult &r_result) {
	if (!p_answer.has("result")) {
		report_missing_answer_key("lookup_code", "result");
		return ERR_UNAVAILABLE;
	}
	const Error result = Error(int32_t(p_answer["result"]));
	if (!p_answer.has("type")) {
		report_missing_answer_key("lookup_code", "type");
		return ERR_UNAVAILABLE;
	}
	const String empty;
	r_result.type = int32_t(p_answer["type"]);
	r_result.class_name = p_answer.get("class_name", empty);
	r_result.class_member = p_answer.get("class_member", empty);
	r_result.description = p_answer.get("description", empty);
	r_result.is_deprecated = p_answer.get("is_deprecated", false);
	r_result.deprecated_message = p_answer.get("deprecated_message", empty);
	r_result.is_experimental = p_answer.get("is_experimental", false);
	r_result.experimental_message = p_answer.get("experimental_message", empty);
	r_result.doc_type = p_answer.get("doc_type", empty);
	r_result.enumeration = p_answer.get("enumeration", empty);
	r_result.is_bitfield = p_answer.get("is_bitfield", false);
	r_result.value = p_answer.get("value", empty);
	r_result.script = Ref<Script>(Object::cast_to<Script>(p_answer.get("script", Variant()).get_validated_object()));
	r_result.script_path = p_answer.get("script_path", empty);
	r_result.location = int32_t(p_answer.get("location", -1));
	return result;
}

} // namespace script_extension_answers
