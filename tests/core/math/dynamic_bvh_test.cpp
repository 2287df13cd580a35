#include "core/math/dynamic_bvh.h"
#include "core/math/random_pcg.h"
#include "core/error_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

AABB box(real_t p_x, real_t p_y, real_t p_z, real_t p_size = 1.0f) {
	return AABB(Vector3(p_x, p_y, p_z), Vector3(p_size, p_size, p_size));
}

void *tag(intptr_t p_value) {
	return reinterpret_cast<void *>(p_value);
}

/// Checks parent links and that every internal box is exactly the merge of its children; returns the leaf count.
int check_tree(const DynamicBVH::Node *p_node, const DynamicBVH::Node *p_parent) {
	EXPECT_EQ(p_node->parent, p_parent);
	if (p_node->is_leaf()) {
		return 1;
	}
	EXPECT_EQ(p_node->box, DynamicBVH::NodeBox::merge(p_node->children[0]->box, p_node->children[1]->box));
	return check_tree(p_node->children[0], p_node) + check_tree(p_node->children[1], p_node);
}

void check_tree(const DynamicBVH &p_tree) {
	if (p_tree.get_root() == nullptr) {
		EXPECT_EQ(p_tree.get_leaf_count(), 0);
		return;
	}
	EXPECT_EQ(check_tree(p_tree.get_root(), nullptr), p_tree.get_leaf_count());
	// n leaves need n - 1 internal nodes.
	EXPECT_EQ(p_tree.get_used_node_count(), uint32_t(2 * p_tree.get_leaf_count() - 1));
}

std::vector<intptr_t> query_box(const DynamicBVH &p_tree, const AABB &p_box) {
	std::vector<intptr_t> hits;
	p_tree.aabb_query(p_box, [&](void *p_data) {
		hits.push_back(reinterpret_cast<intptr_t>(p_data));
		return false;
	});
	std::sort(hits.begin(), hits.end());
	return hits;
}

} // namespace

TEST(DynamicBVHTest, FirstInsertsShapeTheRoot) {
	DynamicBVH tree;
	const DynamicBVH::ID a = tree.insert(box(0, 0, 0), tag(1));
	EXPECT_EQ(tree.get_root(), a.node);
	EXPECT_EQ(a.node->parent, nullptr);
	const DynamicBVH::ID b = tree.insert(box(5, 0, 0), tag(2));
	const DynamicBVH::Node *root = tree.get_root();
	ASSERT_TRUE(root->is_internal());
	EXPECT_EQ(root->children[0], a.node);
	EXPECT_EQ(root->children[1], b.node);
	EXPECT_EQ(root->box.min, Vector3(0, 0, 0));
	EXPECT_EQ(root->box.max, Vector3(6, 1, 1));
	EXPECT_EQ(tree.get_leaf_count(), 2);
}

TEST(DynamicBVHTest, EqualProximityDescendsRight) {
	DynamicBVH tree;
	const DynamicBVH::ID a = tree.insert(box(-2, 0, 0), tag(1));
	const DynamicBVH::ID b = tree.insert(box(2, 0, 0), tag(2));
	// Equidistant from both children: lands beside children[1].
	const DynamicBVH::ID c = tree.insert(box(0, 0, 0), tag(3));
	const DynamicBVH::Node *root = tree.get_root();
	EXPECT_EQ(root->children[0], a.node);
	EXPECT_EQ(root->children[1], c.node->parent);
	EXPECT_EQ(c.node->parent->children[0], b.node);
	check_tree(tree);
}

TEST(DynamicBVHTest, UpdateRules) {
	DynamicBVH tree;
	const DynamicBVH::ID a = tree.insert(box(0, 0, 0), tag(1));
	EXPECT_FALSE(tree.update(a, box(0, 0, 0)));
	EXPECT_FALSE(tree.update(a, box(0.000001f, 0, 0)));
	EXPECT_TRUE(tree.update(a, box(3, 0, 0)));
	EXPECT_EQ(tree.get_root(), a.node);
	EXPECT_EQ(a.node->box.min, Vector3(3, 0, 0));

	ErrorCapture capture;
	EXPECT_FALSE(tree.update(DynamicBVH::ID(), box(1, 1, 1)));
	EXPECT_TRUE(capture.has("Condition \"!p_id.is_valid()\" is true. Returning: false"));
}

TEST(DynamicBVHTest, RemoveEdgeCases) {
	DynamicBVH tree;
	const DynamicBVH::ID only = tree.insert(box(0, 0, 0), tag(1));
	tree.remove(only);
	EXPECT_EQ(tree.get_root(), nullptr);
	EXPECT_EQ(tree.get_leaf_count(), 0);
	EXPECT_EQ(tree.get_used_node_count(), 0u);

	const DynamicBVH::ID a = tree.insert(box(0, 0, 0), tag(1));
	const DynamicBVH::ID b = tree.insert(box(4, 0, 0), tag(2));
	tree.remove(a);
	EXPECT_EQ(tree.get_root(), b.node);
	EXPECT_EQ(b.node->parent, nullptr);
	EXPECT_EQ(tree.get_used_node_count(), 1u); // The former parent went back to the pool.

	ErrorCapture capture;
	tree.remove(DynamicBVH::ID());
	EXPECT_TRUE(capture.has("Condition \"!p_id.is_valid()\" is true."));
	EXPECT_EQ(tree.get_leaf_count(), 1);
	tree.clear();
}

TEST(DynamicBVHTest, RemoveInsideSiblingStopsRefitAtFirstAncestor) {
	DynamicBVH tree;
	tree.insert(box(0, 0, 0, 10), tag(1));
	const DynamicBVH::ID far = tree.insert(box(100, 0, 0), tag(2));
	const DynamicBVH::ID inner = tree.insert(box(1, 1, 1), tag(3)); // Lands beside the big box.
	ASSERT_EQ(inner.node->parent->parent, tree.get_root());
	const DynamicBVH::NodeBox root_before = tree.get_root()->box;
	tree.remove(inner);
	EXPECT_EQ(tree.get_root()->box, root_before);
	check_tree(tree);
	tree.remove(far);
	check_tree(tree);
}

TEST(DynamicBVHTest, RandomInsertUpdateRemoveKeepsInvariantsAndQueries) {
	DynamicBVH tree;
	RandomPCG rng(7);
	std::vector<DynamicBVH::ID> ids;
	std::vector<AABB> boxes;
	for (int i = 0; i < 300; i++) {
		boxes.push_back(box(rng.randf() * 100, rng.randf() * 100, rng.randf() * 100, 0.5f + rng.randf() * 3));
		ids.push_back(tree.insert(boxes.back(), tag(i)));
	}
	check_tree(tree);
	for (int i = 0; i < 300; i += 3) {
		boxes[i] = box(rng.randf() * 100, rng.randf() * 100, rng.randf() * 100, 1.0f);
		EXPECT_TRUE(tree.update(ids[i], boxes[i]));
	}
	check_tree(tree);
	tree.optimize_incremental(50);
	check_tree(tree);
	for (int i = 1; i < 300; i += 4) {
		tree.remove(ids[i]);
		ids[i] = DynamicBVH::ID();
	}
	check_tree(tree);

	const AABB probe(Vector3(20, 20, 20), Vector3(40, 40, 40));
	std::vector<intptr_t> expected;
	for (int i = 0; i < 300; i++) {
		if (ids[i].is_valid() && DynamicBVH::NodeBox(boxes[i]).intersects(DynamicBVH::NodeBox(probe))) {
			expected.push_back(i);
		}
	}
	EXPECT_EQ(query_box(tree, probe), expected);

	// Segment query against a brute-force slab test.
	const Vector3 from(-5, 50, 50), to(105, 40, 60);
	std::vector<intptr_t> ray_hits, ray_expected;
	tree.ray_query(from, to, [&](void *p_data) {
		ray_hits.push_back(reinterpret_cast<intptr_t>(p_data));
		return false;
	});
	for (int i = 0; i < 300; i++) {
		if (ids[i].is_valid() && boxes[i].intersects_segment(from, to)) {
			ray_expected.push_back(i);
		}
	}
	std::sort(ray_hits.begin(), ray_hits.end());
	EXPECT_EQ(ray_hits, ray_expected);

	// Convex query with the six planes of the probe box.
	const Plane planes[6] = { Plane(Vector3(1, 0, 0), 60), Plane(Vector3(-1, 0, 0), -20), Plane(Vector3(0, 1, 0), 60),
		Plane(Vector3(0, -1, 0), -20), Plane(Vector3(0, 0, 1), 60), Plane(Vector3(0, 0, -1), -20) };
	std::vector<intptr_t> convex_hits;
	tree.convex_query(planes, 6, [&](void *p_data) {
		convex_hits.push_back(reinterpret_cast<intptr_t>(p_data));
		return false;
	});
	std::sort(convex_hits.begin(), convex_hits.end());
	EXPECT_EQ(convex_hits, expected);

	// A query callback that returns true stops the walk.
	int calls = 0;
	tree.aabb_query(AABB(Vector3(-1000, -1000, -1000), Vector3(3000, 3000, 3000)), [&](void *) {
		calls++;
		return true;
	});
	EXPECT_EQ(calls, 1);
}

TEST(DynamicBVHTest, OptimizeAndClear) {
	DynamicBVH tree;
	tree.optimize_incremental(-1); // Empty: nothing to do.
	for (int i = 0; i < 10; i++) {
		tree.insert(box(real_t(i), 0, 0), tag(i));
	}
	tree.optimize_incremental(25); // More passes than leaves.
	check_tree(tree);
	EXPECT_EQ(tree.get_leaf_count(), 10);
	tree.clear();
	EXPECT_EQ(tree.get_root(), nullptr);
	EXPECT_EQ(tree.get_leaf_count(), 0);
	EXPECT_EQ(tree.get_used_node_count(), 0u);
	tree.optimize_incremental(-1);
	const DynamicBVH::ID fresh = tree.insert(box(0, 0, 0), tag(1));
	EXPECT_EQ(tree.get_root(), fresh.node);
}
