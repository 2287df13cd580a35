#pragma once

// Shared helpers of the file-container tests: the golden files' folder, the
// content pattern the golden script uses, and whole-file reads.

#include "drivers/unix/file_test_env.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

/// The golden files written by tests/data/file_containers/make_containers.py.
inline std::string golden_path(const std::string &p_name) {
	return std::string(ORMEL_TEST_DATA_DIR) + "/file_containers/" + p_name;
}

inline std::vector<uint8_t> golden_bytes(const std::string &p_name) {
	std::ifstream in(golden_path(p_name), std::ios::binary);
	return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The golden script's content: byte i is (i * 7 + i / 251) & 0xFF.
inline std::vector<uint8_t> pattern(size_t p_size) {
	std::vector<uint8_t> out(p_size);
	for (size_t i = 0; i < p_size; i++) {
		out[i] = uint8_t((i * 7 + i / 251) & 0xFF);
	}
	return out;
}

inline std::vector<uint8_t> to_std(const Vector<uint8_t> &p_bytes) {
	return std::vector<uint8_t>(p_bytes.ptr(), p_bytes.ptr() + p_bytes.size());
}

inline Vector<uint8_t> to_vector(const std::vector<uint8_t> &p_bytes) {
	Vector<uint8_t> out;
	out.resize(int64_t(p_bytes.size()));
	for (size_t i = 0; i < p_bytes.size(); i++) {
		out.write[int64_t(i)] = p_bytes[i];
	}
	return out;
}
