// Script interface of `TriangleMesh`: build from a face list, read the faces
// back, and the two nearest-hit queries answered as dictionaries.

#include "core/math/triangle_mesh.h"

#include "core/object/class_db_bind.h"

namespace {

Dictionary hit_dictionary(const Vector3 &p_point, const Vector3 &p_normal, int32_t p_face_index) {
	Dictionary hit;
	hit["position"] = p_point;
	hit["normal"] = p_normal;
	hit["face_index"] = p_face_index;
	return hit;
}

} // namespace

Dictionary TriangleMesh::_intersect_segment_bind(const Vector3 &p_begin, const Vector3 &p_end) const {
	if (!valid) {
		return Dictionary();
	}
	Vector3 point;
	Vector3 normal;
	int32_t face_index = -1;
	if (!intersect_segment(p_begin, p_end, point, normal, &face_index)) {
		return Dictionary();
	}
	return hit_dictionary(point, normal, face_index);
}

Dictionary TriangleMesh::_intersect_ray_bind(const Vector3 &p_begin, const Vector3 &p_dir) const {
	if (!valid) {
		return Dictionary();
	}
	Vector3 point;
	Vector3 normal;
	int32_t face_index = -1;
	if (!intersect_ray(p_begin, p_dir, point, normal, &face_index)) {
		return Dictionary();
	}
	return hit_dictionary(point, normal, face_index);
}

void TriangleMesh::_bind_methods() {
	ClassDB::bind_method("create_from_faces", &TriangleMesh::create_from_faces);
	ClassDB::bind_method("get_faces", &TriangleMesh::get_faces);
	ClassDB::bind_method("intersect_segment", &TriangleMesh::_intersect_segment_bind);
	ClassDB::bind_method("intersect_ray", &TriangleMesh::_intersect_ray_bind);
}
