// JSON: the reader's values, leniencies and error texts with their lines; the
// writer's layout, escaping, exact floats and guards; the parse state.

#include "core/io/json.h"
#include "core/object/class_db.h"
#include "core/string/vformat.h"

#include "core/templates/local_vector.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/core/report_capture.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

std::string utf8(const String &p_text) {
	return p_text.utf8().get_data();
}

void ensure_json_class() {
	ensure_variant_tables();
	ClassDB::register_class<Object>();
	ClassDB::register_class<RefCounted>();
	register_json_types();
}

Ref<JSON> make_json() {
	ensure_json_class();
	Ref<JSON> json;
	json.instantiate();
	return json;
}

String repeat(const char *p_piece, int p_count) {
	String result;
	for (int i = 0; i < p_count; i++) {
		result += p_piece;
	}
	return result;
}

// ---------------------------------------------------------------------------
// Reader: values. Each text is parsed and the value written back compactly
// in insertion order, so the table shows types (floats keep ".0").
// ---------------------------------------------------------------------------

struct ParseCase {
	const char *text;
	const char *written;
};

const ParseCase parse_cases[] = {
	{ "42", "42.0" },
	{ "-0", "-0.0" },
	{ "1e3", "1000.0" },
	{ "1E+3", "1000.0" },
	{ "2e-3", "0.002" },
	{ "007", "7.0" },
	{ "1.", "1.0" },
	{ "-.5", "-0.5" },
	{ "1.e2", "100.0" },
	{ "0.1", "0.1" },
	// Fixed notation far below 1 reads exactly, not as zero.
	{ "0.00000000000000000001", "1e-20" },
	{ "1e-20", "1e-20" },
	// More than 18 significant digits still round correctly.
	{ "0.30000000000000000000000000001", "0.3" },
	{ "12345678901234567890", "12345678901234567168.0" },
	{ "1e400", "null" },
	{ "-1e400", "null" },
	{ "1e-400", "0.0" },
	{ "true", "true" },
	{ "false", "false" },
	{ "null", "null" },
	{ "\"\"", "\"\"" },
	{ "\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\"", "\"a\\\"b\\\\c/d\\b\\f\\n\\r\\t\"" },
	// An escape first, with nothing before it to copy.
	{ "\"\\t\"", "\"\\t\"" },
	{ "\"\\u00e9\\u20AC\"", "\"\xC3\xA9\xE2\x82\xAC\"" },
	{ "\"\\ud83d\\ude00\"", "\"\xF0\x9F\x98\x80\"" },
	// Raw control characters are allowed inside strings.
	{ "\"a\tb\nc\"", "\"a\\tb\\nc\"" },
	{ "  [ ]  \n\t ", "[]" },
	{ "{}", "{}" },
	{ "[1,2,]", "[1.0,2.0]" },
	{ "{\"a\":1,}", "{\"a\":1.0}" },
	{ "{\"b\":1,\"a\":2,\"b\":3}", "{\"b\":3.0,\"a\":2.0}" },
	{ "[[],{},[[null]]]", "[[],{},[[null]]]" },
	{ "{\"k\":[true,{\"n\":-1.5e1}]}", "{\"k\":[true,{\"n\":-15.0}]}" },
	// Containers inside containers, between siblings: each keeps its own members.
	{ "[{\"a\":[1,{\"b\":[2,[]]}],\"c\":{},\"d\":3},[4],5]", "[{\"a\":[1.0,{\"b\":[2.0,[]]}],\"c\":{},\"d\":3.0},[4.0],5.0]" },
	{ "{\"x\":{\"x\":{\"x\":null}},\"x2\":[[[\"\\u0041\"]]]}", "{\"x\":{\"x\":{\"x\":null}},\"x2\":[[[\"A\"]]]}" },
};

TEST(JSONParse, ManyRepeatedShortTextsKeepTheirOwnValues) {
	// More distinct short keys than the reader keeps shared, each value one
	// of a few repeated texts: every key and value must come back as written,
	// whatever texts share a String or collide.
	String text = "{";
	for (int i = 0; i < 600; i++) {
		text += vformat("%s\"k%d\":\"v%d\"", i > 0 ? "," : "", i, i % 7);
	}
	text += "}";
	Ref<JSON> json = make_json();
	ASSERT_EQ(json->parse(text), OK);
	const Dictionary dict = json->get_data();
	ASSERT_EQ(dict.size(), 600);
	for (int i = 0; i < 600; i++) {
		EXPECT_EQ(String(dict[vformat("k%d", i)]), vformat("v%d", i % 7)) << i;
	}
	EXPECT_EQ(JSON::stringify(json->get_data(), "", false), text);
}

TEST(JSONParse, ValuesAndLeniencies) {
	Ref<JSON> json = make_json();
	ReportCapture capture; // 1e400 is written as null with a warning.
	for (const ParseCase &c : parse_cases) {
		ASSERT_EQ(json->parse(String::utf8(c.text)), OK) << c.text << ": " << utf8(json->get_error_message());
		EXPECT_EQ(utf8(JSON::stringify(json->get_data(), "", false)), c.written) << c.text;
		EXPECT_EQ(json->get_error_line(), 0);
	}
}

TEST(JSONParse, EveryNumberIsAFloat) {
	Ref<JSON> json = make_json();
	ASSERT_EQ(json->parse("[42, -0, 5e0]"), OK);
	const Array a = json->get_data();
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(a[i].get_type(), Variant::FLOAT);
	}
	EXPECT_EQ(double(a[0]), 42.0);
	EXPECT_TRUE(std::signbit(double(a[1])));
}

// ---------------------------------------------------------------------------
// Reader: failures, with their code, line and exact text.
// ---------------------------------------------------------------------------

struct ErrorCase {
	const char *text;
	Error code;
	int line;
	const char *message;
};

const ErrorCase error_cases[] = {
	{ "", ERR_PARSE_ERROR, 0, "Unknown error getting token" },
	{ "   ", ERR_PARSE_ERROR, 0, "Expected value, got 'EOF'" },
	{ "+1", ERR_PARSE_ERROR, 0, "Unexpected character" },
	{ ".5", ERR_PARSE_ERROR, 0, "Unexpected character" },
	{ "#", ERR_PARSE_ERROR, 0, "Unexpected character" },
	{ "[1.2.3]", ERR_PARSE_ERROR, 0, "Unexpected character" },
	{ "1.2.3", ERR_PARSE_ERROR, 0, "Expected 'EOF'" },
	{ "[1e]", ERR_PARSE_ERROR, 0, "Expected ','" },
	{ "-", ERR_PARSE_ERROR, 0, "Expected 'EOF'" },
	{ "[-]", ERR_PARSE_ERROR, 0, "Expected ','" },
	{ "True", ERR_PARSE_ERROR, 0, "Expected 'true', 'false', or 'null', got 'True'" },
	{ "nullx", ERR_PARSE_ERROR, 0, "Expected 'true', 'false', or 'null', got 'nullx'" },
	{ "[1 2]", ERR_PARSE_ERROR, 0, "Expected ','" },
	{ "{\"a\" 1}", ERR_PARSE_ERROR, 0, "Expected ':'" },
	{ "{1:2}", ERR_PARSE_ERROR, 0, "Expected key" },
	{ "{,}", ERR_PARSE_ERROR, 0, "Expected key" },
	{ "[,]", ERR_PARSE_ERROR, 0, "Expected value, got '',''" },
	{ "[}", ERR_PARSE_ERROR, 0, "Expected value, got ''}''" },
	{ "{\"a\":1 \"b\":2}", ERR_PARSE_ERROR, 0, "Expected '}' or ','" },
	{ "{", ERR_PARSE_ERROR, 0, "Expected '}'" },
	{ "{\"a\":1", ERR_PARSE_ERROR, 0, "Expected '}'" },
	{ "[", ERR_PARSE_ERROR, 0, "Expected ']'" },
	{ "[1,", ERR_PARSE_ERROR, 0, "Expected ']'" },
	{ "[1] 2", ERR_PARSE_ERROR, 0, "Expected 'EOF'" },
	{ "\"\\ud83d\"", ERR_PARSE_ERROR, 0, "Invalid UTF-16 sequence in string, unpaired lead surrogate" },
	{ "\"\\ud83d\\u0041\"", ERR_PARSE_ERROR, 0, "Invalid UTF-16 sequence in string, unpaired lead surrogate" },
	{ "\"\\ude00\"", ERR_PARSE_ERROR, 0, "Invalid UTF-16 sequence in string, unpaired trail surrogate" },
	{ "\"\\u12g4\"", ERR_PARSE_ERROR, 0, "Malformed hex constant in string" },
	{ "\"\\u12", ERR_PARSE_ERROR, 0, "Unterminated string" },
	{ "\"\\x\"", ERR_PARSE_ERROR, 0, "Invalid escape sequence" },
	{ "\"\\v\"", ERR_PARSE_ERROR, 0, "Invalid escape sequence" },
	{ "\"abc\\", ERR_PARSE_ERROR, 0, "Unterminated string" },
	{ "\"abc", ERR_PARSE_ERROR, 0, "Unterminated string" },
	{ "[1,\n2,\n3 4]", ERR_PARSE_ERROR, 2, "Expected ','" },
	// A raw line feed inside a string counts too.
	{ "\"a\nb\" x", ERR_PARSE_ERROR, 1, "Expected 'EOF'" },
	{ "\n\n\n@", ERR_PARSE_ERROR, 3, "Unexpected character" },
};

TEST(JSONParse, ErrorsWithLines) {
	Ref<JSON> json = make_json();
	for (const ErrorCase &c : error_cases) {
		EXPECT_EQ(json->parse(String::utf8(c.text)), c.code) << c.text;
		EXPECT_EQ(json->get_error_line(), c.line) << c.text;
		EXPECT_EQ(utf8(json->get_error_message()), c.message) << c.text;
	}
}

TEST(JSONParse, DepthLimit) {
	Ref<JSON> json = make_json();
	EXPECT_EQ(json->parse(repeat("[", 1025) + repeat("]", 1025)), OK);
	EXPECT_EQ(json->parse(repeat("[", 1026) + repeat("]", 1026)), ERR_OUT_OF_MEMORY);
	EXPECT_EQ(utf8(json->get_error_message()), "JSON structure is too deep");
	EXPECT_EQ(json->parse(repeat("[", 1025) + "1" + repeat("]", 1025)), ERR_OUT_OF_MEMORY);
	// Far deeper input fails the same way without exhausting the stack.
	EXPECT_EQ(json->parse(repeat("[", 100000)), ERR_OUT_OF_MEMORY);
}

TEST(JSONParse, StateAcrossParses) {
	Ref<JSON> json = make_json();
	ASSERT_EQ(json->parse("[1]"), OK);
	// A failure keeps the previous data...
	EXPECT_EQ(json->parse("[1,\n2,\n3 4]"), ERR_PARSE_ERROR);
	EXPECT_EQ(Array(json->get_data()).size(), 1);
	EXPECT_EQ(json->get_error_line(), 2);
	// ...except trailing garbage, which clears it.
	EXPECT_EQ(json->parse("[1] 2"), ERR_PARSE_ERROR);
	EXPECT_TRUE(json->get_data().is_null());
	// A success resets the line but keeps the last message.
	EXPECT_EQ(json->parse("[1,\n2]"), OK);
	EXPECT_EQ(json->get_error_line(), 0);
	EXPECT_EQ(utf8(json->get_error_message()), "Expected 'EOF'");
	// The source is kept on request, even on failure; set_data forgets it.
	EXPECT_EQ(json->parse("[oops", true), ERR_PARSE_ERROR);
	EXPECT_EQ(utf8(json->get_parsed_text()), "[oops");
	json->set_data(5);
	EXPECT_TRUE(json->get_parsed_text().is_empty());
	EXPECT_EQ(int(json->get_data()), 5);
}

TEST(JSONParse, ParseStringReportsFailures) {
	ensure_json_class();
	EXPECT_EQ(utf8(JSON::stringify(JSON::parse_string("{\"a\": [true]}"))), "{\"a\":[true]}");
	ReportCapture capture;
	EXPECT_TRUE(JSON::parse_string("[1,\n}").is_null());
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Parse JSON failed. Error at line 1: Expected value, got ''}''");
}

// ---------------------------------------------------------------------------
// Writer.
// ---------------------------------------------------------------------------

Array array_of(std::initializer_list<Variant> p_values) {
	Array a;
	for (const Variant &v : p_values) {
		a.push_back(v);
	}
	return a;
}

struct WriteCase {
	Variant value;
	const char *indent;
	bool sort_keys;
	const char *text;
};

TEST(JSONStringify, Layout) {
	ensure_json_class();
	Dictionary one_member;
	one_member["a"] = 1;
	Dictionary int_key;
	int_key[1] = true;
	Dictionary mixed;
	mixed["b"] = 0;
	mixed["a"] = 0;
	mixed[2] = 0;
	mixed[1] = 0;
	PackedInt32Array ints;
	ints.push_back(1);
	ints.push_back(-2);
	PackedStringArray strings;
	strings.push_back("x\"");
	PackedFloat32Array floats;
	floats.push_back(0.5f);

	const WriteCase cases[] = {
		{ Variant(), "", true, "null" },
		{ true, "", true, "true" },
		{ 5, "", true, "5" },
		{ -5, "", true, "-5" },
		{ int64_t(-9223372036854775807LL - 1), "", true, "-9223372036854775808" },
		{ array_of({ 1, array_of({ 2, 3 }) }), "\t", true, "[\n\t1,\n\t[\n\t\t2,\n\t\t3\n\t]\n]" },
		{ array_of({ 1, array_of({ 2, 3 }) }), "", true, "[1,[2,3]]" },
		{ array_of({ 1 }), "  ", true, "[\n  1\n]" },
		{ Array(), "\t", true, "[]" },
		{ Dictionary(), "", true, "{}" },
		{ Dictionary(), "\t", true, "{\n\n}" },
		{ one_member, "", true, "{\"a\":1}" },
		{ one_member, "\t", true, "{\n\t\"a\": 1\n}" },
		{ int_key, "", true, "{\"1\":true}" },
		{ mixed, "", true, "{\"1\":0,\"2\":0,\"a\":0,\"b\":0}" },
		{ mixed, "", false, "{\"b\":0,\"a\":0,\"2\":0,\"1\":0}" },
		{ ints, "", true, "[1,-2]" },
		{ strings, "", true, "[\"x\\\"\"]" },
		{ floats, "", true, "[0.5]" },
		{ String::utf8("q\"b\\l\nt\tc\x01v\x0b" "e\x1f\xC3\xA9"), "", true, "\"q\\\"b\\\\l\\nt\\tc\\u0001v\\u000be\\u001f\xC3\xA9\"" },
		{ String("\b\f\r"), "", true, "\"\\b\\f\\r\"" },
	};
	for (const WriteCase &c : cases) {
		EXPECT_EQ(utf8(JSON::stringify(c.value, c.indent, c.sort_keys)), c.text) << c.text;
	}
}

TEST(JSONStringify, OtherTypesAsQuotedText) {
	ensure_json_class();
	const Variant vector = Vector2(1, 2);
	EXPECT_EQ(JSON::stringify(vector), "\"" + String(vector) + "\"");
	PackedByteArray bytes;
	bytes.push_back(7);
	const Variant packed = bytes;
	EXPECT_EQ(JSON::stringify(packed), "\"" + String(packed) + "\"");
	EXPECT_EQ(JSON::stringify(StringName("sn")), "\"sn\"");
}

struct FloatCase {
	double value;
	const char *text;
};

TEST(JSONStringify, FloatsAreShortestExact) {
	ensure_json_class();
	const FloatCase cases[] = {
		{ 3.0, "3.0" },
		{ 0.1, "0.1" },
		{ -0.0, "-0.0" },
		{ 1.0 / 3.0, "0.3333333333333333" },
		{ 0.1 + 0.2, "0.30000000000000004" },
		{ 1e20, "1e+20" },
		{ 1e-20, "1e-20" },
		{ 1e-300, "1e-300" },
		{ 123456.0, "123456.0" },
		{ 5e-324, "5e-324" },
	};
	for (const FloatCase &c : cases) {
		EXPECT_EQ(utf8(JSON::stringify(c.value)), c.text);
	}
	// Every written float reads back to the same bits.
	const double values[] = { 0.1, 1.0 / 3.0, 1e-20, 5e-324, 2.2250738585072014e-308, std::numeric_limits<double>::max(),
		-123456789.123456789, 9007199254740993.0, 1e23, 0.1f, 3.4028234663852886e38 };
	Ref<JSON> json = make_json();
	for (double v : values) {
		ASSERT_EQ(json->parse(JSON::stringify(v)), OK);
		const double back = json->get_data();
		EXPECT_EQ(std::memcmp(&back, &v, sizeof(double)), 0) << utf8(JSON::stringify(v));
	}
}

TEST(JSONStringify, NonFiniteNumbersAreNull) {
	ensure_json_class();
	ReportCapture capture;
	Array a = array_of({ std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() });
	EXPECT_EQ(utf8(JSON::stringify(a)), "[null,null,null]");
	EXPECT_EQ(capture.errors.size(), 3u);
}

TEST(JSONStringify, CircularStructures) {
	ensure_json_class();
	Array self;
	self.push_back(1);
	self.push_back(self);
	{
		ReportCapture capture;
		EXPECT_EQ(utf8(JSON::stringify(self)), "[1,\"[...]\"]");
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0], "Converting circular structure to JSON.");
	}
	Dictionary dict;
	dict["me"] = dict;
	{
		ReportCapture capture;
		EXPECT_EQ(utf8(JSON::stringify(dict)), "{\"me\":\"{...}\"}");
		EXPECT_EQ(capture.errors.size(), 1u);
	}
	// The same container twice side by side is not circular.
	Array inner = array_of({ 7 });
	Array twice = array_of({ inner, inner });
	ReportCapture capture;
	EXPECT_EQ(utf8(JSON::stringify(twice)), "[[7],[7]]");
	EXPECT_EQ(capture.count(), 0u);
	self.clear(); // Break the cycles so the test does not leak.
	dict.clear();
}

TEST(JSONStringify, CircularStructuresFoundAtAnyDepth) {
	// A chain of 60 nested arrays whose innermost also holds the array at
	// `target` (near the top and deep in the chain), and, beside it, a
	// container already closed at that depth, which is not circular.
	ensure_json_class();
	for (int target : { 0, 5, 40, 58 }) {
		LocalVector<Array> chain;
		chain.resize(60);
		for (int i = 0; i + 1 < 60; i++) {
			chain[i].push_back(chain[i + 1]);
		}
		Array leaf = array_of({ 1 });
		chain[59].push_back(leaf);
		chain[59].push_back(leaf);
		chain[59].push_back(chain[target]);
		ReportCapture capture;
		const std::string written = utf8(JSON::stringify(chain[0], "", false));
		EXPECT_NE(written.find("[[1],[1],\"[...]\"]"), std::string::npos) << target;
		EXPECT_EQ(capture.errors.size(), 1u) << target;
		chain[59].clear(); // Break the cycle so the test does not leak.
	}
}

TEST(JSONStringify, DepthLimitStaysParseable) {
	Ref<JSON> json = make_json();
	Array outer;
	Array cur = outer;
	for (int i = 1; i < 1025; i++) {
		Array next;
		cur.push_back(next);
		cur = next;
	}
	{
		ReportCapture capture;
		const String text = JSON::stringify(outer);
		EXPECT_EQ(capture.count(), 0u);
		EXPECT_EQ(text, repeat("[", 1024) + "[]" + repeat("]", 1024));
	}
	cur.push_back(1);
	ReportCapture capture;
	const String text = JSON::stringify(outer);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "JSON structure is too deep. Bailing.");
	EXPECT_EQ(text, repeat("[", 1025) + "\"...\"" + repeat("]", 1025));
}

TEST(JSONStringify, RoundTripOfParsedDocument) {
	Ref<JSON> json = make_json();
	const String text = String::utf8("{\"list\":[1.5,-2.0,\"x\\ny\",null,true,{\"deep\":[[]]}],\"name\":\"\xE2\x82\xAC\"}");
	ASSERT_EQ(json->parse(text), OK);
	const String written = JSON::stringify(json->get_data(), "", false);
	EXPECT_EQ(written, text);
	const String pretty = JSON::stringify(json->get_data(), "  ", true);
	ASSERT_EQ(json->parse(pretty), OK);
	EXPECT_EQ(JSON::stringify(json->get_data(), "", false), text);
}

TEST(JSONStringify, LongTextsComeOutWhole) {
	// The writer's output spans many blocks, and one string is longer than
	// any block: the text must come out whole and in order, and read back.
	String long_text;
	long_text.resize(300001);
	char32_t *chars = long_text.ptrw();
	for (int i = 0; i < 300000; i++) {
		chars[i] = char32_t('a' + i % 26);
	}
	chars[300000] = 0;
	Array list;
	for (int i = 0; i < 20000; i++) {
		list.push_back(i);
	}
	list.push_back(long_text);
	list.push_back("end");
	const String written = JSON::stringify(list, "", false);
	EXPECT_TRUE(written.begins_with("[0,1,2,"));
	EXPECT_TRUE(written.ends_with(",\"end\"]"));
	Ref<JSON> json = make_json();
	ASSERT_EQ(json->parse(written), OK);
	const Array read = json->get_data();
	ASSERT_EQ(read.size(), list.size());
	EXPECT_EQ(double(read[19999]), 19999.0);
	EXPECT_EQ(String(read[20000]), long_text);
}

} // namespace
