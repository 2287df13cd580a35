// Orderings and inequality of values, built on the operator table: the
// general element order and the key order of writers that print
// dictionaries with sorted keys. (The array order, which needs a depth
// limit, lives with the operator rules in variant_op_services.cpp.)

#include "core/error/error_macros.h"
#include "core/variant/variant.h"
#include "core/variant/variant_traits.h"

namespace {

bool is_text(Variant::Type p_type) {
	return p_type == Variant::STRING || p_type == Variant::STRING_NAME;
}

/// Code point order of two texts; a prefix sorts first.
bool text_less(const String &p_a, const String &p_b) {
	const char32_t *a = p_a.get_data();
	const char32_t *b = p_b.get_data();
	const int64_t na = p_a.length();
	const int64_t nb = p_b.length();
	const int64_t common = na < nb ? na : nb;
	for (int64_t i = 0; i < common; i++) {
		if (a[i] != b[i]) {
			return uint32_t(a[i]) < uint32_t(b[i]);
		}
	}
	return na < nb;
}

} // namespace

bool Variant::less_general(const Variant &p_a, const Variant &p_b) {
	if (p_a.get_type() != p_b.get_type()) {
		return p_a.get_type() < p_b.get_type();
	}
	Variant result;
	bool valid = false;
	evaluate(OP_LESS, p_a, p_b, result, valid);
	// A pair without an evaluator leaves a NIL result, which is not less.
	return !result.is_zero();
}

bool Variant::operator!=(const Variant &p_other) const {
	if (type != p_other.type) {
		return true;
	}
	Variant result;
	bool valid = false;
	evaluate(OP_NOT_EQUAL, *this, p_other, result, valid);
	return !result.is_zero();
}

bool VariantKeyOrder::compare(const Variant &p_a, const Variant &p_b) {
	const bool a_text = is_text(p_a.get_type());
	const bool b_text = is_text(p_b.get_type());
	if (a_text && b_text) {
		return text_less(p_a.stringify(), p_b.stringify());
	}
	if (a_text || b_text) {
		return p_a.get_type() < p_b.get_type();
	}
	return Variant::less_general(p_a, p_b);
}
