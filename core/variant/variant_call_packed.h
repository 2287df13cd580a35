#pragma once

// The operations behind the built-in methods of the ten packed arrays.
//
// The methods every packed array shares are one template per method over
// the element type E (`packed_get<int32_t>` is `PackedInt32Array.get`); the
// byte array's own methods (numbers, text, compression, values, byte views)
// are plain functions named `func_PackedByteArray_<method>`, which is also
// the name their guard reports carry. Each takes the receiver first, as the
// registry's helper form (`BuiltinFn`) expects.
//
// Receivers that a method changes are taken as `const Vector<E> &` as well
// and written through `packed_receiver`: the registry hands every helper
// its receiver by const reference, but that reference always designates the
// caller's own, mutable array (the array inside the `Variant`'s shared
// holder, or the plain array at the pointer form's address), never a
// temporary. Only the methods whose rows are not const write.
//
// Every write goes through `Vector::ptrw` (or a storage operation), so an
// element block shared with another array value is copied first.

#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/string/ustring.h"
#include "core/templates/sort_array.h"
#include "core/templates/vector.h"
#include "core/variant/packed_arrays.h"
#include "core/variant/variant_call_packed_byte_views.h"
#include "core/variant/variant.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

/// Per element type: the type in which scripts pass and receive one element
/// (`Arg`), and the names the element-access guards report under.
template <class E>
struct PackedElement;

#define ORMEL_PACKED_ELEMENT(m_elem, m_arg, m_name)                      \
	template <>                                                          \
	struct PackedElement<m_elem> {                                       \
		using Arg = m_arg;                                               \
		static constexpr const char *GET_NAME = "func_" m_name "_get"; \
		static constexpr const char *SET_NAME = "func_" m_name "_set"; \
	};
ORMEL_PACKED_ELEMENT(uint8_t, int64_t, "PackedByteArray")
ORMEL_PACKED_ELEMENT(int32_t, int64_t, "PackedInt32Array")
ORMEL_PACKED_ELEMENT(int64_t, int64_t, "PackedInt64Array")
ORMEL_PACKED_ELEMENT(float, double, "PackedFloat32Array")
ORMEL_PACKED_ELEMENT(double, double, "PackedFloat64Array")
ORMEL_PACKED_ELEMENT(String, String, "PackedStringArray")
ORMEL_PACKED_ELEMENT(Vector2, Vector2, "PackedVector2Array")
ORMEL_PACKED_ELEMENT(Vector3, Vector3, "PackedVector3Array")
ORMEL_PACKED_ELEMENT(Color, Color, "PackedColorArray")
ORMEL_PACKED_ELEMENT(Vector4, Vector4, "PackedVector4Array")
#undef ORMEL_PACKED_ELEMENT

template <class E>
using PackedArg = typename PackedElement<E>::Arg;

/// The caller's array behind a receiver reference (see the file comment).
template <class E>
_FORCE_INLINE_ Vector<E> &packed_receiver(const Vector<E> &p_self) {
	return const_cast<Vector<E> &>(p_self);
}

/// A script value narrowed to the element: the low 8 or 32 bits of an int,
/// a float rounded to the nearest 32-bit float, other types as they are.
template <class E>
_FORCE_INLINE_ E packed_narrow(const PackedArg<E> &p_value) {
	if constexpr (std::is_arithmetic_v<E>) {
		return static_cast<E>(p_value);
	} else {
		return p_value;
	}
}

/// The order of sort and binary search: plain less-than for numbers
/// (IEEE: false whenever a NaN is involved) and strings (code units,
/// unsigned); vectors and colours compare component by component, the first
/// component that is not equal deciding.
template <class E>
struct PackedLess {
	_FORCE_INLINE_ bool operator()(const E &p_a, const E &p_b) const { return p_a < p_b; }
};
/// Component-wise order of a vector or colour with `N` components: the
/// first component that is not equal decides (a NaN component is never
/// equal, and never less).
template <class E, int N>
struct PackedLessComponents {
	_FORCE_INLINE_ bool operator()(const E &p_a, const E &p_b) const {
		for (int i = 0; i < N - 1; i++) {
			if (p_a[i] != p_b[i]) {
				return p_a[i] < p_b[i];
			}
		}
		return p_a[N - 1] < p_b[N - 1];
	}
};
template <>
struct PackedLess<Vector2> : PackedLessComponents<Vector2, 2> {};
template <>
struct PackedLess<Vector3> : PackedLessComponents<Vector3, 3> {};
template <>
struct PackedLess<Vector4> : PackedLessComponents<Vector4, 4> {};
template <>
struct PackedLess<Color> : PackedLessComponents<Color, 4> {};

/// True for element types whose order is partial (NaN components): their
/// sort keeps every scan inside the array even when the order is not
/// consistent, and stays silent about it.
template <class E>
inline constexpr bool packed_order_is_partial = !std::is_integral_v<E> && !std::is_same_v<E, String>;

// ---------------------------------------------------------------------------
// Element access (get, set, size, is_empty, clear, fill, resize, reverse).
// ---------------------------------------------------------------------------

/// The element at `p_index`; a bad index (negative ones included) is
/// reported and gives the element type's default (0, "", zero, opaque black).
template <class E>
PackedArg<E> packed_get(const Vector<E> &p_self, int64_t p_index) {
	const int64_t size = p_self.size();
	if (unlikely(p_index < 0 || p_index >= size)) {
		report_index_error(PackedElement<E>::GET_NAME, __FILE__, __LINE__, p_index, size, "p_index", "p_instance->size()");
		return PackedArg<E>(E());
	}
	return PackedArg<E>(p_self.ptr()[p_index]);
}

/// Replaces the element at `p_index`; a bad index is reported and copies nothing.
template <class E>
void packed_set(const Vector<E> &p_self, int64_t p_index, const PackedArg<E> &p_value) {
	Vector<E> &self = packed_receiver(p_self);
	const int64_t size = self.size();
	if (unlikely(p_index < 0 || p_index >= size)) {
		report_index_error(PackedElement<E>::SET_NAME, __FILE__, __LINE__, p_index, size, "p_index", "p_instance->size()");
		return;
	}
	E *w = self.ptrw();
	if (likely(w != nullptr)) {
		w[p_index] = packed_narrow<E>(p_value);
	}
}

template <class E>
int64_t packed_size(const Vector<E> &p_self) {
	return p_self.size();
}

template <class E>
bool packed_is_empty(const Vector<E> &p_self) {
	return p_self.is_empty();
}

template <class E>
void packed_clear(const Vector<E> &p_self) {
	packed_receiver(p_self).clear();
}

/// Sets every element; an empty array stays empty.
template <class E>
void packed_fill(const Vector<E> &p_self, const PackedArg<E> &p_value) {
	Vector<E> &self = packed_receiver(p_self);
	const int64_t size = self.size();
	if (size == 0) {
		return;
	}
	const E value = packed_narrow<E>(p_value);
	E *w = self.ptrw();
	if (unlikely(w == nullptr)) {
		return;
	}
	for (int64_t i = 0; i < size; i++) {
		w[i] = value;
	}
}

/// Sets the count; new elements are zero (opaque black for colours).
template <class E>
Error packed_resize(const Vector<E> &p_self, int64_t p_size) {
	return packed_receiver(p_self).resize(p_size);
}

template <class E>
void packed_reverse(const Vector<E> &p_self) {
	Vector<E> &self = packed_receiver(p_self);
	const int64_t size = self.size();
	if (size == 0) {
		return;
	}
	E *w = self.ptrw();
	if (unlikely(w == nullptr)) {
		return;
	}
	for (int64_t i = 0; i < size / 2; i++) {
		std::swap(w[i], w[size - 1 - i]);
	}
}

// ---------------------------------------------------------------------------
// Growth, removal and copies.
// ---------------------------------------------------------------------------

/// Appends one element; true means the array could not grow.
template <class E>
bool packed_push_back(const Vector<E> &p_self, const PackedArg<E> &p_value) {
	return packed_receiver(p_self).push_back(packed_narrow<E>(p_value));
}

/// Appends another array's elements. `p_other` is the method's own copy, so
/// appending an array to itself doubles it.
template <class E>
void packed_append_array(const Vector<E> &p_self, Vector<E> p_other) {
	packed_receiver(p_self).append_array(p_other);
}

/// Removes the element at `p_index`, moving the later ones down. Done here
/// rather than by the storage's own `remove_at`, whose block move GCC
/// misjudges for byte elements (a false -Wstringop-overflow in every caller).
template <class E>
void packed_remove_index(Vector<E> &p_self, int64_t p_index) {
	const int64_t size = p_self.size();
	if (unlikely(p_index < 0 || p_index >= size)) {
		report_index_error("remove_at", __FILE__, __LINE__, p_index, size, "p_index", "size()");
		return;
	}
	E *w = p_self.ptrw();
	if (unlikely(w == nullptr)) {
		return;
	}
	for (int64_t i = p_index; i + 1 < size; i++) {
		w[i] = std::move(w[i + 1]);
	}
	p_self.resize(size - 1);
}

template <class E>
void packed_remove_at(const Vector<E> &p_self, int64_t p_index) {
	packed_remove_index(packed_receiver(p_self), p_index);
}

template <class E>
Error packed_insert(const Vector<E> &p_self, int64_t p_index, const PackedArg<E> &p_value) {
	return packed_receiver(p_self).insert(p_index, packed_narrow<E>(p_value));
}

template <class E>
Vector<E> packed_slice(const Vector<E> &p_self, int64_t p_begin, int64_t p_end) {
	return p_self.slice(p_begin, p_end);
}

/// A separate array value sharing the element block until either side writes.
template <class E>
Vector<E> packed_duplicate(const Vector<E> &p_self) {
	return p_self;
}

/// The elements' little-endian memory image; for strings, each string's
/// UTF-8 bytes followed by a zero byte.
template <class E>
PackedByteArray packed_to_byte_array(const Vector<E> &p_self) {
	PackedByteArray bytes;
	if constexpr (std::is_same_v<E, String>) {
		for (const String &s : p_self) {
			if (!s.is_empty()) {
				const CharString utf8 = s.utf8();
				const int64_t len = utf8.length();
				const int64_t old = bytes.size();
				if (bytes.resize(old + len + 1) != OK) {
					return PackedByteArray();
				}
				uint8_t *w = bytes.ptrw();
				memcpy(w + old, utf8.get_data(), size_t(len));
				w[old + len] = 0;
			} else {
				bytes.push_back(0);
			}
		}
	} else {
		static_assert(std::is_trivially_copyable_v<E>, "Byte views are of plain elements.");
		const int64_t len = p_self.size() * int64_t(sizeof(E));
		if (len == 0 || bytes.resize(len) != OK) {
			return bytes;
		}
		memcpy(bytes.ptrw(), p_self.ptr(), size_t(len));
	}
	return bytes;
}

// ---------------------------------------------------------------------------
// Search, count, binary search and sort.
// ---------------------------------------------------------------------------

/// Index of the first element equal to `p_value` at or after `p_from` (a
/// negative start counts from the end once; no clamping), or -1.
template <class E>
int64_t packed_find(const Vector<E> &p_self, const PackedArg<E> &p_value, int64_t p_from) {
	const int64_t size = p_self.size();
	if (size == 0) {
		return -1;
	}
	if (p_from < 0) {
		p_from += size;
	}
	if (p_from < 0 || p_from >= size) {
		return -1;
	}
	const E value = packed_narrow<E>(p_value);
	const E *r = p_self.ptr();
	for (int64_t i = p_from; i < size; i++) {
		if (r[i] == value) {
			return i;
		}
	}
	return -1;
}

/// Index of the last element equal to `p_value` at or before `p_from` (a
/// negative start counts from the end once; no clamping), or -1.
template <class E>
int64_t packed_rfind(const Vector<E> &p_self, const PackedArg<E> &p_value, int64_t p_from) {
	const int64_t size = p_self.size();
	if (p_from < 0) {
		p_from += size;
	}
	if (size == 0 || p_from < 0 || p_from >= size) {
		return -1;
	}
	const E value = packed_narrow<E>(p_value);
	const E *r = p_self.ptr();
	for (int64_t i = p_from; i >= 0; i--) {
		if (r[i] == value) {
			return i;
		}
	}
	return -1;
}

template <class E>
bool packed_has(const Vector<E> &p_self, const PackedArg<E> &p_value) {
	return packed_find<E>(p_self, p_value, 0) != -1;
}

template <class E>
int64_t packed_count(const Vector<E> &p_self, const PackedArg<E> &p_value) {
	const E value = packed_narrow<E>(p_value);
	int64_t count = 0;
	for (const E &e : p_self) {
		count += (e == value) ? 1 : 0;
	}
	return count;
}

/// Removes the first equal element; an absent value copies nothing.
template <class E>
bool packed_erase(const Vector<E> &p_self, const PackedArg<E> &p_value) {
	const int64_t index = packed_find<E>(p_self, p_value, 0);
	if (index < 0) {
		return false;
	}
	packed_remove_index(packed_receiver(p_self), index);
	return true;
}

/// Insertion index of `p_value` in the (assumed) sorted array: the first
/// position not less than it (`p_before`) or the first greater than it.
template <class E>
int64_t packed_bsearch(const Vector<E> &p_self, const PackedArg<E> &p_value, bool p_before) {
	const E value = packed_narrow<E>(p_value);
	const E *r = p_self.ptr();
	const PackedLess<E> less;
	int64_t lo = 0;
	int64_t hi = p_self.size();
	while (lo < hi) {
		const int64_t mid = lo + (hi - lo) / 2;
		const bool go_right = p_before ? less(r[mid], value) : !less(value, r[mid]);
		if (go_right) {
			lo = mid + 1;
		} else {
			hi = mid;
		}
	}
	return lo;
}

/// Sorts ascending in place (introsort, not stable). A NaN somewhere makes
/// the order inconsistent: the result is then some permutation, and no
/// access leaves the array.
template <class E>
void packed_sort(const Vector<E> &p_self) {
	Vector<E> &self = packed_receiver(p_self);
	const int64_t size = self.size();
	if (size == 0) {
		return;
	}
	E *w = self.ptrw();
	if (unlikely(w == nullptr)) {
		return;
	}
	SortArray<E, PackedLess<E>, packed_order_is_partial<E>, false>().sort(w, size);
}

// ---------------------------------------------------------------------------
// PackedByteArray's own methods (variant_call_packed_byte.cpp).
// ---------------------------------------------------------------------------

/// The largest output `decompress` accepts as its buffer size and
/// `decompress_dynamic` lets grow (also when it is given no maximum), so
/// that compressed data from outside cannot exhaust memory: 256 MiB.
/// Changeable at start-up (tests lower it); not thread-safe.
extern int64_t packed_byte_array_decompress_cap;

// The fixed-width number methods, the byte swappers and the reinterpreters
// are templates (variant_call_packed_byte_views.h); the rest are plain
// functions.

String func_PackedByteArray_get_string_from_ascii(const PackedByteArray &p_self);
String func_PackedByteArray_get_string_from_utf8(const PackedByteArray &p_self);
String func_PackedByteArray_get_string_from_utf16(const PackedByteArray &p_self);
String func_PackedByteArray_get_string_from_utf32(const PackedByteArray &p_self);
String func_PackedByteArray_get_string_from_wchar(const PackedByteArray &p_self);
String func_PackedByteArray_get_string_from_multibyte_char(const PackedByteArray &p_self, const String &p_encoding);
String func_PackedByteArray_hex_encode(const PackedByteArray &p_self);

PackedByteArray func_PackedByteArray_compress(const PackedByteArray &p_self, int64_t p_mode);
PackedByteArray func_PackedByteArray_decompress(const PackedByteArray &p_self, int64_t p_buffer_size, int64_t p_mode);
PackedByteArray func_PackedByteArray_decompress_dynamic(const PackedByteArray &p_self, int64_t p_max_output_size, int64_t p_mode);

bool func_PackedByteArray_has_encoded_var(const PackedByteArray &p_self, int64_t p_offset, bool p_allow_objects);
Variant func_PackedByteArray_decode_var(const PackedByteArray &p_self, int64_t p_offset, bool p_allow_objects);
int64_t func_PackedByteArray_decode_var_size(const PackedByteArray &p_self, int64_t p_offset, bool p_allow_objects);

int64_t func_PackedByteArray_encode_var(const PackedByteArray &p_self, int64_t p_offset, const Variant &p_value, bool p_allow_objects);

