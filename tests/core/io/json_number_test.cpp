// JSON number reading: the value of every text must be bit for bit the
// nearest double, as the standard library's exact conversion finds it,
// whichever way the reader takes to it.

#include "core/io/json_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

uint64_t bits_of(double p_value) {
	uint64_t bits = 0;
	std::memcpy(&bits, &p_value, sizeof(bits));
	return bits;
}

std::u32string widen(const std::string &p_text) {
	return std::u32string(p_text.begin(), p_text.end());
}

/// Compares the reader with the nearest double to `p_text` (sign applied
/// after the magnitude, as the reader does, so "-0" is -0.0). Texts beyond
/// the double range are skipped (false): their own tests cover them.
bool expect_exact(const std::string &p_text) {
	const bool negative = !p_text.empty() && p_text[0] == '-';
	double expected = 0.0;
	const char *first = p_text.data() + (negative ? 1 : 0);
	const std::from_chars_result result = std::from_chars(first, p_text.data() + p_text.size(), expected, std::chars_format::general);
	if (result.ec == std::errc::result_out_of_range) {
		return false;
	}
	EXPECT_EQ(result.ec, std::errc()) << p_text;
	EXPECT_EQ(result.ptr, p_text.data() + p_text.size()) << p_text;
	expected = negative ? -expected : expected;

	const std::u32string wide = widen(p_text);
	double value = 1234.5;
	EXPECT_EQ(json_read_number(wide.c_str(), value), int64_t(p_text.size())) << p_text;
	EXPECT_EQ(bits_of(value), bits_of(expected)) << p_text;
	return true;
}

TEST(JSONNumber, TrickyTextsReadExactly) {
	const char *const texts[] = {
		"0", "-0", "0.0", "-0.000", "0e5", "-0e-5", "1", "-1", "7.", "-.5", "007.25",
		"1e22", "1e23", "-1e-22", "1e-23", "123e20", "123e-25", "1.5e+3", "2E-3",
		"9007199254740991", "9007199254740992", "9007199254740993", "9007199254740995",
		"18014398509481985", "123456789012345678", "12345678901234567890123",
		"0.1", "0.2", "0.3", "0.30000000000000004", "0.12345678901234567",
		"3.141592653589793238462643383279", "1234.560000", "-999.990000",
		"9007199254740993e-22", "9007199254740991e22", "4503599627370497.5",
		"1e308", "1.7976931348623157e308", "-1.7976931348623157e308",
		"2.2250738585072014e-308", "2.2250738585072011e-308", "4.9e-324", "5e-324",
		"2.4703282292062328e-324", "1e-320", "0.000000000000000000000000000000000001e-285",
		"100000000000000000000000000000000000000000000000000000000000000000000001",
		"0.00000000000000000000000000000000000000000000000000000000000000000000001",
		"1.00000000000000011102230246251565404236316680908203125",
		"1.00000000000000011102230246251565404236316680908203124",
		"1.00000000000000011102230246251565404236316680908203126",
		"1e0000000000000000000000000000000000000000000001",
	};
	for (const char *text : texts) {
		EXPECT_TRUE(expect_exact(text)) << text;
	}
}

TEST(JSONNumber, GeneratedTextsReadExactly) {
	// Decimal texts of every length and scale around the reader's short cut:
	// fixed and exponent notation of pseudo-random doubles, and random digit
	// strings with a point and an exponent.
	uint64_t seed = 0x9e3779b97f4a7c15u;
	auto next = [&seed]() {
		seed ^= seed << 13;
		seed ^= seed >> 7;
		seed ^= seed << 17;
		return seed;
	};
	char buffer[128];
	for (int i = 0; i < 20000; i++) {
		uint64_t bits = next();
		double value = 0.0;
		std::memcpy(&value, &bits, sizeof(value));
		if (!(value == value) || value - value != 0.0) {
			continue; // NaN or infinite.
		}
		std::snprintf(buffer, sizeof(buffer), "%.*g", int(1 + next() % 19), value);
		expect_exact(buffer);

		std::string digits;
		const int count = int(1 + next() % 24);
		const int point = int(next() % (count + 1));
		for (int d = 0; d < count; d++) {
			if (d == point && d > 0) {
				digits += '.';
			}
			digits += char('0' + next() % 10);
		}
		if (next() % 2) {
			digits += 'e';
			digits += std::to_string(int(next() % 60) - 30);
		}
		expect_exact((next() % 2 ? "-" : "") + digits);
	}
}

TEST(JSONNumber, StopsAtTheFirstCharacterOutsideTheNumber) {
	struct Case {
		const char *text;
		int64_t consumed;
	};
	const Case cases[] = { { "12,", 2 }, { "1e", 1 }, { "1e+", 1 }, { "1.5.2", 3 }, { "-", 0 }, { "-x", 0 }, { "3]", 1 } };
	for (const Case &c : cases) {
		const std::u32string wide = widen(c.text);
		double value = 0.0;
		EXPECT_EQ(json_read_number(wide.c_str(), value), c.consumed) << c.text;
	}
}

} // namespace
