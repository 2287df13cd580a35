#include "core/string/ustring.h"

#include "core/error/error_macros.h"
#include "core/templates/vector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct DigestRow {
	const char32_t *text;
	const char *md5;
	const char *sha1;
	const char *sha256;
};

// Reference values from coreutils md5sum, sha1sum and sha256sum over the UTF-8 bytes.
constexpr DigestRow DIGEST_ROWS[] = {
	{ U"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
			"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
	{ U"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
			"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
	{ U"h\u00e9llo \u20ac\U0001F600", "4e2a2b927c97e95b189b57bcf55c3803", "64fc72f9c244b8bcc8b67669077e4e13bbf0d2b1",
			"5350f147c6ff4293fd01390ef97e6cdb1cf3ad691d5c47f77246262f59dd1003" },
};

std::string ascii_of(const String &s) {
	std::string out;
	for (int i = 0; i < s.length(); i++) {
		out.push_back(char(s.unicode_at(i)));
	}
	return out;
}

std::string hex_of(const Vector<uint8_t> &bytes) {
	static const char DIGITS[] = "0123456789abcdef";
	std::string out;
	for (int64_t i = 0; i < bytes.size(); i++) {
		out.push_back(DIGITS[bytes[i] >> 4]);
		out.push_back(DIGITS[bytes[i] & 0xF]);
	}
	return out;
}

TEST(StringDigest, TextAndBufferFormsMatchReferenceDigests) {
	for (const DigestRow &row : DIGEST_ROWS) {
		const String text(row.text);
		SCOPED_TRACE(row.md5);
		EXPECT_EQ(ascii_of(text.md5_text()), row.md5);
		EXPECT_EQ(ascii_of(text.sha1_text()), row.sha1);
		EXPECT_EQ(ascii_of(text.sha256_text()), row.sha256);
		EXPECT_EQ(hex_of(text.md5_buffer()), row.md5);
		EXPECT_EQ(hex_of(text.sha1_buffer()), row.sha1);
		EXPECT_EQ(hex_of(text.sha256_buffer()), row.sha256);
		EXPECT_EQ(text.md5_buffer().size(), 16);
		EXPECT_EQ(text.sha1_buffer().size(), 20);
		EXPECT_EQ(text.sha256_buffer().size(), 32);
	}
}

TEST(StringDigest, HashesUtf8NotLatin1) {
	// U+00E9 is the two UTF-8 bytes C3 A9.
	EXPECT_EQ(ascii_of(String(U"\u00e9").md5_text()), "66ddcd97cfdeabb2f6fb8a999b4bc76f");
}

TEST(StringDigest, LongTextSpansSeveralBlocks) {
	const std::string x200(200, 'x');
	const String text(x200.c_str());
	EXPECT_EQ(ascii_of(text.md5_text()), "30a83621ce5422fbdfdd539777458c78");
	EXPECT_EQ(ascii_of(text.sha1_text()), "94218caae9904e93a3d7bf578bf4791926fc5e82");
	EXPECT_EQ(ascii_of(text.sha256_text()), "aa20c23e3201834050679e1d88941b9a6fed0557c9a705cb2c315e2e63fd486d");
}

// Collects the reports raised while it is alive.
class ReportCollector {
public:
	struct Report {
		std::string function;
		std::string error;
		std::string message;
	};

	ReportCollector() {
		entry.errfunc = &ReportCollector::collect;
		entry.userdata = this;
		add_error_handler(&entry);
	}
	~ReportCollector() { remove_error_handler(&entry); }

	std::vector<Report> reports;

private:
	static void collect(void *p_userdata, const char *p_function, const char *p_file, int p_line, const char *p_error,
			const char *p_message, bool p_editor_notify, ErrorHandlerType p_type) {
		static_cast<ReportCollector *>(p_userdata)->reports.push_back({ p_function, p_error, p_message ? p_message : "" });
	}

	ErrorHandlerList entry;
};

TEST(StringDigest, HexDecodeReadsBothCases) {
	ReportCollector collector;
	const Vector<uint8_t> bytes = String("00ff7F").hex_decode();
	ASSERT_EQ(bytes.size(), 3);
	EXPECT_EQ(bytes[0], 0x00);
	EXPECT_EQ(bytes[1], 0xFF);
	EXPECT_EQ(bytes[2], 0x7F);
	EXPECT_EQ(String().hex_decode().size(), 0);
	EXPECT_EQ(hex_of(String("0123456789abcdefABCDEF").hex_decode()), "0123456789abcdefabcdef");
	EXPECT_TRUE(collector.reports.empty());
}

TEST(StringDigest, HexDecodeRefusesOddLength) {
	ReportCollector collector;
	EXPECT_EQ(String("abc").hex_decode().size(), 0);
	ASSERT_EQ(collector.reports.size(), 1u);
	EXPECT_EQ(collector.reports[0].function, "hex_decode");
	EXPECT_EQ(collector.reports[0].error, "Condition \"length() % 2 != 0\" is true. Returning: Vector<uint8_t>()");
	EXPECT_EQ(collector.reports[0].message, "Hexadecimal string of uneven length.");
}

TEST(StringDigest, HexDecodeReportsTheFirstBadCharacter) {
	struct BadRow {
		const char32_t *text;
		const char *message;
	};
	const BadRow rows[] = {
		{ U"0g", "Invalid hexadecimal character \"g\" at index 1." },
		{ U"g0", "Invalid hexadecimal character \"g\" at index 0." },
		{ U"00zz", "Invalid hexadecimal character \"z\" at index 2." },
		{ U"0\u00e9", "Invalid hexadecimal character \"\u00e9\" at index 1." }, // message is UTF-8
	};
	for (const BadRow &row : rows) {
		ReportCollector collector;
		EXPECT_EQ(String(row.text).hex_decode().size(), 0);
		ASSERT_EQ(collector.reports.size(), 1u);
		EXPECT_EQ(collector.reports[0].function, "hex_decode");
		EXPECT_EQ(collector.reports[0].error, "Method/function failed. Returning: Vector<uint8_t>()");
		EXPECT_EQ(collector.reports[0].message, row.message);
	}
}

} // namespace
