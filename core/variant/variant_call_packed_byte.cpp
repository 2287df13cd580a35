// PackedByteArray's own built-in methods: half-precision conversion, text,
// hex, compression and marshalled values (the fixed-width numbers, byte
// swappers and reinterpreters are the templates of
// variant_call_packed_byte_views.h).
// Each function is named as its guard reports name it.

#include "core/variant/variant_call_packed.h"

#include "core/error/error_macros.h"
#include "core/io/compression.h"
#include "core/io/marshalls.h"
#include "core/os/os.h"
#include "core/templates/span.h"

#include <climits>
#include <string>

int64_t packed_byte_array_decompress_cap = int64_t(256) << 20;

namespace {

/// Byte count of the array as a text reader's `int` length (readers of
/// 2 GiB and more are cut to what an `int` can hold).
_FORCE_INLINE_ int reader_length(int64_t p_units) {
	return p_units > INT_MAX ? INT_MAX : int(p_units);
}

} // namespace

// ---------------------------------------------------------------------------
// Half precision.
// ---------------------------------------------------------------------------

uint16_t packed_half_from_double(double p_value) {
	uint64_t bits;
	memcpy(&bits, &p_value, sizeof(bits));
	const uint16_t sign = uint16_t((bits >> 48) & 0x8000);
	const int exponent_field = int((bits >> 52) & 0x7FF);
	const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
	if (exponent_field == 0x7FF) {
		return uint16_t(sign | (fraction != 0 ? 0x7FFF : 0x7C00));
	}
	if (exponent_field == 0) {
		return sign; // Zero, or a double subnormal: far below half's range.
	}
	const int exponent = exponent_field - 1023;
	if (exponent < -25) {
		return sign; // Below half of the smallest subnormal: rounds to zero.
	}
	if (exponent > 15) {
		return uint16_t(sign | 0x7C00);
	}
	// The significand with its leading 1, cut to the half's precision at
	// this exponent (10 fraction bits for normals, fewer for subnormals),
	// rounded to nearest with ties to even.
	const uint64_t significand = fraction | (uint64_t(1) << 52);
	const int shift = exponent >= -14 ? 42 : 42 + (-14 - exponent);
	uint64_t q = significand >> shift;
	const uint64_t rest = significand & ((uint64_t(1) << shift) - 1);
	const uint64_t half_way = uint64_t(1) << (shift - 1);
	if (rest > half_way || (rest == half_way && (q & 1))) {
		q++;
	}
	// Normals: q holds the leading 1 (1024..2048); adding it to the
	// exponent one below carries into the exponent on a round-up to 2048.
	// Subnormals: q is the count of 2^-24 steps (a round-up to 1024 is the
	// smallest normal).
	const uint32_t magnitude = exponent >= -14 ? (uint32_t(exponent + 14) << 10) + uint32_t(q) : uint32_t(q);
	if (magnitude >= 0x7C00) {
		return uint16_t(sign | 0x7C00);
	}
	return uint16_t(sign | magnitude);
}

float packed_half_to_float(uint16_t p_half) {
	const uint32_t sign = uint32_t(p_half & 0x8000) << 16;
	uint32_t exponent = (p_half >> 10) & 0x1F;
	uint32_t fraction = p_half & 0x3FF;
	uint32_t bits;
	if (exponent == 0) {
		if (fraction == 0) {
			bits = sign;
		} else {
			int shifts = 0;
			while ((fraction & 0x400) == 0) {
				fraction <<= 1;
				shifts++;
			}
			bits = sign | (uint32_t(113 - shifts) << 23) | ((fraction & 0x3FF) << 13);
		}
	} else if (exponent == 31) {
		bits = sign | 0x7F800000 | (fraction << 13);
	} else {
		bits = sign | ((uint32_t(p_half & 0x7FFF) + 0x1C000) << 13);
	}
	float f;
	memcpy(&f, &bits, sizeof(f));
	return f;
}

// ---------------------------------------------------------------------------
// Text and hex.
// ---------------------------------------------------------------------------

String func_PackedByteArray_get_string_from_ascii(const PackedByteArray &p_self) {
	if (p_self.is_empty()) {
		return String();
	}
	// Latin-1 up to the first zero byte; no check that the bytes are ASCII.
	const std::string scratch(reinterpret_cast<const char *>(p_self.ptr()), size_t(p_self.size()));
	return String(scratch.c_str());
}

String func_PackedByteArray_get_string_from_utf8(const PackedByteArray &p_self) {
	String s;
	if (!p_self.is_empty()) {
		s.parse_utf8(reinterpret_cast<const char *>(p_self.ptr()), reader_length(p_self.size()));
	}
	return s;
}

String func_PackedByteArray_get_string_from_utf16(const PackedByteArray &p_self) {
	String s;
	if (!p_self.is_empty()) {
		s.parse_utf16(reinterpret_cast<const char16_t *>(p_self.ptr()), reader_length(p_self.size() / 2), true);
	}
	return s;
}

String func_PackedByteArray_get_string_from_utf32(const PackedByteArray &p_self) {
	String s;
	if (!p_self.is_empty()) {
		s.parse_utf32(Span<char32_t>(reinterpret_cast<const char32_t *>(p_self.ptr()), uint64_t(p_self.size() / 4)));
	}
	return s;
}

String func_PackedByteArray_get_string_from_wchar(const PackedByteArray &p_self) {
	// Wide characters are UTF-32 on this platform.
	return func_PackedByteArray_get_string_from_utf32(p_self);
}

String func_PackedByteArray_get_string_from_multibyte_char(const PackedByteArray &p_self, const String &p_encoding) {
	if (p_self.is_empty()) {
		return String();
	}
	OS *os = OS::get_singleton();
	ERR_FAIL_NULL_V(os, String());
	return os->multibyte_to_string(p_encoding, p_self);
}

String func_PackedByteArray_hex_encode(const PackedByteArray &p_self) {
	static const char digits[] = "0123456789abcdef";
	const int64_t n = p_self.size();
	if (n == 0) {
		return String();
	}
	std::string text(size_t(n) * 2, '0');
	const uint8_t *r = p_self.ptr();
	for (int64_t i = 0; i < n; i++) {
		text[size_t(2 * i)] = digits[r[i] >> 4];
		text[size_t(2 * i + 1)] = digits[r[i] & 0xF];
	}
	return String(text.c_str());
}

// ---------------------------------------------------------------------------
// Compression.
// ---------------------------------------------------------------------------

PackedByteArray func_PackedByteArray_compress(const PackedByteArray &p_self, int64_t p_mode) {
	PackedByteArray compressed;
	if (p_self.is_empty()) {
		return compressed;
	}
	const Compression::Mode mode = Compression::Mode(int32_t(p_mode));
	const int64_t bound = Compression::get_max_compressed_buffer_size(p_self.size(), mode);
	if (compressed.resize(bound) != OK || bound == 0) {
		return PackedByteArray();
	}
	const int64_t written = Compression::compress(compressed.ptrw(), p_self.ptr(), p_self.size(), mode);
	compressed.resize(written < 0 ? 0 : written);
	return compressed;
}

PackedByteArray func_PackedByteArray_decompress(const PackedByteArray &p_self, int64_t p_buffer_size, int64_t p_mode) {
	PackedByteArray decompressed;
	ERR_FAIL_COND_V_MSG(p_buffer_size <= 0, decompressed, "Decompression buffer size must be greater than zero.");
	// The buffer is allocated before any byte is checked: a size from
	// outside must not reserve unbounded memory.
	ERR_FAIL_COND_V_MSG(p_buffer_size > packed_byte_array_decompress_cap, decompressed,
			"Decompression buffer size exceeds the limit (packed_byte_array_decompress_cap).");
	ERR_FAIL_COND_V_MSG(p_self.is_empty(), decompressed, "Compressed buffer size must be greater than zero.");
	if (decompressed.resize(p_buffer_size) != OK) {
		return PackedByteArray();
	}
	const int64_t written = Compression::decompress(decompressed.ptrw(), p_buffer_size, p_self.ptr(), p_self.size(), Compression::Mode(int32_t(p_mode)));
	decompressed.resize(written < 0 ? 0 : written);
	return decompressed;
}

PackedByteArray func_PackedByteArray_decompress_dynamic(const PackedByteArray &p_self, int64_t p_max_output_size, int64_t p_mode) {
	PackedByteArray decompressed;
	// No maximum, or one past the cap, is the cap: the output never grows
	// without bound, whatever the data claims.
	const int64_t max_output = (p_max_output_size < 0 || p_max_output_size > packed_byte_array_decompress_cap) ? packed_byte_array_decompress_cap : p_max_output_size;
	const int32_t err = Compression::decompress_dynamic(&decompressed, max_output, p_self.ptr(), p_self.size(), Compression::Mode(int32_t(p_mode)));
	if (err != OK) {
		decompressed.clear();
		ERR_FAIL_V_MSG(decompressed, "Decompression failed.");
	}
	return decompressed;
}

// ---------------------------------------------------------------------------
// Marshalled values.
// ---------------------------------------------------------------------------

bool func_PackedByteArray_has_encoded_var(const PackedByteArray &p_self, int64_t p_offset, bool p_allow_objects) {
	ERR_FAIL_COND_V(p_offset < 0, false);
	const int64_t size = p_self.size();
	const uint8_t *r = p_offset < size ? p_self.ptr() + p_offset : nullptr;
	Variant scratch;
	return decode_variant(scratch, r, reader_length(size > p_offset ? size - p_offset : 0), nullptr, p_allow_objects) == OK;
}

Variant func_PackedByteArray_decode_var(const PackedByteArray &p_self, int64_t p_offset, bool p_allow_objects) {
	ERR_FAIL_COND_V(p_offset < 0, Variant());
	const int64_t size = p_self.size();
	const uint8_t *r = p_offset < size ? p_self.ptr() + p_offset : nullptr;
	Variant value;
	if (decode_variant(value, r, reader_length(size > p_offset ? size - p_offset : 0), nullptr, p_allow_objects) != OK) {
		return Variant();
	}
	return value;
}

int64_t func_PackedByteArray_decode_var_size(const PackedByteArray &p_self, int64_t p_offset, bool p_allow_objects) {
	ERR_FAIL_COND_V(p_offset < 0, 0);
	const int64_t size = p_self.size();
	const uint8_t *r = p_offset < size ? p_self.ptr() + p_offset : nullptr;
	Variant scratch;
	int used = 0;
	if (decode_variant(scratch, r, reader_length(size > p_offset ? size - p_offset : 0), &used, p_allow_objects) != OK) {
		return 0;
	}
	return used;
}

int64_t func_PackedByteArray_encode_var(const PackedByteArray &p_self, int64_t p_offset, const Variant &p_value, bool p_allow_objects) {
	ERR_FAIL_COND_V(p_offset < 0, -1);
	PackedByteArray &self = packed_receiver(p_self);
	const int64_t size = self.size();
	int len = 0;
	if (encode_variant(p_value, nullptr, len, p_allow_objects) != OK) {
		return -1;
	}
	// The array never grows: a value that does not fit is refused.
	if (p_offset + len > size) {
		return -1;
	}
	uint8_t *w = self.ptrw();
	if (unlikely(w == nullptr)) {
		return -1;
	}
	if (encode_variant(p_value, w + p_offset, len, p_allow_objects) != OK) {
		return -1;
	}
	return len;
}
