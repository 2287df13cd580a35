#pragma once

// A fixed-capacity byte FIFO over a power-of-two array, shared by the
// packet stream, the GZIP stream and the UDP receive queue.

#include "core/templates/local_vector.h"

#include <cstdint>

/// Byte FIFO of capacity 2^k (k from 0 to `MAX_SHIFT`). One byte always
/// stays free so that a full ring differs from an empty one: a ring of
/// capacity N holds at most N − 1 bytes. Both positions are kept masked.
/// Not thread-safe; the owner uses it from one thread.
class ByteRing {
	LocalVector<uint8_t> storage;
	int read_pos = 0;
	int write_pos = 0;
	int mask = 0;

	/// Copies `p_count` bytes starting at ring index `p_from` (wrapping) into `p_dst`.
	void copy_out(uint8_t *p_dst, int p_from, int p_count) const;

public:
	/// Largest shift `resize` accepts: positions and sizes stay in 32-bit signed range.
	static constexpr int MAX_SHIFT = 30;

	/// A ring of capacity 1 (holds nothing until resized).
	ByteRing() { resize(0); }

	/// Storage becomes 2^`p_shift` bytes (clamped to 0..`MAX_SHIFT`). Growing
	/// keeps the content; shrinking may lose it (callers shrink only a ring
	/// whose content they no longer need).
	void resize(int p_shift);

	/// Capacity in bytes (a power of two); the ring holds one byte less.
	int size() const { return int(storage.size()); }
	/// Bytes stored.
	int data_left() const { return (write_pos - read_pos) & mask; }
	/// Bytes that can still be written.
	int space_left() const { return mask - data_left(); }

	/// Appends min(`p_count`, `space_left`) bytes; returns how many.
	int write(const uint8_t *p_src, int p_count);
	/// Takes min(`p_count`, `data_left`) bytes; returns how many.
	int read(uint8_t *p_dst, int p_count);
	/// Copies min(`p_count`, `data_left` − `p_offset`) bytes starting
	/// `p_offset` bytes after the read position without consuming them;
	/// returns how many.
	int copy(uint8_t *p_dst, int p_offset, int p_count) const;
	/// Drops every stored byte (the read position catches up with the write position).
	void discard() { read_pos = write_pos; }
	/// Both positions back to 0; the storage is kept.
	void clear() { read_pos = write_pos = 0; }
};
