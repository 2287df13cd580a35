// The writer of the Variant marshalling.
//
// One recursive pass serves measuring (null buffer: only the length grows),
// writing into a measured block, and appending to a growable array in a
// single walk; all run the same checks, so a caller that measures first
// learns of every failure before it allocates, and the one-pass form fails
// exactly where the two-pass form would.

#include "core/io/marshalls.h"

#include "core/error/error_macros.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/object/property_info.h"
#include "core/io/marshalls_format.h"
#include "core/object/object.h"
#include "core/object/script.h"
#include "core/string/node_path.h"
#include "core/templates/list.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/dictionary_walk.h"
#include "core/variant/variant_traits.h"

#include <climits>
#include <cmath>
#include <type_traits>

using namespace marshalls_format;

namespace {

/// Write position. Three uses: measuring (null `buffer`: nothing is
/// written, only `length` grows), writing into a caller's block already
/// measured (`capacity` unbounded), and appending to a growable byte array
/// in one pass (`target` set: the array is enlarged geometrically as the
/// value is written, so large values are walked only once). `length` counts
/// from the start of the value, so padding is relative to it. 64-bit so
/// that an oversized value is caught, not wrapped.
struct Writer {
	uint8_t *buffer = nullptr;
	int64_t length = 0;
	/// Bytes writable at `buffer`.
	int64_t capacity = INT64_MAX;
	/// Growable mode: the array appended to, and where the value starts in it.
	Vector<uint8_t> *target = nullptr;
	int64_t base = 0;
	/// Set when the array could not be enlarged; writing stops, measuring goes on.
	bool out_of_memory = false;

	/// Where the next `p_size` bytes go, or null when only measuring.
	_FORCE_INLINE_ uint8_t *room(int64_t p_size) {
		if (unlikely(length + p_size > capacity)) {
			grow(length + p_size);
		}
		return buffer ? buffer + length : nullptr;
	}

	_FORCE_INLINE_ void u32(uint32_t p_value) {
		if (uint8_t *dst = room(4)) {
			encode_uint32(p_value, dst);
		}
		length += 4;
	}
	_FORCE_INLINE_ void u64(uint64_t p_value) {
		if (uint8_t *dst = room(8)) {
			encode_uint64(p_value, dst);
		}
		length += 8;
	}
	_FORCE_INLINE_ void raw(const void *p_data, int64_t p_size) {
		if (p_size > 0) {
			if (uint8_t *dst = room(p_size)) {
				std::memcpy(dst, p_data, size_t(p_size));
			}
		}
		length += p_size;
	}
	/// Zero bytes up to the next multiple of 4 of the running length.
	_FORCE_INLINE_ void pad() {
		const int pad = padding_of(length);
		if (pad > 0) {
			if (uint8_t *dst = room(pad)) {
				std::memset(dst, 0, size_t(pad));
			}
		}
		length += pad;
	}
	/// A string block: byte count, UTF-8 bytes, zero padding.
	void string_block(const String &p_string) {
		if (p_string.is_empty()) {
			u32(0);
			return;
		}
		utf8_block(p_string, false);
	}
	/// An element of a string array: the count includes a terminating zero,
	/// which is written after the text.
	void terminated_string_block(const String &p_string) { utf8_block(p_string, true); }

private:
	/// Count, UTF-8 bytes (and a zero when `p_terminated`), padding. The
	/// text is measured and encoded straight from its code points; only a
	/// text holding code points UTF-8 cannot carry takes the String
	/// conversion, which reports them and writes U+FFFD in their place.
	void utf8_block(const String &p_string, bool p_terminated) {
		const char32_t *chars = p_string.get_data();
		const int64_t count = p_string.length();
		// Plain ASCII (the usual case): one byte per code point. The text is
		// narrowed into place while it is checked, four code points at a
		// time, so short texts (most keys) take one cheap pass. A text that
		// turns out not to be ASCII is written again below from the same
		// place; its UTF-8 form is longer, so the narrowed bytes never reach
		// past its block, even in a caller's exactly measured buffer.
		const int64_t ascii_total = count + (p_terminated ? 1 : 0);
		char32_t any = 0;
		if (uint8_t *block = room(4 + ascii_total + 3)) {
			uint8_t *out = block + 4;
			int64_t i = 0;
			for (; i + 4 <= count; i += 4) {
				const uint32_t c0 = chars[i];
				const uint32_t c1 = chars[i + 1];
				const uint32_t c2 = chars[i + 2];
				const uint32_t c3 = chars[i + 3];
				any |= c0 | c1 | c2 | c3;
				encode_uint32(c0 | (c1 << 8) | (c2 << 16) | (c3 << 24), out + i);
			}
			for (; i < count; i++) {
				any |= chars[i];
				out[i] = uint8_t(chars[i]);
			}
			if (any <= 0x7f) {
				encode_uint32(uint32_t(ascii_total), block);
				if (p_terminated) {
					out[count] = 0;
				}
			}
		} else {
			for (int64_t i = 0; i < count; i++) {
				any |= chars[i];
			}
		}
		if (any <= 0x7f) {
			length += 4 + ascii_total;
			pad();
			return;
		}
		int64_t bytes = 0;
		bool encodable = true;
		for (int64_t i = 0; i < count; i++) {
			const char32_t c = chars[i];
			bytes += 1 + (c > 0x7f) + (c > 0x7ff) + (c > 0xffff);
			encodable &= (c < 0xd800 || c > 0xdfff) && c <= 0x10ffff;
		}
		if (unlikely(!encodable)) {
			const CharString utf8 = p_string.utf8();
			u32(uint32_t(utf8.length() + (p_terminated ? 1 : 0)));
			raw(utf8.get_data(), utf8.length() + (p_terminated ? 1 : 0));
			pad();
			return;
		}
		const int64_t total = bytes + (p_terminated ? 1 : 0);
		u32(uint32_t(total));
		if (uint8_t *dst = room(total)) {
			for (int64_t i = 0; i < count; i++) {
				const char32_t c = chars[i];
				if (c <= 0x7f) {
					*dst++ = uint8_t(c);
				} else if (c <= 0x7ff) {
					*dst++ = uint8_t(0xc0 | (c >> 6));
					*dst++ = uint8_t(0x80 | (c & 0x3f));
				} else if (c <= 0xffff) {
					*dst++ = uint8_t(0xe0 | (c >> 12));
					*dst++ = uint8_t(0x80 | ((c >> 6) & 0x3f));
					*dst++ = uint8_t(0x80 | (c & 0x3f));
				} else {
					*dst++ = uint8_t(0xf0 | (c >> 18));
					*dst++ = uint8_t(0x80 | ((c >> 12) & 0x3f));
					*dst++ = uint8_t(0x80 | ((c >> 6) & 0x3f));
					*dst++ = uint8_t(0x80 | (c & 0x3f));
				}
			}
			if (p_terminated) {
				*dst = 0;
			}
		}
		length += total;
		pad();
	}

	/// Makes room for `p_needed` bytes from the start of the value: at least
	/// doubles the array, so appending stays linear. A value an int cannot
	/// count, or an array that cannot grow, stops the writing (the caller
	/// refuses the value and restores the array); the walk still finishes
	/// so that its checks run as when measuring.
	__attribute__((noinline)) void grow(int64_t p_needed) {
		if (target == nullptr) {
			return; // Caller-measured block: its capacity is the whole value.
		}
		int64_t wanted = capacity * 2;
		if (wanted < p_needed) {
			wanted = p_needed;
		}
		if (wanted < 64) {
			wanted = 64;
		}
		if (wanted > INT_MAX) {
			wanted = p_needed;
		}
		if (p_needed > INT_MAX || target->resize_uninitialized(base + wanted) != OK) {
			out_of_memory = p_needed <= INT_MAX;
			buffer = nullptr;
			capacity = INT64_MAX;
			return;
		}
		buffer = target->ptrw() + base;
		capacity = wanted;
	}
};

/// Fixed-size values whose in-memory form is exactly their wire form: a
/// run of 4-byte little-endian numbers (real_t is float32 in this build).
template <class T>
void write_plain(const Variant &p_value, Writer &w) {
	static_assert(std::is_trivially_copyable_v<T>);
	const T value = p_value;
	w.raw(&value, sizeof(T));
}

/// Packed arrays of fixed-size elements: count, then the elements as one run.
template <class T>
void write_packed_run(const Variant &p_value, Writer &w) {
	static_assert(std::is_trivially_copyable_v<T>);
	const Vector<T> &array = VariantTraits<Vector<T>>::get(p_value);
	w.u32(uint32_t(array.size()));
	w.raw(array.ptr(), int64_t(array.size()) * int64_t(sizeof(T)));
}

uint32_t container_kind(const ContainerTypeValidate &p_type, bool p_full_objects) {
	if (p_type.type == Variant::NIL) {
		return TYPED_KIND_NONE;
	}
	if (p_type.script.get_type() == Variant::OBJECT && p_type.script.get_validated_object() != nullptr) {
		return p_full_objects ? TYPED_KIND_SCRIPT : TYPED_KIND_CLASS_NAME;
	}
	return p_type.class_name == StringName() ? TYPED_KIND_BUILTIN : TYPED_KIND_CLASS_NAME;
}

Error write_container_type(const ContainerTypeValidate &p_type, Writer &w, bool p_full_objects) {
	if (p_type.type == Variant::NIL) {
		return OK;
	}
	const Script *script = Object::cast_to<Script>(p_type.script.get_type() == Variant::OBJECT ? p_type.script.get_validated_object() : nullptr);
	if (script != nullptr) {
		if (!p_full_objects) {
			w.string_block(String(encoded_object_class_name()));
			return OK;
		}
		const String &path = script->get_path();
		ERR_FAIL_COND_V_MSG(!is_transferable_script_path(path), ERR_UNAVAILABLE, "Failed to encode a path to a custom script for a container type.");
		w.string_block(path);
		return OK;
	}
	if (p_type.class_name == StringName()) {
		w.u32(uint32_t(p_type.type));
		return OK;
	}
	w.string_block(p_full_objects ? String(p_type.class_name) : String(encoded_object_class_name()));
	return OK;
}

Error write_value(const Variant &p_value, Writer &w, bool p_full_objects, int p_depth);

/// A nested value at the current position, one level deeper.
_FORCE_INLINE_ Error write_nested(const Variant &p_value, Writer &w, bool p_full_objects, int p_depth) {
	const int64_t start = w.length;
	const Error err = write_value(p_value, w, p_full_objects, p_depth + 1);
	ERR_FAIL_COND_V(err, err);
	ERR_FAIL_COND_V((w.length - start) % 4, ERR_BUG);
	return OK;
}

/// Writes the entries of a dictionary in their stored order; the first
/// failure stops the walk and is kept in `error`.
struct EntryWalk {
	Writer &w;
	bool full_objects;
	int depth;
	Error error;

	static bool visit(void *p_self, const Variant &p_key, const Variant &p_value) {
		EntryWalk &self = *static_cast<EntryWalk *>(p_self);
		self.error = write_nested(p_key, self.w, self.full_objects, self.depth);
		if (self.error == OK) {
			self.error = write_nested(p_value, self.w, self.full_objects, self.depth);
		}
		return self.error == OK;
	}
};

Error write_object_full(Object *p_object, Writer &w, int p_depth) {
	ERR_FAIL_COND_V(!ClassDB::can_instantiate(p_object->get_class_name()), ERR_INVALID_PARAMETER);
	w.string_block(p_object->get_class());

	List<PropertyInfo> properties;
	p_object->get_property_list(&properties);
	uint32_t stored = 0;
	for (const PropertyInfo &property : properties) {
		if (property.usage & PROPERTY_USAGE_STORAGE) {
			stored++;
		}
	}
	w.u32(stored);

	static const StringName script_name("script");
	for (const PropertyInfo &property : properties) {
		if (!(property.usage & PROPERTY_USAGE_STORAGE)) {
			continue;
		}
		w.string_block(String(property.name));
		Variant value;
		if (property.name == script_name) {
			const Script *script = Object::cast_to<Script>(p_object->get_script().get_validated_object());
			if (script != nullptr) {
				const String &path = script->get_path();
				ERR_FAIL_COND_V_MSG(!is_transferable_script_path(path), ERR_UNAVAILABLE, "Failed to encode a path to a custom script.");
				value = path;
			}
		} else {
			value = p_object->get(property.name);
		}
		const Error err = write_nested(value, w, true, p_depth);
		if (err != OK) {
			return err;
		}
	}
	return OK;
}

Error write_value(const Variant &p_value, Writer &w, bool p_full_objects, int p_depth) {
	ERR_FAIL_COND_V_MSG(p_depth > MARSHALLS_MAX_DEPTH, ERR_OUT_OF_MEMORY, "Potential infinite recursion detected. Bailing.");

	const Variant::Type type = p_value.get_type();
	uint32_t header = uint32_t(type);
	Object *object = nullptr;

	switch (type) {
		case Variant::INT: {
			const int64_t value = p_value;
			if (value < INT32_MIN || value > INT32_MAX) {
				header |= HEADER_FLAG_WIDE;
			}
		} break;
		case Variant::FLOAT: {
			const double value = p_value;
			const double narrowed = double(float(value));
			if (narrowed != value || std::isnan(value)) {
				header |= HEADER_FLAG_WIDE;
			}
		} break;
		case Variant::OBJECT: {
			object = p_value.get_validated_object();
			if (object == nullptr) {
				w.u32(0); // A freed or null object travels as Nil.
				return OK;
			}
			if (!p_full_objects) {
				header |= HEADER_FLAG_OBJECT_ID;
			}
		} break;
		case Variant::ARRAY: {
			const Array &array = VariantTraits<Array>::get(p_value);
			header |= container_kind(array.get_typed_rule(), p_full_objects) << HEADER_KEY_KIND_SHIFT;
		} break;
		case Variant::DICTIONARY: {
			const Dictionary &dict = VariantTraits<Dictionary>::get(p_value);
			header |= container_kind(dict.get_key_validator(), p_full_objects) << HEADER_KEY_KIND_SHIFT;
			header |= container_kind(dict.get_value_validator(), p_full_objects) << HEADER_VALUE_KIND_SHIFT;
		} break;
		default:
			break;
	}
	w.u32(header);

	switch (type) {
		case Variant::NIL:
		case Variant::CALLABLE: // Callables do not travel; read as empty.
			break;
		case Variant::BOOL:
			w.u32(p_value.operator bool() ? 1 : 0);
			break;
		case Variant::INT: {
			const int64_t value = p_value;
			if (header & HEADER_FLAG_WIDE) {
				w.u64(uint64_t(value));
			} else {
				w.u32(uint32_t(int32_t(value)));
			}
		} break;
		case Variant::FLOAT: {
			const double value = p_value;
			if (header & HEADER_FLAG_WIDE) {
				if (uint8_t *dst = w.room(8)) {
					encode_double(value, dst);
				}
				w.length += 8;
			} else {
				if (uint8_t *dst = w.room(4)) {
					encode_float(float(value), dst);
				}
				w.length += 4;
			}
		} break;
		case Variant::STRING:
			w.string_block(VariantTraits<String>::get(p_value));
			break;
		case Variant::STRING_NAME:
			w.string_block(String(p_value.operator StringName()));
			break;

#define ORMEL_MARSHALLS_PLAIN(m_type, m_class) \
	case Variant::m_type:                      \
		write_plain<m_class>(p_value, w);      \
		break;
			ORMEL_MARSHALLS_PLAIN(VECTOR2, Vector2)
			ORMEL_MARSHALLS_PLAIN(VECTOR2I, Vector2i)
			ORMEL_MARSHALLS_PLAIN(RECT2, Rect2)
			ORMEL_MARSHALLS_PLAIN(RECT2I, Rect2i)
			ORMEL_MARSHALLS_PLAIN(VECTOR3, Vector3)
			ORMEL_MARSHALLS_PLAIN(VECTOR3I, Vector3i)
			ORMEL_MARSHALLS_PLAIN(TRANSFORM2D, Transform2D)
			ORMEL_MARSHALLS_PLAIN(VECTOR4, Vector4)
			ORMEL_MARSHALLS_PLAIN(VECTOR4I, Vector4i)
			ORMEL_MARSHALLS_PLAIN(PLANE, Plane)
			ORMEL_MARSHALLS_PLAIN(QUATERNION, Quaternion)
			ORMEL_MARSHALLS_PLAIN(AABB, ::AABB)
			ORMEL_MARSHALLS_PLAIN(BASIS, Basis)
			ORMEL_MARSHALLS_PLAIN(TRANSFORM3D, Transform3D)
			ORMEL_MARSHALLS_PLAIN(PROJECTION, Projection)
			ORMEL_MARSHALLS_PLAIN(COLOR, Color)
#undef ORMEL_MARSHALLS_PLAIN

		case Variant::NODE_PATH: {
			const NodePath path = p_value;
			const int names = path.get_name_count();
			const int subnames = path.get_subname_count();
			w.u32(NODE_PATH_NEW_FORMAT | uint32_t(names));
			w.u32(uint32_t(subnames));
			w.u32(path.is_absolute() ? NODE_PATH_FLAG_ABSOLUTE : 0);
			for (int i = 0; i < names + subnames; i++) {
				w.string_block(String(i < names ? path.get_name(i) : path.get_subname(i - names)));
			}
		} break;
		case Variant::RID:
			w.u64(p_value.operator ::RID().get_id());
			break;
		case Variant::OBJECT:
			if (!p_full_objects) {
				w.u64(uint64_t(object->get_instance_id()));
			} else {
				const Error err = write_object_full(object, w, p_depth);
				if (err != OK) {
					return err;
				}
			}
			break;
		case Variant::SIGNAL: {
			const Signal signal = p_value;
			w.string_block(String(signal.get_name()));
			w.u64(uint64_t(signal.get_object_id()));
		} break;
		case Variant::DICTIONARY: {
			const Dictionary &dict = VariantTraits<Dictionary>::get(p_value);
			Error err = write_container_type(dict.get_key_validator(), w, p_full_objects);
			if (err != OK) {
				return err;
			}
			err = write_container_type(dict.get_value_validator(), w, p_full_objects);
			if (err != OK) {
				return err;
			}
			w.u32(uint32_t(dict.size()));
			EntryWalk walk{ w, p_full_objects, p_depth, OK };
			dictionary_for_each_entry(dict, &EntryWalk::visit, &walk);
			if (walk.error != OK) {
				return walk.error;
			}
		} break;
		case Variant::ARRAY: {
			const Array &array = VariantTraits<Array>::get(p_value);
			Error err = write_container_type(array.get_typed_rule(), w, p_full_objects);
			if (err != OK) {
				return err;
			}
			const int64_t size = array.size();
			w.u32(uint32_t(size));
			for (int64_t i = 0; i < size; i++) {
				err = write_nested(array[i], w, p_full_objects, p_depth);
				if (err != OK) {
					return err;
				}
			}
		} break;
		case Variant::PACKED_BYTE_ARRAY:
			write_packed_run<uint8_t>(p_value, w);
			w.pad();
			break;
		case Variant::PACKED_INT32_ARRAY:
			write_packed_run<int32_t>(p_value, w);
			break;
		case Variant::PACKED_INT64_ARRAY:
			write_packed_run<int64_t>(p_value, w);
			break;
		case Variant::PACKED_FLOAT32_ARRAY:
			write_packed_run<float>(p_value, w);
			break;
		case Variant::PACKED_FLOAT64_ARRAY:
			write_packed_run<double>(p_value, w);
			break;
		case Variant::PACKED_VECTOR2_ARRAY:
			write_packed_run<Vector2>(p_value, w);
			break;
		case Variant::PACKED_VECTOR3_ARRAY:
			write_packed_run<Vector3>(p_value, w);
			break;
		case Variant::PACKED_COLOR_ARRAY:
			write_packed_run<Color>(p_value, w);
			break;
		case Variant::PACKED_VECTOR4_ARRAY:
			write_packed_run<Vector4>(p_value, w);
			break;
		case Variant::PACKED_STRING_ARRAY: {
			const PackedStringArray &strings = VariantTraits<PackedStringArray>::get(p_value);
			w.u32(uint32_t(strings.size()));
			for (const String &string : strings) {
				w.terminated_string_block(string);
			}
		} break;
		default:
			ERR_FAIL_V(ERR_BUG);
	}
	return OK;
}

/// A value whose encoding an int cannot count cannot be stored by any
/// caller either; it is refused rather than its length wrapped.
Error check_encoded_length(int64_t p_length) {
	ERR_FAIL_COND_V_MSG(p_length > INT_MAX, ERR_OUT_OF_MEMORY, "Encoded value is larger than 2 GiB.");
	return OK;
}

} // namespace

Error encode_variant(const Variant &p_variant, uint8_t *r_buffer, int &r_len, bool p_full_objects, int p_depth) {
	r_len = 0;
	Writer w;
	w.buffer = r_buffer;
	Error err = write_value(p_variant, w, p_full_objects, p_depth);
	if (err == OK) {
		err = check_encoded_length(w.length);
	}
	if (err != OK) {
		return err;
	}
	r_len = int(w.length);
	return OK;
}

Error encode_variant_to(const Variant &p_value, Vector<uint8_t> &r_buffer, bool p_full_objects, int p_depth) {
	const int64_t start = r_buffer.size();
	Writer w;
	w.target = &r_buffer;
	w.base = start;
	w.capacity = 0;
	Error err = write_value(p_value, w, p_full_objects, p_depth);
	if (err == OK) {
		err = check_encoded_length(w.length);
	}
	if (err == OK && w.out_of_memory) {
		ERR_PRINT("Not enough memory for the encoded value.");
		err = ERR_OUT_OF_MEMORY;
	}
	// Only ever shrinks (or keeps) the array, so this cannot fail.
	r_buffer.resize_uninitialized(err == OK ? start + w.length : start);
	return err;
}

int encode_cstring(const char *p_string, uint8_t *p_data) {
	int len = 0;
	while (p_string[len] != '\0') {
		if (p_data) {
			p_data[len] = uint8_t(p_string[len]);
		}
		len++;
	}
	if (p_data) {
		p_data[len] = 0;
	}
	return len;
}
