#include "core/string/ustring.h"
#include "tests/core/report_capture.h"
#include "tests/core/string/string_ops_test_helpers.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

namespace {

TEST(StringTransform, ReverseAndRepeat) {
	EXPECT_EQ(String("abc").reverse(), "cba");
	EXPECT_EQ(u8s("a\xC3\xA9\xF0\x9F\x98\x80").reverse(), u8s("\xF0\x9F\x98\x80\xC3\xA9" "a"));
	const String one = "x";
	EXPECT_TRUE(same_buffer(one.reverse(), one));
	EXPECT_EQ(String().reverse(), "");

	EXPECT_EQ(String("ab").repeat(3), "ababab");
	EXPECT_EQ(String("ab").repeat(0), "");
	EXPECT_EQ(String().repeat(5), "");
	const String ab = "ab";
	EXPECT_TRUE(same_buffer(ab.repeat(1), ab));
	for (int count = 2; count <= 17; count++) {
		const String repeated = String("xyz").repeat(count);
		ASSERT_EQ(repeated.length(), 3 * count);
		EXPECT_EQ(repeated.count("xyz"), count);
	}
}

TEST(StringTransform, NegativeRepeatIsReported) {
	ReportCapture capture;
	EXPECT_EQ(String("ab").repeat(-1), "");
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Parameter count should be a positive number.");
}

struct PadRow {
	const char *text;
	int digits;
	const char *zeros;
	const char *decimals;
};

constexpr PadRow PAD_ROWS[] = {
	{ "7", 3, "007", "7.000" },
	{ "1234", 3, "1234", "1234.000" },
	{ ".5", 3, ".5", ".500" },
	{ "-12.5", 4, "-0012.5", "-12.5000" },
	{ "1.5", 2, "01.5", "1.50" },
	{ "1.567", 2, "01.567", "1.56" },
	{ "3", 2, "03", "3.00" },
	{ "1.5", 0, "1.5", "1" },
	{ "3", 0, "3", "3" },
	{ "abc", 2, "abc00", "abc.00" },
	{ "", 2, "", ".00" },
};

TEST(StringTransform, Padding) {
	for (const PadRow &row : PAD_ROWS) {
		EXPECT_EQ(std_str(String(row.text).pad_zeros(row.digits)), row.zeros) << row.text << " " << row.digits;
		EXPECT_EQ(std_str(String(row.text).pad_decimals(row.digits)), row.decimals) << row.text << " " << row.digits;
	}
	EXPECT_EQ(String("x").lpad(5, "ab"), "ababababx");
	EXPECT_EQ(String("x").lpad(3), "  x");
	EXPECT_EQ(String("x").rpad(3, "-"), "x--");
	const String abc = "abc";
	EXPECT_TRUE(same_buffer(abc.lpad(3), abc));
	EXPECT_TRUE(same_buffer(abc.rpad(2), abc));
	const String digits = "123";
	EXPECT_TRUE(same_buffer(digits.pad_zeros(2), digits));
	EXPECT_TRUE(same_buffer(digits.pad_decimals(0), digits));
}

TEST(StringTransform, SmallTransforms) {
	EXPECT_EQ(String("a\n\nb").indent("\t"), "\ta\n\n\tb");
	EXPECT_EQ(String("a\nb\n").indent("> "), "> a\n> b\n");
	EXPECT_EQ(String().indent("> "), "");
	EXPECT_EQ(String("a\tb\x1b[0m\n").strip_escapes(), "ab[0m");
	EXPECT_EQ(String("\n\t").strip_escapes(), "");
	const String plain = "abc";
	EXPECT_TRUE(same_buffer(plain.strip_escapes(), plain));
}

struct IpRow {
	const char *text;
	bool valid;
};

constexpr IpRow IP_ROWS[] = {
	{ "192.168.0.1", true },
	{ "0.0.0.0", true },
	{ "255.255.255.255", true },
	{ "::1", true },
	{ "::", true },
	{ "fe80::1", true },
	{ "FE80::ABCD:1", true },
	{ "::ffff:1.2.3.4", true },
	{ "1:2:3:4:5:6:7:8", true },
	{ "1:2:3:4:5:6:1.2.3.4", true },
	{ "1::8", true },
	{ "1:2:3:4:5:6:7::", true },
	{ "1.2.3", false },
	{ "1..2.3", false },
	{ "256.1.1.1", false },
	{ "1.2.3.4.", false },
	{ ".1.2.3.4", false },
	{ "1.2.3.4.5", false },
	{ "+1.2.3.4", false },
	{ "-1.2.3.4", false },
	{ "01.2.3.4", false },
	{ "1.2.3.4 ", false },
	{ "", false },
	{ "12345::1", false },
	{ ":", false },
	{ ":::", false },
	{ ":1", false },
	{ "1:", false },
	{ "1:2:3:4:5:6:7:8:9", false },
	{ "1:2:3:4:5:6:7:8::", false },
	{ "::1:2:3:4:5:6:7:8", false },
	{ "1::2::3", false },
	{ "1:2:3:4:5:6:7", false },
	{ "g::1", false },
	{ "::1.2.3", false },
	{ "::1.2.3.4:1", false },
	{ "1:2:3:4:5:6:7:1.2.3.4", false },
	{ "::ffff:01.2.3.4", false },
	{ "::ffff:1.2.3.256", false },
	{ "\xC3\xA9::1", false },
};

TEST(StringTransform, IpAddresses) {
	for (const IpRow &row : IP_ROWS) {
		EXPECT_EQ(u8s(row.text).is_valid_ip_address(), row.valid) << "'" << row.text << "'";
		// The rules are the C library's: check the table against it.
		unsigned char address[16];
		const bool c_library = inet_pton(AF_INET, row.text, address) == 1 || inet_pton(AF_INET6, row.text, address) == 1;
		EXPECT_EQ(c_library, row.valid) << "table row disagrees with inet_pton: '" << row.text << "'";
	}
}

} // namespace
