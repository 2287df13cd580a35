// Fuzz target: the block-compressed container reading a header and blocks
// from arbitrary bytes (after the magic), then reading everything in pieces
// and seeking around. Reads must stay within the declared length and end.

#include "core/io/file_access_compressed.h"
#include "core/io/file_access_memory.h"
#include "core/string/print_string.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool silenced = [] {
		set_print_error_enabled(false); // Corruption reports are expected here.
		return true;
	}();
	(void)silenced;
	if (p_size > (1 << 20)) {
		return 0;
	}
	std::vector<uint8_t> bytes(p_data, p_data + p_size);
	Ref<FileAccessMemory> memory(memnew(FileAccessMemory));
	memory->open_custom(bytes.data(), bytes.size());
	Ref<FileAccessCompressed> f(memnew(FileAccessCompressed));
	if (f->open_after_magic(memory) != OK) {
		return 0;
	}
	const uint64_t length = f->get_length();
	std::vector<uint8_t> piece(5000);
	uint64_t total = 0;
	for (;;) {
		const int64_t n = f->get_buffer(piece.data(), piece.size());
		if (n <= 0) {
			break;
		}
		total += uint64_t(n);
		if (total > length) {
			abort();
		}
	}
	for (uint64_t at : { length / 2, length, uint64_t(0), length + 7 }) {
		f->seek(at);
		if (f->get_buffer(piece.data(), 100) > 100) {
			abort();
		}
	}
	return 0;
}
