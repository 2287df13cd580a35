#pragma once

// The red-black tree under `RBMap` and `RBSet`.
//
// Classic red-black rebalancing with three details of the engine's own: a
// dummy root (a bare node whose `left` holds the real tree, created by the
// first insertion and freed with the last entry), one global black sentinel
// standing for every leaf of every tree of the program, and in-order `_next`
// and `_prev` links threaded through every node for ordered walks.
//
// The sentinel is shared by all trees on all threads, so the algorithms here
// only ever read it: deletion rebalances from the removed node's sibling
// instead of parking a parent pointer on the sentinel.
//
// Not synchronised: each tree's owner serialises access to it.

#include "core/typedefs.h"

/// Links and colour of one tree node; the entry itself lives in the derived node of `RBMap` or `RBSet`.
struct RBNode {
	static constexpr int32_t RED = 0;
	static constexpr int32_t BLACK = 1;

	int32_t color = RED;
	RBNode *right = nullptr;
	RBNode *left = nullptr;
	RBNode *parent = nullptr;
	/// In-order successor, null for the last entry.
	RBNode *_next = nullptr;
	/// In-order predecessor, null for the first entry.
	RBNode *_prev = nullptr;
};

/// The black leaf sentinel shared by every tree (its links point to itself). Never written.
extern RBNode rb_tree_sentinel;

/// Tree structure shared by `RBMap` and `RBSet`: everything except key order and entry storage.
class RBTreeBase {
protected:
	static constexpr int32_t RED = RBNode::RED;
	static constexpr int32_t BLACK = RBNode::BLACK;

	/// The tree header.
	struct _Data {
		/// The dummy root; null while the tree has no entries.
		RBNode *_root = nullptr;
		/// The shared sentinel.
		RBNode *_nil = &rb_tree_sentinel;
		/// Number of entries.
		int size_cache = 0;
	};
	_Data _data;

	/// Colours `p_node`, refusing to colour the sentinel red.
	void _set_color(RBNode *p_node, int32_t p_color);
	void _rotate_left(RBNode *p_node);
	void _rotate_right(RBNode *p_node);
	/// In-order neighbours found by walking the tree (null past either end).
	RBNode *_successor(RBNode *p_node) const;
	RBNode *_predecessor(RBNode *p_node) const;

	/// Creates the dummy root when there is none.
	void _create_root();
	/// Frees the dummy root (the tree must have no entries left).
	void _free_root();

	/// Hangs the new node `p_node` under `p_parent` (the dummy root for an empty
	/// tree) on the given side, threads it, counts it and rebalances.
	void _attach_new_node(RBNode *p_parent, RBNode *p_node, bool p_as_left);
	/// Takes `p_node` out of the tree and the thread and uncounts it; the
	/// caller frees it (and then the dummy root when the count reached 0).
	/// False when the tree structure is broken (reported) and nothing was unlinked.
	bool _erase(RBNode *p_node);

	/// The leftmost real node, or null.
	RBNode *_front() const;
	/// The rightmost real node, or null.
	RBNode *_back() const;

	/// Structure check for tests: black root, no red node with a red child,
	/// equal black height on every path, threads in order, black sentinel.
	bool _is_valid() const;

private:
	void _insert_rb_fix(RBNode *p_new_node);
	void _erase_fix_rb(RBNode *p_sibling);
	int _black_height(const RBNode *p_node, bool &r_ok) const;
};
