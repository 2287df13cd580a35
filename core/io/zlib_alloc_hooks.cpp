#include "core/io/zlib_alloc_hooks.h"

#include "core/os/memory.h"

void *zlib_alloc_hook(void *p_opaque, unsigned int p_items, unsigned int p_size) {
	(void)p_opaque;
	// Both factors are 32-bit, so the product always fits in 64 bits.
	void *mem = Memory::alloc_static_zeroed(size_t(p_items) * size_t(p_size));
	ERR_FAIL_NULL_V(mem, nullptr);
	return mem;
}

void zlib_free_hook(void *p_opaque, void *p_ptr) {
	(void)p_opaque;
	ERR_FAIL_NULL(p_ptr);
	Memory::free_static(p_ptr);
}
