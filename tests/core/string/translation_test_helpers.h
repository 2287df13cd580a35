#pragma once

// Shared set-up of the translation tests: the name table, the locale tables
// and the class registrations the catalogues need.

#include "core/object/class_db.h"
#include "core/string/locale_tables.h"
#include "core/string/name_table_environment.h"
#include "core/string/optimized_translation.h"
#include "core/string/translation.h"
#include "core/string/translation_po.h"
#include "core/string/translation_server.h"

/// Idempotent: registers the catalogue classes and builds the locale tables.
inline void ensure_translation_classes() {
	LocaleTables::init();
	ClassDB::register_class<Object>();
	ClassDB::register_class<RefCounted>();
	ClassDB::register_class<Translation>();
	ClassDB::register_class<TranslationPO>();
	ClassDB::register_class<TranslationPO::EQNode>();
	ClassDB::register_class<OptimizedTranslation>();
	ClassDB::register_class<TranslationDomain>();
	ClassDB::register_class<TranslationServer>();
}

/// Counts the captured reports whose text contains `p_needle`.
template <class Capture>
inline int count_reports(const Capture &p_capture, const char *p_needle) {
	int count = 0;
	for (const std::string &text : p_capture.errors) {
		if (text.find(p_needle) != std::string::npos) {
			count++;
		}
	}
	return count;
}

/// A translation server for the length of one test.
class ScopedTranslationServer {
public:
	TranslationServer *server;
	ScopedTranslationServer() {
		ensure_translation_classes();
		server = memnew(TranslationServer);
	}
	~ScopedTranslationServer() { memdelete(server); }
	TranslationServer *operator->() const { return server; }
};

/// A plain catalogue of `p_locale` holding one message.
inline Ref<Translation> make_catalogue(const char *p_locale, const char *p_source, const char *p_translated) {
	Ref<Translation> translation;
	translation.instantiate();
	translation->set_locale(p_locale);
	translation->add_message(StringName(String::utf8(p_source)), StringName(String::utf8(p_translated)));
	return translation;
}
