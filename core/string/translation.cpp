#include "core/string/translation.h"

#include "core/object/call_error.h"
#include "core/object/class_db_bind.h"
#include "core/object/script_instance.h"
#include "core/string/locale_rules.h"
#include "core/variant/variant.h"

StringName translation_variant_to_name(const Variant &p_value) {
	if (p_value.get_type() == Variant::STRING_NAME) {
		return p_value.operator StringName();
	}
	if (p_value.get_type() == Variant::STRING) {
		return StringName(p_value.operator String());
	}
	return StringName();
}

void Translation::set_locale(const String &p_locale) {
	locale = LocaleRules::standardize_locale(p_locale, false);
}

Vector<String> Translation::get_message_list() const {
	List<StringName> messages;
	get_message_list(&messages);
	Vector<String> result;
	result.resize(int(messages.size()));
	int i = 0;
	for (const StringName &message : messages) {
		result.write[i++] = message;
	}
	return result;
}

Dictionary Translation::_get_messages() const {
	Dictionary result;
	for (const KeyValue<StringName, StringName> &entry : translation_map) {
		result[entry.key] = entry.value;
	}
	return result;
}

void Translation::_set_messages(const Dictionary &p_messages) {
	const int64_t count = p_messages.size();
	for (int64_t i = 0; i < count; i++) {
		translation_map[translation_variant_to_name(p_messages.get_key_at_index(i))] =
				translation_variant_to_name(p_messages.get_value_at_index(i));
	}
}

void Translation::add_message(const StringName &p_src_text, const StringName &p_xlated_text, const StringName &p_context) {
	translation_map[p_src_text] = p_xlated_text;
}

void Translation::add_plural_message(const StringName &p_src_text, const Vector<String> &p_plural_xlated_texts, const StringName &p_context) {
	WARN_PRINT("Translation class doesn't handle plural messages. Calling add_plural_message() on a Translation instance is probably a mistake. \nUse a derived Translation class that handles plurals, such as TranslationPO class");
	ERR_FAIL_COND_MSG(p_plural_xlated_texts.is_empty(), "Parameter vector p_plural_xlated_texts passed in is empty.");
	translation_map[p_src_text] = StringName(p_plural_xlated_texts[0]);
}

bool Translation::_script_get_message(const StringName &p_src_text, const StringName &p_context, StringName &r_result) const {
	ScriptInstance *instance = get_script_instance();
	if (instance == nullptr) {
		return false;
	}
	static const StringName method_name("_get_message");
	const Variant source(p_src_text);
	const Variant context(p_context);
	const Variant *args[2] = { &source, &context };
	CallError error;
	const Variant result = instance->callp(method_name, args, 2, error);
	if (error.error != CallError::CALL_OK) {
		return false;
	}
	r_result = translation_variant_to_name(result);
	return true;
}

bool Translation::_script_get_plural_message(const StringName &p_src_text, const StringName &p_plural_text, int p_n, const StringName &p_context, StringName &r_result) const {
	ScriptInstance *instance = get_script_instance();
	if (instance == nullptr) {
		return false;
	}
	static const StringName method_name("_get_plural_message");
	const Variant source(p_src_text);
	const Variant plural(p_plural_text);
	const Variant n = Variant(int64_t(p_n));
	const Variant context(p_context);
	const Variant *args[4] = { &source, &plural, &n, &context };
	CallError error;
	const Variant result = instance->callp(method_name, args, 4, error);
	if (error.error != CallError::CALL_OK) {
		return false;
	}
	r_result = translation_variant_to_name(result);
	return true;
}

StringName Translation::get_message(const StringName &p_src_text, const StringName &p_context) const {
	StringName overridden;
	if (_script_get_message(p_src_text, p_context, overridden)) {
		return overridden;
	}
	if (!p_context.is_empty()) {
		WARN_PRINT("Translation class doesn't handle context. Using context in get_message() on a Translation instance is probably a mistake. \nUse a derived Translation class that handles context, such as TranslationPO class");
	}
	const StringName *found = translation_map.getptr(p_src_text);
	return found != nullptr ? *found : StringName();
}

StringName Translation::get_plural_message(const StringName &p_src_text, const StringName &p_plural_text, int p_n, const StringName &p_context) const {
	StringName overridden;
	if (_script_get_plural_message(p_src_text, p_plural_text, p_n, p_context, overridden)) {
		return overridden;
	}
	WARN_PRINT("Translation class doesn't handle plural messages. Calling get_plural_message() on a Translation instance is probably a mistake. \nUse a derived Translation class that handles plurals, such as TranslationPO class");
	return get_message(p_src_text);
}

void Translation::erase_message(const StringName &p_src_text, const StringName &p_context) {
	if (!p_context.is_empty()) {
		WARN_PRINT("Translation class doesn't handle context. Using context in erase_message() on a Translation instance is probably a mistake. \nUse a derived Translation class that handles context, such as TranslationPO class");
	}
	translation_map.erase(p_src_text);
}

void Translation::get_message_list(List<StringName> *r_messages) const {
	for (const KeyValue<StringName, StringName> &entry : translation_map) {
		r_messages->push_back(entry.key);
	}
}

int Translation::get_message_count() const {
	return int(translation_map.size());
}

Vector<String> Translation::get_translated_message_list() const {
	Vector<String> result;
	for (const KeyValue<StringName, StringName> &entry : translation_map) {
		result.push_back(entry.value);
	}
	return result;
}
