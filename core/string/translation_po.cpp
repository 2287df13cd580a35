#include "core/string/translation_po.h"

#include "core/object/class_db_bind.h"
#include "core/string/vformat.h"
#include "core/variant/variant.h"

Vector<String> TranslationPO::get_message_list() const {
	return Translation::get_message_list();
}

Dictionary TranslationPO::_get_messages() const {
	Dictionary result;
	for (const KeyValue<StringName, HashMap<StringName, Vector<StringName>>> &context : translation_map) {
		Dictionary messages;
		for (const KeyValue<StringName, Vector<StringName>> &message : context.value) {
			PackedStringArray forms;
			for (const StringName &form : message.value) {
				forms.push_back(form);
			}
			messages[message.key] = forms;
		}
		result[context.key] = messages;
	}
	return result;
}

void TranslationPO::_set_messages(const Dictionary &p_messages) {
	_invalidate_plural_cache();
	const int64_t count = p_messages.size();
	for (int64_t i = 0; i < count; i++) {
		const StringName context = translation_variant_to_name(p_messages.get_key_at_index(i));
		const Variant value = p_messages.get_value_at_index(i);
		const Dictionary messages = value.get_type() == Variant::DICTIONARY ? value.operator Dictionary() : Dictionary();

		HashMap<StringName, Vector<StringName>> fresh;
		const int64_t message_count = messages.size();
		for (int64_t j = 0; j < message_count; j++) {
			const PackedStringArray texts = messages.get_value_at_index(j);
			Vector<StringName> forms;
			for (const String &text : texts) {
				forms.push_back(StringName(text));
			}
			fresh[translation_variant_to_name(messages.get_key_at_index(j))] = forms;
		}
		translation_map[context] = fresh;
	}
}

void TranslationPO::add_message(const StringName &p_src_text, const StringName &p_xlated_text, const StringName &p_context) {
	_invalidate_plural_cache();
	HashMap<StringName, Vector<StringName>> &messages = translation_map[p_context];
	Vector<StringName> *existing = messages.getptr(p_src_text);
	if (existing != nullptr) {
		WARN_PRINT(vformat("Double translations for \"%s\" under the same context \"%s\" for locale \"%s\".\nThere should only be one unique translation for a given string under the same context.", String(p_src_text), String(p_context), get_locale()));
		ERR_FAIL_INDEX(0, existing->size());
		existing->write[0] = p_xlated_text;
		return;
	}
	Vector<StringName> forms;
	forms.push_back(p_xlated_text);
	messages.insert(p_src_text, forms);
}

void TranslationPO::add_plural_message(const StringName &p_src_text, const Vector<String> &p_plural_xlated_texts, const StringName &p_context) {
	ERR_FAIL_COND_MSG(p_plural_xlated_texts.size() != plural_forms, vformat("Trying to add plural texts that don't match the required number of plural forms for locale \"%s\".", get_locale()));
	_invalidate_plural_cache();
	HashMap<StringName, Vector<StringName>> &messages = translation_map[p_context];
	if (p_plural_xlated_texts.is_empty()) {
		// Nothing to store: the context exists now, the message does not.
		return;
	}
	Vector<StringName> *existing = messages.getptr(p_src_text);
	if (existing != nullptr) {
		WARN_PRINT(vformat("Double translations for \"%s\" under the same context \"%s\" for locale %s.\nThere should only be one unique translation for a given string under the same context.", String(p_src_text), String(p_context), get_locale()));
		existing->clear();
	} else {
		existing = &messages.insert(p_src_text, Vector<StringName>())->value;
	}
	for (const String &text : p_plural_xlated_texts) {
		existing->push_back(StringName(text));
	}
}

StringName TranslationPO::get_message(const StringName &p_src_text, const StringName &p_context) const {
	const HashMap<StringName, Vector<StringName>> *messages = translation_map.getptr(p_context);
	if (messages == nullptr) {
		return StringName();
	}
	const Vector<StringName> *forms = messages->getptr(p_src_text);
	if (forms == nullptr) {
		return StringName();
	}
	ERR_FAIL_COND_V_MSG(forms->is_empty(), StringName(), vformat("Source text \"%s\" is registered but doesn't have a translation. Please report this bug.", String(p_src_text)));
	return (*forms)[0];
}

int TranslationPO::_eq_test(const Ref<EQNode> &p_node, int64_t p_value, int64_t p_n) const {
	// Iterative walk: one condition per level, from the root to a leaf.
	Ref<EQNode> node = p_node;
	int64_t value = p_value;
	while (node.is_valid()) {
		if (!node->parsed.is_valid()) {
			ERR_PRINT(vformat("Cannot parse expression \"%s\". Error: %s", node->expression, node->parsed.get_error_text()));
			return 0;
		}
		if (!node->parsed.execute(p_n, value)) {
			ERR_PRINT(vformat("Cannot evaluate expression \"%s\".", node->expression));
			return 0;
		}
		node = value != 0 ? node->if_true : node->if_false;
	}
	if (value < INT32_MIN || value > INT32_MAX) {
		return -1;
	}
	return int(value);
}

StringName TranslationPO::get_plural_message(const StringName &p_src_text, const StringName &p_plural_text, int p_n, const StringName &p_context) const {
	ERR_FAIL_COND_V_MSG(p_n < 0, StringName(), "N passed into translation to get a plural message should not be negative. For negative numbers, use singular translation please. Search \"gettext PO Plural Forms\" online for the documentation on translating negative numbers.");

	const HashMap<StringName, Vector<StringName>> *messages = translation_map.getptr(p_context);
	const Vector<StringName> *forms = messages != nullptr ? messages->getptr(p_src_text) : nullptr;

	if (p_n == cached_plural_n && p_context == cached_plural_context && p_src_text == cached_plural_source &&
			forms != nullptr && cached_plural_index < forms->size()) {
		return (*forms)[cached_plural_index];
	}
	if (forms == nullptr) {
		return StringName();
	}
	ERR_FAIL_COND_V_MSG(forms->is_empty(), StringName(), vformat("Source text \"%s\" is registered but doesn't have a translation. Please report this bug.", String(p_src_text)));

	const int index = _eq_test(plural_tree, 0, p_n);
	ERR_FAIL_COND_V_MSG(index < 0 || index >= forms->size(), StringName(), "Plural index returned or number of plural translations is not valid. Please report this bug.");

	cached_plural_source = p_src_text;
	cached_plural_context = p_context;
	cached_plural_n = p_n;
	cached_plural_index = index;
	return (*forms)[index];
}

void TranslationPO::erase_message(const StringName &p_src_text, const StringName &p_context) {
	_invalidate_plural_cache();
	HashMap<StringName, Vector<StringName>> *messages = translation_map.getptr(p_context);
	if (messages == nullptr) {
		return;
	}
	messages->erase(p_src_text);
}

void TranslationPO::get_message_list(List<StringName> *r_messages) const {
	const HashMap<StringName, Vector<StringName>> *messages = translation_map.getptr(StringName());
	if (messages == nullptr) {
		return;
	}
	for (const KeyValue<StringName, Vector<StringName>> &message : *messages) {
		r_messages->push_back(message.key);
	}
}

int TranslationPO::get_message_count() const {
	int count = 0;
	for (const KeyValue<StringName, HashMap<StringName, Vector<StringName>>> &context : translation_map) {
		count += int(context.value.size());
	}
	return count;
}

Vector<String> TranslationPO::get_translated_message_list() const {
	Vector<String> result;
	const HashMap<StringName, Vector<StringName>> *messages = translation_map.getptr(StringName());
	if (messages == nullptr) {
		return result;
	}
	for (const KeyValue<StringName, Vector<StringName>> &message : *messages) {
		for (const StringName &form : message.value) {
			result.push_back(form);
		}
	}
	return result;
}

// Position of the first `p_char` outside parentheses at or after `p_from`, or -1.
static int find_outside_parentheses(const String &p_text, char32_t p_char, int p_from) {
	int depth = 0;
	const char32_t *chars = p_text.ptr();
	for (int i = p_from; i < p_text.length(); i++) {
		if (chars[i] == '(') {
			depth++;
		} else if (chars[i] == ')') {
			depth--;
		} else if (depth == 0 && chars[i] == p_char) {
			return i;
		}
	}
	return -1;
}

// Removes pairs of parentheses that wrap the whole text ("((a))" → "a").
static String unwrap_parentheses(String p_text) {
	while (p_text.length() >= 2 && p_text[0] == '(' && p_text[p_text.length() - 1] == ')') {
		int depth = 0;
		bool wraps_all = true;
		for (int i = 0; i < p_text.length() - 1; i++) {
			if (p_text[i] == '(') {
				depth++;
			} else if (p_text[i] == ')') {
				depth--;
			}
			if (depth == 0) {
				wraps_all = false; // The first group closes before the end.
				break;
			}
		}
		if (!wraps_all) {
			break;
		}
		p_text = p_text.substr(1, p_text.length() - 2).strip_edges();
	}
	return p_text;
}

Ref<TranslationPO::EQNode> TranslationPO::_build_tree(const String &p_rule, int p_depth) const {
	Ref<EQNode> node;
	node.instantiate();
	const String rule = unwrap_parentheses(p_rule.strip_edges());
	const int question = p_depth < MAX_TREE_DEPTH ? find_outside_parentheses(rule, '?', 0) : -1;
	const int colon = question >= 0 ? find_outside_parentheses(rule, ':', question + 1) : -1;
	if (question < 0 || colon < 0) {
		node->expression = rule;
	} else {
		node->expression = rule.substr(0, question).strip_edges();
		node->if_true = _build_tree(rule.substr(question + 1, colon - question - 1), p_depth + 1);
		node->if_false = _build_tree(rule.substr_to_end(colon + 1), p_depth + 1);
	}
	node->parsed.parse(node->expression);
	return node;
}

void TranslationPO::set_plural_rule(const String &p_plural_rule) {
	_invalidate_plural_cache();
	const int semicolon = p_plural_rule.find(";");
	const int equals = p_plural_rule.find("=");
	ERR_FAIL_COND_MSG(semicolon < 0 || equals < 0 || equals > semicolon, "Invalid plural rule header \"" + p_plural_rule + "\": expected \"nplurals=N; plural=EXPRESSION;\".");
	plural_forms = int(p_plural_rule.substr(equals + 1, semicolon - equals - 1).strip_edges().to_int());

	const int rule_equals = p_plural_rule.find("=", semicolon);
	if (rule_equals < 0) {
		plural_rule = String();
		plural_tree.unref();
		return;
	}
	const int rule_start = rule_equals + 1;
	int rule_end = p_plural_rule.rfind(";");
	if (rule_end < rule_start) {
		rule_end = p_plural_rule.length();
	}
	plural_rule = p_plural_rule.substr(rule_start, rule_end - rule_start).strip_edges();
	plural_tree = _build_tree(plural_rule, 0);
}
