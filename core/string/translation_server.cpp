#include "core/string/translation_server.h"

#include "core/object/class_db_bind.h"
#include "core/string/locale_tables.h"
#include "core/string/tool_text.h"

TranslationServer *TranslationServer::singleton = nullptr;

static String tool_text_through_server(const String &p_message, const String &p_context) {
	TranslationServer *server = TranslationServer::get_singleton();
	return server != nullptr ? server->translate_tool_text(p_message, p_context) : p_message;
}

TranslationServer::TranslationServer() {
	singleton = this;
	main_domain.instantiate();
	editor_domain = get_or_add_domain("ormel.editor");
	property_domain = get_or_add_domain("ormel.properties");
	doc_domain = get_or_add_domain("ormel.documentation");
	LocaleTables::init();
	set_tool_text_translator(&tool_text_through_server);
}

TranslationServer::~TranslationServer() {
	if (singleton == this) {
		set_tool_text_translator(nullptr);
		singleton = nullptr;
	}
}

void TranslationServer::_translation_changed() {
	if (translation_changed != nullptr) {
		translation_changed();
	}
}

void TranslationServer::_apply_pseudolocalization(const TranslationServerSettings &p_settings) {
	main_domain->set_pseudolocalization_accents_enabled(p_settings.replace_with_accents);
	main_domain->set_pseudolocalization_double_vowels_enabled(p_settings.double_vowels);
	main_domain->set_pseudolocalization_fake_bidi_enabled(p_settings.fake_bidi);
	main_domain->set_pseudolocalization_override_enabled(p_settings.override_characters);
	main_domain->set_pseudolocalization_expansion_ratio(p_settings.expansion_ratio);
	main_domain->set_pseudolocalization_prefix(p_settings.prefix);
	main_domain->set_pseudolocalization_suffix(p_settings.suffix);
	main_domain->set_pseudolocalization_skip_placeholders_enabled(p_settings.skip_placeholders);
}

void TranslationServer::setup(const TranslationServerSettings &p_settings) {
	set_locale(LocaleRules::choose_startup_locale(p_settings.test_locale, p_settings.os_locale));
	fallback = p_settings.fallback_locale;
	main_domain->set_pseudolocalization_enabled(p_settings.use_pseudolocalization);
	_apply_pseudolocalization(p_settings);
}

void TranslationServer::reload_pseudolocalization(const TranslationServerSettings &p_settings) {
	_apply_pseudolocalization(p_settings);
	_translation_changed();
}

void TranslationServer::set_locale(const String &p_locale) {
	const String standardized = LocaleRules::standardize_locale(p_locale, false);
	if (standardized == locale) {
		return;
	}
	locale = standardized;
	_translation_changed();
}

String TranslationServer::get_tool_locale() const {
	Ref<Translation> translation = main_domain->get_translation_object(locale);
	return translation.is_valid() ? translation->get_locale() : fallback;
}

int TranslationServer::compare_locales(const String &p_locale_a, const String &p_locale_b) {
	return locale_compare_cache.compare_locales(p_locale_a, p_locale_b);
}

StringName TranslationServer::translate(const StringName &p_message, const StringName &p_context) const {
	return main_domain->translate(p_message, p_context);
}

StringName TranslationServer::translate_plural(const StringName &p_message, const StringName &p_message_plural, int p_n, const StringName &p_context) const {
	return main_domain->translate_plural(p_message, p_message_plural, p_n, p_context);
}

void TranslationServer::add_translation(const Ref<Translation> &p_translation) {
	main_domain->add_translation(p_translation);
}

void TranslationServer::remove_translation(const Ref<Translation> &p_translation) {
	main_domain->remove_translation(p_translation);
}

Ref<Translation> TranslationServer::get_translation_object(const String &p_locale) {
	return main_domain->get_translation_object(p_locale);
}

void TranslationServer::clear() {
	main_domain->clear();
}

Vector<String> TranslationServer::get_loaded_locales() const {
	return main_domain->get_loaded_locales();
}

bool TranslationServer::has_domain(const StringName &p_domain) const {
	return p_domain.is_empty() || custom_domains.has(p_domain);
}

Ref<TranslationDomain> TranslationServer::get_or_add_domain(const StringName &p_domain) {
	if (p_domain.is_empty()) {
		return main_domain;
	}
	if (const Ref<TranslationDomain> *found = custom_domains.getptr(p_domain)) {
		if (found->is_valid()) {
			return *found;
		}
		ERR_PRINT("Bug (please report): Found invalid translation domain.");
	}
	Ref<TranslationDomain> domain;
	domain.instantiate();
	custom_domains[p_domain] = domain;
	return domain;
}

void TranslationServer::remove_domain(const StringName &p_domain) {
	ERR_FAIL_COND_MSG(p_domain.is_empty(), "Cannot remove main translation domain.");
	custom_domains.erase(p_domain);
}

bool TranslationServer::is_pseudolocalization_enabled() const {
	return main_domain->is_pseudolocalization_enabled();
}

void TranslationServer::set_pseudolocalization_enabled(bool p_enabled) {
	main_domain->set_pseudolocalization_enabled(p_enabled);
	_translation_changed();
}

StringName TranslationServer::pseudolocalize(const StringName &p_message) const {
	return main_domain->pseudolocalize(p_message);
}

String TranslationServer::translate_tool_text(const String &p_message, const String &p_context) {
	const StringName message(p_message);
	const StringName context(p_context);
	const String translated = editor_domain->translate(message, context);
	if (translated.is_empty() || translated == p_message) {
		return main_domain->translate(message, context);
	}
	return translated;
}
