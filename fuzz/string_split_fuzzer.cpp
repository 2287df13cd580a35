// Splits, joins, searches and replaces arbitrary UTF-8 text with arbitrary
// keys and checks the invariants that tie these operations together.
//
// Input layout: byte 0 holds the flags (bit 0: allow_empty for the second
// round, bits 1-2: maxsplit), byte 1 the key length in bytes; then the key
// bytes and the text bytes, both read as UTF-8 (bad sequences become U+FFFD).

#include "core/string/print_string.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

void check_pieces_join(const String &p_text, const String &p_key, const Vector<String> &p_pieces) {
	check(p_key.join(p_pieces) == p_text);
}

/// The non-empty pieces of `p_all`, in order.
Vector<String> non_empty(const Vector<String> &p_all) {
	Vector<String> out;
	for (int64_t i = 0; i < p_all.size(); i++) {
		if (!p_all[i].is_empty()) {
			out.push_back(p_all[i]);
		}
	}
	return out;
}

bool same_pieces(const Vector<String> &p_a, const Vector<String> &p_b) {
	if (p_a.size() != p_b.size()) {
		return false;
	}
	for (int64_t i = 0; i < p_a.size(); i++) {
		if (p_a[i] != p_b[i]) {
			return false;
		}
	}
	return true;
}

void check_split(const String &p_text, const String &p_key, int p_maxsplit) {
	const Vector<String> all = p_text.split(p_key, true);
	const Vector<String> rall = p_text.rsplit(p_key, true);
	check_pieces_join(p_text, p_key, all);
	check_pieces_join(p_text, p_key, rall);
	// Dropping empty pieces is the only effect of allow_empty false.
	check(same_pieces(non_empty(all), p_text.split(p_key, false)));
	check(same_pieces(non_empty(rall), p_text.rsplit(p_key, false)));

	if (p_maxsplit > 0) {
		const Vector<String> capped = p_text.split(p_key, true, p_maxsplit);
		const Vector<String> rcapped = p_text.rsplit(p_key, true, p_maxsplit);
		check(capped.size() <= p_maxsplit + 1);
		check(rcapped.size() <= p_maxsplit + 1);
		check_pieces_join(p_text, p_key, capped);
		check_pieces_join(p_text, p_key, rcapped);
		// The capped pieces are the first (last) uncapped pieces.
		for (int64_t i = 0; i + 1 < capped.size(); i++) {
			check(capped[i] == all[i]);
		}
		for (int64_t i = 1; i < rcapped.size(); i++) {
			check(rcapped[i] == rall[rall.size() - rcapped.size() + i]);
		}
	}

	if (!p_key.is_empty() && !p_text.is_empty()) {
		check(p_text.get_slice_count(p_key) == all.size());
		if (p_text.find(p_key) != -1) {
			for (int64_t i = 0; i < all.size() && i < 8; i++) {
				check(p_text.get_slice(p_key, int(i)) == all[i]);
			}
		}
	}
	if (p_key.length() == 1 && !p_text.is_empty()) {
		for (int64_t i = 0; i < all.size() && i < 8; i++) {
			check(p_text.get_slicec(p_key[0], int(i)) == all[i]);
		}
	}
}

void check_search(const String &p_text, const String &p_key) {
	const int first = p_text.find(p_key);
	const int last = p_text.rfind(p_key);
	const int occurrences = p_text.count(p_key);
	check((first == -1) == (last == -1));
	check((first == -1) == (occurrences == 0));
	if (first != -1) {
		check(first <= last);
		check(p_text.substr(first, p_key.length()) == p_key);
		check(p_text.substr(last, p_key.length()) == p_key);
		check(p_text.find(p_key, first + 1) == -1 || p_text.find(p_key, first + 1) > first);
		check(p_text.rfind(p_key, last) == last);
		check(p_text.findn(p_key) != -1 && p_text.findn(p_key) <= first);
		check(p_text.begins_with(p_key) == (first == 0));
		check(p_text.ends_with(p_key) == (last == p_text.length() - p_key.length()));
	}

	const String with = "<>";
	const String replaced = p_text.replace(p_key, with);
	if (occurrences == 0) {
		check(replaced.ptr() == p_text.ptr());
		check(p_text.replace_first(p_key, with).ptr() == p_text.ptr());
	} else {
		check(replaced.length() == p_text.length() + occurrences * (with.length() - p_key.length()));
		check(p_text.replace(p_key, p_key) == p_text);
		check(p_text.replace_first(p_key, with) == p_text.left(first) + with + p_text.substr(first + p_key.length()));
	}
	// Replacing by the separator-free marker and splitting agree on the pieces.
	if (!p_key.is_empty()) {
		check(with.join(p_text.split(p_key)) == replaced);
	}

	if (!p_text.is_empty() && p_text.find_char('*') == -1 && p_text.find_char('?') == -1) {
		check(p_text.match(p_text));
		check(p_text.matchn(p_text));
	}
	check(p_text.is_subsequence_of(p_text));
	check(p_text.reverse().reverse() == p_text);
	const String stripped = p_text.strip_edges();
	check(stripped.strip_edges() == stripped);
	if (!p_key.is_empty()) {
		check(p_text.remove_chars(p_key).find_char(p_key[0]) == -1);
	}
}

/// The 8-bit key forms against the String forms over the same ASCII bytes.
void check_8bit_key(const String &p_text, const std::string &p_key_bytes) {
	for (const char c : p_key_bytes) {
		if (c == 0) {
			return;
		}
	}
	const char *key = p_key_bytes.c_str();
	bool ascii = true;
	for (const char c : p_key_bytes) {
		ascii = ascii && uint8_t(c) < 0x80;
	}
	if (ascii) {
		const String wide(key);
		check(p_text.find(key) == p_text.find(wide));
		check(p_text.rfind(key) == p_text.rfind(wide));
		check(p_text.begins_with(key) == p_text.begins_with(wide));
		check(p_text.ends_with(key) == p_text.ends_with(wide));
		check(p_text.replace(key, "x") == p_text.replace(wide, String("x")));
		check(p_text.split(key).size() == p_text.split(wide).size());
	} else if (!p_key_bytes.empty()) {
		// A key holding a byte of 0x80 or above can never match.
		check(p_text.find(key) == -1);
		check(p_text.rfind(key) == -1);
		check(p_text.split(key).size() == 1 || p_text.is_empty());
	}
}

void check_ip_address(const uint8_t *p_data, size_t p_size, const String &p_text) {
	std::string bytes(reinterpret_cast<const char *>(p_data), p_size);
	for (const char c : bytes) {
		if (c == 0 || uint8_t(c) >= 0x80) {
			return;
		}
	}
	unsigned char address[16];
	const bool c_library = inet_pton(AF_INET, bytes.c_str(), address) == 1 || inet_pton(AF_INET6, bytes.c_str(), address) == 1;
	check(p_text.is_valid_ip_address() == c_library);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool quiet = [] {
		// Repaired UTF-8 would print one report per bad sequence.
		set_print_error_enabled(false);
		return true;
	}();
	(void)quiet;
	if (p_size < 2 || p_size > 4096) {
		return 0;
	}
	const int flags = p_data[0];
	const size_t key_size = p_data[1] < p_size - 2 ? p_data[1] : p_size - 2;
	const uint8_t *key_data = p_data + 2;
	const uint8_t *text_data = key_data + key_size;
	const size_t text_size = p_size - 2 - key_size;

	String key;
	key.parse_utf8(reinterpret_cast<const char *>(key_data), int(key_size));
	String text;
	text.parse_utf8(reinterpret_cast<const char *>(text_data), int(text_size));

	check_split(text, key, (flags >> 1) & 3);
	check_search(text, key);
	check_8bit_key(text, std::string(reinterpret_cast<const char *>(key_data), key_size));
	check_ip_address(text_data, text_size, text);
	return 0;
}
