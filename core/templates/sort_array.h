#pragma once

// `SortArray<T, Comparator, Validate>`: the in-place sort of every container.
//
// Introsort: quicksort on a median-of-three pivot over ranges longer than 16
// elements, falling back to heap sort once the recursion depth reaches
// 2 * floor(log2 n), then one insertion-sort pass over the whole array. Not
// stable. Elements are moved, never copied.
//
// The comparator is a strict "less than" (`bool operator()(const T &, const T &) const`).
// Comparisons supplied from outside (a script's callable) may be
// inconsistent; instances built with `Validate` check every scan that would
// otherwise rely on the order being consistent, report
// "bad comparison function; sorting will be broken" and stop that scan, so
// the sort finishes (unsorted) without ever reading or writing outside the array.
// `Report` = false keeps those bounds but stays silent: for orders that are
// legitimately partial (values without a mutual order), where an unsorted
// stretch is an expected outcome and not a script's mistake.
//
// A comparator may bring its own pivot choice as
// `int64_t median_of_three(const T *array, int64_t a, int64_t b, int64_t c) const`.

#include "core/error/error_macros.h"
#include "core/typedefs.h"

#include <utility>

/// The default order: `a < b`.
template <typename T>
struct _DefaultComparator {
	_FORCE_INLINE_ bool operator()(const T &p_a, const T &p_b) const { return p_a < p_b; }
};

#define SORT_ARRAY_BAD_COMPARE_MESSAGE "bad comparison function; sorting will be broken"

/// Introsort over a contiguous array (see the file comment).
template <typename T, typename Comparator = _DefaultComparator<T>, bool Validate = false, bool Report = Validate>
class SortArray {
	/// Ranges of at most this many elements are left to the final insertion pass.
	static constexpr int64_t INTROSORT_THRESHOLD = 16;

public:
	Comparator compare;

	/// Position of the median of the elements at `p_a`, `p_b` and `p_c` (the
	/// comparator's own choice when it has one).
	inline int64_t median_of_3(int64_t p_a, int64_t p_b, int64_t p_c, const T *p_array) const {
		if constexpr (requires { compare.median_of_three(p_array, p_a, p_b, p_c); }) {
			return compare.median_of_three(p_array, p_a, p_b, p_c);
		}
		const T &a = p_array[p_a];
		const T &b = p_array[p_b];
		const T &c = p_array[p_c];
		if (compare(a, b)) {
			if (compare(b, c)) {
				return p_b;
			} else if (compare(a, c)) {
				return p_c;
			}
			return p_a;
		}
		if (compare(a, c)) {
			return p_a;
		} else if (compare(b, c)) {
			return p_c;
		}
		return p_b;
	}

	/// 2 * floor(log2 n): the recursion-depth budget.
	static int64_t depth_limit(int64_t p_n) {
		int64_t k = 0;
		for (; p_n > 1; p_n >>= 1) {
			k++;
		}
		return k * 2;
	}

	// Heap sort -----------------------------------------------------------------

	inline void push_heap(int64_t p_first, int64_t p_hole_idx, int64_t p_top_index, T p_value, T *p_array) const {
		int64_t parent = (p_hole_idx - 1) / 2;
		while (p_hole_idx > p_top_index && compare(p_array[p_first + parent], p_value)) {
			p_array[p_first + p_hole_idx] = std::move(p_array[p_first + parent]);
			p_hole_idx = parent;
			parent = (p_hole_idx - 1) / 2;
		}
		p_array[p_first + p_hole_idx] = std::move(p_value);
	}

	inline void adjust_heap(int64_t p_first, int64_t p_hole_idx, int64_t p_len, T p_value, T *p_array) const {
		const int64_t top_index = p_hole_idx;
		int64_t second_child = 2 * p_hole_idx + 2;
		while (second_child < p_len) {
			if (compare(p_array[p_first + second_child], p_array[p_first + (second_child - 1)])) {
				second_child--;
			}
			p_array[p_first + p_hole_idx] = std::move(p_array[p_first + second_child]);
			p_hole_idx = second_child;
			second_child = 2 * (second_child + 1);
		}
		if (second_child == p_len) {
			p_array[p_first + p_hole_idx] = std::move(p_array[p_first + (second_child - 1)]);
			p_hole_idx = second_child - 1;
		}
		push_heap(p_first, p_hole_idx, top_index, std::move(p_value), p_array);
	}

	inline void pop_heap(int64_t p_first, int64_t p_last, int64_t p_result, T p_value, T *p_array) const {
		p_array[p_result] = std::move(p_array[p_first]);
		adjust_heap(p_first, 0, p_last - p_first, std::move(p_value), p_array);
	}

	inline void make_heap(int64_t p_first, int64_t p_last, T *p_array) const {
		const int64_t len = p_last - p_first;
		if (len < 2) {
			return;
		}
		int64_t parent = (len - 2) / 2;
		while (true) {
			T value = std::move(p_array[p_first + parent]);
			adjust_heap(p_first, parent, len, std::move(value), p_array);
			if (parent == 0) {
				return;
			}
			parent--;
		}
	}

	inline void sort_heap(int64_t p_first, int64_t p_last, T *p_array) const {
		while (p_last - p_first > 1) {
			p_last--;
			T value = std::move(p_array[p_last]);
			pop_heap(p_first, p_last, p_last, std::move(value), p_array);
		}
	}

	/// Heap sort of [first, middle) against [middle, last); with middle = last a plain heap sort.
	inline void partial_sort(int64_t p_first, int64_t p_last, int64_t p_middle, T *p_array) const {
		make_heap(p_first, p_middle, p_array);
		for (int64_t i = p_middle; i < p_last; i++) {
			if (compare(p_array[i], p_array[p_first])) {
				T value = std::move(p_array[i]);
				pop_heap(p_first, p_middle, i, std::move(value), p_array);
			}
		}
		sort_heap(p_first, p_middle, p_array);
	}

	// Quicksort -----------------------------------------------------------------

	/// Hoare partition of [first, last) around the element at `p_pivot`, which is
	/// followed by position as it moves. Returns the cut.
	inline int64_t partitioner(int64_t p_first, int64_t p_last, int64_t p_pivot, T *p_array) const {
		const int64_t unmodified_first = p_first;
		const int64_t unmodified_last = p_last;
		int64_t i = p_first;
		int64_t j = p_last - 1;
		while (true) {
			while (i != p_pivot && compare(p_array[i], p_array[p_pivot])) {
				if constexpr (Validate) {
					if (i == unmodified_last - 1) {
						if constexpr (Report) {
							ERR_PRINT(SORT_ARRAY_BAD_COMPARE_MESSAGE);
						}
						break;
					}
				}
				i++;
			}
			while (j != p_pivot && compare(p_array[p_pivot], p_array[j])) {
				if constexpr (Validate) {
					if (j == unmodified_first) {
						if constexpr (Report) {
							ERR_PRINT(SORT_ARRAY_BAD_COMPARE_MESSAGE);
						}
						break;
					}
				}
				j--;
			}
			if (!(i < j)) {
				return i;
			}
			if (p_pivot == i) {
				p_pivot = j;
			} else if (p_pivot == j) {
				p_pivot = i;
			}
			std::swap(p_array[i], p_array[j]);
			i++;
			j--;
		}
	}

	/// Partitions until every range is at most 16 long, heap-sorting a range once the depth is used up.
	inline void introsort(int64_t p_first, int64_t p_last, T *p_array, int64_t p_max_depth) const {
		while (p_last - p_first > INTROSORT_THRESHOLD) {
			if (p_max_depth == 0) {
				partial_sort(p_first, p_last, p_last, p_array);
				return;
			}
			p_max_depth--;
			const int64_t pivot = median_of_3(p_first, p_first + (p_last - p_first) / 2, p_last - 1, p_array);
			const int64_t cut = partitioner(p_first, p_last, pivot, p_array);
			introsort(cut, p_last, p_array, p_max_depth);
			p_last = cut;
		}
	}

	// Insertion -------------------------------------------------------------------

	/// Moves the value at `p_last` left while it orders before its left neighbour.
	inline void unguarded_linear_insert(int64_t p_last, T p_value, T *p_array) const {
		int64_t next = p_last - 1;
		while (compare(p_value, p_array[next])) {
			if constexpr (Validate) {
				if (next == 0) {
					if constexpr (Report) {
						ERR_PRINT(SORT_ARRAY_BAD_COMPARE_MESSAGE);
					}
					break;
				}
			}
			p_array[p_last] = std::move(p_array[next]);
			p_last = next;
			next--;
		}
		p_array[p_last] = std::move(p_value);
	}

	inline void linear_insert(int64_t p_first, int64_t p_last, T *p_array) const {
		T value = std::move(p_array[p_last]);
		if (compare(value, p_array[p_first])) {
			for (int64_t i = p_last; i > p_first; i--) {
				p_array[i] = std::move(p_array[i - 1]);
			}
			p_array[p_first] = std::move(value);
		} else {
			unguarded_linear_insert(p_last, std::move(value), p_array);
		}
	}

	inline void insertion_sort(int64_t p_first, int64_t p_last, T *p_array) const {
		if (p_first == p_last) {
			return;
		}
		for (int64_t i = p_first + 1; i != p_last; i++) {
			linear_insert(p_first, i, p_array);
		}
	}

	inline void unguarded_insertion_sort(int64_t p_first, int64_t p_last, T *p_array) const {
		for (int64_t i = p_first; i != p_last; i++) {
			T value = std::move(p_array[i]);
			unguarded_linear_insert(i, std::move(value), p_array);
		}
	}

	/// The final pass: guarded insertion over the first 16 elements (which hold
	/// the minimum after introsort), unguarded insertion for the rest.
	inline void final_insertion_sort(int64_t p_first, int64_t p_last, T *p_array) const {
		if (p_last - p_first > INTROSORT_THRESHOLD) {
			insertion_sort(p_first, p_first + INTROSORT_THRESHOLD, p_array);
			unguarded_insertion_sort(p_first + INTROSORT_THRESHOLD, p_last, p_array);
		} else {
			insertion_sort(p_first, p_last, p_array);
		}
	}

	// Entry points ------------------------------------------------------------------

	/// Sorts `p_array[0 .. p_n)` in place; 0 or 1 element is left as it is.
	inline void sort(T *p_array, int64_t p_n) const {
		if (p_n <= 1) {
			return;
		}
		introsort(0, p_n, p_array, depth_limit(p_n));
		final_insertion_sort(0, p_n, p_array);
	}

	/// Heap-sorts `p_array[p_first .. p_last)` completely.
	inline void heap_sort(int64_t p_first, int64_t p_last, T *p_array) const {
		partial_sort(p_first, p_last, p_last, p_array);
	}
};
