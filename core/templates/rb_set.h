#pragma once

// `RBSet<T>`: keys ordered in a red-black tree; the key-only twin of `RBMap`
// (see rb_tree.h). Each key is its own node and never moves while in the set.
//
// Not synchronised: the owner serialises access.

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/rb_tree.h"
#include "core/templates/sort_array.h"

#include <initializer_list>

/// Ordered set over a red-black tree (see the file comment).
template <typename T, typename C = _DefaultComparator<T>>
class RBSet : private RBTreeBase {
public:
	/// One key and its in-order links.
	class Element : private RBNode {
		friend class RBSet<T, C>;
		T value;

		explicit Element(const T &p_value) :
				value(p_value) {}

		static Element *from(RBNode *p_node) { return static_cast<Element *>(p_node); }

	public:
		/// The next larger key, or null.
		_FORCE_INLINE_ Element *next() const { return _next ? from(_next) : nullptr; }
		/// The next smaller key, or null.
		_FORCE_INLINE_ Element *prev() const { return _prev ? from(_prev) : nullptr; }
		_FORCE_INLINE_ const T &get() const { return value; }
	};

private:
	C less;

	_FORCE_INLINE_ static Element *_el(RBNode *p_node) { return static_cast<Element *>(p_node); }

	Element *_find(const T &p_value) const {
		if (_data._root == nullptr) {
			return nullptr;
		}
		RBNode *node = _data._root->left;
		while (node != _data._nil) {
			if (less(p_value, _el(node)->value)) {
				node = node->left;
			} else if (less(_el(node)->value, p_value)) {
				node = node->right;
			} else {
				return _el(node);
			}
		}
		return nullptr;
	}

	void _cleanup_tree(RBNode *p_node) {
		if (p_node == _data._nil) {
			return;
		}
		_cleanup_tree(p_node->left);
		_cleanup_tree(p_node->right);
		memdelete(_el(p_node));
	}

	void _copy_from(const RBSet &p_set) {
		clear();
		for (const Element *e = p_set.front(); e != nullptr; e = e->next()) {
			insert(e->get());
		}
	}

public:
	/// The element of `p_value`, or null.
	_FORCE_INLINE_ Element *find(const T &p_value) const { return _find(p_value); }
	/// True when `p_value` is present.
	_FORCE_INLINE_ bool has(const T &p_value) const { return _find(p_value) != nullptr; }

	/// The smallest key not below `p_value`, or null.
	Element *lower_bound(const T &p_value) const {
		if (_data._root == nullptr) {
			return nullptr;
		}
		RBNode *node = _data._root->left;
		RBNode *best = nullptr;
		while (node != _data._nil) {
			if (less(_el(node)->value, p_value)) {
				node = node->right;
			} else {
				best = node;
				node = node->left;
			}
		}
		return best ? _el(best) : nullptr;
	}

	/// Inserts `p_value` when absent; the element holding it.
	Element *insert(const T &p_value) {
		_create_root();
		RBNode *node = _data._root->left;
		RBNode *parent = _data._root;
		while (node != _data._nil) {
			parent = node;
			if (less(p_value, _el(node)->value)) {
				node = node->left;
			} else if (less(_el(node)->value, p_value)) {
				node = node->right;
			} else {
				return _el(node);
			}
		}
		Element *new_node = memnew(Element(p_value));
		_attach_new_node(parent, new_node, parent == _data._root || less(p_value, _el(parent)->value));
		return new_node;
	}

	/// Erases the element `p_element` (which must belong to this set).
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
	/// Erases `p_value`; false when absent.
	bool erase(const T &p_value) {
		Element *e = _find(p_value);
		if (e == nullptr) {
			return false;
		}
		erase(e);
		return true;
	}

	/// The smallest key, or null.
	_FORCE_INLINE_ Element *front() const { RBNode *n = _front(); return n ? _el(n) : nullptr; }
	/// The largest key, or null.
	_FORCE_INLINE_ Element *back() const { RBNode *n = _back(); return n ? _el(n) : nullptr; }

	/// Number of keys.
	_FORCE_INLINE_ int size() const { return _data.size_cache; }
	/// True when the set has no keys (and owns no memory).
	_FORCE_INLINE_ bool is_empty() const { return _data.size_cache == 0; }

	/// Removes every key and frees the dummy root.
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

	// Iteration ---------------------------------------------------------------

	/// Walks the keys in ascending order.
	struct Iterator {
		_FORCE_INLINE_ const T &operator*() const { return E->get(); }
		_FORCE_INLINE_ const T *operator->() const { return &E->get(); }
		_FORCE_INLINE_ Iterator &operator++() {
			E = E->next();
			return *this;
		}
		_FORCE_INLINE_ Iterator &operator--() {
			E = E->prev();
			return *this;
		}
		_FORCE_INLINE_ bool operator==(const Iterator &p_it) const { return E == p_it.E; }
		explicit Iterator(Element *p_E) :
				E(p_E) {}

	private:
		Element *E = nullptr;
	};

	_FORCE_INLINE_ Iterator begin() const { return Iterator(front()); }
	_FORCE_INLINE_ Iterator end() const { return Iterator(nullptr); }

	// Construction ----------------------------------------------------------------

	RBSet() = default;
	RBSet(std::initializer_list<T> p_init) {
		for (const T &value : p_init) {
			insert(value);
		}
	}
	RBSet(const RBSet &p_set) { _copy_from(p_set); }
	RBSet(RBSet &&p_set) noexcept {
		_data = p_set._data;
		p_set._data = _Data();
	}
	void operator=(const RBSet &p_set) {
		if (this != &p_set) {
			_copy_from(p_set);
		}
	}
	void operator=(RBSet &&p_set) noexcept {
		if (this != &p_set) {
			clear();
			_data = p_set._data;
			p_set._data = _Data();
		}
	}
	~RBSet() { clear(); }
};
