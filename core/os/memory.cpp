#include "core/os/memory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

void *operator new(size_t p_size, const char *p_description) {
	return Memory::alloc_static(p_size, false);
}

void operator delete(void *p_mem, const char *p_description) {
	// Only reached when a constructor throws; the engine does not throw.
	Memory::free_static(p_mem, false);
}

void *Memory::alloc_static(size_t p_bytes, bool p_pad_align) {
	// A size so close to the top that the header would wrap it can never be
	// satisfied: fail as malloc would, instead of handing out a tiny block.
	const bool wraps = p_pad_align && p_bytes > SIZE_MAX - PAD_ALIGN;
	void *mem = wraps ? nullptr : malloc(p_bytes + (p_pad_align ? PAD_ALIGN : 0));
	if (unlikely(mem == nullptr)) {
		report_error("alloc_static", "core/os/memory", __LINE__, "Parameter \"mem\" is null.");
		return nullptr;
	}
	if (p_pad_align) {
		uint8_t *bytes = static_cast<uint8_t *>(mem);
		*reinterpret_cast<uint64_t *>(bytes + SIZE_OFFSET) = p_bytes;
		return bytes + PAD_ALIGN;
	}
	return mem;
}

void *Memory::alloc_static_zeroed(size_t p_bytes) {
	void *mem = calloc(1, p_bytes);
	if (unlikely(mem == nullptr)) {
		report_error("alloc_static", "core/os/memory", __LINE__, "Parameter \"mem\" is null.");
	}
	return mem;
}

void *Memory::realloc_static(void *p_memory, size_t p_bytes) {
	if (p_memory == nullptr) {
		return alloc_static(p_bytes, false);
	}
	if (p_bytes == 0) {
		free(p_memory);
		return nullptr;
	}
	void *mem = realloc(p_memory, p_bytes);
	if (unlikely(mem == nullptr)) {
		report_error("realloc_static", "core/os/memory", __LINE__,
				"Condition \"mem == nullptr && p_bytes > 0\" is true. Returning: nullptr");
	}
	return mem;
}

void Memory::free_static(void *p_ptr, bool p_pad_align) {
	if (unlikely(p_ptr == nullptr)) {
		report_error("free_static", "core/os/memory", __LINE__, "Parameter \"p_ptr\" is null.");
		return;
	}
	uint8_t *mem = static_cast<uint8_t *>(p_ptr);
	free(p_pad_align ? mem - PAD_ALIGN : mem);
}

void flush_standard_output() {
	fflush(stdout);
}
