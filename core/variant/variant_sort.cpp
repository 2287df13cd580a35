// The container sort order and the list merge sort of dictionaries.

#include "core/variant/variant_sort.h"

bool variant_sort_less(const Variant &p_a, const Variant &p_b) {
	Variant result;
	bool valid = false;
	Variant::evaluate(Variant::OP_LESS, p_a, p_b, result, valid);
	// `evaluate` leaves both untouched for a type outside the table.
	return valid && !result.is_zero();
}

int64_t median_of_three_index(const Variant *p_values, int64_t p_a, int64_t p_b, int64_t p_c) {
	const Variant &a = p_values[p_a];
	const Variant &b = p_values[p_b];
	const Variant &c = p_values[p_c];
	if (variant_sort_less(a, b)) {
		if (variant_sort_less(a, c)) {
			return variant_sort_less(b, c) ? p_b : p_c;
		}
		return p_a;
	}
	if (variant_sort_less(b, c)) {
		return variant_sort_less(a, c) ? p_a : p_c;
	}
	return p_b;
}

void merge_elements(VariantMapElement *p_a_first, VariantMapElement *p_a_last, VariantMapElement *p_b_first,
		VariantMapElement *p_b_last, VariantMapElement *&r_first, VariantMapElement *&r_last) {
	VariantMapElement *a = p_a_first;
	VariantMapElement *b = p_b_first;
	// Takes the front element of A or B (B only on a strict less-than, which
	// keeps the sort stable) and advances that segment.
	auto take = [&]() -> VariantMapElement * {
		VariantMapElement *winner;
		if (variant_sort_less(b->data.key, a->data.key)) {
			winner = b;
			b = (b == p_b_last) ? nullptr : b->next;
		} else {
			winner = a;
			a = (a == p_a_last) ? nullptr : a->next;
		}
		return winner;
	};
	VariantMapElement *merged_last = take();
	merged_last->prev = nullptr;
	r_first = merged_last;
	while (a != nullptr && b != nullptr) {
		VariantMapElement *winner = take();
		merged_last->next = winner;
		winner->prev = merged_last;
		merged_last = winner;
	}
	VariantMapElement *rest = a != nullptr ? a : b;
	merged_last->next = rest;
	rest->prev = merged_last;
	r_last = a != nullptr ? p_a_last : p_b_last;
	r_last->next = nullptr;
}

void merge_sort_elements(VariantMapElement *&r_first, VariantMapElement *&r_last) {
	if (r_first == r_last) {
		return;
	}
	// The middle: the slow pointer ends on element ceil(n / 2).
	VariantMapElement *middle = r_first;
	VariantMapElement *fast = r_first;
	while (fast->next != nullptr && fast->next->next != nullptr) {
		middle = middle->next;
		fast = fast->next->next;
	}
	VariantMapElement *a_first = r_first;
	VariantMapElement *a_last = middle;
	VariantMapElement *b_first = middle->next;
	VariantMapElement *b_last = r_last;
	a_last->next = nullptr;
	b_first->prev = nullptr;
	merge_sort_elements(a_first, a_last);
	merge_sort_elements(b_first, b_last);
	merge_elements(a_first, a_last, b_first, b_last, r_first, r_last);
}
