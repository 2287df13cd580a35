#include "core/io/file_access_compressed.h"

#include "core/string/vformat.h"

#include <cstring>

namespace {

// Fixed part of the header: magic, mode, block size, total size.
constexpr uint64_t HEADER_SIZE = 16;
// Capacity of the write buffer when a container is opened for writing.
constexpr uint64_t INITIAL_WRITE_BUFFER = 256;
// The header stores the total in 32 bits.
constexpr uint64_t MAX_CONTENT_SIZE = 0xFFFFFFFFull;

// Smallest power of two not below `p_value` (64-bit).
uint64_t next_power_of_two_64(uint64_t p_value) {
	if (p_value == 0) {
		return 0;
	}
	--p_value;
	p_value |= p_value >> 1;
	p_value |= p_value >> 2;
	p_value |= p_value >> 4;
	p_value |= p_value >> 8;
	p_value |= p_value >> 16;
	p_value |= p_value >> 32;
	return p_value + 1;
}

} // namespace

void FileAccessCompressed::configure(const String &p_magic, Compression::Mode p_mode) {
	String ascii_magic = String(p_magic.ascii().get_data());
	while (ascii_magic.length() < 4) {
		ascii_magic += " ";
	}
	magic = ascii_magic.substr(0, 4);
	mode = p_mode;
	block_size = DEFAULT_BLOCK_SIZE;
}

Error FileAccessCompressed::open_internal(const String &p_path, int p_mode_flags) {
	ERR_FAIL_COND_V(p_mode_flags == READ_WRITE, ERR_UNAVAILABLE);
	_close();

	Error err = OK;
	f = FileAccess::open(p_path, p_mode_flags, &err);
	if (err != OK) {
		f.unref();
		return err;
	}
	if (f.is_null()) {
		return ERR_CANT_OPEN;
	}

	if (p_mode_flags & WRITE) {
		if (block_size == 0) {
			// Never configured: a writer needs a block size.
			block_size = DEFAULT_BLOCK_SIZE;
		}
		buffer.clear();
		writing = true;
		write_position = 0;
		write_buffer_size = INITIAL_WRITE_BUFFER;
		buffer.resize(int64_t(write_buffer_size));
		write_max = 0;
		return OK;
	}

	char read_magic[5] = {};
	if (f->get_buffer(reinterpret_cast<uint8_t *>(read_magic), 4) != 4 || String(read_magic) != magic) {
		f.unref();
		return ERR_FILE_UNRECOGNIZED;
	}
	err = open_after_magic(f);
	if (err != OK) {
		f.unref();
	}
	return err;
}

Error FileAccessCompressed::open_after_magic(const Ref<FileAccess> &p_base) {
	ERR_FAIL_COND_V(p_base.is_null(), ERR_INVALID_PARAMETER);
	f = p_base;
	writing = false;
	const uint64_t file_length = f->get_length();
	const uint64_t header_start = f->get_position();
	// Mode, block size and total: twelve bytes must remain.
	if (header_start > file_length || file_length - header_start < HEADER_SIZE - 4) {
		f.unref();
		return ERR_FILE_CORRUPT;
	}
	const uint32_t header_mode = f->get_32();
	const uint32_t header_block_size = f->get_32();
	if (header_block_size == 0) {
		const String path = f->get_path();
		f.unref();
		ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, vformat("Can't open compressed file '%s' with block size 0, it is corrupted.", path));
	}
	if (header_mode > uint32_t(Compression::MODE_BROTLI) || header_block_size > MAX_BLOCK_SIZE) {
		f.unref();
		return ERR_FILE_CORRUPT;
	}
	mode = Compression::Mode(header_mode);
	block_size = header_block_size;
	read_total = f->get_32();

	// The table must fit in what remains before any of it is allocated.
	const uint64_t count = read_total / block_size + 1;
	const uint64_t table_start = f->get_position();
	if (table_start > file_length || (file_length - table_start) / 4 < count) {
		f.unref();
		return ERR_FILE_CORRUPT;
	}
	blocks.resize(int64_t(count));
	BlockEntry *table = blocks.ptrw();
	uint64_t running = table_start + count * 4;
	uint32_t largest = 0;
	for (uint64_t i = 0; i < count; i++) {
		const uint32_t size = f->get_32();
		if (size > file_length - running) {
			blocks.clear();
			f.unref();
			return ERR_FILE_CORRUPT;
		}
		table[i].compressed_size = size;
		table[i].offset = running;
		running += size;
		largest = size > largest ? size : largest;
	}

	compressed_block.resize(largest);
	// A block never holds more than the whole content.
	const uint64_t biggest_block = read_total < block_size ? read_total : block_size;
	buffer.resize(int64_t(biggest_block));
	block_count = uint32_t(count);
	eof_flag = false;
	at_data_end = false;
	block_offset = 0;
	if (!_load_block(0)) {
		blocks.clear();
		f.unref();
		return ERR_FILE_CORRUPT;
	}
	return OK;
}

bool FileAccessCompressed::_load_block(uint32_t p_block) const {
	current_block = p_block;
	current_block_valid = false;
	const BlockEntry &entry = blocks[p_block];
	const uint32_t expected = p_block + 1 == block_count ? uint32_t(read_total % block_size) : block_size;
	current_block_size = expected;
	f->seek(entry.offset);
	if (entry.compressed_size > 0 &&
			f->get_buffer(compressed_block.ptrw(), entry.compressed_size) != int64_t(entry.compressed_size)) {
		return false;
	}
	// Anything but the block's exact size is damage, whatever the codec's
	// own way of saying so (-1, a negative Zstandard code, FastLZ's 0).
	const int64_t produced = Compression::decompress(buffer.ptrw(), expected, compressed_block.ptr(), entry.compressed_size, mode);
	if (produced != int64_t(expected)) {
		return false;
	}
	current_block_valid = true;
	return true;
}

void FileAccessCompressed::seek(uint64_t p_position) {
	ERR_FAIL_COND_MSG(f.is_null(), "File must be opened before use.");
	if (writing) {
		ERR_FAIL_COND(p_position > write_max);
		write_position = p_position;
		return;
	}
	eof_flag = false;
	if (p_position >= read_total) {
		// At or past the end: the next read finds nothing.
		at_data_end = true;
		return;
	}
	at_data_end = false;
	const uint32_t block = uint32_t(p_position / block_size);
	if (block != current_block || !current_block_valid) {
		ERR_FAIL_COND_MSG(!_load_block(block), "Compressed file is corrupt.");
	}
	block_offset = p_position % block_size;
}

void FileAccessCompressed::seek_end(int64_t p_position) {
	ERR_FAIL_COND_MSG(f.is_null(), "File must be opened before use.");
	const uint64_t length = writing ? write_max : read_total;
	// A negative sum wraps to a huge position: refused while writing, the
	// end of the content while reading.
	seek(length + uint64_t(p_position));
}

uint64_t FileAccessCompressed::get_position() const {
	ERR_FAIL_COND_V_MSG(f.is_null(), 0, "File must be opened before use.");
	if (writing) {
		return write_position;
	}
	if (at_data_end) {
		return read_total;
	}
	return uint64_t(current_block) * block_size + block_offset;
}

uint64_t FileAccessCompressed::get_length() const {
	ERR_FAIL_COND_V_MSG(f.is_null(), 0, "File must be opened before use.");
	return writing ? write_max : read_total;
}

bool FileAccessCompressed::eof_reached() const {
	ERR_FAIL_COND_V_MSG(f.is_null(), false, "File must be opened before use.");
	return writing ? false : eof_flag;
}

int64_t FileAccessCompressed::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	if (p_length == 0) {
		return 0;
	}
	ERR_FAIL_NULL_V(p_dst, -1);
	ERR_FAIL_COND_V_MSG(f.is_null(), -1, "File must be opened before use.");
	ERR_FAIL_COND_V_MSG(writing, -1, "File has not been opened in read mode.");
	if (at_data_end) {
		eof_flag = true;
		return 0;
	}
	ERR_FAIL_COND_V_MSG(!current_block_valid, -1, "Compressed file is corrupt.");

	uint64_t copied = 0;
	for (;;) {
		const uint64_t available = current_block_size - block_offset;
		const uint64_t wanted = p_length - copied;
		const uint64_t count = wanted < available ? wanted : available;
		if (count > 0) {
			memcpy(p_dst + copied, buffer.ptr() + block_offset, count);
		}
		block_offset += count;
		copied += count;
		if (copied == p_length) {
			if (block_offset == current_block_size && current_block + 1 == block_count) {
				at_data_end = true;
			}
			return int64_t(copied);
		}
		if (current_block + 1 >= block_count) {
			at_data_end = true;
			eof_flag = true;
			return int64_t(copied);
		}
		block_offset = 0;
		ERR_FAIL_COND_V_MSG(!_load_block(current_block + 1), -1, "Compressed file is corrupt.");
	}
}

void FileAccessCompressed::flush() {
	ERR_FAIL_COND_MSG(f.is_null(), "File must be opened before use.");
	ERR_FAIL_COND_MSG(!writing, "File has not been opened in write mode.");
	// Nothing to do: the container is written at close.
}

bool FileAccessCompressed::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	ERR_FAIL_COND_V_MSG(f.is_null(), false, "File must be opened before use.");
	ERR_FAIL_COND_V_MSG(!writing, false, "File has not been opened in write mode.");
	if (p_length == 0) {
		return true;
	}
	ERR_FAIL_NULL_V(p_src, false);
	ERR_FAIL_COND_V_MSG(p_length > MAX_CONTENT_SIZE - write_position, false,
			"Compressed files hold at most 4 GiB - 1 bytes.");
	const uint64_t end = write_position + p_length;
	if (end > write_max) {
		if (end > write_buffer_size) {
			const uint64_t capacity = next_power_of_two_64(end);
			ERR_FAIL_COND_V(buffer.resize(int64_t(capacity)) != OK, false);
			write_buffer_size = capacity;
		}
		write_max = end;
	}
	memcpy(buffer.ptrw() + write_position, p_src, p_length);
	write_position = end;
	return true;
}

bool FileAccessCompressed::_write_container() {
	const CharString magic_bytes = magic.ascii();
	f->store_buffer(reinterpret_cast<const uint8_t *>(magic_bytes.get_data()), 4);
	f->store_32(uint32_t(mode));
	f->store_32(block_size);
	f->store_32(uint32_t(write_max));

	const uint64_t last = write_max / block_size;
	for (uint64_t i = 0; i <= last; i++) {
		f->store_32(0);
	}
	Vector<uint32_t> sizes;
	sizes.resize(int64_t(last + 1));
	Vector<uint8_t> scratch;
	const uint8_t *content = buffer.ptr();
	for (uint64_t i = 0; i <= last; i++) {
		const uint64_t length = i == last ? write_max % block_size : block_size;
		const int64_t bound = Compression::get_max_compressed_buffer_size(int64_t(length), mode);
		int64_t compressed_size = -1;
		if (bound >= 0 && scratch.resize(bound) == OK) {
			compressed_size = Compression::compress(scratch.ptrw(), content + i * block_size, int64_t(length), mode);
		}
		ERR_FAIL_COND_V_MSG(compressed_size < 0, false, "FileAccessCompressed: Error compressing data.");
		f->store_buffer(scratch.ptr(), uint64_t(compressed_size));
		sizes.write[int64_t(i)] = uint32_t(compressed_size);
	}
	f->seek(HEADER_SIZE);
	for (uint64_t i = 0; i <= last; i++) {
		f->store_32(sizes[int64_t(i)]);
	}
	f->seek_end(0);
	f->store_buffer(reinterpret_cast<const uint8_t *>(magic_bytes.get_data()), 4);
	return true;
}

void FileAccessCompressed::_close() {
	if (f.is_null()) {
		return;
	}
	if (writing) {
		// A failed compression is reported there; the object closes anyway
		// so that no later close or destruction writes a second time.
		_write_container();
		buffer.clear();
		writing = false;
		write_position = 0;
		write_max = 0;
		write_buffer_size = 0;
	} else {
		compressed_block.clear();
		buffer.clear();
		blocks.clear();
		current_block_valid = false;
	}
	f.unref();
}

FileAccessCompressed::~FileAccessCompressed() {
	_close();
}

String FileAccessCompressed::get_path() const {
	return f.is_valid() ? f->get_path() : String();
}

String FileAccessCompressed::get_path_absolute() const {
	return f.is_valid() ? f->get_path_absolute() : String();
}

bool FileAccessCompressed::file_exists(const String &p_name) {
	return FileAccess::open(p_name, READ).is_valid();
}

uint32_t FileAccessCompressed::_get_unix_permissions(const String &p_file) {
	return f.is_valid() ? uint32_t(FileAccess::get_unix_permissions(p_file)) : 0;
}

Error FileAccessCompressed::_set_unix_permissions(const String &p_file, uint32_t p_permissions) {
	return f.is_valid() ? FileAccess::set_unix_permissions(p_file, UnixPermissionFlags(p_permissions)) : FAILED;
}

bool FileAccessCompressed::_get_hidden_attribute(const String &p_file) {
	return f.is_valid() ? FileAccess::get_hidden_attribute(p_file) : false;
}

Error FileAccessCompressed::_set_hidden_attribute(const String &p_file, bool p_hidden) {
	return f.is_valid() ? FileAccess::set_hidden_attribute(p_file, p_hidden) : FAILED;
}

bool FileAccessCompressed::_get_read_only_attribute(const String &p_file) {
	return f.is_valid() ? FileAccess::get_read_only_attribute(p_file) : false;
}

Error FileAccessCompressed::_set_read_only_attribute(const String &p_file, bool p_ro) {
	return f.is_valid() ? FileAccess::set_read_only_attribute(p_file, p_ro) : FAILED;
}

uint64_t FileAccessCompressed::_get_modified_time(const String &p_file) {
	return f.is_valid() ? FileAccess::get_modified_time(p_file) : 0;
}

uint64_t FileAccessCompressed::_get_access_time(const String &p_file) {
	return f.is_valid() ? FileAccess::get_access_time(p_file) : 0;
}

int64_t FileAccessCompressed::_get_size(const String &p_file) {
	return f.is_valid() ? FileAccess::get_size(p_file) : -1;
}
