#pragma once

// Small helpers of the crypto tests: byte arrays from text and hex, and the
// one-time class registration.

#include "core/crypto/register_crypto_types.h"
#include "core/string/name_table_environment.h"
#include "core/string/ustring.h"
#include "core/variant/packed_arrays.h"

#include <cstdio>
#include <string>

/// The bytes of an ASCII text.
inline PackedByteArray bytes_of(const std::string &p_text) {
	PackedByteArray out;
	out.resize(int64_t(p_text.size()));
	for (size_t i = 0; i < p_text.size(); i++) {
		out.ptrw()[i] = uint8_t(p_text[i]);
	}
	return out;
}

/// `p_count` copies of one byte.
inline PackedByteArray repeated(uint8_t p_byte, int p_count) {
	PackedByteArray out;
	out.resize(p_count);
	for (int i = 0; i < p_count; i++) {
		out.ptrw()[i] = p_byte;
	}
	return out;
}

/// The bytes written as lower- or upper-case hex.
inline PackedByteArray from_hex(const std::string &p_hex) {
	return String(p_hex.c_str()).hex_decode();
}

/// Lower-case hex of the bytes.
inline std::string to_hex(const PackedByteArray &p_bytes) {
	std::string out;
	char pair[3];
	for (int64_t i = 0; i < p_bytes.size(); i++) {
		std::snprintf(pair, sizeof(pair), "%02x", p_bytes[i]);
		out += pair;
	}
	return out;
}

/// Registers the crypto classes once per process.
inline void ensure_crypto_types() {
	static bool done = false;
	if (!done) {
		register_core_crypto_types();
		done = true;
	}
}
