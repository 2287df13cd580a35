#pragma once

// The engine's text type and its 8-bit and 16-bit counterparts.
//
// This header is included almost everywhere: keep it lean. Containers used
// only in signatures (Vector) are forward-declared.

#include "core/error/error_list.h"
#include "core/templates/cowdata.h"
#include "core/templates/span.h"
#include "core/typedefs.h"

template <typename T>
class Vector;

/// 8-bit or 16-bit text produced by the String encoders. The element count
/// includes the terminating 0; an empty result holds no buffer. Copies share.
template <typename T>
class CharStringT {
	friend class String;

	CowData<T> _cowdata;
	static constexpr T _null = 0;

public:
	typedef typename CowData<T>::Size Size;

	CharStringT() = default;
	CharStringT(const CharStringT &p_from) = default;
	CharStringT(CharStringT &&p_from) noexcept = default;
	CharStringT &operator=(const CharStringT &p_from) = default;
	CharStringT &operator=(CharStringT &&p_from) noexcept = default;
	/// Copies a C text up to its first 0.
	CharStringT(const T *p_cstr) { copy_from(p_cstr); }
	CharStringT &operator=(const T *p_cstr) {
		copy_from(p_cstr);
		return *this;
	}

	/// Element count including the terminator (0 when empty).
	_FORCE_INLINE_ Size size() const { return _cowdata.size(); }
	/// Units before the terminator.
	_FORCE_INLINE_ Size length() const { return size() ? size() - 1 : 0; }
	_FORCE_INLINE_ bool is_empty() const { return length() == 0; }
	/// The units, never null (an empty text gives a pointer to a 0 unit).
	_FORCE_INLINE_ const T *get_data() const { return size() ? _cowdata.ptr() : &_null; }
	_FORCE_INLINE_ const T *ptr() const { return _cowdata.ptr(); }
	_FORCE_INLINE_ T *ptrw() { return _cowdata.ptrw(); }
	_FORCE_INLINE_ Error resize(Size p_size) { return _cowdata.resize_uninitialized(p_size); }
	_FORCE_INLINE_ T get(Size p_index) const { return _cowdata.get(p_index); }
	_FORCE_INLINE_ void set(Size p_index, const T &p_elem) { _cowdata.set(p_index, p_elem); }
	_FORCE_INLINE_ const T &operator[](Size p_index) const {
		if (unlikely(p_index == _cowdata.size())) {
			return _null;
		}
		return _cowdata.get(p_index);
	}

	bool operator==(const CharStringT &p_other) const {
		const Size len = length();
		if (len != p_other.length()) {
			return false;
		}
		const T *a = get_data();
		const T *b = p_other.get_data();
		for (Size i = 0; i < len; i++) {
			if (a[i] != b[i]) {
				return false;
			}
		}
		return true;
	}
	bool operator!=(const CharStringT &p_other) const { return !(*this == p_other); }
	/// Unit-wise order (a proper prefix orders first).
	bool operator<(const CharStringT &p_other) const {
		const T *a = get_data();
		const T *b = p_other.get_data();
		while (*a != 0 && *a == *b) {
			a++;
			b++;
		}
		return *a < *b;
	}

private:
	void copy_from(const T *p_cstr) {
		if (p_cstr == nullptr) {
			_cowdata.resize(0);
			return;
		}
		Size len = 0;
		while (p_cstr[len] != 0) {
			len++;
		}
		if (len == 0) {
			_cowdata.resize(0);
			return;
		}
		if (_cowdata.resize_uninitialized(len + 1) != OK) {
			return;
		}
		T *w = _cowdata.ptrw();
		for (Size i = 0; i <= len; i++) {
			w[i] = p_cstr[i];
		}
	}
};

/// UTF-8, ASCII or Latin-1 bytes with a terminating 0.
typedef CharStringT<char> CharString;
/// UTF-16 units with a terminating 0.
typedef CharStringT<char16_t> Char16String;

/// The engine's text: UTF-32 code points in a shared copy-on-write buffer.
///
/// One pointer; the stored element count includes the terminating 0, and a
/// null buffer and a buffer holding only the terminator are both the empty
/// string. Copies share the buffer and the first write forks it. Text
/// operations return new Strings and never change their receiver. 8-bit C
/// text is read as Latin-1. Not synchronised: one object, one thread at a time.
class String {
	CowData<char32_t> _cowdata;
	static constexpr char32_t _null = 0;

public:
	typedef CowData<char32_t>::Size Size;

	/// U+FFFD, stored in place of every character that cannot be decoded.
	static constexpr char32_t REPLACEMENT_CHAR = 0xfffd;

	// Construction -------------------------------------------------------

	String() = default;
	String(const String &p_from) = default;
	String(String &&p_from) noexcept = default;
	String &operator=(const String &p_from) = default;
	String &operator=(String &&p_from) noexcept = default;
	/// Latin-1 C text up to its first 0 byte; null gives the empty string.
	String(const char *p_cstr) { append_latin1(p_cstr); }
	/// UTF-32 text up to its first 0, validated (see `parse_utf32`).
	String(const char32_t *p_str) { append_utf32(p_str); }
	/// At most `p_clip_to_len` code points of UTF-32 text, stopping at a 0; validated.
	String(const char32_t *p_str, int p_clip_to_len);
	String &operator=(const char *p_cstr);
	String &operator=(const char32_t *p_str);

	/// Appends Latin-1 C text up to its first 0 byte; null appends nothing.
	void append_latin1(const char *p_cstr);
	/// Appends a counted run of Latin-1 bytes; a 0 byte is reported and stored as U+FFFD.
	void append_latin1(const Span<char> &p_cstr);
	/// Appends UTF-32 text up to its first 0 (null appends nothing), validated.
	void append_utf32(const char32_t *p_str);
	/// Appends a counted run of code points: 0, surrogates and values above
	/// U+10FFFF are reported and stored as U+FFFD.
	void append_utf32(const Span<char32_t> &p_str);
	/// Replaces the text with a counted run of code points, validated as `append_utf32`.
	void parse_utf32(const Span<char32_t> &p_str);
	/// Appends a counted run of 7-bit bytes. Bytes of 0x80 and above are
	/// reported, stored as U+FFFD and make the result ERR_INVALID_DATA.
	Error append_ascii(const Span<char> &p_str);
	/// Replaces the text with the decoding of UTF-8 bytes (`p_len` negative:
	/// up to the first 0 byte). Decoding stops at a 0 byte. Bad sequences are
	/// reported and become U+FFFD (then ERR_INVALID_DATA); null input gives
	/// ERR_INVALID_DATA and changes nothing.
	Error parse_utf8(const char *p_utf8, int p_len = -1, bool p_skip_cr = false);
	/// Appends the decoding of UTF-8 bytes, as `parse_utf8`.
	Error append_utf8(const char *p_utf8, int p_len = -1, bool p_skip_cr = false);
	/// A String decoded from UTF-8 bytes.
	static String utf8(const char *p_utf8, int p_len = -1);
	/// Appends the decoding of UTF-16 units (`p_len` negative: up to the first
	/// 0 unit). A leading byte-order mark picks the byte order; without one,
	/// units are little-endian unless `p_default_little_endian` is false.
	/// Unpaired surrogates are reported, become U+FFFD and give ERR_PARSE_ERROR.
	Error append_utf16(const char16_t *p_utf16, int p_len = -1, bool p_default_little_endian = true);
	/// Replaces the text with the decoding of UTF-16 units, as `append_utf16`.
	Error parse_utf16(const char16_t *p_utf16, int p_len = -1, bool p_default_little_endian = true);
	/// A String decoded from UTF-16 units.
	static String utf16(const char16_t *p_utf16, int p_len = -1);

	/// Releases the buffer; the String is then null.
	void clear();

	// Access -------------------------------------------------------------

	/// Element count including the terminator (0 when null).
	_FORCE_INLINE_ Size size() const { return _cowdata.size(); }
	/// Number of code points.
	_FORCE_INLINE_ int length() const {
		const Size s = size();
		return s ? int(s - 1) : 0;
	}
	_FORCE_INLINE_ bool is_empty() const { return length() == 0; }
	/// The code points (null when the buffer is null). Valid until the next write.
	_FORCE_INLINE_ const char32_t *ptr() const { return _cowdata.ptr(); }
	/// Code points, never null: the empty string gives a pointer to a 0.
	_FORCE_INLINE_ const char32_t *get_data() const { return size() ? _cowdata.ptr() : &_null; }
	/// Code points for writing; forks a shared buffer first.
	_FORCE_INLINE_ char32_t *ptrw() { return _cowdata.ptrw(); }
	/// Sets the element count (terminator included); new elements are left unset
	/// and the caller writes them and the terminator.
	_FORCE_INLINE_ Error resize(Size p_size) { return _cowdata.resize_uninitialized(p_size); }
	/// The code point at `p_index`; an index out of range is fatal, except
	/// that the index of the terminator reads 0.
	_FORCE_INLINE_ const char32_t &operator[](Size p_index) const {
		if (unlikely(p_index == _cowdata.size())) {
			return _null;
		}
		return _cowdata.get(p_index);
	}
	_FORCE_INLINE_ char32_t get(Size p_index) const { return _cowdata.get(p_index); }
	/// Writes one code point (no validation); an index out of range is reported.
	_FORCE_INLINE_ void set(Size p_index, char32_t p_char) { _cowdata.set(p_index, p_char); }
	/// The code point at `p_idx`; out of range is reported and gives 0.
	char32_t unicode_at(int p_idx) const;
	/// Reference count of the shared buffer (0 when null); a snapshot, for diagnostics.
	_FORCE_INLINE_ uint64_t get_reference_count() const { return _cowdata.get_reference_count(); }

	// Comparison ---------------------------------------------------------

	bool operator==(const String &p_str) const;
	bool operator!=(const String &p_str) const { return !(*this == p_str); }
	/// Byte-wise against a C string; each byte is taken as signed, so bytes
	/// of 0x80 and above never equal a character.
	bool operator==(const char *p_cstr) const;
	bool operator!=(const char *p_cstr) const { return !(*this == p_cstr); }
	bool operator==(const char32_t *p_str) const;
	bool operator!=(const char32_t *p_str) const { return !(*this == p_str); }
	/// Lexicographic order by unsigned code point; a proper prefix orders first.
	bool operator<(const String &p_str) const;
	bool operator<=(const String &p_str) const { return !(p_str < *this); }
	bool operator>(const String &p_str) const { return p_str < *this; }
	bool operator>=(const String &p_str) const { return !(*this < p_str); }
	/// True when the text starts with `p_key` (an empty key always matches).
	bool begins_with(const String &p_key) const;
	/// True when the text ends with `p_key` (an empty key always matches).
	bool ends_with(const String &p_key) const;

	/// djb2 over the code points (5381 for the empty string).
	uint32_t hash() const;
	/// djb2 over Latin-1 bytes up to the first 0: equal to the hash of the same text as a String.
	static uint32_t hash(const char *p_cstr);
	static uint32_t hash(const char *p_cstr, int p_len);
	static uint32_t hash(const char32_t *p_str);
	static uint32_t hash(const char32_t *p_str, int p_len);

	// Concatenation --------------------------------------------------------

	/// Appends another String (validated); an empty receiver shares the other's buffer.
	String &operator+=(const String &p_str);
	String &operator+=(const char *p_cstr);
	String &operator+=(const char32_t *p_str);
	String &operator+=(char32_t p_char);
	String operator+(const String &p_str) const;
	String operator+(char32_t p_char) const;

	// Encoders -------------------------------------------------------------

	/// UTF-8 bytes. Surrogates and values above U+10FFFF are written as
	/// U+FFFD with one report each. `r_ch_length`, when given, receives the byte count per character.
	CharString utf8(Vector<uint8_t> *r_ch_length = nullptr) const;
	/// One byte per character: ASCII, or Latin-1 with `p_allow_extended`;
	/// other characters become a space with a report.
	CharString ascii(bool p_allow_extended = false) const;
	/// Latin-1 bytes (same as `ascii(true)`).
	CharString latin1() const { return ascii(true); }
	/// UTF-16 units.
	Char16String utf16() const;
	Vector<uint8_t> to_ascii_buffer() const;
	Vector<uint8_t> to_utf8_buffer() const;
	Vector<uint8_t> to_utf16_buffer() const;
	Vector<uint8_t> to_utf32_buffer() const;
	Vector<uint8_t> to_wchar_buffer() const;

	// Number parsing -------------------------------------------------------

	/// Integer part of the text (up to the first "."), other characters ignored;
	/// out of range is reported and clamped.
	int64_t to_int() const;
	/// The first integer in a run of code points (`p_len` -1: up to the first 0).
	static int64_t to_int(const char32_t *p_str, int p_len = -1, bool p_clamp = false);
	/// Signed hexadecimal with an optional "0x" prefix; bad characters give 0.
	int64_t hex_to_int() const;
	/// Signed binary with an optional "0b" prefix; bad characters give 0.
	int64_t bin_to_int() const;
	/// Decimal floating-point value of the text (0 for the empty string).
	double to_float() const;
	static double to_float(const char *p_str);
	static double to_float(const char32_t *p_str, const char32_t **r_end = nullptr);
	/// Locale-free decimal reader with correct rounding; `r_end` receives the
	/// position after the number (the start when there is none).
	static double built_in_strtod(const char32_t *p_str, char32_t **r_end = nullptr);
	Vector<double> split_floats(const String &p_splitter, bool p_allow_empty = true) const;
	Vector<int32_t> split_ints(const String &p_splitter, bool p_allow_empty = true) const;
	bool is_valid_int() const;
	bool is_valid_hex_number(bool p_with_prefix) const;
	bool is_valid_float() const;

	// Number formatting ----------------------------------------------------

	/// Fixed-point text with at most `p_decimals` decimals (-1: automatic).
	static String num(double p_num, int p_decimals = -1);
	/// Compact text of a single-precision value.
	static String num_real(float p_num, bool p_trailing = true);
	/// Shortest text that reads back to the same double.
	static String num_scientific(double p_num);
	/// Shortest text that reads back to the same float.
	static String num_scientific(float p_num);
	static String num_int64(int64_t p_num, int p_base = 10, bool p_capitalize_hex = false);
	static String num_uint64(uint64_t p_num, int p_base = 10, bool p_capitalize_hex = false);
	static String int_to_string(int64_t p_num) { return num_int64(p_num); }
	static String uint_to_string(uint64_t p_num) { return num_uint64(p_num); }
	/// Display text of a float value: integral values end in ".0".
	static String num_float_text(double p_num);
};

bool operator==(const char *p_cstr, const String &p_str);
bool operator!=(const char *p_cstr, const String &p_str);
String operator+(const String &p_a, const char *p_b);
String operator+(const char *p_a, const String &p_b);
String operator+(const char32_t *p_a, const String &p_b);
String operator+(char32_t p_a, const String &p_b);

/// Reports a repaired or unrepresentable character as an error line. With
/// `p_critical` the text says the character was replaced with U+FFFD.
void report_unicode_parse_error(const String &p_message, bool p_critical = true);
