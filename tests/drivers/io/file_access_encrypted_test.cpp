// The AES-256-CFB container: byte-exact against golden files, keys and
// passwords, positions, and damaged or hostile headers.

#include "core/io/file_access_encrypted.h"
#include "core/report_capture.h"
#include "drivers/io/file_container_test_env.h"

namespace {

Vector<uint8_t> test_key() {
	Vector<uint8_t> key;
	for (int i = 0; i < 32; i++) {
		key.push_back(uint8_t(i));
	}
	return key;
}

Vector<uint8_t> test_iv() {
	Vector<uint8_t> iv;
	for (int i = 0; i < 16; i++) {
		iv.push_back(uint8_t(0xA0 + i));
	}
	return iv;
}

class EncryptedTest : public FileTest {
protected:
	/// Opens `p_path` for reading and the container over it.
	Ref<FileAccessEncrypted> open_read(const String &p_path, const Vector<uint8_t> &p_key, Error *r_error, bool p_magic = true) {
		Ref<FileAccess> base = FileAccess::open(p_path, FileAccess::READ);
		EXPECT_TRUE(base.is_valid());
		Ref<FileAccessEncrypted> f(memnew(FileAccessEncrypted));
		*r_error = f->open_and_parse(base, p_key, FileAccessEncrypted::MODE_READ, p_magic);
		return f;
	}

	/// Writes `p_data` through a container into `p_name`.
	void write_container(const std::string &p_name, const std::vector<uint8_t> &p_data, const Vector<uint8_t> &p_iv,
			bool p_magic = true) {
		Ref<FileAccess> base = FileAccess::open(path(p_name), FileAccess::WRITE);
		ASSERT_TRUE(base.is_valid());
		Ref<FileAccessEncrypted> f(memnew(FileAccessEncrypted));
		ASSERT_EQ(f->open_and_parse(base, test_key(), FileAccessEncrypted::MODE_WRITE, p_magic, p_iv), OK);
		if (!p_data.empty()) {
			ASSERT_TRUE(f->store_buffer(p_data.data(), p_data.size()));
		}
		f->close();
	}

	std::vector<uint8_t> raw(const std::string &p_name) {
		const std::string bytes = read_raw(p_name);
		return std::vector<uint8_t>(bytes.begin(), bytes.end());
	}

	void write_bytes(const std::string &p_name, const std::vector<uint8_t> &p_bytes) {
		write_raw(p_name, std::string(p_bytes.begin(), p_bytes.end()));
	}
};

struct GoldenCase {
	const char *file;
	std::vector<uint8_t> content;
	bool magic;
};

std::vector<GoldenCase> golden_cases() {
	return {
		{ "key_5.qxec", { 'H', 'e', 'l', 'l', 'o' }, true },
		{ "key_32.qxec", pattern(32), true },
		{ "key_empty.qxec", {}, true },
		{ "key_1000.qxec", pattern(1000), true },
		{ "key_100_bare.enc", pattern(100), false },
	};
}

String golden(const char *p_name) {
	return String::utf8(golden_path(p_name).c_str());
}

} // namespace

TEST_F(EncryptedTest, GoldenFilesDecrypt) {
	for (const GoldenCase &c : golden_cases()) {
		SCOPED_TRACE(c.file);
		Error err = FAILED;
		Ref<FileAccessEncrypted> f = open_read(golden(c.file), test_key(), &err, c.magic);
		ASSERT_EQ(err, OK);
		EXPECT_EQ(f->get_length(), c.content.size());
		EXPECT_EQ(to_std(f->get_buffer(int64_t(c.content.size()))), c.content);
	}
}

TEST_F(EncryptedTest, WritesGoldenBytesWithAGivenIv) {
	for (const GoldenCase &c : golden_cases()) {
		SCOPED_TRACE(c.file);
		write_container("out.enc", c.content, test_iv(), c.magic);
		EXPECT_EQ(raw("out.enc"), golden_bytes(c.file));
	}
	// Sizes: 5 bytes give 60 (one padded block), 32 give no extra block, 0 give the header only.
	EXPECT_EQ(golden_bytes("key_5.qxec").size(), 60u);
	EXPECT_EQ(golden_bytes("key_32.qxec").size(), 44u + 32u);
	EXPECT_EQ(golden_bytes("key_empty.qxec").size(), 44u);
}

TEST_F(EncryptedTest, PasswordKeys) {
	Ref<FileAccess> base = FileAccess::open(golden("pass_text.qxec"), FileAccess::READ);
	Ref<FileAccessEncrypted> f(memnew(FileAccessEncrypted));
	ASSERT_EQ(f->open_and_parse_password(base, "correct horse", FileAccessEncrypted::MODE_READ), OK);
	EXPECT_EQ(text(f->get_as_utf8_string()), "secret settings\n");

	Ref<FileAccess> again = FileAccess::open(golden("pass_text.qxec"), FileAccess::READ);
	Ref<FileAccessEncrypted> wrong(memnew(FileAccessEncrypted));
	ReportCapture capture;
	EXPECT_EQ(wrong->open_and_parse_password(again, "Correct horse", FileAccessEncrypted::MODE_READ), ERR_FILE_CORRUPT);
	EXPECT_FALSE(wrong->is_open());
}

TEST_F(EncryptedTest, RandomIvsDiffer) {
	write_container("a.enc", pattern(50), Vector<uint8_t>());
	write_container("b.enc", pattern(50), Vector<uint8_t>());
	const std::vector<uint8_t> a = raw("a.enc");
	const std::vector<uint8_t> b = raw("b.enc");
	ASSERT_EQ(a.size(), 44u + 64u);
	EXPECT_NE(a, b);
	EXPECT_TRUE(std::equal(a.begin(), a.begin() + 28, b.begin())); // magic, digest, length agree
	Error err = FAILED;
	Ref<FileAccessEncrypted> f = open_read(path("b.enc"), test_key(), &err);
	ASSERT_EQ(err, OK);
	EXPECT_EQ(to_std(f->get_buffer(100)), pattern(50));
}

TEST_F(EncryptedTest, RefusedOpens) {
	struct Case {
		const char *name;
		const char *file;
		bool magic;
		int key_size;
		Error expected;
		const char *report;
	};
	const Case cases[] = {
		{ "wrong key", "key_5.qxec", true, 32, ERR_FILE_CORRUPT,
				"The MD5 sum of the decrypted file does not match the expected value. It could be that the file is corrupt, or that the provided decryption key is invalid." },
		{ "magic file read bare", "key_5.qxec", false, 32, ERR_FILE_CORRUPT, nullptr },
		{ "bare file read with magic", "key_100_bare.enc", true, 32, ERR_FILE_UNRECOGNIZED,
				"Condition \"magic != MAGIC\" is true. Returning: ERR_FILE_UNRECOGNIZED" },
		{ "31-byte key", "key_5.qxec", true, 31, ERR_INVALID_PARAMETER,
				"Condition \"p_key.size() != KEY_SIZE\" is true. Returning: ERR_INVALID_PARAMETER" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		Vector<uint8_t> key = test_key();
		key.resize(c.key_size);
		if (std::string(c.name) == "wrong key") {
			key.write[0] ^= 1;
		}
		ReportCapture capture;
		Error err = OK;
		Ref<FileAccessEncrypted> f = open_read(golden(c.file), key, &err, c.magic);
		EXPECT_EQ(err, c.expected);
		EXPECT_FALSE(f->is_open());
		if (c.report != nullptr) {
			ASSERT_FALSE(capture.errors.empty());
			EXPECT_EQ(capture.errors.back(), c.report);
		}
	}
}

TEST_F(EncryptedTest, WriteModeIvChecks) {
	Ref<FileAccess> base = FileAccess::open(path("iv.enc"), FileAccess::WRITE);
	Ref<FileAccessEncrypted> f(memnew(FileAccessEncrypted));
	Vector<uint8_t> short_iv = test_iv();
	short_iv.resize(8);
	{
		ReportCapture capture;
		EXPECT_EQ(f->open_and_parse(base, test_key(), FileAccessEncrypted::MODE_WRITE, true, short_iv), ERR_INVALID_PARAMETER);
	}
	// A failed open leaves nothing half set up: closing writes nothing.
	EXPECT_FALSE(f->is_open());
	f->close();
	base->close();
	EXPECT_EQ(read_raw("iv.enc").size(), 0u);

	// In read mode an IV argument is ignored: the file's own is used.
	Ref<FileAccess> golden_base = FileAccess::open(golden("key_5.qxec"), FileAccess::READ);
	Ref<FileAccessEncrypted> r(memnew(FileAccessEncrypted));
	EXPECT_EQ(r->open_and_parse(golden_base, test_key(), FileAccessEncrypted::MODE_READ, true, short_iv), OK);

	// A second open on an open accessor is refused.
	ReportCapture capture;
	EXPECT_EQ(r->open_and_parse(golden_base, test_key(), FileAccessEncrypted::MODE_READ), ERR_ALREADY_IN_USE);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Can't open file while another file from path '" + golden_path("key_5.qxec") + "' is open.");
}

TEST_F(EncryptedTest, PositionsAndEndOfFile) {
	write_container("ten.enc", pattern(10), test_iv());
	Error err = FAILED;
	Ref<FileAccessEncrypted> f = open_read(path("ten.enc"), test_key(), &err);
	ASSERT_EQ(err, OK);
	uint8_t buf[16];
	f->seek(1000);
	EXPECT_EQ(f->get_position(), 10u);
	EXPECT_FALSE(f->eof_reached());
	EXPECT_EQ(f->get_buffer(buf, 1), 0);
	EXPECT_TRUE(f->eof_reached());

	f->seek(6);
	EXPECT_EQ(f->get_buffer(buf, 8), 4);
	EXPECT_TRUE(f->eof_reached());
	EXPECT_EQ(f->get_error(), ERR_FILE_EOF);
	EXPECT_EQ(buf[0], pattern(10)[6]);

	f->seek_end(-200);
	EXPECT_EQ(f->get_position(), 10u);
	f->seek_end(-3);
	EXPECT_EQ(f->get_position(), 7u);

	ReportCapture capture;
	EXPECT_FALSE(f->store_8(1));
	EXPECT_EQ(capture.errors.back(), "File has not been opened in write mode.");

	// A writer refuses reads, and overwrites after a seek back.
	Ref<FileAccess> base = FileAccess::open(path("w.enc"), FileAccess::WRITE);
	Ref<FileAccessEncrypted> w(memnew(FileAccessEncrypted));
	ASSERT_EQ(w->open_and_parse(base, test_key(), FileAccessEncrypted::MODE_WRITE), OK);
	EXPECT_EQ(w->get_buffer(buf, 4), -1);
	EXPECT_EQ(capture.errors.back(), "File has not been opened in read mode.");
	w->store_string("abcdef");
	w->seek(2);
	w->store_string("XY");
	EXPECT_EQ(w->get_length(), 6u);
	w->close();
	base->close();
	Ref<FileAccessEncrypted> back = open_read(path("w.enc"), test_key(), &err);
	ASSERT_EQ(err, OK);
	EXPECT_EQ(text(back->get_as_utf8_string()), "abXYef");
}

TEST_F(EncryptedTest, HostileLengthsAreRefusedBeforeAllocation) {
	const std::vector<uint8_t> good = golden_bytes("key_1000.qxec");
	struct Case {
		const char *name;
		uint64_t length;
		size_t cut; // bytes kept (0: all)
	};
	const Case cases[] = {
		{ "length of 2^64 - 1", ~uint64_t(0), 0 },
		{ "length past the file", 5000, 0 },
		{ "length one past the file", 1009, 0 },
		{ "cut inside the padding", 1000, 44 + 1000 + 4 },
		{ "cut inside the content", 1000, 44 + 500 },
		{ "cut inside the header", 1000, 30 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		std::vector<uint8_t> bad = good;
		for (int i = 0; i < 8; i++) {
			bad[20 + i] = uint8_t(c.length >> (8 * i));
		}
		if (c.cut != 0) {
			bad.resize(c.cut);
		}
		write_bytes("bad.enc", bad);
		ReportCapture capture;
		Error err = OK;
		Ref<FileAccessEncrypted> f = open_read(path("bad.enc"), test_key(), &err);
		EXPECT_EQ(err, ERR_FILE_CORRUPT);
		EXPECT_FALSE(f->is_open());
		EXPECT_EQ(f->get_length(), 0u); // nothing of the partial content stays
	}
}

TEST_F(EncryptedTest, DestructionWritesTheContainer) {
	{
		Ref<FileAccess> base = FileAccess::open(path("s.enc"), FileAccess::WRITE);
		Ref<FileAccessEncrypted> w(memnew(FileAccessEncrypted));
		ASSERT_EQ(w->open_and_parse_password(base, "pw", FileAccessEncrypted::MODE_WRITE), OK);
		w->store_line("hello");
	}
	Ref<FileAccess> base = FileAccess::open(path("s.enc"), FileAccess::READ);
	Ref<FileAccessEncrypted> r(memnew(FileAccessEncrypted));
	ASSERT_EQ(r->open_and_parse_password(base, "pw", FileAccessEncrypted::MODE_READ), OK);
	EXPECT_EQ(text(r->get_line()), "hello");
}
