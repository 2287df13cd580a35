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
class Array;
class Variant;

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

	// Paths, escaping and byte sizes ------------------------------------------
	//
	// Paths are text only: nothing here touches the file system. Engine paths
	// use "/" with the roots "res://", "user://" and "uid://"; Windows drives,
	// network shares and backslashes are understood. An operation that
	// changes nothing returns a copy sharing the receiver's buffer.
	// (ustring_path.cpp, ustring_escape.cpp, ustring_quote_names.cpp,
	// ustring_byte_size.cpp)

	/// True for "/" or a backslash at the start, or ":/" or ":\\" anywhere (a scheme or a drive).
	bool is_absolute_path() const;
	/// The negation of `is_absolute_path`.
	bool is_relative_path() const { return !is_absolute_path(); }
	/// True for "res://" paths that do not name a sub-resource ("::").
	bool is_resource_file() const;
	/// True when non-empty, without blanks at either end and without any of : / \ ? * " | % < >.
	bool is_valid_filename() const;
	/// The receiver and `p_file` joined by one "/" (none added when either side already has one).
	String path_join(const String &p_file) const;
	/// The path with "." removed, ".." resolved against the previous piece,
	/// backslashes turned into "/" and repeated separators collapsed; a
	/// scheme, share or Unix root is kept as written, a drive with "/".
	/// Simplifying a simplified path changes nothing.
	String simplify_path() const;
	/// The directory part of a path, keeping its root ("res://a.png" gives "res://").
	String get_base_dir() const;
	/// The part after the last "/" or backslash; the whole text when there is neither.
	String get_file() const;
	/// The text before the last "." of the file name; the whole text when the file name has none.
	String get_basename() const;
	/// The text after the last "." of the file name; empty when the file name has none.
	String get_extension() const;
	/// The path from this directory to the file `p_path`, relative when both
	/// share a root ("../c.png", "./c.png"); `p_path` unchanged otherwise.
	String relative_path_to_file(const String &p_path) const;

	/// C escapes for backslash, the bell, backspace, form feed, line feed,
	/// carriage return, tab, vertical tab and both quotes; nothing else changes.
	String c_escape() const;
	/// Resolves the escapes `c_escape` writes, in one left-to-right pass; an
	/// unknown escape stays as written.
	String c_unescape() const;
	/// Only backslashes and double quotes escaped.
	String c_escape_quotes() const;
	/// The text made valid inside a JSON string: backslash, double quote,
	/// \b \f \n \r \t, and "\u00XX" for the other control characters below U+0020.
	String json_escape() const;
	/// "&", "<" and ">" as XML entities; with `p_escape_quotes` also "'" and "\"".
	String xml_escape(bool p_escape_quotes = false) const;
	/// Decodes the five named XML entities and numeric character references.
	/// A reference to 0 is left as written; one to a surrogate or above
	/// U+10FFFF becomes U+FFFD with a report.
	String xml_unescape() const;
	/// Percent sequences decoded, "+" read as a space, bytes read as UTF-8.
	String uri_decode() const;
	/// Percent sequences decoded ("+" stays), bytes read as UTF-8.
	String uri_file_decode() const;
	/// The text without its enclosing quotes, when `is_enclosed_in_quotes`.
	String unquote() const;
	/// True when the text begins and ends with "\"", or begins and ends with "'".
	bool is_enclosed_in_quotes() const;
	/// The text, or "\"" + `c_escape_quotes()` + "\"" when it holds a character
	/// outside 33..126 or one of " ; = [ ].
	String quote_property_name() const;

	// Quoting, percent-encoding, safe file and node names (ustring_quote_names.cpp).

	/// Percent-encoded UTF-8: every byte other than A-Z, a-z, 0-9, "-", ".", "_" and "~" as "%XX".
	String uri_encode() const;
	/// `p_quotechar` + text + `p_quotechar`.
	String quote(const String &p_quotechar = "\"") const;
	/// Blanks stripped from both ends and every : / \ ? * " | % < > replaced by "_".
	String validate_filename() const;
	/// Every ". : @ / \" %" replaced by "_".
	String validate_node_name() const;

	/// A byte count as short text: "1024 B", "1.50 KiB", "1024 KiB", "16.00 EiB".
	/// Unit names go through `translate_tool_text`.
	static String humanize_size(uint64_t p_size);

	// Search, slicing, splitting, replacement and small transforms ---------
	//
	// All are const: they return new values and never change the receiver;
	// a result equal to the receiver shares its buffer. Positions and
	// lengths count code points and searches answer -1 for "not found".
	// 8-bit keys are compared byte by byte with each byte widened as a
	// signed value, so key bytes of 0x80 and above never match; 8-bit
	// replacement text is widened as Latin-1. The case-insensitive ("n")
	// forms compare through the simple lower-case mapping, except `matchn`,
	// which compares upper-case forms.
	// Search: ustring_search.cpp.

	/// First index >= `p_from` where `p_what` starts; -1 for a negative
	/// start, an empty key or an empty receiver.
	int find(const String &p_what, int p_from = 0) const;
	/// `find` with an 8-bit key; a null key gives -1.
	int find(const char *p_what, int p_from = 0) const;
	/// First index >= `p_from` holding `p_char`; a negative start counts from the end.
	int find_char(char32_t p_char, int p_from = 0) const;
	/// Case-insensitive `find`.
	int findn(const String &p_what, int p_from = 0) const;
	int findn(const char *p_what, int p_from = 0) const;
	/// Last index <= the start where `p_what` starts. The start is `p_from`
	/// when 0 <= `p_from` < length - key length, else that last possible position.
	int rfind(const String &p_what, int p_from = -1) const;
	/// `rfind` with an 8-bit key; a null key gives -1.
	int rfind(const char *p_what, int p_from = -1) const;
	/// Case-insensitive `rfind`.
	int rfindn(const String &p_what, int p_from = -1) const;
	/// Last index holding `p_char`.
	int rfind_char(char32_t p_char) const;
	/// Non-overlapping occurrences of `p_what` in [`p_from`, `p_to`) (`p_to` 0: to the end).
	int count(const String &p_what, int p_from = 0, int p_to = 0) const;
	/// Case-insensitive `count`.
	int countn(const String &p_what, int p_from = 0, int p_to = 0) const;
	/// True when the text starts with the 8-bit `p_prefix` (an empty or null prefix always matches).
	bool begins_with(const char *p_prefix) const;
	/// True when the text ends with the 8-bit `p_suffix` (an empty or null suffix always matches).
	bool ends_with(const char *p_suffix) const;
	/// Wildcard match of the whole text: "*" is any run, "?" any one
	/// character except ".". The empty text matches no pattern.
	bool match(const String &p_pattern) const;
	/// Case-insensitive `match`.
	bool matchn(const String &p_pattern) const;
	/// The matcher behind `match`: 0-terminated pattern against 0-terminated
	/// text. Runs in O(pattern x text) time and constant stack.
	static bool wildcard_match(const char32_t *p_pattern, const char32_t *p_text, bool p_case_sensitive);
	/// True when the receiver's characters occur in `p_text` in order (the empty text always does).
	bool is_subsequence_of(const String &p_text) const;
	/// Case-insensitive `is_subsequence_of`.
	bool is_subsequence_ofn(const String &p_text) const;
	/// Dice coefficient of adjacent character pairs, 0 to 1 (1 for equal texts).
	float similarity(const String &p_other) const;

	// Slicing, splitting and joining: ustring_split.cpp.

	/// `p_chars` characters from `p_from` (-1: to the end), cut at the end;
	/// empty for a start outside the text or a count <= 0.
	String substr(int p_from, int p_chars = -1) const;
	/// The text from `p_from` to the end.
	String substr_to_end(int p_from) const { return substr(p_from, -1); }
	/// The first `p_len` characters; a negative length counts from the end.
	String left(int p_len) const;
	/// The last `p_len` characters; a negative length counts from the end.
	String right(int p_len) const;
	/// Pieces between occurrences of `p_splitter` (empty: every character is
	/// a piece). Without `p_allow_empty` empty pieces are dropped; a positive
	/// `p_maxsplit` caps the piece count, the last piece holding the rest.
	Vector<String> split(const String &p_splitter = String(), bool p_allow_empty = true, int p_maxsplit = 0) const;
	Vector<String> split(const char *p_splitter, bool p_allow_empty = true, int p_maxsplit = 0) const;
	/// `split` from the right: a positive `p_maxsplit` splits off at most that
	/// many pieces at the end and keeps the rest as the first piece. Pieces
	/// are returned left to right.
	Vector<String> rsplit(const String &p_splitter = String(), bool p_allow_empty = true, int p_maxsplit = 0) const;
	/// Words between runs of characters up to U+0020. A positive `p_maxsplit`
	/// ends the split once that many words are found: the rest of the text,
	/// from the next word on, is the last element.
	Vector<String> split_spaces(int p_maxsplit = 0) const;
	/// The `p_slice`-th piece between occurrences of `p_splitter`; the whole
	/// text when the splitter does not occur; empty past the last piece.
	String get_slice(const String &p_splitter, int p_slice) const;
	/// The `p_slice`-th piece between occurrences of the character `p_splitter`.
	String get_slicec(char32_t p_splitter, int p_slice) const;
	/// 1 + occurrences of `p_splitter`; 0 for an empty text or splitter.
	int get_slice_count(const String &p_splitter) const;
	/// The `length() - 1` overlapping two-character pieces.
	Vector<String> bigrams() const;
	/// The parts with the receiver between each two; built in one allocation.
	String join(const Vector<String> &p_parts) const;
	/// `p_what` inserted before `p_position` (past the end: appended); a
	/// negative position changes nothing.
	String insert(int p_position, const String &p_what) const;
	/// The text without `p_chars` characters from `p_position` (cut at the
	/// end). Negative arguments are reported and change nothing.
	String erase(int p_position, int p_chars = 1) const;
	/// The text without leading (`p_left`) and trailing (`p_right`) characters up to U+0020.
	String strip_edges(bool p_left = true, bool p_right = true) const;
	/// The text without its leading characters that occur in `p_chars`.
	String lstrip(const String &p_chars) const;
	/// The text without its trailing characters that occur in `p_chars`.
	String rstrip(const String &p_chars) const;
	/// The text after `p_prefix` when it begins with it, else the text itself.
	String trim_prefix(const String &p_prefix) const;
	String trim_prefix(const char *p_prefix) const;
	/// The text before `p_suffix` when it ends with it, else the text itself.
	String trim_suffix(const String &p_suffix) const;
	String trim_suffix(const char *p_suffix) const;

	// Replacement and removal: ustring_replace.cpp.

	/// Every non-overlapping occurrence of `p_key`, left to right, replaced by `p_with`.
	String replace(const String &p_key, const String &p_with) const;
	String replace(const char *p_key, const char *p_with) const;
	/// Case-insensitive `replace`.
	String replacen(const String &p_key, const String &p_with) const;
	/// The first occurrence of `p_key` replaced by `p_with`.
	String replace_first(const String &p_key, const String &p_with) const;
	String replace_first(const char *p_key, const char *p_with) const;
	/// Every `p_key` character replaced by `p_with`; a `p_with` of 0 is refused with a report.
	String replace_char(char32_t p_key, char32_t p_with) const;
	/// Every character that occurs in `p_keys` replaced by `p_with`; a `p_with` of 0 is refused.
	String replace_chars(const String &p_keys, char32_t p_with) const;
	/// The text without any `p_what` character.
	String remove_char(char32_t p_what) const;
	/// The text without any character that occurs in `p_chars`.
	String remove_chars(const String &p_chars) const;
	String remove_chars(const char *p_chars) const;

	// Small transforms: ustring_transform.cpp (quoting, URI encoding and safe
	// file and node names are with the escaping operations).

	/// The code points in reverse order.
	String reverse() const;
	/// The text `p_count` times; a negative count is reported and gives "".
	String repeat(int p_count) const;
	/// Zeros inserted before the integer digits so there are at least `p_digits` of them.
	String pad_zeros(int p_digits) const;
	/// Exactly `p_digits` characters after the decimal point: cut (no
	/// rounding) or padded with zeros; 0 or less drops the point.
	String pad_decimals(int p_digits) const;
	/// `p_character` repeated once per missing character in front, when the
	/// text is shorter than `p_min_length`.
	String lpad(int p_min_length, const String &p_character = " ") const;
	/// As `lpad`, padding at the end.
	String rpad(int p_min_length, const String &p_character = " ") const;
	/// `p_prefix` in front of every non-empty line.
	String indent(const String &p_prefix) const;
	/// The text without characters below U+0020.
	String strip_escapes() const;
	/// True for a dotted IPv4 address or an IPv6 address, as the C library's
	/// address parser accepts them (ustring_ip_address.cpp).
	bool is_valid_ip_address() const;

	// End of search, slicing, splitting, replacement and small transforms.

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
	/// True when the text is an HTML colour code (optional "#", then 3, 4, 6 or 8 hex digits).
	bool is_valid_html_color() const;
	bool is_valid_float() const;

	// Formatting with values (ustring_sprintf.cpp, ustring_format.cpp) --------

	/// printf-style formatting of `p_values` into this pattern: conversions
	/// %d %o %x %X (integers), %f (floats), %c (a code point or one-character
	/// string), %s (any value's display text) and %v (vectors), with the
	/// modifiers + - 0 . * u, digits for width and precision, and "%%". On
	/// success gives the text and stores false in `*r_error`; on failure gives
	/// a short English description of the fault and leaves `*r_error` true.
	/// `r_error` may be null. Widths and precisions above 1,048,576 fail.
	String sprintf(const Array &p_values, bool *r_error) const;
	/// Fills placeholders from an `Array` (by position, or [key, value]
	/// pairs), a `Dictionary` (by key) or an `Object` (by property name).
	/// "_" in `p_placeholder` stands for the key. The substitution is one
	/// pass over this text: a substituted value is never scanned again.
	String format(const Variant &p_values, const String &p_placeholder = "{_}") const;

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

	// Case mapping, ordered comparison, case styles, identifiers, digests -----
	// (bodies in ustring_case.cpp, ustring_case_style.cpp and ustring_digest.cpp)

	/// A new String of the same length with every code point mapped to its simple upper-case form.
	String to_upper() const;
	/// A new String of the same length with every code point mapped to its simple lower-case form.
	String to_lower() const;
	/// Three-way order by code point: -1 when this text orders first, 0 when equal, 1 otherwise.
	int casecmp_to(const String &p_other) const;
	/// Three-way order of the simple upper-case forms.
	int nocasecmp_to(const String &p_other) const;
	/// Natural order: digit runs compare by value (leading zeros ignored), names starting with "." first.
	int naturalcasecmp_to(const String &p_other) const;
	/// Natural order with non-digits compared by their upper-case forms.
	int naturalnocasecmp_to(const String &p_other) const;
	/// File-name order: at the first difference "." sorts before "_", before anything else; then natural order.
	int filecasecmp_to(const String &p_other) const;
	/// File-name order over the case-insensitive natural order.
	int filenocasecmp_to(const String &p_other) const;

	/// The text broken into lower-case words separated by single spaces at case, digit and separator changes.
	String _split_compound_words() const;
	/// Words with an upper-case first letter joined by single spaces ("xmlParser" gives "Xml Parser").
	String capitalize() const;
	/// Words joined, the first starting lower-case and the others upper-case ("foo_bar" gives "fooBar").
	String to_camel_case() const;
	/// Words joined, each starting upper-case ("foo_bar" gives "FooBar").
	String to_pascal_case() const;
	/// Lower-case words joined by "_"; edge white space becomes edge underscores.
	String to_snake_case() const;
	/// Lower-case words joined by "-"; edge white space becomes edge hyphens.
	String to_kebab_case() const;
	/// True for a non-empty text of ASCII letters, digits and "_" that does not start with a digit.
	bool is_valid_ascii_identifier() const;
	/// True for a non-empty text that starts with XID_Start or "_" and continues with XID_Continue.
	bool is_valid_unicode_identifier() const;
	/// The text made into a valid identifier: "_" in front when it cannot start one, other bad characters as "_".
	String validate_unicode_identifier() const;

	/// MD5 of the UTF-8 encoding as 32 lower-case hexadecimal characters.
	String md5_text() const;
	/// SHA-1 of the UTF-8 encoding as 40 lower-case hexadecimal characters.
	String sha1_text() const;
	/// SHA-256 of the UTF-8 encoding as 64 lower-case hexadecimal characters.
	String sha256_text() const;
	/// The 16 bytes of the MD5 of the UTF-8 encoding.
	Vector<uint8_t> md5_buffer() const;
	/// The 20 bytes of the SHA-1 of the UTF-8 encoding.
	Vector<uint8_t> sha1_buffer() const;
	/// The 32 bytes of the SHA-256 of the UTF-8 encoding.
	Vector<uint8_t> sha256_buffer() const;
	/// The bytes written as pairs of hexadecimal digits (either case); odd length or a bad character reports and gives nothing.
	Vector<uint8_t> hex_decode() const;
	// (end of case, identifier and digest operations)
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
