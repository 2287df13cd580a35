// The pack registry, its directory view and the pack-format reader, over
// golden packs held in memory (no file back end needed).

#include "core/io/dir_access_pack.h"
#include "core/io/file_access_memory.h"
#include "core/io/pack_source_qxpc.h"
#include "core/io/packed_data.h"
#include "core/report_capture.h"
#include "core/string/name_table_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string text(const String &p_string) {
	return p_string.utf8().get_data();
}

std::vector<uint8_t> golden(const std::string &p_name) {
	std::ifstream in(std::string(ORMEL_TEST_DATA_DIR) + "/packs/" + p_name, std::ios::binary);
	return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A memory file that owns its bytes.
class OwnedMemoryFile : public FileAccessMemory {
public:
	std::vector<uint8_t> bytes;
	explicit OwnedMemoryFile(std::vector<uint8_t> p_bytes) : bytes(std::move(p_bytes)) { open_custom(bytes.data(), bytes.size()); }
};

/// Mounts a golden pack read from memory into the registry.
Error mount_golden(PackedData &p_registry, const std::string &p_name, bool p_replace = false, uint64_t p_offset = 0) {
	std::vector<uint8_t> bytes = golden(p_name);
	EXPECT_FALSE(bytes.empty()) << p_name;
	Ref<FileAccess> f = memnew(OwnedMemoryFile(bytes));
	PackedSourcePCK source;
	return source.mount_file(f, String::utf8(p_name.c_str()), p_replace, p_offset);
}

const uint8_t zero_md5[16] = {};

void add(PackedData &p_registry, const char *p_path, const char *p_pack = "p.pck", bool p_replace = false) {
	p_registry.add_path(p_pack, p_path, 0, 0, zero_md5, nullptr, p_replace, false, false);
}

std::vector<std::string> listing(DirAccessPack &p_dir) {
	std::vector<std::string> names;
	p_dir.list_dir_begin();
	for (String name = p_dir.get_next(); !name.is_empty(); name = p_dir.get_next()) {
		names.push_back(text(name) + (p_dir.current_is_dir() ? "/" : ""));
	}
	return names;
}

} // namespace

TEST(PackedData, KeyIsMD5OfSimplifiedPathWithoutScheme) {
	String relative;
	const PathMD5 key = PackedData::path_key("res://a/b.png", &relative);
	EXPECT_EQ(text(relative), "a/b.png");
	// MD5("a/b.png") = 3c8e8a3f1b7a... read as two little-endian halves.
	const Vector<uint8_t> digest = String("a/b.png").md5_buffer();
	EXPECT_EQ(key, PathMD5::from_digest(digest.ptr()));
	EXPECT_EQ(key.a & 0xFF, digest[0]);
	EXPECT_EQ(key.b >> 56, digest[15]);
	for (const char *same : { "a/b.png", "res://a/./b.png", "res://a//b.png", "res://c/../a/b.png", "res://a\\b.png" }) {
		EXPECT_EQ(PackedData::path_key(same), key) << same;
	}
	EXPECT_NE(PackedData::path_key("res://A/b.png"), key);
}

TEST(PackedData, SafeRelativePaths) {
	struct Case {
		const char *path;
		bool safe;
	};
	const Case cases[] = {
		{ "a.txt", true }, { "a/b/c.txt", true }, { "..a", true }, { "a/..b", true },
		{ "", false }, { "/etc/passwd", false }, { "C:/x", false }, { "..", false }, { "../x", false }, { "res://x", false },
		{ "\\ir", false }, { "\\\\share\\x", false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(PackedData::is_safe_relative_path(c.path), c.safe) << c.path;
	}
	// A backslash root survives simplification and is refused after it.
	String relative;
	PackedData::path_key("\\ir/x.txt", &relative);
	EXPECT_FALSE(PackedData::is_safe_relative_path(relative)) << text(relative);
}

TEST(PackedData, TreeGrowsAlongPathsAndRemovalKeepsNodes) {
	PackedData registry;
	add(registry, "res://a/b/c.txt");
	add(registry, "res://a/d.txt");
	PackedDir *root = registry.get_root();
	ASSERT_EQ(root->subdirs.size(), 1u);
	PackedDir *a = *root->subdirs.getptr("a");
	EXPECT_EQ(a->parent, root);
	ASSERT_TRUE(a->subdirs.has("b"));
	EXPECT_TRUE((*a->subdirs.getptr("b"))->files.has("c.txt"));
	EXPECT_TRUE(a->files.has("d.txt"));

	for (const char *path : { "res://a/d.txt", "a/d.txt", "res://a/./d.txt", "res://x/../a/d.txt" }) {
		EXPECT_TRUE(registry.has_path(path)) << path;
	}
	EXPECT_FALSE(registry.has_path("res://A/d.txt"));

	registry.remove_path("res://a/b/c.txt");
	EXPECT_FALSE(registry.has_path("res://a/b/c.txt"));
	EXPECT_TRUE(a->subdirs.has("b")); // nodes stay
	registry.remove_path("res://never.txt");
	EXPECT_EQ(registry.get_file_count(), 1);
}

TEST(PackedData, ReplaceFlagDecidesWhichRecordStays) {
	PackedData registry;
	add(registry, "res://a.png", "first.pck");
	add(registry, "res://a.png", "second.pck", false);
	EXPECT_EQ(text(registry.get_file_record("a.png")->pack), "first.pck");
	add(registry, "res://a.png", "second.pck", true);
	EXPECT_EQ(text(registry.get_file_record("a.png")->pack), "second.pck");
	EXPECT_EQ(registry.get_root()->files.size(), 1u);
}

TEST(PackedData, UnsafePathsAreNotRegistered) {
	ReportCapture capture;
	PackedData registry;
	EXPECT_FALSE(registry.add_path("p", "res://../x.txt", 0, 0, zero_md5, nullptr, false, false, false));
	EXPECT_FALSE(registry.add_path("p", "/x.txt", 0, 0, zero_md5, nullptr, false, false, false));
	EXPECT_EQ(registry.get_file_count(), 0);
}

TEST(DirAccessPack, ListsChangesDirectoryAndAnswersExistence) {
	PackedData registry;
	add(registry, "res://a/b/c.txt");
	add(registry, "res://a/d.txt");
	DirAccessPack dir;

	EXPECT_EQ(listing(dir), (std::vector<std::string>{ "a/" }));
	EXPECT_EQ(dir.change_dir("a"), OK);
	EXPECT_EQ(text(dir.get_current_dir()), "res://a");
	EXPECT_EQ(listing(dir), (std::vector<std::string>{ "b/", "d.txt" }));
	EXPECT_TRUE(dir.file_exists("d.txt"));
	EXPECT_TRUE(dir.file_exists("a\\d.txt") == false); // relative to res://a there is no a/
	EXPECT_EQ(dir.change_dir("b"), OK);
	EXPECT_EQ(text(dir.get_current_dir()), "res://a/b");
	EXPECT_FALSE(dir.file_exists("d.txt"));

	EXPECT_EQ(dir.change_dir(".."), OK);
	EXPECT_EQ(dir.change_dir("../.."), OK); // ".." stops at the root
	EXPECT_EQ(text(dir.get_current_dir()), "res://");
	EXPECT_EQ(dir.change_dir(".."), ERR_INVALID_PARAMETER);
	EXPECT_EQ(dir.change_dir("x"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(text(dir.get_current_dir()), "res://");
	for (const char *path : { "res://a/b", "/a/b" }) {
		EXPECT_EQ(dir.change_dir(path), OK) << path;
		EXPECT_EQ(text(dir.get_current_dir()), "res://a/b");
	}
	for (const char *path : { "res://", "", "." }) {
		EXPECT_TRUE(dir.dir_exists(path)) << path;
	}
	EXPECT_TRUE(dir.file_exists("res://a/d.txt"));
	EXPECT_TRUE(dir.file_exists("res://a\\d.txt"));
	EXPECT_FALSE(dir.file_exists("res://a"));

	EXPECT_EQ(dir.make_dir("z"), ERR_UNAVAILABLE);
	EXPECT_EQ(dir.rename("res://a/d.txt", "res://e.txt"), ERR_UNAVAILABLE);
	EXPECT_EQ(dir.remove("res://a/d.txt"), ERR_UNAVAILABLE);
	EXPECT_TRUE(dir.file_exists("res://a/d.txt"));
	EXPECT_EQ(text(dir.get_filesystem_type()), "PCK");
	EXPECT_EQ(text(dir.read_link("res://a")), "res://a");
}

TEST(DirAccessPack, ListingIsASnapshot) {
	PackedData registry;
	add(registry, "res://one.txt");
	DirAccessPack dir;
	dir.list_dir_begin();
	add(registry, "res://two.txt");
	EXPECT_EQ(text(dir.get_next()), "one.txt");
	EXPECT_TRUE(dir.get_next().is_empty());
}

// The pack-format reader ------------------------------------------------------

TEST(PackFormatReader, MountsVersion3AndWalksTheTree) {
	PackedData registry;
	ASSERT_EQ(mount_golden(registry, "v3_basic.pck"), OK);
	EXPECT_EQ(registry.get_file_count(), 5);
	const PackedFile *c = registry.get_file_record("res://dir/sub/c.bin");
	ASSERT_NE(c, nullptr);
	EXPECT_EQ(c->size, 256u);
	// a.txt at 128 (5 bytes, padded to 32), b.txt at 160 (25 → 32), c.bin at 192.
	EXPECT_EQ(registry.get_file_record("a.txt")->offset, 128u);
	EXPECT_EQ(registry.get_file_record("dir/b.txt")->offset, 160u);
	EXPECT_EQ(c->offset, 192u);
	const Vector<uint8_t> md5 = String("").md5_buffer(); // MD5 of no data
	EXPECT_EQ(memcmp(registry.get_file_record("empty.txt")->md5, md5.ptr(), 16), 0);
	EXPECT_TRUE(registry.has_path("dir/12345678.txt"));

	DirAccessPack dir;
	EXPECT_EQ(listing(dir), (std::vector<std::string>{ "dir/", "a.txt", "empty.txt" }));
	ASSERT_EQ(dir.change_dir("dir"), OK);
	EXPECT_EQ(listing(dir), (std::vector<std::string>{ "sub/", "b.txt", "12345678.txt" }));
}

TEST(PackFormatReader, VersionTwoBasesOffsetsAndEmbeddedPacks) {
	struct Case {
		const char *file;
		uint64_t offset;
		const char *path;
		uint64_t data_at;
	};
	// Data positions computed from the golden layouts in make_packs.py.
	const Case cases[] = {
		// Directory: count, then 36 bytes per entry plus the padded path.
		{ "v2_absolute.pck", 0, "res://v2/x.txt", 96 + 4 + (4 + 8 + 36) + (4 + 16 + 36) },
		{ "v2_absolute.pck", 0, "res://v2/y.txt", 96 + 4 + (4 + 8 + 36) + (4 + 16 + 36) + 11 },
		{ "v2_at_offset.bin", 100, "res://v2/x.txt", 100 + 96 + 4 + (4 + 8 + 36) },
		{ "appended.bin", 0, "res://tail.txt", 38 * 3 + 104 },
		{ "embedded.elf", 0, "res://embedded.txt", 256 + 3 + 104 },
	};
	for (const Case &c : cases) {
		PackedData registry;
		ASSERT_EQ(mount_golden(registry, c.file, false, c.offset), OK) << c.file;
		const PackedFile *record = registry.get_file_record(c.path);
		ASSERT_NE(record, nullptr) << c.file << " " << c.path;
		EXPECT_EQ(record->offset, c.data_at) << c.file << " " << c.path;
		const std::vector<uint8_t> bytes = golden(c.file);
		ASSERT_LE(record->offset + record->size, bytes.size());
	}
}

TEST(PackFormatReader, RefusedPacksLeaveTheRegistryUnchanged) {
	struct Case {
		const char *file;
		uint64_t offset;
		Error error;
	};
	const Case cases[] = {
		{ "bad_version.pck", 0, ERR_INVALID_DATA },
		{ "newer_engine.pck", 0, ERR_INVALID_DATA },
		{ "bad_count.pck", 0, ERR_FILE_CORRUPT },
		{ "bad_length.pck", 0, ERR_FILE_CORRUPT },
		{ "bad_range.pck", 0, ERR_FILE_CORRUPT },
		{ "bad_dir_offset.pck", 0, ERR_FILE_CORRUPT },
		{ "truncated.pck", 0, ERR_FILE_CORRUPT },
		{ "evil_parent.pck", 0, ERR_FILE_CORRUPT },
		{ "evil_absolute.pck", 0, ERR_FILE_CORRUPT },
		{ "evil_colon.pck", 0, ERR_FILE_CORRUPT },
		{ "evil_empty.pck", 0, ERR_FILE_CORRUPT },
		{ "evil_res_parent.pck", 0, ERR_FILE_CORRUPT },
		{ "evil_dotdot.pck", 0, ERR_FILE_CORRUPT },
		{ "zero_length_name.pck", 0, ERR_FILE_CORRUPT }, // found by the fuzzer: an entry name of 0 bytes
		{ "v3_basic.pck", 16, ERR_INVALID_DATA }, // an offset without magic
		{ "src/a.txt", 0, ERR_FILE_UNRECOGNIZED },
	};
	for (const Case &c : cases) {
		ReportCapture capture;
		PackedData registry;
		EXPECT_EQ(mount_golden(registry, c.file, false, c.offset), c.error) << c.file;
		EXPECT_EQ(registry.get_file_count(), 0) << c.file;
		EXPECT_EQ(registry.get_root()->subdirs.size(), 0u) << c.file;
	}
}

TEST(PackFormatReader, OverlayReplacesAndRemovesInOrder) {
	for (const bool replace : { false, true }) {
		PackedData registry;
		ASSERT_EQ(mount_golden(registry, "v3_basic.pck"), OK);
		ASSERT_EQ(mount_golden(registry, "v3_overlay.pck", replace), OK);
		const PackedFile *a = registry.get_file_record("a.txt");
		ASSERT_NE(a, nullptr);
		EXPECT_EQ(text(a->pack), replace ? "v3_overlay.pck" : "v3_basic.pck");
		EXPECT_EQ(a->size, replace ? 22u : 5u);
		EXPECT_TRUE(registry.has_path("new.txt"));
		EXPECT_FALSE(registry.has_path("dir/b.txt")); // the overlay's removal entry
		EXPECT_FALSE(registry.get_root()->subdirs.getptr("dir")[0]->files.has("b.txt"));
	}
}

TEST(PackFormatReader, EncryptedDirectoryWithoutContainerIsRefused) {
	std::vector<uint8_t> bytes = golden("v3_basic.pck");
	bytes[20] |= 1; // pack flag: directory encrypted
	ReportCapture capture;
	PackedData registry;
	Ref<FileAccess> f = memnew(OwnedMemoryFile(bytes));
	PackedSourcePCK source;
	EXPECT_EQ(source.mount_file(f, "x.pck", false, 0), ERR_UNAVAILABLE);
	EXPECT_EQ(registry.get_file_count(), 0);
}
