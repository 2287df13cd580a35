// FileAccess over the Unix back end: opening and its errors, typed round
// trips on disk, save-and-swap, whole-file reads, digests, path queries,
// temporary files and the per-thread last open error.

#include "core/report_capture.h"
#include "core/io/image_loader.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/variant/callable.h"
#include "drivers/unix/file_test_env.h"

#include <thread>

using FileAccessUnixTest = FileTest;

TEST_F(FileAccessUnixTest, OpenErrors) {
	Error err = OK;
	EXPECT_TRUE(FileAccess::open(path("missing.txt"), FileAccess::READ, &err).is_null());
	EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
	EXPECT_TRUE(FileAccess::open(path(""), FileAccess::READ, &err).is_null());
	EXPECT_EQ(err, ERR_FILE_CANT_OPEN);
	EXPECT_TRUE(FileAccess::open(path("x"), 5, &err).is_null());
	EXPECT_EQ(err, ERR_INVALID_PARAMETER);
	EXPECT_TRUE(FileAccess::open(path("no/such/dir/x"), FileAccess::WRITE, &err).is_null());
	EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
}

TEST_F(FileAccessUnixTest, TypedRoundTripOnDiskInBothByteOrders) {
	for (const bool big_endian : { false, true }) {
		{
			Ref<FileAccess> f = FileAccess::open(path("typed.bin"), FileAccess::WRITE);
			ASSERT_TRUE(f.is_valid());
			f->set_big_endian(big_endian);
			EXPECT_TRUE(f->store_32(0x01020304));
			EXPECT_TRUE(f->store_double(-0.125));
			EXPECT_TRUE(f->store_pascal_string("pascal"));
			EXPECT_TRUE(f->store_line("line one"));
			Vector<String> values;
			values.push_back("a,b");
			values.push_back("c");
			EXPECT_TRUE(f->store_csv_line(values));
		}
		const std::string raw = read_raw("typed.bin");
		EXPECT_EQ(raw.substr(0, 4), big_endian ? std::string("\x01\x02\x03\x04", 4) : std::string("\x04\x03\x02\x01", 4));

		Ref<FileAccess> f = FileAccess::open(path("typed.bin"), FileAccess::READ);
		ASSERT_TRUE(f.is_valid());
		f->set_big_endian(big_endian);
		EXPECT_EQ(f->get_32(), 0x01020304u);
		EXPECT_EQ(f->get_double(), -0.125);
		EXPECT_EQ(text(f->get_pascal_string()), "pascal");
		EXPECT_EQ(text(f->get_line()), "line one");
		const Vector<String> fields = f->get_csv_line();
		ASSERT_EQ(fields.size(), 2);
		EXPECT_EQ(text(fields[0]), "a,b");
		EXPECT_FALSE(f->eof_reached());
		EXPECT_EQ(f->get_csv_line().size(), 1); // the end: one empty field
		EXPECT_TRUE(f->eof_reached());
	}
}

TEST_F(FileAccessUnixTest, LastLineWithoutLineFeedIsKept) {
	write_raw("lines.txt", "a\r\nb");
	Ref<FileAccess> f = FileAccess::open(path("lines.txt"), FileAccess::READ);
	EXPECT_EQ(text(f->get_line()), "a");
	EXPECT_EQ(text(f->get_line()), "b");
	EXPECT_TRUE(f->eof_reached());
	// Seeking back makes the file readable again.
	f->seek(0);
	EXPECT_EQ(text(f->get_line()), "a");
}

TEST_F(FileAccessUnixTest, SeekPastTheEndReadsAsEndOfFile) {
	write_raw("short.bin", "abc");
	Ref<FileAccess> f = FileAccess::open(path("short.bin"), FileAccess::READ);
	f->seek(100);
	EXPECT_EQ(f->get_8(), 0);
	EXPECT_TRUE(f->eof_reached());
	EXPECT_EQ(f->get_error(), ERR_FILE_EOF);
	EXPECT_EQ(f->get_length(), 3u);
	EXPECT_EQ(text(f->get_pascal_string()), "");
}

TEST_F(FileAccessUnixTest, PascalLengthPastTheEndIsRefused) {
	write_raw("corrupt.bin", std::string("\xFF\xFF\xFF\x7F" "abc", 7));
	Ref<FileAccess> f = FileAccess::open(path("corrupt.bin"), FileAccess::READ);
	ReportCapture capture;
	EXPECT_EQ(text(f->get_pascal_string()), "");
	EXPECT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(f->get_position(), 4u);
}

TEST_F(FileAccessUnixTest, LengthKeepsThePositionAndResizeTruncates) {
	write_raw("sized.bin", "0123456789");
	Ref<FileAccess> f = FileAccess::open(path("sized.bin"), FileAccess::READ_WRITE);
	f->seek(4);
	EXPECT_EQ(f->get_length(), 10u);
	EXPECT_EQ(f->get_position(), 4u);
	EXPECT_EQ(f->resize(6), OK);
	EXPECT_EQ(f->get_length(), 6u);
	EXPECT_EQ(f->get_path(), path("sized.bin"));
	f->close();
	EXPECT_FALSE(f->is_open());
	EXPECT_EQ(read_raw("sized.bin"), "012345");
}

TEST_F(FileAccessUnixTest, SaveAndSwapReplacesOnClose) {
	write_raw("a.txt", "old");
	FileAccess::set_backup_save(true);
	const mode_t previous_umask = umask(0077);
	{
		Ref<FileAccess> f = FileAccess::open(path("a.txt"), FileAccess::WRITE);
		ASSERT_TRUE(f.is_valid());
		f->store_string("new");
		f->flush();
		EXPECT_EQ(read_raw("a.txt"), "old"); // the target is untouched until close
		const String temp = f->get_path_absolute();
		EXPECT_TRUE(temp.begins_with(path("a.txt-")));
		EXPECT_EQ(temp.length(), path("a.txt-").length() + 6);
	}
	umask(previous_umask);
	EXPECT_EQ(read_raw("a.txt"), "new");
	EXPECT_EQ(FileAccess::get_unix_permissions(path("a.txt")), 0644);
	EXPECT_EQ(DirAccess::get_files_at(path("")).size(), 1);

	// Through a relative link: the target is replaced, the link kept.
	write_raw("target.txt", "before");
	ASSERT_EQ(symlink("target.txt", (root + "/link.txt").c_str()), 0);
	{
		Ref<FileAccess> f = FileAccess::open(path("link.txt"), FileAccess::WRITE);
		f->store_string("after");
	}
	struct stat st = {};
	ASSERT_EQ(lstat((root + "/link.txt").c_str(), &st), 0);
	EXPECT_TRUE(S_ISLNK(st.st_mode));
	EXPECT_EQ(read_raw("target.txt"), "after");
}

TEST_F(FileAccessUnixTest, WholeFileReads) {
	write_raw("whole.txt", "x\r\ny");
	EXPECT_EQ(FileAccess::get_file_as_bytes(path("whole.txt")).size(), 4);
	EXPECT_EQ(text(FileAccess::get_file_as_string(path("whole.txt"))), "x\r\ny");

	{
		ReportCapture capture;
		Error err = OK;
		EXPECT_EQ(FileAccess::get_file_as_bytes(path("missing"), &err).size(), 0);
		EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
		EXPECT_EQ(text(FileAccess::get_file_as_string(path("missing"), &err)), "");
		EXPECT_EQ(capture.errors.size(), 0u);
	}
	ReportCapture capture;
	FileAccess::get_file_as_bytes(path("missing"));
	FileAccess::get_file_as_string(path("missing"));
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[0], "Can't open file from path '" + text(path("missing")) + "'.");
	EXPECT_EQ(capture.errors[1], "Can't get file as string from path '" + text(path("missing")) + "'.");
}

TEST_F(FileAccessUnixTest, Digests) {
	struct Case {
		std::string content;
		const char *md5;
		const char *sha256;
	};
	const Case cases[] = {
		{ "", "d41d8cd98f00b204e9800998ecf8427e", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
		{ "abc", "900150983cd24fb0d6963f7d28e17f72", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
	};
	for (const Case &c : cases) {
		write_raw("digest.bin", c.content);
		EXPECT_EQ(text(FileAccess::get_md5(path("digest.bin"))), c.md5);
		EXPECT_EQ(text(FileAccess::get_sha256(path("digest.bin"))), c.sha256);
	}
	// Block boundaries: the digest covers every byte.
	for (const size_t size : { size_t(4096), size_t(32768), size_t(40000) }) {
		const std::string content(size, 'q');
		write_raw("digest.bin", content);
		EXPECT_EQ(FileAccess::get_md5(path("digest.bin")), String(content.c_str()).md5_text()) << size;
		EXPECT_EQ(FileAccess::get_sha256(path("digest.bin")), String(content.c_str()).sha256_text()) << size;
	}
	ReportCapture capture;
	EXPECT_EQ(text(FileAccess::get_md5(path("missing"))), "");
	EXPECT_EQ(capture.errors.size(), 0u);
}

TEST_F(FileAccessUnixTest, PathQueries) {
	write_raw("q.txt", "12345");
	EXPECT_TRUE(FileAccess::exists(path("q.txt")));
	EXPECT_FALSE(FileAccess::exists(path("")));
	EXPECT_EQ(FileAccess::get_size(path("q.txt")), 5);
	EXPECT_GT(FileAccess::get_modified_time(path("q.txt")), 0u);
	EXPECT_EQ(FileAccess::set_unix_permissions(path("q.txt"), FileAccess::UnixPermissionFlags(0640)), OK);
	EXPECT_EQ(FileAccess::get_unix_permissions(path("q.txt")), 0640);
	EXPECT_FALSE(FileAccess::get_hidden_attribute(path("q.txt")));
	EXPECT_EQ(FileAccess::set_hidden_attribute(path("q.txt"), true), ERR_UNAVAILABLE);
	EXPECT_EQ(FileAccess::set_read_only_attribute(path("q.txt"), true), ERR_UNAVAILABLE);

	// "res://" and "user://" map to their folders.
	EXPECT_EQ(FileAccess::get_size("res://q.txt"), 5);
	write_raw("user/u.txt", "u");
	EXPECT_TRUE(FileAccess::exists("user://u.txt"));

	ReportCapture capture;
	EXPECT_EQ(FileAccess::get_size(path("missing")), -1);
	EXPECT_EQ(FileAccess::get_unix_permissions(path("missing")), 0);
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[0], "Failed to get size for: " + text(path("missing")));
	EXPECT_EQ(capture.errors[1], "Failed to get unix permissions for: " + text(path("missing")) + ".");
}

TEST_F(FileAccessUnixTest, TemporaryFiles) {
	String temp_path;
	{
		Ref<FileAccess> f = FileAccess::create_temp(FileAccess::WRITE_READ);
		ASSERT_TRUE(f.is_valid());
		EXPECT_EQ(FileAccess::get_open_error(), OK);
		temp_path = f->get_path_absolute();
		EXPECT_EQ(temp_path.get_base_dir(), os->temp);
		const String name = temp_path.get_file();
		EXPECT_GE(name.length(), 15);
		for (int i = 0; i < name.length(); i++) {
			EXPECT_TRUE(name[i] >= '0' && name[i] <= '9') << text(name);
		}
		EXPECT_TRUE(f->store_string("temp"));
		EXPECT_TRUE(FileAccess::exists(temp_path));
	}
	EXPECT_FALSE(FileAccess::exists(temp_path)); // removed with the last reference

	{
		Ref<FileAccess> f = FileAccess::create_temp(FileAccess::WRITE, "log", ".txt", true);
		ASSERT_TRUE(f.is_valid());
		temp_path = f->get_path_absolute();
		EXPECT_TRUE(temp_path.get_file().begins_with("log-"));
		EXPECT_TRUE(temp_path.ends_with(".txt"));
		EXPECT_FALSE(temp_path.ends_with("..txt"));
	}
	EXPECT_TRUE(FileAccess::exists(temp_path)); // kept

	ReportCapture capture;
	EXPECT_TRUE(FileAccess::create_temp(FileAccess::WRITE, "a/b").is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_BAD_PATH);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Error while creating temporary file: \"a/b\" is not a valid prefix.");
	EXPECT_TRUE(FileAccess::create_temp(FileAccess::WRITE, "", "x:y").is_null());
	EXPECT_EQ(capture.errors[1], "Error while creating temporary file: \"x:y\" is not a valid extension.");
}

TEST_F(FileAccessUnixTest, ScriptOpenRecordsTheErrorPerThread) {
	ClassDB::register_class<Object>();
	ClassDB::register_class<RefCounted>();
	ClassDB::register_abstract_class<FileAccess>();
	MethodBind *open = ClassDB::get_method("FileAccess", "open");
	ASSERT_NE(open, nullptr);

	auto script_open = [&](const String &p_path, int64_t p_mode) {
		const Variant path_arg = p_path;
		const Variant mode_arg = p_mode;
		const Variant *args[] = { &path_arg, &mode_arg };
		CallError ce;
		return open->call(nullptr, args, 2, ce);
	};

	const Variant missing = script_open(path("missing"), FileAccess::READ);
	EXPECT_EQ(missing.get_validated_object(), nullptr);
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_NOT_FOUND);

	// Another thread keeps its own value.
	Error other = FAILED;
	std::thread([&] { other = FileAccess::get_open_error(); }).join();
	EXPECT_EQ(other, OK);

	write_raw("present.txt", "p");
	const Variant present = script_open(path("present.txt"), FileAccess::READ);
	EXPECT_NE(present.get_validated_object(), nullptr);
	EXPECT_EQ(FileAccess::get_open_error(), OK);

	MethodBind *as_bytes = ClassDB::get_method("FileAccess", "get_file_as_bytes");
	const Variant arg = path("missing");
	const Variant *args[] = { &arg };
	CallError ce;
	as_bytes->call(nullptr, args, 1, ce);
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_NOT_FOUND);
}

TEST_F(FileAccessUnixTest, ContainersAreUnavailableUntilBuilt) {
	write_raw("plain.txt", "p");
	ClassDB::register_class<Object>();
	ClassDB::register_class<RefCounted>();
	ClassDB::register_abstract_class<FileAccess>();
	MethodBind *open_compressed = ClassDB::get_method("FileAccess", "open_compressed");
	const Variant path_arg = path("plain.txt");
	const Variant mode_arg = int64_t(FileAccess::READ);
	const Variant *args[] = { &path_arg, &mode_arg };
	CallError ce;
	EXPECT_EQ(open_compressed->call(nullptr, args, 2, ce).get_validated_object(), nullptr);
	EXPECT_EQ(FileAccess::get_open_error(), ERR_UNAVAILABLE);
}

TEST_F(FileAccessUnixTest, ImageLoaderOpensThroughTheFileLayer) {
	ReportCapture capture;
	EXPECT_EQ(ImageLoader::load_image("res://missing.png", Ref<Image>(memnew(Image))), ERR_FILE_NOT_FOUND);
	EXPECT_EQ(capture.errors.back(), "Error opening file 'res://missing.png'.");
	EXPECT_EQ(ImageLoader::load_image("/nonexistent-dir/x.png", Ref<Image>(memnew(Image))), ERR_FILE_NOT_FOUND);
	EXPECT_EQ(capture.errors.back(), "Error opening file '/nonexistent-dir/x.png'.");
}
