#pragma once

// Byte streams: the abstract peer with typed reads and writes of every
// width in a selectable byte order, framed Variant values, and the
// in-memory buffer peer.

#include "core/error/error_list.h"
#include "core/object/ref_counted.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

/// Abstract byte stream. Multi-byte values (and the 4-byte length of a
/// framed value or string) are little-endian unless `big_endian` is set.
/// A peer is used from one thread at a time.
class StreamPeer : public RefCounted {
	ORMCLASS(StreamPeer, RefCounted);

	bool big_endian = false;

	template <class T>
	void put_number(T p_value);
	template <class T>
	T get_number();
	/// Reads a 4-byte length and checks it against `MAX_READ_SIZE`; -1 on failure.
	int get_length_prefix();

	Array _put_partial_data(const Vector<uint8_t> &p_data);
	Array _get_data(int p_bytes);
	Array _get_partial_data(int p_bytes);
	void _put_var(const Variant &p_variant, bool p_full_objects = false) { put_var(p_variant, p_full_objects); }

protected:
	static void _bind_methods();

public:
	/// Largest string or framed value a read accepts, in bytes. A length
	/// prefix comes from the other side; without a bound a corrupt or
	/// hostile prefix would make the reader allocate up to 4 GiB.
	static constexpr int MAX_READ_SIZE = 256 * 1024 * 1024;

	/// Writes all `p_bytes` bytes.
	virtual Error put_data(const uint8_t *p_data, int p_bytes) = 0;
	/// Writes as many bytes as possible now; `r_sent` is the count.
	virtual Error put_partial_data(const uint8_t *p_data, int p_bytes, int &r_sent) = 0;
	/// Reads exactly `p_bytes` bytes.
	virtual Error get_data(uint8_t *p_buffer, int p_bytes) = 0;
	/// Reads up to `p_bytes` bytes; `r_received` is the count.
	virtual Error get_partial_data(uint8_t *p_buffer, int p_bytes, int &r_received) = 0;
	/// Bytes that can be read now.
	virtual int get_available_bytes() const = 0;

	void set_big_endian(bool p_big_endian) { big_endian = p_big_endian; }
	bool is_big_endian_enabled() const { return big_endian; }

	void put_8(int8_t p_value);
	void put_u8(uint8_t p_value);
	void put_16(int16_t p_value);
	void put_u16(uint16_t p_value);
	void put_32(int32_t p_value);
	void put_u32(uint32_t p_value);
	void put_64(int64_t p_value);
	void put_u64(uint64_t p_value);
	void put_float(float p_value);
	void put_double(double p_value);
	/// 4-byte byte count, then the text as 8-bit characters (ASCII).
	void put_string(const String &p_string);
	/// 4-byte byte count, then the UTF-8 bytes.
	void put_utf8_string(const String &p_string);
	/// 4-byte length, then the Variant marshalling of the value.
	void put_var(const Variant &p_variant, bool p_full_objects = false);

	uint8_t get_u8();
	int8_t get_8();
	uint16_t get_u16();
	int16_t get_16();
	uint32_t get_u32();
	int32_t get_32();
	uint64_t get_u64();
	int64_t get_64();
	float get_float();
	double get_double();
	/// `p_bytes` 8-bit characters, or with -1 a 4-byte count first.
	String get_string(int p_bytes = -1);
	/// `p_bytes` UTF-8 bytes, or with -1 a 4-byte count first.
	String get_utf8_string(int p_bytes = -1);
	/// A framed value (see `put_var`); nil on any failure. Full objects only
	/// with `p_allow_objects`.
	Variant get_var(bool p_allow_objects = false);
};

/// A stream over a byte vector with a read/write position. Writing past the
/// end grows the vector.
class StreamPeerBuffer : public StreamPeer {
	ORMCLASS(StreamPeerBuffer, StreamPeer);

	Vector<uint8_t> data;
	int pointer = 0;

protected:
	static void _bind_methods();

public:
	Error put_data(const uint8_t *p_data, int p_bytes) override;
	Error put_partial_data(const uint8_t *p_data, int p_bytes, int &r_sent) override;
	/// ERR_INVALID_PARAMETER (with nothing guaranteed read) when fewer bytes are left.
	Error get_data(uint8_t *p_buffer, int p_bytes) override;
	Error get_partial_data(uint8_t *p_buffer, int p_bytes, int &r_received) override;
	int get_available_bytes() const override { return data.size() - pointer; }

	/// Moves the position; 0 to the size.
	void seek(int p_pos);
	int get_size() const { return data.size(); }
	int get_position() const { return pointer; }
	void resize(int p_size);
	/// Replaces the bytes and rewinds.
	void set_data_array(const Vector<uint8_t> &p_data);
	Vector<uint8_t> get_data_array() const { return data; }
	/// Empties and rewinds.
	void clear();
	/// A new buffer with a copy of the bytes and the same position.
	Ref<StreamPeerBuffer> duplicate() const;
};

/// Registers `StreamPeer` and `StreamPeerBuffer` (idempotent).
void register_stream_peer_types();
