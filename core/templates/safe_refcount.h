#pragma once

// Lock-free counters and flags shared between threads.
//
// Increments and decrements are sequentially consistent read-modify-writes;
// plain reads and writes are acquire/release, which is enough to publish the
// data a count or flag guards.

#include "core/typedefs.h"

#include <atomic>
#include <type_traits>

/// An integer that any thread may read and change atomically. The mutators
/// named `post*` return the value before the change, the others the value
/// after it.
template <typename T>
class SafeNumeric {
	static_assert(std::is_integral_v<T>, "SafeNumeric holds an integer type.");
	std::atomic<T> value;

public:
	explicit SafeNumeric(T p_value = static_cast<T>(0)) :
			value(p_value) {}

	/// Stores `p_value`.
	_FORCE_INLINE_ void set(T p_value) { value.store(p_value, std::memory_order_release); }
	/// Reads the current value.
	_FORCE_INLINE_ T get() const { return value.load(std::memory_order_acquire); }

	/// Adds 1; returns the new value.
	_FORCE_INLINE_ T increment() { return value.fetch_add(1, std::memory_order_acq_rel) + 1; }
	/// Adds 1; returns the old value.
	_FORCE_INLINE_ T postincrement() { return value.fetch_add(1, std::memory_order_acq_rel); }
	/// Subtracts 1; returns the new value.
	_FORCE_INLINE_ T decrement() { return value.fetch_sub(1, std::memory_order_acq_rel) - 1; }
	/// Subtracts 1; returns the old value.
	_FORCE_INLINE_ T postdecrement() { return value.fetch_sub(1, std::memory_order_acq_rel); }
	/// Adds `p_value`; returns the new value.
	_FORCE_INLINE_ T add(T p_value) { return value.fetch_add(p_value, std::memory_order_acq_rel) + p_value; }
	/// Adds `p_value`; returns the old value.
	_FORCE_INLINE_ T postadd(T p_value) { return value.fetch_add(p_value, std::memory_order_acq_rel); }
	/// Subtracts `p_value`; returns the new value.
	_FORCE_INLINE_ T sub(T p_value) { return value.fetch_sub(p_value, std::memory_order_acq_rel) - p_value; }
	/// Subtracts `p_value`; returns the old value.
	_FORCE_INLINE_ T postsub(T p_value) { return value.fetch_sub(p_value, std::memory_order_acq_rel); }

	/// Raises the value to `p_value` when that is larger; returns the value
	/// held afterwards (a running maximum).
	_FORCE_INLINE_ T exchange_if_greater(T p_value) {
		T current = value.load(std::memory_order_acquire);
		while (current < p_value) {
			if (value.compare_exchange_weak(current, p_value, std::memory_order_acq_rel, std::memory_order_acquire)) {
				return p_value;
			}
		}
		return current;
	}

	/// Adds 1 unless the value is 0; returns the new value, or 0 when the
	/// value was 0 and was left alone.
	_FORCE_INLINE_ T conditional_increment() {
		T current = value.load(std::memory_order_acquire);
		while (current != 0) {
			if (value.compare_exchange_weak(current, current + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
				return current + 1;
			}
		}
		return 0;
	}

	/// Subtracts 1 unless the value is 0; returns the old value (0 when the
	/// value was 0 and was left alone).
	_FORCE_INLINE_ T postconditional_decrement() {
		T current = value.load(std::memory_order_acquire);
		while (current != 0) {
			if (value.compare_exchange_weak(current, current - 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
				return current;
			}
		}
		return 0;
	}
	/// Subtracts 1 unless the value is 0; returns the new value (0 also when
	/// the value was 0 and was left alone).
	_FORCE_INLINE_ T conditional_decrement() {
		const T old = postconditional_decrement();
		return old == 0 ? 0 : old - 1;
	}
};

/// A boolean that any thread may read and change atomically.
class SafeFlag {
	std::atomic_bool flag;

public:
	explicit SafeFlag(bool p_value = false) :
			flag(p_value) {}

	/// Reads the flag.
	_FORCE_INLINE_ bool is_set() const { return flag.load(std::memory_order_acquire); }
	/// Sets the flag to true.
	_FORCE_INLINE_ void set() { flag.store(true, std::memory_order_release); }
	/// Sets the flag to false.
	_FORCE_INLINE_ void clear() { flag.store(false, std::memory_order_release); }
	/// Sets the flag to `p_value`.
	_FORCE_INLINE_ void set_to(bool p_value) { flag.store(p_value, std::memory_order_release); }
	/// Sets the flag to `p_value`; returns the value it held before.
	_FORCE_INLINE_ bool exchange(bool p_value) { return flag.exchange(p_value, std::memory_order_acq_rel); }
};

/// The reference count of a shared block (unsigned 32-bit).
///
/// A count that reached 0 stays 0: `ref` refuses to revive it (the block is
/// being freed by whoever dropped the last reference), and `unref` refuses to
/// go below 0, so a stray extra release can never wrap the count and cause a
/// second free.
class SafeRefCount {
	SafeNumeric<uint32_t> count;

public:
	/// Starts at 0: call `init` when the block is created.
	SafeRefCount() = default;

	/// Sets the count, normally to 1 when the owning block is created.
	_FORCE_INLINE_ void init(uint32_t p_value = 1) { count.set(p_value); }

	/// Takes one reference; false (and nothing changed) when the count is 0.
	[[nodiscard]] _FORCE_INLINE_ bool ref() { return count.conditional_increment() != 0; }
	/// Takes one reference; returns the new count, 0 when refused.
	[[nodiscard]] _FORCE_INLINE_ uint32_t refval() { return count.conditional_increment(); }

	/// Drops one reference; true when this dropped the last one, so the
	/// caller must free the block. At 0 nothing changes and false is given.
	[[nodiscard]] _FORCE_INLINE_ bool unref() { return count.postconditional_decrement() == 1; }
	/// Drops one reference; returns the new count (0 also when it was 0 already).
	[[nodiscard]] _FORCE_INLINE_ uint32_t unrefval() { return count.conditional_decrement(); }

	/// Current count (a snapshot).
	_FORCE_INLINE_ uint32_t get() const { return count.get(); }
};
