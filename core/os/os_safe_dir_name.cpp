// Safe directory names for user data folders.
//
// Works on a UTF-32 copy with local replace and strip helpers until String's
// search operations land.

#include "core/os/os.h"

#include <string>

namespace {

/// Replaces every non-overlapping occurrence of `p_what`, left to right.
void replace_all(std::u32string &r_text, const std::u32string &p_what, const std::u32string &p_with) {
	if (p_what.empty()) {
		return;
	}
	std::u32string out;
	size_t pos = 0;
	while (true) {
		const size_t found = r_text.find(p_what, pos);
		if (found == std::u32string::npos) {
			break;
		}
		out.append(r_text, pos, found - pos);
		out += p_with;
		pos = found + p_what.size();
	}
	out.append(r_text, pos, std::u32string::npos);
	r_text = std::move(out);
}

/// Strips characters up to code 32 from both ends.
void strip_edges(std::u32string &r_text) {
	size_t begin = 0;
	while (begin < r_text.size() && r_text[begin] <= 32) {
		begin++;
	}
	size_t end = r_text.size();
	while (end > begin && r_text[end - 1] <= 32) {
		end--;
	}
	r_text = r_text.substr(begin, end - begin);
}

} // namespace

String OS::make_safe_dir_name(const String &p_name, bool p_allow_paths) {
	// The seven characters that no file system here accepts in a name.
	std::u32string pieces[10] = { U":", U"*", U"?", U"\"", U"<", U">", U"|" };
	int piece_count = 7;
	std::u32string name(p_name.get_data(), size_t(p_name.length()));
	if (p_allow_paths) {
		pieces[piece_count++] = U"..";
		replace_all(name, U"\\", U"/");
		replace_all(name, U"//", U"/");
		strip_edges(name);
	} else {
		pieces[piece_count++] = U"/";
		pieces[piece_count++] = U"\\";
		strip_edges(name);
		if (name == U".") {
			name = U"dot";
		} else if (name == U"..") {
			name = U"twodots";
		}
	}
	for (int i = 0; i < piece_count; i++) {
		replace_all(name, pieces[i], U"-");
	}
	while (!name.empty() && name.back() == U'.') {
		name.pop_back();
	}
	return String(name.c_str(), int(name.size()));
}
