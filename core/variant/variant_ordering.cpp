// Orderings and inequality of values, built on the operator table: the
// general element order used by array comparison and sorting, and the key
// order of writers that print dictionaries with sorted keys.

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

namespace {

/// Three-way form of the array order, so that each nesting level recurses
/// once (two "less" tests per level would double the work at every level of
/// a deeply nested or cyclic array). Past 100 levels the arrays count as
/// equal after a report.
int array_compare(const Array &p_a, const Array &p_b, int p_depth) {
	if (unlikely(p_depth > 100)) {
		report_error("array_less", "core/variant/variant_ordering", __LINE__, "Condition \"depth > 100\" is true. Returning: 0",
				"Maximum array recursion reached!");
		return 0;
	}
	if (p_a.id() == p_b.id()) {
		return 0; // An array is never less than itself.
	}
	const int64_t na = p_a.size();
	const int64_t nb = p_b.size();
	const int64_t common = na < nb ? na : nb;
	for (int64_t i = 0; i < common; i++) {
		const Variant &x = p_a[i];
		const Variant &y = p_b[i];
		int order = 0;
		if (x.get_type() == Variant::ARRAY && y.get_type() == Variant::ARRAY) {
			order = array_compare(VariantTraits<Array>::get(x), VariantTraits<Array>::get(y), p_depth + 1);
		} else if (Variant::less_general(x, y)) {
			order = -1;
		} else if (Variant::less_general(y, x)) {
			order = 1;
		}
		if (order != 0) {
			return order;
		}
	}
	return na < nb ? -1 : (na > nb ? 1 : 0);
}

} // namespace

bool array_less(const Array &p_a, const Array &p_b) {
	return array_compare(p_a, p_b, 0) < 0;
}
