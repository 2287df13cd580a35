#pragma once

// `DynamicBVH`: an incrementally updated binary tree of axis-aligned boxes.
//
// Each leaf holds one box and an opaque user pointer; each internal node the
// union of its two children's boxes. Insertion descends towards the nearer
// child (Manhattan distance of the doubled centres); removal lets the sibling
// take the parent's place and refits upwards only while boxes change.
// Nodes come from a pool, so a steady state allocates nothing.
//
// No locking: the owner serialises every call on one tree.

#include "core/math/aabb.h"
#include "core/math/plane.h"
#include "core/math/vector3.h"
#include "core/templates/local_vector.h"
#include "core/templates/paged_allocator.h"

/// Incremental bounding-volume tree over boxes with user pointers.
class DynamicBVH {
public:
	/// The box of a node: lower and upper corners.
	struct NodeBox {
		Vector3 min;
		Vector3 max;

		NodeBox() = default;
		/// From an AABB: min = position, max = position + size (negative sizes are kept as they are).
		explicit NodeBox(const AABB &p_box) :
				min(p_box.position), max(p_box.position + p_box.size) {}

		/// Manhattan distance of the doubled centres.
		real_t get_proximity_to(const NodeBox &p_b) const {
			const Vector3 d = (min + max) - (p_b.min + p_b.max);
			return Math::abs(d.x) + Math::abs(d.y) + Math::abs(d.z);
		}
		bool contains(const NodeBox &p_inner) const {
			return min.x <= p_inner.min.x && min.y <= p_inner.min.y && min.z <= p_inner.min.z &&
					max.x >= p_inner.max.x && max.y >= p_inner.max.y && max.z >= p_inner.max.z;
		}
		static NodeBox merge(const NodeBox &p_a, const NodeBox &p_b) {
			NodeBox r;
			for (int i = 0; i < 3; i++) {
				r.min[i] = p_a.min[i] < p_b.min[i] ? p_a.min[i] : p_b.min[i];
				r.max[i] = p_a.max[i] > p_b.max[i] ? p_a.max[i] : p_b.max[i];
			}
			return r;
		}
		/// Exact comparison of all six floats.
		bool operator!=(const NodeBox &p_b) const { return min != p_b.min || max != p_b.max; }
		bool operator==(const NodeBox &p_b) const { return !(*this != p_b); }
		bool intersects(const NodeBox &p_b) const {
			return min.x <= p_b.max.x && max.x >= p_b.min.x && min.y <= p_b.max.y && max.y >= p_b.min.y &&
					min.z <= p_b.max.z && max.z >= p_b.min.z;
		}
	};

	/// A tree node (48 bytes). A leaf is a node whose `children[1]` is null; its user pointer shares `children[0]`.
	struct Node {
		NodeBox box;
		Node *parent = nullptr;
		union {
			Node *children[2];
			void *data;
		};

		Node() :
				children{ nullptr, nullptr } {}
		bool is_leaf() const { return children[1] == nullptr; }
		bool is_internal() const { return !is_leaf(); }
		/// 1 when this node is its parent's `children[1]`, else 0. Reports and gives 0 without a parent.
		int get_index_in_parent() const;
	};

	/// Handle of one leaf, valid from `insert` until the leaf is removed or the tree cleared.
	struct ID {
		Node *node = nullptr;
		bool is_valid() const { return node != nullptr; }
		bool operator==(const ID &p_b) const { return node == p_b.node; }
	};
	using LeafHandle = ID;

	/// Adds a leaf with `p_box` and `p_userdata` and returns its handle.
	ID insert(const AABB &p_box, void *p_userdata);
	/// Moves a leaf; false when the box is approximately unchanged or the handle is invalid.
	bool update(const ID &p_id, const AABB &p_box);
	/// Removes a leaf; the handle must not be used afterwards.
	void remove(const ID &p_id);
	/// Re-inserts up to `p_passes` leaves along a rotating path; negative means one pass per leaf.
	void optimize_incremental(int p_passes);
	/// Deletes every node.
	void clear();

	bool is_empty() const { return root == nullptr; }
	int get_leaf_count() const { return leaf_count; }
	const Node *get_root() const { return root; }
	/// Nodes currently taken from the pool (leaves and internal nodes).
	uint32_t get_used_node_count() const { return node_pool.get_used_count(); }

	/// Calls `p_result(userdata)` for every leaf whose box touches `p_box`; stops when it returns true.
	template <typename F>
	void aabb_query(const AABB &p_box, F &&p_result) const;
	/// Calls `p_result(userdata)` for every leaf whose box the segment `p_from`–`p_to` crosses.
	template <typename F>
	void ray_query(const Vector3 &p_from, const Vector3 &p_to, F &&p_result) const;
	/// Calls `p_result(userdata)` for every leaf whose box is not wholly outside one of the planes (normals out).
	template <typename F>
	void convex_query(const Plane *p_planes, int p_plane_count, F &&p_result) const;

	DynamicBVH() = default;
	DynamicBVH(const DynamicBVH &) = delete;
	DynamicBVH &operator=(const DynamicBVH &) = delete;
	~DynamicBVH() { clear(); }

private:
	PagedAllocator<Node> node_pool;
	Node *root = nullptr;
	int lookahead = -1;
	int leaf_count = 0;
	uint32_t path_bits = 0;

	Node *_create_node(Node *p_parent, void *p_data);
	Node *_create_node_with_volume(Node *p_parent, const NodeBox &p_box, void *p_data);
	void _delete_node(Node *p_node);
	void _recurse_delete_node(Node *p_node);
	void _insert_leaf(Node *p_root, Node *p_leaf);
	Node *_remove_leaf(Node *p_leaf);
	Node *_node_sort(Node *p_n, Node *&r_root);

	static bool _segment_hits_box(const Vector3 &p_from, const Vector3 &p_to, const NodeBox &p_box);
	static bool _box_inside_planes(const NodeBox &p_box, const Plane *p_planes, int p_plane_count);

	/// Depth-first walk; `p_test(box)` decides whether to enter a node, `p_result(data)` returns true to stop.
	template <typename Test, typename F>
	void _walk(Test &&p_test, F &&p_result) const;
};

template <typename Test, typename F>
void DynamicBVH::_walk(Test &&p_test, F &&p_result) const {
	if (root == nullptr) {
		return;
	}
	// A fixed stack covers any reasonably balanced tree; deeper ones move to the heap.
	constexpr uint32_t FIXED = 128;
	const Node *fixed[FIXED];
	LocalVector<const Node *> heap;
	const Node **stack = fixed;
	uint32_t capacity = FIXED;
	uint32_t depth = 0;
	stack[depth++] = root;
	while (depth > 0) {
		const Node *n = stack[--depth];
		if (!p_test(n->box)) {
			continue;
		}
		if (n->is_leaf()) {
			if (p_result(n->data)) {
				return;
			}
			continue;
		}
		if (depth + 2 > capacity) {
			const bool first_spill = heap.is_empty();
			heap.resize(capacity * 2);
			if (first_spill) {
				for (uint32_t i = 0; i < depth; i++) {
					heap[i] = fixed[i];
				}
			}
			stack = heap.ptr();
			capacity *= 2;
		}
		stack[depth++] = n->children[1];
		stack[depth++] = n->children[0]; // Visited first.
	}
}

template <typename F>
void DynamicBVH::aabb_query(const AABB &p_box, F &&p_result) const {
	const NodeBox volume(p_box);
	_walk([&](const NodeBox &p_node_box) { return p_node_box.intersects(volume); }, p_result);
}

template <typename F>
void DynamicBVH::ray_query(const Vector3 &p_from, const Vector3 &p_to, F &&p_result) const {
	_walk([&](const NodeBox &p_node_box) { return _segment_hits_box(p_from, p_to, p_node_box); }, p_result);
}

template <typename F>
void DynamicBVH::convex_query(const Plane *p_planes, int p_plane_count, F &&p_result) const {
	_walk([&](const NodeBox &p_node_box) { return _box_inside_planes(p_node_box, p_planes, p_plane_count); }, p_result);
}
