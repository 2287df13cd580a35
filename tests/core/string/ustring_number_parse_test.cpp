#include "core/string/ustring.h"

#include "core/templates/vector.h"
#include "tests/core/report_capture.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>

namespace {

const char *const TOO_LARGE = " as a 64-bit signed integer, since the value is too large.";
const char *const TOO_SMALL = " as a 64-bit signed integer, since the value is too small.";

struct IntCase {
	const char *text;
	int64_t expected;
	const char *report; // Expected message, or null for none.
};

} // namespace

TEST(StringNumberParse, ToInt) {
	const IntCase cases[] = {
		{ "12.9", 12, nullptr },
		{ "-5", -5, nullptr },
		{ "--5", 5, nullptr },
		{ "5-3", 53, nullptr },
		{ "a1b2", 12, nullptr },
		{ ".5", 0, nullptr },
		{ "", 0, nullptr },
		{ "9223372036854775807", INT64_MAX, nullptr },
		{ "-9223372036854775808", INT64_MIN, nullptr },
		{ "9223372036854775808", INT64_MAX, "9223372036854775808" },
		{ "-9223372036854775809", INT64_MIN, "-9223372036854775809" },
		{ "9999999999999999999", INT64_MAX, "9999999999999999999" },
	};
	for (const IntCase &c : cases) {
		SCOPED_TRACE(c.text);
		ReportCapture capture;
		EXPECT_EQ(String(c.text).to_int(), c.expected);
		if (c.report == nullptr) {
			EXPECT_EQ(capture.count(), 0u);
		} else {
			ASSERT_EQ(capture.errors.size(), 1u);
			EXPECT_EQ(capture.errors[0],
					std::string("Cannot represent ") + c.report + (c.expected > 0 ? TOO_LARGE : TOO_SMALL));
			EXPECT_EQ(capture.functions[0], "_to_int");
		}
	}
}

TEST(StringNumberParse, ToIntOfCodePointRun) {
	EXPECT_EQ(String::to_int(U"abc-12x3"), -12);
	EXPECT_EQ(String::to_int(U"+7"), 7);
	EXPECT_EQ(String::to_int(U"x"), 0);
	EXPECT_EQ(String::to_int(U"123", 2), 12);
	EXPECT_EQ(String::to_int(U"123", 0), 0);
	{
		ReportCapture capture;
		EXPECT_EQ(String::to_int(U"9223372036854775808"), INT64_MAX);
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0], std::string("Cannot represent 9223372036854775808") + TOO_LARGE);
	}
	{
		ReportCapture capture;
		EXPECT_EQ(String::to_int(U"9223372036854775808", -1, true), INT64_MAX);
		EXPECT_EQ(String::to_int(U"-9223372036854775809", -1, true), INT64_MIN);
		EXPECT_EQ(capture.count(), 0u);
	}
}

TEST(StringNumberParse, BinToInt) {
	const IntCase cases[] = {
		{ "0b101", 5, nullptr },
		{ "-0b101", -5, nullptr },
		{ "101", 5, nullptr },
		{ "0b", 0, nullptr },
		{ "102", 0, nullptr },
		{ "0B11", 3, nullptr },
		{ "-0b1000000000000000000000000000000000000000000000000000000000000000", INT64_MIN, nullptr },
		{ "0b1000000000000000000000000000000000000000000000000000000000000000", INT64_MAX,
				"0b1000000000000000000000000000000000000000000000000000000000000000" },
	};
	for (const IntCase &c : cases) {
		SCOPED_TRACE(c.text);
		ReportCapture capture;
		EXPECT_EQ(String(c.text).bin_to_int(), c.expected);
		EXPECT_EQ(capture.errors.size(), c.report ? 1u : 0u);
	}
}

TEST(StringNumberParse, HexToInt) {
	const IntCase cases[] = {
		{ "0x1F", 31, nullptr },
		{ "ff", 255, nullptr },
		{ "-0xff", -255, nullptr },
		{ "0XaB", 171, nullptr },
		{ "-", 0, nullptr },
		{ "0x", 0, nullptr },
		{ "0x7fffffffffffffff", INT64_MAX, nullptr },
		{ "-0x8000000000000000", INT64_MIN, nullptr },
		{ "0x8000000000000000", INT64_MAX, "0x8000000000000000" },
		{ "-0x8000000000000001", INT64_MIN, "-0x8000000000000001" },
	};
	for (const IntCase &c : cases) {
		SCOPED_TRACE(c.text);
		ReportCapture capture;
		EXPECT_EQ(String(c.text).hex_to_int(), c.expected);
		if (c.report == nullptr) {
			EXPECT_EQ(capture.count(), 0u);
		} else {
			ASSERT_EQ(capture.errors.size(), 1u);
			EXPECT_EQ(capture.errors[0],
					std::string("Cannot represent ") + c.report + (c.expected > 0 ? TOO_LARGE : TOO_SMALL));
		}
	}
	ReportCapture capture;
	EXPECT_EQ(String("+1").hex_to_int(), 0);
	EXPECT_EQ(String("0xfg").hex_to_int(), 0);
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[0], "Invalid hexadecimal notation character \"+\" (U+002B) in string \"+1\".");
	EXPECT_EQ(capture.errors[1], "Invalid hexadecimal notation character \"g\" (U+0067) in string \"0xfg\".");
}

TEST(StringNumberParse, BuiltInStrtodSyntax) {
	struct Case {
		const char32_t *text;
		double expected;
		int end; // Characters consumed.
	};
	const Case cases[] = {
		{ U"  -1.5e3", -1500.0, 8 },
		{ U"1e", 1.0, 1 },
		{ U"1.5e", 1.5, 3 },
		{ U"1.5e+", 1.5, 3 },
		{ U"abc", 0.0, 0 },
		{ U"  x", 0.0, 0 },
		{ U"0.000001", 1e-6, 8 },
		{ U"\t\n+2.5x", 2.5, 6 },
		{ U"\r1", 0.0, 0 },
		{ U"3.", 3.0, 2 },
		{ U".25", 0.25, 3 },
		{ U"12e-1", 1.2, 5 },
		{ U"5e-324", 5e-324, 6 },
		{ U"0.1", 0.1, 3 },
		{ U"1.7976931348623157e308", 1.7976931348623157e308, 22 },
		{ U"0.00000000000000000000000000123", 1.23e-27, 31 },
		{ U"123456789012345678901234567890", 1.2345678901234568e29, 30 },
	};
	for (const Case &c : cases) {
		char32_t *end = nullptr;
		const double value = String::built_in_strtod(c.text, &end);
		EXPECT_EQ(value, c.expected) << String(c.text).utf8().get_data();
		EXPECT_EQ(end - c.text, c.end) << String(c.text).utf8().get_data();
	}
	EXPECT_TRUE(std::signbit(String::built_in_strtod(U"-x")));
	EXPECT_TRUE(std::signbit(String("-0.0").to_float()));
	EXPECT_EQ(String().to_float(), 0.0);
	EXPECT_EQ(String::to_float("2.5"), 2.5);
}

TEST(StringNumberParse, ExponentClampWarns) {
	ReportCapture capture;
	EXPECT_EQ(String("1e600").to_float(), INFINITY);
	EXPECT_EQ(String("-1e600").to_float(), -INFINITY);
	EXPECT_EQ(String("1e-600").to_float(), 0.0);
	// A zero mantissa stays zero (the product of 0 and an infinite power is not taken).
	EXPECT_EQ(String("0e600").to_float(), 0.0);
	ASSERT_EQ(capture.errors.size(), 4u);
	EXPECT_EQ(capture.errors[0], "Exponent too high");
	EXPECT_EQ(capture.functions[0], "built_in_strtod");
	// Out of range but below the clamp: no warning.
	EXPECT_EQ(String("1e400").to_float(), INFINITY);
	EXPECT_EQ(String("1e-400").to_float(), 0.0);
	EXPECT_EQ(capture.errors.size(), 4u);
}

// Every double must read back exactly from its shortest text.
TEST(StringNumberParse, RandomDoublesRoundTrip) {
	std::mt19937_64 rng(0x5eed);
	for (int i = 0; i < 100000; i++) {
		uint64_t bits = rng();
		double value;
		memcpy(&value, &bits, sizeof(value));
		if (!std::isfinite(value)) {
			continue;
		}
		char text[64];
		const auto res = std::to_chars(text, text + sizeof(text) - 1, value);
		*res.ptr = 0;
		const double parsed = String(text).to_float();
		ASSERT_EQ(memcmp(&parsed, &value, sizeof(value)), 0) << text;
		// The fixed 17-digit form too.
		snprintf(text, sizeof(text), "%.17g", value);
		ASSERT_EQ(String(text).to_float(), value) << text;
	}
}

TEST(StringNumberParse, SplitFloatsAndInts) {
	EXPECT_EQ(String("1,,2.5").split_floats(",", true), Vector<double>({ 1.0, 0.0, 2.5 }));
	EXPECT_EQ(String("1,,2.5").split_floats(",", false), Vector<double>({ 1.0, 2.5 }));
	EXPECT_EQ(String("1,2,").split_ints(",", true), Vector<int32_t>({ 1, 2, 0 }));
	EXPECT_EQ(String("1,2,").split_ints(",", false), Vector<int32_t>({ 1, 2 }));
	// Each piece is read on its own: the splitter cannot extend a number.
	EXPECT_EQ(String("1e2").split_floats("e", false), Vector<double>({ 1.0, 2.0 }));
	EXPECT_EQ(String("4294967297").split_ints(",", false), Vector<int32_t>({ 1 }));
}

TEST(StringNumberParse, Validity) {
	struct Case {
		const char *text;
		bool is_int;
		bool is_float;
	};
	const Case cases[] = {
		{ "+1", true, true },
		{ "+", false, false },
		{ "1+", false, false },
		{ "", false, false },
		{ "1.5e-3", false, true },
		{ ".5", false, true },
		{ "1e5.5", false, false },
		{ "1.2.3", false, false },
		{ "e5", false, false },
		{ "-", false, false },
		{ "1e", false, true },
		{ "1e+", false, true },
		{ "1e+-2", false, false },
		{ "-12", true, true },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(String(c.text).is_valid_int(), c.is_int) << c.text;
		EXPECT_EQ(String(c.text).is_valid_float(), c.is_float) << c.text;
	}
	struct HexCase {
		const char *text;
		bool with_prefix;
		bool valid;
	};
	const HexCase hex_cases[] = {
		{ "0x1F", true, true },
		{ "-0xff", true, true },
		{ "0X1F", true, false },
		{ "0x", true, false },
		{ "-0x", true, false },
		{ "1F", false, true },
		{ "0x1F", false, false },
		{ "", false, false },
		{ "+", false, false },
	};
	for (const HexCase &c : hex_cases) {
		EXPECT_EQ(String(c.text).is_valid_hex_number(c.with_prefix), c.valid) << c.text;
	}
}
