#pragma once
// `JSON`: one value read from JSON text, the text writer, and the tagged
// "native" form that carries every engine value through JSON.
//
// The reader (json_parse.cpp) accepts standard JSON plus a few fixed
// leniencies that stored files rely on: every number reads as a 64-bit float,
// raw control characters may appear inside strings, a trailing comma may
// precede a closing bracket or brace, numbers may have leading zeros, a point
// without following digits, or a point right after the minus sign.
// The writer (json_stringify.cpp) always produces text the reader accepts:
// floats in their shortest form that reads back to the same double, integers
// as integers, non-finite numbers as null (with a warning), control
// characters as \u00XX escapes.
// The native conversion (json_native.cpp) maps any `Variant` to a value made
// of nil, bool, String, Array, Dictionary and the numbers in "args" lists.

#include "core/error/error_list.h"
#include "core/io/resource.h"
#include "core/string/ustring.h"
#include "core/templates/hash_set.h"
#include "core/variant/variant.h"

class Dictionary;
struct ContainerTypeInfo;

// The base class of `JSON`: a resource, so ".json" files load and save
// through the resource loader and saver.
using JSONBase = Resource;

/// A value parsed from JSON text, with the state of the last parse.
/// Not synchronised: one thread at a time. The static helpers keep no state
/// and may run on any thread.
class JSON : public JSONBase {
	ORMCLASS(JSON, JSONBase);

public:
	/// Kinds of the reader's tokens; the number indexes `get_token_name`.
	enum TokenKind {
		TOKEN_BRACE_OPEN,
		TOKEN_BRACE_CLOSE,
		TOKEN_BRACKET_OPEN,
		TOKEN_BRACKET_CLOSE,
		TOKEN_IDENTIFIER,
		TOKEN_STRING,
		TOKEN_NUMBER,
		TOKEN_COLON,
		TOKEN_COMMA,
		TOKEN_EOF,
		TOKEN_MAX
	};

	/// Deepest container nesting either direction accepts: the top-level
	/// value is at depth 0, and a value deeper than this fails to read.
	static constexpr int MAX_PARSE_DEPTH = 1024;
	/// Nesting level at which the writer and the native conversion stop.
	static constexpr int MAX_WRITE_DEPTH = 1025;

private:
	String parsed_text;
	Variant data;
	String error_message;
	int error_line = 0;

	static Variant _from_native(const Variant &p_variant, bool p_full_objects, int p_depth);
	static Variant _to_native(const Variant &p_json, bool p_allow_objects, int p_depth);
	static bool _encode_container_type(Dictionary &r_dict, const String &p_key, const ContainerTypeInfo &p_type, bool p_full_objects);
	static bool _decode_container_type(const Dictionary &p_dict, const String &p_key, ContainerTypeInfo &r_type, bool p_allow_objects);

protected:
	static void _bind_methods();

public:
	/// Display name of a token kind as used in messages ("'{'", "EOF", ...).
	static const char *get_token_name(TokenKind p_kind);

	/// Parses `p_text` into the data. OK, ERR_PARSE_ERROR, or
	/// ERR_OUT_OF_MEMORY when nested deeper than `MAX_PARSE_DEPTH`. On
	/// failure the data keeps its previous value (except after trailing
	/// garbage, which clears it) and the error line and message are set.
	/// With `p_keep_source` the text is kept whatever the outcome.
	Error parse(const String &p_text, bool p_keep_source = false);

	/// The value of the last successful parse or `set_data`.
	Variant get_data() const { return data; }
	/// Stores a value and forgets the kept source text.
	void set_data(const Variant &p_data);
	/// The text of the last `parse` with `keep_source`, or empty.
	String get_parsed_text() const { return parsed_text; }
	/// Line (from 0) of the last failed parse; 0 after a success.
	int get_error_line() const { return error_line; }
	/// Message of the last failed parse (kept across later successes).
	String get_error_message() const { return error_message; }

	/// Parses `p_text`; the value, or nil after reporting the failure with its line.
	static Variant parse_string(const String &p_text);

	/// JSON text of `p_value`. `p_indent` is repeated once per level (empty:
	/// compact); `p_sort_keys` orders dictionary keys; `p_precise_floats` is
	/// accepted for compatibility: floats are always written in the shortest
	/// form that reads back exactly.
	static String stringify(const Variant &p_value, const String &p_indent = "", bool p_sort_keys = true, bool p_precise_floats = false);

	/// The tagged, JSON-safe form of any value; objects only with `p_full_objects`.
	static Variant from_native(const Variant &p_variant, bool p_full_objects = false);
	/// The value a tagged form stands for; objects only with `p_allow_objects`.
	static Variant to_native(const Variant &p_json, bool p_allow_objects = false);

	JSON() = default;
};

/// Registers `JSON` in the class database.
void register_json_types();
/// Counterpart of `register_json_types` (the class database owns the records).
void unregister_json_types();
