#include "core/io/stream_peer.h"

#include "core/error/error_macros.h"
#include "core/io/marshalls.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/object/property_info.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace {

template <class U>
U swap_bytes(U p_value) {
	if constexpr (sizeof(U) == 1) {
		return p_value;
	} else if constexpr (sizeof(U) == 2) {
		return U(__builtin_bswap16(p_value));
	} else if constexpr (sizeof(U) == 4) {
		return U(__builtin_bswap32(p_value));
	} else {
		return U(__builtin_bswap64(p_value));
	}
}

template <size_t N>
struct UnsignedOf;
template <>
struct UnsignedOf<1> {
	using type = uint8_t;
};
template <>
struct UnsignedOf<2> {
	using type = uint16_t;
};
template <>
struct UnsignedOf<4> {
	using type = uint32_t;
};
template <>
struct UnsignedOf<8> {
	using type = uint64_t;
};

/// binary16 bits → binary32 bits, exact.
uint32_t half_to_float_bits(uint16_t p_half) {
	const uint32_t h = p_half;
	const uint32_t sign = (h & 0x8000u) << 16;
	const uint32_t exponent = h & 0x7C00u;
	const uint32_t mantissa = h & 0x03FFu;
	if (exponent == 0x7C00u) {
		return sign | 0x7F800000u | (mantissa << 13);
	}
	if (exponent == 0) {
		if (mantissa == 0) {
			return sign;
		}
		// Subnormal: mantissa × 2^-24, normalised around its highest set bit.
		const int top = 31 - __builtin_clz(mantissa);
		return sign | (uint32_t(103 + top) << 23) | ((mantissa & ~(1u << top)) << (23 - top));
	}
	return sign | (((h & 0x7FFFu) + 0x1C000u) << 13);
}

/// binary32 bits → binary16 bits by truncation; no subnormals are produced.
uint16_t float_bits_to_half(uint32_t p_bits) {
	const uint32_t sign = (p_bits >> 31) & 1u;
	const uint32_t exponent = p_bits & 0x7F800000u;
	const uint32_t mantissa = p_bits & 0x007FFFFFu;
	if (exponent >= 0x47800000u) {
		const bool nan = exponent == 0x7F800000u && mantissa != 0;
		return uint16_t((sign << 15) | 0x7C00u | (nan ? 0x3FFu : 0u));
	}
	if (exponent <= 0x38000000u) {
		return 0;
	}
	return uint16_t((sign << 15) | ((exponent - 0x38000000u) >> 13) | (mantissa >> 13));
}

/// Bytes a length-prefixed read takes at first; it grows (doubling) only as
/// the announced bytes really arrive.
constexpr int FIRST_READ_CHUNK = 64 * 1024;

} // namespace

template <class T>
void StreamPeer::put_number(T p_value) {
	using U = typename UnsignedOf<sizeof(T)>::type;
	U bits = std::bit_cast<U>(p_value);
	if (big_endian) {
		bits = swap_bytes(bits);
	}
	uint8_t bytes[sizeof(T)];
	std::memcpy(bytes, &bits, sizeof(T));
	put_data(bytes, int(sizeof(T)));
}

template <class T>
T StreamPeer::get_number() {
	using U = typename UnsignedOf<sizeof(T)>::type;
	uint8_t bytes[sizeof(T)] = {};
	if (get_data(bytes, int(sizeof(T))) != OK) {
		// A partial read would give a value made of some real and some zero
		// bytes; 0 is the one answer a caller can recognise.
		return T();
	}
	U bits;
	std::memcpy(&bits, bytes, sizeof(T));
	if (big_endian) {
		bits = swap_bytes(bits);
	}
	return std::bit_cast<T>(bits);
}

void StreamPeer::put_8(int8_t p_value) { put_number(p_value); }
void StreamPeer::put_u8(uint8_t p_value) { put_number(p_value); }
void StreamPeer::put_16(int16_t p_value) { put_number(p_value); }
void StreamPeer::put_u16(uint16_t p_value) { put_number(p_value); }
void StreamPeer::put_32(int32_t p_value) { put_number(p_value); }
void StreamPeer::put_u32(uint32_t p_value) { put_number(p_value); }
void StreamPeer::put_64(int64_t p_value) { put_number(p_value); }
void StreamPeer::put_u64(uint64_t p_value) { put_number(p_value); }
void StreamPeer::put_half(float p_value) { put_number(float_bits_to_half(std::bit_cast<uint32_t>(p_value))); }
void StreamPeer::put_float(float p_value) { put_number(p_value); }
void StreamPeer::put_double(double p_value) { put_number(p_value); }

uint8_t StreamPeer::get_u8() { return get_number<uint8_t>(); }
int8_t StreamPeer::get_8() { return get_number<int8_t>(); }
uint16_t StreamPeer::get_u16() { return get_number<uint16_t>(); }
int16_t StreamPeer::get_16() { return get_number<int16_t>(); }
uint32_t StreamPeer::get_u32() { return get_number<uint32_t>(); }
int32_t StreamPeer::get_32() { return get_number<int32_t>(); }
uint64_t StreamPeer::get_u64() { return get_number<uint64_t>(); }
int64_t StreamPeer::get_64() { return get_number<int64_t>(); }
float StreamPeer::get_half() { return std::bit_cast<float>(half_to_float_bits(get_u16())); }
float StreamPeer::get_float() { return get_number<float>(); }
double StreamPeer::get_double() { return get_number<double>(); }

void StreamPeer::put_string(const String &p_string) {
	const CharString text = p_string.ascii();
	put_u32(uint32_t(text.length()));
	put_data(reinterpret_cast<const uint8_t *>(text.get_data()), text.length());
}

void StreamPeer::put_utf8_string(const String &p_string) {
	const CharString text = p_string.utf8();
	put_u32(uint32_t(text.length()));
	put_data(reinterpret_cast<const uint8_t *>(text.get_data()), text.length());
}

void StreamPeer::put_var(const Variant &p_variant, bool p_full_objects) {
	Vector<uint8_t> buffer;
	const Error err = encode_variant_to(p_variant, buffer, p_full_objects, 0);
	// A frame whose body could not be encoded would desynchronise the reader
	// for good, so nothing at all is written then.
	ERR_FAIL_COND_MSG(err != OK, "Error when trying to encode Variant.");
	const int len = int(buffer.size());
	put_32(int32_t(len));
	put_data(buffer.ptr(), len);
}

Error StreamPeer::read_announced(Vector<uint8_t> &r_buffer, int p_bytes, int p_extra) {
	int done = 0;
	while (true) {
		const int remaining = p_bytes - done;
		// Each step at most doubles what has arrived so far.
		int chunk = done > FIRST_READ_CHUNK ? done : FIRST_READ_CHUNK;
		if (chunk > remaining) {
			chunk = remaining;
		}
		if (r_buffer.resize(int64_t(done) + chunk + (chunk == remaining ? p_extra : 0)) != OK) {
			return ERR_OUT_OF_MEMORY;
		}
		if (chunk > 0) {
			const Error err = get_data(r_buffer.ptrw() + done, chunk);
			if (err != OK) {
				return err;
			}
		}
		done += chunk;
		if (done == p_bytes) {
			return OK;
		}
	}
}

String StreamPeer::get_string(int p_bytes) {
	if (p_bytes < 0) {
		p_bytes = get_32();
	}
	ERR_FAIL_COND_V(p_bytes < 0, String());
	ERR_FAIL_COND_V(p_bytes > MAX_READ_SIZE, String());
	Vector<uint8_t> buffer;
	const Error err = read_announced(buffer, p_bytes, 1);
	ERR_FAIL_COND_V(err != OK, String());
	buffer.write[p_bytes] = 0;
	// Latin-1: each byte is the character of the same code, up to the first zero.
	return String(reinterpret_cast<const char *>(buffer.ptr()));
}

String StreamPeer::get_utf8_string(int p_bytes) {
	if (p_bytes < 0) {
		p_bytes = int32_t(get_u32());
	}
	ERR_FAIL_COND_V(p_bytes < 0, String());
	ERR_FAIL_COND_V(p_bytes > MAX_READ_SIZE, String());
	Vector<uint8_t> buffer;
	const Error err = read_announced(buffer, p_bytes, 0);
	ERR_FAIL_COND_V(err != OK, String());
	String text;
	if (p_bytes > 0) {
		text.parse_utf8(reinterpret_cast<const char *>(buffer.ptr()), p_bytes);
	}
	return text;
}

Variant StreamPeer::get_var(bool p_allow_objects) {
	const int len = get_32();
	ERR_FAIL_COND_V(len < 0, Variant());
	ERR_FAIL_COND_V(len > MAX_READ_SIZE, Variant());
	Vector<uint8_t> buffer;
	Error err = read_announced(buffer, len, 0);
	ERR_FAIL_COND_V(err != OK, Variant());
	Variant value;
	err = decode_variant(value, buffer.ptr(), len, nullptr, p_allow_objects, 0);
	ERR_FAIL_COND_V_MSG(err != OK, Variant(), "Error when trying to decode Variant.");
	return value;
}

Error StreamPeer::_put_data(const Vector<uint8_t> &p_data) {
	if (p_data.is_empty()) {
		return OK;
	}
	return put_data(p_data.ptr(), p_data.size());
}

Array StreamPeer::_put_partial_data(const Vector<uint8_t> &p_data) {
	Array result;
	if (p_data.is_empty()) {
		result.push_back(int64_t(OK));
		result.push_back(0);
		return result;
	}
	int sent = 0;
	const Error err = put_partial_data(p_data.ptr(), p_data.size(), sent);
	result.push_back(int64_t(err));
	result.push_back(err == OK ? sent : 0);
	return result;
}

Array StreamPeer::_get_data(int p_bytes) {
	Array result;
	Vector<uint8_t> data;
	if (p_bytes < 0 || data.resize(p_bytes) != OK || data.size() != p_bytes) {
		result.push_back(int64_t(ERR_OUT_OF_MEMORY));
		result.push_back(Vector<uint8_t>());
		return result;
	}
	const Error err = get_data(p_bytes > 0 ? data.ptrw() : nullptr, p_bytes);
	result.push_back(int64_t(err));
	result.push_back(data);
	return result;
}

Array StreamPeer::_get_partial_data(int p_bytes) {
	Array result;
	Vector<uint8_t> data;
	if (p_bytes < 0 || data.resize(p_bytes) != OK || data.size() != p_bytes) {
		result.push_back(int64_t(ERR_OUT_OF_MEMORY));
		result.push_back(Vector<uint8_t>());
		return result;
	}
	int received = 0;
	const Error err = get_partial_data(p_bytes > 0 ? data.ptrw() : nullptr, p_bytes, received);
	if (err != OK) {
		data.clear();
	} else if (received != data.size()) {
		data.resize(received);
	}
	result.push_back(int64_t(err));
	result.push_back(data);
	return result;
}

void StreamPeer::_bind_methods() {
	ClassDB::bind_method("put_data", &StreamPeer::_put_data);
	ClassDB::bind_method("put_partial_data", &StreamPeer::_put_partial_data);
	ClassDB::bind_method("get_data", &StreamPeer::_get_data);
	ClassDB::bind_method("get_partial_data", &StreamPeer::_get_partial_data);
	ClassDB::bind_method("get_available_bytes", &StreamPeer::get_available_bytes);
	ClassDB::bind_method("set_big_endian", &StreamPeer::set_big_endian);
	ClassDB::bind_method("is_big_endian_enabled", &StreamPeer::is_big_endian_enabled);
	ClassDB::bind_method("put_8", &StreamPeer::put_8);
	ClassDB::bind_method("put_u8", &StreamPeer::put_u8);
	ClassDB::bind_method("put_16", &StreamPeer::put_16);
	ClassDB::bind_method("put_u16", &StreamPeer::put_u16);
	ClassDB::bind_method("put_32", &StreamPeer::put_32);
	ClassDB::bind_method("put_u32", &StreamPeer::put_u32);
	ClassDB::bind_method("put_64", &StreamPeer::put_64);
	ClassDB::bind_method("put_u64", &StreamPeer::put_u64);
	ClassDB::bind_method("put_half", &StreamPeer::put_half);
	ClassDB::bind_method("put_float", &StreamPeer::put_float);
	ClassDB::bind_method("put_double", &StreamPeer::put_double);
	ClassDB::bind_method("put_string", &StreamPeer::put_string);
	ClassDB::bind_method("put_utf8_string", &StreamPeer::put_utf8_string);
	ClassDB::bind_method("put_var", &StreamPeer::_put_var, false);
	ClassDB::bind_method("get_8", &StreamPeer::get_8);
	ClassDB::bind_method("get_u8", &StreamPeer::get_u8);
	ClassDB::bind_method("get_16", &StreamPeer::get_16);
	ClassDB::bind_method("get_u16", &StreamPeer::get_u16);
	ClassDB::bind_method("get_32", &StreamPeer::get_32);
	ClassDB::bind_method("get_u32", &StreamPeer::get_u32);
	ClassDB::bind_method("get_64", &StreamPeer::get_64);
	ClassDB::bind_method("get_u64", &StreamPeer::get_u64);
	ClassDB::bind_method("get_half", &StreamPeer::get_half);
	ClassDB::bind_method("get_float", &StreamPeer::get_float);
	ClassDB::bind_method("get_double", &StreamPeer::get_double);
	ClassDB::bind_method("get_string", &StreamPeer::get_string, -1);
	ClassDB::bind_method("get_utf8_string", &StreamPeer::get_utf8_string, -1);
	ClassDB::bind_method("get_var", &StreamPeer::get_var, false);
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "big_endian"), "set_big_endian", "is_big_endian_enabled");
}

// StreamPeerBuffer -------------------------------------------------------------------

Error StreamPeerBuffer::put_data(const uint8_t *p_data, int p_bytes) {
	if (p_bytes <= 0 || p_data == nullptr) {
		return OK;
	}
	const int64_t end = int64_t(pointer) + p_bytes;
	ERR_FAIL_COND_V_MSG(end > INT32_MAX, ERR_OUT_OF_MEMORY, "A buffer stream cannot grow beyond 2^31 - 1 bytes.");
	const int old_size = data.size();
	if (end > old_size) {
		ERR_FAIL_COND_V(data.resize(end) != OK, ERR_OUT_OF_MEMORY);
	}
	uint8_t *bytes = data.ptrw();
	if (pointer > old_size) {
		// Only after a shrinking resize: the gap up to the position reads as zeros.
		std::memset(bytes + old_size, 0, size_t(pointer - old_size));
	}
	std::memcpy(bytes + pointer, p_data, size_t(p_bytes));
	pointer += p_bytes;
	return OK;
}

Error StreamPeerBuffer::put_partial_data(const uint8_t *p_data, int p_bytes, int &r_sent) {
	r_sent = p_bytes;
	const Error err = put_data(p_data, p_bytes);
	if (err != OK) {
		r_sent = 0;
	}
	return err;
}

Error StreamPeerBuffer::get_data(uint8_t *p_buffer, int p_bytes) {
	int received = 0;
	get_partial_data(p_buffer, p_bytes, received);
	return received == p_bytes ? OK : ERR_INVALID_PARAMETER;
}

Error StreamPeerBuffer::get_partial_data(uint8_t *p_buffer, int p_bytes, int &r_received) {
	r_received = 0;
	const int available = data.size() - pointer;
	if (p_bytes <= 0 || available <= 0) {
		return OK;
	}
	r_received = p_bytes < available ? p_bytes : available;
	std::memcpy(p_buffer, data.ptr() + pointer, size_t(r_received));
	pointer += r_received;
	return OK;
}

void StreamPeerBuffer::seek(int p_pos) {
	ERR_FAIL_COND(p_pos < 0);
	ERR_FAIL_COND(p_pos > data.size());
	pointer = p_pos;
}

void StreamPeerBuffer::resize(int p_size) {
	ERR_FAIL_COND(p_size < 0);
	if (p_size != data.size()) {
		data.resize(p_size);
	}
}

void StreamPeerBuffer::set_data_array(const Vector<uint8_t> &p_data) {
	data = p_data;
	pointer = 0;
}

void StreamPeerBuffer::clear() {
	data.clear();
	pointer = 0;
}

Ref<StreamPeerBuffer> StreamPeerBuffer::duplicate() const {
	Ref<StreamPeerBuffer> copy;
	copy.instantiate();
	copy->data = data;
	return copy;
}

void StreamPeerBuffer::_bind_methods() {
	ClassDB::bind_method("seek", &StreamPeerBuffer::seek);
	ClassDB::bind_method("get_size", &StreamPeerBuffer::get_size);
	ClassDB::bind_method("get_position", &StreamPeerBuffer::get_position);
	ClassDB::bind_method("resize", &StreamPeerBuffer::resize);
	ClassDB::bind_method("set_data_array", &StreamPeerBuffer::set_data_array);
	ClassDB::bind_method("get_data_array", &StreamPeerBuffer::get_data_array);
	ClassDB::bind_method("clear", &StreamPeerBuffer::clear);
	ClassDB::bind_method("duplicate", &StreamPeerBuffer::duplicate);
	ADD_PROPERTY(PropertyInfo(Variant::PACKED_BYTE_ARRAY, "data_array"), "set_data_array", "get_data_array");
}
