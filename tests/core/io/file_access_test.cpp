// Typed reading and writing, lines, CSV, length-prefixed strings and path
// mapping of `FileAccess`, exercised over the in-memory file.

#include "core/io/file_access.h"
#include "core/io/file_access_memory.h"
#include "core/report_capture.h"
#include "core/string/name_table_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

/// A memory file over its own buffer, exposing the path mapping.
class MemoryFile : public FileAccessMemory {
public:
	std::vector<uint8_t> bytes;

	explicit MemoryFile(size_t p_size) : bytes(p_size, 0) { open_custom(bytes.data(), bytes.size()); }
	explicit MemoryFile(const std::string &p_text) : bytes(p_text.begin(), p_text.end()) { open_custom(bytes.data(), bytes.size()); }

	String map(AccessType p_kind, const String &p_path) {
		_set_access_type(p_kind);
		return fix_path(p_path);
	}
};

Ref<MemoryFile> memory_file(size_t p_size) {
	return Ref<MemoryFile>(memnew(MemoryFile(p_size)));
}

Ref<MemoryFile> memory_text(const std::string &p_text) {
	return Ref<MemoryFile>(memnew(MemoryFile(p_text)));
}

std::string text(const String &p_string) {
	return p_string.utf8().get_data();
}

uint32_t bits_of(float p_value) {
	uint32_t bits;
	memcpy(&bits, &p_value, sizeof(bits));
	return bits;
}

} // namespace

TEST(FileAccessTyped, IntegerByteOrderGolden) {
	struct Case {
		bool big_endian;
		std::vector<uint8_t> bytes;
	};
	const Case cases[] = {
		{ false, { 0x04, 0x03, 0x02, 0x01, 0x02, 0x01, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01 } },
		{ true, { 0x01, 0x02, 0x03, 0x04, 0x01, 0x02, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08 } },
	};
	for (const Case &c : cases) {
		Ref<MemoryFile> f = memory_file(14);
		f->set_big_endian(c.big_endian);
		EXPECT_TRUE(f->store_32(0x01020304));
		EXPECT_TRUE(f->store_16(0x0102));
		EXPECT_TRUE(f->store_64(0x0102030405060708ull));
		EXPECT_EQ(f->bytes, c.bytes) << "big_endian=" << c.big_endian;

		f->seek(0);
		EXPECT_EQ(f->get_32(), 0x01020304u);
		EXPECT_EQ(f->get_16(), 0x0102u);
		EXPECT_EQ(f->get_64(), 0x0102030405060708ull);
	}
}

TEST(FileAccessTyped, RoundTripsEveryTypeInBothByteOrders) {
	for (const bool big_endian : { false, true }) {
		Ref<MemoryFile> f = memory_file(64);
		f->set_big_endian(big_endian);
		ASSERT_TRUE(f->store_8(0xAB));
		ASSERT_TRUE(f->store_16(0xBEEF));
		ASSERT_TRUE(f->store_32(0xDEADBEEFu));
		ASSERT_TRUE(f->store_64(0x8000000000000001ull));
		ASSERT_TRUE(f->store_float(-1.5f));
		ASSERT_TRUE(f->store_double(3.141592653589793));
		ASSERT_TRUE(f->store_real(0.25f));
		ASSERT_TRUE(f->store_half(-2.5f));
		ASSERT_TRUE(f->store_pascal_string(String::utf8("héllo")));
		const uint64_t written = f->get_position();

		f->seek(0);
		EXPECT_EQ(f->get_8(), 0xAB);
		EXPECT_EQ(f->get_16(), 0xBEEF);
		EXPECT_EQ(f->get_32(), 0xDEADBEEFu);
		EXPECT_EQ(f->get_64(), 0x8000000000000001ull);
		EXPECT_EQ(f->get_float(), -1.5f);
		EXPECT_EQ(f->get_double(), 3.141592653589793);
		EXPECT_EQ(f->get_real(), 0.25f);
		EXPECT_EQ(f->get_half(), -2.5f);
		EXPECT_EQ(text(f->get_pascal_string()), "héllo");
		EXPECT_EQ(f->get_position(), written);
	}
}

TEST(FileAccessTyped, HalfPrecisionGolden) {
	struct Case {
		float value;
		uint16_t half;
	};
	const Case cases[] = {
		{ 65504.0f, 0x7BFF }, // largest finite
		{ 65520.0f, 0x7BFF }, // truncated, not rounded up
		{ 70000.0f, 0x7C00 }, // too large: infinity
		{ -1e-6f, 0x0000 }, // below the normal range: positive zero
		{ 1.0f, 0x3C00 },
		{ -2.0f, 0xC000 },
		{ std::nanf(""), 0x7FFF },
		{ -std::nanf(""), 0xFFFF },
		{ INFINITY, 0x7C00 },
	};
	for (const Case &c : cases) {
		Ref<MemoryFile> f = memory_file(2);
		f->store_half(c.value);
		f->seek(0);
		EXPECT_EQ(f->get_16(), c.half) << c.value;
	}

	// Reading: subnormals are converted exactly.
	struct Read {
		uint16_t half;
		uint32_t bits;
	};
	const Read reads[] = {
		{ 0x0001, bits_of(std::ldexp(1.0f, -24)) },
		{ 0x03FF, bits_of(1023.0f * std::ldexp(1.0f, -24)) },
		{ 0x8000, 0x80000000u },
		{ 0x7C00, 0x7F800000u },
		{ 0x3C00, bits_of(1.0f) },
	};
	for (const Read &r : reads) {
		Ref<MemoryFile> f = memory_file(2);
		f->store_16(r.half);
		f->seek(0);
		EXPECT_EQ(bits_of(f->get_half()), r.bits) << r.half;
	}
}

TEST(FileAccessTyped, RealIsDoubleReadsEightBytesButStoresFour) {
	Ref<MemoryFile> f = memory_file(16);
	f->store_double(0.5);
	f->store_real(2.0f);
	EXPECT_EQ(f->get_position(), 12u);
	f->seek(0);
	f->set_real_is_double(true);
	EXPECT_EQ(f->get_real(), 0.5f);
	EXPECT_EQ(f->get_position(), 8u);
}

TEST(FileAccessTyped, ShortReadsLeaveMissingBytesZero) {
	Ref<MemoryFile> f = memory_text(std::string("\x01\x02", 2));
	ReportCapture capture; // the memory file warns about the short read
	EXPECT_EQ(f->get_32(), 0x0201u);
	EXPECT_TRUE(f->eof_reached());
	EXPECT_EQ(f->get_error(), ERR_FILE_EOF);
}

TEST(FileAccessLines, LinesDropCarriageReturnsAndStopAtNul) {
	Ref<MemoryFile> f = memory_text(std::string("a\r\nb\rc\nd\0e\nlast", 16));
	ReportCapture capture;
	EXPECT_EQ(text(f->get_line()), "a");
	EXPECT_EQ(text(f->get_line()), "bc");
	EXPECT_EQ(text(f->get_line()), "d");
	EXPECT_EQ(text(f->get_line()), "e");
	EXPECT_EQ(text(f->get_line()), "last");
	EXPECT_TRUE(f->eof_reached());
	EXPECT_EQ(text(f->get_line()), "");
}

TEST(FileAccessLines, LongLinesMoveToTheHeap) {
	const std::string longline(5000, 'x');
	Ref<MemoryFile> f = memory_text(longline + "\nshort\n");
	EXPECT_EQ(text(f->get_line()), longline);
	EXPECT_EQ(text(f->get_line()), "short");
}

TEST(FileAccessLines, TokensSplitOnSpaceAndControlBytes) {
	Ref<MemoryFile> f = memory_text("  ab\tcd");
	ReportCapture capture;
	EXPECT_EQ(text(f->get_token()), "ab");
	EXPECT_EQ(text(f->get_token()), "cd");
	EXPECT_EQ(text(f->get_token()), "");
}

TEST(FileAccessLines, StoreStringAndLine) {
	Ref<MemoryFile> f = memory_file(4);
	EXPECT_TRUE(f->store_string(String()));
	EXPECT_EQ(f->get_position(), 0u);
	EXPECT_TRUE(f->store_line(String()));
	EXPECT_EQ(f->get_position(), 1u);
	EXPECT_EQ(f->bytes[0], '\n');
	EXPECT_TRUE(f->store_string(String::utf8("é")));
	EXPECT_EQ(f->bytes[1], 0xC3);
	EXPECT_EQ(f->bytes[2], 0xA9);
}

TEST(FileAccessCsv, QuotedFieldsDelimitersAndDoubledQuotes) {
	Ref<MemoryFile> f = memory_text("a,\"b,c\",\"d\"\"e\",\nx,\"multi\nline\",y\n");
	const Vector<String> first = f->get_csv_line();
	ASSERT_EQ(first.size(), 4);
	EXPECT_EQ(text(first[0]), "a");
	EXPECT_EQ(text(first[1]), "b,c");
	EXPECT_EQ(text(first[2]), "d\"e");
	EXPECT_EQ(text(first[3]), "");

	const Vector<String> second = f->get_csv_line(",");
	ASSERT_EQ(second.size(), 3);
	EXPECT_EQ(text(second[1]), "multi\nline");
	EXPECT_EQ(text(second[2]), "y");

	// At the end of the file: one empty field.
	const Vector<String> end = f->get_csv_line();
	ASSERT_EQ(end.size(), 1);
	EXPECT_EQ(text(end[0]), "");
}

TEST(FileAccessCsv, QuotesToggleAnywhereAndOtherDelimiters) {
	Ref<MemoryFile> f = memory_text("a\"b\"c;\"\"x\n");
	const Vector<String> fields = f->get_csv_line(";");
	ASSERT_EQ(fields.size(), 2);
	EXPECT_EQ(text(fields[0]), "abc");
	EXPECT_EQ(text(fields[1]), "x");
}

TEST(FileAccessCsv, UnclosedQuoteWarnsAndKeepsTheField) {
	Ref<MemoryFile> f = memory_text("\"open,field");
	ReportCapture capture;
	const Vector<String> fields = f->get_csv_line();
	ASSERT_EQ(fields.size(), 1);
	EXPECT_EQ(text(fields[0]), "open,field");
	bool warned = false;
	for (const std::string &e : capture.errors) {
		warned |= e == "Reached end of file before closing '\"' in CSV file ''.";
	}
	EXPECT_TRUE(warned);
}

TEST(FileAccessCsv, BadDelimitersAreRefused) {
	struct Case {
		const char *delimiter;
		const char *message;
	};
	const Case cases[] = {
		{ ",,", "Only single character delimiters are supported to parse CSV lines." },
		{ "", "Only single character delimiters are supported to parse CSV lines." },
		{ "\"", "The double quotation mark character (\") is not supported as a delimiter for CSV lines." },
	};
	for (const Case &c : cases) {
		Ref<MemoryFile> f = memory_text("a,b\n");
		ReportCapture capture;
		EXPECT_EQ(f->get_csv_line(c.delimiter).size(), 0);
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0], c.message);
		EXPECT_EQ(f->get_position(), 0u);
	}
	Ref<MemoryFile> f = memory_file(8);
	ReportCapture capture;
	EXPECT_FALSE(f->store_csv_line(Vector<String>(), ";;"));
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Condition \"p_delim.length() != 1\" is true. Returning: false");
}

TEST(FileAccessCsv, StoreQuotesOnlyWhereNeeded) {
	Ref<MemoryFile> f = memory_file(64);
	Vector<String> values;
	values.push_back("x");
	values.push_back("y\"z");
	values.push_back("p,q");
	values.push_back("\r");
	values.push_back(" s ");
	values.push_back("l\nm");
	ASSERT_TRUE(f->store_csv_line(values));
	const std::string expected = "x,\"y\"\"z\",\"p,q\",\r, s ,\"l\nm\"\n";
	EXPECT_EQ(std::string(f->bytes.begin(), f->bytes.begin() + expected.size()), expected);

	// And back.
	f->seek(0);
	const Vector<String> read = f->get_csv_line();
	ASSERT_EQ(read.size(), values.size());
	EXPECT_EQ(text(read[1]), "y\"z");
	EXPECT_EQ(text(read[2]), "p,q");
	EXPECT_EQ(text(read[3]), ""); // the carriage return is dropped by the line reader
	EXPECT_EQ(text(read[5]), "l\nm");

	Ref<MemoryFile> empty = memory_file(1);
	EXPECT_TRUE(empty->store_csv_line(Vector<String>()));
	EXPECT_EQ(empty->bytes[0], '\n');
}

TEST(FileAccessPascal, EmptyStringIsFourZeroBytes) {
	for (const bool big_endian : { false, true }) {
		Ref<MemoryFile> f = memory_file(4);
		f->bytes.assign(4, 0xFF);
		f->set_big_endian(big_endian);
		EXPECT_TRUE(f->store_pascal_string(String()));
		EXPECT_EQ(f->bytes, std::vector<uint8_t>(4, 0));
		f->seek(0);
		EXPECT_EQ(text(f->get_pascal_string()), "");
	}
	Ref<MemoryFile> f = memory_file(6);
	f->set_big_endian(true);
	f->store_pascal_string("ab");
	EXPECT_EQ(f->bytes, (std::vector<uint8_t>{ 0, 0, 0, 2, 'a', 'b' }));
}

TEST(FileAccessPascal, LengthsPastTheEndAreRefusedWithoutReading) {
	struct Case {
		std::vector<uint8_t> bytes;
	};
	const Case cases[] = {
		{ { 5, 0, 0, 0, 'a', 'b' } }, // two bytes short
		{ { 0xFF, 0xFF, 0xFF, 0xFF, 'a' } }, // a 4 GiB length
		{ { 0x00, 0x00, 0x00, 0x80 } }, // 2 GiB, nothing after it
	};
	for (const Case &c : cases) {
		Ref<MemoryFile> f = memory_file(c.bytes.size());
		f->bytes = c.bytes;
		ReportCapture capture;
		EXPECT_EQ(text(f->get_pascal_string()), "");
		EXPECT_GE(capture.errors.size(), 1u);
		// Nothing past the length prefix was consumed.
		EXPECT_EQ(f->get_position(), 4u);
	}
}

TEST(FileAccessArrays, GetAndStoreBufferForms) {
	Ref<MemoryFile> f = memory_text("abcdef");
	{
		ReportCapture capture;
		EXPECT_EQ(f->get_buffer(int64_t(0)).size(), 0);
		EXPECT_EQ(capture.count(), 0u);
	}
	{
		ReportCapture capture;
		EXPECT_EQ(f->get_buffer(int64_t(-1)).size(), 0);
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0], "Length of buffer cannot be smaller than 0.");
	}
	const Vector<uint8_t> head = f->get_buffer(int64_t(4));
	ASSERT_EQ(head.size(), 4);
	EXPECT_EQ(head[3], 'd');
	{
		ReportCapture capture;
		const Vector<uint8_t> tail = f->get_buffer(int64_t(10));
		EXPECT_EQ(tail.size(), 2); // shrunk to what was read
	}
	EXPECT_TRUE(f->store_buffer(Vector<uint8_t>()));
}

TEST(FileAccessText, AsTextKeepsThePositionAndUtf8StringNeedsTheStart) {
	Ref<MemoryFile> f = memory_text("one\r\ntwo");
	f->seek(3);
	EXPECT_EQ(text(f->get_as_text()), "one\r\ntwo");
	EXPECT_EQ(text(f->get_as_text(true)), "one\ntwo");
	EXPECT_EQ(f->get_position(), 3u);

	ReportCapture capture;
	EXPECT_EQ(text(f->get_as_utf8_string()), "");
	bool reported = false;
	for (const std::string &e : capture.errors) {
		reported |= e == "Condition \"r != len\" is true. Returning: String()";
	}
	EXPECT_TRUE(reported);
}

TEST(FileAccessMemoryFile, ShortReadsWarnAndEndOfFile) {
	Ref<MemoryFile> f = memory_file(10);
	uint8_t buffer[16];
	EXPECT_EQ(f->get_buffer(buffer, 4), 4);
	EXPECT_EQ(f->get_buffer(buffer, 4), 4);
	{
		ReportCapture capture;
		EXPECT_EQ(f->get_buffer(buffer, 4), 2);
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0], "Reading less data than requested");
	}
	EXPECT_TRUE(f->eof_reached());
	EXPECT_EQ(f->get_error(), ERR_FILE_EOF);

	f->seek_end(-2);
	EXPECT_EQ(f->get_position(), 8u);
	EXPECT_EQ(f->get_error(), OK);
}

TEST(FileAccessMemoryFile, SeekPastTheEndReadsAndWritesNothing) {
	Ref<MemoryFile> f = memory_file(10);
	f->seek(20);
	EXPECT_TRUE(f->eof_reached());
	uint8_t buffer[4] = { 1, 2, 3, 4 };
	ReportCapture capture;
	EXPECT_EQ(f->get_buffer(buffer, 4), 0);
	EXPECT_FALSE(f->store_buffer(buffer, 4));
	EXPECT_EQ(f->bytes, std::vector<uint8_t>(10, 0));
	EXPECT_EQ(f->get_position(), 20u);
}

TEST(FileAccessMemoryFile, ShortWriteStoresWhatFitsAndFails) {
	Ref<MemoryFile> f = memory_file(10);
	const std::vector<uint8_t> source(12, 7);
	ReportCapture capture;
	EXPECT_FALSE(f->store_buffer(source.data(), source.size()));
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Writing less data than requested.");
	EXPECT_EQ(f->bytes, std::vector<uint8_t>(10, 7));
	EXPECT_TRUE(f->store_buffer(nullptr, 0));
}

TEST(FileAccessMemoryFile, PathsAreNotSupported) {
	Ref<FileAccessMemory> f = memnew(FileAccessMemory);
	EXPECT_FALSE(f->is_open());
	{
		ReportCapture capture;
		EXPECT_EQ(f->reopen("res://x", FileAccess::READ), ERR_FILE_NOT_FOUND);
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0], "Parameter \"files\" is null.");
	}
	EXPECT_FALSE(f->file_exists("/"));
	ReportCapture capture;
	EXPECT_EQ(f->get_length(), 0u);
	f->seek(3);
	uint8_t byte = 0;
	EXPECT_EQ(f->get_buffer(&byte, 1), -1);
	EXPECT_FALSE(f->store_buffer(&byte, 1));
	EXPECT_EQ(capture.errors.size(), 4u);
}

TEST(FileAccessPaths, FixPathByKind) {
	const String saved = FileAccess::get_resource_path();
	Ref<MemoryFile> f = memory_file(1);

	FileAccess::set_resource_path("/game");
	EXPECT_EQ(text(f->map(FileAccess::ACCESS_RESOURCES, "res://a\\b.png")), "/game/a/b.png");
	EXPECT_EQ(text(f->map(FileAccess::ACCESS_RESOURCES, "res://a/res://b")), "/game/a//game/b"); // every occurrence is mapped
	EXPECT_EQ(text(f->map(FileAccess::ACCESS_RESOURCES, "/abs/res://x")), "/abs/res://x");
	EXPECT_EQ(text(f->map(FileAccess::ACCESS_FILESYSTEM, "res://a")), "res://a");
	EXPECT_EQ(text(f->map(FileAccess::ACCESS_FILESYSTEM, "C:\\x")), "C:/x");
	// An identifier nobody can resolve maps to no file.
	EXPECT_EQ(text(f->map(FileAccess::ACCESS_RESOURCES, "uid://abc")), "");

	FileAccess::set_resource_path("");
	EXPECT_EQ(text(f->map(FileAccess::ACCESS_RESOURCES, "res://a\\b.png")), "a/b.png");

	FileAccess::set_resource_path(saved);
}

TEST(FileAccessPaths, SchemesPickTheAccessKind) {
	struct Case {
		const char *path;
		FileAccess::AccessType kind;
	};
	const Case cases[] = {
		{ "res://a", FileAccess::ACCESS_RESOURCES },
		{ "uid://a", FileAccess::ACCESS_RESOURCES },
		{ "user://a", FileAccess::ACCESS_USERDATA },
		{ "pipe://a", FileAccess::ACCESS_PIPE },
		{ "C:\\x", FileAccess::ACCESS_FILESYSTEM },
		{ "/tmp/x", FileAccess::ACCESS_FILESYSTEM },
		{ "RES://a", FileAccess::ACCESS_FILESYSTEM },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(FileAccess::get_access_type_for_path(c.path), c.kind) << c.path;
	}
}

TEST(FileAccessFactory, MissingCreatorReportsAndGivesNull) {
	// No back end serves named pipes yet.
	ReportCapture capture;
	EXPECT_TRUE(FileAccess::create(FileAccess::ACCESS_PIPE).is_null());
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Parameter \"create_func[p_access]\" is null.");

	Error err = OK;
	EXPECT_TRUE(FileAccess::open("pipe://x", FileAccess::READ, &err).is_null());
	EXPECT_NE(err, OK);
}

TEST(FileAccessFactory, PackHooksServeReadingOpensFirst) {
	static Ref<FileAccess> packed;
	packed = memory_text("packed");
	FileAccess::PackHooks hooks;
	hooks.try_open_path = [](const String &p_path) { return p_path == "res://in_pack.txt" ? packed : Ref<FileAccess>(); };
	hooks.has_path = [](const String &p_path) { return p_path == "res://in_pack.txt"; };
	hooks.get_size = [](const String &) { return int64_t(6); };
	FileAccess::set_pack_hooks(hooks);

	Error err = FAILED;
	Ref<FileAccess> f = FileAccess::open("res://in_pack.txt", FileAccess::READ, &err);
	EXPECT_EQ(err, OK);
	EXPECT_EQ(f.ptr(), packed.ptr());
	EXPECT_TRUE(FileAccess::exists("res://in_pack.txt"));
	EXPECT_EQ(FileAccess::get_size("res://in_pack.txt"), 6);
	EXPECT_EQ(FileAccess::set_unix_permissions("res://in_pack.txt", FileAccess::UNIX_READ_OWNER), ERR_UNAVAILABLE);
	EXPECT_FALSE(FileAccess::get_read_only_attribute("res://in_pack.txt"));
	{
		// Skipping the packs (or writing) goes to the back end, which the
		// core alone does not have.
		ReportCapture capture;
		Ref<FileAccess> skipped = FileAccess::open("res://in_pack.txt", FileAccess::READ | FileAccess::SKIP_PACK, &err);
		EXPECT_NE(skipped.ptr(), packed.ptr());
		Ref<FileAccess> written = FileAccess::open("res://in_pack.txt", FileAccess::WRITE, &err);
		EXPECT_NE(written.ptr(), packed.ptr());
	}

	FileAccess::set_pack_hooks(FileAccess::PackHooks());
	f.unref();
	packed.unref();
}
