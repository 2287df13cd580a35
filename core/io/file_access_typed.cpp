// Typed reading and writing of files, built once for every back end on its
// raw `get_buffer` / `store_buffer`. Numbers are little-endian unless the
// accessor is big-endian; text is UTF-8.

#include "core/io/file_access.h"

#include "core/error/error_macros.h"
#include "core/string/vformat.h"

#include <cstring>

namespace {

template <class T>
T swap_bytes(T p_value) {
	if constexpr (sizeof(T) == 2) {
		return T(__builtin_bswap16(uint16_t(p_value)));
	} else if constexpr (sizeof(T) == 4) {
		return T(__builtin_bswap32(uint32_t(p_value)));
	} else {
		return T(__builtin_bswap64(uint64_t(p_value)));
	}
}

uint32_t float_bits(float p_value) {
	uint32_t bits;
	memcpy(&bits, &p_value, sizeof(bits));
	return bits;
}

float bits_float(uint32_t p_bits) {
	float value;
	memcpy(&value, &p_bits, sizeof(value));
	return value;
}

/// Exact binary16 → binary32.
uint32_t half_to_float_bits(uint16_t p_half) {
	const uint32_t h = p_half;
	const uint32_t sign = (h & 0x8000u) << 16;
	const uint32_t exponent = h & 0x7C00u;
	const uint32_t mantissa = h & 0x03FFu;
	if (exponent == 0) {
		if (mantissa == 0) {
			return sign;
		}
		// Subnormal: m × 2^-24, normalised around its highest set bit.
		int p = 9;
		while ((mantissa & (1u << p)) == 0) {
			p--;
		}
		const uint32_t field = uint32_t(103 + p) << 23;
		const uint32_t rest = (mantissa & ~(1u << p)) << (23 - p);
		return sign | field | rest;
	}
	if (exponent == 0x7C00u) {
		return sign | 0x7F800000u | (mantissa << 13);
	}
	return sign | (((h & 0x7FFFu) + 0x1C000u) << 13);
}

/// binary32 → binary16 by truncation; no subnormals are produced.
uint16_t float_bits_to_half(uint32_t p_bits) {
	const uint32_t e = p_bits & 0x7F800000u;
	const uint32_t m = p_bits & 0x007FFFFFu;
	const uint32_t s = (p_bits >> 31) & 1u;
	if (e >= 0x47800000u) {
		return uint16_t((s << 15) | 0x7C00u | ((e == 0x7F800000u && m != 0) ? 0x3FFu : 0u));
	}
	if (e <= 0x38000000u) {
		return 0;
	}
	return uint16_t((s << 15) | ((e - 0x38000000u) >> 13) | (m >> 13));
}

/// Collects the bytes of one line: 256 bytes inside the call frame, moving
/// to a heap array that doubles only for longer lines.
class LineBuffer {
	uint8_t local[256];
	Vector<uint8_t> heap;
	int64_t written = 0;
	int64_t capacity = sizeof(local);

	bool grow() {
		const int64_t new_capacity = capacity * 2;
		ERR_FAIL_COND_V(heap.resize(new_capacity) != OK, false);
		if (capacity == int64_t(sizeof(local))) {
			memcpy(heap.ptrw(), local, sizeof(local));
		}
		capacity = new_capacity;
		return true;
	}

public:
	void push_back(uint8_t p_byte) {
		if (written >= capacity) {
			ERR_FAIL_COND(!grow());
		}
		data()[written++] = p_byte;
	}
	uint8_t *data() { return capacity == int64_t(sizeof(local)) ? local : heap.ptrw(); }
	int64_t size() const { return written; }
	String decode() { return String::utf8(reinterpret_cast<const char *>(data()), int(written)); }
};

} // namespace

// Reading ----------------------------------------------------------------

uint8_t FileAccess::get_8() const {
	uint8_t value = 0;
	get_buffer(&value, 1);
	return value;
}

uint16_t FileAccess::get_16() const {
	uint16_t value = 0;
	get_buffer(reinterpret_cast<uint8_t *>(&value), sizeof(value));
	return big_endian ? swap_bytes(value) : value;
}

uint32_t FileAccess::get_32() const {
	uint32_t value = 0;
	get_buffer(reinterpret_cast<uint8_t *>(&value), sizeof(value));
	return big_endian ? swap_bytes(value) : value;
}

uint64_t FileAccess::get_64() const {
	uint64_t value = 0;
	get_buffer(reinterpret_cast<uint8_t *>(&value), sizeof(value));
	return big_endian ? swap_bytes(value) : value;
}

float FileAccess::get_half() const {
	return bits_float(half_to_float_bits(get_16()));
}

float FileAccess::get_float() const {
	return bits_float(get_32());
}

double FileAccess::get_double() const {
	const uint64_t bits = get_64();
	double value;
	memcpy(&value, &bits, sizeof(value));
	return value;
}

float FileAccess::get_real() const {
	if (real_is_double) {
		return float(get_double());
	}
	return get_float();
}

// Lines and tokens are read a byte at a time. End of file is asked before
// each byte and a read that delivers nothing also ends the text: back ends
// that report end of file once the last byte is consumed (memory, packs)
// and those that report it only after a read fails (stdio) then both keep
// the last byte of a file without a final line feed.

String FileAccess::get_line() const {
	LineBuffer line;
	while (!eof_reached()) {
		uint8_t c = 0;
		if (get_buffer(&c, 1) < 1) {
			break;
		}
		if (c == '\n' || c == '\0') {
			break;
		}
		if (c != '\r') {
			line.push_back(c);
		}
	}
	return line.decode();
}

String FileAccess::get_token() const {
	LineBuffer token;
	while (!eof_reached()) {
		uint8_t c = 0;
		if (get_buffer(&c, 1) < 1) {
			break;
		}
		if (c > 32) {
			token.push_back(c);
		} else if (token.size() > 0) {
			break;
		}
	}
	return token.decode();
}

Vector<String> FileAccess::get_csv_line(const String &p_delim) const {
	ERR_FAIL_COND_V_MSG(p_delim.length() != 1, Vector<String>(), "Only single character delimiters are supported to parse CSV lines.");
	ERR_FAIL_COND_V_MSG(p_delim[0] == '"', Vector<String>(), "The double quotation mark character (\") is not supported as a delimiter for CSV lines.");

	// Gather physical lines until the double quotes balance: a quoted field
	// may hold line breaks. Quotes are counted per line, not over the whole
	// record again, so long records stay linear.
	String line;
	int64_t quotes = 0;
	while (!eof_reached()) {
		const String physical = get_line();
		line += physical;
		line += "\n";
		quotes += physical.count("\"");
		if (quotes % 2 == 0) {
			break;
		}
	}
	if (!line.is_empty()) {
		line = line.substr(0, line.length() - 1);
	}

	Vector<String> fields;
	String current;
	bool quoted = false;
	const char32_t delimiter = p_delim[0];
	const char32_t *chars = line.get_data();
	const int length = line.length();
	int start = 0; // first character not yet copied into `current`
	for (int i = 0; i < length; i++) {
		const char32_t c = chars[i];
		if (!quoted && c == delimiter) {
			current += String(chars + start, i - start);
			fields.push_back(current);
			current = String();
			start = i + 1;
		} else if (c == '"') {
			current += String(chars + start, i - start);
			if (quoted && i + 1 < length && chars[i + 1] == '"') {
				current += "\"";
				i++;
			} else {
				quoted = !quoted;
			}
			start = i + 1;
		}
	}
	current += String(chars + start, length - start);
	if (quoted) {
		WARN_PRINT(vformat("Reached end of file before closing '\"' in CSV file '%s'.", get_path()));
	}
	fields.push_back(current);
	return fields;
}

String FileAccess::get_as_utf8_string(bool p_skip_cr) const {
	const int64_t len = int64_t(get_length());
	Vector<uint8_t> buffer;
	ERR_FAIL_COND_V_MSG(len < 0 || len > int64_t(INT32_MAX - 1), String(), "File too large to read as text.");
	if (buffer.resize(len + 1) != OK) {
		return String();
	}
	uint8_t *w = buffer.ptrw();
	const int64_t r = get_buffer(w, uint64_t(len));
	ERR_FAIL_COND_V(r != len, String());
	w[len] = 0;
	String text;
	text.parse_utf8(reinterpret_cast<const char *>(w), int(len), p_skip_cr);
	return text;
}

String FileAccess::get_as_text(bool p_skip_cr) const {
	// Reads the whole file whatever the position; the position is restored,
	// so the accessor looks unchanged to the caller.
	FileAccess *self = const_cast<FileAccess *>(this);
	const uint64_t original_position = get_position();
	self->seek(0);
	String text = get_as_utf8_string(p_skip_cr);
	self->seek(original_position);
	return text;
}

String FileAccess::get_pascal_string() {
	const uint32_t length = get_32();
	if (length == 0) {
		return String();
	}
	// A corrupt count must not make us allocate or read what the file does not hold.
	const uint64_t position = get_position();
	const uint64_t file_length = get_length();
	const uint64_t remaining = position < file_length ? file_length - position : 0;
	ERR_FAIL_COND_V_MSG(uint64_t(length) > remaining, String(),
			vformat("String length %d is past the end of file '%s'.", int64_t(length), get_path()));

	Vector<uint8_t> buffer;
	ERR_FAIL_COND_V(buffer.resize(int64_t(length) + 1) != OK, String());
	uint8_t *w = buffer.ptrw();
	const int64_t read = get_buffer(w, length);
	ERR_FAIL_COND_V_MSG(read != int64_t(length), String(), "Could not read the whole string.");
	w[length] = 0;
	return String::utf8(reinterpret_cast<const char *>(w), int(length));
}

Vector<uint8_t> FileAccess::get_buffer(int64_t p_length) const {
	Vector<uint8_t> data;
	ERR_FAIL_COND_V_MSG(p_length < 0, data, "Length of buffer cannot be smaller than 0.");
	if (p_length == 0) {
		return data;
	}
	const Error err = data.resize(p_length);
	ERR_FAIL_COND_V_MSG(err != OK, data, vformat("Can't resize data to %d elements.", p_length));
	const int64_t length = get_buffer(data.ptrw(), uint64_t(p_length));
	if (length < p_length) {
		data.resize(length < 0 ? 0 : length);
	}
	return data;
}

// Writing ----------------------------------------------------------------

bool FileAccess::store_8(uint8_t p_dest) {
	return store_buffer(&p_dest, 1);
}

bool FileAccess::store_16(uint16_t p_dest) {
	if (big_endian) {
		p_dest = swap_bytes(p_dest);
	}
	return store_buffer(reinterpret_cast<const uint8_t *>(&p_dest), sizeof(p_dest));
}

bool FileAccess::store_32(uint32_t p_dest) {
	if (big_endian) {
		p_dest = swap_bytes(p_dest);
	}
	return store_buffer(reinterpret_cast<const uint8_t *>(&p_dest), sizeof(p_dest));
}

bool FileAccess::store_64(uint64_t p_dest) {
	if (big_endian) {
		p_dest = swap_bytes(p_dest);
	}
	return store_buffer(reinterpret_cast<const uint8_t *>(&p_dest), sizeof(p_dest));
}

bool FileAccess::store_half(float p_dest) {
	return store_16(float_bits_to_half(float_bits(p_dest)));
}

bool FileAccess::store_float(float p_dest) {
	return store_32(float_bits(p_dest));
}

bool FileAccess::store_double(double p_dest) {
	uint64_t bits;
	memcpy(&bits, &p_dest, sizeof(bits));
	return store_64(bits);
}

bool FileAccess::store_real(float p_real) {
	return store_float(p_real);
}

bool FileAccess::store_string(const String &p_string) {
	if (p_string.is_empty()) {
		return true;
	}
	const CharString utf8 = p_string.utf8();
	return store_buffer(reinterpret_cast<const uint8_t *>(utf8.get_data()), uint64_t(utf8.length()));
}

bool FileAccess::store_line(const String &p_line) {
	if (!store_string(p_line)) {
		return false;
	}
	return store_8('\n');
}

bool FileAccess::store_csv_line(const Vector<String> &p_values, const String &p_delim) {
	ERR_FAIL_COND_V(p_delim.length() != 1, false);

	String line;
	const int64_t size = p_values.size();
	for (int64_t i = 0; i < size; i++) {
		String value = p_values[i];
		if (value.find("\"") != -1 || value.find(p_delim) != -1 || value.find("\n") != -1) {
			value = "\"" + value.replace("\"", "\"\"") + "\"";
		}
		line += value;
		if (i < size - 1) {
			line += p_delim;
		}
	}
	return store_line(line);
}

bool FileAccess::store_pascal_string(const String &p_string) {
	const CharString utf8 = p_string.utf8();
	if (!store_32(uint32_t(utf8.length()))) {
		return false;
	}
	return store_buffer(reinterpret_cast<const uint8_t *>(utf8.get_data()), uint64_t(utf8.length()));
}

bool FileAccess::store_buffer(const Vector<uint8_t> &p_data) {
	const int64_t size = p_data.size();
	if (size == 0) {
		return true;
	}
	return store_buffer(p_data.ptr(), uint64_t(size));
}
