#include "core/variant/variant_print.h"

String stringify_variants(const Variant *const *p_values, int p_count) {
	String text;
	for (int i = 0; i < p_count; i++) {
		if (i > 0) {
			text += " ";
		}
		text += p_values[i]->stringify();
	}
	return text;
}
