#include "core/string/ustring.h"

#include "tests/core/report_capture.h"

#include <gtest/gtest.h>

namespace {

std::string text(const String &p_str) {
	return p_str.utf8().get_data();
}

struct EscapeCase {
	const char *input; // UTF-8.
	const char *expected; // UTF-8.
};

struct EscapeTable {
	const char *name;
	String (*operation)(const String &);
	std::vector<EscapeCase> cases;
};

const EscapeTable ESCAPE_TABLES[] = {
	{ "c_escape",
			[](const String &s) { return s.c_escape(); },
			{
					{ "\n", "\\n" },
					{ "\\", "\\\\" },
					{ "a'b", "a\\'b" },
					{ "\t\"", "\\t\\\"" },
					{ "\a\b\f\r\v", "\\a\\b\\f\\r\\v" },
					{ "\x01 \xc3\xa9", "\x01 \xc3\xa9" },
					{ "", "" },
			} },
	{ "c_unescape",
			[](const String &s) { return s.c_unescape(); },
			{
					{ "\\n", "\n" },
					{ "\\\\", "\\" },
					{ "\\x41", "\\x41" },
					// An escaped backslash is consumed whole: the n after it is a letter.
					{ "\\\\n", "\\n" },
					{ "\\\\\\n", "\\\n" },
					{ "\\a\\b\\f\\r\\t\\v\\'\\\"", "\a\b\f\r\t\v'\"" },
					{ "end\\", "end\\" },
					{ "\\q", "\\q" },
			} },
	{ "c_escape_quotes",
			[](const String &s) { return s.c_escape_quotes(); },
			{
					{ "a\\\"b'\n", "a\\\\\\\"b'\n" },
			} },
	{ "json_escape",
			[](const String &s) { return s.json_escape(); },
			{
					{ "\"a\"\n", "\\\"a\\\"\\n" },
					{ "\\/\b\f\r\t", "\\\\/\\b\\f\\r\\t" },
					// JSON has no \v and no raw control characters.
					{ "\v", "\\u000b" },
					{ "\x01", "\\u0001" },
					{ "\x1f\x7f", "\\u001f\x7f" },
					{ "\xc3\xa9", "\xc3\xa9" },
			} },
	{ "xml_escape",
			[](const String &s) { return s.xml_escape(); },
			{
					{ "a<b&c", "a&lt;b&amp;c" },
					{ "'x'>\"", "'x'&gt;\"" },
			} },
	{ "xml_escape(true)",
			[](const String &s) { return s.xml_escape(true); },
			{
					{ "'x'", "&apos;x&apos;" },
					{ "\"&\"", "&quot;&amp;&quot;" },
			} },
	{ "xml_unescape",
			[](const String &s) { return s.xml_unescape(); },
			{
					{ "&lt;b&gt;", "<b>" },
					{ "&#65;", "A" },
					{ "&#x41;", "A" },
					{ "&#xe9;&#233;", "\xc3\xa9\xc3\xa9" },
					{ "&#x1F600;", "\xf0\x9f\x98\x80" },
					{ "&#x0;", "&#x0;" },
					{ "&#0;", "&#0;" },
					{ "&foo;", "&foo;" },
					{ "&amp;lt;", "&lt;" },
					{ "&apos;&quot;", "'\"" },
					{ "&#x000000041;", "&#x000000041;" }, // Nine digits.
					{ "&#x41", "&#x41" },
					{ "&#x;", "&#x;" },
					{ "&#;x", "&#;x" },
					{ "&#4294967296;", "&#4294967296;" },
					{ "&lt", "&lt" },
					{ "&am", "&am" },
					{ "a&", "a&" },
			} },
	{ "uri_encode",
			[](const String &s) { return s.uri_encode(); },
			{
					{ " \xc3\xa9~", "%20%C3%A9~" },
					{ "aZ09-._~", "aZ09-._~" },
					{ "a/b?c=d&e", "a%2Fb%3Fc%3Dd%26e" },
			} },
	{ "uri_decode",
			[](const String &s) { return s.uri_decode(); },
			{
					{ "%20%C3%A9~", " \xc3\xa9~" },
					{ "%c3%a9", "\xc3\xa9" },
					{ "a+b", "a b" },
					{ "100%", "100%" },
					{ "%4", "%4" },
					{ "%4G%41", "%4GA" },
					{ "%ZZ", "%ZZ" },
			} },
	{ "uri_file_decode",
			[](const String &s) { return s.uri_file_decode(); },
			{
					{ "a+b%20c", "a+b c" },
					{ "%2Fhome%2F", "/home/" },
			} },
	{ "unquote",
			[](const String &s) { return s.unquote(); },
			{
					{ "\"a\"", "a" },
					{ "'a'", "a" },
					{ "\"a'", "\"a'" },
					{ "\"", "" },
					{ "a", "a" },
					{ "", "" },
			} },
	{ "quote_property_name",
			[](const String &s) { return s.quote_property_name(); },
			{
					{ "speed", "speed" },
					{ "a\\b", "a\\b" },
					{ "my key", "\"my key\"" },
					{ "a=b", "\"a=b\"" },
					{ "\xc3\xa9", "\"\xc3\xa9\"" },
					{ "say \"hi\"", "\"say \\\"hi\\\"\"" },
					{ "a[0]", "\"a[0]\"" },
					{ "", "" },
			} },
	{ "validate_filename",
			[](const String &s) { return s.validate_filename(); },
			{
					{ " a:b ", "a_b" },
					{ ":/\\?*\"|%<>", "__________" },
					{ "\t\n", "" },
					{ "ok.txt", "ok.txt" },
			} },
	{ "validate_node_name",
			[](const String &s) { return s.validate_node_name(); },
			{
					{ ".:@/\"%x", "______x" },
					{ "Player 1", "Player 1" },
					{ "", "" },
			} },
};

TEST(StringEscape, OperationTables) {
	for (const EscapeTable &table : ESCAPE_TABLES) {
		for (const EscapeCase &c : table.cases) {
			EXPECT_EQ(text(table.operation(String::utf8(c.input))), c.expected) << table.name << " of '" << c.input << "'";
		}
	}
}

TEST(StringEscape, NothingToEscapeSharesTheBuffer) {
	const String plain = "plain text 123";
	EXPECT_EQ(plain.c_escape().ptr(), plain.ptr());
	EXPECT_EQ(plain.c_unescape().ptr(), plain.ptr());
	EXPECT_EQ(plain.json_escape().ptr(), plain.ptr());
	EXPECT_EQ(plain.xml_escape(true).ptr(), plain.ptr());
	EXPECT_EQ(plain.xml_unescape().ptr(), plain.ptr());
	EXPECT_EQ(plain.validate_filename().ptr(), plain.ptr());
	EXPECT_EQ(plain.validate_node_name().ptr(), plain.ptr());
	const String with_amp = "a&b";
	EXPECT_EQ(with_amp.xml_unescape().ptr(), with_amp.ptr());
}

TEST(StringEscape, CEscapeRoundTripsEveryAsciiCharacter) {
	// Including a backslash before each escape letter, which a replace-in-sequence reader gets wrong.
	String all;
	for (char32_t c = 1; c < 128; c++) {
		all += c;
		all += U'\\';
		all += c;
	}
	all += U"\\n\\t\\\\a";
	EXPECT_EQ(all.c_escape().c_unescape(), all);
}

TEST(StringEscape, XmlEscapeRoundTrips) {
	const String text_in = String::utf8("<a href=\"x&y\">it's \xc3\xa9</a>");
	EXPECT_EQ(text_in.xml_escape(true).xml_unescape(), text_in);
	EXPECT_EQ(text_in.xml_escape(false).xml_unescape(), text_in);
}

TEST(StringEscape, UriRoundTrips) {
	const String text_in = String::utf8("a b/c?d=\xc3\xa9&e+f~\xf0\x9f\x98\x80");
	EXPECT_EQ(text_in.uri_encode().uri_decode(), text_in);
	EXPECT_EQ(text_in.uri_encode().uri_file_decode(), text_in);
}

TEST(StringEscape, XmlUnescapeRefusesInvalidCodePoints) {
	struct Case {
		const char *input;
		const char *report;
	};
	const Case cases[] = {
		{ "&#xD800;", "Unpaired surrogate (d800)" },
		{ "&#57343;", "Unpaired surrogate (dfff)" },
		{ "&#x110000;", "Invalid unicode codepoint (110000)" },
		{ "&#xFFFFFFFF;", "Invalid unicode codepoint (ffffffff)" },
		{ "&#4294967295;", "Invalid unicode codepoint (ffffffff)" },
	};
	for (const Case &c : cases) {
		ReportCapture capture;
		const String result = String(c.input).xml_unescape();
		ASSERT_EQ(result.length(), 1) << c.input;
		EXPECT_EQ(result[0], String::REPLACEMENT_CHAR) << c.input;
		ASSERT_EQ(capture.lines.size(), 1u) << c.input;
		EXPECT_EQ(capture.lines[0], critical_line(c.report));
	}
}

TEST(StringEscape, UriDecodeRepairsBadUtf8) {
	ReportCapture capture;
	const String result = String("a%FFb").uri_decode();
	EXPECT_EQ(result, String(U"a\uFFFDb"));
	EXPECT_EQ(capture.lines.size(), 1u);
}

TEST(StringEscape, QuoteAndEnclosure) {
	EXPECT_EQ(String("a").quote(), "\"a\"");
	EXPECT_EQ(String("a").quote("'"), "'a'");
	EXPECT_TRUE(String("\"a\"").is_enclosed_in_quotes());
	EXPECT_TRUE(String("'a'").is_enclosed_in_quotes());
	EXPECT_FALSE(String("\"a'").is_enclosed_in_quotes());
	EXPECT_TRUE(String("\"").is_enclosed_in_quotes());
	EXPECT_FALSE(String("").is_enclosed_in_quotes());
	EXPECT_EQ(String("x").quote().unquote(), "x");
}

} // namespace
