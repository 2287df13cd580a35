// Bracketed tags and "key = value" lines of the text value notation.

#include "core/variant/variant_parser.h"

#include "tests/core/string/name_table_environment.h"
#include "tests/core/variant/variant_parser_test_helpers.h"

#include <gtest/gtest.h>

#include <string>

using namespace variant_parser_test;

namespace {

struct TagResult {
	Error error;
	std::string name;
	VariantParser::Tag tag;
	std::string message;
	int line = 1;
};

TagResult read_tag(const char *p_text, bool p_simple) {
	VariantParser::StreamString stream(String::utf8(p_text));
	TagResult r;
	String message;
	r.error = VariantParser::read_tag(&stream, r.line, message, r.tag, nullptr, p_simple);
	r.name = utf8(r.tag.name);
	r.message = utf8(message);
	return r;
}

TEST(VariantParserTags, FullTags) {
	const TagResult scene = read_tag("[gd_scene load_steps=3 format=3 uid=\"uid://abc\"]", false);
	ASSERT_EQ(scene.error, OK) << scene.message;
	EXPECT_EQ(scene.name, "gd_scene");
	EXPECT_EQ(int64_t(scene.tag.fields["load_steps"]), 3);
	EXPECT_EQ(utf8(String(scene.tag.fields["uid"])), "uid://abc");

	const TagResult node = read_tag("[node name=\"Root\" type=\"Node2D\" parent=\".\"]", false);
	ASSERT_EQ(node.error, OK);
	EXPECT_EQ(node.tag.fields.size(), 3u);

	const TagResult dotted = read_tag("[a.b:c x=1]", false);
	ASSERT_EQ(dotted.error, OK);
	EXPECT_EQ(dotted.name, "a.b:c");
	EXPECT_EQ(int64_t(dotted.tag.fields["x"]), 1);

	const TagResult multi_line = read_tag("[sub_resource v=[\n1,\n2\n]]", false);
	ASSERT_EQ(multi_line.error, OK);
	EXPECT_EQ(multi_line.line, 4);

	const TagResult empty = read_tag("[resource]", false);
	ASSERT_EQ(empty.error, OK);
	EXPECT_EQ(empty.name, "resource");
	EXPECT_EQ(empty.tag.fields.size(), 0u);

	struct Row {
		const char *text;
		Error error;
		const char *message;
	};
	const Row errors[] = {
		{ "[a x=1 .b]", ERR_PARSE_ERROR, "Expected identifier" },
		{ "[a. 5]", ERR_PARSE_ERROR, "Expected identifier" },
		{ "[a x 1]", ERR_PARSE_ERROR, "Expected '=' after identifier" },
		{ "[a 5]", ERR_PARSE_ERROR, "Expected identifier" },
		{ "[5]", ERR_PARSE_ERROR, "Expected identifier (tag name)" },
		{ "[ext_resource path=\"a\"", ERR_FILE_CORRUPT, "Unexpected EOF while parsing tag 'ext_resource'" },
		{ "[a x=True]", ERR_PARSE_ERROR, "Unexpected identifier 'True'" },
		{ "x", ERR_PARSE_ERROR, "Expected '['" },
		{ "", ERR_FILE_EOF, "" },
	};
	for (const Row &row : errors) {
		SCOPED_TRACE(row.text);
		const TagResult r = read_tag(row.text, false);
		EXPECT_EQ(r.error, row.error);
		EXPECT_EQ(r.message, row.message);
	}
}

TEST(VariantParserTags, SimpleTags) {
	EXPECT_EQ(read_tag("[  my section  ]", true).name, "my section");
	EXPECT_EQ(read_tag("[a\\]b]", true).name, "a\\]b");
	const TagResult open = read_tag("[never closed", true);
	EXPECT_EQ(open.error, ERR_PARSE_ERROR);
	EXPECT_EQ(open.message, "Unexpected EOF while parsing simple tag");

	const std::string text = "[gr\xc3\xbc\xc3\x9f]";
	Vector<uint8_t> bytes;
	for (char c : text) {
		bytes.push_back(uint8_t(c));
	}
	VariantParser::StreamBuffer stream(bytes);
	VariantParser::Tag tag;
	String message;
	int line = 1;
	ASSERT_EQ(VariantParser::read_tag(&stream, line, message, tag, nullptr, true), OK);
	EXPECT_EQ(utf8(tag.name), "gr\xc3\xbc\xc3\x9f");
}

TEST(VariantParserTags, TagsAndAssignments) {
	const char *text =
			"; settings\n"
			"\n"
			"[display]\n"
			"name = 5\n"
			"my key = 1\n"
			"a[0] = \"x\"\n"
			"x\"y\"z = 2\n"
			"\"quoted = ; key\" = Vector2(1, 2)\n"
			"a ; note\n"
			"= 2\n"
			"= 3\n"
			"k\xc3\xa9y = 4\n"
			"[other]\n"
			"dangling";
	struct Step {
		Error error;
		const char *tag;
		const char *key;
		const char *value;
	};
	const Step steps[] = {
		{ OK, "display", "", "" },
		{ OK, "", "name", "5" },
		{ OK, "", "mykey", "1" },
		{ OK, "", "a[0]", "x" },
		{ OK, "", "yz", "2" },
		{ OK, "", "quoted = ; key", "(1.0, 2.0)" },
		{ OK, "", "a", "2" },
		{ OK, "", "", "3" },
		{ OK, "", "k\xc3\xa9y", "4" },
		{ OK, "other", "", "" },
		{ ERR_FILE_EOF, "", "", "" },
	};
	for (int pass = 0; pass < 2; pass++) {
		// Once over a string, once over UTF-8 bytes as a file gives them.
		VariantParser::StreamString string_stream(String::utf8(text));
		Vector<uint8_t> bytes;
		for (const char *c = text; *c; c++) {
			bytes.push_back(uint8_t(*c));
		}
		VariantParser::StreamBuffer byte_stream(bytes);
		VariantParser::Stream *stream = pass == 0 ? static_cast<VariantParser::Stream *>(&string_stream) : &byte_stream;
		int line = 1;
		for (const Step &step : steps) {
			SCOPED_TRACE(std::string(step.key) + " pass " + std::to_string(pass));
			VariantParser::Tag tag;
			String key;
			Variant value;
			String message;
			const Error err = VariantParser::read_tag_or_assignment(stream, line, message, tag, key, value, nullptr, true);
			ASSERT_EQ(err, step.error) << utf8(message);
			if (err) {
				break;
			}
			EXPECT_EQ(utf8(tag.name), step.tag);
			EXPECT_EQ(utf8(key), step.key);
			if (step.value[0]) {
				EXPECT_EQ(utf8(value.stringify()), step.value);
			}
		}
		EXPECT_EQ(line, 14);
	}
}

TEST(VariantParserTags, AssignmentErrors) {
	VariantParser::StreamString stream(String("\"open = 1"));
	VariantParser::Tag tag;
	String key;
	Variant value;
	String message;
	int line = 1;
	EXPECT_EQ(VariantParser::read_tag_or_assignment(&stream, line, message, tag, key, value), ERR_PARSE_ERROR);
	EXPECT_EQ(utf8(message), "Unterminated string");

	VariantParser::StreamString bad_value(String("k = )"));
	EXPECT_EQ(VariantParser::parse_tag_or_assignment(&bad_value, line, message, tag, key, value), ERR_PARSE_ERROR);
	EXPECT_EQ(utf8(message), "Expected value, got '')''");
}

} // namespace
