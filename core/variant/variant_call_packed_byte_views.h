#pragma once

// PackedByteArray's methods that view its bytes as wider values: the
// fixed-width numbers (`decode_u8` ... `decode_double`, `encode_u8` ...
// `encode_double`), the byte swappers (`bswap16/32/64`) and the
// reinterpreters (`to_int32_array` ... `to_color_array`). One template per
// family over the stored type or unit width. The stored bytes are
// little-endian at any offset (no alignment). Reports name the method's
// implementation (`func_PackedByteArray_decode_u8`, ...) with the condition
// text of its width.
//
// Internal to the built-in method table: included by variant_call_packed.h.

#include "core/error/error_macros.h"
#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/templates/vector.h"
#include "core/variant/packed_arrays.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

/// IEEE binary16 bits of `p_value`, rounded to nearest (ties to even) from
/// the double directly, with subnormals and the sign of zero kept; values
/// that round past 65504 give infinity, a NaN gives 0x7FFF with its sign.
uint16_t packed_half_from_double(double p_value);
/// The exact value of binary16 bits.
float packed_half_to_float(uint16_t p_half);

/// Stands for a binary16 number as the stored type of `decode_half` and
/// `encode_half` (C++ has no half type).
struct PackedHalf {
	uint16_t bits;
};

/// The report names of the number methods, per stored type.
template <class T>
struct PackedByteNumberName;

#define ORMEL_PACKED_BYTE_NUMBER(m_type, m_suffix)                                        \
	template <>                                                                           \
	struct PackedByteNumberName<m_type> {                                                 \
		static constexpr const char *DECODE = "func_PackedByteArray_decode_" m_suffix; \
		static constexpr const char *ENCODE = "func_PackedByteArray_encode_" m_suffix; \
	};
ORMEL_PACKED_BYTE_NUMBER(uint8_t, "u8")
ORMEL_PACKED_BYTE_NUMBER(int8_t, "s8")
ORMEL_PACKED_BYTE_NUMBER(uint16_t, "u16")
ORMEL_PACKED_BYTE_NUMBER(int16_t, "s16")
ORMEL_PACKED_BYTE_NUMBER(uint32_t, "u32")
ORMEL_PACKED_BYTE_NUMBER(int32_t, "s32")
ORMEL_PACKED_BYTE_NUMBER(uint64_t, "u64")
ORMEL_PACKED_BYTE_NUMBER(int64_t, "s64")
ORMEL_PACKED_BYTE_NUMBER(PackedHalf, "half")
ORMEL_PACKED_BYTE_NUMBER(float, "float")
ORMEL_PACKED_BYTE_NUMBER(double, "double")
#undef ORMEL_PACKED_BYTE_NUMBER

/// The guard texts of a W-byte access, as the reports print them (the
/// decoders of width 2 and more put the subtraction in parentheses).
template <int W>
struct PackedByteGuard;

#define ORMEL_PACKED_BYTE_GUARD(m_width, m_bits, m_decode_limit)                                                       \
	template <>                                                                                                        \
	struct PackedByteGuard<m_width> {                                                                                  \
		static constexpr const char *DECODE = "Condition \"p_offset < 0 || p_offset > " m_decode_limit "\" is true. Returning: 0"; \
		static constexpr const char *ENCODE = "Condition \"p_offset < 0 || p_offset > int64_t(size) - " #m_width "\" is true."; \
		static constexpr const char *SWAP_NAME = "func_PackedByteArray_bswap" #m_bits;                                 \
		static constexpr const char *SWAP_OFFSET = "Condition \"p_offset < 0 || p_offset > int64_t(sz) - " #m_width "\" is true."; \
		static constexpr const char *SWAP_COUNT = "Condition \"p_count > floor((sz - p_offset) / " #m_width ")\" is true."; \
	};
ORMEL_PACKED_BYTE_GUARD(1, 8, "int64_t(size) - 1")
ORMEL_PACKED_BYTE_GUARD(2, 16, "(int64_t(size) - 2)")
ORMEL_PACKED_BYTE_GUARD(4, 32, "(int64_t(size) - 4)")
ORMEL_PACKED_BYTE_GUARD(8, 64, "(int64_t(size) - 8)")
#undef ORMEL_PACKED_BYTE_GUARD

/// How scripts see a stored number: integers as `int`, the rest as `float`.
template <class T>
using PackedByteScript = std::conditional_t<std::is_integral_v<T>, int64_t, double>;

/// The unsigned integer of `W` bytes.
template <int W>
using PackedByteBits = std::conditional_t<W == 1, uint8_t, std::conditional_t<W == 2, uint16_t, std::conditional_t<W == 4, uint32_t, uint64_t>>>;

/// True when a W-byte access at `p_offset` stays inside `p_size` bytes
/// (signed arithmetic: every offset fails on an array shorter than W).
template <int W>
_FORCE_INLINE_ bool packed_byte_fits(int64_t p_offset, int64_t p_size) {
	return p_offset >= 0 && p_offset <= p_size - W;
}

/// The number of type `T` stored at `p_offset`: integers zero- or
/// sign-extended as their type (64-bit ones as stored), floats widened
/// exactly. An offset that does not fit is reported and gives 0.
template <class T>
PackedByteScript<T> packed_byte_decode(const PackedByteArray &p_self, int64_t p_offset) {
	constexpr int W = int(sizeof(T));
	if (unlikely(!packed_byte_fits<W>(p_offset, p_self.size()))) {
		report_error(PackedByteNumberName<T>::DECODE, __FILE__, __LINE__, PackedByteGuard<W>::DECODE);
		return 0;
	}
	const uint8_t *src = p_self.ptr() + p_offset;
	uint64_t bits = 0;
	for (int i = W - 1; i >= 0; i--) {
		bits = (bits << 8) | src[i];
	}
	if constexpr (std::is_same_v<T, PackedHalf>) {
		return double(packed_half_to_float(uint16_t(bits)));
	} else if constexpr (std::is_floating_point_v<T>) {
		return double(std::bit_cast<T>(PackedByteBits<W>(bits)));
	} else {
		return int64_t(T(bits));
	}
}

/// Stores `p_value` as type `T` at `p_offset`: integers as their low W bytes
/// (no range check), floats rounded to the stored precision. An offset that
/// does not fit is reported and nothing changes (no copy of a shared block).
template <class T>
void packed_byte_encode(const PackedByteArray &p_self, int64_t p_offset, PackedByteScript<T> p_value) {
	constexpr int W = int(sizeof(T));
	if (unlikely(!packed_byte_fits<W>(p_offset, p_self.size()))) {
		report_error(PackedByteNumberName<T>::ENCODE, __FILE__, __LINE__, PackedByteGuard<W>::ENCODE);
		return;
	}
	uint64_t bits;
	if constexpr (std::is_same_v<T, PackedHalf>) {
		bits = packed_half_from_double(p_value);
	} else if constexpr (std::is_floating_point_v<T>) {
		bits = std::bit_cast<PackedByteBits<W>>(T(p_value));
	} else {
		bits = uint64_t(p_value);
	}
	// The receiver reference designates the caller's own array (see
	// `packed_receiver`); `ptrw` copies a shared block first.
	uint8_t *w = const_cast<PackedByteArray &>(p_self).ptrw();
	if (unlikely(w == nullptr)) {
		return;
	}
	for (int i = 0; i < W; i++) {
		w[p_offset + i] = uint8_t(bits >> (8 * i));
	}
}

/// Reverses the byte order of `p_count` W-byte units from `p_offset` (a
/// negative count: every whole unit to the end). An empty array or a count
/// of 0 does nothing, whatever the offset; a bad offset or count is reported.
template <int W>
void packed_byte_bswap(const PackedByteArray &p_self, int64_t p_offset, int64_t p_count) {
	const int64_t sz = p_self.size();
	if (sz == 0 || p_count == 0) {
		return;
	}
	if (unlikely(!packed_byte_fits<W>(p_offset, sz))) {
		report_error(PackedByteGuard<W>::SWAP_NAME, __FILE__, __LINE__, PackedByteGuard<W>::SWAP_OFFSET);
		return;
	}
	const int64_t units = (sz - p_offset) / W;
	if (p_count < 0) {
		p_count = units;
	}
	if (unlikely(p_count > units)) {
		report_error(PackedByteGuard<W>::SWAP_NAME, __FILE__, __LINE__, PackedByteGuard<W>::SWAP_COUNT);
		return;
	}
	uint8_t *w = const_cast<PackedByteArray &>(p_self).ptrw();
	if (unlikely(w == nullptr)) {
		return;
	}
	for (int64_t u = 0; u < p_count; u++) {
		uint8_t *unit = w + p_offset + u * W;
		for (int i = 0; i < W / 2; i++) {
			std::swap(unit[i], unit[W - 1 - i]);
		}
	}
}

/// The report texts of a reinterpreter, per element type.
template <class T>
struct PackedByteReinterpret;

#define ORMEL_PACKED_BYTE_REINTERPRET(m_type, m_name, m_size, m_what, m_target)                                             \
	template <>                                                                                                            \
	struct PackedByteReinterpret<m_type> {                                                                                 \
		static_assert(sizeof(m_type) == m_size, "The message names the element size.");                                    \
		static constexpr const char *NAME = "func_PackedByteArray_" m_name;                                                \
		static constexpr const char *CONDITION = "Condition \"size % sizeof(" #m_type ")\" is true. Returning: dest";       \
		static constexpr const char *MESSAGE = "PackedByteArray size must be a multiple of " #m_size " (size of " m_what ") to convert to " m_target "."; \
	};
ORMEL_PACKED_BYTE_REINTERPRET(int32_t, "decode_s32_array", 4, "32-bit integer", "PackedInt32Array")
ORMEL_PACKED_BYTE_REINTERPRET(int64_t, "decode_s64_array", 8, "64-bit integer", "PackedInt64Array")
ORMEL_PACKED_BYTE_REINTERPRET(float, "decode_float_array", 4, "32-bit float", "PackedFloat32Array")
ORMEL_PACKED_BYTE_REINTERPRET(double, "decode_double_array", 8, "64-bit double", "PackedFloat64Array")
ORMEL_PACKED_BYTE_REINTERPRET(Vector2, "decode_vector2_array", 8, "Vector2", "PackedVector2Array")
ORMEL_PACKED_BYTE_REINTERPRET(Vector3, "decode_vector3_array", 12, "Vector3", "PackedVector3Array")
ORMEL_PACKED_BYTE_REINTERPRET(Vector4, "decode_vector4_array", 16, "Vector4", "PackedVector4Array")
ORMEL_PACKED_BYTE_REINTERPRET(Color, "decode_color_array", 16, "Color variant", "PackedColorArray")
#undef ORMEL_PACKED_BYTE_REINTERPRET

/// The bytes as an array of `T`, copied unchanged (the inverse of
/// `to_byte_array`). A byte count that is not a multiple of the element
/// size, or an allocation that fails, is reported and gives an empty array;
/// no bytes give one silently.
template <class T>
Vector<T> packed_byte_reinterpret(const PackedByteArray &p_self) {
	static_assert(std::is_trivially_copyable_v<T>, "Byte views are of plain elements.");
	Vector<T> dest;
	const int64_t size = p_self.size();
	if (unlikely(size % int64_t(sizeof(T)) != 0)) {
		report_error(PackedByteReinterpret<T>::NAME, __FILE__, __LINE__, PackedByteReinterpret<T>::CONDITION, PackedByteReinterpret<T>::MESSAGE);
		return dest;
	}
	if (size == 0) {
		return dest;
	}
	if (unlikely(dest.resize(size / int64_t(sizeof(T))) != OK || dest.is_empty())) {
		report_error(PackedByteReinterpret<T>::NAME, __FILE__, __LINE__, "Condition \"dest.is_empty()\" is true. Returning: dest");
		return Vector<T>();
	}
	memcpy(static_cast<void *>(dest.ptrw()), p_self.ptr(), size_t(size));
	return dest;
}
