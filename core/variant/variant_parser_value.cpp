// The value grammar of the text value notation: literals, keywords and the
// constructor forms of the built-in types. Containers, objects and resource
// references are in variant_parser_containers.cpp.

#include "core/variant/variant_parser.h"
#include "core/variant/variant_parser_internal.h"

#include <cmath>
#include <limits>

using namespace variant_parser_internal;

namespace {

/// Reads a number list of `E` and checks its length against `p_count`.
template <class E>
Error read_fixed_list(ParseContext &p_ctx, Vector<E> &r_values, int p_count) {
	const Error err = VariantParser::read_number_list(p_ctx.stream, r_values, p_ctx.line, p_ctx.error_text);
	if (err) {
		return err;
	}
	if (r_values.size() != p_count) {
		return parse_error(p_ctx, "Expected " + String::num_int64(p_count) + " arguments for constructor");
	}
	return OK;
}

Variant build_math(ValueWord p_word, const float *f, const int32_t *n) {
	switch (p_word) {
		case ValueWord::VECTOR2:
			return Vector2(f[0], f[1]);
		case ValueWord::VECTOR2I:
			return Vector2i(n[0], n[1]);
		case ValueWord::RECT2:
			return Rect2(f[0], f[1], f[2], f[3]);
		case ValueWord::RECT2I:
			return Rect2i(n[0], n[1], n[2], n[3]);
		case ValueWord::VECTOR3:
			return Vector3(f[0], f[1], f[2]);
		case ValueWord::VECTOR3I:
			return Vector3i(n[0], n[1], n[2]);
		case ValueWord::VECTOR4:
			return Vector4(f[0], f[1], f[2], f[3]);
		case ValueWord::VECTOR4I:
			return Vector4i(n[0], n[1], n[2], n[3]);
		case ValueWord::TRANSFORM2D: {
			Transform2D t;
			t.columns[0] = Vector2(f[0], f[1]);
			t.columns[1] = Vector2(f[2], f[3]);
			t.columns[2] = Vector2(f[4], f[5]);
			return t;
		}
		case ValueWord::PLANE:
			return Plane(f[0], f[1], f[2], f[3]);
		case ValueWord::QUATERNION:
			return Quaternion(f[0], f[1], f[2], f[3]);
		case ValueWord::AABB:
			return ::AABB(Vector3(f[0], f[1], f[2]), Vector3(f[3], f[4], f[5]));
		case ValueWord::BASIS: {
			Basis b;
			for (int i = 0; i < 3; i++) {
				b.rows[i] = Vector3(f[i * 3 + 0], f[i * 3 + 1], f[i * 3 + 2]);
			}
			return b;
		}
		case ValueWord::TRANSFORM3D: {
			Transform3D t;
			for (int i = 0; i < 3; i++) {
				t.basis.rows[i] = Vector3(f[i * 3 + 0], f[i * 3 + 1], f[i * 3 + 2]);
			}
			t.origin = Vector3(f[9], f[10], f[11]);
			return t;
		}
		case ValueWord::PROJECTION: {
			Projection p;
			for (int i = 0; i < 4; i++) {
				p.columns[i] = Vector4(f[i * 4 + 0], f[i * 4 + 1], f[i * 4 + 2], f[i * 4 + 3]);
			}
			return p;
		}
		case ValueWord::COLOR:
			return Color(f[0], f[1], f[2], f[3]);
		default:
			return Variant();
	}
}

Error read_math_constructor(ParseContext &p_ctx, const ValueWordInfo &p_info, Variant &r_value) {
	if (p_info.integer) {
		Vector<int32_t> values;
		const Error err = read_fixed_list(p_ctx, values, p_info.count);
		if (err) {
			return err;
		}
		r_value = build_math(p_info.word, nullptr, values.ptr());
	} else {
		Vector<float> values;
		const Error err = read_fixed_list(p_ctx, values, p_info.count);
		if (err) {
			return err;
		}
		r_value = build_math(p_info.word, values.ptr(), nullptr);
	}
	return OK;
}

/// Groups of `N` floats made into elements; numbers after the last whole
/// group are dropped.
template <class T, int N>
Vector<T> group_floats(const Vector<float> &p_values) {
	Vector<T> result;
	const int64_t count = p_values.size() / N;
	result.resize(count);
	T *w = result.ptrw();
	const float *r = p_values.ptr();
	for (int64_t i = 0; i < count; i++) {
		if constexpr (N == 2) {
			w[i] = T(r[i * 2], r[i * 2 + 1]);
		} else if constexpr (N == 3) {
			w[i] = T(r[i * 3], r[i * 3 + 1], r[i * 3 + 2]);
		} else {
			w[i] = T(r[i * 4], r[i * 4 + 1], r[i * 4 + 2], r[i * 4 + 3]);
		}
	}
	return result;
}

Error read_string_list(ParseContext &p_ctx, Vector<String> &r_values) {
	VariantParser::Token token;
	next_token(p_ctx, token);
	if (token.type != VariantParser::TOKEN_PAREN_OPEN) {
		return parse_error(p_ctx, "Expected '('");
	}
	while (true) {
		next_token(p_ctx, token);
		if (token.type == VariantParser::TOKEN_PAREN_CLOSE) {
			return OK;
		}
		if (token.type != VariantParser::TOKEN_STRING) {
			return parse_error(p_ctx, "Expected string");
		}
		r_values.push_back(token_text(token));
		next_token(p_ctx, token);
		if (token.type == VariantParser::TOKEN_PAREN_CLOSE) {
			return OK;
		}
		if (token.type != VariantParser::TOKEN_COMMA) {
			return parse_error(p_ctx, "Expected ',' or ')'");
		}
	}
}

Error read_packed_array(ParseContext &p_ctx, ValueWord p_word, Variant &r_value) {
	VariantParser::Stream *s = p_ctx.stream;
	Error err = OK;
	switch (p_word) {
		case ValueWord::PACKED_BYTE_ARRAY: {
			Vector<uint8_t> values;
			err = VariantParser::read_byte_list(s, values, p_ctx.line, p_ctx.error_text);
			if (!err) {
				r_value = values;
			}
		} break;
		case ValueWord::PACKED_INT32_ARRAY: {
			Vector<int32_t> values;
			err = VariantParser::read_number_list(s, values, p_ctx.line, p_ctx.error_text);
			if (!err) {
				r_value = values;
			}
		} break;
		case ValueWord::PACKED_INT64_ARRAY: {
			Vector<int64_t> values;
			err = VariantParser::read_number_list(s, values, p_ctx.line, p_ctx.error_text);
			if (!err) {
				r_value = values;
			}
		} break;
		case ValueWord::PACKED_FLOAT32_ARRAY: {
			Vector<float> values;
			err = VariantParser::read_number_list(s, values, p_ctx.line, p_ctx.error_text);
			if (!err) {
				r_value = values;
			}
		} break;
		case ValueWord::PACKED_FLOAT64_ARRAY: {
			Vector<double> values;
			err = VariantParser::read_number_list(s, values, p_ctx.line, p_ctx.error_text);
			if (!err) {
				r_value = values;
			}
		} break;
		case ValueWord::PACKED_STRING_ARRAY: {
			Vector<String> values;
			err = read_string_list(p_ctx, values);
			if (!err) {
				r_value = values;
			}
		} break;
		default: {
			Vector<float> values;
			err = VariantParser::read_number_list(s, values, p_ctx.line, p_ctx.error_text);
			if (err) {
				break;
			}
			if (p_word == ValueWord::PACKED_VECTOR2_ARRAY) {
				r_value = group_floats<Vector2, 2>(values);
			} else if (p_word == ValueWord::PACKED_VECTOR3_ARRAY) {
				r_value = group_floats<Vector3, 3>(values);
			} else if (p_word == ValueWord::PACKED_VECTOR4_ARRAY) {
				r_value = group_floats<Vector4, 4>(values);
			} else {
				r_value = group_floats<Color, 4>(values);
			}
		} break;
	}
	return err;
}

Error expect(ParseContext &p_ctx, VariantParser::Token &r_token, VariantParser::TokenType p_type, const char *p_message) {
	next_token(p_ctx, r_token);
	if (r_token.type != p_type) {
		return parse_error(p_ctx, p_message);
	}
	return OK;
}

Error read_builtin_call(ParseContext &p_ctx, VariantParser::Token &r_token, ValueWord p_word, Variant &r_value) {
	Error err = expect(p_ctx, r_token, VariantParser::TOKEN_PAREN_OPEN, "Expected '('");
	if (err) {
		return err;
	}
	switch (p_word) {
		case ValueWord::NODE_PATH: {
			next_token(p_ctx, r_token);
			if (r_token.type != VariantParser::TOKEN_STRING) {
				return parse_error(p_ctx, "Expected string as argument for NodePath()");
			}
			const NodePath path(token_text(r_token));
			err = expect(p_ctx, r_token, VariantParser::TOKEN_PAREN_CLOSE, "Expected ')'");
			if (!err) {
				r_value = path;
			}
			return err;
		}
		case ValueWord::RID: {
			next_token(p_ctx, r_token);
			if (r_token.type == VariantParser::TOKEN_PAREN_CLOSE) {
				r_value = ::RID();
				return OK;
			}
			if (r_token.type != VariantParser::TOKEN_NUMBER) {
				return parse_error(p_ctx, "Expected number as argument or ')'");
			}
			const ::RID rid = ::RID::from_uint64(uint64_t(r_token.value));
			err = expect(p_ctx, r_token, VariantParser::TOKEN_PAREN_CLOSE, "Expected ')'");
			if (!err) {
				r_value = rid;
			}
			return err;
		}
		case ValueWord::SIGNAL:
		case ValueWord::CALLABLE: {
			err = expect(p_ctx, r_token, VariantParser::TOKEN_PAREN_CLOSE, "Expected ')'");
			if (!err) {
				r_value = p_word == ValueWord::SIGNAL ? Variant(Signal()) : Variant(Callable());
			}
			return err;
		}
		default:
			return ERR_BUG;
	}
}

Error read_identifier_value(ParseContext &p_ctx, VariantParser::Token &r_token, Variant &r_value) {
	const String &id = token_text(r_token);
	const ValueWordInfo *info = find_value_word(id);
	if (!info) {
		return parse_error(p_ctx, "Unexpected identifier '" + id + "'");
	}
	switch (info->word) {
		case ValueWord::TRUE_WORD:
			r_value = true;
			return OK;
		case ValueWord::FALSE_WORD:
			r_value = false;
			return OK;
		case ValueWord::NULL_WORD:
			r_value = Variant();
			return OK;
		case ValueWord::INF:
			r_value = std::numeric_limits<double>::infinity();
			return OK;
		case ValueWord::NEG_INF:
			r_value = -std::numeric_limits<double>::infinity();
			return OK;
		case ValueWord::NAN_WORD:
			r_value = std::numeric_limits<double>::quiet_NaN();
			return OK;
		case ValueWord::NODE_PATH:
		case ValueWord::RID:
		case ValueWord::SIGNAL:
		case ValueWord::CALLABLE:
			return read_builtin_call(p_ctx, r_token, info->word, r_value);
		case ValueWord::OBJECT:
			return read_object(p_ctx, r_token, r_value);
		case ValueWord::RESOURCE:
		case ValueWord::SUB_RESOURCE:
		case ValueWord::EXT_RESOURCE:
			return read_resource_reference(p_ctx, r_token, info->word, r_value);
		case ValueWord::DICTIONARY:
			return read_typed_dictionary(p_ctx, r_token, r_value);
		case ValueWord::ARRAY:
			return read_typed_array(p_ctx, r_token, r_value);
		default:
			break;
	}
	if (info->count > 0) {
		return read_math_constructor(p_ctx, *info, r_value);
	}
	return read_packed_array(p_ctx, info->word, r_value);
}

} // namespace

Error variant_parser_internal::read_value(ParseContext &p_ctx, VariantParser::Token &r_token, Variant &r_value) {
	switch (r_token.type) {
		case VariantParser::TOKEN_BRACE_OPEN: {
			Dictionary d;
			const Error err = read_dictionary_items(p_ctx, d);
			if (!err) {
				r_value = d;
			}
			return err;
		}
		case VariantParser::TOKEN_BRACKET_OPEN: {
			Array a;
			const Error err = read_array_items(p_ctx, a);
			if (!err) {
				r_value = a;
			}
			return err;
		}
		case VariantParser::TOKEN_STRING:
		case VariantParser::TOKEN_STRING_NAME:
		case VariantParser::TOKEN_NUMBER:
		case VariantParser::TOKEN_COLOR:
			r_value = r_token.value;
			return OK;
		case VariantParser::TOKEN_IDENTIFIER:
			return read_identifier_value(p_ctx, r_token, r_value);
		default:
			return parse_error(p_ctx, String("Expected value, got '") + VariantParser::token_names[r_token.type] + "'");
	}
}

Error VariantParser::read_value(Token &r_token, Variant &r_value, Stream *p_stream, int &r_line, String &r_err_str,
		ResourceCallbacks *p_callbacks, bool p_allow_objects) {
	ParseContext ctx{ p_stream, r_line, r_err_str, p_callbacks, p_allow_objects };
	return variant_parser_internal::read_value(ctx, r_token, r_value);
}
