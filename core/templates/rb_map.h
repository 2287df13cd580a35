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
#include "core/templates/rb_keyed_tree.h"
#include "core/templates/sort_array.h"

#include <initializer_list>
#include <utility>

/// The entry node of `RBMap<K, V>`: the key/value pair and the in-order links.
template <typename K, typename V>
struct RBMapElement {
	class Type : private RBNode {
		template <typename, typename, typename>
		friend class RBMap;
		template <typename, typename, typename>
		friend class RBKeyedTree;
		KeyValue<K, V> _data;

		Type(const K &p_key, const V &p_value) :
				_data(p_key, p_value) {}

		static Type *from(RBNode *p_node) { return static_cast<Type *>(p_node); }
		const K &sort_key() const { return _data.key; }

	public:
		/// The entry with the next larger key, or null.
		_FORCE_INLINE_ Type *next() const { return _next ? from(_next) : nullptr; }
		/// The entry with the next smaller key, or null.
		_FORCE_INLINE_ Type *prev() const { return _prev ? from(_prev) : nullptr; }
		_FORCE_INLINE_ const K &key() const { return _data.key; }
		_FORCE_INLINE_ V &value() { return _data.value; }
		_FORCE_INLINE_ const V &value() const { return _data.value; }
		_FORCE_INLINE_ V &get() { return _data.value; }
		_FORCE_INLINE_ const V &get() const { return _data.value; }
		_FORCE_INLINE_ KeyValue<K, V> &key_value() { return _data; }
		_FORCE_INLINE_ const KeyValue<K, V> &key_value() const { return _data; }
		/// What iteration yields: the key/value pair.
		_FORCE_INLINE_ KeyValue<K, V> &iteration_value() { return _data; }
		_FORCE_INLINE_ const KeyValue<K, V> &iteration_value() const { return _data; }
	};
};

/// Ordered map over a red-black tree (see the file comment).
template <typename K, typename V, typename C = _DefaultComparator<K>>
class RBMap : public RBKeyedTree<typename RBMapElement<K, V>::Type, K, C> {
public:
	/// One entry: the key/value pair and the in-order links.
	using Element = typename RBMapElement<K, V>::Type;

private:
	using Tree = RBKeyedTree<Element, K, C>;
	using Tree::_data;
	using Tree::_find;
	using Tree::_find_closest;

	Element *_insert(const K &p_key, const V &p_value) {
		RBNode *parent = nullptr;
		Element *existing = Tree::_find_for_insert(p_key, parent);
		if (existing != nullptr) {
			existing->_data.value = p_value;
			return existing;
		}
		Element *new_node = memnew(Element(p_key, p_value));
		Tree::_link_new(new_node, parent);
		return new_node;
	}

	void _copy_from(const RBMap &p_map) {
		Tree::clear();
		for (const Element *e = p_map.front(); e != nullptr; e = e->next()) {
			insert(e->key(), e->value());
		}
	}

public:
	using Tree::erase;
	using Tree::front;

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

	/// Walks the entries in ascending key order.
	using Iterator = RBTreeIterator<Element *, KeyValue<K, V> &>;
	/// Read-only form of `Iterator`.
	using ConstIterator = RBTreeIterator<const Element *, const KeyValue<K, V> &>;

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
	RBMap(RBMap &&p_map) noexcept { Tree::_take_from(p_map); }
	void operator=(const RBMap &p_map) {
		if (this != &p_map) {
			_copy_from(p_map);
		}
	}
	void operator=(RBMap &&p_map) noexcept {
		if (this != &p_map) {
			Tree::clear();
			Tree::_take_from(p_map);
		}
	}
	~RBMap() { Tree::clear(); }
};
