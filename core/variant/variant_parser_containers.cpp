// Arrays, dictionaries, typed containers, objects and resource references in
// the text value notation.

#include "core/variant/variant_parser.h"
#include "core/variant/variant_parser_internal.h"
#include "core/variant/variant_text_object_hooks.h"

using namespace variant_parser_internal;

namespace {

constexpr const char *NESTING_MESSAGE = "Value nested too deeply";

/// Counts one level of nesting for the lifetime of a container read.
class NestingLevel {
	ParseContext &ctx;

public:
	explicit NestingLevel(ParseContext &p_ctx) :
			ctx(p_ctx) { ctx.depth++; }
	~NestingLevel() { ctx.depth--; }
	bool too_deep() const { return ctx.depth > VariantParser::MAX_NESTING_DEPTH; }
};

Error expect(ParseContext &p_ctx, VariantParser::Token &r_token, VariantParser::TokenType p_type, const char *p_message) {
	next_token(p_ctx, r_token);
	if (r_token.type != p_type) {
		return parse_error(p_ctx, p_message);
	}
	return OK;
}

/// A built-in type, a class name and a script: the element rule of a typed
/// container.
struct ElementType {
	Variant::Type type = Variant::NIL;
	StringName class_name;
	Variant script;
};

/// Resolves the type identifier `r_token`. `r_separator_consumed` is set when
/// reading a resource reference already took the separator that follows.
Error read_element_type(ParseContext &p_ctx, VariantParser::Token &r_token, VariantParser::TokenType p_separator,
		ElementType &r_type, bool &r_separator_consumed) {
	r_separator_consumed = false;
	const String name = token_text(r_token);
	const Variant::Type builtin = Variant::find_type_by_name(name);
	if (builtin != Variant::VARIANT_MAX && builtin != Variant::NIL) {
		r_type.type = builtin;
		return OK;
	}
	if (name == "Resource" || name == "SubResource" || name == "ExtResource") {
		Variant resource;
		const Error err = read_value(p_ctx, r_token, resource);
		if (err == ERR_PARSE_ERROR && name == "Resource" && p_ctx.error_text == "Expected '('" && r_token.type == p_separator) {
			// `Resource` used as a class name rather than a reference.
			p_ctx.error_text = String();
			r_type.type = Variant::OBJECT;
			r_type.class_name = StringName("Resource");
			r_separator_consumed = true;
			return OK;
		}
		if (err) {
			return err;
		}
		StringName base_type;
		const VariantTextObjectHooks &hooks = variant_text_object_hooks();
		if (hooks.script_base_type && hooks.script_base_type(resource, base_type)) {
			r_type.type = Variant::OBJECT;
			r_type.class_name = base_type;
			r_type.script = resource;
		}
		return OK;
	}
	const VariantTextObjectHooks &hooks = variant_text_object_hooks();
	const StringName class_name(name);
	if (hooks.class_exists && hooks.class_exists(class_name)) {
		r_type.type = Variant::OBJECT;
		r_type.class_name = class_name;
	}
	return OK; // An unknown name leaves the container untyped.
}

} // namespace

Error variant_parser_internal::read_array_items(ParseContext &p_ctx, Array &r_array) {
	NestingLevel level(p_ctx);
	if (level.too_deep()) {
		return parse_error(p_ctx, NESTING_MESSAGE);
	}
	VariantParser::Token token;
	bool need_comma = false;
	while (true) {
		if (p_ctx.stream->at_end()) {
			p_ctx.error_text = "Unexpected EOF while parsing array";
			return ERR_FILE_CORRUPT;
		}
		Error err = next_token(p_ctx, token);
		if (err) {
			return err;
		}
		if (token.type == VariantParser::TOKEN_BRACKET_CLOSE) {
			return OK;
		}
		if (need_comma) {
			if (token.type != VariantParser::TOKEN_COMMA) {
				return parse_error(p_ctx, "Expected ','");
			}
			need_comma = false;
			continue;
		}
		Variant element;
		err = read_value(p_ctx, token, element);
		if (err) {
			return err;
		}
		r_array.push_back(element);
		need_comma = true;
	}
}

Error variant_parser_internal::read_dictionary_items(ParseContext &p_ctx, Dictionary &r_dictionary) {
	NestingLevel level(p_ctx);
	if (level.too_deep()) {
		return parse_error(p_ctx, NESTING_MESSAGE);
	}
	VariantParser::Token token;
	bool at_key = true;
	bool need_comma = false;
	Variant key;
	while (true) {
		if (p_ctx.stream->at_end()) {
			p_ctx.error_text = "Unexpected EOF while parsing dictionary";
			return ERR_FILE_CORRUPT;
		}
		Error err = next_token(p_ctx, token);
		if (err) {
			return err;
		}
		if (!at_key) {
			Variant value;
			err = read_value(p_ctx, token, value);
			if (err && err != ERR_FILE_MISSING_DEPENDENCIES) {
				return err;
			}
			r_dictionary[key] = value;
			at_key = true;
			need_comma = true;
			continue;
		}
		if (token.type == VariantParser::TOKEN_BRACE_CLOSE) {
			return OK;
		}
		if (need_comma) {
			if (token.type != VariantParser::TOKEN_COMMA) {
				return parse_error(p_ctx, "Expected '}' or ','");
			}
			need_comma = false;
			continue;
		}
		err = read_value(p_ctx, token, key);
		if (err) {
			return err;
		}
		err = next_token(p_ctx, token);
		if (err) {
			return err;
		}
		if (token.type != VariantParser::TOKEN_COLON) {
			return parse_error(p_ctx, "Expected ':'");
		}
		at_key = false;
	}
}

Error variant_parser_internal::read_typed_dictionary(ParseContext &p_ctx, VariantParser::Token &r_token, Variant &r_value) {
	Error err = expect(p_ctx, r_token, VariantParser::TOKEN_BRACKET_OPEN, "Expected '['");
	if (err) {
		return err;
	}
	ElementType key_type;
	ElementType value_type;
	bool consumed = false;

	next_token(p_ctx, r_token);
	if (r_token.type != VariantParser::TOKEN_IDENTIFIER) {
		return parse_error(p_ctx, "Expected type identifier for key");
	}
	err = read_element_type(p_ctx, r_token, VariantParser::TOKEN_COMMA, key_type, consumed);
	if (err) {
		return err;
	}
	if (!consumed) {
		err = expect(p_ctx, r_token, VariantParser::TOKEN_COMMA, "Expected ',' after key type");
		if (err) {
			return err;
		}
	}
	next_token(p_ctx, r_token);
	if (r_token.type != VariantParser::TOKEN_IDENTIFIER) {
		return parse_error(p_ctx, "Expected type identifier for value");
	}
	err = read_element_type(p_ctx, r_token, VariantParser::TOKEN_BRACKET_CLOSE, value_type, consumed);
	if (err) {
		return err;
	}

	Dictionary typed;
	if (key_type.type != Variant::NIL || value_type.type != Variant::NIL) {
		typed.set_typed(key_type.type, key_type.class_name, key_type.script, value_type.type, value_type.class_name, value_type.script);
	}
	if (!consumed) {
		err = expect(p_ctx, r_token, VariantParser::TOKEN_BRACKET_CLOSE, "Expected ']'");
		if (err) {
			return err;
		}
	}
	err = expect(p_ctx, r_token, VariantParser::TOKEN_PAREN_OPEN, "Expected '('");
	if (err) {
		return err;
	}
	err = expect(p_ctx, r_token, VariantParser::TOKEN_BRACE_OPEN, "Expected '{'");
	if (err) {
		return err;
	}
	Dictionary items;
	err = read_dictionary_items(p_ctx, items);
	if (err) {
		return err;
	}
	err = expect(p_ctx, r_token, VariantParser::TOKEN_PAREN_CLOSE, "Expected ')'");
	if (err) {
		return err;
	}
	typed.assign(items);
	r_value = typed;
	return OK;
}

Error variant_parser_internal::read_typed_array(ParseContext &p_ctx, VariantParser::Token &r_token, Variant &r_value) {
	Error err = expect(p_ctx, r_token, VariantParser::TOKEN_BRACKET_OPEN, "Expected '['");
	if (err) {
		return err;
	}
	next_token(p_ctx, r_token);
	if (r_token.type != VariantParser::TOKEN_IDENTIFIER) {
		return parse_error(p_ctx, "Expected type identifier");
	}
	ElementType element_type;
	bool consumed = false;
	err = read_element_type(p_ctx, r_token, VariantParser::TOKEN_BRACKET_CLOSE, element_type, consumed);
	if (err) {
		return err;
	}
	Array typed;
	if (element_type.type != Variant::NIL) {
		typed.set_typed(element_type.type, element_type.class_name, element_type.script);
	}
	if (!consumed) {
		err = expect(p_ctx, r_token, VariantParser::TOKEN_BRACKET_CLOSE, "Expected ']'");
		if (err) {
			return err;
		}
	}
	err = expect(p_ctx, r_token, VariantParser::TOKEN_PAREN_OPEN, "Expected '('");
	if (err) {
		return err;
	}
	err = expect(p_ctx, r_token, VariantParser::TOKEN_BRACKET_OPEN, "Expected '['");
	if (err) {
		return err;
	}
	Array items;
	err = read_array_items(p_ctx, items);
	if (err) {
		return err;
	}
	err = expect(p_ctx, r_token, VariantParser::TOKEN_PAREN_CLOSE, "Expected ')'");
	if (err) {
		return err;
	}
	typed.assign(items);
	r_value = typed;
	return OK;
}

namespace {

/// Holds a newly made object until the parse hands it over; an object
/// abandoned by a failed parse is released (counted) or discarded (plain).
class PendingObject {
public:
	Variant object;
	bool handed_over = false;

	~PendingObject() {
		if (handed_over || object.get_type() != Variant::OBJECT) {
			return;
		}
		if (!ObjectID(object).is_ref_counted() && variant_text_object_hooks().discard) {
			variant_text_object_hooks().discard(object);
		}
	}
};

} // namespace

Error variant_parser_internal::read_object(ParseContext &p_ctx, VariantParser::Token &r_token, Variant &r_value) {
	if (!p_ctx.allow_objects) {
		return parse_error(p_ctx, "Object() values are not allowed here");
	}
	NestingLevel level(p_ctx);
	if (level.too_deep()) {
		return parse_error(p_ctx, NESTING_MESSAGE);
	}
	Error err = expect(p_ctx, r_token, VariantParser::TOKEN_PAREN_OPEN, "Expected '('");
	if (err) {
		return err;
	}
	next_token(p_ctx, r_token);
	if (r_token.type != VariantParser::TOKEN_IDENTIFIER) {
		return parse_error(p_ctx, "Expected identifier with type of object");
	}
	const String type = token_text(r_token);
	const VariantTextObjectHooks &hooks = variant_text_object_hooks();
	PendingObject pending;
	if (hooks.instantiate) {
		pending.object = hooks.instantiate(StringName(type));
	}
	if (pending.object.get_type() == Variant::NIL) {
		return parse_error(p_ctx, "Can't instantiate Object() of type '" + type + "'");
	}
	err = expect(p_ctx, r_token, VariantParser::TOKEN_COMMA, "Expected ',' after object type");
	if (err) {
		return err;
	}

	bool at_key = true;
	bool need_comma = false;
	String key;
	while (true) {
		if (p_ctx.stream->at_end()) {
			p_ctx.error_text = "Unexpected EOF while parsing Object()";
			return ERR_FILE_CORRUPT;
		}
		if (at_key) {
			err = next_token(p_ctx, r_token);
			if (err) {
				return err;
			}
			if (r_token.type == VariantParser::TOKEN_PAREN_CLOSE) {
				r_value = pending.object;
				pending.handed_over = true;
				return OK;
			}
			if (need_comma) {
				if (r_token.type != VariantParser::TOKEN_COMMA) {
					return parse_error(p_ctx, "Expected ',' or ')'");
				}
				need_comma = false;
				continue;
			}
			if (r_token.type != VariantParser::TOKEN_STRING) {
				return parse_error(p_ctx, "Expected property name as string");
			}
			key = token_text(r_token);
			err = expect(p_ctx, r_token, VariantParser::TOKEN_COLON, "Expected ':'");
			if (err) {
				return err;
			}
			at_key = false;
		} else {
			err = next_token(p_ctx, r_token);
			if (err) {
				return err;
			}
			Variant value;
			err = read_value(p_ctx, r_token, value);
			if (err) {
				return err;
			}
			if (hooks.set_property) {
				hooks.set_property(pending.object, StringName(key), value);
			}
			at_key = true;
			need_comma = true;
		}
	}
}

Error variant_parser_internal::read_resource_reference(ParseContext &p_ctx, VariantParser::Token &r_token, ValueWord p_word, Variant &r_value) {
	Error err = expect(p_ctx, r_token, VariantParser::TOKEN_PAREN_OPEN, "Expected '('");
	if (err) {
		return err;
	}

	VariantParser::ResourceFunc func = nullptr;
	if (p_ctx.callbacks) {
		switch (p_word) {
			case ValueWord::RESOURCE:
				func = p_ctx.callbacks->resource_func;
				break;
			case ValueWord::SUB_RESOURCE:
				func = p_ctx.callbacks->sub_resource_func;
				break;
			default:
				func = p_ctx.callbacks->ext_resource_func;
				break;
		}
	}
	if (func) {
		Variant resource;
		err = func(p_ctx.callbacks->userdata, p_ctx.stream, resource, p_ctx.line, p_ctx.error_text);
		if (p_word == ValueWord::EXT_RESOURCE && (err == ERR_FILE_NOT_FOUND || err == ERR_FILE_CANT_OPEN || err == ERR_CANT_OPEN)) {
			err = OK; // A missing external file does not stop the parse.
		}
		// What the callback stored is kept even on failure: a dictionary
		// entry whose dependencies are missing still gets it.
		r_value = resource;
		return err;
	}

	if (!p_ctx.allow_objects) {
		return parse_error(p_ctx, "Resource references are not allowed here");
	}

	// The inline form: a unique-id text and a path, in either order, either
	// one optional.
	String uid_text;
	String path;
	bool first = true;
	while (true) {
		next_token(p_ctx, r_token);
		if (r_token.type != VariantParser::TOKEN_STRING) {
			return parse_error(p_ctx, first ? "Expected string as argument for Resource()" : "Expected string in Resource reference");
		}
		const String &text = token_text(r_token);
		if (text.begins_with("uid://")) {
			if (!uid_text.is_empty()) {
				return parse_error(p_ctx, "Two uid:// paths in one Resource reference");
			}
			uid_text = text;
		} else {
			if (!path.is_empty()) {
				return parse_error(p_ctx, "Two non-uid paths in one Resource reference");
			}
			path = text;
		}
		next_token(p_ctx, r_token);
		if (!first || r_token.type != VariantParser::TOKEN_COMMA) {
			break;
		}
		first = false;
	}

	const VariantTextObjectHooks &hooks = variant_text_object_hooks();
	Variant resource;
	if (!uid_text.is_empty() && hooks.uid_text_to_path && hooks.load_resource) {
		const String uid_path = hooks.uid_text_to_path(uid_text);
		if (!uid_path.is_empty()) {
			resource = hooks.load_resource(uid_path);
		}
	}
	if (resource.get_type() == Variant::NIL && !path.is_empty() && hooks.load_resource) {
		resource = hooks.load_resource(path);
	}
	if (resource.get_type() == Variant::NIL) {
		return parse_error(p_ctx, "Can't load resource at path: " + path + " with uid: " + uid_text);
	}
	if (r_token.type != VariantParser::TOKEN_PAREN_CLOSE) {
		return parse_error(p_ctx, "Expected ')'");
	}
	r_value = resource;
	return OK;
}

// The public entry points start a fresh context.

Error VariantParser::read_array_items(Array &r_array, Stream *p_stream, int &r_line, String &r_err_str,
		ResourceCallbacks *p_callbacks, bool p_allow_objects) {
	ParseContext ctx{ p_stream, r_line, r_err_str, p_callbacks, p_allow_objects };
	return variant_parser_internal::read_array_items(ctx, r_array);
}

Error VariantParser::read_dictionary_items(Dictionary &r_dictionary, Stream *p_stream, int &r_line, String &r_err_str,
		ResourceCallbacks *p_callbacks, bool p_allow_objects) {
	ParseContext ctx{ p_stream, r_line, r_err_str, p_callbacks, p_allow_objects };
	return variant_parser_internal::read_dictionary_items(ctx, r_dictionary);
}
