// printf-style formatting of values, vformat, and placeholder formatting.

#include "core/string/vformat.h"
#include "core/variant/variant.h"
#include "core/variant/variant_print.h"

#include "tests/core/report_capture.h"
#include "tests/core/string/name_table_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

Array values(std::initializer_list<Variant> p_values) {
	Array array;
	for (const Variant &v : p_values) {
		array.push_back(v);
	}
	return array;
}

std::string utf8(const String &p_text) {
	return p_text.utf8().get_data();
}

struct Case {
	const char *pattern;
	Array args;
	const char *expected;
	bool error;
};

TEST(StringSprintf, Table) {
	const double inf = std::numeric_limits<double>::infinity();
	const Case cases[] = {
		// Integers.
		{ "%5d", values({ 42 }), "   42", false },
		{ "%-5d|", values({ 42 }), "42   |", false },
		{ "%05d", values({ -42 }), "-0042", false },
		{ "%5d", values({ -42 }), "  -42", false },
		{ "%+05d", values({ 42 }), "+0042", false },
		{ "%+d", values({ 0 }), "+0", false },
		{ "%i", values({ 1 }), "unsupported format character", true },
		{ "%x", values({ 255 }), "ff", false },
		{ "%X", values({ 255 }), "FF", false },
		{ "%o", values({ 8 }), "10", false },
		{ "%ux", values({ -1 }), "ffffffff", false },
		{ "%ux", values({ int64_t(-3000000000LL) }), "ffffffff4d2fa200", false },
		{ "%ud", values({ -1 }), "18446744073709551615", false },
		{ "%d", values({ std::numeric_limits<int64_t>::min() }), "-9223372036854775808", false },
		{ "%ux %d", values({ -1, -1 }), "ffffffff -1", false },
		{ "%d", values({ 3.9 }), "3", false },
		{ "%d", values({ "7" }), "a number is required", true },
		{ "%x", values({ -255 }), "-ff", false },
		// Floats.
		{ "%f", values({ 1 }), "1.000000", false },
		{ "%.2f", values({ -1.5 }), "-1.50", false },
		{ "%8.3f", values({ 3.14159 }), "   3.142", false },
		{ "%.0f", values({ 2.0 }), "2", false },
		{ "%f", values({ -0.0 }), "-0.000000", false },
		{ "%08f", values({ -inf }), "    -inf", false },
		{ "%08.2f", values({ -1.5 }), "-0001.50", false },
		{ "%+.1f", values({ 2.25 }), "+2.2", false },
		{ "%-8.1f|", values({ -2.5 }), "-2.5    |", false },
		{ "%f", values({ Vector2() }), "a number is required", true },
		{ "%.1.2f", values({ 1.0 }), "too many decimal points in format", true },
		// Vectors.
		{ "%v", values({ Vector2(1.5, -2) }), "(1.500000, -2.000000)", false },
		{ "%.1v", values({ Vector3(1, 2, 3) }), "(1.0, 2.0, 3.0)", false },
		{ "%+.1v", values({ Vector2(1, -0.0f) }), "(1.0, 0.0)", false },
		{ "%v", values({ Vector2i(1, 2) }), "(1.000000, 2.000000)", false },
		{ "%.0v", values({ Vector4i(1, 2, 3, 4) }), "(1, 2, 3, 4)", false },
		{ "%05.1v", values({ Vector2(-1, 2) }), "(-01.0, 002.0)", false },
		{ "%v", values({ 1 }), "%v requires a vector type (Vector2/3/4/2i/3i/4i)", true },
		// Characters.
		{ "%c", values({ 65 }), "A", false },
		{ "%c", values({ 0x1F600 }), "\xF0\x9F\x98\x80", false },
		{ "%3c", values({ "x" }), "  x", false },
		{ "%-3c|", values({ "x" }), "x  |", false },
		{ "%c", values({ "AB" }), "%c requires number or single-character string", true },
		{ "%c", values({ Vector2() }), "%c requires number or single-character string", true },
		{ "%c", values({ -1 }), "unsigned integer is lower than minimum", true },
		{ "%c", values({ 0xD800 }), "unsigned integer is invalid Unicode character", true },
		{ "%c", values({ 0x110000 }), "unsigned integer is greater than maximum", true },
		// Text.
		{ "%s", values({ Vector2(1, 2) }), "(1.0, 2.0)", false },
		{ "%6s|", values({ "ab" }), "    ab|", false },
		{ "%-6s|", values({ "ab" }), "ab    |", false },
		{ "%.1s", values({ "abc" }), "abc", false },
		{ "%s %s", values({ Variant(), true }), "<null> true", false },
		// Star.
		{ "%*d", values({ 5, 42 }), "   42", false },
		{ "%.*f", values({ 2, 3.14159 }), "3.14", false },
		{ "%*d", values({ Vector2(9, 9), 42 }), "42", false },
		{ "%*d", values({ "5", 42 }), "* wants number or vector", true },
		{ "%*d", values({}), "not enough arguments for format string", true },
		// Percent, structure and argument counts.
		{ "100%%", values({}), "100%", false },
		{ "%5%", values({}), "%", false },
		{ "%0-5d", values({ 7 }), "7    ", false },
		{ "abc%", values({}), "incomplete format", true },
		{ "%d %d", values({ 1 }), "not enough arguments for format string", true },
		{ "%d", values({ 1, 2 }), "not all arguments converted during string formatting", true },
		{ "", values({ 1 }), "not all arguments converted during string formatting", true },
		{ "", values({}), "", false },
		{ "%q", values({ 1 }), "unsupported format character", true },
		{ "%", values({}), "incomplete format", true },
		// Widths and precisions that could not be allocated fail.
		{ "%99999999999d", values({ 1 }), "width or precision too large", true },
		{ "%.99999999999f", values({ 1.0 }), "width or precision too large", true },
		{ "%*d", values({ 2000000000, 1 }), "width or precision too large", true },
		{ "%*d", values({ -5, 1 }), "1", false },
		{ "%.*44444444x", values({ -415555556, 1 }), "width or precision too large", true },
		{ "%.*44f", values({ -1, 1.0 }), "1", false },
	};
	for (const Case &c : cases) {
		bool error = !c.error;
		const String result = String(c.pattern).sprintf(c.args, &error);
		EXPECT_EQ(utf8(result), c.expected) << "pattern: " << c.pattern;
		EXPECT_EQ(error, c.error) << "pattern: " << c.pattern;
	}
}

TEST(StringSprintf, ZeroFlagAfterMinusWarnsOnce) {
	ReportCapture capture;
	bool error = true;
	EXPECT_EQ(utf8(String("%-05d").sprintf(values({ 7 }), &error)), "7    ");
	EXPECT_FALSE(error);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "'0' flag ignored with '-' flag in string format");
}

TEST(StringSprintf, NullErrorPointerIsAllowed) {
	EXPECT_EQ(utf8(String("%d").sprintf(values({ 3 }), nullptr)), "3");
	EXPECT_EQ(utf8(String("%d").sprintf(values({}), nullptr)), "not enough arguments for format string");
}

TEST(Vformat, ArgumentsAndFailureReport) {
	EXPECT_EQ(utf8(vformat("%s=%d", String("a"), 5)), "a=5");
	EXPECT_EQ(utf8(vformat("%d %d", 4294967295u, int64_t(-2))), "4294967295 -2");
	EXPECT_EQ(utf8(vformat("%s/%s", "c\xe9", StringName("n"))), "c\xC3\xA9/n");
	EXPECT_EQ(utf8(vformat("plain")), "plain");
	ReportCapture capture;
	EXPECT_EQ(utf8(vformat("%d items", String("x"))), "");
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Formatting error in string \"%d items\": a number is required.");
	EXPECT_EQ(capture.functions[0], "vformat");
}

TEST(StringFormat, ArrayDictionaryAndOnePass) {
	struct Row {
		const char *pattern;
		Variant values;
		const char *placeholder;
		const char *expected;
	};
	Dictionary names;
	names.set(Variant("name"), Variant("Ann"));
	names.set(Variant("unused"), Variant("x"));
	Dictionary self_reference;
	self_reference.set(Variant("a"), Variant("{b}"));
	self_reference.set(Variant("b"), Variant("B"));
	const Row rows[] = {
		{ "{0} and {1}", Variant(values({ "a", "b" })), "{_}", "a and b" },
		{ "{1}{0}{1}", Variant(values({ "x", "y" })), "{_}", "yxy" },
		{ "Hi {name}", Variant(names), "{_}", "Hi Ann" },
		{ "Hi {nobody}", Variant(names), "{_}", "Hi {nobody}" },
		{ "Hi {name}", Variant(values({ Variant(values({ "name", "Ann" })) })), "{_}", "Hi Ann" },
		{ "%s-%s", Variant(values({ "a", "b" })), "%s", "a-b" },
		{ "%s-%s-%s", Variant(values({ "a" })), "%s", "a-%s-%s" },
		{ "{0}", Variant(values({ 1.5 })), "{_}", "1.5" },
		{ "{0}", Variant(values({ Variant() })), "{_}", "<null>" },
		{ "$x!", Variant(values({ Variant(values({ "x", 5 })) })), "$_", "5!" },
		// One pass: a substituted value is never substituted again.
		{ "{0}", Variant(values({ "{1}", "x" })), "{_}", "{1}" },
		{ "{a}{b}", Variant(self_reference), "{_}", "{b}B" },
		{ "%s %s", Variant(values({ "%s", "y" })), "%s", "%s y" },
	};
	for (const Row &row : rows) {
		EXPECT_EQ(utf8(String(row.pattern).format(row.values, row.placeholder)), row.expected) << row.pattern;
	}
}

TEST(StringFormat, Reports) {
	ReportCapture capture;
	EXPECT_EQ(utf8(String("{0}").format(Variant(5))), "{0}");
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Invalid type: use Array, Dictionary or Object.");
	EXPECT_EQ(capture.functions[0], "format");

	// A bad inner array is reported and skipped; the rest still applies.
	const Array args = values({ Variant(values({ 1, 2, 3 })), "b" });
	EXPECT_EQ(utf8(String("{0}{1}").format(Variant(args))), "{0}b");
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[1], "Invalid format: the inner Array at index 0 needs to contain only 2 elements, as a key-value pair.");

	EXPECT_EQ(utf8(String("{x}").format(Variant(static_cast<const Object *>(nullptr)))), "{x}");
	ASSERT_EQ(capture.errors.size(), 3u);
	EXPECT_EQ(capture.errors[2], "Parameter \"obj\" is null.");
}

TEST(PrintLine, ValuesJoinedBySpaces) {
	ReportCapture capture;
	print_line(String("text"), 42, 1.5);
	print_line(Vector2i(1, 2));
	print_line("plain", Variant());
	ASSERT_EQ(capture.lines.size(), 3u);
	EXPECT_EQ(capture.lines[0], "text 42 1.5");
	EXPECT_EQ(capture.lines[1], "(1, 2)");
	EXPECT_EQ(capture.lines[2], "plain <null>");
}

} // namespace
