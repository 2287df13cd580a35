// The reader of the Variant marshalling.
//
// Every length, count and index is checked against the bytes left before it
// is used: a count can never make the reader allocate more elements than the
// remaining input could describe (each element takes at least 4 bytes).

#include "core/io/marshalls.h"

#include "core/error/error_macros.h"
#include "core/io/marshalls_format.h"
#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/object/script.h"
#include "core/string/node_path.h"
#include "core/string/vformat.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/dictionary_build.h"
#include "core/variant/variant_traits.h"

#include <cstring>
#include <type_traits>

using namespace marshalls_format;

namespace {

// Scripts named by "res://" paths come from the resource loader, reusing a
// cached script so that every value naming it shares one instance.
bool marshalls_script_exists(const String &p_path) {
	return ResourceLoader::exists(p_path, "Script");
}

Ref<Script> marshalls_load_script(const String &p_path) {
	return ResourceLoader::load(p_path, "Script", ResourceFormatLoader::CACHE_MODE_REUSE);
}


/// Short texts decoded during one call, by content. Dictionary keys and
/// tags repeat from record to record; a repeat shares the String made the
/// first time instead of allocating another (Strings are copy-on-write, so
/// the sharing cannot be observed). Direct-mapped: a collision replaces.
/// Each slot keeps the encoded bytes beside the String, so a lookup reads
/// only this table, not the String's own block.
struct TextCache {
	static constexpr int SLOT_BITS = 6;
	static constexpr int SLOTS = 1 << SLOT_BITS;
	/// Longer texts are rarely repeated and are not kept.
	static constexpr int64_t MAX_BYTES = 32;

	struct Slot {
		/// 0 for an empty slot (empty texts are never kept).
		int64_t length = 0;
		uint8_t bytes[MAX_BYTES];
		String text;
	};
	Slot slots[SLOTS];

	/// Mixes whole words: eight bytes at a time, the last word overlapping
	/// the one before it (the hash depends on the bytes and the count only).
	static _FORCE_INLINE_ Slot &slot_of(Slot *p_slots, const uint8_t *p_bytes, int64_t p_count) {
		constexpr uint64_t MULTIPLIER = 0x9e3779b97f4a7c15ull;
		uint64_t hash = uint64_t(p_count) * MULTIPLIER;
		auto mix = [&hash](uint64_t p_word) {
			hash = (hash ^ p_word) * MULTIPLIER;
			hash ^= hash >> 29;
		};
		if (p_count >= 8) {
			for (int64_t i = 0; i + 8 < p_count; i += 8) {
				mix(decode_uint64(p_bytes + i));
			}
			mix(decode_uint64(p_bytes + p_count - 8));
		} else if (p_count >= 4) {
			mix(decode_uint32(p_bytes) | (uint64_t(decode_uint32(p_bytes + p_count - 4)) << 32));
		} else {
			mix(p_bytes[0] | (uint32_t(p_bytes[p_count / 2]) << 8) | (uint32_t(p_bytes[p_count - 1]) << 16));
		}
		hash *= MULTIPLIER;
		return p_slots[hash >> (64 - SLOT_BITS)];
	}
	/// Compares by whole words as `slot_of` reads them (the texts are short,
	/// so this beats a call to memcmp).
	static _FORCE_INLINE_ bool same(const Slot &p_slot, const uint8_t *p_bytes, int64_t p_count) {
		if (p_slot.length != p_count) {
			return false;
		}
		const uint8_t *kept = p_slot.bytes;
		if (p_count >= 8) {
			for (int64_t i = 0; i + 8 < p_count; i += 8) {
				if (decode_uint64(kept + i) != decode_uint64(p_bytes + i)) {
					return false;
				}
			}
			return decode_uint64(kept + p_count - 8) == decode_uint64(p_bytes + p_count - 8);
		}
		if (p_count >= 4) {
			return decode_uint32(kept) == decode_uint32(p_bytes) && decode_uint32(kept + p_count - 4) == decode_uint32(p_bytes + p_count - 4);
		}
		// One to three bytes: these three positions cover them all.
		return kept[0] == p_bytes[0] && kept[p_count / 2] == p_bytes[p_count / 2] && kept[p_count - 1] == p_bytes[p_count - 1];
	}
	static _FORCE_INLINE_ void keep(Slot &r_slot, const uint8_t *p_bytes, int64_t p_count, const String &p_text) {
		r_slot.length = p_count;
		std::memcpy(r_slot.bytes, p_bytes, size_t(p_count));
		r_slot.text = p_text;
	}
};

/// Makes `r_value` hold an empty `T` constructed in place and returns it for
/// filling. Decoded values are moved in or built right there: going through
/// a `Variant` constructor would copy the handle, which costs a pair of
/// atomic reference-count changes (and, for packed arrays, a copy of the
/// array handle) per value.
template <class T>
T &emplace_value(Variant &r_value) {
	using Traits = VariantTraits<T>;
	if (r_value.get_type() != Variant::NIL) {
		r_value = Variant();
	}
	if constexpr (Traits::KIND == VariantPayloadKind::IN_PLACE) {
		new (VariantInternal::payload(r_value)._mem) T();
	} else {
		static_assert(Traits::KIND == VariantPayloadKind::PACKED);
		Traits::construct(r_value, T());
	}
	VariantInternal::set_type(r_value, Traits::TYPE);
	return Traits::get(r_value);
}

/// Moves a decoded value into `r_value` (see `emplace_value`).
template <class T>
_FORCE_INLINE_ void put_value(Variant &r_value, T &&p_value) {
	emplace_value<std::decay_t<T>>(r_value) = std::forward<T>(p_value);
}

/// Read position over the input; `left` is the bytes not yet consumed.
struct Reader {
	const uint8_t *at = nullptr;
	int64_t left = 0;
	TextCache *texts = nullptr;

	_FORCE_INLINE_ void skip(int64_t p_bytes) {
		at += p_bytes;
		left -= p_bytes;
	}
	_FORCE_INLINE_ uint32_t u32() {
		const uint32_t value = decode_uint32(at);
		skip(4);
		return value;
	}
	_FORCE_INLINE_ uint64_t u64() {
		const uint64_t value = decode_uint64(at);
		skip(8);
		return value;
	}
};

/// Most texts that travel are plain ASCII: those bytes are their code
/// points, so they are widened in one pass without the UTF-8 decoder.
/// False (and `r_string` untouched) when any byte is zero or above 0x7F;
/// the decoder then handles the text, with its repairs and reports.
bool widen_ascii(const uint8_t *p_bytes, int64_t p_count, String &r_string) {
	uint8_t any = 0;
	bool zero = false;
	for (int64_t i = 0; i < p_count; i++) {
		any |= p_bytes[i];
		zero |= p_bytes[i] == 0;
	}
	if ((any & 0x80) || zero) {
		return false;
	}
	if (r_string.resize(p_count + 1) != OK) {
		return false;
	}
	char32_t *dst = r_string.ptrw();
	for (int64_t i = 0; i < p_count; i++) {
		dst[i] = char32_t(p_bytes[i]);
	}
	dst[p_count] = 0;
	return true;
}

/// One string block. A length that is negative, or that with its padding
/// runs past the input, is ERR_FILE_EOF; the padding must be present.
Error read_string_block(Reader &r, String &r_string) {
	ERR_FAIL_COND_V(r.left < 4, ERR_INVALID_DATA);
	const int32_t strlen = int32_t(r.u32());
	ERR_FAIL_COND_V(strlen < 0, ERR_FILE_EOF);
	const int64_t pad = padding_of(strlen);
	ERR_FAIL_COND_V(int64_t(strlen) + pad > r.left, ERR_FILE_EOF);
	String string;
	if (strlen > 0 && strlen <= TextCache::MAX_BYTES && r.texts != nullptr) {
		TextCache::Slot &cached = TextCache::slot_of(r.texts->slots, r.at, strlen);
		if (TextCache::same(cached, r.at, strlen)) {
			r.skip(strlen + pad);
			r_string = cached.text;
			return OK;
		}
		if (widen_ascii(r.at, strlen, string)) {
			TextCache::keep(cached, r.at, strlen, string);
			r.skip(strlen + pad);
			r_string = std::move(string);
			return OK;
		}
	}
	if (strlen > 0 && !widen_ascii(r.at, strlen, string)) {
		ERR_FAIL_COND_V(string.append_utf8(reinterpret_cast<const char *>(r.at), strlen) != OK, ERR_INVALID_DATA);
	}
	r.skip(strlen + pad);
	r_string = std::move(string);
	return OK;
}

/// Reads `p_count` components of `p_kind` into float or int32 words.
/// `r_words` has room for 16.
Error read_components(Reader &r, ComponentKind p_kind, int p_count, bool p_wide, uint32_t *r_words) {
	if (p_kind == COMPONENT_REAL && p_wide) {
		ERR_FAIL_COND_V((size_t)r.left < sizeof(double) * size_t(p_count), ERR_INVALID_DATA);
		for (int i = 0; i < p_count; i++) {
			const float narrowed = float(decode_double(r.at + i * 8));
			std::memcpy(&r_words[i], &narrowed, 4);
		}
		r.skip(int64_t(p_count) * 8);
		return OK;
	}
	ERR_FAIL_COND_V(r.left < 4 * int64_t(p_count), ERR_INVALID_DATA);
	std::memcpy(r_words, r.at, size_t(p_count) * 4);
	r.skip(int64_t(p_count) * 4);
	return OK;
}

/// A fixed-size value whose wire form, once narrowed, is its memory form.
template <class T, Variant::Type TYPE>
Error read_plain(Reader &r, bool p_wide, Variant &r_value) {
	static_assert(std::is_trivially_copyable_v<T>);
	constexpr int count = int(sizeof(T) / 4);
	static_assert(count * 4 == sizeof(T) && count <= 16);
	uint32_t words[16];
	const Error err = read_components(r, FIXED_LAYOUTS[TYPE].kind, count, p_wide, words);
	if (err != OK) {
		return err;
	}
	T value;
	std::memcpy(static_cast<void *>(&value), words, sizeof(T));
	r_value = value;
	return OK;
}

/// A packed array of fixed-size elements: a count checked against the
/// bytes left, then one run (or per-component narrowing for wide input).
template <class T, Variant::Type TYPE>
Error read_packed_run(Reader &r, bool p_wide, Variant &r_value) {
	static_assert(std::is_trivially_copyable_v<T>);
	constexpr FixedLayout layout = FIXED_LAYOUTS[TYPE];
	const bool narrow_wide = layout.kind == COMPONENT_REAL && p_wide;
	const int64_t element_size = narrow_wide ? int64_t(layout.count) * 8 : int64_t(sizeof(T));

	ERR_FAIL_COND_V(r.left < 4, ERR_INVALID_DATA);
	const int32_t count = int32_t(r.u32());
	ERR_FAIL_COND_V(count < 0 || int64_t(count) * element_size > r.left, ERR_INVALID_DATA);

	Vector<T> array;
	if (count > 0) {
		ERR_FAIL_COND_V(array.resize(count) != OK, ERR_OUT_OF_MEMORY);
		T *dest = array.ptrw();
		if (!narrow_wide) {
			std::memcpy(static_cast<void *>(dest), r.at, size_t(count) * sizeof(T));
		} else {
			float *out = reinterpret_cast<float *>(dest);
			for (int64_t i = 0; i < int64_t(count) * layout.count; i++) {
				out[i] = float(decode_double(r.at + i * 8));
			}
		}
		r.skip(int64_t(count) * element_size);
	}
	put_value(r_value, std::move(array));
	return OK;
}

/// One typed-container descriptor of the given kind.
Error read_container_type(Reader &r, bool p_allow_objects, uint32_t p_kind, ContainerTypeInfo &r_type) {
	switch (p_kind) {
		case TYPED_KIND_BUILTIN: {
			ERR_FAIL_COND_V(r.left < 4, ERR_INVALID_DATA);
			const int32_t bt = int32_t(r.u32());
			ERR_FAIL_INDEX_V(bt, Variant::VARIANT_MAX, ERR_INVALID_DATA);
			r_type.type = Variant::Type(bt);
			if (r_type.type == Variant::OBJECT && !p_allow_objects) {
				r_type.class_name = encoded_object_class_name();
			}
		} break;
		case TYPED_KIND_CLASS_NAME: {
			String name;
			const Error err = read_string_block(r, name);
			if (err != OK) {
				return err;
			}
			r_type.type = Variant::OBJECT;
			r_type.class_name = p_allow_objects ? StringName(name) : encoded_object_class_name();
		} break;
		case TYPED_KIND_SCRIPT: {
			String path;
			const Error err = read_string_block(r, path);
			if (err != OK) {
				return err;
			}
			r_type.type = Variant::OBJECT;
			if (!p_allow_objects) {
				r_type.class_name = encoded_object_class_name();
				break;
			}
			ERR_FAIL_COND_V_MSG(!is_transferable_script_path(path) || !marshalls_script_exists(path), ERR_INVALID_DATA,
					vformat("Invalid script path \"%s\".", path));
			const Ref<Script> script = marshalls_load_script(path);
			ERR_FAIL_COND_V_MSG(script.is_null(), ERR_INVALID_DATA, vformat("Can't load script at path \"%s\".", path));
			r_type.script = Variant(script.ptr());
			r_type.class_name = script->get_instance_base_type();
		} break;
		default:
			break; // Untyped side: nothing to read.
	}
	return OK;
}

/// Reads one value into `r_value`, which is always a fresh Nil that the
/// caller discards when the read fails (so values are built in place).
Error read_value(Reader &r, Variant &r_value, bool p_allow_objects, int p_depth);

/// A nested value one level deeper; its failure is reported once more here
/// so that a failing value deep inside a container can be located.
_FORCE_INLINE_ Error read_nested(Reader &r, Variant &r_value, bool p_allow_objects, int p_depth) {
	const Error err = read_value(r, r_value, p_allow_objects, p_depth + 1);
	ERR_FAIL_COND_V_MSG(err != OK, err, "Error when trying to decode Variant.");
	return OK;
}

/// Applies the decoded "script" property: a "res://" path of an existing script.
Error attach_script(Object *p_object, const Variant &p_value) {
	ERR_FAIL_COND_V_MSG(p_value.get_type() != Variant::STRING, ERR_INVALID_DATA,
			"Invalid value for \"script\" property, expected script path as String.");
	const String path = p_value;
	ERR_FAIL_COND_V_MSG(!is_transferable_script_path(path) || !marshalls_script_exists(path), ERR_INVALID_DATA,
			vformat("Invalid script path \"%s\".", path));
	const Ref<Script> script = marshalls_load_script(path);
	ERR_FAIL_COND_V_MSG(script.is_null(), ERR_INVALID_DATA, vformat("Can't load script at path \"%s\".", path));
	p_object->set_script(Variant(script.ptr()));
	return OK;
}

/// The class name, then the stored properties. The new object is held by
/// `held` from the start; if a later property fails, an object that no
/// reference count would free is deleted here so it does not leak.
Error read_object_full(Reader &r, Variant &r_value, int p_depth) {
	String class_name;
	Error err = read_string_block(r, class_name);
	if (err != OK) {
		return err;
	}
	if (class_name.is_empty()) {
		r_value = Variant(static_cast<Object *>(nullptr));
		return OK;
	}
	const StringName class_sn(class_name);
	ERR_FAIL_COND_V(!ClassDB::can_instantiate(class_sn), ERR_INVALID_DATA);
	Object *obj = ClassDB::instantiate(class_sn);
	ERR_FAIL_NULL_V(obj, ERR_UNAVAILABLE);
	const bool owned_here = !obj->is_ref_counted();
	Variant held(obj);

	err = [&]() -> Error {
		ERR_FAIL_COND_V(r.left < 4, ERR_INVALID_DATA);
		const int32_t count = int32_t(r.u32());
		// A property is at least a name block and a value header.
		ERR_FAIL_COND_V_MSG(count > 0 && int64_t(count) * 8 > r.left, ERR_INVALID_DATA, "Object property count is larger than the data.");
		static const StringName script_name("script");
		for (int32_t i = 0; i < count; i++) {
			String name;
			Error e = read_string_block(r, name);
			if (e != OK) {
				return e;
			}
			Variant value;
			e = read_value(r, value, true, p_depth + 1);
			if (e != OK) {
				return e;
			}
			const StringName property(name);
			if (property == script_name && value.get_type() != Variant::NIL) {
				e = attach_script(obj, value);
				if (e != OK) {
					return e;
				}
			} else {
				obj->set(property, value);
			}
		}
		return OK;
	}();

	if (err != OK) {
		held = Variant();
		if (owned_here) {
			memdelete(obj);
		}
		return err;
	}
	r_value = std::move(held);
	return OK;
}

Error read_value(Reader &r, Variant &r_value, bool p_allow_objects, int p_depth) {
	ERR_FAIL_COND_V_MSG(p_depth > MARSHALLS_MAX_DEPTH, ERR_OUT_OF_MEMORY, "Variant is too deep. Bailing.");
	ERR_FAIL_COND_V(r.left < 4, ERR_INVALID_DATA);
	const uint32_t header = r.u32();
	ERR_FAIL_COND_V((header & HEADER_TYPE_MASK) >= Variant::VARIANT_MAX, ERR_INVALID_DATA);
	const Variant::Type type = Variant::Type(header & HEADER_TYPE_MASK);
	const bool wide = (header & HEADER_FLAG_WIDE) != 0;

	switch (type) {
		case Variant::NIL:
			r_value = Variant();
			break;
		case Variant::BOOL:
			ERR_FAIL_COND_V(r.left < 4, ERR_INVALID_DATA);
			put_value(r_value, r.u32() != 0);
			break;
		case Variant::INT:
			if (wide) {
				ERR_FAIL_COND_V(r.left < 8, ERR_INVALID_DATA);
				put_value(r_value, int64_t(r.u64()));
			} else {
				ERR_FAIL_COND_V(r.left < 4, ERR_INVALID_DATA);
				put_value(r_value, int64_t(int32_t(r.u32())));
			}
			break;
		case Variant::FLOAT:
			if (wide) {
				ERR_FAIL_COND_V((size_t)r.left < sizeof(double), ERR_INVALID_DATA);
				put_value(r_value, decode_double(r.at));
				r.skip(8);
			} else {
				ERR_FAIL_COND_V((size_t)r.left < sizeof(float), ERR_INVALID_DATA);
				put_value(r_value, double(decode_float(r.at)));
				r.skip(4);
			}
			break;
		case Variant::STRING: {
			String string;
			const Error err = read_string_block(r, string);
			if (err != OK) {
				return err;
			}
			put_value(r_value, std::move(string));
		} break;
		case Variant::STRING_NAME: {
			String string;
			const Error err = read_string_block(r, string);
			if (err != OK) {
				return err;
			}
			r_value = StringName(string);
		} break;

#define ORMEL_MARSHALLS_PLAIN(m_type, m_class) \
	case Variant::m_type:                      \
		return read_plain<m_class, Variant::m_type>(r, wide, r_value);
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
			ERR_FAIL_COND_V(r.left < 4, ERR_INVALID_DATA);
			const uint32_t first = decode_uint32(r.at);
			ERR_FAIL_COND_V(!(first & NODE_PATH_NEW_FORMAT), ERR_INVALID_DATA);
			ERR_FAIL_COND_V(r.left < 12, ERR_INVALID_DATA);
			r.skip(4);
			const int64_t names = first & COUNT_MASK;
			const int64_t subnames = r.u32(); // Bounded below with the total.
			const uint32_t flags = r.u32();
			const int64_t total = names + subnames + ((flags & NODE_PATH_FLAG_EXTRA_SUBNAME) ? 1 : 0);
			// Every name is a block of at least 4 bytes.
			ERR_FAIL_COND_V_MSG(total * 4 > r.left, ERR_INVALID_DATA, "NodePath name count is larger than the data.");
			Vector<StringName> name_list;
			Vector<StringName> subname_list;
			for (int64_t i = 0; i < total; i++) {
				String piece;
				const Error err = read_string_block(r, piece);
				if (err != OK) {
					return err;
				}
				(i < names ? name_list : subname_list).push_back(StringName(piece));
			}
			r_value = NodePath(name_list, subname_list, (flags & NODE_PATH_FLAG_ABSOLUTE) != 0);
		} break;
		case Variant::RID:
			ERR_FAIL_COND_V(r.left < 8, ERR_INVALID_DATA);
			r_value = ::RID::from_uint64(r.u64());
			break;
		case Variant::OBJECT:
			if (header & HEADER_FLAG_OBJECT_ID) {
				ERR_FAIL_COND_V(r.left < 8, ERR_INVALID_DATA);
				const ObjectID id(r.u64());
				if (!id.is_valid()) {
					r_value = Variant(static_cast<Object *>(nullptr));
				} else {
					Ref<EncodedObjectAsID> stand_in;
					stand_in.instantiate();
					stand_in->set_object_id(id);
					r_value = Variant(stand_in.ptr());
				}
			} else {
				ERR_FAIL_COND_V(!p_allow_objects, ERR_UNAUTHORIZED);
				return read_object_full(r, r_value, p_depth);
			}
			break;
		case Variant::CALLABLE:
			r_value = Callable();
			break;
		case Variant::SIGNAL: {
			String name;
			const Error err = read_string_block(r, name);
			if (err != OK) {
				return err;
			}
			ERR_FAIL_COND_V(r.left < 8, ERR_INVALID_DATA);
			const ObjectID id(r.u64());
			r_value = Signal(id, StringName(name));
		} break;
		case Variant::DICTIONARY: {
			const uint32_t key_kind = (header >> HEADER_KEY_KIND_SHIFT) & HEADER_KIND_MASK;
			const uint32_t value_kind = (header >> HEADER_VALUE_KIND_SHIFT) & HEADER_KIND_MASK;
			// Built in place; a failure below leaves a partial dictionary in
			// `r_value`, which every caller then discards.
			Dictionary &dict = emplace_value<Dictionary>(r_value);
			// Most dictionaries are untyped: no descriptors to read then.
			if (key_kind != TYPED_KIND_NONE || value_kind != TYPED_KIND_NONE) {
				ContainerTypeInfo key_type;
				ContainerTypeInfo value_type;
				Error err = read_container_type(r, p_allow_objects, key_kind, key_type);
				if (err != OK) {
					return err;
				}
				err = read_container_type(r, p_allow_objects, value_kind, value_type);
				if (err != OK) {
					return err;
				}
				if (key_type.type != Variant::NIL || value_type.type != Variant::NIL) {
					dict.set_typed(key_type, value_type);
				}
			}
			ERR_FAIL_COND_V(r.left < 4, ERR_INVALID_DATA);
			const int64_t count = r.u32() & COUNT_MASK;
			// Every entry is a key and a value of at least 4 bytes each.
			ERR_FAIL_COND_V_MSG(count * 8 > r.left, ERR_INVALID_DATA, "Dictionary entry count is larger than the data.");
			// Sized once; the count is already bounded by the bytes left above.
			dictionary_reserve(dict, count);
			for (int64_t i = 0; i < count; i++) {
				Variant key;
				Variant value;
				Error err = read_nested(r, key, p_allow_objects, p_depth);
				if (err != OK) {
					return err;
				}
				err = read_nested(r, value, p_allow_objects, p_depth);
				if (err != OK) {
					return err;
				}
				dictionary_set_moved(dict, std::move(key), std::move(value));
			}
		} break;
		case Variant::ARRAY: {
			const uint32_t element_kind = (header >> HEADER_KEY_KIND_SHIFT) & HEADER_KIND_MASK;
			// Built in place, as dictionaries are.
			Array &array = emplace_value<Array>(r_value);
			bool typed = false;
			if (element_kind != TYPED_KIND_NONE) {
				ContainerTypeInfo element_type;
				const Error err = read_container_type(r, p_allow_objects, element_kind, element_type);
				if (err != OK) {
					return err;
				}
				if (element_type.type != Variant::NIL) {
					array.set_typed(uint32_t(element_type.type), element_type.class_name, element_type.script);
					typed = true;
				}
			}
			ERR_FAIL_COND_V(r.left < 4, ERR_INVALID_DATA);
			const int64_t count = r.u32() & COUNT_MASK;
			// Every element is at least its 4-byte header.
			ERR_FAIL_COND_V_MSG(count * 4 > r.left, ERR_INVALID_DATA, "Array element count is larger than the data.");
			if (typed) {
				for (int64_t i = 0; i < count; i++) {
					Variant element;
					const Error err = read_nested(r, element, p_allow_objects, p_depth);
					if (err != OK) {
						return err;
					}
					array.push_back(element);
				}
			} else {
				// Untyped: decode straight into the slots.
				array.resize(count);
				for (int64_t i = 0; i < count; i++) {
					const Error err = read_nested(r, array[i], p_allow_objects, p_depth);
					if (err != OK) {
						return err;
					}
				}
			}
		} break;
		case Variant::PACKED_BYTE_ARRAY: {
			ERR_FAIL_COND_V(r.left < 4, ERR_INVALID_DATA);
			const int32_t count = int32_t(r.u32());
			ERR_FAIL_COND_V(count < 0 || count > r.left, ERR_INVALID_DATA);
			// The padding must be there too: the length this value reports
			// includes it, and a caller reading the next value starts after it.
			ERR_FAIL_COND_V_MSG(int64_t(count) + padding_of(count) > r.left, ERR_INVALID_DATA, "Byte array padding is missing.");
			Vector<uint8_t> bytes;
			if (count > 0) {
				ERR_FAIL_COND_V(bytes.resize(count) != OK, ERR_OUT_OF_MEMORY);
				std::memcpy(bytes.ptrw(), r.at, size_t(count));
			}
			r.skip(int64_t(count) + padding_of(count));
			put_value(r_value, std::move(bytes));
		} break;
		case Variant::PACKED_INT32_ARRAY:
			return read_packed_run<int32_t, Variant::PACKED_INT32_ARRAY>(r, wide, r_value);
		case Variant::PACKED_INT64_ARRAY:
			return read_packed_run<int64_t, Variant::PACKED_INT64_ARRAY>(r, wide, r_value);
		case Variant::PACKED_FLOAT32_ARRAY:
			return read_packed_run<float, Variant::PACKED_FLOAT32_ARRAY>(r, wide, r_value);
		case Variant::PACKED_FLOAT64_ARRAY:
			return read_packed_run<double, Variant::PACKED_FLOAT64_ARRAY>(r, wide, r_value);
		case Variant::PACKED_VECTOR2_ARRAY:
			return read_packed_run<Vector2, Variant::PACKED_VECTOR2_ARRAY>(r, wide, r_value);
		case Variant::PACKED_VECTOR3_ARRAY:
			return read_packed_run<Vector3, Variant::PACKED_VECTOR3_ARRAY>(r, wide, r_value);
		case Variant::PACKED_COLOR_ARRAY:
			return read_packed_run<Color, Variant::PACKED_COLOR_ARRAY>(r, wide, r_value);
		case Variant::PACKED_VECTOR4_ARRAY:
			return read_packed_run<Vector4, Variant::PACKED_VECTOR4_ARRAY>(r, wide, r_value);
		case Variant::PACKED_STRING_ARRAY: {
			ERR_FAIL_COND_V(r.left < 4, ERR_INVALID_DATA);
			const int32_t count = int32_t(r.u32());
			Vector<String> strings;
			if (count > 0) {
				// Every element is a block of at least 4 bytes.
				ERR_FAIL_COND_V_MSG(int64_t(count) * 4 > r.left, ERR_INVALID_DATA, "String array count is larger than the data.");
				ERR_FAIL_COND_V(strings.resize(count) != OK, ERR_OUT_OF_MEMORY);
				String *dest = strings.ptrw();
				for (int32_t i = 0; i < count; i++) {
					const Error err = read_string_block(r, dest[i]);
					if (err != OK) {
						return err;
					}
				}
			}
			put_value(r_value, std::move(strings));
		} break;
		default:
			ERR_FAIL_V(ERR_BUG);
	}
	return OK;
}

} // namespace

Error decode_variant(Variant &r_variant, const uint8_t *p_buffer, int p_len, int *r_len, bool p_allow_objects, int p_depth) {
	TextCache texts;
	Reader r;
	r.texts = &texts;
	r.at = p_buffer;
	r.left = p_buffer != nullptr && p_len > 0 ? p_len : 0;
	const int64_t available = r.left;
	Variant value;
	const Error err = read_value(r, value, p_allow_objects, p_depth);
	if (r_len) {
		*r_len = int(available - r.left);
	}
	if (err != OK) {
		return err;
	}
	r_variant = std::move(value);
	return OK;
}
