#pragma once

// `RBSet<T>`: keys ordered in a red-black tree; the key-only twin of `RBMap`
// (see rb_tree.h). Each key is its own node and never moves while in the set.
//
// Not synchronised: the owner serialises access.

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/rb_keyed_tree.h"
#include "core/templates/sort_array.h"

#include <initializer_list>

/// The node of `RBSet<T>`: one key and its in-order links.
template <typename T>
struct RBSetElement {
	class Type : private RBNode {
		template <typename, typename>
		friend class RBSet;
		template <typename, typename, typename>
		friend class RBKeyedTree;
		T value;

		explicit Type(const T &p_value) :
				value(p_value) {}

		static Type *from(RBNode *p_node) { return static_cast<Type *>(p_node); }
		const T &sort_key() const { return value; }

	public:
		/// The next larger key, or null.
		_FORCE_INLINE_ Type *next() const { return _next ? from(_next) : nullptr; }
		/// The next smaller key, or null.
		_FORCE_INLINE_ Type *prev() const { return _prev ? from(_prev) : nullptr; }
		_FORCE_INLINE_ const T &get() const { return value; }
		/// What iteration yields: the key.
		_FORCE_INLINE_ const T &iteration_value() const { return value; }
	};
};

/// Ordered set over a red-black tree (see the file comment).
template <typename T, typename C = _DefaultComparator<T>>
class RBSet : public RBKeyedTree<typename RBSetElement<T>::Type, T, C> {
public:
	/// One key and its in-order links.
	using Element = typename RBSetElement<T>::Type;

private:
	using Tree = RBKeyedTree<Element, T, C>;
	using Tree::_find;

	void _copy_from(const RBSet &p_set) {
		Tree::clear();
		for (const Element *e = p_set.front(); e != nullptr; e = e->next()) {
			insert(e->get());
		}
	}

public:
	using Tree::front;

	/// The element of `p_value`, or null.
	_FORCE_INLINE_ Element *find(const T &p_value) const { return _find(p_value); }
	/// True when `p_value` is present.
	_FORCE_INLINE_ bool has(const T &p_value) const { return _find(p_value) != nullptr; }

	/// The smallest key not below `p_value`, or null.
	Element *lower_bound(const T &p_value) const { return Tree::_lower_bound(p_value); }

	/// Inserts `p_value` when absent; the element holding it.
	Element *insert(const T &p_value) {
		RBNode *parent = nullptr;
		Element *existing = Tree::_find_for_insert(p_value, parent);
		if (existing != nullptr) {
			return existing;
		}
		Element *new_node = memnew(Element(p_value));
		Tree::_link_new(new_node, parent);
		return new_node;
	}

	/// Walks the keys in ascending order.
	using Iterator = RBTreeIterator<Element *, const T &>;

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
	RBSet(RBSet &&p_set) noexcept { Tree::_take_from(p_set); }
	void operator=(const RBSet &p_set) {
		if (this != &p_set) {
			_copy_from(p_set);
		}
	}
	void operator=(RBSet &&p_set) noexcept {
		if (this != &p_set) {
			Tree::clear();
			Tree::_take_from(p_set);
		}
	}
	~RBSet() { Tree::clear(); }
};
