#pragma once

// `PagedAllocator<T>`: a fixed-size object pool.
//
// Objects are handed out from pages of `page_size` slots allocated on demand
// and taken back one by one onto a free list; nothing returns to the system
// until `reset()` releases every page at once. Used where thousands of small
// records of one type live and die together (tree nodes, hull half-edges).
// Not thread-safe: one owner at a time.

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/local_vector.h"
#include "core/typedefs.h"

#include <new>
#include <string>
#include <typeinfo>
#include <utility>

/// Pool of `T` objects in pages of `page_size` (fixed at construction or at `configure`).
template <typename T>
class PagedAllocator {
	LocalVector<T *> pages;
	LocalVector<T *> free_slots;
	uint32_t page_size = 4096;
	uint32_t in_use = 0;

	void _add_page() {
		T *page = static_cast<T *>(Memory::alloc_static(sizeof(T) * size_t(page_size)));
		CRASH_COND_MSG(page == nullptr, "Out of memory");
		pages.push_back(page);
		free_slots.reserve(free_slots.size() + page_size);
		// Pushed backwards so the first allocations come from the start of the page.
		for (uint32_t i = page_size; i > 0; i--) {
			free_slots.push_back(page + (i - 1));
		}
	}

public:
	/// Constructs a fresh `T` from the given arguments; grows by one page when empty.
	template <typename... Args>
	T *alloc(Args &&...p_args) {
		if (free_slots.is_empty()) {
			_add_page();
		}
		T *slot = free_slots[free_slots.size() - 1];
		free_slots.pop_back();
		in_use++;
		return ::new (slot) T(std::forward<Args>(p_args)...);
	}

	/// Destroys `p_obj` and keeps its slot for reuse.
	void free(T *p_obj) {
		p_obj->~T();
		free_slots.push_back(p_obj);
		in_use--;
	}

	/// Number of objects currently handed out.
	uint32_t get_used() const { return in_use; }

	/// Releases every page at once. Objects still in use are dropped without their destructors running.
	void reset() {
		for (T *page : pages) {
			Memory::free_static(page);
		}
		pages.reset();
		free_slots.reset();
		in_use = 0;
	}

	/// Sets the page size; only allowed while no page exists.
	void configure(uint32_t p_page_size) {
		ERR_FAIL_COND(!pages.is_empty());
		ERR_FAIL_COND(p_page_size == 0);
		page_size = p_page_size;
	}

	PagedAllocator() = default;
	explicit PagedAllocator(uint32_t p_page_size) { configure(p_page_size); }
	PagedAllocator(const PagedAllocator &) = delete;
	PagedAllocator &operator=(const PagedAllocator &) = delete;

	~PagedAllocator() {
		if (in_use > 0) {
			// Objects were never returned: their pages are kept (leaked) so dangling users do not read freed memory.
			ERR_PRINT(std::string("Pages in use exist at exit in PagedAllocator: ").append(typeid(T).name()).c_str());
			return;
		}
		reset();
	}
};
