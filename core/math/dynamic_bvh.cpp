#include "core/math/dynamic_bvh.h"

#include "core/error/error_macros.h"

int DynamicBVH::Node::get_index_in_parent() const {
	ERR_FAIL_NULL_V(parent, 0);
	return (parent->children[1] == this) ? 1 : 0;
}

DynamicBVH::Node *DynamicBVH::_create_node(Node *p_parent, void *p_data) {
	Node *node = node_pool.alloc();
	node->parent = p_parent;
	node->children[0] = nullptr;
	node->children[1] = nullptr;
	node->data = p_data;
	return node;
}

DynamicBVH::Node *DynamicBVH::_create_node_with_volume(Node *p_parent, const NodeBox &p_box, void *p_data) {
	Node *node = _create_node(p_parent, p_data);
	node->box = p_box;
	return node;
}

void DynamicBVH::_delete_node(Node *p_node) {
	node_pool.free(p_node);
}

void DynamicBVH::_recurse_delete_node(Node *p_node) {
	if (!p_node->is_leaf()) {
		_recurse_delete_node(p_node->children[0]);
		_recurse_delete_node(p_node->children[1]);
	}
	if (p_node == root) {
		root = nullptr;
	}
	_delete_node(p_node);
}

void DynamicBVH::_insert_leaf(Node *p_root, Node *p_leaf) {
	if (root == nullptr) {
		root = p_leaf;
		p_leaf->parent = nullptr;
		return;
	}
	if (!p_root->is_leaf()) {
		do {
			const real_t p0 = p_leaf->box.get_proximity_to(p_root->children[0]->box);
			const real_t p1 = p_leaf->box.get_proximity_to(p_root->children[1]->box);
			p_root = p_root->children[p0 < p1 ? 0 : 1];
		} while (!p_root->is_leaf());
	}
	Node *prev = p_root->parent;
	Node *node = _create_node_with_volume(prev, NodeBox::merge(p_leaf->box, p_root->box), nullptr);
	node->children[0] = p_root;
	p_root->parent = node;
	node->children[1] = p_leaf;
	p_leaf->parent = node;
	if (prev == nullptr) {
		root = node;
		return;
	}
	prev->children[p_root == prev->children[1] ? 1 : 0] = node;
	// Refit upwards until a box already holds the one below it.
	do {
		if (prev->box.contains(node->box)) {
			break;
		}
		prev->box = NodeBox::merge(prev->children[0]->box, prev->children[1]->box);
		node = prev;
	} while ((prev = node->parent) != nullptr);
}

DynamicBVH::Node *DynamicBVH::_remove_leaf(Node *p_leaf) {
	if (p_leaf == root) {
		root = nullptr;
		return nullptr;
	}
	Node *parent = p_leaf->parent;
	Node *prev = parent->parent;
	Node *sibling = parent->children[1 - p_leaf->get_index_in_parent()];
	if (prev != nullptr) {
		prev->children[parent->get_index_in_parent()] = sibling;
		sibling->parent = prev;
		_delete_node(parent);
		// Refit upwards until a box stops changing.
		while (prev != nullptr) {
			const NodeBox old_box = prev->box;
			prev->box = NodeBox::merge(prev->children[0]->box, prev->children[1]->box);
			if (old_box != prev->box) {
				prev = prev->parent;
			} else {
				break;
			}
		}
		return prev ? prev : root;
	}
	root = sibling;
	sibling->parent = nullptr;
	_delete_node(parent);
	return root;
}

DynamicBVH::ID DynamicBVH::insert(const AABB &p_box, void *p_userdata) {
	Node *leaf = _create_node_with_volume(nullptr, NodeBox(p_box), p_userdata);
	_insert_leaf(root, leaf);
	leaf_count++;
	ID id;
	id.node = leaf;
	return id;
}

bool DynamicBVH::update(const ID &p_id, const AABB &p_box) {
	ERR_FAIL_COND_V(!p_id.is_valid(), false);
	Node *leaf = p_id.node;
	const NodeBox volume(p_box);
	if (leaf->box.min.is_equal_approx(volume.min) && leaf->box.max.is_equal_approx(volume.max)) {
		return false;
	}
	Node *base = _remove_leaf(leaf);
	if (base != nullptr) {
		if (lookahead >= 0) {
			for (int i = 0; i < lookahead && base->parent != nullptr; i++) {
				base = base->parent;
			}
		} else {
			base = root;
		}
	}
	leaf->box = volume;
	_insert_leaf(base, leaf);
	return true;
}

void DynamicBVH::remove(const ID &p_id) {
	ERR_FAIL_COND(!p_id.is_valid());
	Node *leaf = p_id.node;
	_remove_leaf(leaf);
	_delete_node(leaf);
	leaf_count--;
}

DynamicBVH::Node *DynamicBVH::_node_sort(Node *p_n, Node *&r_root) {
	Node *p = p_n->parent;
	if (p != nullptr && p > p_n) {
		const int i = p_n->get_index_in_parent();
		const int j = 1 - i;
		Node *s = p->children[j];
		Node *q = p->parent;
		if (q != nullptr) {
			q->children[p->get_index_in_parent()] = p_n;
		} else {
			r_root = p_n;
		}
		s->parent = p_n;
		p->parent = p_n;
		p_n->parent = q;
		p->children[0] = p_n->children[0];
		p->children[1] = p_n->children[1];
		p_n->children[0]->parent = p;
		p_n->children[1]->parent = p;
		p_n->children[i] = p;
		p_n->children[j] = s;
		const NodeBox t = p->box;
		p->box = p_n->box;
		p_n->box = t;
		return p;
	}
	return p_n;
}

void DynamicBVH::optimize_incremental(int p_passes) {
	if (p_passes < 0) {
		p_passes = leaf_count;
	}
	if (root != nullptr && p_passes > 0) {
		do {
			Node *node = root;
			unsigned bit = 0;
			while (node->is_internal()) {
				node = _node_sort(node, root)->children[(path_bits >> bit) & 1];
				bit = (bit + 1) & (sizeof(unsigned) * 8 - 1);
			}
			_remove_leaf(node);
			_insert_leaf(root, node);
			++path_bits;
		} while (--p_passes && root != nullptr);
	}
}

void DynamicBVH::clear() {
	if (root != nullptr) {
		_recurse_delete_node(root);
	}
	lookahead = -1;
	path_bits = 0;
	leaf_count = 0;
}

bool DynamicBVH::_segment_hits_box(const Vector3 &p_from, const Vector3 &p_to, const NodeBox &p_box) {
	// Slab test over the segment's parameter range [0, 1].
	real_t lo = 0.0f;
	real_t hi = 1.0f;
	for (int axis = 0; axis < 3; axis++) {
		const real_t f = p_from[axis];
		const real_t d = p_to[axis] - f;
		if (d == 0.0f) {
			if (f < p_box.min[axis] || f > p_box.max[axis]) {
				return false;
			}
			continue;
		}
		real_t t0 = (p_box.min[axis] - f) / d;
		real_t t1 = (p_box.max[axis] - f) / d;
		if (t0 > t1) {
			const real_t t = t0;
			t0 = t1;
			t1 = t;
		}
		lo = t0 > lo ? t0 : lo;
		hi = t1 < hi ? t1 : hi;
		if (lo > hi) {
			return false;
		}
	}
	return true;
}

bool DynamicBVH::_box_inside_planes(const NodeBox &p_box, const Plane *p_planes, int p_plane_count) {
	for (int i = 0; i < p_plane_count; i++) {
		const Plane &p = p_planes[i];
		// The box corner furthest against the normal: when even it is above the plane, the box is outside.
		const Vector3 nearest(p.normal.x >= 0.0f ? p_box.min.x : p_box.max.x, p.normal.y >= 0.0f ? p_box.min.y : p_box.max.y,
				p.normal.z >= 0.0f ? p_box.min.z : p_box.max.z);
		if (p.normal.dot(nearest) - p.d > 0.0f) {
			return false;
		}
	}
	return true;
}
