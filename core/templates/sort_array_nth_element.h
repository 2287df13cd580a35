#pragma once

// Partial ordering on top of `SortArray`: put the element a full sort would
// place at `nth` there, with nothing larger before it and nothing smaller
// after it. Median-of-three quick-selection, falling back to heap selection
// after 2 * floor(log2 n) partition rounds; ranges below four elements are
// finished by insertion sort. Not stable.

#include "core/templates/sort_array.h"

template <typename T, typename Comparator, bool Validate>
void sort_array_nth_element(const SortArray<T, Comparator, Validate> &p_sorter, int64_t p_first, int64_t p_last, int64_t p_nth,
		T *p_array) {
	if (p_first == p_last || p_nth == p_last) {
		return;
	}
	int64_t max_depth = 0;
	for (int64_t n = p_last - p_first; n > 1; n >>= 1) {
		max_depth++;
	}
	max_depth *= 2;
	while (p_last - p_first > 3) {
		if (max_depth == 0) {
			// Heap selection: the smallest nth + 1 elements end sorted in front.
			p_sorter.partial_sort(p_first, p_last, p_nth + 1, p_array);
			return;
		}
		max_depth--;
		const int64_t pivot = p_sorter.median_of_3(p_first, p_first + (p_last - p_first) / 2, p_last - 1, p_array);
		const int64_t cut = p_sorter.partitioner(p_first, p_last, pivot, p_array);
		if (cut <= p_nth) {
			p_first = cut;
		} else {
			p_last = cut;
		}
	}
	p_sorter.insertion_sort(p_first, p_last, p_array);
}
