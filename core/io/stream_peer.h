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
/// string or framed value) are little-endian unless `big_endian` is set;
/// string bytes and encoded values are never reordered. Typed reads and
/// writes drop the stream's error (a failed typed read answers 0). A peer
/// is used from one thread at a time.
class StreamPeer : public RefCounted {
	ORMCLASS(StreamPeer, RefCounted);

	bool big_endian = false;

	template <class T>
	void put_number(T p_value);
	template <class T>
	T get_number();
	/// Reads exactly `p_bytes` bytes into `r_buffer` (sized to `p_bytes`
	/// plus `p_extra` zeroed bytes), growing it as data arrives so that a
	/// length announced by the other side costs memory only once the bytes
	/// are really there.
	Error read_announced(Vector<uint8_t> &r_buffer, int p_bytes, int p_extra);

	Error _put_data(const Vector<uint8_t> &p_data);
	Array _put_partial_data(const Vector<uint8_t> &p_data);
	Array _get_data(int p_bytes);
	Array _get_partial_data(int p_bytes);
	void _put_var(const Variant &p_variant, bool p_full_objects = false) { put_var(p_variant, p_full_objects); }

protected:
	static void _bind_methods();

public:
	/// Largest string or framed value a read accepts, in bytes. A length
	/// prefix comes from the other side; the bound keeps a corrupt or
	/// hostile prefix from claiming gigabytes.
	static constexpr int MAX_READ_SIZE = 256 * 1024 * 1024;

	/// Writes all `p_bytes` bytes (a connection may wait until they are sent).
	virtual Error put_data(const uint8_t *p_data, int p_bytes) = 0;
	/// Writes as many bytes as can go now; `r_sent` is the count.
	virtual Error put_partial_data(const uint8_t *p_data, int p_bytes, int &r_sent) = 0;
	/// Reads exactly `p_bytes` bytes; a stream that cannot returns an error.
	virtual Error get_data(uint8_t *p_buffer, int p_bytes) = 0;
	/// Reads at most `p_bytes` bytes that are ready; `r_received` is the count.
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
	/// IEEE binary16, truncated: overflow gives infinity, magnitudes below
	/// 2^-14 give +0, every NaN becomes 0x7FFF or 0xFFFF.
	void put_half(float p_value);
	void put_float(float p_value);
	void put_double(double p_value);
	/// 4-byte character count, then one byte per character; characters of
	/// 128 and above are reported and sent as spaces.
	void put_string(const String &p_string);
	/// 4-byte byte count, then the UTF-8 bytes.
	void put_utf8_string(const String &p_string);
	/// 4-byte signed length, then the Variant marshalling of the value
	/// (objects by id unless `p_full_objects`). A value that cannot be
	/// encoded is reported and nothing is written.
	void put_var(const Variant &p_variant, bool p_full_objects = false);

	uint8_t get_u8();
	int8_t get_8();
	uint16_t get_u16();
	int16_t get_16();
	uint32_t get_u32();
	int32_t get_32();
	uint64_t get_u64();
	int64_t get_64();
	/// Exact binary16 → binary32 (subnormals, infinities and NaN payloads kept).
	float get_half();
	float get_float();
	double get_double();
	/// `p_bytes` Latin-1 bytes (the text ends at the first zero byte), or
	/// with a negative count a 4-byte count first.
	String get_string(int p_bytes = -1);
	/// `p_bytes` UTF-8 bytes (zero bytes included), or with a negative count
	/// a 4-byte count first.
	String get_utf8_string(int p_bytes = -1);
	/// A framed value (see `put_var`); nil on any failure. Full objects only
	/// with `p_allow_objects`, which must stay false for untrusted peers.
	Variant get_var(bool p_allow_objects = false);
};

/// A stream over a byte array held in memory, with one position for both
/// reading and writing. Writing past the end grows the array to exactly the
/// end of the write; nothing ever waits. An array handed out shares storage
/// until either side writes.
class StreamPeerBuffer : public StreamPeer {
	ORMCLASS(StreamPeerBuffer, StreamPeer);

	Vector<uint8_t> data;
	/// 0..size after `seek`; may lie beyond the end after a shrinking `resize`.
	int pointer = 0;

protected:
	static void _bind_methods();

public:
	/// OK and nothing written for a count ≤ 0 or null bytes; ERR_OUT_OF_MEMORY
	/// (nothing written) when the array cannot grow to the end of the write.
	Error put_data(const uint8_t *p_data, int p_bytes) override;
	/// `r_sent` is `p_bytes` whenever the write succeeds.
	Error put_partial_data(const uint8_t *p_data, int p_bytes, int &r_sent) override;
	/// ERR_INVALID_PARAMETER when fewer bytes are left; those that were are
	/// delivered and consumed all the same.
	Error get_data(uint8_t *p_buffer, int p_bytes) override;
	/// Always OK; `r_received` is cut to the bytes left (0 for a count ≤ 0).
	Error get_partial_data(uint8_t *p_buffer, int p_bytes, int &r_received) override;
	/// Size − position; negative when a shrinking `resize` left the position beyond the end.
	int get_available_bytes() const override { return data.size() - pointer; }

	/// Moves the position; 0 to the size, anything else is reported and ignored.
	void seek(int p_pos);
	int get_size() const { return data.size(); }
	int get_position() const { return pointer; }
	/// Keeps the first bytes; the position is not changed.
	void resize(int p_size);
	/// Replaces the bytes (shared) and rewinds.
	void set_data_array(const Vector<uint8_t> &p_data);
	/// The bytes, shared until either side writes.
	Vector<uint8_t> get_data_array() const { return data; }
	/// Empties and rewinds.
	void clear();
	/// A new buffer sharing the bytes, at position 0 and little-endian.
	Ref<StreamPeerBuffer> duplicate() const;
};

/// Registers `StreamPeer`, `StreamPeerBuffer`, `StreamPeerExtension`,
/// `StreamPeerGZIP` and `StreamPeerTLS` (idempotent).
void register_stream_peer_types();
