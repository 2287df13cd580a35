#pragma once

// Shared set-up of the translation tests: the name table, the locale tables
// and the class registrations the catalogues need.

#include "core/object/class_db.h"
#include "core/string/locale_tables.h"
#include "core/string/name_table_environment.h"
#include "core/string/optimized_translation.h"
#include "core/string/translation.h"
#include "core/string/translation_po.h"

/// Idempotent: registers the catalogue classes and builds the locale tables.
inline void ensure_translation_classes() {
	LocaleTables::init();
	ClassDB::register_class<Object>();
	ClassDB::register_class<RefCounted>();
	ClassDB::register_class<Translation>();
	ClassDB::register_class<TranslationPO>();
	ClassDB::register_class<TranslationPO::EQNode>();
	ClassDB::register_class<OptimizedTranslation>();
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
