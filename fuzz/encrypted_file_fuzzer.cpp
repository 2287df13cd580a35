// Fuzz target: the encrypted container parsing arbitrary bytes, with and
// without its magic (first input byte), under a fixed key. Hostile lengths
// must be refused before allocation; an accepted file reads back exactly
// its length.

#include "core/io/file_access_encrypted.h"
#include "core/io/file_access_memory.h"
#include "core/string/print_string.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool silenced = [] {
		set_print_error_enabled(false);
		return true;
	}();
	(void)silenced;
	if (p_size < 1 || p_size > (1 << 20)) {
		return 0;
	}
	std::vector<uint8_t> bytes(p_data + 1, p_data + p_size);
	Ref<FileAccessMemory> memory(memnew(FileAccessMemory));
	memory->open_custom(bytes.data(), bytes.size());
	Vector<uint8_t> key;
	for (int i = 0; i < 32; i++) {
		key.push_back(uint8_t(i));
	}
	Ref<FileAccessEncrypted> f(memnew(FileAccessEncrypted));
	if (f->open_and_parse(memory, key, FileAccessEncrypted::MODE_READ, (p_data[0] & 1) != 0) != OK) {
		if (f->is_open() || f->get_length() != 0) {
			abort();
		}
		return 0;
	}
	if (f->get_length() > bytes.size()) {
		abort();
	}
	std::vector<uint8_t> out(f->get_length() + 1);
	if (f->get_buffer(out.data(), out.size()) != int64_t(f->get_length())) {
		abort();
	}
	return 0;
}
