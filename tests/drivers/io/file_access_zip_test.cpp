// ZIP archives as packs (made by Python's zipfile, stored and deflated
// entries): mounting, reading and seeking entries, refusals, damaged
// archives, and the minizip I/O bridge.

#include "core/io/file_access_zip.h"
#include "core/io/zip_io.h"
#include "core/report_capture.h"
#include "drivers/io/file_container_test_env.h"

namespace {

class ZipTest : public FileTest {
protected:
	/// Copies the golden archive `p_golden` into the test folder as `p_name`.
	String copy_golden(const std::string &p_golden, const std::string &p_name) {
		const std::vector<uint8_t> bytes = golden_bytes(p_golden);
		write_raw(p_name, std::string(bytes.begin(), bytes.end()));
		return path(p_name);
	}

	std::vector<uint8_t> read_entry(const String &p_entry, size_t p_piece) {
		Ref<FileAccess> f = ZipArchive::get_singleton()->get_file(p_entry);
		EXPECT_TRUE(f->is_open());
		std::vector<uint8_t> out;
		std::vector<uint8_t> piece(p_piece);
		for (int guard = 0; guard < 100000; guard++) {
			const int64_t n = f->get_buffer(piece.data(), p_piece);
			if (n <= 0) {
				break;
			}
			out.insert(out.end(), piece.begin(), piece.begin() + n);
		}
		return out;
	}
};

bool has_error(const ReportCapture &p_capture, const std::string &p_text) {
	for (const std::string &e : p_capture.errors) {
		if (e == p_text) {
			return true;
		}
	}
	return false;
}

} // namespace

TEST_F(ZipTest, MountsAndReadsStoredAndDeflatedEntries) {
	ZipArchive *zip = ZipArchive::get_singleton();
	ASSERT_TRUE(zip->try_open_pack(copy_golden("pack.zip", "data.ZIP"), false, 0));
	EXPECT_EQ(zip->get_packages()[zip->get_packages().size() - 1], path("data.ZIP"));
	EXPECT_TRUE(zip->file_exists("res://a.txt"));
	EXPECT_TRUE(zip->file_exists("res://dir/b.txt"));
	EXPECT_TRUE(zip->file_exists("res://dir/")); // directory records register like files

	const std::string stored = "stored text\n";
	EXPECT_EQ(read_entry("res://a.txt", 5), std::vector<uint8_t>(stored.begin(), stored.end()));
	EXPECT_EQ(read_entry("res://dir/b.txt", 3000), pattern(20000));
	EXPECT_EQ(read_entry("res://dir/big.bin", 4096), pattern(3000));

	Ref<FileAccess> f = zip->get_file("res://dir/b.txt");
	EXPECT_EQ(f->get_length(), 20000u);
	std::vector<uint8_t> buf(19999);
	EXPECT_EQ(f->get_buffer(buf.data(), buf.size()), 19999);
	EXPECT_FALSE(f->eof_reached());
	EXPECT_EQ(f->get_buffer(buf.data(), 10), 1);
	EXPECT_TRUE(f->eof_reached());
	EXPECT_EQ(f->get_error(), ERR_FILE_EOF);
	EXPECT_EQ(f->get_buffer(buf.data(), 10), 0);
}

TEST_F(ZipTest, SeeksInsideEntries) {
	ZipArchive *zip = ZipArchive::get_singleton();
	ASSERT_TRUE(zip->try_open_pack(copy_golden("pack.zip", "seek.zip"), false, 0));
	const std::vector<uint8_t> expected = pattern(20000);
	for (const char *entry : { "res://dir/b.txt", "res://dir/big.bin" }) {
		SCOPED_TRACE(entry);
		Ref<FileAccess> f = zip->get_file(entry);
		const uint64_t length = f->get_length();
		for (uint64_t at : { uint64_t(1500), uint64_t(10), uint64_t(2999), uint64_t(700), uint64_t(0) }) {
			f->seek(at);
			EXPECT_EQ(f->get_position(), at);
			EXPECT_EQ(f->get_8(), expected[at]);
		}
		f->seek_end(-1);
		EXPECT_EQ(f->get_position(), length - 1);
		// Past the end: reads find nothing.
		f->seek(length + 100);
		uint8_t b = 0;
		EXPECT_EQ(f->get_buffer(&b, 1), 0);
		EXPECT_TRUE(f->eof_reached());
		f->seek(5);
		EXPECT_FALSE(f->eof_reached());
		EXPECT_EQ(f->get_8(), expected[5]);
	}
}

TEST_F(ZipTest, ExtensionsOffsetsAndEmptyArchives) {
	ZipArchive *zip = ZipArchive::get_singleton();
	struct Case {
		const char *name;
		bool mounted;
	};
	const Case cases[] = { { "data.pcz", true }, { "data.zip.bak", false }, { "data.pck", false } };
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		ReportCapture capture;
		EXPECT_EQ(zip->try_open_pack(copy_golden("pack.zip", c.name), false, 0), c.mounted);
		EXPECT_TRUE(capture.errors.empty());
	}
	{
		ReportCapture capture;
		EXPECT_FALSE(zip->try_open_pack(copy_golden("pack.zip", "off.zip"), false, 4));
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0], "Invalid PCK data. Note that loading files with a non-zero offset isn't supported with ZIP archives.");
	}
	const int64_t packages = zip->get_packages().size();
	const int64_t files = zip->get_file_count();
	EXPECT_TRUE(zip->try_open_pack(copy_golden("empty.zip", "empty.zip"), false, 0));
	EXPECT_EQ(zip->get_packages().size(), packages + 1);
	EXPECT_EQ(zip->get_file_count(), files);
}

TEST_F(ZipTest, LaterArchivesWinAndMissingEntriesFail) {
	ZipArchive *zip = ZipArchive::get_singleton();
	ASSERT_TRUE(zip->try_open_pack(copy_golden("pack.zip", "one.zip"), false, 0));
	ASSERT_TRUE(zip->try_open_pack(copy_golden("second.zip", "two.zip"), false, 0));
	const std::string second = "second archive\n";
	EXPECT_EQ(read_entry("res://a.txt", 100), std::vector<uint8_t>(second.begin(), second.end()));

	for (const char *missing : { "res://dir", "res://./a.txt" }) {
		ReportCapture capture;
		Ref<FileAccess> f = zip->get_file(missing);
		EXPECT_FALSE(f->is_open());
		EXPECT_TRUE(has_error(capture, std::string("File '") + missing + "' doesn't exist."));
	}

	// The archive vanished after mounting: its entries cannot be opened.
	ASSERT_EQ(::remove(text(path("two.zip")).c_str()), 0);
	ReportCapture capture;
	Ref<FileAccess> f = zip->get_file("res://a.txt");
	EXPECT_FALSE(f->is_open());
	EXPECT_TRUE(has_error(capture, "Cannot open file '" + text(path("two.zip")) + "'."));
	EXPECT_EQ(f->get_buffer(nullptr, 0), -1);
}

TEST_F(ZipTest, EntriesAreReadOnly) {
	ZipArchive *zip = ZipArchive::get_singleton();
	ASSERT_TRUE(zip->try_open_pack(copy_golden("pack.zip", "ro.zip"), false, 0));
	Ref<FileAccess> f = zip->get_file("res://a.txt");
	ReportCapture capture;
	EXPECT_FALSE(f->store_8(1));
	f->flush();
	EXPECT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(f->reopen("res://a.txt", FileAccess::READ_WRITE), FAILED);
	EXPECT_FALSE(f->is_open());
	EXPECT_EQ(f->get_error(), ERR_UNCONFIGURED);
	EXPECT_TRUE(f->eof_reached());
	f->close();
	f->close();
}

TEST_F(ZipTest, DamagedArchivesNeverHang) {
	const std::vector<uint8_t> good = golden_bytes("pack.zip");
	ZipArchive *zip = ZipArchive::get_singleton();
	for (size_t step = 0; step < good.size(); step += 97) {
		SCOPED_TRACE(step);
		std::vector<uint8_t> bad = good;
		bad[step] ^= 0xA5; // one damaged byte anywhere
		const std::string name = "bad" + std::to_string(step) + ".zip";
		write_raw(name, std::string(bad.begin(), bad.end()));
		ReportCapture capture;
		if (!zip->try_open_pack(path(name), false, 0)) {
			continue;
		}
		for (const char *entry : { "res://a.txt", "res://dir/b.txt", "res://dir/big.bin" }) {
			if (!zip->file_exists(entry)) {
				continue;
			}
			Ref<FileAccess> f = zip->get_file(entry);
			std::vector<uint8_t> buf(4096);
			for (int i = 0; i < 20 && f->get_buffer(buf.data(), buf.size()) > 0; i++) {
			}
			f->seek(3);
		}
	}
	// Cut short: the central directory is gone.
	write_raw("cut.zip", std::string(good.begin(), good.begin() + good.size() / 2));
	ReportCapture capture;
	EXPECT_FALSE(zip->try_open_pack(path("cut.zip"), false, 0));
}

TEST_F(ZipTest, IoBridge) {
	Ref<FileAccess> slot;
	zlib_filefunc_def io = zipio_create_io(&slot);
	const std::string golden = golden_path("pack.zip");
	ASSERT_EQ(io.zopen_file(io.opaque, golden.c_str(), ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING), io.opaque);
	ASSERT_TRUE(slot.is_valid());
	EXPECT_EQ(io.zseek_file(io.opaque, nullptr, uLong(-22), ZLIB_FILEFUNC_SEEK_END), 0);
	EXPECT_EQ(uint64_t(io.ztell_file(io.opaque, nullptr)), slot->get_length() - 22);
	io.zseek_file(io.opaque, nullptr, 0, ZLIB_FILEFUNC_SEEK_CUR);
	EXPECT_EQ(uint64_t(io.ztell_file(io.opaque, nullptr)), slot->get_length() - 22);
	uint8_t sig[4];
	EXPECT_EQ(io.zread_file(io.opaque, nullptr, sig, 4), 4u);
	EXPECT_EQ(sig[0], 'P');
	EXPECT_EQ(sig[3], 6); // end-of-central-directory record
	EXPECT_EQ(io.zclose_file(io.opaque, nullptr), 0);
	EXPECT_TRUE(slot.is_null());
	{
		ReportCapture capture;
		EXPECT_EQ(io.zerror_file(io.opaque, nullptr), 0);
		EXPECT_EQ(capture.errors.size(), 1u);
	}

	// Create bit: written, and readable back through the same file.
	const std::string created = text(path("made.bin"));
	ASSERT_NE(io.zopen_file(io.opaque, created.c_str(), ZLIB_FILEFUNC_MODE_WRITE | ZLIB_FILEFUNC_MODE_CREATE), nullptr);
	EXPECT_EQ(io.zwrite_file(io.opaque, nullptr, "abc", 3), 3u);
	io.zseek_file(io.opaque, nullptr, 0, ZLIB_FILEFUNC_SEEK_SET);
	char back[3] = {};
	EXPECT_EQ(io.zread_file(io.opaque, nullptr, back, 3), 3u);
	EXPECT_EQ(std::string(back, 3), "abc");
	io.zclose_file(io.opaque, nullptr);

	// minizip reads a whole archive through the bridge.
	unzFile archive = unzOpen2(golden.c_str(), &io);
	ASSERT_NE(archive, nullptr);
	ASSERT_EQ(unzLocateFile(archive, "dir/b.txt", 1), UNZ_OK);
	ASSERT_EQ(unzOpenCurrentFile(archive), UNZ_OK);
	std::vector<uint8_t> content(20000);
	EXPECT_EQ(unzReadCurrentFile(archive, content.data(), 20000), 20000);
	EXPECT_EQ(content, pattern(20000));
	EXPECT_EQ(unzCloseCurrentFile(archive), UNZ_OK);
	unzClose(archive);
}
