#include "core/io/byte_ring.h"

#include <cstring>

void ByteRing::copy_out(uint8_t *p_dst, int p_from, int p_count) const {
	const int capacity = size();
	const int first = p_count < capacity - p_from ? p_count : capacity - p_from;
	std::memcpy(p_dst, storage.ptr() + p_from, size_t(first));
	if (p_count > first) {
		std::memcpy(p_dst + first, storage.ptr(), size_t(p_count - first));
	}
}

void ByteRing::resize(int p_shift) {
	if (p_shift < 0) {
		p_shift = 0;
	} else if (p_shift > MAX_SHIFT) {
		p_shift = MAX_SHIFT;
	}
	const int old_capacity = size();
	const int new_capacity = 1 << p_shift;
	storage.resize(uint32_t(new_capacity));
	const int new_mask = new_capacity - 1;
	if (old_capacity > 0 && new_capacity > old_capacity && write_pos < read_pos) {
		// The content wraps: the bytes in front of the write position move
		// behind the old end so that the content is contiguous modulo the
		// new capacity again.
		for (int i = 0; i < write_pos; i++) {
			storage[uint32_t((old_capacity + i) & new_mask)] = storage[uint32_t(i)];
		}
		write_pos = (old_capacity + write_pos) & new_mask;
	} else {
		read_pos &= new_mask;
		write_pos &= new_mask;
	}
	mask = new_mask;
}

int ByteRing::write(const uint8_t *p_src, int p_count) {
	const int space = space_left();
	const int count = p_count < space ? p_count : space;
	if (count <= 0) {
		return 0;
	}
	const int capacity = size();
	const int first = count < capacity - write_pos ? count : capacity - write_pos;
	std::memcpy(storage.ptr() + write_pos, p_src, size_t(first));
	if (count > first) {
		std::memcpy(storage.ptr(), p_src + first, size_t(count - first));
	}
	write_pos = (write_pos + count) & mask;
	return count;
}

int ByteRing::read(uint8_t *p_dst, int p_count) {
	const int count = copy(p_dst, 0, p_count);
	read_pos = (read_pos + count) & mask;
	return count;
}

int ByteRing::copy(uint8_t *p_dst, int p_offset, int p_count) const {
	const int available = data_left() - p_offset;
	const int count = p_count < available ? p_count : available;
	if (count <= 0 || p_offset < 0) {
		return 0;
	}
	copy_out(p_dst, (read_pos + p_offset) & mask, count);
	return count;
}
