#pragma once

// Fixed-size slots carved from large pages, for objects made and dropped at a
// high rate (pooled matrices of values). Pages are kept until exit so that a
// slot is a pointer pop, never a call into the general allocator.

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/os/spin_lock.h"

#include <cstdint>
#include <new>
#include <string>
#include <typeinfo>

/// A free-list allocator of `T` slots in pages of `page_size` slots. Each page
/// is one allocation of the slots plus one allocation of as many free-slot
/// pointers. With `thread_safe`, a `SpinLock` guards every pop, push and page
/// addition, so any thread may take and return slots. Slots in use at
/// destruction are reported ("Pages in use exist at exit in PagedAllocator: "
/// and the run-time name of `T`) and their pages deliberately leaked.
template <class T, bool thread_safe = false, uint32_t page_size = 4096>
class PagedAllocator {
	static_assert((page_size & (page_size - 1)) == 0, "Page size must be a power of two.");

	T **page_pool = nullptr; // Each page: page_size slots.
	T ***available_pool = nullptr; // Per page: page_size free-slot pointers.
	uint32_t pages_allocated = 0;
	uint32_t allocs_available = 0;
	SpinLock spin_lock;

	_FORCE_INLINE_ T *&_free_slot(uint32_t p_index) { return available_pool[p_index / page_size][p_index % page_size]; }

	void *_pop() {
		if (unlikely(allocs_available == 0)) {
			const uint32_t page = pages_allocated;
			page_pool = static_cast<T **>(Memory::realloc_static(page_pool, sizeof(T *) * (page + 1)));
			available_pool = static_cast<T ***>(Memory::realloc_static(available_pool, sizeof(T **) * (page + 1)));
			page_pool[page] = static_cast<T *>(Memory::alloc_static(sizeof(T) * page_size));
			available_pool[page] = static_cast<T **>(Memory::alloc_static(sizeof(T *) * page_size));
			pages_allocated++;
			for (uint32_t i = 0; i < page_size; i++) {
				_free_slot(i) = &page_pool[page][i];
			}
			allocs_available = page_size;
		}
		allocs_available--;
		return _free_slot(allocs_available);
	}

public:
	PagedAllocator() = default;
	PagedAllocator(const PagedAllocator &) = delete;
	PagedAllocator &operator=(const PagedAllocator &) = delete;

	/// Takes a slot and constructs a `T` in it with `p_args`.
	template <class... Args>
	T *alloc(Args &&...p_args) {
		void *slot;
		if constexpr (thread_safe) {
			SpinLockGuard guard(spin_lock);
			slot = _pop();
		} else {
			slot = _pop();
		}
		return new (slot) T(static_cast<Args &&>(p_args)...);
	}

	/// Destroys the `T` and returns its slot to the free list.
	void free(T *p_mem) {
		p_mem->~T();
		if constexpr (thread_safe) {
			SpinLockGuard guard(spin_lock);
			_free_slot(allocs_available++) = p_mem;
		} else {
			_free_slot(allocs_available++) = p_mem;
		}
	}

	/// Slots currently handed out.
	uint32_t get_used_count() const { return pages_allocated * page_size - allocs_available; }

	~PagedAllocator() {
		if (get_used_count() > 0) {
			// Live slots may still be read by objects destroyed after us: keep
			// the pages and say so.
			const std::string message = std::string("Pages in use exist at exit in PagedAllocator: ") + typeid(T).name();
			ERR_PRINT(message.c_str());
			return;
		}
		for (uint32_t i = 0; i < pages_allocated; i++) {
			Memory::free_static(page_pool[i]);
			Memory::free_static(available_pool[i]);
		}
		Memory::free_static(page_pool);
		Memory::free_static(available_pool);
	}
};
