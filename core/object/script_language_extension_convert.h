#pragma once

// Structured answers of script extension languages. Their virtuals answer
// with dictionaries (or arrays of them), read key by key with the `Variant`
// conversions: a value of the wrong type is converted, never rejected; a list
// entry that lacks a required key is reported and skipped; an operation with
// one structured result answers ERR_UNAVAILABLE when a required key is
// missing. Each function appends to the caller's containers (each may be
// null) and never clears them.

#include "core/object/property_info.h"
#include "core/object/script.h"
#include "core/object/script_language.h"
#include "core/templates/hash_set.h"
#include "core/templates/list.h"
#include "core/templates/pair.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

namespace script_extension_answers {

/// A property description from "type", "name", "class_name", "hint",
/// "hint_string" and "usage" (missing keys keep their defaults).
PropertyInfo property_info_from_dictionary(const Dictionary &p_dict);
/// A method description from "name", "args", "default_args", "return" and
/// "flags" (a non-dictionary argument gives a default description).
MethodInfo method_info_from_dictionary(const Dictionary &p_dict);
/// `method_info_from_dictionary` of each element (a non-dictionary element
/// counts as an empty dictionary), appended in order.
void append_method_infos(const Array &p_answer, List<MethodInfo> *r_list);

/// The locals, members or globals answer: the names under `p_names_key` and
/// the values under "values", appended independently of each other.
void append_names_and_values(const Dictionary &p_answer, const char *p_names_key, List<String> *r_names, List<Variant> *r_values);
/// Stack frames from "file", "func" and "line"; a frame lacking one is
/// reported and skipped.
Vector<ScriptLanguage::StackInfo> stack_frames_from_array(const Array &p_answer);

/// Templates from "inherit", "name", "description", "content", "id" and
/// "origin", all required.
Vector<ScriptLanguage::ScriptTemplate> templates_from_array(const Array &p_answer);
/// (name, value) pairs read under the integer keys 0, 1, ... up to the
/// answer's size; the answer is never changed.
void append_public_constants(const Dictionary &p_answer, List<Pair<String, Variant>> *r_constants);
/// "name" (empty when absent, and then no output is written); the four
/// outputs are written only when given and their keys are present.
String global_class_name_from_dictionary(const Dictionary &p_answer, String *r_base_type, String *r_icon_path, bool *r_is_abstract, bool *r_is_tool);

/// "valid" (false, touching nothing, when absent), with "functions",
/// "errors", "warnings" and "safe_lines" read into the given containers.
bool validation_from_dictionary(const Dictionary &p_answer, List<String> *r_functions, List<ScriptLanguage::ValidationError> *r_errors,
		List<ScriptLanguage::ValidationWarning> *r_warnings, HashSet<int> *r_safe_lines);
/// "result" (ERR_UNAVAILABLE, silently and touching nothing, when absent),
/// "options", "force" and "call_hint".
Error completion_from_dictionary(const Dictionary &p_answer, List<CodeCompletionOption> *r_options, bool &r_force, String &r_call_hint);
/// "result" and "type" (ERR_UNAVAILABLE when either is absent, the result
/// untouched); every other field is written, from its key or its default.
Error lookup_from_dictionary(const Dictionary &p_answer, ScriptLanguage::LookupResult &r_result);

} // namespace script_extension_answers
