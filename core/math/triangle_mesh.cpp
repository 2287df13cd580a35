#include "core/math/triangle_mesh.h"

#include "core/error/error_macros.h"
#include "core/templates/hash_map.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/local_vector.h"
#include "core/templates/sort_array_nth_element.h"

#include <cmath>

namespace {

/// Welding key rules: equal when every component is equal or both are NaN.
struct VertexHasher {
	static _FORCE_INLINE_ uint32_t hash(const Vector3 &p_v) {
		uint32_t h = hash_murmur3_one_float(p_v.x);
		h = hash_murmur3_one_float(p_v.y, h);
		h = hash_murmur3_one_float(p_v.z, h);
		return hash_fmix32(h);
	}
};

struct VertexComparator {
	static _FORCE_INLINE_ bool compare(const Vector3 &p_a, const Vector3 &p_b) {
		for (int i = 0; i < 3; i++) {
			if (!(p_a[i] == p_b[i] || (std::isnan(p_a[i]) && std::isnan(p_b[i])))) {
				return false;
			}
		}
		return true;
	}
};

/// Orders node pointers by one coordinate of their centers.
struct CenterComparator {
	int axis = 0;
	_FORCE_INLINE_ bool operator()(const TriangleMesh::BVH *p_a, const TriangleMesh::BVH *p_b) const {
		return p_a->center[axis] < p_b->center[axis];
	}
};

/// Snaps a coordinate to the 0.0001 grid in double precision.
_FORCE_INLINE_ real_t snap(real_t p_value) {
	constexpr double STEP = 9.999999747378752e-05; // The float nearest 0.0001.
	return real_t(std::floor(double(p_value) / STEP + 0.5) * STEP);
}

_FORCE_INLINE_ Vector3 face_normal(const Vector3 &p_a, const Vector3 &p_b, const Vector3 &p_c) {
	return (p_a - p_c).cross(p_a - p_b).normalized();
}

struct Builder {
	TriangleMesh::BVH **pointers = nullptr;
	TriangleMesh::BVH *nodes = nullptr;
	int32_t allocated = 0;
	int32_t max_depth = 0;

	int32_t build(int32_t p_from, int32_t p_size, int32_t p_depth) {
		if (p_depth > max_depth) {
			max_depth = p_depth;
		}
		if (p_size == 1) {
			return int32_t(pointers[p_from] - nodes);
		} else if (p_size == 0) {
			return -1;
		}
		AABB box = pointers[p_from]->aabb;
		for (int32_t i = 1; i < p_size; i++) {
			box.merge_with(pointers[p_from + i]->aabb);
		}
		int axis = 0;
		if (box.size.y > box.size.x && box.size.z <= box.size.y) {
			axis = 1;
		} else if (box.size.z > (box.size.x > box.size.y ? box.size.x : box.size.y)) {
			axis = 2;
		}
		SortArray<TriangleMesh::BVH *, CenterComparator> sorter;
		sorter.compare.axis = axis;
		const int32_t mid = p_size / 2;
		sort_array_nth_element(sorter, p_from, int64_t(p_from) + p_size, int64_t(p_from) + mid, pointers);

		const int32_t left = build(p_from, mid, p_depth + 1);
		const int32_t right = build(p_from + mid, p_size - mid, p_depth + 1);

		const int32_t index = allocated++;
		TriangleMesh::BVH &node = nodes[index];
		node.aabb = box;
		node.center = box.position + box.size * 0.5f;
		node.left = left;
		node.right = right;
		node.face_index = -1;
		return index;
	}
};

} // namespace

void TriangleMesh::create(const Vector<Vector3> &p_faces, const Vector<int32_t> &p_surface_indices) {
	valid = false;
	ERR_FAIL_COND(p_surface_indices.size() && p_surface_indices.size() != p_faces.size());
	const int64_t fc = p_faces.size();
	ERR_FAIL_COND(!fc || ((fc % 3) != 0));
	const int32_t tri_count = int32_t(fc / 3);

	triangles.resize(tri_count);
	bvh.resize(int64_t(tri_count) * 3);
	BVH *nodes = bvh.ptrw();
	for (int64_t i = 0; i < int64_t(tri_count) * 3; i++) {
		nodes[i] = BVH();
	}
	Triangle *tris = triangles.ptrw();
	const Vector3 *faces = p_faces.ptr();
	const int32_t *surface_indices = p_surface_indices.ptr();

	HashMap<Vector3, int32_t, VertexHasher, VertexComparator> vertex_map;
	for (int32_t i = 0; i < tri_count; i++) {
		Triangle &t = tris[i];
		Vector3 snapped[3];
		for (int j = 0; j < 3; j++) {
			const Vector3 &v = faces[int64_t(i) * 3 + j];
			snapped[j] = Vector3(snap(v.x), snap(v.y), snap(v.z));
			int32_t index;
			const int32_t *found = vertex_map.getptr(snapped[j]);
			if (found) {
				index = *found;
			} else {
				index = int32_t(vertex_map.size());
				vertex_map.insert(snapped[j], index);
			}
			t.indices[j] = index;
			if (j == 0) {
				nodes[i].aabb = AABB(snapped[0], Vector3());
			} else {
				nodes[i].aabb.expand_to(snapped[j]);
			}
		}
		t.normal = face_normal(snapped[0], snapped[1], snapped[2]);
		// One surface value per face position: a triangle takes the one of its first corner.
		t.surface_index = surface_indices ? surface_indices[int64_t(i) * 3] : 0;
		nodes[i].center = nodes[i].aabb.position + nodes[i].aabb.size * 0.5f;
		nodes[i].left = -1;
		nodes[i].right = -1;
		nodes[i].face_index = i;
	}

	vertices.resize(int64_t(vertex_map.size()));
	Vector3 *verts = vertices.ptrw();
	for (const KeyValue<Vector3, int32_t> &kv : vertex_map) {
		verts[kv.value] = kv.key;
	}

	LocalVector<BVH *> pointers;
	pointers.resize(uint32_t(tri_count));
	for (int32_t i = 0; i < tri_count; i++) {
		pointers[i] = &nodes[i];
	}
	Builder builder;
	builder.pointers = pointers.ptr();
	builder.nodes = nodes;
	builder.allocated = tri_count;
	builder.build(0, tri_count, 1);
	max_depth = builder.max_depth;

	bvh.resize(builder.allocated);
	valid = true;
}

bool TriangleMesh::create_from_faces(const Vector<Vector3> &p_faces) {
	create(p_faces);
	return valid;
}

Vector<Vector3> TriangleMesh::get_faces() const {
	if (!valid) {
		return Vector<Vector3>();
	}
	Vector<Vector3> faces;
	faces.resize(triangles.size() * 3);
	Vector3 *w = faces.ptrw();
	const Vector3 *verts = vertices.ptr();
	for (int64_t i = 0; i < triangles.size(); i++) {
		for (int j = 0; j < 3; j++) {
			w[i * 3 + j] = verts[triangles[i].indices[j]];
		}
	}
	return faces;
}

namespace {

bool ray_hits_box(const AABB &p_box, const Vector3 &p_begin, const Vector3 &p_dir) {
	real_t near = -1e20f;
	real_t far = 1e20f;
	for (int i = 0; i < 3; i++) {
		if (p_dir[i] == 0.0f) {
			if (p_begin[i] < p_box.position[i] || p_begin[i] > p_box.position[i] + p_box.size[i]) {
				return false;
			}
		} else {
			const real_t t1 = (p_box.position[i] - p_begin[i]) / p_dir[i];
			const real_t t2 = (p_box.position[i] + p_box.size[i] - p_begin[i]) / p_dir[i];
			const real_t lo = t1 < t2 ? t1 : t2;
			const real_t hi = t1 < t2 ? t2 : t1;
			near = lo > near ? lo : near;
			far = hi < far ? hi : far;
			if (far < 0.0f || far < near) {
				return false;
			}
		}
	}
	return true;
}

/// Möller–Trumbore; the parameter t along `p_dir` on a hit.
bool triangle_hit(const Vector3 &p_a, const Vector3 &p_b, const Vector3 &p_c, const Vector3 &p_begin, const Vector3 &p_dir, real_t &r_t) {
	const Vector3 e1 = p_b - p_a;
	const Vector3 e2 = p_c - p_a;
	const Vector3 h = p_dir.cross(e2);
	const real_t a = e1.dot(h);
	if (Math::abs(a) < 1e-5f) {
		return false; // Parallel to the plane.
	}
	const real_t f = 1.0f / a;
	const Vector3 s = p_begin - p_a;
	const real_t u = f * s.dot(h);
	if (u < 0.0f || u > 1.0f) {
		return false;
	}
	const Vector3 q = s.cross(e1);
	const real_t v = f * p_dir.dot(q);
	if (v < 0.0f || u + v > 1.0f) {
		return false;
	}
	r_t = f * e2.dot(q);
	return true;
}

} // namespace

template <bool IsRay>
bool TriangleMesh::_intersect(const Vector3 &p_begin, const Vector3 &p_end, const Vector3 &p_dir, real_t p_best, Vector3 &r_point, Vector3 &r_normal,
		int32_t *r_face_index) const {
	if (!valid) {
		return false;
	}
	enum : uint32_t {
		TEST_AABB = 0,
		VISIT_LEFT = 1,
		VISIT_RIGHT = 2,
		VISIT_DONE = 3,
		VISIT_MASK = 0xE0000000u,
		NODE_MASK = 0x1FFFFFFFu,
		STATE_SHIFT = 29,
	};
	const Vector3 key_dir = IsRay ? p_dir : p_dir.normalized();
	const BVH *nodes = bvh.ptr();
	const Triangle *tris = triangles.ptr();
	const Vector3 *verts = vertices.ptr();

	// Depth never exceeds about log2(T) + 2; the fixed stack holds far more than that.
	constexpr int32_t STACK_SIZE = 64;
	ERR_FAIL_COND_V(max_depth > STACK_SIZE, false);
	uint32_t stack[STACK_SIZE];
	int32_t level = 0;
	stack[0] = uint32_t(bvh.size() - 1) | (uint32_t(TEST_AABB) << STATE_SHIFT);

	real_t best = p_best;
	bool hit = false;
	Vector3 hit_point, hit_normal;
	int32_t hit_face = -1;

	while (true) {
		const uint32_t node = stack[level] & NODE_MASK;
		const BVH &b = nodes[node];
		switch (stack[level] >> STATE_SHIFT) {
			case TEST_AABB: {
				const bool box_hit = IsRay ? ray_hits_box(b.aabb, p_begin, p_dir) : b.aabb.intersects_segment(p_begin, p_end);
				if (!box_hit) {
					stack[level] = (uint32_t(VISIT_DONE) << STATE_SHIFT) | node;
				} else if (b.face_index >= 0) {
					const Triangle &t = tris[b.face_index];
					real_t param;
					if (triangle_hit(verts[t.indices[0]], verts[t.indices[1]], verts[t.indices[2]], p_begin, p_dir, param) &&
							(IsRay ? param > 1e-5f : (param > 1e-5f && param <= 1.0f))) {
						const Vector3 point = p_begin + p_dir * param;
						const real_t key = key_dir.dot(point);
						if (key < best) {
							best = key;
							hit = true;
							hit_point = point;
							hit_normal = face_normal(verts[t.indices[0]], verts[t.indices[1]], verts[t.indices[2]]);
							hit_face = b.face_index;
						}
					}
					stack[level] = (uint32_t(VISIT_DONE) << STATE_SHIFT) | node;
				} else {
					stack[level] = (uint32_t(VISIT_LEFT) << STATE_SHIFT) | node;
				}
				continue;
			}
			case VISIT_LEFT: {
				stack[level] = (uint32_t(VISIT_RIGHT) << STATE_SHIFT) | node;
				level++;
				stack[level] = uint32_t(b.left) | (uint32_t(TEST_AABB) << STATE_SHIFT);
				continue;
			}
			case VISIT_RIGHT: {
				stack[level] = (uint32_t(VISIT_DONE) << STATE_SHIFT) | node;
				level++;
				stack[level] = uint32_t(b.right) | (uint32_t(TEST_AABB) << STATE_SHIFT);
				continue;
			}
			default: {
				if (level == 0) {
					break;
				}
				level--;
				continue;
			}
		}
		break;
	}

	if (hit) {
		if (key_dir.dot(hit_normal) > 0.0f) {
			hit_normal = -hit_normal; // Face the query's origin.
		}
		r_point = hit_point;
		r_normal = hit_normal;
		if (r_face_index) {
			*r_face_index = hit_face;
		}
	}
	return hit;
}

bool TriangleMesh::intersect_segment(const Vector3 &p_begin, const Vector3 &p_end, Vector3 &r_point, Vector3 &r_normal,
		int32_t *r_face_index) const {
	return _intersect<false>(p_begin, p_end, p_end - p_begin, 1e10f, r_point, r_normal, r_face_index);
}

bool TriangleMesh::intersect_ray(const Vector3 &p_begin, const Vector3 &p_dir, Vector3 &r_point, Vector3 &r_normal,
		int32_t *r_face_index) const {
	return _intersect<true>(p_begin, p_begin, p_dir, 1e20f, r_point, r_normal, r_face_index);
}
