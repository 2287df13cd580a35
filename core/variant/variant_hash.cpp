// Hashing and hash-equality of values. The hash values are reproduced by
// packed data files, so every step here is part of a format.

#include "core/variant/variant.h"

#include "core/templates/hashfuncs.h"
#include "core/variant/variant_traits.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

// Types whose storage is a plain run of 32-bit float components in storage
// order (x, y, z, w; position then size; Basis rows; basis then origin;
// columns of Transform2D and Projection).
template <class T>
constexpr bool is_float_components = std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
		std::is_same_v<T, Rect2> || std::is_same_v<T, Plane> || std::is_same_v<T, Quaternion> || std::is_same_v<T, Color> ||
		std::is_same_v<T, Transform2D> || std::is_same_v<T, ::AABB> || std::is_same_v<T, Basis> ||
		std::is_same_v<T, Transform3D> || std::is_same_v<T, Projection>;

// Types whose storage is a plain run of signed 32-bit integer components.
template <class T>
constexpr bool is_int_components = std::is_same_v<T, Vector2i> || std::is_same_v<T, Vector3i> || std::is_same_v<T, Vector4i> ||
		std::is_same_v<T, Rect2i>;

template <class T, class C>
constexpr int component_count() {
	static_assert(sizeof(T) % sizeof(C) == 0 && std::is_trivially_copyable_v<T>);
	return int(sizeof(T) / sizeof(C));
}

template <class T, class C>
C component(const T &p_value, int p_index) {
	C c;
	std::memcpy(&c, reinterpret_cast<const uint8_t *>(&p_value) + sizeof(C) * p_index, sizeof(C));
	return c;
}

template <class T>
uint32_t hash_float_components(const T &p_value, uint32_t p_h = HASH_MURMUR3_SEED) {
	for (int i = 0; i < component_count<T, float>(); i++) {
		p_h = hash_murmur3_one_float(component<T, float>(p_value, i), p_h);
	}
	return p_h;
}

template <class T>
uint32_t hash_int_components(const T &p_value) {
	uint32_t h = HASH_MURMUR3_SEED;
	for (int i = 0; i < component_count<T, int32_t>(); i++) {
		h = hash_murmur3_one_32(static_cast<uint32_t>(component<T, int32_t>(p_value, i)), h);
	}
	return hash_fmix32(h);
}

bool same_or_both_nan(float p_a, float p_b) {
	return p_a == p_b || (std::isnan(p_a) && std::isnan(p_b));
}

template <class T>
bool float_components_equal(const T &p_a, const T &p_b) {
	for (int i = 0; i < component_count<T, float>(); i++) {
		if (!same_or_both_nan(component<T, float>(p_a, i), component<T, float>(p_b, i))) {
			return false;
		}
	}
	return true;
}

// The empty-array hashes are special cases: the loop is never entered. They
// equal the step of one zero element (Md(0.0, S), Mf(0.0, S)) or the seed.
constexpr uint32_t EMPTY_BYTES_HASH = 0x208CCBEE;
constexpr uint32_t EMPTY_FLOAT32_HASH = 0x3413905A;

template <class E>
uint32_t hash_packed(const Vector<E> &p_array) {
	const int64_t count = p_array.size();
	const E *elements = p_array.ptr();
	if constexpr (std::is_integral_v<E>) {
		return count == 0 ? EMPTY_BYTES_HASH : hash_murmur3_buffer(elements, size_t(count) * sizeof(E));
	} else if constexpr (std::is_same_v<E, float>) {
		if (count == 0) {
			return EMPTY_FLOAT32_HASH;
		}
		uint32_t h = HASH_MURMUR3_SEED;
		for (int64_t i = 0; i < count; i++) {
			h = hash_murmur3_one_float(elements[i], h);
		}
		return hash_fmix32(h);
	} else if constexpr (std::is_same_v<E, double>) {
		if (count == 0) {
			return EMPTY_BYTES_HASH;
		}
		uint32_t h = HASH_MURMUR3_SEED;
		for (int64_t i = 0; i < count; i++) {
			h = hash_murmur3_one_double(elements[i], h);
		}
		return hash_fmix32(h);
	} else if constexpr (std::is_same_v<E, String>) {
		if (count == 0) {
			return HASH_MURMUR3_SEED;
		}
		uint32_t h = HASH_MURMUR3_SEED;
		for (int64_t i = 0; i < count; i++) {
			h = hash_murmur3_one_32(elements[i].hash(), h);
		}
		return hash_fmix32(h);
	} else {
		if (count == 0) {
			return HASH_MURMUR3_SEED;
		}
		uint32_t h = HASH_MURMUR3_SEED;
		for (int64_t i = 0; i < count; i++) {
			h = hash_float_components(elements[i], h);
		}
		return hash_fmix32(h);
	}
}

template <class E>
bool packed_equal_for_hash(const Vector<E> &p_a, const Vector<E> &p_b) {
	const int64_t count = p_a.size();
	if (count != p_b.size()) {
		return false;
	}
	const E *a = p_a.ptr();
	const E *b = p_b.ptr();
	for (int64_t i = 0; i < count; i++) {
		if constexpr (std::is_same_v<E, float> || std::is_same_v<E, double>) {
			if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) {
				return false;
			}
		} else if constexpr (is_float_components<E>) {
			if (!float_components_equal(a[i], b[i])) {
				return false;
			}
		} else if (!(a[i] == b[i])) {
			return false;
		}
	}
	return true;
}

} // namespace

uint32_t Variant::recursive_hash(int p_depth) const {
	return variant_visit_type(type, [this, p_depth]<class T>() -> uint32_t {
		if constexpr (std::is_void_v<T> || std::is_same_v<T, VariantNil>) {
			return 0;
		} else {
			const auto &value = VariantTraits<T>::get(*this);
			if constexpr (std::is_same_v<T, bool>) {
				return value ? 1 : 0;
			} else if constexpr (std::is_same_v<T, int64_t>) {
				return hash_one_uint64(static_cast<uint64_t>(value));
			} else if constexpr (std::is_same_v<T, double>) {
				return hash_murmur3_one_double(value);
			} else if constexpr (is_float_components<T>) {
				return hash_fmix32(hash_float_components(value));
			} else if constexpr (is_int_components<T>) {
				return hash_int_components(value);
			} else if constexpr (std::is_same_v<T, ::RID>) {
				return hash_one_uint64(value.get_id());
			} else if constexpr (std::is_same_v<T, VariantObject>) {
				// The address, not the id: the same object always hashes
				// alike, and so do two objects that shared an address.
				return hash_one_uint64(reinterpret_cast<uintptr_t>(value.obj));
			} else if constexpr (std::is_same_v<T, Signal>) {
				const uint32_t h = value.get_name().hash();
				return hash_murmur3_one_64(static_cast<uint64_t>(value.get_object_id()), h);
			} else if constexpr (std::is_same_v<T, Array> || std::is_same_v<T, Dictionary>) {
				return value.recursive_hash(p_depth);
			} else if constexpr (VariantTraits<T>::KIND == VariantPayloadKind::PACKED) {
				return hash_packed(value);
			} else {
				// String, StringName, NodePath, Callable: their own hash.
				return value.hash();
			}
		}
	});
}

bool Variant::equals_for_hash(const Variant &p_other, int p_recursion_count, bool p_semantic) const {
	if (type != p_other.type) {
		return false;
	}
	switch (type) {
		case NIL:
		case BOOL:
		case NODE_PATH:
		case RID:
		case OBJECT:
		case CALLABLE:
		case SIGNAL:
		case PACKED_BYTE_ARRAY:
		case PACKED_INT32_ARRAY:
		case PACKED_INT64_ARRAY:
		case PACKED_STRING_ARRAY: {
			// These follow the "==" of the operator table, which knows their
			// finer points (an object freed since counts as null, so it is not
			// told apart by a stale address).
			Variant result;
			bool valid = false;
			evaluate(OP_EQUAL, *this, p_other, result, valid);
			return valid && result.booleanize();
		}
		default:
			break;
	}
	return variant_visit_type(type, [&]<class T>() -> bool {
		if constexpr (std::is_void_v<T>) {
			return false;
		} else if constexpr (std::is_same_v<T, VariantNil>) {
			return true;
		} else {
			const auto &a = VariantTraits<T>::get(*this);
			const auto &b = VariantTraits<T>::get(p_other);
			if constexpr (std::is_same_v<T, double>) {
				return a == b || (p_semantic && std::isnan(a) && std::isnan(b));
			} else if constexpr (is_float_components<T>) {
				return float_components_equal(a, b);
			} else if constexpr (std::is_same_v<T, VariantObject>) {
				return false; // Compared by the operator table above.
			} else if constexpr (std::is_same_v<T, Array> || std::is_same_v<T, Dictionary>) {
				return a.recursive_equal(b, p_recursion_count + 1);
			} else if constexpr (VariantTraits<T>::KIND == VariantPayloadKind::PACKED) {
				return packed_equal_for_hash(a, b);
			} else {
				return a == b;
			}
		}
	});
}

bool VariantStringLikeEqual::compare(const Variant &p_a, const Variant &p_b) {
	if (p_a.equals_for_hash(p_b, 0, true)) {
		return true;
	}
	const Variant *text = nullptr;
	const Variant *name = nullptr;
	if (p_a.get_type() == Variant::STRING && p_b.get_type() == Variant::STRING_NAME) {
		text = &p_a;
		name = &p_b;
	} else if (p_a.get_type() == Variant::STRING_NAME && p_b.get_type() == Variant::STRING) {
		text = &p_b;
		name = &p_a;
	} else {
		return false;
	}
	// An empty name's text is the empty string, so it matches exactly "".
	return String(VariantTraits<StringName>::get(*name)) == VariantTraits<String>::get(*text);
}
