#pragma once

// The open list of the A* searches: a binary heap of record pointers.
//
// The best record sits at index 0, the children of index i at 2i + 1 and
// 2i + 2. A record is better than another when its f-score is lower, or, with
// neither f-score lower than the other, when its g-score is higher (among equal
// estimates the record farther from the start comes first). Records that tie
// completely are ordered by the exact moves below, which the searches' tie
// results depend on: removal walks the hole to the bottom before placing the
// last element, preferring the right child on a tie.

#include "core/templates/local_vector.h"

#include <cstdint>

/// Heap operations over `LocalVector<T *>`, where `T` has `f_score` and `g_score`.
template <typename T>
struct AStarOpenList {
	/// Whether `p_a` comes before `p_b` in the open list.
	static bool is_better(const T *p_a, const T *p_b) {
		return p_a->f_score < p_b->f_score || (!(p_b->f_score < p_a->f_score) && p_a->g_score > p_b->g_score);
	}

	/// Places `p_value` at `p_hole` or above it, moving worse parents down.
	static void sift_up(T **p_heap, uint32_t p_hole, T *p_value) {
		while (p_hole > 0) {
			const uint32_t parent = (p_hole - 1) / 2;
			if (!is_better(p_value, p_heap[parent])) {
				break;
			}
			p_heap[p_hole] = p_heap[parent];
			p_hole = parent;
		}
		p_heap[p_hole] = p_value;
	}

	/// Appends `p_value` (whose scores are already set) and restores the heap.
	static void push(LocalVector<T *> &r_heap, T *p_value) {
		r_heap.push_back(p_value);
		sift_up(r_heap.ptr(), r_heap.size() - 1, p_value);
	}

	/// Removes the element at index 0.
	static void pop(LocalVector<T *> &r_heap) {
		T **heap = r_heap.ptr();
		const uint32_t n = r_heap.size() - 1;
		T *last = heap[n];
		if (n > 0) {
			uint32_t hole = 0;
			uint32_t child = 2;
			while (child < n) {
				if (is_better(heap[child - 1], heap[child])) {
					child--;
				}
				heap[hole] = heap[child];
				hole = child;
				child = 2 * (hole + 1);
			}
			if (child == n) {
				heap[hole] = heap[n - 1];
				hole = n - 1;
			}
			sift_up(heap, hole, last);
		}
		r_heap.resize(n);
	}

	/// Restores the heap after `p_value`'s scores improved: finds it by a
	/// linear scan from index 0 and sifts it up from there.
	static void improve(LocalVector<T *> &r_heap, T *p_value) {
		T **heap = r_heap.ptr();
		const uint32_t count = r_heap.size();
		for (uint32_t index = 0; index < count; index++) {
			if (heap[index] == p_value) {
				sift_up(heap, index, p_value);
				return;
			}
		}
	}
};
