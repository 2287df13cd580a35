#include "core/os/memory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifdef ORMEL_FAST_ALLOCATOR_LIBRARY
#include <dlfcn.h>
#include <mimalloc.h>
#endif

namespace {

/// The general allocator that serves every engine block: the C library's,
/// or mimalloc's when the build enables it and the library can be opened.
/// Chosen once, on the first allocation, and never changed afterwards, so a
/// block is always released by the allocator that made it.
struct BlockAllocator {
	void *(*allocate)(size_t p_bytes);
	void *(*allocate_zeroed)(size_t p_count, size_t p_size);
	void *(*reallocate)(void *p_memory, size_t p_bytes);
	void (*release)(void *p_memory);
};

BlockAllocator choose_block_allocator() {
	const BlockAllocator c_library{ &malloc, &calloc, &realloc, &free };
#ifdef ORMEL_FAST_ALLOCATOR_LIBRARY
	// Local symbol scope: the library also defines malloc and free, which
	// must not replace the C allocator that third-party code keeps using.
	void *library = dlopen(ORMEL_FAST_ALLOCATOR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
	if (library == nullptr) {
		return c_library;
	}
	const BlockAllocator fast{
		reinterpret_cast<decltype(&mi_malloc)>(dlsym(library, "mi_malloc")),
		reinterpret_cast<decltype(&mi_calloc)>(dlsym(library, "mi_calloc")),
		reinterpret_cast<decltype(&mi_realloc)>(dlsym(library, "mi_realloc")),
		reinterpret_cast<decltype(&mi_free)>(dlsym(library, "mi_free")),
	};
	if (fast.allocate && fast.allocate_zeroed && fast.reallocate && fast.release) {
		return fast; // Stays open for the life of the process.
	}
	dlclose(library);
#endif
	return c_library;
}

/// Chosen on first use, so that allocations made by static constructors of
/// any translation unit see the same allocator as every later one.
_FORCE_INLINE_ const BlockAllocator &block_allocator() {
	static const BlockAllocator allocator = choose_block_allocator();
	return allocator;
}

} // namespace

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
	void *mem = wraps ? nullptr : block_allocator().allocate(p_bytes + (p_pad_align ? PAD_ALIGN : 0));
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
	void *mem = block_allocator().allocate_zeroed(1, p_bytes);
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
		block_allocator().release(p_memory);
		return nullptr;
	}
	void *mem = block_allocator().reallocate(p_memory, p_bytes);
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
	block_allocator().release(p_pad_align ? mem - PAD_ALIGN : mem);
}

void flush_standard_output() {
	fflush(stdout);
}
