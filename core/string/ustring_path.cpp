// Path operations on String: classification, joining, simplification and
// the pieces of a path. Pure text work; nothing here touches the file system.

#include "core/string/ustring.h"

#include "core/string/char_utils.h"
#include "core/string/ustring_scan.h"
#include "core/templates/vector.h"

using namespace string_scan;

namespace {

_FORCE_INLINE_ bool is_separator(char32_t p_char) {
	return p_char == '/' || p_char == '\\';
}

/// Position of the last "/" or backslash, or -1.
int last_separator(const char32_t *p_str, int p_len) {
	for (int i = p_len - 1; i >= 0; i--) {
		if (is_separator(p_str[i])) {
			return i;
		}
	}
	return -1;
}

/// Position of the dot that starts the extension of the file name, or -1.
int extension_dot(const String &p_path) {
	const char32_t *str = p_path.get_data();
	const int len = p_path.length();
	const int dot = rfind_char(str, len, '.');
	if (dot < 0 || dot < last_separator(str, len)) {
		return -1;
	}
	return dot;
}

/// Colon of a drive: the first ":/", or when there is none the first ":\".
int drive_colon(const char32_t *p_str, int p_len) {
	const int colon = find_ascii(p_str, p_len, ":/");
	return colon >= 0 ? colon : find_ascii(p_str, p_len, ":\\");
}

/// Length of the root `simplify_path` keeps (0 when there is none);
/// `r_drive` tells whether it is a drive.
int simplify_root_length(const char32_t *p_str, int p_len, bool &r_drive) {
	r_drive = false;
	// A scheme: letters and digits only, at least one, then "://".
	const int scheme = find_ascii(p_str, p_len, "://");
	if (scheme > 0) {
		bool plain = true;
		for (int i = 0; i < scheme && plain; i++) {
			plain = is_ascii_alphanumeric_char(p_str[i]);
		}
		if (plain) {
			return scheme + 3;
		}
	}
	if (p_len >= 2 && ((p_str[0] == '/' && p_str[1] == '/') || (p_str[0] == '\\' && p_str[1] == '\\'))) {
		return 2; // Network share.
	}
	if (p_len >= 1 && is_separator(p_str[0])) {
		return 1; // Unix root.
	}
	// A drive counts only before the first "/": "a/b:/c" is a relative path.
	const int colon = drive_colon(p_str, p_len);
	const int first_slash = string_scan::find_char(p_str, p_len, '/');
	if (colon >= 0 && first_slash >= 0 && colon < first_slash) {
		r_drive = true;
		return colon + 2;
	}
	return 0;
}

/// End of the root `get_base_dir` keeps (0 when there is none).
int base_dir_root_end(const char32_t *p_str, int p_len) {
	const int scheme = find_ascii(p_str, p_len, "://");
	if (scheme >= 0) {
		return scheme + 3;
	}
	const int colon = drive_colon(p_str, p_len);
	if (colon >= 0) {
		return colon + 2;
	}
	if (p_len >= 2 && ((p_str[0] == '/' && p_str[1] == '/') || (p_str[0] == '\\' && p_str[1] == '\\'))) {
		// "//server/share/": the root runs through the separator after the share name.
		int first = string_scan::find_char(p_str, p_len, '/', 2);
		if (first < 0) {
			first = string_scan::find_char(p_str, p_len, '\\', 2);
		}
		int second = string_scan::find_char(p_str, p_len, '/', first + 1);
		if (second < 0) {
			second = string_scan::find_char(p_str, p_len, '\\', first + 1);
		}
		if (second >= 0) {
			return second + 1;
		}
	}
	if (p_len >= 1 && p_str[0] == '/') {
		return 1;
	}
	return 0;
}

/// The text with every backslash turned into "/"; shares when there is none.
String with_forward_slashes(const String &p_path) {
	const char32_t *str = p_path.get_data();
	const int len = p_path.length();
	if (string_scan::find_char(str, len, '\\') < 0) {
		return p_path;
	}
	String result = p_path;
	char32_t *w = result.ptrw();
	for (int i = 0; i < len; i++) {
		if (w[i] == '\\') {
			w[i] = '/';
		}
	}
	return result;
}

/// The pieces of `p_path` between "/" separators in [`p_from`, `p_to`); empty pieces kept or dropped.
Vector<String> split_at_slashes(const String &p_path, int p_from, int p_to, bool p_keep_empty) {
	Vector<String> pieces;
	const char32_t *str = p_path.get_data();
	int start = p_from;
	for (int i = p_from; i <= p_to; i++) {
		if (i == p_to || str[i] == '/') {
			if (p_keep_empty || i > start) {
				pieces.push_back(range(p_path, start, i));
			}
			start = i + 1;
		}
	}
	return pieces;
}

} // namespace

bool String::is_absolute_path() const {
	const char32_t *str = get_data();
	const int len = length();
	if (len == 0) {
		return false;
	}
	if (is_separator(str[0])) {
		return true;
	}
	return find_ascii(str, len, ":/") >= 0 || find_ascii(str, len, ":\\") >= 0;
}

bool String::is_resource_file() const {
	return begins_with("res://") && find_ascii(get_data(), length(), "::") < 0;
}

bool String::is_valid_filename() const {
	const char32_t *str = get_data();
	const int len = length();
	if (len == 0 || is_blank(str[0]) || is_blank(str[len - 1])) {
		return false;
	}
	for (int i = 0; i < len; i++) {
		switch (str[i]) {
			case ':':
			case '/':
			case '\\':
			case '?':
			case '*':
			case '"':
			case '|':
			case '%':
			case '<':
			case '>':
				return false;
			default:
				break;
		}
	}
	return true;
}

String String::path_join(const String &p_file) const {
	if (is_empty()) {
		return p_file;
	}
	if (get_data()[length() - 1] == '/' || (!p_file.is_empty() && p_file[0] == '/')) {
		return *this + p_file;
	}
	return *this + "/" + p_file;
}

String String::simplify_path() const {
	bool drive = false;
	const int root_len = simplify_root_length(get_data(), length(), drive);
	String root = range(*this, 0, root_len);
	if (drive && root[root_len - 1] == '\\') {
		// A drive written "C:\\" is only a drive while a "/" follows it; once
		// the rest is normalised it may not be, so its separator becomes "/"
		// too and simplifying again gives the same text.
		root.set(root_len - 1, '/');
	}
	// Backslashes become "/"; dropping empty pieces collapses repeated separators.
	const String rest = with_forward_slashes(range(*this, root_len, length()));
	const Vector<String> pieces = split_at_slashes(rest, 0, rest.length(), false);

	// "." goes; ".." cancels the piece before it unless that is a ".." too
	// or there is none, so a relative path keeps its leading "../".
	Vector<String> kept;
	for (const String &piece : pieces) {
		if (piece == ".") {
			continue;
		}
		if (piece == ".." && !kept.is_empty() && kept[kept.size() - 1] != "..") {
			kept.remove_at(kept.size() - 1);
			continue;
		}
		kept.push_back(piece);
	}

	String result = root;
	for (int i = 0; i < kept.size(); i++) {
		if (i > 0) {
			result += "/";
		}
		result += kept[i];
	}
	if (result == *this) {
		return *this; // Already simple: share the receiver's buffer.
	}
	return result;
}

String String::get_base_dir() const {
	const char32_t *str = get_data();
	const int len = length();
	const int end = base_dir_root_end(str, len);
	const int sep = last_separator(str + end, len - end);
	if (sep < 0) {
		return range(*this, 0, end);
	}
	return range(*this, 0, end + sep);
}

String String::get_file() const {
	const int sep = last_separator(get_data(), length());
	if (sep < 0) {
		return *this;
	}
	return range(*this, sep + 1, length());
}

String String::get_basename() const {
	const int dot = extension_dot(*this);
	return dot < 0 ? *this : range(*this, 0, dot);
}

String String::get_extension() const {
	const int dot = extension_dot(*this);
	return dot < 0 ? String() : range(*this, dot + 1, length());
}

String String::relative_path_to_file(const String &p_path) const {
	String src = with_forward_slashes(*this);
	const String dst_base = with_forward_slashes(p_path.get_base_dir());
	String dst = dst_base;
	if (!src.ends_with("/")) {
		src += "/";
	}
	if (!dst.ends_with("/")) {
		dst += "/";
	}

	// Bring both to the form "/piece/.../" on a common root.
	if (src.begins_with("res://") && dst.begins_with("res://")) {
		src = range(src, 5, src.length());
		dst = range(dst, 5, dst.length());
	} else if (src.begins_with("user://") && dst.begins_with("user://")) {
		src = range(src, 6, src.length());
		dst = range(dst, 6, dst.length());
	} else if (!(src.begins_with("/") && dst.begins_with("/"))) {
		// Drives or first directories: different ones have no relative path.
		const int src_cut = string_scan::find_char(src.get_data(), src.length(), '/');
		const int dst_cut = string_scan::find_char(dst.get_data(), dst.length(), '/');
		if (range(src, 0, src_cut) != range(dst, 0, dst_cut)) {
			return p_path;
		}
		src = range(src, src_cut, src.length());
		dst = range(dst, dst_cut, dst.length());
	}

	// The root directory has no pieces, so "res://" to "res://a/x" is "a/x".
	const Vector<String> src_pieces = split_at_slashes(src, 1, src.length() - 1, true);
	const Vector<String> dst_pieces = split_at_slashes(dst, 1, dst.length() - 1, true);
	const int src_count = src.length() > 1 ? src_pieces.size() : 0;
	const int dst_count = dst.length() > 1 ? dst_pieces.size() : 0;

	int common = 0;
	while (common < src_count && common < dst_count && src_pieces[common] == dst_pieces[common]) {
		common++;
	}
	String relative;
	for (int i = common; i < src_count; i++) {
		relative += "../";
	}
	for (int i = common; i < dst_count; i++) {
		relative += dst_pieces[i] + "/";
	}
	if (relative.is_empty()) {
		relative = "./";
	}
	if (relative == dst_base) {
		return p_path;
	}
	return relative + p_path.get_file();
}
