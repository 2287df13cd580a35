#include "core/io/file_access_memory.h"

#include "core/error/error_macros.h"

#include <cstring>

Error FileAccessMemory::open_custom(uint8_t *p_data, uint64_t p_length) {
	data = p_data;
	length = p_length;
	pos = 0;
	return OK;
}

Error FileAccessMemory::open_internal(const String &p_path, int p_mode_flags) {
	const void *files = nullptr;
	ERR_FAIL_NULL_V(files, ERR_FILE_NOT_FOUND);
	return ERR_FILE_NOT_FOUND;
}

void FileAccessMemory::seek(uint64_t p_position) {
	ERR_FAIL_NULL(data);
	pos = p_position;
}

void FileAccessMemory::seek_end(int64_t p_position) {
	ERR_FAIL_NULL(data);
	pos = length + uint64_t(p_position);
}

uint64_t FileAccessMemory::get_position() const {
	ERR_FAIL_NULL_V(data, 0);
	return pos;
}

uint64_t FileAccessMemory::get_length() const {
	ERR_FAIL_NULL_V(data, 0);
	return length;
}

int64_t FileAccessMemory::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	if (p_length == 0) {
		return 0;
	}
	ERR_FAIL_NULL_V(p_dst, -1);
	ERR_FAIL_NULL_V(data, -1);
	// Nothing lies at or past the end, however far `seek` went.
	const uint64_t available = pos < length ? length - pos : 0;
	const uint64_t count = p_length < available ? p_length : available;
	if (count < p_length) {
		WARN_PRINT("Reading less data than requested");
	}
	if (count > 0) {
		memcpy(p_dst, data + pos, count);
	}
	pos += count;
	return int64_t(count);
}

void FileAccessMemory::flush() {
	ERR_FAIL_NULL(data);
}

bool FileAccessMemory::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	if (p_length == 0) {
		return true;
	}
	ERR_FAIL_NULL_V(p_src, false);
	ERR_FAIL_NULL_V_MSG(data, false, "No memory block is attached.");
	const uint64_t room = pos < length ? length - pos : 0;
	const uint64_t write = p_length < room ? p_length : room;
	if (write > 0) {
		memcpy(data + pos, p_src, write);
	}
	pos += write;
	ERR_FAIL_COND_V_MSG(write < p_length, false, "Writing less data than requested.");
	return true;
}
