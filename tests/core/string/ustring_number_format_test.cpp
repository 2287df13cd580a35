#include "core/string/ustring.h"

#include "tests/core/report_capture.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>

namespace {
std::string text(const String &p_str) {
	return p_str.utf8().get_data();
}
} // namespace

TEST(StringNumberFormat, Num) {
	struct Case {
		double value;
		int decimals;
		const char *expected;
	};
	const Case cases[] = {
		{ 0.1, -1, "0.1" },
		{ 100.0, -1, "100.0" },
		{ 1e20, -1, "100000000000000000000.0" },
		{ 123.456, 2, "123.46" },
		{ 2.0, 0, "2" },
		{ 2.0, 3, "2.0" },
		{ 5.0, 0, "5" },
		{ -0.5, -1, "-0.5" },
		{ 0.0, -1, "0.0" },
		{ 1.0 / 3.0, -1, "0.33333333333333" },
		{ NAN, -1, "nan" },
		{ INFINITY, 3, "inf" },
		{ -INFINITY, 3, "-inf" },
		{ 1.5, 100, "1.5" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text(String::num(c.value, c.decimals)), c.expected) << c.value << " " << c.decimals;
	}
}

TEST(StringNumberFormat, NumReal) {
	EXPECT_EQ(text(String::num_real(3.0f, true)), "3.0");
	EXPECT_EQ(text(String::num_real(3.0f, false)), "3");
	EXPECT_EQ(text(String::num_real(0.5f)), "0.5");
	EXPECT_EQ(text(String::num_real(12.34f)), "12.34");
	EXPECT_EQ(text(String::num_real(-0.1f)), "-0.1");
	EXPECT_EQ(text(String::num_real(NAN)), "nan");
	EXPECT_EQ(text(String::num_real(-INFINITY)), "-inf");
	// Outside the 64-bit range: the fixed-point form with the C library's default precision.
	EXPECT_EQ(text(String::num_real(1e30f, false)), "1000000015047466219876688855040.0");
	EXPECT_EQ(text(String::num_real(-9223372036854775808.0f, false)), "-9223372036854775808");
}

TEST(StringNumberFormat, NumScientific) {
	struct Case {
		double value;
		const char *expected;
	};
	const Case cases[] = {
		{ 1e15, "1e+15" },
		{ 123456789012345.0, "123456789012345" },
		{ 100.0, "100" },
		{ 0.0001, "0.0001" },
		{ 0.00001, "1e-05" },
		{ 1.5e300, "1.5e+300" },
		{ 5e-324, "5e-324" },
		{ 0.0, "0" },
		{ -0.0, "-0" },
		{ -2.5, "-2.5" },
		{ 0.1, "0.1" },
		{ 1e100, "1e+100" },
		{ 1.25e-7, "1.25e-07" },
		{ 1234.5, "1234.5" },
		{ NAN, "nan" },
		{ -INFINITY, "-inf" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text(String::num_scientific(c.value)), c.expected) << c.value;
	}
	EXPECT_EQ(text(String::num_scientific(0.1f)), "0.1");
	EXPECT_EQ(text(String::num_scientific(16777216.0f)), "16777216");
	EXPECT_EQ(text(String::num_scientific(3.4028235e38f)), "3.4028235e+38");
}

// num_scientific is the shortest text that reads back to the same value.
TEST(StringNumberFormat, NumScientificRoundTripsRandomDoubles) {
	std::mt19937_64 rng(77);
	for (int i = 0; i < 50000; i++) {
		const uint64_t bits = rng();
		double value;
		memcpy(&value, &bits, sizeof(value));
		if (!std::isfinite(value)) {
			continue;
		}
		const String shown = String::num_scientific(value);
		const double back = shown.to_float();
		ASSERT_EQ(memcmp(&back, &value, sizeof(value)), 0) << text(shown);
		// Not longer than the shortest form of the standard library.
		char shortest[64];
		const auto res = std::to_chars(shortest, shortest + sizeof(shortest), value, std::chars_format::scientific);
		const char *e = static_cast<const char *>(memchr(shortest, 'e', res.ptr - shortest));
		const int significant = int(e - shortest) - (value < 0) - (memchr(shortest, '.', e - shortest) ? 1 : 0);
		int shown_digits = 0;
		for (const char32_t c : Span<char32_t>(shown.ptr(), shown.length())) {
			if (c == 'e') {
				break;
			}
			shown_digits += (c >= '1' && c <= '9') ? 1 : 0;
		}
		ASSERT_LE(shown_digits, significant) << text(shown);
	}
}

TEST(StringNumberFormat, Integers) {
	EXPECT_EQ(text(String::num_int64(255, 16)), "ff");
	EXPECT_EQ(text(String::num_int64(255, 16, true)), "FF");
	EXPECT_EQ(text(String::num_int64(INT64_MIN)), "-9223372036854775808");
	EXPECT_EQ(text(String::num_int64(INT64_MAX)), "9223372036854775807");
	EXPECT_EQ(text(String::num_int64(0)), "0");
	EXPECT_EQ(text(String::num_int64(-255, 16)), "-ff");
	EXPECT_EQ(text(String::num_int64(5, 2)), "101");
	EXPECT_EQ(text(String::num_int64(35, 36)), "z");
	EXPECT_EQ(text(String::num_uint64(UINT64_MAX)), "18446744073709551615");
	EXPECT_EQ(text(String::int_to_string(-42)), "-42");
	EXPECT_EQ(text(String::uint_to_string(42)), "42");

	ReportCapture capture;
	EXPECT_TRUE(String::num_int64(5, 1).is_empty());
	EXPECT_TRUE(String::num_int64(5, 37).is_empty());
	EXPECT_TRUE(String::num_uint64(5, 0).is_empty());
	ASSERT_EQ(capture.errors.size(), 3u);
	EXPECT_EQ(capture.errors[0], "Cannot convert to base 1, since the value is less than 2.");
	EXPECT_EQ(capture.errors[1], "Cannot convert to base 37, since the value is greater than 36.");
	EXPECT_EQ(capture.functions[0], "num_int64");
	EXPECT_EQ(capture.functions[2], "num_uint64");
}

TEST(StringNumberFormat, FloatDisplayText) {
	EXPECT_EQ(text(String::num_float_text(3.0)), "3.0");
	EXPECT_EQ(text(String::num_float_text(-0.0)), "0.0");
	EXPECT_EQ(text(String::num_float_text(0.1)), "0.1");
	EXPECT_EQ(text(String::num_float_text(123.456)), "123.456");
	EXPECT_EQ(text(String::num_float_text(NAN)), "nan");
	EXPECT_EQ(text(String::num_float_text(-INFINITY)), "-inf");
}
