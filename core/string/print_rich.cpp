// The tag language of `print_line_rich`, turned into terminal escape codes.

#include "core/string/print_string.h"

#include "core/math/color.h"
#include "core/string/ustring.h"

#include <cstdio>
#include <cstring>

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

/// The escape code of `color=`/`bgcolor=`/`fgcolor=` with colour `p_name`.
/// Names outside the fixed table are parsed as colours (name or hexadecimal
/// text), opaque black when they are none.
String color_code(const String &p_name, ColorTarget p_target) {
	for (const NamedColor &named : NAMED_COLORS) {
		if (p_name == named.name) {
			switch (p_target) {
				case TARGET_TEXT:
					return String("\033[") + named.fg + "m";
				case TARGET_BACKGROUND:
					return String("\033[") + named.bg + "m";
				case TARGET_BOTH:
					return String("\033[") + named.fg + ";" + named.bg + "m";
			}
		}
	}
	const Color color = Color::from_string(p_name, Color(0, 0, 0, 1));
	const int r = int(color.r * 255.0f);
	const int g = int(color.g * 255.0f);
	const int b = int(color.b * 255.0f);
	char code[64];
	switch (p_target) {
		case TARGET_TEXT:
			snprintf(code, sizeof(code), "\033[38;2;%d;%d;%dm", r, g, b);
			break;
		case TARGET_BACKGROUND:
			snprintf(code, sizeof(code), "\033[48;2;%d;%d;%dm", r, g, b);
			break;
		case TARGET_BOTH:
			snprintf(code, sizeof(code), "\033[38;2;%d;%d;%d;48;2;%d;%d;%dm", r, g, b, r, g, b);
			break;
	}
	return String(code);
}

/// The output of a known tag, or false for an unknown tag.
bool tag_output(const String &p_tag, String &r_output) {
	for (const FixedTag &fixed : FIXED_TAGS) {
		if (p_tag == fixed.tag) {
			r_output = fixed.output;
			return true;
		}
	}
	for (const ColorTag &color : COLOR_TAGS) {
		if (p_tag.begins_with(color.prefix)) {
			r_output = color_code(p_tag.substr(int(strlen(color.prefix))), color.target);
			return true;
		}
		if (p_tag == color.closing_tag) {
			r_output = color.closing_output;
			return true;
		}
	}
	return false;
}

} // namespace

String rich_text_to_ansi(const String &p_string) {
	const int n = p_string.length();
	String out;
	String output;
	int pos = 0;
	while (pos <= n) {
		const int open = p_string.find_char('[', pos);
		if (open < 0) {
			out += p_string.substr(pos);
			break;
		}
		const int close = p_string.find_char(']', open + 1);
		if (close < 0) {
			// An unclosed "[" is copied with the rest of the text.
			out += p_string.substr(pos);
			break;
		}
		out += p_string.substr(pos, open - pos);
		if (tag_output(p_string.substr(open + 1, close - open - 1), output)) {
			out += output;
			pos = close + 1;
		} else {
			// Unknown tag: keep the "[" and scan what follows as plain text.
			out += U'[';
			pos = open + 1;
		}
	}
	out += "\033[0m";
	return out;
}
