#pragma once

// Fixed-size slots for objects made and dropped at a very high rate by many
// threads (the pooled matrices of values). A shared free list, guarded by a
// spin lock, sits behind a small per-thread cache of free slots: taking and
// returning a slot normally touches only the calling thread's cache (no
// atomic read-modify-write, no lock), and the shared list is visited once per
// batch of slots. Slots are interchangeable, so a slot taken on one thread
// may be returned on any other: it simply joins that thread's cache.
//
// Pages are kept until exit, so a slot address stays valid for the life of
// the process (a value destroyed late at exit still finds its page).

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/os/spin_lock.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <string>
#include <typeinfo>

/// A pool of `T` slots (T must be a plain, trivially destructible record).
/// Any thread may `alloc` and `free`. Construct it as a static object: its
/// constructor is constant, so it is usable from other static initialisers.
/// The per-thread caches belong to the slot type: there is at most one pool
/// per T (give each pool a record type of its own), which is checked.
template <class T, uint32_t page_size = 4096, uint32_t cache_capacity = 64>
class ThreadCachedSlotPool {
	static_assert((page_size & (page_size - 1)) == 0, "Page size must be a power of two.");
	static_assert(cache_capacity >= 2 && cache_capacity % 2 == 0, "The cache moves half its capacity at a time.");
	static_assert(std::is_trivially_destructible_v<T>, "Slots are recycled without running destructors.");

	/// Slots moved between a thread's cache and the shared list at once.
	static constexpr uint32_t BATCH = cache_capacity / 2;

	enum CacheState : uint8_t {
		CACHE_UNUSED, // The thread has not touched the pool yet.
		CACHE_ACTIVE, // Registered with the pool; emptied at thread exit.
		CACHE_RETIRED, // The thread is exiting: go straight to the shared list.
	};

	/// One thread's free slots. Only its thread writes `slots` and `limit`;
	/// `count` is also read (never written) by `get_used_count` under the
	/// pool's lock, hence atomic with relaxed order (plain moves on x86).
	struct ThreadCache {
		T *slots[cache_capacity];
		std::atomic<uint32_t> count;
		/// `cache_capacity` while active; 0 otherwise, so that the fast path
		/// of `free` needs no state test.
		uint32_t limit;
		CacheState state;
		ThreadCache *next; // In the pool's list of active caches.
		ThreadCachedSlotPool *owner; // The one pool of T this thread has used.
	};

	/// Returns the thread's cached slots when the thread ends.
	struct CacheReleaser {
		ThreadCachedSlotPool *pool = nullptr;
		~CacheReleaser() {
			if (pool != nullptr) {
				pool->_retire_cache(cache);
			}
		}
	};

	// Constant-initialised and trivially destructible: reaching it costs one
	// thread-pointer-relative access, with no initialisation guard.
	static constinit inline thread_local ThreadCache cache{};

	T **pages = nullptr;
	uint32_t page_count = 0;
	/// The shared free list: `free_count` valid entries of `free_slots`.
	T **free_slots = nullptr;
	uint32_t free_count = 0;
	ThreadCache *caches = nullptr;
	SpinLock spin_lock;

	/// Adds one page of slots to the shared free list (lock held).
	void _add_page() {
		pages = static_cast<T **>(Memory::realloc_static(pages, sizeof(T *) * (page_count + 1)));
		T *page = static_cast<T *>(Memory::alloc_static(sizeof(T) * page_size));
		pages[page_count] = page;
		page_count++;
		// The free list can hold every slot ever made.
		free_slots = static_cast<T **>(Memory::realloc_static(free_slots, sizeof(T *) * page_count * page_size));
		for (uint32_t i = 0; i < page_size; i++) {
			free_slots[free_count++] = &page[page_size - 1 - i];
		}
	}

	/// Pops one slot from the shared list (lock held).
	T *_pop_shared() {
		if (unlikely(free_count == 0)) {
			_add_page();
		}
		return free_slots[--free_count];
	}

	void _register_cache(ThreadCache &p_cache) {
		CRASH_COND_MSG(p_cache.owner != nullptr && p_cache.owner != this, "Two slot pools share one slot type.");
		p_cache.owner = this;
		static thread_local CacheReleaser releaser;
		releaser.pool = this;
		SpinLockGuard guard(spin_lock);
		p_cache.next = caches;
		caches = &p_cache;
		p_cache.limit = cache_capacity;
		p_cache.state = CACHE_ACTIVE;
	}

	void _retire_cache(ThreadCache &p_cache) {
		SpinLockGuard guard(spin_lock);
		const uint32_t n = p_cache.count.load(std::memory_order_relaxed);
		for (uint32_t i = 0; i < n; i++) {
			free_slots[free_count++] = p_cache.slots[i];
		}
		p_cache.count.store(0, std::memory_order_relaxed);
		p_cache.limit = 0;
		p_cache.state = CACHE_RETIRED;
		for (ThreadCache **link = &caches; *link != nullptr; link = &(*link)->next) {
			if (*link == &p_cache) {
				*link = p_cache.next;
				break;
			}
		}
	}

	/// The cache is empty: refill it with a batch and hand out one slot.
	__attribute__((noinline)) T *_alloc_slow() {
		ThreadCache &c = cache;
		if (c.state == CACHE_UNUSED) {
			_register_cache(c);
		}
		CRASH_COND_MSG(c.owner != this, "Two slot pools share one slot type.");
		SpinLockGuard guard(spin_lock);
		if (c.state == CACHE_RETIRED) {
			return _pop_shared();
		}
		// Only this thread changes its own count, and it is here.
		uint32_t n = c.count.load(std::memory_order_relaxed);
		while (n < BATCH) {
			c.slots[n++] = _pop_shared();
		}
		c.count.store(n - 1, std::memory_order_relaxed);
		return c.slots[n - 1];
	}

	/// The cache is full (or not active): give a batch back, keep the slot.
	__attribute__((noinline)) void _free_slow(T *p_slot) {
		ThreadCache &c = cache;
		if (c.state == CACHE_UNUSED) {
			_register_cache(c);
		}
		CRASH_COND_MSG(c.owner != this, "Two slot pools share one slot type.");
		SpinLockGuard guard(spin_lock);
		if (c.state == CACHE_RETIRED) {
			free_slots[free_count++] = p_slot;
			return;
		}
		uint32_t n = c.count.load(std::memory_order_relaxed);
		while (n > cache_capacity - BATCH) {
			free_slots[free_count++] = c.slots[--n];
		}
		c.slots[n++] = p_slot;
		c.count.store(n, std::memory_order_relaxed);
	}

public:
	constexpr ThreadCachedSlotPool() = default;
	ThreadCachedSlotPool(const ThreadCachedSlotPool &) = delete;
	ThreadCachedSlotPool &operator=(const ThreadCachedSlotPool &) = delete;

	/// Takes a slot (its bytes are unspecified) and default-constructs a `T` in it.
	_FORCE_INLINE_ T *alloc() {
		ThreadCache &c = cache;
		const uint32_t n = c.count.load(std::memory_order_relaxed);
		if (likely(n > 0)) {
			c.count.store(n - 1, std::memory_order_relaxed);
			return new (c.slots[n - 1]) T;
		}
		return new (_alloc_slow()) T;
	}

	/// Returns a slot taken from this pool, on any thread.
	_FORCE_INLINE_ void free(T *p_slot) {
		ThreadCache &c = cache;
		const uint32_t n = c.count.load(std::memory_order_relaxed);
		if (likely(n < c.limit)) {
			c.slots[n] = p_slot;
			c.count.store(n + 1, std::memory_order_relaxed);
			return;
		}
		_free_slow(p_slot);
	}

	/// Slots currently handed out (not in the shared list nor in any
	/// thread's cache). Exact when no other thread is using the pool.
	uint32_t get_used_count() {
		SpinLockGuard guard(spin_lock);
		uint32_t cached = 0;
		for (const ThreadCache *c = caches; c != nullptr; c = c->next) {
			cached += c->count.load(std::memory_order_relaxed);
		}
		return page_count * page_size - free_count - cached;
	}

	~ThreadCachedSlotPool() {
		if (get_used_count() > 0) {
			// Live slots may still be read or returned by objects destroyed
			// after us: keep everything and say so.
			const std::string message = std::string("Slots in use exist at exit in ThreadCachedSlotPool: ") + typeid(T).name();
			ERR_PRINT(message.c_str());
			return;
		}
		// Threads still running keep their caches listed; they can only
		// exist at exit if they were never joined, and then nothing of the
		// pool may be freed under them.
		if (caches != nullptr) {
			return;
		}
		for (uint32_t i = 0; i < page_count; i++) {
			Memory::free_static(pages[i]);
		}
		if (pages != nullptr) {
			Memory::free_static(pages);
			Memory::free_static(free_slots);
		}
		pages = nullptr;
		free_slots = nullptr;
		page_count = 0;
		free_count = 0;
	}
};
