// Fuzz target: the plural-rule evaluator of gettext catalogues. The first 8
// bytes are n (little-endian), the rest is the rule text (UTF-8). The rule is
// parsed, evaluated for n and for a few fixed counts, and also read as a
// whole "Plural-Forms" header by a catalogue that then looks up a plural
// message.
//
// Properties: no crash and no sanitizer report; a failed parse leaves
// nothing to execute; the catalogue's lookup never reads outside its forms.

#include "core/object/class_db.h"
#include "core/string/locale_tables.h"
#include "core/string/plural_expression.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/string/translation_po.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		set_print_error_enabled(false); // Parse and evaluation reports are expected here.
		if (!StringName::is_configured()) {
			StringName::setup();
		}
		LocaleTables::init();
		ClassDB::register_class<Object>();
		ClassDB::register_class<RefCounted>();
		ClassDB::register_class<Translation>();
		ClassDB::register_class<TranslationPO>();
		ClassDB::register_class<TranslationPO::EQNode>();
		return true;
	}();
	(void)ready;
	if (p_size < 8 || p_size > (1 << 14)) {
		return 0;
	}
	int64_t n = 0;
	memcpy(&n, p_data, sizeof(n));
	const String text = String::utf8(reinterpret_cast<const char *>(p_data + 8), int(p_size - 8));

	PluralExpression expression;
	const Error parsed = expression.parse(text);
	int64_t value = 0;
	if (parsed != OK) {
		if (expression.is_valid() || expression.execute(n, value)) {
			abort();
		}
	} else {
		const int64_t counts[] = { n, 0, 1, 2, 5, 11, 21, 101, INT64_MAX, INT64_MIN };
		for (int64_t count : counts) {
			expression.execute(count, value);
		}
	}

	Ref<TranslationPO> catalogue;
	catalogue.instantiate();
	catalogue->set_plural_rule("nplurals=3; plural=" + text + ";");
	Vector<String> forms;
	forms.push_back("a");
	forms.push_back("b");
	forms.push_back("c");
	catalogue->add_plural_message("m", forms);
	catalogue->get_plural_message("m", "ms", int(n & 0x7FFFFFFF));
	catalogue->get_plural_message("m", "ms", int(n & 0x7FFFFFFF));
	return 0;
}
