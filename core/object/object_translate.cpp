// Object-side translation: every object translates through the domain named
// by its translation-domain name (the empty name: the main domain).

#include "core/object/object.h"
#include "core/string/translation_server.h"

String Object::tr(const StringName &p_message, const StringName &p_context) const {
	TranslationServer *server = TranslationServer::get_singleton();
	if (!_can_translate || server == nullptr) {
		return p_message;
	}
	return server->get_or_add_domain(get_translation_domain())->translate(p_message, p_context);
}

String Object::tr_n(const StringName &p_message, const StringName &p_message_plural, int p_n, const StringName &p_context) const {
	TranslationServer *server = TranslationServer::get_singleton();
	if (!_can_translate || server == nullptr) {
		return p_n == 1 ? p_message : p_message_plural;
	}
	return server->get_or_add_domain(get_translation_domain())->translate_plural(p_message, p_message_plural, p_n, p_context);
}
