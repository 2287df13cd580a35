// The tag language of `print_line_rich`, turned into terminal escape codes.

#include "core/string/print_string.h"

#include "core/string/ustring.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

/// A tag with a fixed output.
struct FixedTag {
	const char *tag;
	const char *output;
};

constexpr FixedTag FIXED_TAGS[] = {
	{ "b", "\033[1m" },
	{ "/b", "\033[22m" },
	{ "i", "\033[3m" },
	{ "/i", "\033[23m" },
	{ "u", "\033[4m" },
	{ "/u", "\033[24m" },
	{ "s", "\033[9m" },
	{ "/s", "\033[29m" },
	{ "code", "\033[2m" },
	{ "/code", "\033[22m" },
	{ "indent", "    " },
	{ "/indent", "" },
	{ "center", "\n\t\t\t" },
	{ "/center", "" },
	{ "right", "\n\t\t\t\t\t\t" },
	{ "/right", "" },
	{ "url", "" },
	{ "/url", "" },
};

/// A colour with a fixed code; `fg` and `bg` are the SGR parameters of the
/// text and background colour.
struct NamedColor {
	const char *name;
	const char *fg;
	const char *bg;
};

constexpr NamedColor NAMED_COLORS[] = {
	{ "black", "30", "40" },
	{ "red", "91", "101" },
	{ "green", "92", "102" },
	{ "lime", "92", "102" },
	{ "yellow", "93", "103" },
	{ "blue", "94", "104" },
	{ "magenta", "95", "105" },
	{ "pink", "38;5;218", "48;5;218" },
	{ "purple", "38;5;98", "48;5;98" },
	{ "cyan", "96", "106" },
	{ "white", "97", "107" },
	{ "orange", "38;5;208", "48;5;208" },
	{ "gray", "90", "100" },
};

/// Which colours a colour tag sets.
enum ColorTarget {
	TARGET_TEXT,
	TARGET_BACKGROUND,
	TARGET_BOTH,
};

/// The prefix of each colour tag and the closing tag that follows it in the
/// test order.
struct ColorTag {
	const char *prefix;
	ColorTarget target;
	const char *closing_tag;
	const char *closing_output;
};

constexpr ColorTag COLOR_TAGS[] = {
	{ "color=", TARGET_TEXT, "/color", "\033[39m" },
	{ "bgcolor=", TARGET_BACKGROUND, "/bgcolor", "\033[49m" },
	{ "fgcolor=", TARGET_BOTH, "/fgcolor", "\033[39;49m" },
};

int hex_digit(char32_t p_char) {
	if (p_char >= '0' && p_char <= '9') {
		return int(p_char - '0');
	}
	if (p_char >= 'a' && p_char <= 'f') {
		return int(p_char - 'a') + 10;
	}
	if (p_char >= 'A' && p_char <= 'F') {
		return int(p_char - 'A') + 10;
	}
	return -1;
}

/// The red, green and blue components (0..255) of a custom colour name.
///
/// Stand-in until `Color` exists: only the hexadecimal forms are understood
/// ("#rgb", "#rgba", "#rrggbb", "#rrggbbaa", the "#" optional); a colour
/// name outside the fixed table above gives black, as any text that is no
/// colour does. The components go through single precision like the
/// colour's own (value / 255, then × 255, truncated).
void custom_color_components(const std::u32string &p_name, int r_rgb[3]) {
	r_rgb[0] = r_rgb[1] = r_rgb[2] = 0;
	std::u32string hex = p_name;
	if (!hex.empty() && hex[0] == U'#') {
		hex.erase(0, 1);
	}
	for (char32_t c : hex) {
		if (hex_digit(c) < 0) {
			return;
		}
	}
	int values[3];
	if (hex.size() == 3 || hex.size() == 4) {
		for (int i = 0; i < 3; i++) {
			values[i] = hex_digit(hex[i]) * 17;
		}
	} else if (hex.size() == 6 || hex.size() == 8) {
		for (int i = 0; i < 3; i++) {
			values[i] = hex_digit(hex[i * 2]) * 16 + hex_digit(hex[i * 2 + 1]);
		}
	} else {
		return;
	}
	for (int i = 0; i < 3; i++) {
		const float component = float(values[i]) / 255.0f;
		r_rgb[i] = int(component * 255.0f);
	}
}

bool equals_ascii(const std::u32string &p_text, const char *p_ascii) {
	const size_t n = strlen(p_ascii);
	if (p_text.size() != n) {
		return false;
	}
	for (size_t i = 0; i < n; i++) {
		if (p_text[i] != char32_t(static_cast<unsigned char>(p_ascii[i]))) {
			return false;
		}
	}
	return true;
}

bool begins_with_ascii(const std::u32string &p_text, const char *p_ascii) {
	const size_t n = strlen(p_ascii);
	return p_text.size() >= n && equals_ascii(p_text.substr(0, n), p_ascii);
}

void append_ascii(std::u32string &r_out, const char *p_ascii) {
	for (const char *c = p_ascii; *c != '\0'; c++) {
		r_out += char32_t(static_cast<unsigned char>(*c));
	}
}

/// The escape code of `color=`/`bgcolor=`/`fgcolor=` with colour `p_name`.
std::string color_code(const std::u32string &p_name, ColorTarget p_target) {
	for (const NamedColor &named : NAMED_COLORS) {
		if (equals_ascii(p_name, named.name)) {
			switch (p_target) {
				case TARGET_TEXT:
					return std::string("\033[") + named.fg + "m";
				case TARGET_BACKGROUND:
					return std::string("\033[") + named.bg + "m";
				case TARGET_BOTH:
					return std::string("\033[") + named.fg + ";" + named.bg + "m";
			}
		}
	}
	int rgb[3];
	custom_color_components(p_name, rgb);
	char code[64];
	switch (p_target) {
		case TARGET_TEXT:
			snprintf(code, sizeof(code), "\033[38;2;%d;%d;%dm", rgb[0], rgb[1], rgb[2]);
			break;
		case TARGET_BACKGROUND:
			snprintf(code, sizeof(code), "\033[48;2;%d;%d;%dm", rgb[0], rgb[1], rgb[2]);
			break;
		case TARGET_BOTH:
			snprintf(code, sizeof(code), "\033[38;2;%d;%d;%d;48;2;%d;%d;%dm", rgb[0], rgb[1], rgb[2], rgb[0], rgb[1],
					rgb[2]);
			break;
	}
	return code;
}

/// Appends the output of a known tag and answers true; false for an unknown tag.
bool append_tag_output(std::u32string &r_out, const std::u32string &p_tag) {
	for (const FixedTag &fixed : FIXED_TAGS) {
		if (equals_ascii(p_tag, fixed.tag)) {
			append_ascii(r_out, fixed.output);
			return true;
		}
	}
	for (const ColorTag &color : COLOR_TAGS) {
		if (begins_with_ascii(p_tag, color.prefix)) {
			append_ascii(r_out, color_code(p_tag.substr(strlen(color.prefix)), color.target).c_str());
			return true;
		}
		if (equals_ascii(p_tag, color.closing_tag)) {
			append_ascii(r_out, color.closing_output);
			return true;
		}
	}
	return false;
}

} // namespace

String rich_text_to_ansi(const String &p_string) {
	const std::u32string text(p_string.get_data(), size_t(p_string.length()));
	const size_t n = text.size();
	std::u32string out;
	size_t pos = 0;
	while (pos <= n) {
		const size_t open = text.find(U'[', pos);
		if (open == std::u32string::npos) {
			out.append(text, pos, std::u32string::npos);
			break;
		}
		const size_t close = text.find(U']', open + 1);
		if (close == std::u32string::npos) {
			// An unclosed "[" is copied with the rest of the text.
			out.append(text, pos, std::u32string::npos);
			break;
		}
		out.append(text, pos, open - pos);
		if (append_tag_output(out, text.substr(open + 1, close - open - 1))) {
			pos = close + 1;
		} else {
			// Unknown tag: keep the "[" and scan what follows as plain text.
			out += U'[';
			pos = open + 1;
		}
	}
	append_ascii(out, "\033[0m");
	return String(out.c_str(), int(out.size()));
}
