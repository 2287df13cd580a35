// Resource packs on disk: mounting the golden packs and reading their files
// through `FileAccess`, the pack writer's output against the golden bytes,
// sparse bundles, overlays and the directory source.

#include "core/io/dir_access.h"
#include "core/io/file_access_pack.h"
#include "core/io/pack_source_qxpc.h"
#include "core/io/packed_data.h"
#include "core/io/pck_packer.h"
#include "core/report_capture.h"
#include "drivers/unix/file_test_env.h"

#include <filesystem>

namespace {

std::string golden_path(const std::string &p_name) {
	return std::string(ORMEL_TEST_DATA_DIR) + "/packs/" + p_name;
}

std::string golden_bytes(const std::string &p_name) {
	std::ifstream in(golden_path(p_name), std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string read_all(const Ref<FileAccess> &p_file) {
	std::string bytes(p_file->get_length(), '\0');
	const int64_t got = p_file->get_buffer(reinterpret_cast<uint8_t *>(bytes.data()), bytes.size());
	bytes.resize(got < 0 ? 0 : size_t(got));
	return bytes;
}

/// A registry with its file-access hooks, and the test folder as "res://".
class PackFileTest : public FileTest {
protected:
	PackedData *registry = nullptr;

	void SetUp() override {
		FileTest::SetUp();
		registry = new PackedData;
		PackedData::install_file_access_hooks();
	}
	void TearDown() override {
		PackedData::uninstall_file_access_hooks();
		delete registry;
		FileTest::TearDown();
	}

	bool mount(const std::string &p_name, bool p_replace = false, uint64_t p_offset = 0) {
		return registry->add_pack(String::utf8(golden_path(p_name).c_str()), p_replace, p_offset);
	}
	std::string read_res(const char *p_path) {
		Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
		return f.is_valid() ? read_all(f) : std::string("<not found>");
	}
};

} // namespace

TEST_F(PackFileTest, MountedFilesReadThroughFileAccess) {
	ASSERT_TRUE(mount("v3_basic.pck"));
	for (const char *name : { "a.txt", "dir/b.txt", "dir/sub/c.bin", "empty.txt", "dir/12345678.txt" }) {
		EXPECT_EQ(read_res((std::string("res://") + name).c_str()), golden_bytes(std::string("src/") + name)) << name;
	}
	EXPECT_TRUE(FileAccess::exists("res://dir/sub/c.bin"));
	EXPECT_EQ(FileAccess::get_size("res://dir/sub/c.bin"), 256);
	EXPECT_EQ(read_res("res://gone.txt"), "<not found>");
}

TEST_F(PackFileTest, ReadsStopAtTheFileEndAndSeekPastItReadsNothing) {
	ASSERT_TRUE(mount("v3_basic.pck"));
	Ref<FileAccess> f = FileAccess::open("res://dir/sub/c.bin", FileAccess::READ);
	ASSERT_TRUE(f.is_valid());
	uint8_t buffer[400] = {};
	EXPECT_EQ(f->get_buffer(buffer, 300), 256); // not a byte of what follows in the pack
	EXPECT_TRUE(f->eof_reached());
	EXPECT_EQ(f->get_buffer(buffer, 10), 0);
	f->seek(50);
	EXPECT_FALSE(f->eof_reached());
	EXPECT_EQ(f->get_buffer(buffer, 10), 10);
	EXPECT_EQ(buffer[0], 50);
	EXPECT_EQ(buffer[9], 59);
	f->seek(1000);
	EXPECT_TRUE(f->eof_reached());
	EXPECT_EQ(f->get_position(), 1000u);
	EXPECT_EQ(f->get_buffer(buffer, 10), 0);
	f->seek_end(-6);
	EXPECT_EQ(f->get_buffer(buffer, 100), 6);
	EXPECT_EQ(buffer[0], 250);

	ReportCapture capture;
	EXPECT_FALSE(f->store_buffer(buffer, 1));
	f->flush();
	EXPECT_EQ(capture.errors.size(), 2u);
}

TEST_F(PackFileTest, VersionTwoOffsetTrailerAndSectionPacksRead) {
	struct Case {
		const char *file;
		uint64_t offset;
		const char *path;
		const char *content;
	};
	const Case cases[] = {
		{ "v2_absolute.pck", 0, "res://v2/x.txt", "version two" },
		{ "v2_absolute.pck", 0, "res://v2/y.txt", "prefixed" },
		{ "v2_at_offset.bin", 100, "res://v2/x.txt", "version two, at 100" },
		{ "appended.bin", 0, "res://tail.txt", "found by the trailer" },
		{ "embedded.elf", 0, "res://embedded.txt", "from the pck section" },
	};
	for (const Case &c : cases) {
		ASSERT_TRUE(mount(c.file, true, c.offset)) << c.file;
		EXPECT_EQ(read_res(c.path), c.content) << c.file;
	}
}

TEST_F(PackFileTest, LaterPackWinsOnlyWithReplaceAndReadsItsOwnArchive) {
	ASSERT_TRUE(mount("v3_basic.pck"));
	ASSERT_TRUE(mount("v3_overlay.pck", false));
	EXPECT_EQ(read_res("res://a.txt"), "hello");
	EXPECT_EQ(read_res("res://new.txt"), "new");
	EXPECT_EQ(read_res("res://dir/b.txt"), "<not found>");
	ASSERT_TRUE(mount("v3_overlay.pck", true));
	EXPECT_EQ(read_res("res://a.txt"), "HELLO from the overlay");
}

TEST_F(PackFileTest, SparseEntriesAreReadBesideThePack) {
	ASSERT_TRUE(mount("sparse/sparse.pck"));
	EXPECT_EQ(read_res("res://side.txt"), "beside the pack");
	// Listed, but its file is missing: no accessor, and the test folder (the
	// resource path) has no such file either.
	EXPECT_TRUE(registry->has_path("res://missing.txt"));
	ReportCapture capture;
	EXPECT_EQ(read_res("res://missing.txt"), "<not found>");
}

TEST_F(PackFileTest, PackCutShortAfterMountingReportsWhatArrived) {
	std::filesystem::copy_file(golden_path("v3_basic.pck"), root + "/cut.pck");
	ASSERT_TRUE(registry->add_pack(path("cut.pck"), false, 0));
	std::filesystem::resize_file(root + "/cut.pck", 192 + 100); // c.bin starts at 192
	Ref<FileAccess> f = FileAccess::open("res://dir/sub/c.bin", FileAccess::READ);
	ASSERT_TRUE(f.is_valid());
	uint8_t buffer[256];
	EXPECT_EQ(f->get_buffer(buffer, 256), 100);
	EXPECT_TRUE(f->eof_reached());
}

TEST_F(PackFileTest, WriterOutputEqualsGoldenPacks) {
	struct Case {
		int alignment;
		const char *golden;
	};
	for (const Case &c : { Case{ 32, "v3_basic.pck" }, Case{ 1, "v3_align1.pck" } }) {
		Ref<PCKPacker> packer = memnew(PCKPacker);
		ASSERT_EQ(packer->pck_start(path("out.pck"), c.alignment), OK);
		// Targets are simplified and lose "res://".
		const char *targets[][2] = {
			{ "res://a.txt", "a.txt" },
			{ "res://x/../dir/b.txt", "dir/b.txt" },
			{ "dir/./sub/c.bin", "dir/sub/c.bin" },
			{ "res://empty.txt", "empty.txt" },
			{ "dir/12345678.txt", "dir/12345678.txt" },
		};
		for (const auto &target : targets) {
			ASSERT_EQ(packer->add_file(target[0], String::utf8(golden_path(std::string("src/") + target[1]).c_str())), OK) << target[0];
		}
		ASSERT_EQ(packer->add_file_removal("res://gone.txt"), OK);
		ASSERT_EQ(packer->flush(), OK);
		EXPECT_EQ(read_raw("out.pck"), golden_bytes(c.golden)) << c.golden;
	}
}

TEST_F(PackFileTest, WriterRefusals) {
	ReportCapture capture;
	Ref<PCKPacker> packer = memnew(PCKPacker);
	const String zeros = String("0").repeat(64);
	EXPECT_EQ(packer->add_file("a", path("x")), ERR_INVALID_PARAMETER);
	EXPECT_EQ(packer->flush(), ERR_INVALID_PARAMETER);
	for (const String &key : { String(), String("0x") + String("0").repeat(62), String("+") + String("0").repeat(63), String("g").repeat(64),
				 String("0").repeat(63) }) {
		EXPECT_EQ(packer->pck_start(path("k.pck"), 32, key), ERR_CANT_CREATE) << text(key);
	}
	EXPECT_EQ(packer->pck_start(path("k.pck"), 0, zeros), ERR_CANT_CREATE);
	EXPECT_EQ(packer->pck_start(path("no/such/dir/k.pck"), 32, zeros), ERR_CANT_CREATE);
	EXPECT_EQ(packer->pck_start(path("k.pck"), 32, String("AB").repeat(32)), OK); // upper case accepted
	EXPECT_EQ(packer->add_file("a.txt", path("missing")), ERR_FILE_CANT_OPEN);
	for (const char *target : { "res://../x.txt", "/abs.txt", "C:/x.txt", "" }) {
		EXPECT_EQ(packer->add_file(target, String::utf8(golden_path("src/a.txt").c_str())), ERR_INVALID_PARAMETER) << target;
		EXPECT_EQ(packer->add_file_removal(target), ERR_INVALID_PARAMETER) << target;
	}
	EXPECT_EQ(packer->add_file("a.txt", String::utf8(golden_path("src/a.txt").c_str()), true), ERR_CANT_CREATE); // no encrypted container
	EXPECT_EQ(packer->flush(), OK);
	EXPECT_EQ(packer->flush(), ERR_INVALID_PARAMETER);
	const std::string raw = read_raw("k.pck");
	ASSERT_EQ(raw.size(), 128u + 4u);
	EXPECT_EQ(raw.substr(128), std::string("\0\0\0\0", 4)); // no entries
}

TEST_F(PackFileTest, DirectorySourceRegistersTheProjectFolderDepthFirst) {
	write_raw("top.txt", "t");
	write_raw(".hidden", "h");
	std::filesystem::create_directories(root + "/sub/deep");
	write_raw("sub/deep/d.txt", "d");
	registry->add_pack_source(memnew(PackedSourceDirectory));
	EXPECT_FALSE(registry->add_pack("res://sub", false, 0));
	{
		ReportCapture capture;
		EXPECT_FALSE(registry->add_pack("res://", false, 16));
		EXPECT_FALSE(capture.errors.empty());
	}
	ASSERT_TRUE(registry->add_pack("res://", false, 0));
	for (const char *p : { "res://top.txt", "res://.hidden", "res://sub/deep/d.txt" }) {
		EXPECT_TRUE(registry->has_path(p)) << p;
	}
	EXPECT_EQ(text(registry->get_file_record("res://sub/deep/d.txt")->pack), "res://sub/deep");
	EXPECT_EQ(read_res("res://sub/deep/d.txt"), "d");
}
