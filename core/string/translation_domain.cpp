#include "core/string/translation_domain.h"

#include "core/object/class_db_bind.h"
#include "core/string/locale_rules.h"
#include "core/string/translation_server.h"

String TranslationDomain::_get_wanted_locale() const {
	if (!locale_override.is_empty()) {
		return locale_override;
	}
	TranslationServer *server = TranslationServer::get_singleton();
	return server != nullptr ? server->get_locale() : String("en");
}

static int compare_through_server(const String &p_a, const String &p_b) {
	TranslationServer *server = TranslationServer::get_singleton();
	return server != nullptr ? server->compare_locales(p_a, p_b) : LocaleRules::score_locales(p_a, p_b);
}

Ref<Translation> TranslationDomain::get_translation_object(const String &p_locale) const {
	Ref<Translation> result;
	int best_score = 0;
	for (const Ref<Translation> &E : translations) {
		ERR_CONTINUE(E.is_null());
		const int score = compare_through_server(p_locale, E->get_locale());
		if (score > 0 && score >= best_score) {
			result = E;
			best_score = score;
			if (score == 10) {
				break;
			}
		}
	}
	return result;
}

StringName TranslationDomain::_lookup(const String &p_locale, const StringName &p_message, const StringName &p_plural, int p_n, bool p_is_plural, const StringName &p_context) const {
	StringName result;
	int best_score = 0;
	for (const Ref<Translation> &E : translations) {
		ERR_CONTINUE(E.is_null());
		const int score = compare_through_server(p_locale, E->get_locale());
		if (score > 0 && score >= best_score) {
			const StringName answer = p_is_plural ? E->get_plural_message(p_message, p_plural, p_n, p_context) : E->get_message(p_message, p_context);
			if (!answer.is_empty()) {
				result = answer;
				best_score = score;
				if (score == 10) {
					break;
				}
			}
		}
	}
	return result;
}

StringName TranslationDomain::translate(const StringName &p_message, const StringName &p_context) const {
	if (!enabled) {
		return p_message;
	}
	StringName result = _lookup(_get_wanted_locale(), p_message, StringName(), 0, false, p_context);
	TranslationServer *server = TranslationServer::get_singleton();
	if (result.is_empty() && server != nullptr && server->get_fallback_locale().length() >= 2) {
		result = _lookup(server->get_fallback_locale(), p_message, StringName(), 0, false, p_context);
	}
	if (result.is_empty()) {
		result = p_message;
	}
	if (pseudolocalization_enabled) {
		result = pseudolocalize(result);
	}
	return result;
}

StringName TranslationDomain::translate_plural(const StringName &p_message, const StringName &p_message_plural, int p_n, const StringName &p_context) const {
	const StringName untranslated = p_n == 1 ? p_message : p_message_plural;
	if (!enabled) {
		return untranslated;
	}
	StringName result = _lookup(_get_wanted_locale(), p_message, p_message_plural, p_n, true, p_context);
	TranslationServer *server = TranslationServer::get_singleton();
	if (result.is_empty() && server != nullptr && server->get_fallback_locale().length() >= 2) {
		result = _lookup(server->get_fallback_locale(), p_message, p_message_plural, p_n, true, p_context);
	}
	return result.is_empty() ? untranslated : result;
}

void TranslationDomain::add_translation(const Ref<Translation> &p_translation) {
	translations.insert(p_translation);
}

void TranslationDomain::remove_translation(const Ref<Translation> &p_translation) {
	translations.erase(p_translation);
}

void TranslationDomain::clear() {
	translations.clear();
}

Vector<String> TranslationDomain::get_loaded_locales() const {
	Vector<String> locales;
	for (const Ref<Translation> &E : translations) {
		ERR_CONTINUE(E.is_null());
		const String &locale = E->get_locale();
		if (locales.find(locale) < 0) {
			locales.push_back(locale);
		}
	}
	return locales;
}

void TranslationDomain::set_locale_override(const String &p_locale) {
	locale_override = p_locale.is_empty() ? p_locale : LocaleRules::standardize_locale(p_locale, false);
}
