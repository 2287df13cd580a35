// The binary resource reader on golden files laid out by
// tests/data/binary_resources/make_rsrc.py, and on damaged files, through
// memory files (no disk back end needed).

#include "core/io/binary_resource_test_classes.h"
#include "core/io/file_access_memory.h"
#include "core/io/resource_format_binary.h"
#include "core/math/aabb.h"
#include "core/math/projection.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/report_capture.h"
#include "core/string/node_path.h"
#include "core/variant/callable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> read_golden(const char *p_name) {
	std::ifstream in(std::string(ORMEL_TEST_DATA_DIR) + "/binary_resources/" + p_name, std::ios::binary);
	return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// One read of `p_bytes` through a memory file; the reader outlives the call.
struct MemoryRead {
	std::vector<uint8_t> bytes;
	Ref<FileAccessMemory> file;
	BinaryResourceReader reader;
	Error open_error = OK;
	Error load_error = OK;

	explicit MemoryRead(std::vector<uint8_t> p_bytes, bool p_load = true) :
			bytes(std::move(p_bytes)) {
		file.instantiate();
		file->open_custom(bytes.data(), bytes.size());
		reader.local_path = "res://golden.res";
		reader.cache_mode = ResourceFormatLoader::CACHE_MODE_IGNORE;
		reader.open(file);
		open_error = reader.error;
		if (p_load && open_error == OK) {
			load_error = reader.load();
		}
	}
	BinaryTestResource *main() const { return Object::cast_to<BinaryTestResource>(reader.resource.ptr()); }
};

class BinaryResourceGoldenTest : public testing::TestWithParam<const char *> {
protected:
	void SetUp() override { register_binary_test_classes(); }
};

TEST_P(BinaryResourceGoldenTest, EveryTagDecodes) {
	MemoryRead read(read_golden(GetParam()));
	ASSERT_EQ(read.open_error, OK);
	ASSERT_EQ(read.load_error, OK);
	const BinaryTestResource *r = read.main();
	ASSERT_NE(r, nullptr);
	EXPECT_EQ(read.reader.resource_type, "BinaryTestResource");
	EXPECT_EQ(read.reader.uid, -1);

	EXPECT_EQ(r->value("nil").get_type(), Variant::NIL);
	EXPECT_TRUE(r->values.has(StringName("nil")));
	EXPECT_TRUE(same_value(r->value("bool_true"), Variant(true)));
	EXPECT_EQ(int64_t(r->value("int_small")), -5);
	EXPECT_EQ(int64_t(r->value("int_max32")), 2147483647);
	EXPECT_EQ(int64_t(r->value("int_big")), 2147483648LL);
	EXPECT_EQ(double(r->value("float_half")), 0.5);
	EXPECT_EQ(double(r->value("float_tenth")), 0.1);
	EXPECT_EQ(String(r->value("text")), String::utf8("héllo"));
	EXPECT_EQ(String(r->value("text_empty_zero")), "");
	EXPECT_EQ(String(r->value("text_cut")), "ab");
	EXPECT_EQ(Vector2(r->value("vec2")), Vector2(1.5, -2));
	EXPECT_EQ(Rect2(r->value("rect2")), Rect2(1, 2, 3, 4));
	EXPECT_EQ(Vector3(r->value("vec3")), Vector3(1, 2, 3));
	EXPECT_EQ(Plane(r->value("plane")), Plane(Vector3(0, 1, 0), 5));
	EXPECT_EQ(Quaternion(r->value("quat")), Quaternion(0, 0, 0, 1));
	EXPECT_EQ(AABB(r->value("aabb")), AABB(Vector3(1, 2, 3), Vector3(4, 5, 6)));
	EXPECT_EQ(Basis(r->value("basis")), Basis(1, 2, 3, 4, 5, 6, 7, 8, 9));
	EXPECT_EQ(Transform3D(r->value("xform3d")), Transform3D(Basis(), Vector3(7, 8, 9)));
	EXPECT_EQ(Transform2D(r->value("xform2d")), Transform2D(Vector2(1, 0), Vector2(0, 1), Vector2(3, 4)));
	EXPECT_EQ(Color(r->value("color")), Color(0.25, 0.5, 0.75, 1.0));
	const NodePath np = r->value("node_path");
	EXPECT_TRUE(np.is_absolute());
	ASSERT_EQ(np.get_name_count(), 2);
	EXPECT_EQ(np.get_name(0), StringName("a"));
	EXPECT_EQ(np.get_name(1), StringName("b"));
	ASSERT_EQ(np.get_subname_count(), 1);
	EXPECT_EQ(np.get_subname(0), StringName("c"));
	EXPECT_TRUE(same_value(r->value("rid"), Variant(int64_t(0xFFFFFFFF))));
	EXPECT_EQ(r->value("null_object").get_type(), Variant::NIL);
	EXPECT_EQ(r->value("callable").get_type(), Variant::CALLABLE);
	EXPECT_EQ(r->value("signal").get_type(), Variant::SIGNAL);
	const Dictionary d = r->value("dict");
	ASSERT_EQ(d.size(), 2);
	EXPECT_TRUE(same_value(d["k"], Variant(int64_t(1))));
	EXPECT_EQ(Array(d[int64_t(2)]).size(), 0);
	const Array a = r->value("array");
	ASSERT_EQ(a.size(), 3);
	EXPECT_EQ(a[0].get_type(), Variant::NIL);
	EXPECT_TRUE(same_value(a[1], Variant(true)));
	EXPECT_TRUE(same_value(a[2], Variant("x")));
	const PackedByteArray bytes = r->value("bytes5");
	ASSERT_EQ(bytes.size(), 5);
	EXPECT_EQ(bytes[4], 5);
	const PackedInt32Array ints = r->value("ints32");
	ASSERT_EQ(ints.size(), 3);
	EXPECT_EQ(ints[1], -2);
	EXPECT_EQ(ints[2], 0x01020304);
	const PackedFloat32Array floats = r->value("floats32");
	ASSERT_EQ(floats.size(), 2);
	EXPECT_EQ(floats[1], -0.25f);
	const PackedStringArray strings = r->value("strings");
	ASSERT_EQ(strings.size(), 2);
	EXPECT_EQ(strings[0], "one");
	EXPECT_EQ(strings[1], "");
	EXPECT_EQ(PackedVector3Array(r->value("vec3s"))[0], Vector3(1, 2, 3));
	EXPECT_EQ(PackedColorArray(r->value("colors"))[0], Color(0.5, 0.25, 1, 0));
	EXPECT_EQ(PackedVector2Array(r->value("vec2s"))[1], Vector2(3, 4));
	EXPECT_TRUE(same_value(r->value("string_name"), Variant(StringName("sn"))));
	EXPECT_EQ(r->value("string_name").get_type(), Variant::STRING_NAME);
	EXPECT_EQ(Vector2i(r->value("vec2i")), Vector2i(-1, 2));
	EXPECT_EQ(Rect2i(r->value("rect2i")), Rect2i(1, 2, 3, 4));
	EXPECT_EQ(Vector3i(r->value("vec3i")), Vector3i(1, 2, 3));
	const PackedInt64Array ints64 = r->value("ints64");
	ASSERT_EQ(ints64.size(), 2);
	EXPECT_EQ(ints64[0], -1);
	EXPECT_EQ(ints64[1], 0x0102030405060708LL);
	EXPECT_EQ(PackedFloat64Array(r->value("floats64"))[0], 0.1);
	EXPECT_EQ(Vector4(r->value("vec4")), Vector4(1, 2, 3, 4));
	EXPECT_EQ(Vector4i(r->value("vec4i")), Vector4i(5, 6, 7, 8));
	const Projection p = r->value("projection");
	EXPECT_EQ(p.columns[3], Vector4(12, 13, 14, 15));
	EXPECT_EQ(PackedVector4Array(r->value("vec4s"))[0], Vector4(9, 8, 7, 6));
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, BinaryResourceGoldenTest, testing::Values("values_le.res", "values_be.res"));

TEST(BinaryResourceReaderTest, OldFormatNodePathHasOneMoreSubname) {
	register_binary_test_classes();
	MemoryRead read(read_golden("old_node_path.res"));
	ASSERT_EQ(read.load_error, OK);
	const NodePath np = read.main()->value("path");
	EXPECT_TRUE(np.is_absolute());
	EXPECT_EQ(np.get_name_count(), 1);
	ASSERT_EQ(np.get_subname_count(), 2);
	EXPECT_EQ(np.get_subname(1), StringName("s2"));
}

TEST(BinaryResourceReaderTest, SubresourcesScriptClassAndBrokenReferences) {
	register_binary_test_classes();
	ResourceLoader::set_abort_on_missing_resources(false);
	ReportCapture capture;
	MemoryRead read(read_golden("subresources.res"), false);
	ResourceLoader::set_abort_on_missing_resources(true);
	ASSERT_EQ(read.open_error, OK);
	EXPECT_EQ(read.reader.script_class, "MyGlobal");
	EXPECT_EQ(read.reader.uid, 123456789);
	ASSERT_EQ(read.reader.external_resources.size(), 1);
	EXPECT_EQ(read.reader.external_resources[0].path, "res://missing_dep.res");
	ASSERT_EQ(read.reader.internal_resources.size(), 2);
}

TEST(BinaryResourceReaderTest, SubresourceReferencesResolveInTableOrder) {
	register_binary_test_classes();
	ResourceLoader::set_abort_on_missing_resources(false);
	ReportCapture capture;
	std::vector<uint8_t> bytes = read_golden("subresources.res");
	Ref<FileAccessMemory> file;
	file.instantiate();
	file->open_custom(bytes.data(), bytes.size());
	BinaryResourceReader reader;
	reader.local_path = "res://golden.res";
	reader.cache_mode = ResourceFormatLoader::CACHE_MODE_IGNORE;
	float progress = 0;
	reader.progress = &progress;
	reader.open(file);
	ASSERT_EQ(reader.error, OK);
	const Error err = reader.load();
	ResourceLoader::set_abort_on_missing_resources(true);
	ASSERT_EQ(err, OK);
	EXPECT_EQ(progress, 1.0f);
	const BinaryTestResource *main = Object::cast_to<BinaryTestResource>(reader.resource.ptr());
	ASSERT_NE(main, nullptr);
	const Ref<BinaryTestResource> sub = as_test(main->value("sub"));
	ASSERT_TRUE(sub.is_valid());
	EXPECT_EQ(int64_t(sub->value("value")), 42);
	EXPECT_EQ(sub->get_scene_unique_id(), "Sub_ab12c");
	EXPECT_EQ(sub->get_path(), "res://golden.res::Sub_ab12c");
	// A reference to an entry not read yet, and a broken external index, give Nil.
	EXPECT_EQ(main->value("later").get_type(), Variant::NIL);
	EXPECT_EQ(main->value("broken").get_type(), Variant::NIL);
	bool warned_no_cache = false;
	for (const std::string &e : capture.errors) {
		warned_no_cache = warned_no_cache || e.find("Couldn't load resource (no cache)") != std::string::npos;
	}
	for (const std::string &e : capture.lines) {
		warned_no_cache = warned_no_cache || e.find("Couldn't load resource (no cache)") != std::string::npos;
	}
	EXPECT_TRUE(warned_no_cache);
}

TEST(BinaryResourceReaderTest, HeaderOnlyOpenStopsAfterTheHeader) {
	register_binary_test_classes();
	MemoryRead read(read_golden("subresources.res"), false);
	EXPECT_EQ(read.reader.string_table.size(), 5);
	BinaryResourceReader header_only;
	Ref<FileAccessMemory> file;
	file.instantiate();
	std::vector<uint8_t> bytes = read_golden("subresources.res");
	file->open_custom(bytes.data(), bytes.size());
	header_only.open(file, true);
	EXPECT_EQ(header_only.error, OK);
	EXPECT_EQ(header_only.uid, 123456789);
	EXPECT_EQ(header_only.string_table.size(), 0);
}

/// Puts `p_value` at `p_offset` as a little-endian u32.
std::vector<uint8_t> with_u32(std::vector<uint8_t> p_bytes, size_t p_offset, uint32_t p_value) {
	memcpy(p_bytes.data() + p_offset, &p_value, 4);
	return p_bytes;
}

TEST(BinaryResourceReaderTest, DamagedFilesFailCleanly) {
	register_binary_test_classes();
	const std::vector<uint8_t> good = read_golden("values_le.res");
	ASSERT_FALSE(good.empty());
	// The string table count sits right after the 11 reserved words.
	const size_t type_end = 24 + 4 + 19;
	const size_t string_count_at = type_end + 8 + 4 + 8 + 44;
	const size_t main_record = [&]() {
		const std::string h(good.begin(), good.end());
		const std::string needle = std::string("BinaryTestResource\0", 19);
		return h.find(needle, h.find(needle) + 1) - 4;
	}();
	const size_t first_property = main_record + 4 + 19 + 4;

	struct Case {
		const char *name;
		std::vector<uint8_t> bytes;
		Error expected;
	};
	std::vector<Case> cases;
	cases.push_back({ "bad magic", with_u32(good, 0, 0x58525352), ERR_FILE_UNRECOGNIZED });
	std::vector<uint8_t> bad_container = { 'R', 'S', 'C', 'C' };
	bad_container.resize(64, 0xEE);
	cases.push_back({ "compressed container that does not hold together", bad_container, ERR_FILE_CORRUPT });
	cases.push_back({ "header only", std::vector<uint8_t>(good.begin(), good.begin() + 10), ERR_FILE_CORRUPT });
	cases.push_back({ "huge string table", with_u32(good, string_count_at, 0x7FFFFFFF), ERR_FILE_CORRUPT });
	cases.push_back({ "huge type length", with_u32(good, 24, 0xFFFFFFF0), ERR_FILE_CORRUPT });
	for (size_t cut : { size_t(30), string_count_at + 2, string_count_at + 40, main_record - 4, main_record + 10, first_property + 6,
				 good.size() - 40, good.size() - 5 }) {
		cases.push_back({ "truncated", std::vector<uint8_t>(good.begin(), good.begin() + cut), ERR_FILE_CORRUPT });
	}
	cases.push_back({ "name index past the table", with_u32(good, first_property, 5000), ERR_FILE_CORRUPT });
	cases.push_back({ "empty inline name", with_u32(good, first_property, 0x80000000), ERR_FILE_CORRUPT });
	cases.push_back({ "invalid tag 21", with_u32(good, first_property + 4, 21), ERR_FILE_CORRUPT });
	cases.push_back({ "invalid tag 54", with_u32(good, first_property + 4, 54), ERR_FILE_CORRUPT });
	cases.push_back({ "huge property count", with_u32(good, main_record + 4 + 19, 0xFFFFFFFF), ERR_FILE_CORRUPT });

	for (const Case &c : cases) {
		ReportCapture capture;
		MemoryRead read(c.bytes);
		const Error got = read.open_error != OK ? read.open_error : read.load_error;
		EXPECT_EQ(got, c.expected) << c.name;
		EXPECT_TRUE(read.reader.resource.is_null()) << c.name;
	}
}

/// A hand-made stream: header, empty tables except the given string table,
/// one main record with one property whose value bytes are `p_value`.
std::vector<uint8_t> file_with_value(const std::vector<uint8_t> &p_value) {
	std::vector<uint8_t> b;
	auto u32 = [&](uint32_t v) {
		for (int i = 0; i < 4; i++) {
			b.push_back(uint8_t(v >> (8 * i)));
		}
	};
	auto str = [&](const std::string &s) {
		u32(uint32_t(s.size() + 1));
		b.insert(b.end(), s.begin(), s.end());
		b.push_back(0);
	};
	b.insert(b.end(), { 'R', 'S', 'R', 'C' });
	u32(0);
	u32(0);
	u32(4);
	u32(5);
	u32(6);
	str("BinaryTestResource");
	u32(0);
	u32(0);
	u32(3);
	u32(0xFFFFFFFF);
	u32(0xFFFFFFFF);
	for (int i = 0; i < 11; i++) {
		u32(0);
	}
	u32(1);
	str("v");
	u32(0);
	u32(1);
	str("res://x.res");
	const size_t slot = b.size();
	u32(0);
	u32(0);
	const uint32_t record = uint32_t(b.size());
	memcpy(b.data() + slot, &record, 4);
	str("BinaryTestResource");
	u32(1);
	u32(0);
	b.insert(b.end(), p_value.begin(), p_value.end());
	b.insert(b.end(), { 'R', 'S', 'R', 'C' });
	return b;
}

std::vector<uint8_t> words(std::initializer_list<uint32_t> p_words) {
	std::vector<uint8_t> b;
	for (uint32_t v : p_words) {
		for (int i = 0; i < 4; i++) {
			b.push_back(uint8_t(v >> (8 * i)));
		}
	}
	return b;
}

TEST(BinaryResourceReaderTest, HostileValuesAreRefusedWithoutHugeAllocations) {
	register_binary_test_classes();
	struct Case {
		const char *name;
		std::vector<uint8_t> value;
	};
	std::vector<uint8_t> deep;
	for (int i = 0; i < BinaryResourceReader::MAX_NESTING + 5; i++) {
		const std::vector<uint8_t> level = words({ 30, 1 });
		deep.insert(deep.end(), level.begin(), level.end());
	}
	const Case cases[] = {
		{ "array count beyond the bytes", words({ 30, 0x7FFFFFFF }) },
		{ "dictionary count beyond the bytes", words({ 26, 0x10000000 }) },
		{ "byte array beyond the bytes", words({ 31, 0xFFFFFFFF }) },
		{ "int64 array beyond the bytes", words({ 48, 0x20000000 }) },
		{ "string array beyond the bytes", words({ 34, 0x40000000 }) },
		{ "vector3 array beyond the bytes", words({ 35, 0x40000000 }) },
		{ "string length beyond the bytes", words({ 5, 0x7FFFFFF0 }) },
		{ "node path names beyond the bytes", words({ 22, 0x7FFFFFFF }) },
		{ "node path name index past the table", words({ 22, 1, 99 }) },
		{ "unknown object kind", words({ 24, 7 }) },
		{ "internal reference out of range", words({ 24, 2, 5 }) },
		{ "bad element inside an array", words({ 30, 1, 0 }) },
		{ "nesting beyond the limit", deep },
	};
	for (const Case &c : cases) {
		ReportCapture capture;
		MemoryRead read(file_with_value(c.value));
		EXPECT_EQ(read.open_error, OK) << c.name;
		EXPECT_NE(read.load_error, OK) << c.name;
	}
	// An external index out of range is only a warning: the value is Nil.
	ReportCapture capture;
	MemoryRead read(file_with_value(words({ 24, 3, 4 })));
	ASSERT_EQ(read.load_error, OK);
	EXPECT_EQ(read.main()->value("v").get_type(), Variant::NIL);
}

TEST(BinaryResourceReaderTest, VersionTooNewLoadsNothing) {
	register_binary_test_classes();
	ReportCapture capture;
	std::vector<uint8_t> bytes = file_with_value(words({ 1 }));
	bytes[20] = 7;
	MemoryRead read(bytes, false);
	EXPECT_EQ(read.open_error, OK);
	EXPECT_EQ(read.reader.load(), ERR_FILE_EOF);
	ASSERT_FALSE(capture.errors.empty());
	EXPECT_NE(capture.errors[0].find("format version (7)"), std::string::npos);
}

} // namespace
