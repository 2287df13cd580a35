// Script interface of the translation catalogues and domains: methods in the
// order scripts list them, and the stored and shown properties.

#include "core/object/class_db_bind.h"
#include "core/object/property_info.h"
#include "core/string/optimized_translation.h"
#include "core/string/translation.h"
#include "core/string/translation_domain.h"
#include "core/string/translation_po.h"
#include "core/string/translation_server.h"

void Translation::_bind_methods() {
	ClassDB::bind_method("set_locale", &Translation::set_locale);
	ClassDB::bind_method("get_locale", &Translation::get_locale);
	ClassDB::bind_method("add_message", &Translation::add_message, StringName());
	ClassDB::bind_method("add_plural_message", &Translation::add_plural_message, StringName());
	ClassDB::bind_method("get_message", &Translation::get_message, StringName());
	ClassDB::bind_method("get_plural_message", &Translation::get_plural_message, StringName());
	ClassDB::bind_method("erase_message", &Translation::erase_message, StringName());
	ClassDB::bind_method("get_message_list", static_cast<Vector<String> (Translation::*)() const>(&Translation::get_message_list));
	ClassDB::bind_method("get_translated_message_list", &Translation::get_translated_message_list);
	ClassDB::bind_method("get_message_count", &Translation::get_message_count);
	ClassDB::bind_method("_set_messages", &Translation::_set_messages);
	ClassDB::bind_method("_get_messages", &Translation::_get_messages);

	ADD_PROPERTY(PropertyInfo(Variant::DICTIONARY, "messages", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NO_EDITOR | PROPERTY_USAGE_INTERNAL), "_set_messages", "_get_messages");
	ADD_PROPERTY(PropertyInfo(Variant::STRING, "locale"), "set_locale", "get_locale");
}

void TranslationPO::_bind_methods() {
	ClassDB::bind_method("get_plural_forms", &TranslationPO::get_plural_forms);
	ClassDB::bind_method("get_plural_rule", &TranslationPO::get_plural_rule);
}

void OptimizedTranslation::_bind_methods() {
	ClassDB::bind_method("generate", &OptimizedTranslation::generate);
}

void TranslationDomain::_bind_methods() {
	ClassDB::bind_method("get_translation_object", &TranslationDomain::get_translation_object);
	ClassDB::bind_method("add_translation", &TranslationDomain::add_translation);
	ClassDB::bind_method("remove_translation", &TranslationDomain::remove_translation);
	ClassDB::bind_method("clear", &TranslationDomain::clear);
	ClassDB::bind_method("translate", &TranslationDomain::translate, StringName());
	ClassDB::bind_method("translate_plural", &TranslationDomain::translate_plural, StringName());
	ClassDB::bind_method("get_locale_override", &TranslationDomain::get_locale_override);
	ClassDB::bind_method("set_locale_override", &TranslationDomain::set_locale_override);
	ClassDB::bind_method("is_enabled", &TranslationDomain::is_enabled);
	ClassDB::bind_method("set_enabled", &TranslationDomain::set_enabled);
	ClassDB::bind_method("is_pseudolocalization_enabled", &TranslationDomain::is_pseudolocalization_enabled);
	ClassDB::bind_method("set_pseudolocalization_enabled", &TranslationDomain::set_pseudolocalization_enabled);
	ClassDB::bind_method("is_pseudolocalization_accents_enabled", &TranslationDomain::is_pseudolocalization_accents_enabled);
	ClassDB::bind_method("set_pseudolocalization_accents_enabled", &TranslationDomain::set_pseudolocalization_accents_enabled);
	ClassDB::bind_method("is_pseudolocalization_double_vowels_enabled", &TranslationDomain::is_pseudolocalization_double_vowels_enabled);
	ClassDB::bind_method("set_pseudolocalization_double_vowels_enabled", &TranslationDomain::set_pseudolocalization_double_vowels_enabled);
	ClassDB::bind_method("is_pseudolocalization_fake_bidi_enabled", &TranslationDomain::is_pseudolocalization_fake_bidi_enabled);
	ClassDB::bind_method("set_pseudolocalization_fake_bidi_enabled", &TranslationDomain::set_pseudolocalization_fake_bidi_enabled);
	ClassDB::bind_method("is_pseudolocalization_override_enabled", &TranslationDomain::is_pseudolocalization_override_enabled);
	ClassDB::bind_method("set_pseudolocalization_override_enabled", &TranslationDomain::set_pseudolocalization_override_enabled);
	ClassDB::bind_method("is_pseudolocalization_skip_placeholders_enabled", &TranslationDomain::is_pseudolocalization_skip_placeholders_enabled);
	ClassDB::bind_method("set_pseudolocalization_skip_placeholders_enabled", &TranslationDomain::set_pseudolocalization_skip_placeholders_enabled);
	ClassDB::bind_method("get_pseudolocalization_expansion_ratio", &TranslationDomain::get_pseudolocalization_expansion_ratio);
	ClassDB::bind_method("set_pseudolocalization_expansion_ratio", &TranslationDomain::set_pseudolocalization_expansion_ratio);
	ClassDB::bind_method("get_pseudolocalization_prefix", &TranslationDomain::get_pseudolocalization_prefix);
	ClassDB::bind_method("set_pseudolocalization_prefix", &TranslationDomain::set_pseudolocalization_prefix);
	ClassDB::bind_method("get_pseudolocalization_suffix", &TranslationDomain::get_pseudolocalization_suffix);
	ClassDB::bind_method("set_pseudolocalization_suffix", &TranslationDomain::set_pseudolocalization_suffix);
	ClassDB::bind_method("pseudolocalize", &TranslationDomain::pseudolocalize);
	ClassDB::bind_method("get_loaded_locales", &TranslationDomain::get_loaded_locales);

	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "enabled"), "set_enabled", "is_enabled");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pseudolocalization_enabled"), "set_pseudolocalization_enabled", "is_pseudolocalization_enabled");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pseudolocalization_accents_enabled"), "set_pseudolocalization_accents_enabled", "is_pseudolocalization_accents_enabled");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pseudolocalization_double_vowels_enabled"), "set_pseudolocalization_double_vowels_enabled", "is_pseudolocalization_double_vowels_enabled");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pseudolocalization_fake_bidi_enabled"), "set_pseudolocalization_fake_bidi_enabled", "is_pseudolocalization_fake_bidi_enabled");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pseudolocalization_override_enabled"), "set_pseudolocalization_override_enabled", "is_pseudolocalization_override_enabled");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pseudolocalization_skip_placeholders_enabled"), "set_pseudolocalization_skip_placeholders_enabled", "is_pseudolocalization_skip_placeholders_enabled");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "pseudolocalization_expansion_ratio"), "set_pseudolocalization_expansion_ratio", "get_pseudolocalization_expansion_ratio");
	ADD_PROPERTY(PropertyInfo(Variant::STRING, "pseudolocalization_prefix"), "set_pseudolocalization_prefix", "get_pseudolocalization_prefix");
	ADD_PROPERTY(PropertyInfo(Variant::STRING, "pseudolocalization_suffix"), "set_pseudolocalization_suffix", "get_pseudolocalization_suffix");
}

void TranslationServer::_bind_methods() {
	ClassDB::bind_method("set_locale", &TranslationServer::set_locale);
	ClassDB::bind_method("get_locale", &TranslationServer::get_locale);
	ClassDB::bind_method("get_tool_locale", &TranslationServer::get_tool_locale);
	ClassDB::bind_method("compare_locales", &TranslationServer::compare_locales);
	ClassDB::bind_method("standardize_locale", &TranslationServer::standardize_locale, false);
	ClassDB::bind_method("get_all_languages", &TranslationServer::get_all_languages);
	ClassDB::bind_method("get_language_name", &TranslationServer::get_language_name);
	ClassDB::bind_method("get_all_scripts", &TranslationServer::get_all_scripts);
	ClassDB::bind_method("get_script_name", &TranslationServer::get_script_name);
	ClassDB::bind_method("get_all_countries", &TranslationServer::get_all_countries);
	ClassDB::bind_method("get_country_name", &TranslationServer::get_country_name);
	ClassDB::bind_method("get_locale_name", &TranslationServer::get_locale_name);
	ClassDB::bind_method("translate", &TranslationServer::translate, StringName());
	ClassDB::bind_method("translate_plural", &TranslationServer::translate_plural, StringName());
	ClassDB::bind_method("add_translation", &TranslationServer::add_translation);
	ClassDB::bind_method("remove_translation", &TranslationServer::remove_translation);
	ClassDB::bind_method("get_translation_object", &TranslationServer::get_translation_object);
	ClassDB::bind_method("has_domain", &TranslationServer::has_domain);
	ClassDB::bind_method("get_or_add_domain", &TranslationServer::get_or_add_domain);
	ClassDB::bind_method("remove_domain", &TranslationServer::remove_domain);
	ClassDB::bind_method("clear", &TranslationServer::clear);
	ClassDB::bind_method("get_loaded_locales", &TranslationServer::get_loaded_locales);
	ClassDB::bind_method("is_pseudolocalization_enabled", &TranslationServer::is_pseudolocalization_enabled);
	ClassDB::bind_method("set_pseudolocalization_enabled", &TranslationServer::set_pseudolocalization_enabled);
	ClassDB::bind_method("pseudolocalize", &TranslationServer::pseudolocalize);

	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pseudolocalization_enabled"), "set_pseudolocalization_enabled", "is_pseudolocalization_enabled");
}
