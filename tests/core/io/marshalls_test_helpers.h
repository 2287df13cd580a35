#pragma once

// Helpers of the marshalling tests: the two-pass encoding into a byte
// vector, and golden files.

#include "core/io/marshalls.h"
#include "core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

/// Measures, then writes into a vector of exactly the measured size; fails
/// the test if the two passes disagree.
inline std::vector<uint8_t> encode_bytes(const Variant &p_value, bool p_full_objects = false) {
	int measured = -1;
	EXPECT_EQ(encode_variant(p_value, nullptr, measured, p_full_objects), OK);
	std::vector<uint8_t> bytes(size_t(measured > 0 ? measured : 0) + 8, 0xCD);
	int written = -1;
	EXPECT_EQ(encode_variant(p_value, bytes.data(), written, p_full_objects), OK);
	EXPECT_EQ(written, measured);
	// Nothing past the measured length was touched.
	for (size_t i = size_t(measured); i < bytes.size(); i++) {
		EXPECT_EQ(bytes[i], 0xCD) << "byte " << i;
	}
	bytes.resize(size_t(measured));
	return bytes;
}

/// Decodes the whole vector; the value must use every byte.
inline Error decode_bytes(const std::vector<uint8_t> &p_bytes, Variant &r_value, bool p_allow_objects = false) {
	int used = -1;
	const Error err = decode_variant(r_value, p_bytes.data(), int(p_bytes.size()), &used, p_allow_objects);
	if (err == OK) {
		EXPECT_EQ(used, int(p_bytes.size()));
	}
	return err;
}

inline std::vector<uint8_t> read_golden(const std::string &p_name) {
	std::ifstream in(std::string(ORMEL_TEST_DATA_DIR) + "/marshalls/" + p_name + ".bin", std::ios::binary);
	EXPECT_TRUE(in.good()) << p_name;
	return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Little-endian words, for writing hand-made inputs.
inline std::vector<uint8_t> words(std::initializer_list<uint32_t> p_words) {
	std::vector<uint8_t> out;
	for (uint32_t w : p_words) {
		for (int i = 0; i < 4; i++) {
			out.push_back(uint8_t(w >> (8 * i)));
		}
	}
	return out;
}
