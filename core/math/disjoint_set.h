#pragma once

// `DisjointSet<T>`: union-find over hashable values, with path compression
// and union by rank. Each set has one representative. Not thread-safe: even
// the member query rewrites parent pointers.

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"

/// Union-find structure over values of `T`.
template <typename T, typename H = HashMapHasherDefault, typename C = HashMapComparatorDefault>
class DisjointSet {
	struct Element {
		T object;
		Element *parent = nullptr;
		int rank = 0;
	};

	/// Value to element, in insertion order. The set owns the elements.
	HashMap<T, Element *, H, C> elements;

	Element *get_parent(Element *p_element);
	Element *insert_or_get(const T &p_object);

public:
	/// Adds `p_object` as a set of its own (nothing happens when it is already present).
	void insert(const T &p_object) { insert_or_get(p_object); }
	/// Joins the sets of the two values, inserting them first when absent.
	void create_union(const T &p_a, const T &p_b);
	/// Appends the value of every representative, in insertion order.
	void get_representatives(Vector<T> &r_out) const;
	/// Appends every value whose set is represented by `p_representative`, in insertion order.
	void get_members(Vector<T> &r_out, const T &p_representative);

	DisjointSet() = default;
	DisjointSet(const DisjointSet &) = delete;
	DisjointSet &operator=(const DisjointSet &) = delete;
	~DisjointSet();
};

template <typename T, typename H, typename C>
DisjointSet<T, H, C>::~DisjointSet() {
	for (KeyValue<T, Element *> &kv : elements) {
		memdelete(kv.value);
	}
}

template <typename T, typename H, typename C>
typename DisjointSet<T, H, C>::Element *DisjointSet<T, H, C>::get_parent(Element *p_element) {
	// Find the root, then point every element on the path straight at it (no recursion on long chains).
	Element *root = p_element;
	while (root->parent != root) {
		root = root->parent;
	}
	while (p_element != root) {
		Element *next = p_element->parent;
		p_element->parent = root;
		p_element = next;
	}
	return root;
}

template <typename T, typename H, typename C>
typename DisjointSet<T, H, C>::Element *DisjointSet<T, H, C>::insert_or_get(const T &p_object) {
	Element **found = elements.getptr(p_object);
	if (found != nullptr) {
		return *found;
	}
	Element *element = memnew(Element);
	element->object = p_object;
	element->parent = element;
	element->rank = 0;
	elements.insert(p_object, element);
	return element;
}

template <typename T, typename H, typename C>
void DisjointSet<T, H, C>::create_union(const T &p_a, const T &p_b) {
	Element *a_root = get_parent(insert_or_get(p_a));
	Element *b_root = get_parent(insert_or_get(p_b));
	if (a_root == b_root) {
		return;
	}
	if (a_root->rank < b_root->rank) {
		a_root->parent = b_root;
	} else if (b_root->rank < a_root->rank) {
		b_root->parent = a_root;
	} else {
		b_root->parent = a_root;
		a_root->rank++;
	}
}

template <typename T, typename H, typename C>
void DisjointSet<T, H, C>::get_representatives(Vector<T> &r_out) const {
	for (const KeyValue<T, Element *> &kv : elements) {
		if (kv.value->parent == kv.value) {
			r_out.push_back(kv.key);
		}
	}
}

template <typename T, typename H, typename C>
void DisjointSet<T, H, C>::get_members(Vector<T> &r_out, const T &p_representative) {
	Element *const *rep_itr = elements.getptr(p_representative);
	ERR_FAIL_NULL(rep_itr);
	Element *rep_element = *rep_itr;
	ERR_FAIL_COND(rep_element->parent != rep_element);
	for (KeyValue<T, Element *> &kv : elements) {
		if (get_parent(kv.value) == rep_element) {
			r_out.push_back(kv.key);
		}
	}
}
