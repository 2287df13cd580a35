// Bracketed tags and "name = value" lines: the line structure of text scenes
// and resources, configuration files and the project settings file.

#include "core/variant/variant_parser.h"
#include "core/variant/variant_parser_internal.h"

using namespace variant_parser_internal;

namespace {

/// The raw text of a simple tag after its "[", up to the "]" that is not
/// preceded by a backslash, trimmed of blanks and control characters.
Error read_simple_tag(VariantParser::Stream *p_stream, int &r_line, String &r_err_str, VariantParser::Tag &r_tag) {
	TextBuffer text;
	bool escaping = false;
	while (true) {
		const char32_t c = p_stream->next_char();
		if (p_stream->at_end()) {
			r_err_str = "Unexpected EOF while parsing simple tag";
			return ERR_PARSE_ERROR;
		}
		if (c == ']' && !escaping) {
			break;
		}
		if (c == '\n') {
			r_line++;
		}
		escaping = c == '\\';
		text.push_back(c);
	}
	const String name = p_stream->yields_utf8_bytes() ? text.decode_utf8() : text.as_string();
	// Strip characters up to 32 at both ends (`String::strip_edges` keeps
	// some control characters, so this is done here).
	const char32_t *chars = name.get_data();
	int begin = 0;
	int end = name.length();
	while (begin < end && chars[begin] <= 32) {
		begin++;
	}
	while (end > begin && chars[end - 1] <= 32) {
		end--;
	}
	r_tag.name = name.substr(begin, end - begin);
	return OK;
}

} // namespace

Error VariantParser::read_tag_body(Token &r_token, Stream *p_stream, int &r_line, String &r_err_str, Tag &r_tag,
		ResourceCallbacks *p_callbacks, bool p_simple, bool p_allow_objects) {
	r_tag.fields.clear();
	if (r_token.type != TOKEN_BRACKET_OPEN) {
		r_err_str = "Expected '['";
		return ERR_PARSE_ERROR;
	}
	if (p_simple) {
		r_tag.name = String();
		return read_simple_tag(p_stream, r_line, r_err_str, r_tag);
	}

	ParseContext ctx{ p_stream, r_line, r_err_str, p_callbacks, p_allow_objects };
	next_token(ctx, r_token);
	if (r_token.type != TOKEN_IDENTIFIER) {
		r_err_str = "Expected identifier (tag name)";
		return ERR_PARSE_ERROR;
	}
	r_tag.name = token_text(r_token);
	bool in_tag_name = true;
	while (true) {
		if (p_stream->at_end()) {
			r_err_str = "Unexpected EOF while parsing tag '" + r_tag.name + "'";
			return ERR_FILE_CORRUPT;
		}
		// A tokenizer error fails the tests below, whose message then
		// replaces the tokenizer's.
		next_token(ctx, r_token);
		if (r_token.type == TOKEN_EOF) {
			// The stream only notices its end when a read comes up empty, so
			// a tag cut off right after a string reaches here.
			r_err_str = "Unexpected EOF while parsing tag '" + r_tag.name + "'";
			return ERR_FILE_CORRUPT;
		}
		if (r_token.type == TOKEN_BRACKET_CLOSE) {
			return OK;
		}
		if (in_tag_name && (r_token.type == TOKEN_PERIOD || r_token.type == TOKEN_COLON)) {
			r_tag.name += r_token.type == TOKEN_PERIOD ? U'.' : U':';
			next_token(ctx, r_token);
			if (r_token.type != TOKEN_IDENTIFIER) {
				r_err_str = "Expected identifier";
				return ERR_PARSE_ERROR;
			}
			r_tag.name += token_text(r_token);
			continue;
		}
		if (r_token.type != TOKEN_IDENTIFIER) {
			r_err_str = "Expected identifier";
			return ERR_PARSE_ERROR;
		}
		const String field = token_text(r_token);
		next_token(ctx, r_token);
		if (r_token.type != TOKEN_EQUAL) {
			r_err_str = "Expected '=' after identifier";
			return ERR_PARSE_ERROR;
		}
		next_token(ctx, r_token);
		Variant value;
		const Error err = variant_parser_internal::read_value(ctx, r_token, value);
		if (err) {
			return err;
		}
		r_tag.fields[field] = value;
		in_tag_name = false;
	}
}

Error VariantParser::read_tag(Stream *p_stream, int &r_line, String &r_err_str, Tag &r_tag,
		ResourceCallbacks *p_callbacks, bool p_simple, bool p_allow_objects) {
	Token token;
	read_token(p_stream, token, r_line, r_err_str);
	if (token.type == TOKEN_EOF) {
		return ERR_FILE_EOF;
	}
	if (token.type != TOKEN_BRACKET_OPEN) {
		r_err_str = "Expected '['";
		return ERR_PARSE_ERROR;
	}
	return read_tag_body(token, p_stream, r_line, r_err_str, r_tag, p_callbacks, p_simple, p_allow_objects);
}

Error VariantParser::read_tag_or_assignment(Stream *p_stream, int &r_line, String &r_err_str, Tag &r_tag, String &r_assign,
		Variant &r_value, ResourceCallbacks *p_callbacks, bool p_simple, bool p_allow_objects) {
	r_assign = String();
	// The key is the last quoted text, if any, followed by the unquoted
	// characters after it. From a UTF-8 stream the unquoted characters are
	// bytes, decoded once the key is complete.
	String quoted;
	TextBuffer raw;
	while (true) {
		char32_t c;
		if (p_stream->pushback != 0) {
			c = p_stream->pushback;
			p_stream->pushback = 0;
		} else {
			c = p_stream->next_char();
			if (p_stream->at_end()) {
				return ERR_FILE_EOF;
			}
		}

		if (c == ';') {
			while (true) {
				const char32_t comment = p_stream->next_char();
				if (p_stream->at_end()) {
					return ERR_FILE_EOF;
				}
				if (comment == '\n') {
					r_line++;
					break;
				}
			}
			continue;
		}
		if (c == '[' && quoted.is_empty() && raw.size() == 0) {
			p_stream->pushback = '[';
			return read_tag(p_stream, r_line, r_err_str, r_tag, p_callbacks, p_simple, p_allow_objects);
		}
		if (c <= 32) {
			if (c == '\n') {
				r_line++;
			}
			continue;
		}
		if (c == '"') {
			p_stream->pushback = '"';
			Token token;
			const Error err = read_token(p_stream, token, r_line, r_err_str);
			if (err) {
				return err;
			}
			if (token.type != TOKEN_STRING) {
				r_err_str = "Error reading quoted string";
				return ERR_INVALID_DATA;
			}
			quoted = token_text(token);
			raw.clear();
			continue;
		}
		if (c == '=') {
			break;
		}
		raw.push_back(c);
	}

	r_assign = quoted + (p_stream->yields_utf8_bytes() ? raw.decode_utf8() : raw.as_string());
	Token token;
	// A token that could not be read reaches the value reader as an error
	// token, which it rejects with its own message.
	read_token(p_stream, token, r_line, r_err_str);
	ParseContext ctx{ p_stream, r_line, r_err_str, p_callbacks, p_allow_objects };
	return variant_parser_internal::read_value(ctx, token, r_value);
}
