// ELF64 section lookup, bounded by the file's length throughout.

#include "core/io/pack_embedded_section.h"

#include <cstring>

namespace {

constexpr uint64_t ELF_HEADER_SIZE = 64;
constexpr uint64_t ELF_SECTION_HEADER_SIZE = 64;

/// Reads `p_size` bytes at `p_at` when they lie inside the file.
bool read_at(const Ref<FileAccess> &p_file, uint64_t p_length, uint64_t p_at, uint8_t *r_bytes, uint64_t p_size) {
	if (p_at > p_length || p_size > p_length - p_at) {
		return false;
	}
	p_file->seek(p_at);
	return p_file->get_buffer(r_bytes, p_size) == int64_t(p_size);
}

uint64_t le(const uint8_t *p_bytes, int p_count) {
	uint64_t value = 0;
	for (int i = p_count - 1; i >= 0; i--) {
		value = (value << 8) | p_bytes[i];
	}
	return value;
}

} // namespace

uint64_t PackEmbeddedSection::find_section_offset(const Ref<FileAccess> &p_file, const char *p_name) {
	if (p_file.is_null() || !p_file->is_open()) {
		return 0;
	}
	const uint64_t length = p_file->get_length();
	uint8_t header[ELF_HEADER_SIZE];
	if (!read_at(p_file, length, 0, header, ELF_HEADER_SIZE)) {
		return 0;
	}
	// Magic, 64-bit class, little-endian data.
	if (memcmp(header, "\x7f" "ELF", 4) != 0 || header[4] != 2 || header[5] != 1) {
		return 0;
	}
	const uint64_t section_table = le(header + 0x28, 8);
	const uint64_t entry_size = le(header + 0x3A, 2);
	const uint64_t count = le(header + 0x3C, 2);
	const uint64_t names_index = le(header + 0x3E, 2);
	if (entry_size < ELF_SECTION_HEADER_SIZE || names_index >= count) {
		return 0;
	}

	uint8_t section[ELF_SECTION_HEADER_SIZE];
	if (!read_at(p_file, length, section_table + names_index * entry_size, section, ELF_SECTION_HEADER_SIZE)) {
		return 0;
	}
	const uint64_t names_offset = le(section + 24, 8);
	const uint64_t names_size = le(section + 32, 8);

	const uint64_t name_length = strlen(p_name) + 1; // the terminator must match too
	uint8_t name[64];
	if (name_length > sizeof(name)) {
		return 0;
	}
	for (uint64_t i = 0; i < count; i++) {
		if (!read_at(p_file, length, section_table + i * entry_size, section, ELF_SECTION_HEADER_SIZE)) {
			return 0;
		}
		const uint64_t name_at = le(section, 4);
		if (name_at > names_size || name_length > names_size - name_at) {
			continue;
		}
		if (read_at(p_file, length, names_offset + name_at, name, name_length) && memcmp(name, p_name, name_length) == 0) {
			return le(section + 24, 8);
		}
	}
	return 0;
}
