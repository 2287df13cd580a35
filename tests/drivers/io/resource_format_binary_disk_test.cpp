// Binary resource files on disk: save/load round trips through the front
// ends, sub-resources and dependencies, compressed and big-endian files,
// dependency listing and renaming, UID rewriting and atomic saves.

#include "core/io/binary_resource_test_classes.h"
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/io/register_resource_loader_types.h"
#include "core/io/resource_cache.h"
#include "core/io/resource_format_binary.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_saver.h"
#include "core/io/resource_uid.h"
#include "core/math/aabb.h"
#include "core/math/projection.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/report_capture.h"
#include "core/string/node_path.h"
#include "drivers/unix/file_test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

class BinaryResourceDiskTest : public FileTest {
protected:
	Ref<ResourceFormatLoaderBinary> loader;
	Ref<ResourceFormatSaverBinary> saver;

	void SetUp() override {
		FileTest::SetUp();
		register_binary_test_classes();
		register_resource_loader_types();
		register_binary_resource_types();
		loader.instantiate();
		saver.instantiate();
	}
	void TearDown() override {
		ResourceCache::clear();
		FileTest::TearDown();
	}

	/// A resource holding one value of every storable type.
	static Ref<BinaryTestResource> every_type() {
		Ref<BinaryTestResource> r;
		r.instantiate();
		r->put("nil", Variant());
		r->put("bool", true);
		r->put("int", int64_t(-7));
		r->put("int_big", int64_t(1) << 40);
		r->put("float", 0.5);
		r->put("double", 0.1);
		r->put("nan", NAN);
		r->put("string", String::utf8("ünïcode"));
		r->put("string_name", StringName("name"));
		r->put("vector2", Vector2(1, 2));
		r->put("vector2i", Vector2i(-3, 4));
		r->put("rect2", Rect2(1, 2, 3, 4));
		r->put("rect2i", Rect2i(1, 2, 3, 4));
		r->put("vector3", Vector3(1, 2, 3));
		r->put("vector3i", Vector3i(1, 2, 3));
		r->put("vector4", Vector4(1, 2, 3, 4));
		r->put("vector4i", Vector4i(1, 2, 3, 4));
		r->put("transform2d", Transform2D(Vector2(1, 2), Vector2(3, 4), Vector2(5, 6)));
		r->put("plane", Plane(Vector3(0, 0, 1), 2));
		r->put("quaternion", Quaternion(0.5, 0.5, 0.5, 0.5));
		r->put("aabb", AABB(Vector3(1, 2, 3), Vector3(4, 5, 6)));
		r->put("basis", Basis(1, 2, 3, 4, 5, 6, 7, 8, 9));
		r->put("transform3d", Transform3D(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(1, 2, 3)));
		r->put("projection", Projection(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12), Vector4(13, 14, 15, 16)));
		r->put("color", Color(0.1, 0.2, 0.3, 0.4));
		r->put("node_path", NodePath("/root/a/b:c:d"));
		r->put("relative_path", NodePath("x/y"));
		Dictionary d;
		d["key"] = 1;
		d[2] = Array();
		r->put("dictionary", d);
		Array a;
		a.push_back(1);
		a.push_back("two");
		a.push_back(Vector2(3, 4));
		r->put("array", a);
		PackedByteArray bytes;
		for (int i = 0; i < 5; i++) {
			bytes.push_back(uint8_t(i + 1));
		}
		r->put("bytes", bytes);
		r->put("ints32", PackedInt32Array({ 1, -2, 0x01020304 }));
		r->put("ints64", PackedInt64Array({ -1, 0x0102030405060708LL }));
		r->put("floats32", PackedFloat32Array({ 1.5f, -0.25f }));
		r->put("floats64", PackedFloat64Array({ 0.1, 1e300 }));
		r->put("strings", PackedStringArray({ "a", "", "c" }));
		r->put("vectors2", PackedVector2Array({ Vector2(1, 2), Vector2(3, 4) }));
		r->put("vectors3", PackedVector3Array({ Vector3(1, 2, 3) }));
		r->put("vectors4", PackedVector4Array({ Vector4(1, 2, 3, 4) }));
		r->put("colors", PackedColorArray({ Color(0.5, 0.25, 1, 0) }));
		return r;
	}

	static void expect_same_values(const BinaryTestResource *p_a, const BinaryTestResource *p_b) {
		ASSERT_NE(p_b, nullptr);
		ASSERT_EQ(p_a->order.size(), p_b->order.size());
		for (int i = 0; i < p_a->order.size(); i++) {
			const StringName name = p_a->order[i];
			const Variant expected = p_a->value(name);
			const Variant got = p_b->value(name);
			EXPECT_EQ(p_b->order[i], name);
			if (name == StringName("nan")) {
				EXPECT_TRUE(std::isnan(double(got)));
				continue;
			}
			EXPECT_EQ(got.get_type(), expected.get_type()) << text(String(name));
			EXPECT_TRUE(same_value(got, expected)) << text(String(name)) << ": " << text(got.stringify());
		}
	}
};

struct SaveFlagsCase {
	const char *name;
	uint32_t flags;
};

class BinaryResourceRoundTripTest : public BinaryResourceDiskTest, public testing::WithParamInterface<SaveFlagsCase> {};

TEST_P(BinaryResourceRoundTripTest, EveryTypeRoundTrips) {
	Ref<BinaryTestResource> r = every_type();
	const String target = "res://every.res";
	ASSERT_EQ(ResourceSaver::save(r, target, GetParam().flags), OK);
	const std::string bytes = read_raw("every.res");
	EXPECT_EQ(bytes.substr(0, 4), (GetParam().flags & ResourceSaver::FLAG_COMPRESS) ? "RSCC" : "RSRC");
	if (GetParam().flags == ResourceSaver::FLAG_SAVE_BIG_ENDIAN) {
		EXPECT_EQ(bytes.substr(4, 12), std::string("\1\0\0\0\0\0\0\0\0\0\0\4", 12));
	}
	EXPECT_FALSE(exists_raw("every.saving~.res"));

	Error err = FAILED;
	Ref<Resource> loaded = ResourceLoader::load(target, "", ResourceFormatLoader::CACHE_MODE_IGNORE, &err);
	ASSERT_EQ(err, OK);
	expect_same_values(r.ptr(), Object::cast_to<BinaryTestResource>(loaded.ptr()));
}

INSTANTIATE_TEST_SUITE_P(Flags, BinaryResourceRoundTripTest,
		testing::Values(SaveFlagsCase{ "plain", 0 }, SaveFlagsCase{ "big_endian", ResourceSaver::FLAG_SAVE_BIG_ENDIAN },
				SaveFlagsCase{ "compressed", ResourceSaver::FLAG_COMPRESS },
				SaveFlagsCase{ "compressed_big_endian", ResourceSaver::FLAG_COMPRESS | ResourceSaver::FLAG_SAVE_BIG_ENDIAN }),
		[](const testing::TestParamInfo<SaveFlagsCase> &p_info) { return std::string(p_info.param.name); });

TEST_F(BinaryResourceDiskTest, SaverBytesMatchTheGoldenLayout) {
	for (const bool big_endian : { false, true }) {
		Ref<BinaryTestResource> r;
		r.instantiate();
		r->set_scene_unique_id("main");
		r->put("a", 1);
		r->put("b", "hi");
		r->put("c", Vector2(1, 2));
		r->put("d", 0.1);
		PackedByteArray bytes;
		bytes.push_back(7);
		r->put("e", bytes);
		BinaryResourceWriter writer;
		ASSERT_EQ(writer.save(r, path("simple.res"), big_endian ? ResourceSaver::FLAG_SAVE_BIG_ENDIAN : 0), OK);
		std::ifstream in(std::string(ORMEL_TEST_DATA_DIR) + "/binary_resources/saved_simple_" + (big_endian ? "be" : "le") + ".res",
				std::ios::binary);
		const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		ASSERT_FALSE(golden.empty());
		EXPECT_EQ(read_raw("simple.res"), golden) << (big_endian ? "big-endian" : "little-endian");
	}
}

TEST_F(BinaryResourceDiskTest, CanonicalNumberTags) {
	Ref<BinaryTestResource> r;
	r.instantiate();
	r->put("a", int64_t(2147483647));
	r->put("b", int64_t(2147483648LL));
	r->put("c", 0.5);
	r->put("d", 0.1);
	BinaryResourceWriter writer;
	ASSERT_EQ(writer.save(r, path("numbers.res"), 0), OK);
	const std::string bytes = read_raw("numbers.res");
	// The record ends with four properties, the script slot (always written,
	// here nil) and the end marker.
	const std::string tail = bytes.substr(bytes.size() - 4 - 8 - (8 + 12 + 8 + 12) - 4 * 4);
	auto u32_at = [&](size_t p_at) { return uint32_t(uint8_t(tail[p_at])) | uint32_t(uint8_t(tail[p_at + 1])) << 8 |
										  uint32_t(uint8_t(tail[p_at + 2])) << 16 | uint32_t(uint8_t(tail[p_at + 3])) << 24; };
	EXPECT_EQ(u32_at(4), 3u); // 2147483647: tag 3
	EXPECT_EQ(u32_at(16), 40u); // 2147483648: tag 40
	EXPECT_EQ(u32_at(32), 4u); // 0.5: tag 4
	EXPECT_EQ(u32_at(44), 41u); // 0.1: tag 41
	EXPECT_EQ(u32_at(tail.size() - 8), 1u); // the script slot: nil
	EXPECT_EQ(tail.substr(tail.size() - 4), "RSRC");
}

TEST_F(BinaryResourceDiskTest, SubresourcesAndArraysOfResources) {
	Ref<BinaryTestResource> shared;
	shared.instantiate();
	shared->put("value", 1);
	Ref<BinaryTestResource> other;
	other.instantiate();
	other->put("value", 2);
	Ref<BinaryTestResource> main;
	main.instantiate();
	main->put("sub", shared);
	Array list;
	list.push_back(var(shared));
	list.push_back(var(other));
	main->put("list", list);
	Dictionary by_name;
	by_name["other"] = var(other);
	main->put("by_name", by_name);
	ASSERT_EQ(ResourceSaver::save(main, "res://tree.res"), OK);
	EXPECT_FALSE(shared->get_scene_unique_id().is_empty());
	EXPECT_TRUE(shared->get_scene_unique_id().begins_with("BinaryTestResource_"));

	Ref<Resource> loaded = ResourceLoader::load("res://tree.res", "", ResourceFormatLoader::CACHE_MODE_REUSE);
	BinaryTestResource *m = Object::cast_to<BinaryTestResource>(loaded.ptr());
	ASSERT_NE(m, nullptr);
	EXPECT_EQ(m->get_path(), "res://tree.res");
	const Ref<BinaryTestResource> sub = as_test(m->value("sub"));
	ASSERT_TRUE(sub.is_valid());
	EXPECT_EQ(int64_t(sub->value("value")), 1);
	EXPECT_EQ(sub->get_path(), "res://tree.res::" + shared->get_scene_unique_id());
	const Array loaded_list = m->value("list");
	ASSERT_EQ(loaded_list.size(), 2);
	EXPECT_EQ(as_test(loaded_list[0]).ptr(), sub.ptr()) << "one object for one sub-resource";
	const Dictionary loaded_dict = m->value("by_name");
	EXPECT_EQ(as_test(loaded_dict["other"]).ptr(), as_test(loaded_list[1]).ptr());
}

TEST_F(BinaryResourceDiskTest, SameContentSamePathGivesIdenticalBytes) {
	auto build = []() {
		Ref<BinaryTestResource> sub;
		sub.instantiate();
		sub->put("v", 3);
		Ref<BinaryTestResource> main;
		main.instantiate();
		main->put("sub", sub);
		return main;
	};
	ASSERT_EQ(ResourceSaver::save(build(), "res://same.res"), OK);
	const std::string first = read_raw("same.res");
	ASSERT_EQ(ResourceSaver::save(build(), "res://same.res"), OK);
	EXPECT_EQ(read_raw("same.res"), first);
	ASSERT_EQ(ResourceSaver::save(build(), "res://other.res"), OK);
	EXPECT_NE(read_raw("other.res"), first);
}

TEST_F(BinaryResourceDiskTest, DuplicateSceneIdsKeepTheFirst) {
	Ref<BinaryTestResource> a;
	a.instantiate();
	a->set_scene_unique_id("same");
	Ref<BinaryTestResource> b;
	b.instantiate();
	b->set_scene_unique_id("same");
	Ref<BinaryTestResource> main;
	main.instantiate();
	main->put("a", a);
	main->put("b", b);
	ASSERT_EQ(ResourceSaver::save(main, "res://ids.res"), OK);
	EXPECT_EQ(a->get_scene_unique_id(), "same");
	EXPECT_TRUE(b->get_scene_unique_id().begins_with("BinaryTestResource_"));
}

TEST_F(BinaryResourceDiskTest, ExternalDependenciesRelativePathsAndTypedArrays) {
	Ref<BinaryTestResource> dep;
	dep.instantiate();
	dep->put("value", 9);
	DirAccess::make_dir_recursive_absolute(path("a/b"));
	DirAccess::make_dir_recursive_absolute(path("a/d"));
	ASSERT_EQ(ResourceSaver::save(dep, "res://a/b/c.res", ResourceSaver::FLAG_CHANGE_PATH), OK);
	ASSERT_EQ(dep->get_path(), "res://a/b/c.res");

	Ref<BinaryTestResource> main;
	main.instantiate();
	main->put("dep", dep);
	Array ints;
	ints.push_back(1);
	ints.push_back(2);
	main->typed_ints = ints; // untyped on save: the file carries no element type
	ASSERT_EQ(ResourceSaver::save(main, "res://a/d/x.res", ResourceSaver::FLAG_RELATIVE_PATHS), OK);
	EXPECT_NE(read_raw("a/d/x.res").find("../b/c.res"), std::string::npos);

	List<String> deps;
	loader->get_dependencies("res://a/d/x.res", &deps, true);
	ASSERT_EQ(deps.size(), 1);
	EXPECT_EQ(deps.front()->get(), "../b/c.res::BinaryTestResource");

	Ref<Resource> loaded = ResourceLoader::load("res://a/d/x.res", "", ResourceFormatLoader::CACHE_MODE_IGNORE);
	BinaryTestResource *m = Object::cast_to<BinaryTestResource>(loaded.ptr());
	ASSERT_NE(m, nullptr);
	EXPECT_EQ(static_cast<Resource *>(as_test(m->value("dep")).ptr()), static_cast<Resource *>(dep.ptr())) << "the cached dependency is reused";
	EXPECT_EQ(m->typed_ints.get_typed_builtin(), uint32_t(Variant::INT));
	EXPECT_EQ(m->typed_ints.size(), 2);

	// A missing dependency fails the load while the abort setting is on.
	ResourceCache::clear();
	dep.unref();
	ASSERT_EQ(DirAccess::remove_absolute(path("a/b/c.res")), OK);
	ReportCapture capture;
	Error err = OK;
	EXPECT_TRUE(ResourceLoader::load("res://a/d/x.res", "", ResourceFormatLoader::CACHE_MODE_IGNORE, &err).is_null());
	EXPECT_EQ(err, ERR_FILE_MISSING_DEPENDENCIES);
}

TEST_F(BinaryResourceDiskTest, BundledResourcesAndReplacedPaths) {
	Ref<BinaryTestResource> dep;
	dep.instantiate();
	dep->put("value", 9);
	ASSERT_EQ(ResourceSaver::save(dep, "res://dep.res", ResourceSaver::FLAG_CHANGE_PATH), OK);
	Ref<BinaryTestResource> sub;
	sub.instantiate();
	Ref<BinaryTestResource> main;
	main.instantiate();
	main->put("dep", dep);
	main->put("sub", sub);
	ASSERT_EQ(ResourceSaver::save(main, "res://bundle.res", ResourceSaver::FLAG_BUNDLE_RESOURCES | ResourceSaver::FLAG_REPLACE_SUBRESOURCE_PATHS), OK);
	List<String> deps;
	loader->get_dependencies("res://bundle.res", &deps);
	EXPECT_EQ(deps.size(), 0);
	EXPECT_NE(read_raw("bundle.res").find("res://dep.res"), std::string::npos);
	// Sub-resource paths follow the final target, not the temporary file.
	EXPECT_EQ(sub->get_path(), "res://bundle.res::" + sub->get_scene_unique_id());
}

TEST_F(BinaryResourceDiskTest, SkipSaveMetadataWritesAnEmptyReference) {
	Ref<BinaryTestResource> skipped;
	skipped.instantiate();
	skipped->set_meta("_skip_save_", true);
	Ref<BinaryTestResource> main;
	main.instantiate();
	main->put("skipped", skipped);
	main->put("keep", 1);
	ASSERT_EQ(ResourceSaver::save(main, "res://skip.res"), OK);
	Ref<Resource> loaded = ResourceLoader::load("res://skip.res", "", ResourceFormatLoader::CACHE_MODE_IGNORE);
	BinaryTestResource *m = Object::cast_to<BinaryTestResource>(loaded.ptr());
	ASSERT_NE(m, nullptr);
	EXPECT_EQ(m->value("skipped").get_type(), Variant::NIL);
	EXPECT_EQ(int64_t(m->value("keep")), 1);
}

TEST_F(BinaryResourceDiskTest, HeaderQueriesAndUids) {
	Ref<BinaryTestResource> r;
	r.instantiate();
	r->put("v", 1);
	ASSERT_EQ(ResourceSaver::save(r, "res://q.res", ResourceSaver::FLAG_COMPRESS), OK);
	EXPECT_EQ(loader->get_resource_type("res://q.res"), "BinaryTestResource");
	EXPECT_EQ(loader->get_resource_script_class("res://q.res"), "");
	EXPECT_EQ(loader->get_resource_uid("res://q.res"), -1);

	for (const char *file : { "q.res" }) {
		const String p = String("res://") + file;
		ASSERT_EQ(saver->set_uid(p, 0x1234567), OK);
		EXPECT_FALSE(exists_raw(std::string(file) + ".uidren"));
		EXPECT_EQ(loader->get_resource_uid(p), 0x1234567);
		EXPECT_EQ(read_raw(file).substr(0, 4), "RSCC");
	}
	// The rewritten file still loads.
	Ref<Resource> loaded = ResourceLoader::load("res://q.res", "", ResourceFormatLoader::CACHE_MODE_IGNORE);
	ASSERT_TRUE(loaded.is_valid());
	// An unregistered extension answers -1 without reading the file.
	ASSERT_EQ(DirAccess::rename_absolute(path("q.res"), path("q.bin")), OK);
	EXPECT_EQ(loader->get_resource_uid("res://q.bin"), -1);

	write_raw("junk.res", "RSRXjunk");
	EXPECT_EQ(saver->set_uid("res://junk.res", 5), ERR_FILE_UNRECOGNIZED);
	EXPECT_FALSE(exists_raw("junk.res.uidren"));
	EXPECT_EQ(loader->get_resource_type("res://junk.res"), "");
}

TEST_F(BinaryResourceDiskTest, SetUidOnBigEndianFileKeepsTheRest) {
	Ref<BinaryTestResource> r;
	r.instantiate();
	r->put("v", 77);
	ASSERT_EQ(ResourceSaver::save(r, "res://be.res", ResourceSaver::FLAG_SAVE_BIG_ENDIAN), OK);
	const std::string before = read_raw("be.res");
	ASSERT_EQ(saver->set_uid("res://be.res", 0x0102030405060708LL), OK);
	const std::string after = read_raw("be.res");
	ASSERT_EQ(after.size(), before.size());
	const size_t uid_at = 24 + 4 + 19 + 8 + 4;
	EXPECT_EQ(after.substr(uid_at, 8), std::string("\1\2\3\4\5\6\7\x08", 8));
	EXPECT_EQ(after.substr(uid_at + 8), before.substr(uid_at + 8));
	EXPECT_EQ(after.substr(0, uid_at), before.substr(0, uid_at));
	EXPECT_EQ(loader->get_resource_uid("res://be.res"), 0x0102030405060708LL);
}

TEST_F(BinaryResourceDiskTest, GoldenDependencyListing) {
	std::ifstream in(std::string(ORMEL_TEST_DATA_DIR) + "/binary_resources/dependencies.res", std::ios::binary);
	write_raw("deps.res", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
	const String uid_text = ResourceUID::id_to_text_static(0x1234567890ABLL);
	List<String> with_types;
	loader->get_dependencies("res://deps.res", &with_types, true);
	ASSERT_EQ(with_types.size(), 2);
	EXPECT_EQ(with_types.front()->get(), uid_text + "::Texture2D::res://a.png");
	EXPECT_EQ(with_types.back()->get(), "res://b.png::Texture2D");
	List<String> without;
	loader->get_dependencies("res://deps.res", &without, false);
	EXPECT_EQ(without.front()->get(), uid_text + "::::res://a.png");
	EXPECT_EQ(without.back()->get(), "res://b.png");
}

TEST_F(BinaryResourceDiskTest, GoldenFileOfARenamedClass) {
	std::ifstream in(std::string(ORMEL_TEST_DATA_DIR) + "/binary_resources/renamed_class.res", std::ios::binary);
	write_raw("renamed.res", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
	// Unknown former name: answered as stored, and nothing can be made of it.
	EXPECT_EQ(loader->get_resource_type("res://renamed.res"), "OldBinaryTestResource");
	HashSet<StringName> unknown;
	loader->get_classes_used("res://renamed.res", &unknown);
	EXPECT_TRUE(unknown.is_empty());

	ClassDB::add_compatibility_class("OldBinaryTestResource", "BinaryTestResource");
	EXPECT_EQ(loader->get_resource_type("res://renamed.res"), "BinaryTestResource");
	HashSet<StringName> used;
	loader->get_classes_used("res://renamed.res", &used);
	ASSERT_EQ(used.size(), 1u);
	EXPECT_TRUE(used.has("BinaryTestResource"));
	Error err = FAILED;
	Ref<Resource> loaded = ResourceLoader::load("res://renamed.res", "", ResourceFormatLoader::CACHE_MODE_IGNORE, &err);
	ASSERT_EQ(err, OK);
	const BinaryTestResource *r = Object::cast_to<BinaryTestResource>(loaded.ptr());
	ASSERT_NE(r, nullptr);
	EXPECT_EQ(int64_t(r->value("value")), 7);
}

TEST_F(BinaryResourceDiskTest, RenameDependenciesShiftsOffsets) {
	Ref<BinaryTestResource> dep;
	dep.instantiate();
	ASSERT_EQ(ResourceSaver::save(dep, "res://old.res", ResourceSaver::FLAG_CHANGE_PATH), OK);
	Ref<BinaryTestResource> sub;
	sub.instantiate();
	sub->put("n", 5);
	Ref<BinaryTestResource> main;
	main.instantiate();
	main->put("dep", dep);
	main->put("sub", sub);
	ASSERT_EQ(ResourceSaver::save(main, "res://user.res"), OK);
	ASSERT_EQ(ResourceSaver::save(dep, "res://renamed_longer.res", ResourceSaver::FLAG_CHANGE_PATH), OK);

	HashMap<String, String> map;
	map["res://old.res"] = "res://renamed_longer.res";
	ASSERT_EQ(loader->rename_dependencies("res://user.res", map), OK);
	EXPECT_FALSE(exists_raw("user.res.depren"));
	List<String> deps;
	loader->get_dependencies("res://user.res", &deps);
	ASSERT_EQ(deps.size(), 1);
	EXPECT_EQ(deps.front()->get(), "res://renamed_longer.res");

	Ref<Resource> loaded = ResourceLoader::load("res://user.res", "", ResourceFormatLoader::CACHE_MODE_IGNORE);
	BinaryTestResource *m = Object::cast_to<BinaryTestResource>(loaded.ptr());
	ASSERT_NE(m, nullptr);
	EXPECT_EQ(static_cast<Resource *>(as_test(m->value("dep")).ptr()), static_cast<Resource *>(dep.ptr()));
	EXPECT_EQ(int64_t(as_test(m->value("sub"))->value("n")), 5);
}

TEST_F(BinaryResourceDiskTest, RewritesRefuseANewerFormatAndLeaveNoCopy) {
	// "RSRC", little-endian, 32-bit reals, engine 4.5, format 99.
	std::string header("RSRC", 4);
	for (uint32_t word : { 0u, 0u, 4u, 5u, 99u }) {
		header.append(reinterpret_cast<const char *>(&word), 4);
	}
	write_raw("future.res", header + std::string(64, '\0'));
	const std::string message = "File 'res://future.res' can't be loaded, as it uses a format version (99) or engine version (4.5) "
								"which are not supported by your engine version (4.5).";
	{
		ReportCapture capture;
		EXPECT_EQ(loader->rename_dependencies("res://future.res", HashMap<String, String>()), ERR_FILE_UNRECOGNIZED);
		EXPECT_FALSE(exists_raw("future.res.depren"));
		ASSERT_FALSE(capture.errors.empty());
		EXPECT_EQ(capture.errors.back(), message);
	}
	{
		ReportCapture capture;
		EXPECT_EQ(saver->set_uid("res://future.res", 7), ERR_FILE_UNRECOGNIZED);
		EXPECT_FALSE(exists_raw("future.res.uidren"));
		ASSERT_FALSE(capture.errors.empty());
		EXPECT_EQ(capture.errors.back(), message);
	}
	EXPECT_EQ(read_raw("future.res").substr(0, 4), "RSRC");
}

TEST_F(BinaryResourceDiskTest, RenameRelativeDependency) {
	DirAccess::make_dir_recursive_absolute(path("sub"));
	Ref<BinaryTestResource> dep;
	dep.instantiate();
	ASSERT_EQ(ResourceSaver::save(dep, "res://old.res", ResourceSaver::FLAG_CHANGE_PATH), OK);
	Ref<BinaryTestResource> main;
	main.instantiate();
	main->put("dep", dep);
	ASSERT_EQ(ResourceSaver::save(main, "res://sub/x.res", ResourceSaver::FLAG_RELATIVE_PATHS | ResourceSaver::FLAG_COMPRESS), OK);
	HashMap<String, String> map;
	map["res://old.res"] = "res://new.res";
	ASSERT_EQ(loader->rename_dependencies("res://sub/x.res", map), OK);
	List<String> deps;
	loader->get_dependencies("res://sub/x.res", &deps);
	ASSERT_EQ(deps.size(), 1);
	EXPECT_EQ(deps.front()->get(), "../new.res");
	EXPECT_EQ(read_raw("sub/x.res").substr(0, 4), "RSCC");
}

TEST_F(BinaryResourceDiskTest, RenameOnOldFormatResavesTheFile) {
	Ref<BinaryTestResource> dep;
	dep.instantiate();
	ASSERT_EQ(ResourceSaver::save(dep, "res://old.res", ResourceSaver::FLAG_CHANGE_PATH), OK);
	ASSERT_EQ(ResourceSaver::save(dep, "res://new.res", ResourceSaver::FLAG_CHANGE_PATH), OK);
	ASSERT_EQ(ResourceSaver::save(dep, "res://old.res", ResourceSaver::FLAG_CHANGE_PATH), OK);
	Ref<BinaryTestResource> main;
	main.instantiate();
	main->put("dep", dep);
	ASSERT_EQ(ResourceSaver::save(main, "res://legacy.res"), OK);
	std::string bytes = read_raw("legacy.res");
	bytes[20] = 0; // format version 0
	write_raw("legacy.res", bytes);

	HashMap<String, String> map;
	map["res://old.res"] = "res://new.res";
	ReportCapture capture;
	ASSERT_EQ(loader->rename_dependencies("res://legacy.res", map), OK);
	EXPECT_FALSE(exists_raw("legacy.res.depren"));
	List<String> deps;
	loader->get_dependencies("res://legacy.res", &deps);
	ASSERT_EQ(deps.size(), 1);
	EXPECT_EQ(deps.front()->get(), "res://new.res");
}

TEST_F(BinaryResourceDiskTest, ReplaceModeRefillsTheCachedObject) {
	Ref<BinaryTestResource> r;
	r.instantiate();
	r->put("v", 1);
	ASSERT_EQ(ResourceSaver::save(r, "res://replace.res"), OK);
	Ref<Resource> first = ResourceLoader::load("res://replace.res");
	ASSERT_TRUE(first.is_valid());
	r->put("v", 2);
	ASSERT_EQ(ResourceSaver::save(r, "res://replace.res"), OK);
	Ref<Resource> again = ResourceLoader::load("res://replace.res", "", ResourceFormatLoader::CACHE_MODE_REUSE);
	EXPECT_EQ(again.ptr(), first.ptr());
	EXPECT_EQ(int64_t(Object::cast_to<BinaryTestResource>(again.ptr())->value("v")), 1);
	Ref<Resource> ignored = ResourceLoader::load("res://replace.res", "", ResourceFormatLoader::CACHE_MODE_IGNORE);
	EXPECT_NE(ignored.ptr(), first.ptr());
	EXPECT_EQ(int64_t(Object::cast_to<BinaryTestResource>(ignored.ptr())->value("v")), 2);
}

TEST_F(BinaryResourceDiskTest, ArrayThatHoldsItselfSavesAndLoads) {
	Array cycle;
	cycle.push_back(1);
	cycle.push_back(cycle);
	Ref<BinaryTestResource> r;
	r.instantiate();
	r->put("cycle", cycle);
	ReportCapture capture;
	ASSERT_EQ(ResourceSaver::save(r, "res://cycle.res"), OK);
	EXPECT_FALSE(capture.errors.empty() && capture.lines.empty());
	r->put("cycle", Variant());
	cycle.clear(); // break the cycle so the array can be freed
	Error err = FAILED;
	Ref<Resource> loaded = ResourceLoader::load("res://cycle.res", "", ResourceFormatLoader::CACHE_MODE_IGNORE, &err);
	ASSERT_EQ(err, OK);
	Array level = Object::cast_to<BinaryTestResource>(loaded.ptr())->value("cycle");
	int depth = 1;
	while (level.size() == 2 && level[1].get_type() == Variant::ARRAY) {
		level = level[1];
		depth++;
	}
	EXPECT_EQ(depth, BinaryResourceReader::MAX_NESTING);
}

TEST_F(BinaryResourceDiskTest, RecognizedExtensions) {
	// The class database's table is process-wide and keeps its entries; both
	// name a class no other test asks about.
	ClassDB::add_resource_base_extension("qxres", "BinaryTestResource");
	ClassDB::add_resource_base_extension("Tres2", "BinaryTestResource");
	List<String> all;
	loader->get_recognized_extensions(&all);
	std::vector<std::string> got;
	for (const String &e : all) {
		got.push_back(text(e));
	}
	EXPECT_EQ(got, (std::vector<std::string>{ "tres2", "qxres", "res" }));
	List<String> none;
	loader->get_recognized_extensions_for_type("QXExtension", &none);
	EXPECT_TRUE(none.is_empty());
	List<String> for_type;
	loader->get_recognized_extensions_for_type("BinaryTestResource", &for_type);
	got.clear();
	for (const String &e : for_type) {
		got.push_back(text(e));
	}
	EXPECT_EQ(got, (std::vector<std::string>{ "tres2", "qxres", "res" }));

	Ref<BinaryTestResource> r;
	r.instantiate();
	List<String> saver_extensions;
	saver->get_recognized_extensions(r, &saver_extensions);
	ASSERT_EQ(saver_extensions.size(), 1);
	EXPECT_EQ(saver_extensions.front()->get(), "res");
}

TEST_F(BinaryResourceDiskTest, FailedSaveKeepsTheOldFile) {
	Ref<BinaryTestResource> r;
	r.instantiate();
	r->put("v", 1);
	ASSERT_EQ(saver->save(r, "res://keep.res"), OK);
	const std::string before = read_raw("keep.res");
	// A save into a folder that does not exist fails and touches nothing.
	ReportCapture capture;
	EXPECT_NE(saver->save(r, "res://missing/keep.res"), OK);
	EXPECT_EQ(read_raw("keep.res"), before);
	EXPECT_FALSE(exists_raw("keep.saving~.res"));
}

} // namespace
