#pragma once

// The engine allocator.
//
// Every allocation of engine code goes through `Memory`. The plain form is
// exactly a block of the general allocator behind it (mimalloc when the
// build enables it, else the C library: so never hand an engine block to
// `free`, nor a `malloc` block to `free_static`); the padded form puts a
// 16-byte header in front of the block (requested size, then an element
// count used by `memnew_arr`). Nothing is counted, so allocating costs no atomic.
// All functions are safe to call from any thread.

#include "core/error/error_macros.h"
#include "core/typedefs.h"

#include <new>
#include <type_traits>

/// Static entry points of the engine allocator.
class Memory {
public:
	/// Bytes of the header in front of a padded block.
	static constexpr size_t PAD_ALIGN = 16;
	/// Offset of the size word inside the padded header.
	static constexpr size_t SIZE_OFFSET = 0;
	/// Offset of the element-count word inside the padded header.
	static constexpr size_t ELEMENT_OFFSET = 8;

	/// Allocates `p_bytes` uninitialised bytes, with the 16-byte header when
	/// `p_pad_align` is set. Reports and returns null when out of memory.
	static void *alloc_static(size_t p_bytes, bool p_pad_align = false);
	/// Allocates `p_bytes` zeroed bytes (plain form only).
	static void *alloc_static_zeroed(size_t p_bytes);
	/// Resizes a plain block; null allocates, size 0 frees and returns null.
	/// On failure the old block is kept and null is returned.
	static void *realloc_static(void *p_memory, size_t p_bytes);
	/// Releases a block with the same `p_pad_align` it was allocated with.
	static void free_static(void *p_ptr, bool p_pad_align = false);

	/// Always 0: no counters are kept.
	static uint64_t get_mem_usage() { return 0; }
	/// Always 0: no counters are kept.
	static uint64_t get_mem_max_usage() { return 0; }
};

/// Flushes the C library's standard output (called before a fatal stop).
void flush_standard_output();

/// Placement form used by `memnew`.
void *operator new(size_t p_size, const char *p_description);
void operator delete(void *p_mem, const char *p_description);

/// Runs `postinitialize` hooks of engine objects after construction (a no-op
/// for every other type).
template <typename T>
_FORCE_INLINE_ T *_post_initialize(T *p_obj) {
	if constexpr (requires { p_obj->_postinitialize(); }) {
		p_obj->_postinitialize();
	}
	return p_obj;
}

/// Allocates one object through the engine allocator.
#define memnew(m_class) _post_initialize(::new ("") m_class)

/// Allocates through a caller-supplied placement address.
#define memnew_placement(m_placement, m_class) ::new (m_placement) m_class

/// Destroys and frees an object made with `memnew`. Null is ignored.
template <typename T>
void memdelete(T *p_class) {
	if (p_class == nullptr) {
		return;
	}
	if constexpr (requires { p_class->_predelete(); }) {
		if (!p_class->_predelete()) {
			return;
		}
	}
	if constexpr (!std::is_trivially_destructible_v<T>) {
		p_class->~T();
	}
	Memory::free_static(p_class, false);
}

/// Allocator object for containers that take one.
class DefaultAllocator {
public:
	_FORCE_INLINE_ static void *alloc(size_t p_memory) { return Memory::alloc_static(p_memory, false); }
	_FORCE_INLINE_ static void free(void *p_ptr) { Memory::free_static(p_ptr, false); }
};

/// Word of the padded header that holds an array's element count.
_FORCE_INLINE_ uint64_t *_get_element_count_ptr(uint8_t *p_ptr) {
	return reinterpret_cast<uint64_t *>(p_ptr - Memory::PAD_ALIGN + Memory::ELEMENT_OFFSET);
}

/// Allocates and constructs an array of `p_elements` objects; 0 gives null.
template <typename T>
T *memnew_arr_template(size_t p_elements) {
	if (p_elements == 0) {
		return nullptr;
	}
	size_t bytes;
	ERR_FAIL_COND_V_MSG(__builtin_mul_overflow(sizeof(T), p_elements, &bytes), nullptr,
			"Array byte size exceeds the address space.");
	uint8_t *mem = static_cast<uint8_t *>(Memory::alloc_static(bytes, true));
	ERR_FAIL_NULL_V(mem, nullptr);
	*_get_element_count_ptr(mem) = p_elements;
	T *elements = reinterpret_cast<T *>(mem);
	if constexpr (!std::is_trivially_constructible_v<T>) {
		for (size_t i = 0; i < p_elements; i++) {
			::new (&elements[i]) T;
		}
	}
	return elements;
}

#define memnew_arr(m_class, m_count) memnew_arr_template<m_class>(m_count)

/// Element count of an array made with `memnew_arr`.
template <typename T>
size_t memarr_len(const T *p_class) {
	return *_get_element_count_ptr(reinterpret_cast<uint8_t *>(const_cast<T *>(p_class)));
}

/// Destroys and frees an array made with `memnew_arr`. Null is ignored.
template <typename T>
void memdelete_arr(T *p_class) {
	if (p_class == nullptr) {
		return;
	}
	if constexpr (!std::is_trivially_destructible_v<T>) {
		const size_t count = memarr_len(p_class);
		for (size_t i = 0; i < count; i++) {
			p_class[i].~T();
		}
	}
	Memory::free_static(p_class, true);
}
