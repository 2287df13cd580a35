// The text value reader: tokens, values, typed containers, packed arrays,
// error texts and line numbers, nesting limit, object and resource hooks.

#include "core/variant/variant_parser.h"
#include "core/variant/variant_text_object_hooks.h"

#include "tests/core/error_capture.h"
#include "tests/core/string/name_table_environment.h"
#include "tests/core/variant/variant_parser_test_helpers.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace variant_parser_test;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

/// Every token of a text as "kind" or "kind:value text", up to EOF or an error.
std::vector<std::string> tokens(VariantParser::Stream &p_stream, int &r_line) {
	std::vector<std::string> out;
	String message;
	for (int guard = 0; guard < 64; guard++) {
		VariantParser::Token token;
		const Error err = VariantParser::read_token(&p_stream, token, r_line, message);
		if (err) {
			out.push_back("error:" + utf8(message));
			break;
		}
		std::string item = VariantParser::token_names[token.type];
		if (token.value.get_type() != Variant::NIL) {
			item += ":" + utf8(Variant::get_type_name(token.value.get_type())) + ":" + utf8(token.value.stringify());
		}
		out.push_back(item);
		if (token.type == VariantParser::TOKEN_EOF) {
			break;
		}
	}
	return out;
}

std::vector<std::string> tokens(const String &p_text) {
	VariantParser::StreamString stream(p_text);
	int line = 1;
	return tokens(stream, line);
}

Vector<uint8_t> bytes_of(const std::string &p_text) {
	Vector<uint8_t> bytes;
	for (char c : p_text) {
		bytes.push_back(uint8_t(c));
	}
	return bytes;
}

TEST(VariantParserTokens, Table) {
	struct Row {
		const char *text;
		std::vector<std::string> expected;
	};
	const Row rows[] = {
		{ "", { "EOF" } },
		{ "  \t\r\n ; comment only", { "EOF" } },
		{ "-5", { "number:int:-5", "EOF" } },
		{ "- 5", { "error:Unexpected character" } },
		{ "-x", { "identifier:String:-x", "EOF" } },
		{ "1e5 1. 1.5e-3 15", { "number:float:100000.0", "number:float:1.0", "number:float:0.0015", "number:int:15", "EOF" } },
		{ "1e+-5", { "number:float:1.0", "number:int:-5", "EOF" } },
		{ "1.2.3", { "number:float:1.2", "'.'", "number:int:3", "EOF" } },
		{ "0x1F", { "number:int:0", "identifier:String:x1F", "EOF" } },
		{ "abc_1(", { "identifier:String:abc_1", "'('", "EOF" } },
		{ "{}[]():,.=", { "'{'", "'}'", "'['", "']'", "'('", "')'", "':'", "','", "'.'", "'='", "EOF" } },
		{ "\"a\\\"b\"", { "string:String:a\"b", "EOF" } },
		{ "\"\\u00e9\"", { "string:String:\u00e9", "EOF" } },
		{ "\"\\uD83D\\uDE00\"", { "string:String:\U0001F600", "EOF" } },
		{ "\"\\U01F600\"", { "string:String:\U0001F600", "EOF" } },
		{ "\"\\uD83D\"", { "error:Invalid UTF-16 sequence in string, unpaired lead surrogate" } },
		{ "\"\\uDE00\"", { "error:Invalid UTF-16 sequence in string, unpaired trail surrogate" } },
		{ "\"\\uD83Dx\"", { "error:Invalid UTF-16 sequence in string, unpaired lead surrogate" } },
		{ "\"\\u12G4\"", { "error:Malformed hex constant in string" } },
		{ "\"\\b\\t\\n\\f\\r\\\\\\v\"", { "string:String:\b\t\n\f\r\\v", "EOF" } },
		{ "\"abc", { "error:Unterminated string" } },
		{ "\"\\u12", { "error:Unterminated string" } },
		{ "&\"name\"", { "string_name:StringName:name", "EOF" } },
		{ "@\"name\"", { "string_name:StringName:name", "EOF" } },
		{ "& \"name\"", { "error:Expected '\"' after '&'" } },
		{ "@x", { "error:Expected '\"' after '@'" } },
		{ "#ff8000 ", { "color:Color:(1.0, 0.502, 0.0, 1.0)", "EOF" } },
		{ "#f80,", { "color:Color:(1.0, 0.5333, 0.0, 1.0)", "','", "EOF" } },
		{ "#ff8000", { "color:Color:(1.0, 0.502, 0.0, 1.0)", "EOF" } }, // A colour at the end is kept.
		{ "+1", { "error:Unexpected character" } },
		{ "\u00e9", { "error:Unexpected character" } },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.text);
		EXPECT_EQ(tokens(String::utf8(row.text)), row.expected);
	}
}

TEST(VariantParserTokens, NulEndsInputBetweenTokensAndBreaksStrings) {
	const char32_t between[] = { '1', ' ', 0, ' ', '2' };
	String text;
	text.append_utf32(Span<char32_t>(between, 5)); // The 0 becomes U+FFFD in a String.
	// A String cannot hold a NUL; a byte buffer can.
	Vector<uint8_t> bytes = bytes_of(std::string("1 \0 2", 5));
	VariantParser::StreamBuffer stream(bytes);
	int line = 1;
	EXPECT_EQ(tokens(stream, line), (std::vector<std::string>{ "number:int:1", "EOF" }));

	VariantParser::StreamBuffer in_string(bytes_of(std::string("\"a\0b\"", 5)));
	EXPECT_EQ(tokens(in_string, line), (std::vector<std::string>{ "error:Unterminated string" }));
}

TEST(VariantParserTokens, EndOfInputRepeatsEof) {
	VariantParser::StreamString stream(String("x"));
	int line = 1;
	String message;
	VariantParser::Token token;
	ASSERT_EQ(VariantParser::read_token(&stream, token, line, message), OK);
	EXPECT_EQ(token.type, VariantParser::TOKEN_IDENTIFIER);
	for (int i = 0; i < 3; i++) {
		ASSERT_EQ(VariantParser::read_token(&stream, token, line, message), OK);
		EXPECT_EQ(token.type, VariantParser::TOKEN_EOF);
	}
}

TEST(VariantParserTokens, LinesCountLiteralLineFeedsOnly) {
	VariantParser::StreamString stream(String("\"a\nb\" \"c\\nd\"\n; x\n5"));
	int line = 1;
	tokens(stream, line);
	EXPECT_EQ(line, 4);
}

TEST(VariantParserTokens, Utf8BufferDecodesStringsAsStringStreamDoes) {
	const std::string text = "[\"gr\xc3\xbc\xc3\x9f \\u00e9\xe2\x82\xac\", &\"\xc3\xa9\"]";
	VariantParser::StreamBuffer buffer(bytes_of(text));
	VariantParser::StreamString string_stream(String::utf8(text.c_str()));
	int line_a = 1;
	int line_b = 1;
	const std::vector<std::string> from_bytes = tokens(buffer, line_a);
	EXPECT_EQ(from_bytes, tokens(string_stream, line_b));
	EXPECT_EQ(from_bytes[1], "string:String:gr\xc3\xbc\xc3\x9f \xc3\xa9\xe2\x82\xac");
}

TEST(VariantParserTokens, ReadaheadOffTakesOneCharacterAtATime) {
	VariantParser::StreamBuffer stream(bytes_of("Vector2(1, 2) [3]"));
	stream.readahead_on = false;
	int line = 1;
	String message;
	VariantParser::Token token;
	Variant value;
	ASSERT_EQ(VariantParser::read_token(&stream, token, line, message), OK);
	ASSERT_EQ(VariantParser::read_value(token, value, &stream, line, message), OK);
	EXPECT_EQ(Vector2(value), Vector2(1, 2));
}

struct ValueRow {
	const char *text;
	Variant expected;
};

Array array_of(std::initializer_list<Variant> p_values) {
	Array a;
	for (const Variant &v : p_values) {
		a.push_back(v);
	}
	return a;
}

template <class T>
Vector<T> packed(std::initializer_list<T> p_values) {
	Vector<T> v;
	for (const T &e : p_values) {
		v.push_back(e);
	}
	return v;
}

TEST(VariantParserValues, EveryLiteralForm) {
	ensure_variant_tables();
	Transform2D t2;
	t2.columns[0] = Vector2(1, 0);
	t2.columns[1] = Vector2(0, 1);
	t2.columns[2] = Vector2(5, 6);
	Basis basis;
	basis.rows[0] = Vector3(1, 2, 3);
	basis.rows[1] = Vector3(4, 5, 6);
	basis.rows[2] = Vector3(7, 8, 9);
	Transform3D t3;
	t3.basis = basis;
	t3.origin = Vector3(10, 11, 12);
	Projection projection;
	for (int i = 0; i < 4; i++) {
		projection.columns[i] = Vector4(float(i * 4 + 1), float(i * 4 + 2), float(i * 4 + 3), float(i * 4 + 4));
	}
	Dictionary dict;
	dict[Variant(1)] = Variant(2);
	dict[Variant("k")] = array_of({ Variant(1) });

	const ValueRow rows[] = {
		{ "true", true },
		{ "false", false },
		{ "null", Variant() },
		{ "nil", Variant() },
		{ "42", int64_t(42) },
		{ "-9223372036854775808", std::numeric_limits<int64_t>::min() },
		{ "9223372036854775807", std::numeric_limits<int64_t>::max() },
		{ "1.5", 1.5 },
		{ "-0.25e2", -25.0 },
		{ "1e-5", 1e-5 },
		{ "inf", INF },
		{ "-inf", -INF },
		{ "inf_neg", -INF },
		{ "\"text\"", String("text") },
		{ "&\"name\"", StringName("name") },
		{ "#ff000080", Color(1, 0, 0, 128.0f / 255.0f) },
		{ "Vector2(1, 2)", Vector2(1, 2) },
		{ "Vector2i(1.9, -1.9)", Vector2i(1, -1) },
		{ "Rect2(1, 2, 3, 4)", Rect2(1, 2, 3, 4) },
		{ "Rect2i(1, 2, 3, 4)", Rect2i(1, 2, 3, 4) },
		{ "Vector3(1, 2, 3)", Vector3(1, 2, 3) },
		{ "Vector3i(1, 2, 3)", Vector3i(1, 2, 3) },
		{ "Vector4(1, 2, 3, 4)", Vector4(1, 2, 3, 4) },
		{ "Vector4i(1, 2, 3, 4)", Vector4i(1, 2, 3, 4) },
		{ "Transform2D(1, 0, 0, 1, 5, 6)", t2 },
		{ "Matrix32(1, 0, 0, 1, 5, 6)", t2 },
		{ "Plane(0, 1, 0, 5)", Plane(0, 1, 0, 5) },
		{ "Quaternion(0, 0, 0, 1)", Quaternion() },
		{ "Quat(0, 0, 0, 1)", Quaternion() },
		{ "AABB(0, 0, 0, 1, 1, 1)", ::AABB(Vector3(), Vector3(1, 1, 1)) },
		{ "Rect3(0, 0, 0, 1, 1, 1)", ::AABB(Vector3(), Vector3(1, 1, 1)) },
		{ "Basis(1, 2, 3, 4, 5, 6, 7, 8, 9)", basis },
		{ "Matrix3(1, 2, 3, 4, 5, 6, 7, 8, 9)", basis },
		{ "Transform3D(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)", t3 },
		{ "Transform(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)", t3 },
		{ "Projection(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)", projection },
		{ "Color(1, 0.5, 0, 1)", Color(1, 0.5f, 0, 1) },
		{ "NodePath(\"a/b:c\")", NodePath("a/b:c") },
		{ "RID()", ::RID() },
		{ "RID(5)", ::RID::from_uint64(5) },
		{ "Signal()", Signal() },
		{ "Callable()", Callable() },
		{ "[]", Array() },
		{ "[1, \"a\", [2], ]", array_of({ Variant(1), Variant("a"), array_of({ Variant(2) }) }) },
		{ "{ 1: 2, \"k\": [1], }", dict },
		{ "PackedByteArray()", PackedByteArray() },
		{ "PackedByteArray(1, 255, 256, -1)", packed<uint8_t>({ 1, 255, 0, 255 }) },
		{ "PoolByteArray(\"AQID\")", packed<uint8_t>({ 1, 2, 3 }) },
		{ "ByteArray(\"\")", PackedByteArray() },
		{ "PackedInt32Array(1, -2, 4294967297)", packed<int32_t>({ 1, -2, 1 }) },
		{ "IntArray(1)", packed<int32_t>({ 1 }) },
		{ "PackedInt64Array(1.9, -1.9, inf)", packed<int64_t>({ 1, -1, std::numeric_limits<int64_t>::min() }) },
		{ "PackedFloat32Array(0.5, 2)", packed<float>({ 0.5f, 2.0f }) },
		{ "PackedRealArray(1)", packed<float>({ 1.0f }) },
		{ "PackedFloat64Array(1, -inf, 0.1)", packed<double>({ 1.0, -INF, 0.1 }) },
		{ "PackedStringArray(\"a\", \"b\",)", packed<String>({ String("a"), String("b") }) },
		{ "StringArray()", PackedStringArray() },
		{ "PackedVector2Array(1, 2, 3)", packed<Vector2>({ Vector2(1, 2) }) },
		{ "PackedVector3Array()", PackedVector3Array() },
		{ "Vector3Array(1, 2, 3, 4, 5, 6)", packed<Vector3>({ Vector3(1, 2, 3), Vector3(4, 5, 6) }) },
		{ "PackedVector4Array(1, 2, 3, 4)", packed<Vector4>({ Vector4(1, 2, 3, 4) }) },
		{ "PackedColorArray(1, 0, 0, 1, 0, 1, 0, 1)", packed<Color>({ Color(1, 0, 0, 1), Color(0, 1, 0, 1) }) },
		{ "ColorArray(1, 0, 0, 1)", packed<Color>({ Color(1, 0, 0, 1) }) },
	};
	for (const ValueRow &row : rows) {
		SCOPED_TRACE(row.text);
		const ParseResult r = parse(String::utf8(row.text));
		ASSERT_EQ(r.error, OK) << r.message;
		EXPECT_TRUE(same_value(r.value, row.expected)) << utf8(r.value.stringify());
	}
}

TEST(VariantParserValues, SpecialFloats) {
	const ParseResult nan = parse("nan");
	ASSERT_EQ(nan.value.get_type(), Variant::FLOAT);
	EXPECT_TRUE(std::isnan(double(nan.value)));
	const ParseResult vec = parse("Vector2(inf, nan)");
	EXPECT_EQ(Vector2(vec.value).x, std::numeric_limits<float>::infinity());
	EXPECT_TRUE(std::isnan(Vector2(vec.value).y));
	const ParseResult neg_zero = parse("-0.0");
	EXPECT_TRUE(std::signbit(double(neg_zero.value)));
	const ParseResult neg_zero_int = parse("-0");
	EXPECT_EQ(neg_zero_int.value.get_type(), Variant::INT);
}

TEST(VariantParserValues, HugeIntegersClampWithAReport) {
	ErrorCapture capture;
	const ParseResult r = parse("99999999999999999999");
	EXPECT_EQ(int64_t(r.value), std::numeric_limits<int64_t>::max());
	EXPECT_FALSE(capture.reports.empty());
}

TEST(VariantParserValues, TypedContainers) {
	const ParseResult a = parse("Array[int]([1, 2])");
	ASSERT_EQ(a.error, OK) << a.message;
	const Array array = a.value;
	EXPECT_EQ(array.get_typed_builtin(), uint32_t(Variant::INT));
	EXPECT_EQ(array.size(), 2);

	const ParseResult untyped = parse("Array[NoSuchName]([1])");
	ASSERT_EQ(untyped.error, OK);
	EXPECT_FALSE(Array(untyped.value).is_typed());
	EXPECT_EQ(Array(untyped.value).size(), 1);

	const ParseResult d = parse("Dictionary[String, int]({ \"a\": 1 })");
	ASSERT_EQ(d.error, OK) << d.message;
	const Dictionary dict = d.value;
	EXPECT_EQ(dict.get_typed_key_builtin(), uint32_t(Variant::STRING));
	EXPECT_EQ(dict.get_typed_value_builtin(), uint32_t(Variant::INT));
	EXPECT_EQ(int64_t(dict[Variant("a")]), 1);

	const ParseResult value_only = parse("Dictionary[Variant, int]({})");
	ASSERT_EQ(value_only.error, OK) << value_only.message;
	EXPECT_FALSE(Dictionary(value_only.value).is_typed_key());
	EXPECT_TRUE(Dictionary(value_only.value).is_typed_value());

	// "Resource" stands for the class when no reference follows.
	const ParseResult resource_keys = parse("Dictionary[Resource, int]({})");
	ASSERT_EQ(resource_keys.error, OK) << resource_keys.message;
	EXPECT_EQ(Dictionary(resource_keys.value).get_typed_key_builtin(), uint32_t(Variant::OBJECT));
	EXPECT_EQ(String(Dictionary(resource_keys.value).get_typed_key_class_name()), String("Resource"));
	const ParseResult resource_array = parse("Array[Resource]([])");
	ASSERT_EQ(resource_array.error, OK) << resource_array.message;
	EXPECT_EQ(String(Array(resource_array.value).get_typed_class_name()), String("Resource"));
}

TEST(VariantParserValues, ErrorTextsAndCodes) {
	struct Row {
		const char *text;
		Error error;
		const char *message;
	};
	const Row rows[] = {
		{ "Vector2(1, 2, 3)", ERR_PARSE_ERROR, "Expected 2 arguments for constructor" },
		{ "Vector2()", ERR_PARSE_ERROR, "Expected 2 arguments for constructor" },
		{ "Vector2(1, )", ERR_PARSE_ERROR, "Expected float in constructor" },
		{ "Vector2 1", ERR_PARSE_ERROR, "Expected '(' in constructor" },
		{ "Vector2(1; 2)", ERR_PARSE_ERROR, "Expected ',' or ')' in constructor" },
		{ "Color(1, 0, 0)", ERR_PARSE_ERROR, "Expected 4 arguments for constructor" },
		{ "Transform3D(1)", ERR_PARSE_ERROR, "Expected 12 arguments for constructor" },
		{ "Projection(1)", ERR_PARSE_ERROR, "Expected 16 arguments for constructor" },
		{ "True", ERR_PARSE_ERROR, "Unexpected identifier 'True'" },
		{ ")", ERR_PARSE_ERROR, "Expected value, got '')''" },
		{ "[, 1]", ERR_PARSE_ERROR, "Expected value, got '',''" },
		{ "[1 2]", ERR_PARSE_ERROR, "Expected ','" },
		{ "[1, 2", ERR_FILE_CORRUPT, "Unexpected EOF while parsing array" },
		{ "{ 1 2 }", ERR_PARSE_ERROR, "Expected ':'" },
		{ "{ 1: 2 3: 4 }", ERR_PARSE_ERROR, "Expected '}' or ','" },
		{ "{ 1: 2", ERR_FILE_CORRUPT, "Unexpected EOF while parsing dictionary" },
		{ "NodePath(1)", ERR_PARSE_ERROR, "Expected string as argument for NodePath()" },
		{ "NodePath(\"a\"", ERR_PARSE_ERROR, "Expected ')'" },
		{ "NodePath", ERR_PARSE_ERROR, "Expected '('" },
		{ "RID(\"x\")", ERR_PARSE_ERROR, "Expected number as argument or ')'" },
		{ "Signal(1)", ERR_PARSE_ERROR, "Expected ')'" },
		{ "PackedStringArray(1)", ERR_PARSE_ERROR, "Expected string" },
		{ "PackedStringArray(\"a\" \"b\")", ERR_PARSE_ERROR, "Expected ',' or ')'" },
		{ "PackedByteArray(1, )", ERR_PARSE_ERROR, "Expected number in constructor" },
		{ "PackedByteArray(x)", ERR_PARSE_ERROR, "Expected number in constructor" },
		{ "PackedByteArray([)", ERR_PARSE_ERROR, "Expected base64 string, or list of numbers in constructor" },
		{ "PackedByteArray(\"A*==\")", ERR_PARSE_ERROR, "Invalid base64-encoded string" },
		{ "PackedByteArray(\"AQID\" 1)", ERR_PARSE_ERROR, "Expected ')' in constructor" },
		{ "PackedInt64Array(Inf)", ERR_PARSE_ERROR, "Expected float in constructor" },
		{ "PackedFloat64Array(1,)", ERR_PARSE_ERROR, "Expected float in constructor" },
		{ "Array(1)", ERR_PARSE_ERROR, "Expected '['" },
		{ "Array[1]", ERR_PARSE_ERROR, "Expected type identifier" },
		{ "Array[int][]", ERR_PARSE_ERROR, "Expected '('" },
		{ "Array[int]({})", ERR_PARSE_ERROR, "Expected '['" },
		{ "Array[int]([1]", ERR_PARSE_ERROR, "Expected ')'" },
		{ "Array[int x", ERR_PARSE_ERROR, "Expected ']'" },
		{ "Dictionary{}", ERR_PARSE_ERROR, "Expected '['" },
		{ "Dictionary[1, int]", ERR_PARSE_ERROR, "Expected type identifier for key" },
		{ "Dictionary[int int]", ERR_PARSE_ERROR, "Expected ',' after key type" },
		{ "Dictionary[int, 2]", ERR_PARSE_ERROR, "Expected type identifier for value" },
		{ "Dictionary[int, int)", ERR_PARSE_ERROR, "Expected ']'" },
		{ "Dictionary[int, int]([])", ERR_PARSE_ERROR, "Expected '{'" },
		{ "\"abc", ERR_PARSE_ERROR, "Unterminated string" },
		// Objects and inline resources are refused unless the caller allows them.
		{ "Object(Node, \"name\": \"n\")", ERR_PARSE_ERROR, "Object() values are not allowed here" },
		{ "Resource(\"res://a.tres\")", ERR_PARSE_ERROR, "Resource references are not allowed here" },
		{ "ExtResource(\"1\")", ERR_PARSE_ERROR, "Resource references are not allowed here" },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.text);
		const ParseResult r = parse(String::utf8(row.text));
		EXPECT_EQ(r.error, row.error);
		EXPECT_EQ(r.message, row.message);
	}
}

TEST(VariantParserValues, ErrorLineNumbers) {
	const ParseResult r = parse("[\n1,\n2,\n\"a\nb\",\n3 4]");
	EXPECT_EQ(r.error, ERR_PARSE_ERROR);
	EXPECT_EQ(r.message, "Expected ','");
	EXPECT_EQ(r.line, 6);
}

TEST(VariantParserValues, DeepNestingIsAnErrorNotACrash) {
	for (const char *open : { "[", "{1:", "Array[int]([" }) {
		String text;
		for (int i = 0; i < 100000; i++) {
			text += open;
		}
		const ParseResult r = parse(text);
		EXPECT_EQ(r.error, ERR_PARSE_ERROR) << open;
		EXPECT_EQ(r.message, "Value nested too deeply");
	}
	// The deepest nesting the writer produces reads fine.
	String text;
	for (int i = 0; i < VariantParser::MAX_NESTING_DEPTH; i++) {
		text += "[";
	}
	for (int i = 0; i < VariantParser::MAX_NESTING_DEPTH; i++) {
		text += "]";
	}
	EXPECT_EQ(parse(text).error, OK);
}

TEST(VariantParserValues, StrToVar) {
	EXPECT_EQ(Color(str_to_var("#ff8000")), Color(1, 128.0f / 255.0f, 0, 1));
	EXPECT_EQ(int64_t(str_to_var("12 trailing")), 12);
	EXPECT_EQ(str_to_var("").get_type(), Variant::NIL);
	EXPECT_EQ(str_to_var("[1,").get_type(), Variant::NIL);
	EXPECT_EQ(str_to_var("Object(Node,)").get_type(), Variant::NIL);
}

// Object and resource hooks, with dictionaries standing in for objects.

Variant fake_instantiate(const StringName &p_class) {
	if (String(p_class) != String("Node")) {
		return Variant();
	}
	Dictionary object;
	object[Variant("class")] = Variant("Node");
	return object;
}

void fake_set_property(Variant &r_object, const StringName &p_property, const Variant &p_value) {
	Dictionary object = r_object;
	object[Variant(String(p_property))] = p_value;
}

String fake_uid_to_path(const String &p_uid) {
	return p_uid == String("uid://known") ? String("res://by_uid.tres") : String();
}

Variant fake_load(const String &p_path) {
	if (p_path.begins_with("res://missing")) {
		return Variant();
	}
	return Variant("loaded:" + p_path);
}

class HookScope {
	VariantTextObjectHooks saved;

public:
	HookScope() {
		saved = variant_text_object_hooks();
		VariantTextObjectHooks &hooks = variant_text_object_hooks();
		hooks.instantiate = &fake_instantiate;
		hooks.set_property = &fake_set_property;
		hooks.uid_text_to_path = &fake_uid_to_path;
		hooks.load_resource = &fake_load;
	}
	~HookScope() { variant_text_object_hooks() = saved; }
};

TEST(VariantParserObjects, ObjectsThroughHooksWhenAllowed) {
	HookScope hooks;
	const ParseResult r = parse("Object(Node, \"name\": \"n\", \"pos\": Vector2(1, 2),)", true);
	ASSERT_EQ(r.error, OK) << r.message;
	const Dictionary object = r.value;
	EXPECT_EQ(String(object[Variant("name")]), String("n"));
	EXPECT_EQ(Vector2(object[Variant("pos")]), Vector2(1, 2));

	struct Row {
		const char *text;
		Error error;
		const char *message;
	};
	const Row rows[] = {
		{ "Object(Node)", ERR_PARSE_ERROR, "Expected ',' after object type" },
		{ "Object(NoSuchClass, )", ERR_PARSE_ERROR, "Can't instantiate Object() of type 'NoSuchClass'" },
		{ "Object(1, )", ERR_PARSE_ERROR, "Expected identifier with type of object" },
		{ "Object(Node, 1: 2)", ERR_PARSE_ERROR, "Expected property name as string" },
		{ "Object(Node, \"a\" 2)", ERR_PARSE_ERROR, "Expected ':'" },
		{ "Object(Node, \"a\": 1", ERR_FILE_CORRUPT, "Unexpected EOF while parsing Object()" },
		{ "Resource(\"uid://known\", \"res://missing.tres\")", OK, "" },
		{ "Resource(\"res://missing.tres\", \"uid://nope\")", ERR_PARSE_ERROR, "Can't load resource at path: res://missing.tres with uid: uid://nope" },
		{ "Resource(\"res://a\", \"res://b\")", ERR_PARSE_ERROR, "Two non-uid paths in one Resource reference" },
		{ "Resource(\"uid://a\", \"uid://b\")", ERR_PARSE_ERROR, "Two uid:// paths in one Resource reference" },
		{ "Resource(1)", ERR_PARSE_ERROR, "Expected string as argument for Resource()" },
		{ "Resource(\"res://a\", 1)", ERR_PARSE_ERROR, "Expected string in Resource reference" },
		{ "Resource(\"res://a\" 1)", ERR_PARSE_ERROR, "Expected ')'" },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.text);
		const ParseResult p = parse(String::utf8(row.text), true);
		EXPECT_EQ(p.error, row.error);
		EXPECT_EQ(p.message, row.message);
	}
	EXPECT_EQ(String(parse("Resource(\"uid://known\", \"res://missing.tres\")", true).value), String("loaded:res://by_uid.tres"));
	EXPECT_EQ(String(parse("Resource(\"res://p.tres\", \"uid://nope\")", true).value), String("loaded:res://p.tres"));
	// Not allowed: nothing is created even with the hooks installed.
	EXPECT_EQ(parse("Object(Node, )").message, "Object() values are not allowed here");
}

Error ext_missing(void *, VariantParser::Stream *p_stream, Variant &r_resource, int &r_line, String &r_err_str) {
	VariantParser::Token token;
	VariantParser::read_token(p_stream, token, r_line, r_err_str); // "1"
	VariantParser::read_token(p_stream, token, r_line, r_err_str); // ")"
	r_resource = Variant();
	return ERR_FILE_NOT_FOUND;
}

Error sub_dependency(void *p_userdata, VariantParser::Stream *p_stream, Variant &r_resource, int &r_line, String &r_err_str) {
	VariantParser::Token token;
	VariantParser::read_token(p_stream, token, r_line, r_err_str);
	VariantParser::read_token(p_stream, token, r_line, r_err_str);
	*static_cast<int *>(p_userdata) += 1;
	r_resource = Variant("sub");
	r_err_str = "missing dependency";
	return ERR_FILE_MISSING_DEPENDENCIES;
}

TEST(VariantParserObjects, ResourceCallbacks) {
	int calls = 0;
	VariantParser::ResourceCallbacks callbacks;
	callbacks.userdata = &calls;
	callbacks.ext_resource_func = &ext_missing;
	callbacks.sub_resource_func = &sub_dependency;

	const ParseResult ext = parse("[ExtResource(\"1\"), 2]", false, &callbacks);
	ASSERT_EQ(ext.error, OK) << ext.message;
	EXPECT_EQ(Array(ext.value)[0].get_type(), Variant::NIL);

	const ParseResult in_dict = parse("{ \"a\": SubResource(\"x\"), \"b\": 2 }", false, &callbacks);
	ASSERT_EQ(in_dict.error, OK) << in_dict.message;
	EXPECT_EQ(Dictionary(in_dict.value).size(), 2);
	EXPECT_EQ(String(Dictionary(in_dict.value)[Variant("a")]), String("sub"));

	const ParseResult in_array = parse("[SubResource(\"x\")]", false, &callbacks);
	EXPECT_EQ(in_array.error, ERR_FILE_MISSING_DEPENDENCIES);
	EXPECT_EQ(calls, 2);
}

} // namespace
