#pragma once

// Test helpers for the String operation tests: UTF-8 literals in and out,
// and piece lists as standard vectors for readable comparisons.

#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <ostream>
#include <string>
#include <vector>

/// A String from UTF-8 test text.
inline String u8s(const char *p_utf8) {
	return String::utf8(p_utf8);
}

/// The UTF-8 form of a String, for comparisons and failure messages.
inline std::string std_str(const String &p_str) {
	return std::string(p_str.utf8().get_data());
}

/// Pieces as UTF-8 standard strings.
inline std::vector<std::string> std_pieces(const Vector<String> &p_pieces) {
	std::vector<std::string> out;
	for (int64_t i = 0; i < p_pieces.size(); i++) {
		out.push_back(std_str(p_pieces[i]));
	}
	return out;
}

/// Whether two Strings share one buffer (the "unchanged result" property).
inline bool same_buffer(const String &p_a, const String &p_b) {
	return p_a.ptr() != nullptr && p_a.ptr() == p_b.ptr();
}
