// The writer of the text value notation.

#include "core/error/error_macros.h"
#include "core/templates/sort_array.h"
#include "core/variant/variant_parser.h"
#include "core/variant/variant_text_object_hooks.h"
#include "core/variant/variant_traits.h"

#include <mbedtls/base64.h>

#include <cmath>

namespace {

constexpr int MAX_WRITE_RECURSION = 100;

void report(const char *p_message) {
	report_error("write", __FILE__, __LINE__, p_message);
}

/// `String::c_escape`, except that the bell and vertical tab characters are
/// written as \u escapes: the reader knows no "\a" or "\v" and would read
/// them back as the letters.
String escape_text(const String &p_text) {
	const String escaped = p_text.c_escape();
	if (escaped.find("\\a") < 0 && escaped.find("\\v") < 0) {
		return escaped;
	}
	String result;
	const char32_t *c = p_text.get_data();
	for (int i = 0; i < p_text.length(); i++) {
		if (c[i] == 7) {
			result += "\\u0007";
		} else if (c[i] == 11) {
			result += "\\u000b";
		} else {
			String one;
			one.append_utf32(Span<char32_t>(&c[i], 1));
			result += one.c_escape();
		}
	}
	return result;
}

/// A String value: only backslashes and double quotes are escaped, line
/// breaks stay as they are.
void write_quoted(String &r_out, const String &p_text) {
	r_out += "\"";
	r_out += p_text.c_escape_quotes();
	r_out += "\"";
}

/// Single-precision components separated by ", ".
void write_components(String &r_out, const float *p_values, int p_count, bool p_compat) {
	for (int i = 0; i < p_count; i++) {
		if (i > 0) {
			r_out += ", ";
		}
		r_out += VariantWriter::float_text(p_compat, p_values[i]);
	}
}

void write_int_components(String &r_out, const int32_t *p_values, int p_count) {
	for (int i = 0; i < p_count; i++) {
		if (i > 0) {
			r_out += ", ";
		}
		r_out += String::num_int64(p_values[i]);
	}
}

/// The components of every element, flattened.
template <class T, int N>
void write_vector_components(String &r_out, const Vector<T> &p_values, bool p_compat) {
	for (int64_t i = 0; i < p_values.size(); i++) {
		for (int j = 0; j < N; j++) {
			if (i > 0 || j > 0) {
				r_out += ", ";
			}
			r_out += VariantWriter::float_text(p_compat, p_values[i][j]);
		}
	}
}

template <int N>
void write_math(String &r_out, const char *p_name, const float (&p_values)[N], bool p_compat) {
	r_out += p_name;
	r_out += "(";
	write_components(r_out, p_values, N, p_compat);
	r_out += ")";
}

template <int N>
void write_int_math(String &r_out, const char *p_name, const int32_t (&p_values)[N]) {
	r_out += p_name;
	r_out += "(";
	write_int_components(r_out, p_values, N);
	r_out += ")";
}

/// The float rule: single-precision digits when the value survives a round
/// trip through single precision, else double-precision digits; ".0" is
/// appended when the text would otherwise read back as an integer.
void write_float_value(String &r_out, double p_value, bool p_compat) {
	const float narrowed = float(p_value);
	String text = double(narrowed) == p_value ? VariantWriter::float_text(p_compat, narrowed) : VariantWriter::double_text(p_compat, p_value);
	if (text != "inf" && text != "-inf" && text != "nan" && text.find(".") < 0 && text.find("e") < 0 && text.find("E") < 0) {
		text += ".0";
	}
	r_out += text;
}

/// The text of a resource: the encoder's answer, else an inline reference
/// when the resource lives in a resource file. Empty when neither applies.
String resource_text(const Variant &p_resource, Object *p_object, VariantWriter::EncodeResourceFunc p_encode, void *p_userdata) {
	String text;
	if (p_encode) {
		text = p_encode(p_userdata, p_resource);
	}
	const VariantTextObjectHooks &hooks = variant_text_object_hooks();
	if (text.is_empty() && hooks.resource_path) {
		const String path = hooks.resource_path(p_object);
		if (path.is_resource_file()) {
			text = VariantWriter::resource_reference_text(path);
		}
	}
	return text;
}

/// The type text of a typed container's element rule.
String element_type_text(uint32_t p_type, const StringName &p_class_name, const Variant &p_script, bool p_nil_is_variant,
		VariantWriter::EncodeResourceFunc p_encode, void *p_userdata, const char *p_script_failure) {
	Object *script = p_script.get_type() == Variant::OBJECT ? p_script.get_validated_object() : nullptr;
	if (script) {
		const String text = resource_text(p_script, script, p_encode, p_userdata);
		if (!text.is_empty()) {
			return text;
		}
		report(p_script_failure);
		return String(p_class_name);
	}
	if (!String(p_class_name).is_empty()) {
		return String(p_class_name);
	}
	if (p_type == Variant::NIL && p_nil_is_variant) {
		return "Variant";
	}
	return Variant::get_type_name(Variant::Type(p_type));
}

template <class T>
const Vector<T> &packed(const Variant &p_value) {
	return VariantTraits<Vector<T>>::get(p_value);
}

} // namespace

String VariantWriter::float_text(bool p_compat, float p_value) {
	if (p_value == 0.0f) {
		return "0";
	}
	if (p_compat && std::isinf(p_value) && p_value < 0.0f) {
		return "inf_neg";
	}
	return String::num_scientific(p_value);
}

String VariantWriter::double_text(bool p_compat, double p_value) {
	if (p_value == 0.0) {
		return "0";
	}
	if (p_compat && std::isinf(p_value) && p_value < 0.0) {
		return "inf_neg";
	}
	return String::num_scientific(p_value);
}

String VariantWriter::resource_reference_text(const String &p_path) {
	const VariantTextObjectHooks &hooks = variant_text_object_hooks();
	String uid_text;
	if (hooks.uid_text_for_path) {
		String resolved;
		const String uid_path = hooks.uid_text_to_path ? hooks.uid_text_to_path(p_path) : String();
		if (!uid_path.is_empty()) {
			resolved = uid_path;
		} else if (p_path.is_absolute_path()) {
			resolved = hooks.localize_path ? hooks.localize_path(p_path) : p_path;
		} else {
			resolved = ("res://" + p_path).simplify_path();
		}
		uid_text = hooks.uid_text_for_path(resolved);
	}
	if (!uid_text.is_empty()) {
		return "Resource(\"" + uid_text + "\", \"" + p_path.c_escape_quotes() + "\")";
	}
	return "Resource(\"" + p_path.c_escape_quotes() + "\")";
}

String VariantWriter::write_to_string(const Variant &p_value, EncodeResourceFunc p_encode_resource, void *p_encode_userdata, bool p_compat) {
	String out;
	write(p_value, out, p_encode_resource, p_encode_userdata, 0, p_compat);
	return out;
}

void VariantWriter::write(const Variant &p_value, String &r_out, EncodeResourceFunc p_encode_resource, void *p_encode_userdata,
		int p_recursion_count, bool p_compat) {
	switch (p_value.get_type()) {
		case Variant::NIL:
			r_out += "null";
			break;
		case Variant::BOOL:
			r_out += bool(p_value) ? "true" : "false";
			break;
		case Variant::INT:
			r_out += String::num_int64(int64_t(p_value));
			break;
		case Variant::FLOAT:
			write_float_value(r_out, double(p_value), p_compat);
			break;
		case Variant::STRING:
			write_quoted(r_out, VariantTraits<String>::get(p_value));
			break;
		case Variant::VECTOR2: {
			const Vector2 v = p_value;
			write_math(r_out, "Vector2", { v.x, v.y }, p_compat);
		} break;
		case Variant::VECTOR2I: {
			const Vector2i v = p_value;
			write_int_math(r_out, "Vector2i", { v.x, v.y });
		} break;
		case Variant::RECT2: {
			const Rect2 r = p_value;
			write_math(r_out, "Rect2", { r.position.x, r.position.y, r.size.x, r.size.y }, p_compat);
		} break;
		case Variant::RECT2I: {
			const Rect2i r = p_value;
			write_int_math(r_out, "Rect2i", { r.position.x, r.position.y, r.size.x, r.size.y });
		} break;
		case Variant::VECTOR3: {
			const Vector3 v = p_value;
			write_math(r_out, "Vector3", { v.x, v.y, v.z }, p_compat);
		} break;
		case Variant::VECTOR3I: {
			const Vector3i v = p_value;
			write_int_math(r_out, "Vector3i", { v.x, v.y, v.z });
		} break;
		case Variant::TRANSFORM2D: {
			const Transform2D t = p_value;
			write_math(r_out, "Transform2D", { t.columns[0].x, t.columns[0].y, t.columns[1].x, t.columns[1].y, t.columns[2].x, t.columns[2].y }, p_compat);
		} break;
		case Variant::VECTOR4: {
			const Vector4 v = p_value;
			write_math(r_out, "Vector4", { v.x, v.y, v.z, v.w }, p_compat);
		} break;
		case Variant::VECTOR4I: {
			const Vector4i v = p_value;
			write_int_math(r_out, "Vector4i", { v.x, v.y, v.z, v.w });
		} break;
		case Variant::PLANE: {
			const Plane p = p_value;
			write_math(r_out, "Plane", { p.normal.x, p.normal.y, p.normal.z, p.d }, p_compat);
		} break;
		case Variant::QUATERNION: {
			const Quaternion q = p_value;
			write_math(r_out, "Quaternion", { q.x, q.y, q.z, q.w }, p_compat);
		} break;
		case Variant::AABB: {
			const ::AABB b = p_value;
			write_math(r_out, "AABB", { b.position.x, b.position.y, b.position.z, b.size.x, b.size.y, b.size.z }, p_compat);
		} break;
		case Variant::BASIS: {
			const Basis b = p_value;
			write_math(r_out, "Basis", { b.rows[0].x, b.rows[0].y, b.rows[0].z, b.rows[1].x, b.rows[1].y, b.rows[1].z, b.rows[2].x, b.rows[2].y, b.rows[2].z }, p_compat);
		} break;
		case Variant::TRANSFORM3D: {
			const Transform3D t = p_value;
			const Basis &b = t.basis;
			write_math(r_out, "Transform3D", { b.rows[0].x, b.rows[0].y, b.rows[0].z, b.rows[1].x, b.rows[1].y, b.rows[1].z, b.rows[2].x, b.rows[2].y, b.rows[2].z, t.origin.x, t.origin.y, t.origin.z }, p_compat);
		} break;
		case Variant::PROJECTION: {
			const Projection p = p_value;
			float values[16];
			for (int i = 0; i < 4; i++) {
				values[i * 4 + 0] = p.columns[i].x;
				values[i * 4 + 1] = p.columns[i].y;
				values[i * 4 + 2] = p.columns[i].z;
				values[i * 4 + 3] = p.columns[i].w;
			}
			write_math(r_out, "Projection", values, p_compat);
		} break;
		case Variant::COLOR: {
			const Color c = p_value;
			write_math(r_out, "Color", { c.r, c.g, c.b, c.a }, p_compat);
		} break;
		case Variant::STRING_NAME:
			r_out += "&\"";
			r_out += escape_text(String(StringName(p_value)));
			r_out += "\"";
			break;
		case Variant::NODE_PATH:
			r_out += "NodePath(\"";
			r_out += escape_text(String(NodePath(p_value)));
			r_out += "\")";
			break;
		case Variant::RID: {
			const ::RID rid = p_value;
			if (rid.get_id() == 0) {
				r_out += "RID()";
			} else {
				r_out += "RID(" + String::num_int64(int64_t(rid.get_id())) + ")";
			}
		} break;
		case Variant::OBJECT: {
			if (p_recursion_count > MAX_WRITE_RECURSION) {
				report("Max recursion reached");
				r_out += "null";
				break;
			}
			Object *object = p_value.get_validated_object();
			if (!object) {
				r_out += "null";
				break;
			}
			const VariantTextObjectHooks &hooks = variant_text_object_hooks();
			if (hooks.is_resource && hooks.is_resource(object)) {
				const String text = resource_text(p_value, object, p_encode_resource, p_encode_userdata);
				if (!text.is_empty()) {
					r_out += text;
					break;
				}
			}
			r_out += "Object(";
			r_out += hooks.get_class_name ? String(hooks.get_class_name(object)) : String();
			r_out += ",";
			Vector<StringName> names;
			if (hooks.get_stored_property_names) {
				hooks.get_stored_property_names(object, names);
			}
			for (int64_t i = 0; i < names.size(); i++) {
				if (i > 0) {
					r_out += ",";
				}
				r_out += "\"" + String(names[i]) + "\":";
				const Variant property = hooks.get_property ? hooks.get_property(object, names[i]) : Variant();
				write(property, r_out, p_encode_resource, p_encode_userdata, p_recursion_count + 1, p_compat);
			}
			r_out += ")\n";
		} break;
		case Variant::CALLABLE:
			r_out += "Callable()";
			break;
		case Variant::SIGNAL:
			r_out += "Signal()";
			break;
		case Variant::DICTIONARY: {
			const Dictionary dict = p_value;
			const bool typed = dict.is_typed();
			if (typed) {
				r_out += "Dictionary[";
				r_out += element_type_text(dict.get_typed_key_builtin(), dict.get_typed_key_class_name(), dict.get_typed_key_script(), true,
						p_encode_resource, p_encode_userdata, "Failed to encode a path to a custom script for a dictionary key type.");
				r_out += ", ";
				r_out += element_type_text(dict.get_typed_value_builtin(), dict.get_typed_value_class_name(), dict.get_typed_value_script(), true,
						p_encode_resource, p_encode_userdata, "Failed to encode a path to a custom script for a dictionary value type.");
				r_out += "](";
			}
			if (p_recursion_count > MAX_WRITE_RECURSION) {
				report("Max recursion reached");
				r_out += "{}";
			} else {
				const Array key_array = dict.keys();
				Vector<Variant> keys;
				keys.resize(key_array.size());
				for (int64_t i = 0; i < key_array.size(); i++) {
					keys.write[i] = key_array[i];
				}
				SortArray<Variant, VariantKeyOrder> sorter;
				sorter.sort(keys.ptrw(), keys.size());
				if (keys.is_empty()) {
					r_out += "{}";
				} else {
					r_out += "{\n";
					for (int64_t i = 0; i < keys.size(); i++) {
						write(keys[i], r_out, p_encode_resource, p_encode_userdata, p_recursion_count + 1, p_compat);
						r_out += ": ";
						write(dict[keys[i]], r_out, p_encode_resource, p_encode_userdata, p_recursion_count + 1, p_compat);
						r_out += i + 1 < keys.size() ? ",\n" : "\n";
					}
					r_out += "}";
				}
			}
			if (typed) {
				r_out += ")";
			}
		} break;
		case Variant::ARRAY: {
			const Array array = p_value;
			const bool typed = array.is_typed();
			if (typed) {
				r_out += "Array[";
				r_out += element_type_text(array.get_typed_builtin(), array.get_typed_class_name(), array.get_typed_script(), false,
						p_encode_resource, p_encode_userdata, "Failed to encode a path to a custom script for an array type.");
				r_out += "](";
			}
			if (p_recursion_count > MAX_WRITE_RECURSION) {
				report("Max recursion reached");
				r_out += "[]";
			} else {
				r_out += "[";
				for (int64_t i = 0; i < array.size(); i++) {
					if (i > 0) {
						r_out += ", ";
					}
					write(array[i], r_out, p_encode_resource, p_encode_userdata, p_recursion_count + 1, p_compat);
				}
				r_out += "]";
			}
			if (typed) {
				r_out += ")";
			}
		} break;
		case Variant::PACKED_BYTE_ARRAY: {
			const Vector<uint8_t> &bytes = packed<uint8_t>(p_value);
			r_out += "PackedByteArray(";
			if (p_compat) {
				for (int64_t i = 0; i < bytes.size(); i++) {
					if (i > 0) {
						r_out += ", ";
					}
					r_out += String::num_int64(bytes[i]);
				}
			} else if (!bytes.is_empty()) {
				size_t length = 0;
				mbedtls_base64_encode(nullptr, 0, &length, bytes.ptr(), size_t(bytes.size()));
				Vector<uint8_t> text;
				text.resize(int64_t(length));
				size_t written = 0;
				mbedtls_base64_encode(text.ptrw(), length, &written, bytes.ptr(), size_t(bytes.size()));
				r_out += "\"";
				r_out += String::utf8(reinterpret_cast<const char *>(text.ptr()), int(written));
				r_out += "\"";
			}
			r_out += ")";
		} break;
		case Variant::PACKED_INT32_ARRAY: {
			const Vector<int32_t> &values = packed<int32_t>(p_value);
			r_out += "PackedInt32Array(";
			write_int_components(r_out, values.ptr(), int(values.size()));
			r_out += ")";
		} break;
		case Variant::PACKED_INT64_ARRAY: {
			const Vector<int64_t> &values = packed<int64_t>(p_value);
			r_out += "PackedInt64Array(";
			for (int64_t i = 0; i < values.size(); i++) {
				if (i > 0) {
					r_out += ", ";
				}
				r_out += String::num_int64(values[i]);
			}
			r_out += ")";
		} break;
		case Variant::PACKED_FLOAT32_ARRAY: {
			const Vector<float> &values = packed<float>(p_value);
			r_out += "PackedFloat32Array(";
			write_components(r_out, values.ptr(), int(values.size()), p_compat);
			r_out += ")";
		} break;
		case Variant::PACKED_FLOAT64_ARRAY: {
			const Vector<double> &values = packed<double>(p_value);
			r_out += "PackedFloat64Array(";
			for (int64_t i = 0; i < values.size(); i++) {
				if (i > 0) {
					r_out += ", ";
				}
				r_out += double_text(p_compat, values[i]);
			}
			r_out += ")";
		} break;
		case Variant::PACKED_STRING_ARRAY: {
			const Vector<String> &values = packed<String>(p_value);
			r_out += "PackedStringArray(";
			for (int64_t i = 0; i < values.size(); i++) {
				if (i > 0) {
					r_out += ", ";
				}
				r_out += "\"" + escape_text(values[i]) + "\"";
			}
			r_out += ")";
		} break;
		case Variant::PACKED_VECTOR2_ARRAY: {
			const Vector<Vector2> &values = packed<Vector2>(p_value);
			r_out += "PackedVector2Array(";
			write_vector_components<Vector2, 2>(r_out, values, p_compat);
			r_out += ")";
		} break;
		case Variant::PACKED_VECTOR3_ARRAY: {
			const Vector<Vector3> &values = packed<Vector3>(p_value);
			r_out += "PackedVector3Array(";
			write_vector_components<Vector3, 3>(r_out, values, p_compat);
			r_out += ")";
		} break;
		case Variant::PACKED_COLOR_ARRAY: {
			const Vector<Color> &values = packed<Color>(p_value);
			r_out += "PackedColorArray(";
			write_vector_components<Color, 4>(r_out, values, p_compat);
			r_out += ")";
		} break;
		case Variant::PACKED_VECTOR4_ARRAY: {
			const Vector<Vector4> &values = packed<Vector4>(p_value);
			r_out += "PackedVector4Array(";
			write_vector_components<Vector4, 4>(r_out, values, p_compat);
			r_out += ")";
		} break;
		default:
			report("Unknown variant type");
			break;
	}
}
