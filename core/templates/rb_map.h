#pragma once

// `RBMap<K, V>`: entries ordered by key in a red-black tree (see rb_tree.h).
//
// Used where sorted iteration or ordered neighbours are needed rather than
// hashing. Only the key's "less than" (the comparator) is used. Each entry is
// its own node and never moves while in the map. Walk the entries in key
// order from `front()` with `next()`, or from `back()` with `prev()`.
//
// Not synchronised: the owner serialises access.

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/pair.h"
#include "core/templates/rb_tree.h"
#include "core/templates/sort_array.h"

#include <initializer_list>
#include <utility>

/// Ordered map over a red-black tree (see the file comment).
template <typename K, typename V, typename C = _DefaultComparator<K>>
class RBMap : private RBTreeBase {
public:
	/// One entry: the key/value pair and the in-order links.
	class Element : private RBNode {
		friend class RBMap<K, V, C>;
		KeyValue<K, V> _data;

		Element(const K &p_key, const V &p_value) :
				_data(p_key, p_value) {}

		static Element *from(RBNode *p_node) { return static_cast<Element *>(p_node); }
		static const Element *from(const RBNode *p_node) { return static_cast<const Element *>(p_node); }

	public:
		/// The entry with the next larger key, or null.
		_FORCE_INLINE_ Element *next() const { return _next ? from(_next) : nullptr; }
		/// The entry with the next smaller key, or null.
		_FORCE_INLINE_ Element *prev() const { return _prev ? from(_prev) : nullptr; }
		_FORCE_INLINE_ const K &key() const { return _data.key; }
		_FORCE_INLINE_ V &value() { return _data.value; }
		_FORCE_INLINE_ const V &value() const { return _data.value; }
		_FORCE_INLINE_ V &get() { return _data.value; }
		_FORCE_INLINE_ const V &get() const { return _data.value; }
		_FORCE_INLINE_ KeyValue<K, V> &key_value() { return _data; }
		_FORCE_INLINE_ const KeyValue<K, V> &key_value() const { return _data; }
	};

private:
	C less;

	_FORCE_INLINE_ static Element *_el(RBNode *p_node) { return static_cast<Element *>(p_node); }

	Element *_find(const K &p_key) const {
		if (_data._root == nullptr) {
			return nullptr;
		}
		RBNode *node = _data._root->left;
		while (node != _data._nil) {
			if (less(p_key, _el(node)->_data.key)) {
				node = node->left;
			} else if (less(_el(node)->_data.key, p_key)) {
				node = node->right;
			} else {
				return _el(node);
			}
		}
		return nullptr;
	}

	/// The entry with the largest key not above `p_key`, or null.
	Element *_find_closest(const K &p_key) const {
		if (_data._root == nullptr) {
			return nullptr;
		}
		RBNode *node = _data._root->left;
		RBNode *prev = nullptr;
		while (node != _data._nil) {
			prev = node;
			if (less(p_key, _el(node)->_data.key)) {
				node = node->left;
			} else if (less(_el(node)->_data.key, p_key)) {
				node = node->right;
			} else {
				return _el(node);
			}
		}
		if (prev == nullptr) {
			return nullptr;
		}
		if (less(p_key, _el(prev)->_data.key)) {
			prev = prev->_prev;
		}
		return prev ? _el(prev) : nullptr;
	}

	Element *_insert(const K &p_key, const V &p_value) {
		_create_root();
		RBNode *node = _data._root->left;
		RBNode *parent = _data._root;
		while (node != _data._nil) {
			parent = node;
			if (less(p_key, _el(node)->_data.key)) {
				node = node->left;
			} else if (less(_el(node)->_data.key, p_key)) {
				node = node->right;
			} else {
				_el(node)->_data.value = p_value;
				return _el(node);
			}
		}
		Element *new_node = memnew(Element(p_key, p_value));
		_attach_new_node(parent, new_node, parent == _data._root || less(p_key, _el(parent)->_data.key));
		return new_node;
	}

	void _cleanup_tree(RBNode *p_node) {
		if (p_node == _data._nil) {
			return;
		}
		_cleanup_tree(p_node->left);
		_cleanup_tree(p_node->right);
		memdelete(_el(p_node));
	}

	void _copy_from(const RBMap &p_map) {
		clear();
		for (const Element *e = p_map.front(); e != nullptr; e = e->next()) {
			insert(e->key(), e->value());
		}
	}

public:
	/// The entry of `p_key`, or null.
	_FORCE_INLINE_ Element *find(const K &p_key) { return _find(p_key); }
	_FORCE_INLINE_ const Element *find(const K &p_key) const { return _find(p_key); }
	/// The entry with the largest key not above `p_key`, or null.
	_FORCE_INLINE_ Element *find_closest(const K &p_key) { return _find_closest(p_key); }
	_FORCE_INLINE_ const Element *find_closest(const K &p_key) const { return _find_closest(p_key); }
	/// True when `p_key` is present.
	_FORCE_INLINE_ bool has(const K &p_key) const { return _find(p_key) != nullptr; }

	/// Inserts `p_key` with `p_value`, or assigns `p_value` to an existing key.
	Element *insert(const K &p_key, const V &p_value) { return _insert(p_key, p_value); }

	/// Erases the entry `p_element` (which must belong to this map).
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

	/// Read-only access to the value of a key that must be present; a missing key is fatal.
	const V &operator[](const K &p_key) const {
		CRASH_COND(!_data._root);
		const Element *e = _find(p_key);
		CRASH_COND(!e);
		return e->_data.value;
	}
	/// The value of `p_key`, inserting it with a default value first when absent.
	V &operator[](const K &p_key) {
		Element *e = _find(p_key);
		if (e == nullptr) {
			e = _insert(p_key, V());
		}
		return e->_data.value;
	}

	/// The entry with the smallest key, or null.
	_FORCE_INLINE_ Element *front() const { RBNode *n = _front(); return n ? _el(n) : nullptr; }
	/// The entry with the largest key, or null.
	_FORCE_INLINE_ Element *back() const { RBNode *n = _back(); return n ? _el(n) : nullptr; }

	/// Number of entries.
	_FORCE_INLINE_ int size() const { return _data.size_cache; }
	/// True when the map has no entries (and owns no memory).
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

	// Iteration ---------------------------------------------------------------

	/// Walks the entries in ascending key order.
	struct Iterator {
		_FORCE_INLINE_ KeyValue<K, V> &operator*() const { return E->key_value(); }
		_FORCE_INLINE_ KeyValue<K, V> *operator->() const { return &E->key_value(); }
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
	/// Read-only form of `Iterator`.
	struct ConstIterator {
		_FORCE_INLINE_ const KeyValue<K, V> &operator*() const { return E->key_value(); }
		_FORCE_INLINE_ const KeyValue<K, V> *operator->() const { return &E->key_value(); }
		_FORCE_INLINE_ ConstIterator &operator++() {
			E = E->next();
			return *this;
		}
		_FORCE_INLINE_ ConstIterator &operator--() {
			E = E->prev();
			return *this;
		}
		_FORCE_INLINE_ bool operator==(const ConstIterator &p_it) const { return E == p_it.E; }
		explicit ConstIterator(const Element *p_E) :
				E(p_E) {}

	private:
		const Element *E = nullptr;
	};

	_FORCE_INLINE_ Iterator begin() { return Iterator(front()); }
	_FORCE_INLINE_ Iterator end() { return Iterator(nullptr); }
	_FORCE_INLINE_ ConstIterator begin() const { return ConstIterator(front()); }
	_FORCE_INLINE_ ConstIterator end() const { return ConstIterator(nullptr); }

	// Construction ----------------------------------------------------------------

	RBMap() = default;
	RBMap(std::initializer_list<KeyValue<K, V>> p_init) {
		for (const KeyValue<K, V> &kv : p_init) {
			insert(kv.key, kv.value);
		}
	}
	RBMap(const RBMap &p_map) { _copy_from(p_map); }
	RBMap(RBMap &&p_map) noexcept {
		_data = p_map._data;
		p_map._data = _Data();
	}
	void operator=(const RBMap &p_map) {
		if (this != &p_map) {
			_copy_from(p_map);
		}
	}
	void operator=(RBMap &&p_map) noexcept {
		if (this != &p_map) {
			clear();
			_data = p_map._data;
			p_map._data = _Data();
		}
	}
	~RBMap() { clear(); }
};
