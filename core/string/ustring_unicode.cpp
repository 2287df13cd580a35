// String <-> UTF-8, UTF-16, ASCII and Latin-1.
//
// Nothing here refuses a conversion: a sequence that cannot be decoded or a
// character that cannot be encoded is replaced, reported once, and the
// conversion goes on. Readers return ERR_INVALID_DATA / ERR_PARSE_ERROR so
// callers can tell clean input from repaired input.

#include "core/string/ustring.h"

#include "core/string/print_string.h"
#include "core/string/ustring_report.h"
#include "core/templates/vector.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Reports --------------------------------------------------------------------

void report_unicode_parse_error(const String &p_message, bool p_critical) {
	String text = p_critical ? String(U"Unicode parsing error, some characters were replaced with \uFFFD (U+FFFD): ")
							 : String("Unicode parsing error: ");
	text += p_message;
	print_text_line(text);
}

void report_unicode_parse_errorf(bool p_critical, const char *p_format, ...) {
	char buffer[256];
	va_list args;
	va_start(args, p_format);
	vsnprintf(buffer, sizeof(buffer), p_format, args);
	va_end(args);
	report_unicode_parse_error(String(buffer), p_critical);
}

namespace {

constexpr bool CRITICAL = true; // "... replaced with U+FFFD" wording.
constexpr bool NOT_CRITICAL = false; // Plain "Unicode parsing error" wording.

_FORCE_INLINE_ bool is_continuation(uint8_t p_byte) {
	return (p_byte & 0xc0) == 0x80;
}

/// Allowed range of the second byte after a 3- or 4-byte lead: keeps out
/// overlong forms, surrogates and values above U+10FFFF.
_FORCE_INLINE_ void second_byte_range(uint8_t p_lead, uint8_t &r_min, uint8_t &r_max) {
	r_min = 0x80;
	r_max = 0xbf;
	switch (p_lead) {
		case 0xe0:
			r_min = 0xa0;
			break;
		case 0xed:
			r_max = 0x9f;
			break;
		case 0xf0:
			r_min = 0x90;
			break;
		case 0xf4:
			r_max = 0x8f;
			break;
		default:
			break;
	}
}

/// Decodes `p_len` bytes (stopping at a 0 byte) into `r_dst`. Returns the
/// number of code points written and sets `r_repaired` when any U+FFFD was produced.
int64_t decode_utf8(const uint8_t *p_src, int64_t p_len, bool p_skip_cr, char32_t *r_dst, bool &r_repaired) {
	char32_t *dst = r_dst;
	int64_t i = 0;
	// Byte at `p_at`, or 0 past the end (a 0 byte ends decoding either way).
	auto byte_at = [&](int64_t p_at) -> uint8_t { return p_at < p_len ? p_src[p_at] : 0; };
	auto repair = [&]() {
		*dst++ = String::REPLACEMENT_CHAR;
		r_repaired = true;
	};

	// Runs of plain ASCII (no NUL, no CR when CRs are skipped) are widened
	// eight bytes at a time: most text the engine reads is mostly ASCII.
	constexpr uint64_t ONES = 0x0101010101010101ULL;
	constexpr uint64_t HIGHS = 0x8080808080808080ULL;
	auto has_zero_byte = [](uint64_t p_word) { return ((p_word - ONES) & ~p_word & HIGHS) != 0; };

	while (i < p_len) {
		while (i + 8 <= p_len) {
			uint64_t word;
			memcpy(&word, p_src + i, sizeof(word));
			if ((word & HIGHS) != 0 || has_zero_byte(word) || (p_skip_cr && has_zero_byte(word ^ (ONES * '\r')))) {
				break;
			}
			for (int k = 0; k < 8; k++) {
				dst[k] = p_src[i + k];
			}
			dst += 8;
			i += 8;
		}
		if (i >= p_len) {
			break;
		}
		const uint8_t lead = p_src[i];
		if (lead == 0) {
			break;
		}
		if (p_skip_cr && lead == '\r') {
			i++;
			continue;
		}
		if (lead < 0x80) {
			*dst++ = lead;
			i++;
			continue;
		}
		int seq_len;
		if (lead >= 0xc0 && lead <= 0xdf) {
			seq_len = 2;
		} else if (lead >= 0xe0 && lead <= 0xef) {
			seq_len = 3;
		} else if (lead >= 0xf0 && lead <= 0xf7) {
			seq_len = 4;
		} else {
			report_unicode_parse_errorf(CRITICAL, "Invalid UTF-8 leading byte (%x)", lead);
			repair();
			i++;
			continue;
		}

		const uint8_t b2 = byte_at(i + 1);
		if (seq_len == 2) {
			if (i + 1 >= p_len) {
				report_unicode_parse_errorf(CRITICAL, "Missing %x UTF-8 continuation byte", lead);
				repair();
				i++;
				continue;
			}
			if (!is_continuation(b2)) {
				report_unicode_parse_errorf(NOT_CRITICAL, "Byte %x is not a correct continuation byte after %x", b2, lead);
				repair();
				i++; // Resume at the offending byte.
				continue;
			}
			const char32_t value = (char32_t(lead & 0x1f) << 6) | (b2 & 0x3f);
			if (value < 0x80) {
				report_unicode_parse_errorf(NOT_CRITICAL, "Overlong encoding (%x %x)", lead, b2);
				repair();
				i++;
				continue;
			}
			*dst++ = value;
			i += 2;
			continue;
		}

		// 3- and 4-byte sequences.
		if (i + 1 >= p_len || b2 == 0) {
			report_unicode_parse_errorf(CRITICAL, "Missing %x UTF-8 continuation byte", lead);
			repair();
			i++;
			continue;
		}
		uint8_t min2, max2;
		second_byte_range(lead, min2, max2);
		if (b2 < min2 || b2 > max2) {
			report_unicode_parse_errorf(NOT_CRITICAL, "Byte %x is not a correct continuation byte after %x", b2, lead);
			repair();
			i++;
			continue;
		}
		const uint8_t b3 = byte_at(i + 2);
		if (b3 == 0) {
			report_unicode_parse_errorf(CRITICAL, "Missing %x %x UTF-8 continuation byte", lead, b2);
			repair();
			i++;
			continue;
		}
		if (!is_continuation(b3)) {
			report_unicode_parse_errorf(NOT_CRITICAL, "Byte %x is not a correct continuation byte after %x %x", b3,
					lead, b2);
			repair();
			i += 2;
			continue;
		}
		if (seq_len == 3) {
			*dst++ = (char32_t(lead & 0x0f) << 12) | (char32_t(b2 & 0x3f) << 6) | (b3 & 0x3f);
			i += 3;
			continue;
		}
		const uint8_t b4 = byte_at(i + 3);
		if (b4 == 0) {
			report_unicode_parse_errorf(CRITICAL, "Missing %x %x %x UTF-8 continuation byte", lead, b2, b3);
			repair();
			i++;
			continue;
		}
		if (!is_continuation(b4)) {
			report_unicode_parse_errorf(NOT_CRITICAL, "Byte %x is not a correct continuation byte after %x %x %x", b4,
					lead, b2, b3);
			repair();
			i += 3;
			continue;
		}
		const char32_t value = (char32_t(lead & 0x07) << 18) | (char32_t(b2 & 0x3f) << 12) |
				(char32_t(b3 & 0x3f) << 6) | (b4 & 0x3f);
		if (value > 0x10ffff) {
			report_unicode_parse_errorf(CRITICAL, "Invalid unicode codepoint (%d)", int(value));
			repair();
			i++;
			continue;
		}
		*dst++ = value;
		i += 4;
	}
	return dst - r_dst;
}

/// UTF-8 byte count of one code point as written by the encoder; code points
/// that are not Unicode scalar values are written as U+FFFD (3 bytes).
_FORCE_INLINE_ int utf8_char_length(char32_t p_char) {
	if (p_char <= 0x7f) {
		return 1;
	}
	if (p_char <= 0x7ff) {
		return 2;
	}
	if (p_char <= 0xffff) {
		return 3; // Surrogates are written as U+FFFD, also 3 bytes.
	}
	if (p_char <= 0x10ffff) {
		return 4;
	}
	return 3;
}

_FORCE_INLINE_ uint16_t byte_swap16(uint16_t p_value) {
	return uint16_t((p_value >> 8) | (p_value << 8));
}

Vector<uint8_t> bytes_of(const void *p_data, int64_t p_bytes) {
	Vector<uint8_t> out;
	if (p_bytes <= 0 || out.resize_uninitialized(p_bytes) != OK) {
		return out;
	}
	memcpy(out.ptrw(), p_data, p_bytes);
	return out;
}

} // namespace

// Readers --------------------------------------------------------------------

Error String::parse_utf8(const char *p_utf8, int p_len, bool p_skip_cr) {
	if (p_utf8 == nullptr) {
		return ERR_INVALID_DATA;
	}
	clear();
	return append_utf8(p_utf8, p_len, p_skip_cr);
}

Error String::append_utf8(const char *p_utf8, int p_len, bool p_skip_cr) {
	if (p_utf8 == nullptr) {
		return ERR_INVALID_DATA;
	}
	const uint8_t *src = reinterpret_cast<const uint8_t *>(p_utf8);
	// A byte-order mark is looked for only when it can be there entirely.
	if ((p_len < 0 || p_len > 2) && src[0] == 0xef && src[1] == 0xbb && src[2] == 0xbf) {
		src += 3;
		if (p_len > 0) {
			p_len -= 3;
		}
	}
	const int64_t len = p_len < 0 ? int64_t(strlen(reinterpret_cast<const char *>(src))) : int64_t(p_len);

	const int old_len = length();
	if (resize(old_len + len + 1) != OK) {
		return ERR_OUT_OF_MEMORY;
	}
	bool repaired = false;
	char32_t *dst = ptrw() + old_len;
	const int64_t decoded = decode_utf8(src, len, p_skip_cr, dst, repaired);
	dst[decoded] = 0;
	resize(old_len + decoded + 1);
	return repaired ? ERR_INVALID_DATA : OK;
}

String String::utf8(const char *p_utf8, int p_len) {
	String ret;
	ret.parse_utf8(p_utf8, p_len);
	return ret;
}

Error String::append_ascii(const Span<char> &p_str) {
	if (p_str.is_empty()) {
		return OK;
	}
	const int old_len = length();
	if (resize(old_len + int64_t(p_str.size()) + 1) != OK) {
		return ERR_OUT_OF_MEMORY;
	}
	char32_t *dst = ptrw() + old_len;
	bool decode_failed = false;
	for (const char &c : p_str) {
		const uint8_t byte = uint8_t(c);
		if (byte == 0) {
			report_unicode_parse_errorf(CRITICAL, "Unexpected NUL character");
			*dst++ = REPLACEMENT_CHAR;
		} else if (byte >= 0x80) {
			report_unicode_parse_errorf(CRITICAL, "Invalid ASCII codepoint (%x)", byte);
			*dst++ = REPLACEMENT_CHAR;
			decode_failed = true;
		} else {
			*dst++ = byte;
		}
	}
	*dst = 0;
	return decode_failed ? ERR_INVALID_DATA : OK;
}

Error String::parse_utf16(const char16_t *p_utf16, int p_len, bool p_default_little_endian) {
	if (p_utf16 == nullptr) {
		return ERR_INVALID_DATA;
	}
	clear();
	return append_utf16(p_utf16, p_len, p_default_little_endian);
}

Error String::append_utf16(const char16_t *p_utf16, int p_len, bool p_default_little_endian) {
	if (p_utf16 == nullptr) {
		return ERR_INVALID_DATA;
	}
	const uint16_t *src = reinterpret_cast<const uint16_t *>(p_utf16);
	int64_t limit = p_len < 0 ? INT64_MAX : int64_t(p_len);
	// The host is little-endian: swap big-endian units.
	bool swap = !p_default_little_endian;
	if (limit > 0 && src[0] == 0xfeff) {
		swap = false;
		src++;
		limit--;
	} else if (limit > 0 && src[0] == 0xfffe) {
		swap = true;
		src++;
		limit--;
	}
	int64_t count = 0;
	while (count < limit && src[count] != 0) {
		count++;
	}
	if (count == 0) {
		return OK;
	}

	const int old_len = length();
	if (resize(old_len + count + 1) != OK) {
		return ERR_OUT_OF_MEMORY;
	}
	char32_t *dst = ptrw() + old_len;
	char32_t *const start = dst;
	bool repaired = false;
	uint16_t previous = 0;
	for (int64_t i = 0; i < count; i++) {
		const uint16_t unit = swap ? byte_swap16(src[i]) : src[i];
		if ((unit & 0xfc00) == 0xd800) {
			if (i + 1 >= count) {
				report_unicode_parse_errorf(CRITICAL, "Unpaired lead surrogate (%x [eol])", unit);
				*dst++ = REPLACEMENT_CHAR;
				repaired = true;
			} else {
				const uint16_t next = swap ? byte_swap16(src[i + 1]) : src[i + 1];
				if ((next & 0xfc00) == 0xdc00) {
					*dst++ = (char32_t(unit) << 10) + next - ((0xd800 << 10) + 0xdc00 - 0x10000);
					i++;
				} else {
					report_unicode_parse_errorf(CRITICAL, "Unpaired lead surrogate (%x [trail?] %x)", unit, next);
					*dst++ = REPLACEMENT_CHAR;
					repaired = true;
				}
			}
		} else if ((unit & 0xfc00) == 0xdc00) {
			report_unicode_parse_errorf(CRITICAL, "Unpaired trail surrogate (%x [lead?] %x)", unit, previous);
			*dst++ = REPLACEMENT_CHAR;
			repaired = true;
		} else {
			*dst++ = unit;
		}
		previous = unit;
	}
	*dst = 0;
	resize(old_len + (dst - start) + 1);
	return repaired ? ERR_PARSE_ERROR : OK;
}

String String::utf16(const char16_t *p_utf16, int p_len) {
	String ret;
	ret.parse_utf16(p_utf16, p_len);
	return ret;
}

// Writers --------------------------------------------------------------------

CharString String::utf8(Vector<uint8_t> *r_ch_length) const {
	const int len = length();
	if (r_ch_length != nullptr) {
		r_ch_length->resize(len);
	}
	CharString out;
	if (len == 0) {
		return out;
	}
	const char32_t *s = ptr();

	// Counting pass: sizes the result once and reports each character that
	// cannot be written, once.
	int64_t bytes = 0;
	for (int i = 0; i < len; i++) {
		const char32_t c = s[i];
		if (c >= 0xd800 && c <= 0xdfff) {
			report_unicode_parse_errorf(CRITICAL, "Unpaired surrogate (%x)", uint32_t(c));
		} else if (c > 0x10ffff) {
			report_unicode_parse_errorf(CRITICAL, "Invalid unicode codepoint (%x), cannot represent as UTF-8", uint32_t(c));
		}
		const int n = utf8_char_length(c);
		bytes += n;
		if (r_ch_length != nullptr) {
			r_ch_length->write[i] = uint8_t(n);
		}
	}
	if (out.resize(bytes + 1) != OK) {
		return CharString();
	}
	uint8_t *dst = reinterpret_cast<uint8_t *>(out.ptrw());
	for (int i = 0; i < len; i++) {
		char32_t c = s[i];
		if ((c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff) {
			c = REPLACEMENT_CHAR;
		}
		if (c <= 0x7f) {
			*dst++ = uint8_t(c);
		} else if (c <= 0x7ff) {
			*dst++ = uint8_t(0xc0 | (c >> 6));
			*dst++ = uint8_t(0x80 | (c & 0x3f));
		} else if (c <= 0xffff) {
			*dst++ = uint8_t(0xe0 | (c >> 12));
			*dst++ = uint8_t(0x80 | ((c >> 6) & 0x3f));
			*dst++ = uint8_t(0x80 | (c & 0x3f));
		} else {
			*dst++ = uint8_t(0xf0 | (c >> 18));
			*dst++ = uint8_t(0x80 | ((c >> 12) & 0x3f));
			*dst++ = uint8_t(0x80 | ((c >> 6) & 0x3f));
			*dst++ = uint8_t(0x80 | (c & 0x3f));
		}
	}
	*dst = 0;
	return out;
}

CharString String::ascii(bool p_allow_extended) const {
	CharString out;
	if (is_empty()) {
		return out;
	}
	const int len = length();
	if (out.resize(len + 1) != OK) {
		return CharString();
	}
	const char32_t *s = ptr();
	char *dst = out.ptrw();
	const char32_t limit = p_allow_extended ? 0x100 : 0x80;
	for (int i = 0; i < len; i++) {
		const char32_t c = s[i];
		if (c < limit) {
			dst[i] = char(uint8_t(c));
		} else {
			report_unicode_parse_errorf(NOT_CRITICAL, "Invalid unicode codepoint (%x), cannot represent as ASCII/Latin-1",
					uint32_t(c));
			dst[i] = ' ';
		}
	}
	dst[len] = 0;
	return out;
}

Char16String String::utf16() const {
	Char16String out;
	const int len = length();
	if (len == 0) {
		return out;
	}
	const char32_t *s = ptr();
	int64_t units = 0;
	for (int i = 0; i < len; i++) {
		const char32_t c = s[i];
		if (c >= 0xd800 && c <= 0xdfff) {
			report_unicode_parse_errorf(NOT_CRITICAL, "Unpaired surrogate (%x)", uint32_t(c));
		} else if (c > 0x10ffff) {
			report_unicode_parse_errorf(CRITICAL, "Invalid unicode codepoint (%x), cannot represent as UTF-16",
					uint32_t(c));
		}
		units += (c >= 0x10000 && c <= 0x10ffff) ? 2 : 1;
	}
	if (out.resize(units + 1) != OK) {
		return Char16String();
	}
	char16_t *dst = out.ptrw();
	for (int i = 0; i < len; i++) {
		const char32_t c = s[i];
		if (c < 0x10000) {
			*dst++ = char16_t(c);
		} else if (c <= 0x10ffff) {
			*dst++ = char16_t(0xd7c0 + (c >> 10));
			*dst++ = char16_t(0xdc00 + (c & 0x3ff));
		} else {
			*dst++ = char16_t(REPLACEMENT_CHAR);
		}
	}
	*dst = 0;
	return out;
}

Vector<uint8_t> String::to_ascii_buffer() const {
	const CharString text = ascii();
	return bytes_of(text.get_data(), text.length());
}

Vector<uint8_t> String::to_utf8_buffer() const {
	const CharString text = utf8();
	return bytes_of(text.get_data(), text.length());
}

Vector<uint8_t> String::to_utf16_buffer() const {
	const Char16String text = utf16();
	return bytes_of(text.get_data(), text.length() * int64_t(sizeof(char16_t)));
}

Vector<uint8_t> String::to_utf32_buffer() const {
	return bytes_of(get_data(), length() * int64_t(sizeof(char32_t)));
}

Vector<uint8_t> String::to_wchar_buffer() const {
	// wchar_t is 32 bits on this platform: the same bytes as UTF-32.
	static_assert(sizeof(wchar_t) == sizeof(char32_t));
	return to_utf32_buffer();
}
