#include "core/string/text_builder.h"

#include <gtest/gtest.h>

namespace {

TEST(TextBuilder, JoinsPiecesInOrder) {
	TextBuilder builder;
	EXPECT_EQ(builder.as_string(), String(""));
	const char *version = "#version 300 es\n";
	String body = U"void main() {} // \u00E9\u4E2D";
	builder.append(version);
	builder.append(String());  // empty strings are skipped
	builder.append(body);
	builder += "\xE9"; // a Latin-1 byte
	EXPECT_EQ(builder.num_strings_appended(), 3);
	EXPECT_EQ(builder.get_string_length(), uint32_t(16 + body.length() + 1));
	const String joined = builder.as_string();
	EXPECT_EQ(joined, String(version) + body + String(U"\u00E9"));
	EXPECT_EQ(joined.length(), int(builder.get_string_length()));
}

TEST(TextBuilder, KeepsSharedCopiesOfStrings) {
	String piece = "abc";
	TextBuilder builder;
	builder.append(piece);
	piece = "xyz"; // the builder holds its own reference to the old text
	EXPECT_EQ(builder.as_string(), String("abc"));
}

} // namespace
