#pragma once

// The order the Variant containers sort by: the operator table's "<" alone.
//
// Pairs of types without a "<" evaluator (an int and a String, anything and
// nil, two colours) are not less than each other either way; there is no
// fall-back order by type. Such an order is not a strict weak order, so the
// sorts built on it are written to stay inside their data whatever it
// answers.
//
// Besides the comparison this holds the two pieces of the container sorts
// that depend on it: the pivot choice of `Array::sort` and the stable merge
// sort `Dictionary::sort` runs over its insertion-order list.

#include "core/templates/hash_map.h"
#include "core/variant/variant.h"

#include <cstdint>

/// Whether `p_a` sorts before `p_b`: the operator table's `OP_LESS` on the
/// pair, read as a truth value. A pair without an evaluator, or whose
/// evaluator reports the pair invalid, is not less. A value of a type outside
/// the table is reported by `Variant::evaluate` and counts as not less.
bool variant_sort_less(const Variant &p_a, const Variant &p_b);

/// Index of the median of `p_values[p_a]`, `p_values[p_b]` and `p_values[p_c]`
/// by `variant_sort_less`, in at most three comparisons made in a fixed order
/// (a<b, then a<c, then b<c). Three values that are pairwise not less than
/// each other give `p_b`.
int64_t median_of_three_index(const Variant *p_values, int64_t p_a, int64_t p_b, int64_t p_c);

/// An element of a dictionary's insertion-order list.
using VariantMapElement = HashMapElement<Variant, Variant>;

/// Sorts the segment `r_first` … `r_last` of a dictionary's element list by
/// key, ascending by `variant_sort_less`, stably. The segment must be cut out
/// (`r_first->prev` and `r_last->next` null). Only the `next`/`prev` links
/// change; on return the references name the new first and last elements.
/// Allocates nothing; recursion depth is log2 of the segment length.
void merge_sort_elements(VariantMapElement *&r_first, VariantMapElement *&r_last);

/// Merges the sorted segment B (`p_b_first` … `p_b_last`) into the sorted
/// segment A (`p_a_first` … `p_a_last`) by key. An element of B goes first
/// only when its key is strictly less, so among equal (or incomparable) keys
/// A's elements come first. Both segments must be cut out; the merged list's
/// ends are returned in `r_first` and `r_last`.
void merge_elements(VariantMapElement *p_a_first, VariantMapElement *p_a_last, VariantMapElement *p_b_first,
		VariantMapElement *p_b_last, VariantMapElement *&r_first, VariantMapElement *&r_last);

/// The default order of `Array::sort` and `Array::bsearch` as a comparator for
/// `SortArray`, with the pivot choice that goes with it.
struct VariantSortLess {
	_FORCE_INLINE_ bool operator()(const Variant &p_a, const Variant &p_b) const { return variant_sort_less(p_a, p_b); }
	_FORCE_INLINE_ int64_t median_of_three(const Variant *p_values, int64_t p_a, int64_t p_b, int64_t p_c) const {
		return median_of_three_index(p_values, p_a, p_b, p_c);
	}
};
