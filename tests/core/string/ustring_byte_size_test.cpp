#include "core/string/ustring.h"

#include "core/string/tool_text.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t KIB = uint64_t(1) << 10;
constexpr uint64_t MIB = uint64_t(1) << 20;
constexpr uint64_t GIB = uint64_t(1) << 30;
constexpr uint64_t TIB = uint64_t(1) << 40;
constexpr uint64_t PIB = uint64_t(1) << 50;
constexpr uint64_t EIB = uint64_t(1) << 60;

TEST(StringByteSize, BoundaryValues) {
	struct Case {
		uint64_t bytes;
		const char *expected;
	};
	const Case cases[] = {
		{ 0, "0 B" },
		{ 1, "1 B" },
		{ 1023, "1023 B" },
		{ 1024, "1024 B" },
		{ 1025, "1.00 KiB" },
		{ 1536, "1.50 KiB" },
		{ 2047, "1.99 KiB" }, // Cut, not rounded.
		{ 153600, "150.0 KiB" },
		{ MIB - 1, "1023.9 KiB" },
		{ MIB, "1024 KiB" },
		{ MIB + 1, "1.00 MiB" },
		{ 100 * MIB, "100.0 MiB" },
		{ GIB, "1024 MiB" },
		{ GIB + 1, "1.00 GiB" },
		{ 5 * TIB / 2, "2.50 TiB" },
		{ PIB + PIB / 4, "1.25 PiB" },
		{ EIB, "1024 PiB" },
		{ EIB + 1, "1.00 EiB" },
		{ UINT64_MAX, "16.00 EiB" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(String::humanize_size(c.bytes), c.expected) << c.bytes;
	}
}

TEST(StringByteSize, UnitNamesGoThroughToolTextTranslation) {
	set_tool_text_translator([](const String &p_message, const String &) { return String("<") + p_message + ">"; });
	EXPECT_EQ(String::humanize_size(10), "10 <B>");
	EXPECT_EQ(String::humanize_size(3 * KIB), "3.00 <KiB>");
	set_tool_text_translator(nullptr);
	EXPECT_EQ(String::humanize_size(3 * KIB), "3.00 KiB");
}

} // namespace
