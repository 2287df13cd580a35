#include "core/string/ustring.h"

#include "core/templates/vector.h"
#include "tests/core/report_capture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::u32string code_points(const String &p_str) {
	return std::u32string(p_str.get_data(), p_str.length());
}

std::string bytes(const CharString &p_str) {
	return std::string(p_str.get_data(), p_str.length());
}

/// One malformed UTF-8 input: bytes, expected text, result and report lines.
struct Utf8Case {
	std::string input;
	int len; // -2: use input.size()
	std::u32string expected;
	Error result;
	std::vector<std::string> lines;
};

} // namespace

TEST(StringUtf8, ReaderRepairsEveryMalformedSequence) {
	const std::u32string R = U"\uFFFD";
	const Utf8Case cases[] = {
		{ "\xEF\xBB\xBF"
		  "A",
				4, U"A", OK, {} },
		{ "\xEF\xBB\xBF"
		  "A",
				2, R + R, ERR_INVALID_DATA,
				{ critical_line("Missing ef bb UTF-8 continuation byte"), critical_line("Invalid UTF-8 leading byte (bb)") } },
		{ std::string("A\0B", 3), 3, U"A", OK, {} },
		{ "\xC0\x80", -2, R + R, ERR_INVALID_DATA,
				{ plain_line("Overlong encoding (c0 80)"), critical_line("Invalid UTF-8 leading byte (80)") } },
		{ "\xED\xA0\x80", -2, R + R + R, ERR_INVALID_DATA,
				{ plain_line("Byte a0 is not a correct continuation byte after ed"),
						critical_line("Invalid UTF-8 leading byte (a0)"), critical_line("Invalid UTF-8 leading byte (80)") } },
		{ "\xE2\x82"
		  "A",
				-2, R + U"A", ERR_INVALID_DATA, { plain_line("Byte 41 is not a correct continuation byte after e2 82") } },
		{ "\xF5\x80\x80\x80", -2, R + R + R + R, ERR_INVALID_DATA,
				{ critical_line("Invalid unicode codepoint (1310720)"), critical_line("Invalid UTF-8 leading byte (80)"),
						critical_line("Invalid UTF-8 leading byte (80)"), critical_line("Invalid UTF-8 leading byte (80)") } },
		{ std::string("\xC3\0", 2), 2, R, ERR_INVALID_DATA,
				{ plain_line("Byte 0 is not a correct continuation byte after c3") } },
		{ "\xC3", -2, R, ERR_INVALID_DATA, { critical_line("Missing c3 UTF-8 continuation byte") } },
		{ "\xE2", -2, R, ERR_INVALID_DATA, { critical_line("Missing e2 UTF-8 continuation byte") } },
		{ "\xF0\x9F\x98", -2, R + R + R, ERR_INVALID_DATA,
				{ critical_line("Missing f0 9f 98 UTF-8 continuation byte"), critical_line("Invalid UTF-8 leading byte (9f)"),
						critical_line("Invalid UTF-8 leading byte (98)") } },
		{ "\xF0\x9F\x98"
		  "a",
				-2, R + U"a", ERR_INVALID_DATA,
				{ plain_line("Byte 61 is not a correct continuation byte after f0 9f 98") } },
		{ "\xF0\x8F\x80\x80", 4, R + R + R + R, ERR_INVALID_DATA,
				{ plain_line("Byte 8f is not a correct continuation byte after f0"),
						critical_line("Invalid UTF-8 leading byte (8f)"), critical_line("Invalid UTF-8 leading byte (80)"),
						critical_line("Invalid UTF-8 leading byte (80)") } },
		{ "\xF4\x90\x80\x80", 4, R + R + R + R, ERR_INVALID_DATA,
				{ plain_line("Byte 90 is not a correct continuation byte after f4"),
						critical_line("Invalid UTF-8 leading byte (90)"), critical_line("Invalid UTF-8 leading byte (80)"),
						critical_line("Invalid UTF-8 leading byte (80)") } },
		{ "\xFF"
		  "a",
				-2, R + U"a", ERR_INVALID_DATA, { critical_line("Invalid UTF-8 leading byte (ff)") } },
		{ "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", -2, U"a\u00E9\u20AC\U0001F600", OK, {} },
		{ "\xEF\xBB\xBF", -1, U"", OK, {} },
	};
	for (const Utf8Case &c : cases) {
		SCOPED_TRACE(::testing::PrintToString(c.input));
		ReportCapture capture;
		String s("previous");
		const int len = c.len == -2 ? int(c.input.size()) : c.len;
		EXPECT_EQ(s.parse_utf8(c.input.data(), len), c.result);
		EXPECT_EQ(code_points(s), c.expected);
		EXPECT_EQ(capture.lines, c.lines);
	}
}

TEST(StringUtf8, SkipCrAndNullInput) {
	String s;
	EXPECT_EQ(s.parse_utf8("a\r\nb", 4, true), OK);
	EXPECT_EQ(s, "a\nb");
	EXPECT_EQ(s.parse_utf8(nullptr), ERR_INVALID_DATA);
	EXPECT_EQ(s, "a\nb");
	EXPECT_EQ(String::utf8("h\xC3\xA9"), U"h\u00E9");
}

TEST(StringUtf8, WriterOutput) {
	ReportCapture capture;
	EXPECT_EQ(bytes(String(U"\U0010FFFF").utf8()), "\xF4\x8F\xBF\xBF");
	EXPECT_EQ(bytes(String(U"a\u00E9\u20AC\U0001F600").utf8()), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_TRUE(String().utf8().is_empty());
	EXPECT_EQ(String().utf8().ptr(), nullptr);
}

// Surrogates and values above U+10FFFF have no UTF-8 form: they are written
// as U+FFFD with one report each, so the output is always valid UTF-8.
TEST(StringUtf8, WriterNeverEmitsNonScalarValues) {
	ReportCapture capture;
	String s("a");
	s.resize(5);
	char32_t *w = s.ptrw();
	w[1] = 0xD800;
	w[2] = 0x110000;
	w[3] = 0x80000000;
	w[4] = 0;
	Vector<uint8_t> lengths;
	EXPECT_EQ(bytes(s.utf8(&lengths)), "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
	EXPECT_EQ(lengths, Vector<uint8_t>({ 1, 3, 3, 3 }));
	ASSERT_EQ(capture.lines.size(), 3u);
	EXPECT_EQ(capture.lines[0], critical_line("Unpaired surrogate (d800)"));
	EXPECT_EQ(capture.lines[1], critical_line("Invalid unicode codepoint (110000), cannot represent as UTF-8"));
	EXPECT_EQ(capture.lines[2], critical_line("Invalid unicode codepoint (80000000), cannot represent as UTF-8"));
}

TEST(StringUtf8, RandomScalarValuesRoundTrip) {
	std::mt19937 rng(12345);
	std::uniform_int_distribution<uint32_t> pick(1, 0x10FFFF - 0x800);
	for (int round = 0; round < 200; round++) {
		std::u32string text;
		for (int i = 0; i < 50; i++) {
			uint32_t c = pick(rng);
			if (c >= 0xD800) {
				c += 0x800; // Skip the surrogate block.
			}
			text.push_back(char32_t(i % 3 == 0 ? (c & 0x7F) | 1 : c));
		}
		const String s(text.c_str());
		const CharString encoded = s.utf8();
		String decoded;
		ASSERT_EQ(decoded.parse_utf8(encoded.get_data(), int(encoded.length())), OK);
		ASSERT_EQ(decoded, s);
		const Char16String units = s.utf16();
		String from16;
		ASSERT_EQ(from16.parse_utf16(units.get_data(), int(units.length())), OK);
		ASSERT_EQ(from16, s);
	}
}

TEST(StringAscii, ReaderAndWriter) {
	ReportCapture capture;
	String s;
	EXPECT_EQ(s.append_ascii(Span<char>("ab", 2)), OK);
	EXPECT_EQ(s.append_ascii(Span<char>("\0", 1)), OK);
	EXPECT_EQ(s.append_ascii(Span<char>("\x80", 1)), ERR_INVALID_DATA);
	EXPECT_EQ(s, U"ab\uFFFD\uFFFD");
	EXPECT_EQ(capture.lines,
			(std::vector<std::string>{ critical_line("Unexpected NUL character"), critical_line("Invalid ASCII codepoint (80)") }));

	capture.lines.clear();
	EXPECT_EQ(bytes(String(U"\u00E9").ascii(false)), " ");
	EXPECT_EQ(bytes(String(U"\u00E9").ascii(true)), "\xE9");
	EXPECT_EQ(bytes(String(U"\u0100").ascii(true)), " ");
	EXPECT_EQ(capture.lines,
			(std::vector<std::string>{ plain_line("Invalid unicode codepoint (e9), cannot represent as ASCII/Latin-1"),
					plain_line("Invalid unicode codepoint (100), cannot represent as ASCII/Latin-1") }));
}

TEST(StringUtf16, Writer) {
	ReportCapture capture;
	const Char16String emoji = String(U"\U0001F600").utf16();
	ASSERT_EQ(emoji.length(), 2);
	EXPECT_EQ(emoji[0], 0xD83D);
	EXPECT_EQ(emoji[1], 0xDE00);
	EXPECT_EQ(capture.count(), 0u);

	String lone("x");
	lone.set(0, 0xD800);
	const Char16String units = lone.utf16();
	ASSERT_EQ(units.length(), 1);
	EXPECT_EQ(units[0], 0xD800);
	EXPECT_EQ(capture.lines, (std::vector<std::string>{ plain_line("Unpaired surrogate (d800)") }));

	capture.lines.clear();
	lone.set(0, 0x110000);
	EXPECT_EQ(lone.utf16()[0], 0xFFFD);
	EXPECT_EQ(capture.lines,
			(std::vector<std::string>{ critical_line("Invalid unicode codepoint (110000), cannot represent as UTF-16") }));
}

TEST(StringUtf16, ReaderByteOrderAndRepairs) {
	const char16_t le_bom[] = { 0xFEFF, u'h', u'i', 0 };
	const char16_t be_bom[] = { 0xFFFE, 0x6800, 0x6900, 0 };
	const char16_t be_plain[] = { 0x6800, 0x6900, 0 };
	String s;
	EXPECT_EQ(s.parse_utf16(le_bom), OK);
	EXPECT_EQ(s, "hi");
	EXPECT_EQ(s.parse_utf16(be_bom), OK);
	EXPECT_EQ(s, "hi");
	EXPECT_EQ(s.parse_utf16(be_plain, -1, false), OK);
	EXPECT_EQ(s, "hi");
	EXPECT_EQ(s.parse_utf16(le_bom, 2), OK);
	EXPECT_EQ(s, "h");
	EXPECT_EQ(s.parse_utf16(nullptr), ERR_INVALID_DATA);

	ReportCapture capture;
	const char16_t bad[] = { 0xD800, u'a', 0xDC00, 0xD801, 0 };
	EXPECT_EQ(s.parse_utf16(bad), ERR_PARSE_ERROR);
	EXPECT_EQ(s, U"\uFFFDa\uFFFD\uFFFD");
	EXPECT_EQ(capture.lines, (std::vector<std::string>{ critical_line("Unpaired lead surrogate (d800 [trail?] 61)"),
									 critical_line("Unpaired trail surrogate (dc00 [lead?] 61)"),
									 critical_line("Unpaired lead surrogate (d801 [eol])") }));
}

TEST(StringBuffers, ByteArrayForms) {
	const String a("A");
	EXPECT_EQ(a.to_utf16_buffer(), Vector<uint8_t>({ 0x41, 0x00 }));
	EXPECT_EQ(a.to_utf32_buffer(), Vector<uint8_t>({ 0x41, 0, 0, 0 }));
	EXPECT_EQ(a.to_wchar_buffer(), a.to_utf32_buffer());
	EXPECT_EQ(String(U"\u00E9").to_utf8_buffer(), Vector<uint8_t>({ 0xC3, 0xA9 }));
	EXPECT_EQ(a.to_ascii_buffer(), Vector<uint8_t>({ 0x41 }));
	EXPECT_TRUE(String().to_utf8_buffer().is_empty());
}

TEST(StringErrorForms, StringOverloadsReachHandlers) {
	ReportCapture capture;
	report_error("f", "file", 1, String(U"caf\u00E9"));
	report_error("f", "file", 1, "error", String("message"));
	report_error("f", "file", 1, String("error"), String());
	report_index_error("f", "file", 1, 5, 3, "p_index", "size()", String());
	EXPECT_EQ(capture.errors, (std::vector<std::string>{ "caf\xC3\xA9", "message", "error",
									  "Index p_index = 5 is out of bounds (size() = 3)." }));
}

TEST(PrintTextLine, SwitchSilencesLines) {
	ReportCapture capture;
	set_print_error_enabled(false);
	print_text_line("hidden");
	set_print_error_enabled(true);
	print_text_line("shown");
	EXPECT_EQ(capture.lines, (std::vector<std::string>{ "shown" }));
}
