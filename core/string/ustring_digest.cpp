// Digests of a String's UTF-8 encoding (MD5, SHA-1, SHA-256 through Mbed TLS)
// and the decoding of hexadecimal text into bytes.

#include "core/string/ustring.h"

#include "core/error/error_macros.h"
#include "core/string/char_utils.h"
#include "core/templates/vector.h"

#include <mbedtls/md5.h>
#include <mbedtls/sha1.h>
#include <mbedtls/sha256.h>

#include <cstring>

namespace {

constexpr size_t MD5_BYTES = 16;
constexpr size_t SHA1_BYTES = 20;
constexpr size_t SHA256_BYTES = 32;

struct Utf8Bytes {
	CharString text;
	const unsigned char *data() const { return reinterpret_cast<const unsigned char *>(text.get_data()); }
	size_t size() const { return size_t(text.length()); }
};

void md5_of(const String &text, unsigned char *digest) {
	const Utf8Bytes bytes{ text.utf8() };
	mbedtls_md5_ret(bytes.data(), bytes.size(), digest);
}

void sha1_of(const String &text, unsigned char *digest) {
	const Utf8Bytes bytes{ text.utf8() };
	mbedtls_sha1_context context;
	mbedtls_sha1_init(&context);
	mbedtls_sha1_starts_ret(&context);
	mbedtls_sha1_update_ret(&context, bytes.data(), bytes.size());
	mbedtls_sha1_finish_ret(&context, digest);
	// Wipes the working state so no trace of the text stays on the stack.
	mbedtls_sha1_free(&context);
}

void sha256_of(const String &text, unsigned char *digest) {
	const Utf8Bytes bytes{ text.utf8() };
	mbedtls_sha256_ret(bytes.data(), bytes.size(), digest, 0);
}

// Lower-case hexadecimal text of `count` bytes, high half first.
String hex_text(const unsigned char *bytes, size_t count) {
	static constexpr char DIGITS[] = "0123456789abcdef";
	String text;
	if (text.resize(int(count * 2 + 1)) != OK) {
		return String(); // the buffer has reported the failed allocation
	}
	char32_t *out = text.ptrw();
	for (size_t i = 0; i < count; i++) {
		out[i * 2] = char32_t(DIGITS[bytes[i] >> 4]);
		out[i * 2 + 1] = char32_t(DIGITS[bytes[i] & 0xF]);
	}
	out[count * 2] = 0;
	return text;
}

Vector<uint8_t> byte_array(const unsigned char *bytes, size_t count) {
	Vector<uint8_t> array;
	if (array.resize(int64_t(count)) != OK) {
		return Vector<uint8_t>();
	}
	std::memcpy(array.ptrw(), bytes, count);
	return array;
}

} // namespace

String String::md5_text() const {
	unsigned char digest[MD5_BYTES];
	md5_of(*this, digest);
	return hex_text(digest, MD5_BYTES);
}

String String::sha1_text() const {
	unsigned char digest[SHA1_BYTES];
	sha1_of(*this, digest);
	return hex_text(digest, SHA1_BYTES);
}

String String::sha256_text() const {
	unsigned char digest[SHA256_BYTES];
	sha256_of(*this, digest);
	return hex_text(digest, SHA256_BYTES);
}

Vector<uint8_t> String::md5_buffer() const {
	unsigned char digest[MD5_BYTES];
	md5_of(*this, digest);
	return byte_array(digest, MD5_BYTES);
}

Vector<uint8_t> String::sha1_buffer() const {
	unsigned char digest[SHA1_BYTES];
	sha1_of(*this, digest);
	return byte_array(digest, SHA1_BYTES);
}

Vector<uint8_t> String::sha256_buffer() const {
	unsigned char digest[SHA256_BYTES];
	sha256_of(*this, digest);
	return byte_array(digest, SHA256_BYTES);
}

Vector<uint8_t> String::hex_decode() const {
	if (is_empty()) {
		return Vector<uint8_t>();
	}
	ERR_FAIL_COND_V_MSG(length() % 2 != 0, Vector<uint8_t>(), "Hexadecimal string of uneven length.");

	const int count = length() / 2;
	const char32_t *text = ptr();
	Vector<uint8_t> bytes;
	if (bytes.resize(count) != OK) {
		return Vector<uint8_t>();
	}
	uint8_t *out = bytes.ptrw();
	for (int i = 0; i < length(); i++) {
		const int value = hex_digit_value(text[i]);
		if (value < 0) {
			String character;
			character += text[i];
			ERR_FAIL_V_MSG(Vector<uint8_t>(), "Invalid hexadecimal character \"" + character + "\" at index " + String::num_int64(i) + ".");
		}
		if (i % 2 == 0) {
			out[i / 2] = uint8_t(value << 4);
		} else {
			out[i / 2] |= uint8_t(value);
		}
	}
	return bytes;
}
