#pragma once

// The reader and writer of the engine's text value notation: the written form
// of `Variant` values in text scenes and resources, configuration files, the
// project settings file and the script-facing value/text conversions.
//
// Reading is layered: a `VariantParser::Stream` delivers characters,
// `read_token` turns them into tokens, `read_value` turns tokens into one
// value, and `read_tag` / `read_tag_or_assignment` read the bracketed tags
// and "name = value" lines those files are made of. `VariantWriter::write`
// produces the text that the reader reads back.
//
// Objects (`Object(...)`) and resources (`Resource("path")`) in the text are
// only built when the caller passes `p_allow_objects` true; the services that
// build them come from `variant_text_object_hooks()`. `SubResource(...)` and
// `ExtResource(...)` are resolved by the caller's `ResourceCallbacks`.

#include "core/error/error_list.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

/// The reader of the text value notation. All members are static; a parse
/// holds its state in the caller's stream, line counter and error text, so
/// parses on different threads with their own streams are independent.
class VariantParser {
public:
	/// Nesting limit of arrays, dictionaries, objects and typed containers in
	/// one value. Deeper input is a parse error rather than a stack overflow;
	/// the writer never writes more than 102 levels.
	static constexpr int MAX_NESTING_DEPTH = 256;

	/// An abstract character source with a 2048-character read-ahead buffer
	/// and one character of push-back for the tokenizer. Implementations
	/// provide `_read_buffer`, `_at_source_end` and `yields_utf8_bytes`. A file
	/// stream joins these with the file access layer. One stream, one parse,
	/// one thread.
	class Stream {
	public:
		static constexpr uint32_t READAHEAD_SIZE = 2048;

	private:
		char32_t readahead[READAHEAD_SIZE];
		uint32_t readahead_pos = 0;
		uint32_t readahead_count = 0;
		bool exhausted = false;

	protected:
		/// Fills `p_buffer` with at most `p_num_chars` characters; returns how
		/// many were delivered (0: the source is exhausted).
		virtual uint32_t _read_buffer(char32_t *p_buffer, uint32_t p_num_chars) = 0;
		/// The source's own end test, used only when read-ahead is off.
		virtual bool _at_source_end() const = 0;

	public:
		/// Whether refills ask the source for up to 2048 characters (true) or
		/// for one (false, so that the source's position follows the parse).
		bool readahead_on = true;
		/// One character given back by the tokenizer; 0 means none.
		char32_t pushback = 0;

		/// The next character, or 0 when the source is exhausted.
		_FORCE_INLINE_ char32_t next_char() {
			if (readahead_pos < readahead_count) {
				return readahead[readahead_pos++];
			}
			return _refill();
		}
		/// True once the source ran out (`exhausted`), or the source's own end
		/// test when read-ahead is off.
		bool at_end() const { return readahead_on ? exhausted : _at_source_end(); }
		/// True when each delivered character is one byte of UTF-8 text rather
		/// than a decoded code point.
		virtual bool yields_utf8_bytes() const = 0;

		virtual ~Stream() = default;

	private:
		char32_t _refill();
	};

	/// A stream over a `String` (held by reference count); characters are
	/// code points.
	class StreamString : public Stream {
		String text;
		int32_t pos = 0;

	protected:
		uint32_t _read_buffer(char32_t *p_buffer, uint32_t p_num_chars) override;
		bool _at_source_end() const override;

	public:
		StreamString() = default;
		explicit StreamString(const String &p_text) :
				text(p_text) {}
		/// Restarts the stream over new text.
		void set_text(const String &p_text);
		bool yields_utf8_bytes() const override { return false; }
	};

	/// A stream over a byte buffer of UTF-8 text (held by reference count);
	/// characters are bytes, as from a file, and string literals and simple
	/// tags are decoded as UTF-8.
	class StreamBuffer : public Stream {
		Vector<uint8_t> data;
		int64_t pos = 0;

	protected:
		uint32_t _read_buffer(char32_t *p_buffer, uint32_t p_num_chars) override;
		bool _at_source_end() const override;

	public:
		StreamBuffer() = default;
		explicit StreamBuffer(const Vector<uint8_t> &p_data) :
				data(p_data) {}
		bool yields_utf8_bytes() const override { return true; }
	};

	/// Token kinds, numbered as stored.
	enum TokenType : int32_t {
		TOKEN_BRACE_OPEN,
		TOKEN_BRACE_CLOSE,
		TOKEN_BRACKET_OPEN,
		TOKEN_BRACKET_CLOSE,
		TOKEN_PAREN_OPEN,
		TOKEN_PAREN_CLOSE,
		TOKEN_IDENTIFIER,
		TOKEN_STRING,
		TOKEN_STRING_NAME,
		TOKEN_NUMBER,
		TOKEN_COLOR,
		TOKEN_COLON,
		TOKEN_COMMA,
		TOKEN_PERIOD,
		TOKEN_EQUAL,
		TOKEN_EOF,
		TOKEN_ERROR,
		TOKEN_MAX
	};

	/// One token: its kind and, for identifiers (String), strings (String),
	/// string names (StringName), numbers (int or float) and colours (Color),
	/// its value.
	struct Token {
		TokenType type = TOKEN_EOF;
		Variant value;
	};

	/// Display names of the token kinds for messages ("'{'", "identifier",
	/// "EOF", ...), indexed by `TokenType`.
	static const char *const token_names[TOKEN_MAX];

	/// A bracketed tag: its name and, for a full tag, its fields.
	struct Tag {
		String name;
		HashMap<String, Variant> fields;
	};

	/// A resolver of a resource reference: called right after the "(" of
	/// `Resource(`, `ExtResource(` or `SubResource(`, it reads the arguments
	/// and the ")" itself and stores the resource (an object value, possibly
	/// `NIL`) in `r_resource`.
	typedef Error (*ResourceFunc)(void *p_userdata, Stream *p_stream, Variant &r_resource, int &r_line, String &r_err_str);

	/// The caller's resolvers of resource references; any may be null.
	struct ResourceCallbacks {
		void *userdata = nullptr;
		ResourceFunc resource_func = nullptr;
		ResourceFunc ext_resource_func = nullptr;
		ResourceFunc sub_resource_func = nullptr;
	};
	/// The name the tag and assignment readers' callers use for the callbacks.
	using ResourceResolver = ResourceCallbacks;

	// Tokens.

	/// Reads one token. `OK` for every token including `TOKEN_EOF`;
	/// `ERR_PARSE_ERROR` with `TOKEN_ERROR` and `r_err_str` for a lexical
	/// error. Adds 1 to `r_line` for each line feed consumed outside escapes.
	static Error read_token(Stream *p_stream, Token &r_token, int &r_line, String &r_err_str);

	// Values.

	/// Reads one value starting at `r_token` (already read). On success
	/// `r_token` is the last token consumed; nothing after the value is read.
	/// `p_allow_objects` lets `Object(...)` create objects and inline
	/// resource references load resources (callbacks are always honoured).
	static Error read_value(Token &r_token, Variant &r_value, Stream *p_stream, int &r_line, String &r_err_str,
			ResourceCallbacks *p_callbacks = nullptr, bool p_allow_objects = false);
	/// Reads array elements after "[" up to and including "]".
	static Error read_array_items(Array &r_array, Stream *p_stream, int &r_line, String &r_err_str,
			ResourceCallbacks *p_callbacks = nullptr, bool p_allow_objects = false);
	/// Reads dictionary entries after "{" up to and including "}".
	static Error read_dictionary_items(Dictionary &r_dictionary, Stream *p_stream, int &r_line, String &r_err_str,
			ResourceCallbacks *p_callbacks = nullptr, bool p_allow_objects = false);

	/// Parenthesised, comma-separated number lists (the arguments of math
	/// constructors and packed arrays). Numbers and "inf", "-inf",
	/// "inf_neg", "nan" are accepted and converted to the element type.
	static Error read_number_list(Stream *p_stream, Vector<float> &r_values, int &r_line, String &r_err_str);
	static Error read_number_list(Stream *p_stream, Vector<int32_t> &r_values, int &r_line, String &r_err_str);
	static Error read_number_list(Stream *p_stream, Vector<int64_t> &r_values, int &r_line, String &r_err_str);
	static Error read_number_list(Stream *p_stream, Vector<double> &r_values, int &r_line, String &r_err_str);
	/// The arguments of a byte array: "()", a base64 string, or numbers.
	static Error read_byte_list(Stream *p_stream, Vector<uint8_t> &r_values, int &r_line, String &r_err_str);

	// Tags and assignments.

	/// Reads the body of a tag whose "[" is `r_token`: a full tag (name,
	/// dotted or with ":" parts, then name = value fields) or, with
	/// `p_simple`, the raw trimmed text up to "]".
	static Error read_tag_body(Token &r_token, Stream *p_stream, int &r_line, String &r_err_str, Tag &r_tag,
			ResourceCallbacks *p_callbacks = nullptr, bool p_simple = false, bool p_allow_objects = false);
	/// Reads the next tag; `ERR_FILE_EOF` at the end of the input.
	static Error read_tag(Stream *p_stream, int &r_line, String &r_err_str, Tag &r_tag,
			ResourceCallbacks *p_callbacks = nullptr, bool p_simple = false, bool p_allow_objects = false);
	/// Reads the next tag or "key = value" line, skipping blanks and ";"
	/// comments. A tag fills `r_tag` and leaves `r_assign` empty; an
	/// assignment fills `r_assign` and `r_value`. `ERR_FILE_EOF` at the end.
	static Error read_tag_or_assignment(Stream *p_stream, int &r_line, String &r_err_str, Tag &r_tag, String &r_assign,
			Variant &r_value, ResourceCallbacks *p_callbacks = nullptr, bool p_simple = false, bool p_allow_objects = false);

	/// `read_tag` under the name the file readers use.
	static Error parse_tag(Stream *p_stream, int &r_line, String &r_err_str, Tag &r_tag,
			ResourceResolver *p_resolver = nullptr, bool p_simple = false, bool p_allow_objects = false) {
		return read_tag(p_stream, r_line, r_err_str, r_tag, p_resolver, p_simple, p_allow_objects);
	}
	/// `read_tag_or_assignment` under the name the file readers use.
	static Error parse_tag_or_assignment(Stream *p_stream, int &r_line, String &r_err_str, Tag &r_tag, String &r_assign,
			Variant &r_value, ResourceResolver *p_resolver = nullptr, bool p_simple = false, bool p_allow_objects = false) {
		return read_tag_or_assignment(p_stream, r_line, r_err_str, r_tag, r_assign, r_value, p_resolver, p_simple, p_allow_objects);
	}

	// Whole texts.

	/// Reads the one value that `p_text` holds, as the script-facing
	/// string-to-value conversion does: an empty text or a lexical error on
	/// the first token gives `NIL` and `OK`/the error; trailing text after
	/// the value is ignored.
	static Error parse_string(const String &p_text, Variant &r_value, String &r_err_str, int &r_line,
			bool p_allow_objects = false);
};

/// The writer of the text value notation. Stateless; appends to the caller's
/// `String`.
class VariantWriter {
public:
	/// Answers the text for a resource (a complete reference such as
	/// `ExtResource("1")`), or empty when it has none.
	typedef String (*EncodeResourceFunc)(void *p_userdata, const Variant &p_resource);

	/// Appends the text of `p_value` to `r_out`. `p_encode_resource` (with
	/// `p_encode_userdata`) may give the text of resources; `p_recursion_count`
	/// is 0 at the top; `p_compat` selects the older forms (negative infinity
	/// as "inf_neg", byte arrays as decimals).
	static void write(const Variant &p_value, String &r_out, EncodeResourceFunc p_encode_resource = nullptr,
			void *p_encode_userdata = nullptr, int p_recursion_count = 0, bool p_compat = true);
	/// `write` into a new string.
	static String write_to_string(const Variant &p_value, EncodeResourceFunc p_encode_resource = nullptr,
			void *p_encode_userdata = nullptr, bool p_compat = true);

	/// Text of a single-precision number: "0" for either zero, "inf_neg" for
	/// negative infinity with `p_compat`, else the shortest round-trip digits
	/// (`String::num_scientific`), "nan", "inf" or "-inf".
	static String float_text(bool p_compat, float p_value);
	/// As `float_text` at double precision.
	static String double_text(bool p_compat, double p_value);
	/// The inline reference to a resource file: `Resource("uid://…", "path")`
	/// when a loader knows the path's unique id, else `Resource("path")`.
	static String resource_reference_text(const String &p_path);
};

/// The script-facing value-to-text conversion (`VariantWriter::write` with
/// compat on and no encoder).
String var_to_str(const Variant &p_value);
/// The script-facing text-to-value conversion; objects are not built unless
/// `p_allow_objects`. Errors give `NIL`.
Variant str_to_var(const String &p_text, bool p_allow_objects = false);
