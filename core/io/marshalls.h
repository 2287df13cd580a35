#pragma once

// The Variant binary marshalling: a compact, self-describing byte encoding of
// one `Variant` of any type, nested containers and objects included.
//
// A value is one little-endian 32-bit header (type in bits 0-7, flags above)
// followed by a payload whose layout the header alone determines. Every
// encoded value is a multiple of 4 bytes long; strings and byte arrays are
// padded with zero bytes. No alignment is required of the buffers.
//
// Also here: the little-endian byte helpers that packet and stream peers and
// the file formats use to write numbers at any address.

#include "core/error/error_list.h"
#include "core/object/ref_counted.h"
#include "core/variant/variant.h"

#include <cstdint>
#include <cstring>

// ---------------------------------------------------------------------------
// Byte helpers. Each writes or reads little-endian bytes at any address and
// returns the number of bytes written (the encoders). A null destination in
// the encoders is not allowed.
// ---------------------------------------------------------------------------

namespace marshalls_detail {
template <class T>
_FORCE_INLINE_ void store_le(T p_value, uint8_t *p_dest) {
	static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "little-endian hosts only");
	std::memcpy(p_dest, &p_value, sizeof(T));
}
template <class T>
_FORCE_INLINE_ T load_le(const uint8_t *p_src) {
	T value;
	std::memcpy(&value, p_src, sizeof(T));
	return value;
}
} // namespace marshalls_detail

/// Writes `p_uint` as 2 little-endian bytes; returns 2.
_FORCE_INLINE_ unsigned int encode_uint16(uint16_t p_uint, uint8_t *p_arr) {
	marshalls_detail::store_le(p_uint, p_arr);
	return sizeof(uint16_t);
}
/// Writes `p_uint` as 4 little-endian bytes; returns 4.
_FORCE_INLINE_ unsigned int encode_uint32(uint32_t p_uint, uint8_t *p_arr) {
	marshalls_detail::store_le(p_uint, p_arr);
	return sizeof(uint32_t);
}
/// Writes `p_uint` as 8 little-endian bytes; returns 8.
_FORCE_INLINE_ unsigned int encode_uint64(uint64_t p_uint, uint8_t *p_arr) {
	marshalls_detail::store_le(p_uint, p_arr);
	return sizeof(uint64_t);
}
/// Writes the IEEE 754 binary16 bits of a half float; returns 2.
_FORCE_INLINE_ unsigned int encode_half(uint16_t p_half_bits, uint8_t *p_arr) { return encode_uint16(p_half_bits, p_arr); }
/// Writes the IEEE 754 binary32 form of `p_float`; returns 4.
_FORCE_INLINE_ unsigned int encode_float(float p_float, uint8_t *p_arr) {
	marshalls_detail::store_le(p_float, p_arr);
	return sizeof(float);
}
/// Writes the IEEE 754 binary64 form of `p_double`; returns 8.
_FORCE_INLINE_ unsigned int encode_double(double p_double, uint8_t *p_arr) {
	marshalls_detail::store_le(p_double, p_arr);
	return sizeof(double);
}
/// Writes `p_real` as float32 (the engine's `real_t` is single precision); returns 4.
_FORCE_INLINE_ unsigned int encode_real(real_t p_real, uint8_t *p_arr) { return encode_float(float(p_real), p_arr); }

/// Copies the bytes of `p_string` up to and including its NUL into
/// `p_data` when non-null; returns the count without the NUL.
int encode_cstring(const char *p_string, uint8_t *p_data);

_FORCE_INLINE_ uint16_t decode_uint16(const uint8_t *p_arr) { return marshalls_detail::load_le<uint16_t>(p_arr); }
_FORCE_INLINE_ uint32_t decode_uint32(const uint8_t *p_arr) { return marshalls_detail::load_le<uint32_t>(p_arr); }
_FORCE_INLINE_ uint64_t decode_uint64(const uint8_t *p_arr) { return marshalls_detail::load_le<uint64_t>(p_arr); }
_FORCE_INLINE_ uint16_t decode_half(const uint8_t *p_arr) { return decode_uint16(p_arr); }
_FORCE_INLINE_ float decode_float(const uint8_t *p_arr) { return marshalls_detail::load_le<float>(p_arr); }
_FORCE_INLINE_ double decode_double(const uint8_t *p_arr) { return marshalls_detail::load_le<double>(p_arr); }
_FORCE_INLINE_ real_t decode_real(const uint8_t *p_arr) { return real_t(decode_float(p_arr)); }

// ---------------------------------------------------------------------------
// Variant marshalling.
// ---------------------------------------------------------------------------

/// Deepest nesting the marshalling accepts: a value inside more than this
/// many containers (or full objects) is refused with ERR_OUT_OF_MEMORY, so
/// a self-containing value or a hostile input cannot exhaust the stack.
inline constexpr int MARSHALLS_MAX_DEPTH = 1024;

/// Stands in for an object that was sent by its identifier instead of its
/// contents. The identifier is not looked up; it names an object of the
/// sender's process.
class EncodedObjectAsID : public RefCounted {
	ORMCLASS(EncodedObjectAsID, RefCounted);

	ObjectID id;

protected:
	static void _bind_methods();

public:
	void set_object_id(ObjectID p_id) { id = p_id; }
	ObjectID get_object_id() const { return id; }
};

/// Encodes `p_variant`. With a null `r_buffer` only measures; otherwise
/// writes exactly the measured number of bytes at `r_buffer` (no alignment
/// needed). `r_len` is set (not added to) to the encoded length.
/// `p_full_objects` sends objects with their class and stored properties
/// instead of their identifier. `p_depth` is 0 for a top-level call.
/// Errors: ERR_OUT_OF_MEMORY (too deep, or longer than an int can count),
/// ERR_UNAVAILABLE (a script without a "res://" path), ERR_INVALID_PARAMETER
/// (an object whose class cannot be instantiated), ERR_BUG.
Error encode_variant(const Variant &p_variant, uint8_t *r_buffer, int &r_len, bool p_full_objects = false, int p_depth = 0);

/// Appends the encoding of `p_value` to `r_buffer` in one walk (the array
/// grows geometrically as it is written), with the same bytes and the same
/// errors as measuring then writing with `encode_variant`. On failure the
/// error is reported once and `r_buffer` is restored to its size before
/// the call. The appended length is the growth of `r_buffer.size()`.
Error encode_variant_to(const Variant &p_value, Vector<uint8_t> &r_buffer, bool p_full_objects = false, int p_depth = 0);

/// Decodes one value from the `p_len` bytes at `p_buffer` (any alignment).
/// On success `r_variant` receives the value and `r_len` (when non-null) the
/// bytes it occupied; on failure `r_variant` is unchanged. Full objects are
/// created only with `p_allow_objects`; otherwise they are refused with
/// ERR_UNAUTHORIZED. Every count and length is checked against the bytes
/// left, so malformed input gives ERR_INVALID_DATA or ERR_FILE_EOF, never a
/// read past the end or an allocation the input cannot back.
Error decode_variant(Variant &r_variant, const uint8_t *p_buffer, int p_len, int *r_len = nullptr, bool p_allow_objects = false, int p_depth = 0);

/// Registers `EncodedObjectAsID` with the class database (idempotent).
void register_marshalls_types();
/// Counterpart of `register_marshalls_types` (nothing to undo at present).
void unregister_marshalls_types();
