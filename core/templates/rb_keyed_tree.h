#pragma once

// The key-ordered half of `RBMap` and `RBSet`: lookup, insertion slots,
// erasure, clearing and iteration over nodes that carry a key. The two
// containers differ only in what an entry holds besides its key.
//
// `Element` derives (privately) from `RBNode`, befriends this class and has a
// `sort_key()` returning the key the tree orders by.
//
// Not synchronised: the owner serialises access.

#include "core/os/memory.h"
#include "core/templates/rb_tree.h"

/// Ordered walk over threaded entries; `ElementPtr` is `Element *` or `const Element *`,
/// `Ref` what dereferencing yields (the entry's `iteration_value()`).
template <typename ElementPtr, typename Ref>
struct RBTreeIterator {
	_FORCE_INLINE_ Ref operator*() const { return E->iteration_value(); }
	_FORCE_INLINE_ auto operator->() const { return &E->iteration_value(); }
	_FORCE_INLINE_ RBTreeIterator &operator++() {
		E = E->next();
		return *this;
	}
	_FORCE_INLINE_ RBTreeIterator &operator--() {
		E = E->prev();
		return *this;
	}
	_FORCE_INLINE_ bool operator==(const RBTreeIterator &p_it) const { return E == p_it.E; }
	explicit RBTreeIterator(ElementPtr p_E) :
			E(p_E) {}

private:
	ElementPtr E = nullptr;
};

/// Red-black tree of `Element` nodes ordered by `C` over their keys of type `K`.
template <typename Element, typename K, typename C>
class RBKeyedTree : protected RBTreeBase {
protected:
	C less;

	_FORCE_INLINE_ static Element *_el(RBNode *p_node) { return static_cast<Element *>(p_node); }

	/// Walks down from the top towards `p_key`: the entry holding it, or null
	/// with `r_last` set to the last real node visited (left unchanged when
	/// the tree has no entries).
	Element *_descend(const K &p_key, RBNode *&r_last) const {
		RBNode *node = _data._root->left;
		while (node != _data._nil) {
			r_last = node;
			if (less(p_key, _el(node)->sort_key())) {
				node = node->left;
			} else if (less(_el(node)->sort_key(), p_key)) {
				node = node->right;
			} else {
				return _el(node);
			}
		}
		return nullptr;
	}

	/// The entry whose key equals `p_key`, or null.
	Element *_find(const K &p_key) const {
		if (_data._root == nullptr) {
			return nullptr;
		}
		RBNode *last = nullptr;
		return _descend(p_key, last);
	}

	/// The entry with the largest key not above `p_key`, or null.
	Element *_find_closest(const K &p_key) const {
		if (_data._root == nullptr) {
			return nullptr;
		}
		RBNode *prev = nullptr;
		if (Element *exact = _descend(p_key, prev)) {
			return exact;
		}
		if (prev == nullptr) {
			return nullptr;
		}
		if (less(p_key, _el(prev)->sort_key())) {
			prev = prev->_prev;
		}
		return prev ? _el(prev) : nullptr;
	}

	/// The entry with the smallest key not below `p_key`, or null.
	Element *_lower_bound(const K &p_key) const {
		if (_data._root == nullptr) {
			return nullptr;
		}
		RBNode *node = _data._root->left;
		RBNode *best = nullptr;
		while (node != _data._nil) {
			if (less(_el(node)->sort_key(), p_key)) {
				node = node->right;
			} else {
				best = node;
				node = node->left;
			}
		}
		return best ? _el(best) : nullptr;
	}

	/// Finds `p_key` for an insertion: the existing entry, or null with
	/// `r_parent` set to the node the new entry hangs under.
	Element *_find_for_insert(const K &p_key, RBNode *&r_parent) {
		_create_root();
		r_parent = _data._root;
		return _descend(p_key, r_parent);
	}

	/// Links a new entry under the parent found by `_find_for_insert`.
	void _link_new(Element *p_new, RBNode *p_parent) {
		_attach_new_node(p_parent, p_new, p_parent == _data._root || less(p_new->sort_key(), _el(p_parent)->sort_key()));
	}

	void _cleanup_tree(RBNode *p_node) {
		if (p_node == _data._nil) {
			return;
		}
		_cleanup_tree(p_node->left);
		_cleanup_tree(p_node->right);
		memdelete(_el(p_node));
	}

	/// Takes over the entries of `p_other`, which is left empty (this tree must be empty).
	void _take_from(RBKeyedTree &p_other) {
		_data = p_other._data;
		p_other._data = _Data();
	}

public:
	/// Erases the entry `p_element` (which must belong to this tree).
	void erase(Element *p_element) {
		if (_data._root == nullptr || p_element == nullptr) {
			return;
		}
		if (!_erase(p_element)) {
			return;
		}
		memdelete(p_element);
		if (_data.size_cache == 0) {
			_free_root();
		}
	}
	/// Erases the entry of `p_key`; false when absent.
	bool erase(const K &p_key) {
		Element *e = _find(p_key);
		if (e == nullptr) {
			return false;
		}
		erase(e);
		return true;
	}

	/// The entry with the smallest key, or null.
	_FORCE_INLINE_ Element *front() const {
		RBNode *n = _front();
		return n ? _el(n) : nullptr;
	}
	/// The entry with the largest key, or null.
	_FORCE_INLINE_ Element *back() const {
		RBNode *n = _back();
		return n ? _el(n) : nullptr;
	}

	/// Number of entries.
	_FORCE_INLINE_ int size() const { return _data.size_cache; }
	/// True when there are no entries (and no memory is owned).
	_FORCE_INLINE_ bool is_empty() const { return _data.size_cache == 0; }

	/// Removes every entry and frees the dummy root.
	void clear() {
		if (_data._root == nullptr) {
			return;
		}
		_cleanup_tree(_data._root->left);
		_data._root->left = _data._nil;
		_data.size_cache = 0;
		_free_root();
	}

	/// Structure check (used by the tests): every red-black and threading invariant holds.
	bool is_valid_tree() const { return _is_valid(); }
};
