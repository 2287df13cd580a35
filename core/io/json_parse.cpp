// The JSON reader: a scanner that produces one token at a time from the
// text's UTF-32 characters, and a recursive value reader over it. Strings and
// numbers do not travel in their tokens: the scanner builds each one once,
// straight onto the stack of pending values where its container collects it.
//
// The scanner relies on the U+0000 that terminates every String instead of
// comparing the index with the length inside a token.

#include "core/io/json.h"

#include "core/error/error_macros.h"
#include "core/io/json_number.h"
#include "core/string/vformat.h"
#include "core/templates/local_vector.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/dictionary_build.h"
#include "core/variant/variant_traits.h"

#include <cstring>
#include <new>
#include <type_traits>

namespace {

const char *const token_names[JSON::TOKEN_MAX] = {
	"'{'",
	"'}'",
	"'['",
	"']'",
	"identifier",
	"string",
	"number",
	"':'",
	"','",
	"EOF",
};

struct Token {
	JSON::TokenKind kind = JSON::TOKEN_EOF;
	/// Where an identifier's letters are in the text: a word is judged in
	/// place, with no String made for it.
	int64_t word_start = 0;
	int64_t word_length = 0;
};

/// True when the `p_length` characters at `p_chars` spell the ASCII `p_word`.
bool word_is(const char32_t *p_chars, int64_t p_length, const char *p_word) {
	for (int64_t i = 0; i < p_length; i++) {
		if (p_word[i] == 0 || char32_t(uint8_t(p_word[i])) != p_chars[i]) {
			return false;
		}
	}
	return p_word[p_length] == 0;
}

_FORCE_INLINE_ bool is_ascii_letter(char32_t p_c) {
	return (p_c >= 'a' && p_c <= 'z') || (p_c >= 'A' && p_c <= 'Z');
}

_FORCE_INLINE_ int hex_value(char32_t p_c) {
	if (p_c >= '0' && p_c <= '9') {
		return int(p_c - '0');
	}
	if (p_c >= 'a' && p_c <= 'f') {
		return int(p_c - 'a' + 10);
	}
	if (p_c >= 'A' && p_c <= 'F') {
		return int(p_c - 'A' + 10);
	}
	return -1;
}

/// A String holding exactly `p_count` characters copied from `p_chars`. The
/// characters come from a String or from decoded escapes, so they need no
/// validation.
String make_string(const char32_t *p_chars, int64_t p_count) {
	String result;
	if (p_count == 0) {
		return result;
	}
	result.resize(p_count + 1);
	char32_t *out = result.ptrw();
	std::memcpy(out, p_chars, size_t(p_count) * sizeof(char32_t));
	out[p_count] = 0;
	return result;
}

/// Makes the nil `r_value` hold a T built straight in its payload from
/// `p_args` (moved in, or made empty there and filled in place): no
/// out-of-line constructor and, for handles, no count taken and dropped.
template <class T, class... Args>
_FORCE_INLINE_ T &hold(Variant &r_value, Args &&...p_args) {
	static_assert(VariantTraits<T>::KIND == VariantPayloadKind::IN_PLACE, "Held values live in the payload.");
	T *held = new (VariantInternal::payload(r_value)._mem) T(std::forward<Args>(p_args)...);
	VariantInternal::set_type(r_value, VariantTraits<T>::TYPE);
	return *held;
}

/// Short texts already made during one parse, by content. Object keys and
/// small values repeat from record to record; a repeat shares the String
/// made the first time instead of allocating another (Strings are
/// copy-on-write, so the sharing cannot be observed). Direct-mapped: a
/// collision replaces the slot.
struct TextCache {
	static constexpr int SLOTS = 128;
	/// Longer texts rarely repeat and are not kept.
	static constexpr int64_t MAX_LENGTH = 32;
	String slots[SLOTS];

	/// The String for `p_count` characters at `p_chars`, shared when cached.
	const String &get(const char32_t *p_chars, int64_t p_count) {
		uint32_t hash = 2166136261u; // FNV-1a over the code points
		for (int64_t i = 0; i < p_count; i++) {
			hash = (hash ^ uint32_t(p_chars[i])) * 16777619u;
		}
		String &slot = slots[(hash ^ (hash >> 16)) & (SLOTS - 1)];
		if (slot.length() != p_count || std::memcmp(slot.get_data(), p_chars, size_t(p_count) * sizeof(char32_t)) != 0) {
			slot = make_string(p_chars, p_count);
		}
		return slot;
	}
};

/// One parse: the text, the position, the line count and the message of the
/// first failure. Lives for one `JSON::parse` call.
class Reader {
public:
	TextCache texts;
	const char32_t *chars = nullptr;
	int64_t length = 0;
	int64_t index = 0;
	int line = 0;
	String message;
	/// Scratch for strings with escapes, reused between tokens.
	LocalVector<char32_t> scratch;
	/// Values of the containers being read, innermost last: a container's
	/// elements (or key, value pairs) gather here and move into it at its
	/// close, sized once, with no copies and no step-by-step growth. The
	/// scanner pushes each string and number token's value here itself; a
	/// failed read drops what its container gathered.
	LocalVector<Variant> pending;

	/// Appends `p_value` to `pending`, moved into a new Variant's payload.
	template <class T>
	_FORCE_INLINE_ void push_pending(T &&p_value) {
		pending.push_back(Variant());
		hold<std::remove_cvref_t<T>>(pending[pending.size() - 1], std::forward<T>(p_value));
	}

	Error fail(const char *p_message) {
		message = p_message;
		return ERR_PARSE_ERROR;
	}

	Error scan_hex_unit(uint32_t &r_unit) {
		uint32_t unit = 0;
		for (int i = 0; i < 4; i++) {
			const char32_t c = chars[index];
			if (c == 0) {
				return fail("Unterminated string");
			}
			const int v = hex_value(c);
			if (v < 0) {
				return fail("Malformed hex constant in string");
			}
			unit = (unit << 4) | uint32_t(v);
			index++;
		}
		r_unit = unit;
		return OK;
	}

	/// Reads one escape; `index` is at the character after the backslash.
	Error scan_escape(char32_t &r_char) {
		const char32_t c = chars[index];
		switch (c) {
			case 0:
				return fail("Unterminated string");
			case '"':
			case '\\':
			case '/':
				r_char = c;
				index++;
				return OK;
			case 'b':
				r_char = 0x08;
				index++;
				return OK;
			case 'f':
				r_char = 0x0c;
				index++;
				return OK;
			case 'n':
				r_char = 0x0a;
				index++;
				return OK;
			case 'r':
				r_char = 0x0d;
				index++;
				return OK;
			case 't':
				r_char = 0x09;
				index++;
				return OK;
			case 'u':
				break;
			default:
				return fail("Invalid escape sequence");
		}
		index++;
		uint32_t unit = 0;
		Error err = scan_hex_unit(unit);
		if (err != OK) {
			return err;
		}
		if (unit >= 0xd800 && unit <= 0xdbff) {
			if (chars[index] != '\\' || chars[index + 1] != 'u') {
				return fail("Invalid UTF-16 sequence in string, unpaired lead surrogate");
			}
			index += 2;
			uint32_t trail = 0;
			err = scan_hex_unit(trail);
			if (err != OK) {
				return err;
			}
			if (trail < 0xdc00 || trail > 0xdfff) {
				return fail("Invalid UTF-16 sequence in string, unpaired lead surrogate");
			}
			r_char = char32_t(((unit - 0xd800) << 10) + (trail - 0xdc00) + 0x10000);
			return OK;
		}
		if (unit >= 0xdc00 && unit <= 0xdfff) {
			return fail("Invalid UTF-16 sequence in string, unpaired trail surrogate");
		}
		// A String cannot hold U+0000 inside its text: the escaped null is
		// kept as the replacement character, as String does for raw input.
		r_char = unit == 0 ? String::REPLACEMENT_CHAR : char32_t(unit);
		return OK;
	}

	/// Reads a string token and pushes its text onto `pending`; `index` is
	/// at the opening quote.
	Error scan_string(Token &r_token) {
		const int64_t start = index + 1;
		// Fast path: a run without escapes is copied in one piece. The scan
		// keeps its position in a register and stores it once at the end.
		const char32_t *at = chars + start;
		for (;;) {
			const char32_t c = *at;
			if (likely(c > '"' && c != '\\')) {
				at++;
				continue;
			}
			if (c == '"') {
				r_token.kind = JSON::TOKEN_STRING;
				const int64_t count = int64_t(at - chars) - start;
				index = start + count + 1;
				if (count <= TextCache::MAX_LENGTH) {
					push_pending(String(texts.get(chars + start, count)));
				} else {
					push_pending(make_string(chars + start, count));
				}
				return OK;
			}
			if (c == 0) {
				index = int64_t(at - chars);
				return fail("Unterminated string");
			}
			if (c == '\\') {
				break;
			}
			if (c == '\n') {
				line++;
			}
			at++;
		}
		index = int64_t(at - chars);
		// The run before the first escape goes in whole.
		scratch.resize(uint32_t(index - start));
		if (index > start) {
			std::memcpy(scratch.ptr(), chars + start, size_t(index - start) * sizeof(char32_t));
		}
		for (;;) {
			const char32_t c = chars[index];
			if (c == '"') {
				index++;
				break;
			}
			if (c == 0) {
				return fail("Unterminated string");
			}
			if (c == '\\') {
				index++;
				char32_t decoded = 0;
				const Error err = scan_escape(decoded);
				if (err != OK) {
					return err;
				}
				scratch.push_back(decoded);
				continue;
			}
			if (c == '\n') {
				line++;
			}
			scratch.push_back(c);
			index++;
		}
		r_token.kind = JSON::TOKEN_STRING;
		push_pending(make_string(scratch.ptr(), int64_t(scratch.size())));
		return OK;
	}

	Error scan(Token &r_token) {
		if (length < 1) {
			return fail("Unknown error getting token");
		}
		for (;;) {
			const char32_t c = chars[index];
			switch (c) {
				case 0:
					r_token.kind = JSON::TOKEN_EOF;
					return OK;
				case '\n':
					line++;
					index++;
					continue;
				case '{':
					r_token.kind = JSON::TOKEN_BRACE_OPEN;
					index++;
					return OK;
				case '}':
					r_token.kind = JSON::TOKEN_BRACE_CLOSE;
					index++;
					return OK;
				case '[':
					r_token.kind = JSON::TOKEN_BRACKET_OPEN;
					index++;
					return OK;
				case ']':
					r_token.kind = JSON::TOKEN_BRACKET_CLOSE;
					index++;
					return OK;
				case ':':
					r_token.kind = JSON::TOKEN_COLON;
					index++;
					return OK;
				case ',':
					r_token.kind = JSON::TOKEN_COMMA;
					index++;
					return OK;
				case '"':
					return scan_string(r_token);
				default:
					break;
			}
			if (c <= 0x20) {
				index++;
				continue;
			}
			if (c == '-' || (c >= '0' && c <= '9')) {
				double value = 0.0;
				index += json_read_number(chars + index, value);
				r_token.kind = JSON::TOKEN_NUMBER;
				push_pending(value);
				return OK;
			}
			if (is_ascii_letter(c)) {
				const int64_t start = index;
				while (is_ascii_letter(chars[index])) {
					index++;
				}
				r_token.kind = JSON::TOKEN_IDENTIFIER;
				r_token.word_start = start;
				r_token.word_length = index - start;
				return OK;
			}
			return fail("Unexpected character");
		}
	}

	/// Replaces the values gathered since `p_base` (key, value, key, value
	/// ...) with one Dictionary they move into.
	void close_object(uint32_t p_base) {
		Variant result;
		Dictionary &dict = hold<Dictionary>(result);
		const uint32_t end = pending.size();
		dictionary_reserve(dict, int64_t(end - p_base) / 2);
		for (uint32_t i = p_base; i < end; i += 2) {
			dictionary_set_moved(dict, std::move(pending[i]), std::move(pending[i + 1]));
		}
		pending.resize(p_base);
		pending.push_back(std::move(result));
	}

	/// Replaces the values gathered since `p_base` with one Array they move into.
	void close_array(uint32_t p_base) {
		Variant result;
		Array &array = hold<Array>(result);
		const uint32_t end = pending.size();
		if (end > p_base) {
			array.resize(int64_t(end - p_base));
			// A new array owns one block of nils: each element is moved over
			// its nil in a row (a nil owns nothing, so nothing is released).
			Variant *elements = &array[0];
			for (uint32_t i = p_base; i < end; i++) {
				new (&elements[i - p_base]) Variant(std::move(pending[i]));
			}
		}
		pending.resize(p_base);
		pending.push_back(std::move(result));
	}

	/// Reads an object up to its '}'. On failure what it gathered is dropped.
	Error read_object(int p_depth) {
		const uint32_t base = pending.size();
		const Error err = read_object_entries(p_depth);
		if (err != OK) {
			pending.resize(base);
			return err;
		}
		close_object(base);
		return OK;
	}

	Error read_array(int p_depth) {
		const uint32_t base = pending.size();
		const Error err = read_array_elements(p_depth);
		if (err != OK) {
			pending.resize(base);
			return err;
		}
		close_array(base);
		return OK;
	}

	Error read_object_entries(int p_depth) {
		bool need_comma = false;
		if (index >= length) {
			return fail("Expected '}'");
		}
		Token token;
		for (;;) {
			Error err = scan(token);
			if (err != OK) {
				return err;
			}
			if (token.kind == JSON::TOKEN_BRACE_CLOSE) {
				return OK;
			}
			if (need_comma) {
				if (token.kind != JSON::TOKEN_COMMA) {
					return fail("Expected '}' or ','");
				}
				need_comma = false;
				if (index >= length) {
					return fail("Expected '}'");
				}
				continue;
			}
			// The key, when it is one, is already on `pending`.
			if (token.kind != JSON::TOKEN_STRING) {
				return fail("Expected key");
			}
			err = scan(token);
			if (err != OK) {
				return err;
			}
			if (token.kind != JSON::TOKEN_COLON) {
				return fail("Expected ':'");
			}
			if (index >= length) {
				return fail("Expected '}'");
			}
			err = scan(token);
			if (err != OK) {
				return err;
			}
			// A nested container gathers above the key and leaves only
			// itself on `pending` when it returns.
			err = read_value(token, p_depth + 1);
			if (err != OK) {
				return err;
			}
			need_comma = true;
			if (index >= length) {
				return fail("Expected '}'");
			}
		}
	}

	Error read_array_elements(int p_depth) {
		bool need_comma = false;
		if (index >= length) {
			return fail("Expected ']'");
		}
		Token token;
		for (;;) {
			Error err = scan(token);
			if (err != OK) {
				return err;
			}
			if (token.kind == JSON::TOKEN_BRACKET_CLOSE) {
				return OK;
			}
			if (need_comma) {
				if (token.kind != JSON::TOKEN_COMMA) {
					return fail("Expected ','");
				}
				need_comma = false;
			} else {
				err = read_value(token, p_depth + 1);
				if (err != OK) {
					return err;
				}
				need_comma = true;
			}
			if (index >= length) {
				return fail("Expected ']'");
			}
		}
	}

	/// Completes one value whose first token is `p_token`: on success it is
	/// the last entry of `pending` (strings and numbers are already there).
	Error read_value(const Token &p_token, int p_depth) {
		if (p_depth > JSON::MAX_PARSE_DEPTH) {
			message = "JSON structure is too deep";
			return ERR_OUT_OF_MEMORY;
		}
		switch (p_token.kind) {
			case JSON::TOKEN_BRACE_OPEN:
				return read_object(p_depth);
			case JSON::TOKEN_BRACKET_OPEN:
				return read_array(p_depth);
			case JSON::TOKEN_IDENTIFIER: {
				const char32_t *word = chars + p_token.word_start;
				const int64_t word_length = p_token.word_length;
				if (word_is(word, word_length, "true")) {
					push_pending(true);
				} else if (word_is(word, word_length, "false")) {
					push_pending(false);
				} else if (word_is(word, word_length, "null")) {
					pending.push_back(Variant());
				} else {
					message = vformat("Expected 'true', 'false', or 'null', got '%s'", make_string(word, word_length));
					return ERR_PARSE_ERROR;
				}
				return OK;
			}
			case JSON::TOKEN_STRING:
			case JSON::TOKEN_NUMBER:
				return OK;
			default:
				message = vformat("Expected value, got '%s'", String(token_names[p_token.kind]));
				return ERR_PARSE_ERROR;
		}
	}
};

} // namespace

const char *JSON::get_token_name(TokenKind p_kind) {
	ERR_FAIL_INDEX_V(int(p_kind), int(TOKEN_MAX), "");
	return token_names[p_kind];
}

Error JSON::parse(const String &p_text, bool p_keep_source) {
	Reader reader;
	reader.chars = p_text.get_data();
	reader.length = p_text.length();
	error_line = 0;

	Token token;
	Error err = reader.scan(token);
	if (err == OK) {
		err = reader.read_value(token, 0);
		if (err == OK) {
			data = std::move(reader.pending[0]);
			if (reader.index < reader.length) {
				const Error tail = reader.scan(token);
				if (tail != OK || token.kind != TOKEN_EOF) {
					reader.message = "Expected 'EOF'";
					data = Variant();
					err = ERR_PARSE_ERROR;
				}
			}
		}
	}

	if (err == OK) {
		error_line = 0;
	} else {
		error_line = reader.line;
		error_message = reader.message;
	}
	if (p_keep_source) {
		parsed_text = p_text;
	}
	return err;
}

void JSON::set_data(const Variant &p_data) {
	data = p_data;
	parsed_text = String();
}

Variant JSON::parse_string(const String &p_text) {
	Ref<JSON> json;
	json.instantiate();
	const Error error = json->parse(p_text);
	ERR_FAIL_COND_V_MSG(error != Error::OK, Variant(), vformat("Parse JSON failed. Error at line %d: %s", json->get_error_line(), json->get_error_message()));
	return json->get_data();
}
