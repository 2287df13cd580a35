// `TriangleMesh` as scripts use it: made by name, built and queried through
// its four bound methods.

#include "core/math/triangle_mesh.h"

#include "core/object/call_error.h"
#include "core/object/class_db.h"
#include "core/register_core_types.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

#include "tests/core/error_capture.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

Variant call(Object *p_object, const char *p_method, std::vector<Variant> p_args = {}) {
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	CallError error;
	Variant result = p_object->callp(StringName(p_method), pointers.data(), int(pointers.size()), error);
	EXPECT_EQ(error.error, CallError::CALL_OK) << p_method;
	return result;
}

/// Two triangles sharing the edge (0,0,0)-(2,2,0): the square z = 0.
PackedVector3Array square() {
	return { Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 2, 0), Vector3(0, 0, 0), Vector3(2, 2, 0), Vector3(0, 2, 0) };
}

Ref<TriangleMesh> make_mesh() {
	ensure_variant_tables();
	register_core_classes();
	Object *made = ClassDB::instantiate("TriangleMesh");
	EXPECT_NE(made, nullptr);
	return Ref<TriangleMesh>(Object::cast_to<TriangleMesh>(made));
}

} // namespace

TEST(TriangleMeshBind, NewMeshIsEmptyAndRefusesNoFaces) {
	Ref<TriangleMesh> mesh = make_mesh();
	ASSERT_TRUE(mesh.is_valid());
	EXPECT_EQ(ClassDB::get_parent_class("TriangleMesh"), StringName("RefCounted"));
	EXPECT_FALSE(ClassDB::is_virtual("TriangleMesh"));
	EXPECT_TRUE(PackedVector3Array(call(mesh.ptr(), "get_faces")).is_empty());
	EXPECT_TRUE(Dictionary(call(mesh.ptr(), "intersect_ray", { Vector3(1, 1, 1), Vector3(0, 0, -1) })).is_empty());
	ErrorCapture capture;
	EXPECT_FALSE(bool(call(mesh.ptr(), "create_from_faces", { PackedVector3Array() })));
}

TEST(TriangleMeshBind, FacesAndHitsAsScriptValues) {
	Ref<TriangleMesh> mesh = make_mesh();
	ASSERT_TRUE(bool(call(mesh.ptr(), "create_from_faces", { square() })));
	EXPECT_EQ(PackedVector3Array(call(mesh.ptr(), "get_faces")), square()); // shared corners repeated, input order

	struct Case {
		const char *method;
		Vector3 begin;
		Vector3 second; // end or direction
		Vector3 position;
		Vector3 normal;
		int face_index;
	};
	const Case cases[] = {
		{ "intersect_segment", Vector3(0.5, 1.5, 1), Vector3(0.5, 1.5, -1), Vector3(0.5, 1.5, 0), Vector3(0, 0, 1), 1 },
		{ "intersect_ray", Vector3(1.5, 0.5, -1), Vector3(0, 0, 1), Vector3(1.5, 0.5, 0), Vector3(0, 0, -1), 0 },
	};
	for (const Case &c : cases) {
		Dictionary hit = call(mesh.ptr(), c.method, { c.begin, c.second });
		ASSERT_EQ(hit.size(), 3) << c.method;
		const Array keys = hit.keys();
		EXPECT_EQ(String(keys[0]), "position");
		EXPECT_EQ(String(keys[1]), "normal");
		EXPECT_EQ(String(keys[2]), "face_index");
		EXPECT_EQ(Vector3(hit["position"]), c.position) << c.method;
		EXPECT_EQ(Vector3(hit["normal"]), c.normal) << c.method;
		EXPECT_EQ(int64_t(hit["face_index"]), c.face_index) << c.method;
	}
	// Misses: a segment that stops short, a ray pointing away.
	EXPECT_TRUE(Dictionary(call(mesh.ptr(), "intersect_segment", { Vector3(1, 1, 2), Vector3(1, 1, 1) })).is_empty());
	EXPECT_TRUE(Dictionary(call(mesh.ptr(), "intersect_ray", { Vector3(1, 1, 2), Vector3(0, 0, 1) })).is_empty());
}
