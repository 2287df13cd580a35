#pragma once

// `LocalVector<T>`: the engine's unshared growable array.
//
// One owner, no reference count, no copy-on-write: a 32-bit count, a 32-bit
// capacity and the element block. It grows by half its capacity, rounded up
// (at least to the requested size, minimum 2): 2, 3, 5, 8, 12, 18, 27, 41, ...
// Running out of memory and indexing past the count are fatal.
//
// Not synchronised: the owner serialises access.

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/sort_array.h"
#include "core/templates/verbose_output.h"

#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

/// Unshared growable array (see the file comment).
template <typename T>
class LocalVector {
	uint32_t count = 0;
	uint32_t capacity = 0;
	T *data = nullptr;

	/// Moves the live elements into a block of `p_capacity` slots. Plain types
	/// are moved by the allocator's reallocation (possibly in place); others are
	/// move-constructed into the new block.
	void _reallocate(uint32_t p_capacity) {
		if constexpr (std::is_trivially_copyable_v<T>) {
			data = static_cast<T *>(Memory::realloc_static(data, size_t(p_capacity) * sizeof(T)));
		} else {
			T *new_data = static_cast<T *>(Memory::alloc_static(size_t(p_capacity) * sizeof(T)));
			if (new_data != nullptr && data != nullptr) {
				for (uint32_t i = 0; i < count; i++) {
					new (&new_data[i]) T(std::move(data[i]));
					data[i].~T();
				}
				Memory::free_static(data);
			}
			data = new_data;
		}
		CRASH_COND_MSG(!data, "Out of memory");
		capacity = p_capacity;
	}

	void _destroy_range(uint32_t p_from, uint32_t p_to) {
		if constexpr (!std::is_trivially_destructible_v<T>) {
			for (uint32_t i = p_from; i < p_to; i++) {
				data[i].~T();
			}
		}
	}

public:
	/// Number of live elements.
	_FORCE_INLINE_ uint32_t size() const { return count; }
	/// Number of element slots allocated.
	_FORCE_INLINE_ uint32_t get_capacity() const { return capacity; }
	/// True when there are no live elements.
	_FORCE_INLINE_ bool is_empty() const { return count == 0; }
	/// The element block (null while nothing was ever reserved).
	_FORCE_INLINE_ T *ptr() { return data; }
	_FORCE_INLINE_ const T *ptr() const { return data; }

	/// Makes room for at least `p_size` elements, growing by half the capacity
	/// rounded up, or to max(`p_size`, 2) when that is more.
	void reserve(uint32_t p_size) {
		if (p_size > capacity) {
			uint32_t new_capacity = capacity + (capacity + 1) / 2;
			const uint32_t least = p_size > 2 ? p_size : 2;
			if (new_capacity < least) {
				new_capacity = least;
			}
			_reallocate(new_capacity);
		} else if (p_size < count && containers_verbose_output()) {
			WARN_PRINT("reserve() called with a capacity smaller than the current size. This is likely a mistake.");
		}
	}

	/// Appends a copy of `p_elem`, growing first when full.
	_FORCE_INLINE_ void push_back(const T &p_elem) {
		if (unlikely(count == capacity)) {
			T value = p_elem; // `p_elem` may live in this vector and move while it grows.
			reserve(count + 1);
			new (&data[count]) T(std::move(value));
		} else {
			new (&data[count]) T(p_elem);
		}
		count++;
	}
	/// Appends `p_elem` by move, growing first when full.
	_FORCE_INLINE_ void push_back(T &&p_elem) {
		if (unlikely(count == capacity)) {
			reserve(count + 1);
		}
		new (&data[count]) T(std::move(p_elem));
		count++;
	}

	/// Removes the last element (nothing when empty).
	void pop_back() {
		ERR_FAIL_COND(count == 0);
		count--;
		_destroy_range(count, count + 1);
	}

	/// Removes the element at `p_index`, shifting the later ones down.
	void remove_at(uint32_t p_index) {
		ERR_FAIL_UNSIGNED_INDEX(p_index, count);
		for (uint32_t i = p_index; i + 1 < count; i++) {
			data[i] = std::move(data[i + 1]);
		}
		count--;
		_destroy_range(count, count + 1);
	}

	/// Removes the element at `p_index` by moving the last element into its place (order not kept).
	void remove_at_unordered(uint32_t p_index) {
		ERR_FAIL_UNSIGNED_INDEX(p_index, count);
		count--;
		if (count > p_index) {
			data[p_index] = std::move(data[count]);
		}
		_destroy_range(count, count + 1);
	}

	/// Position of the first element equal to `p_val` at or after `p_from`, or -1.
	int64_t find(const T &p_val, uint32_t p_from = 0) const {
		for (uint32_t i = p_from; i < count; i++) {
			if (data[i] == p_val) {
				return int64_t(i);
			}
		}
		return -1;
	}
	/// True when some element equals `p_val`.
	bool has(const T &p_val) const { return find(p_val) != -1; }

	/// Removes the first element equal to `p_val`; false when there is none.
	bool erase(const T &p_val) {
		const int64_t idx = find(p_val);
		if (idx < 0) {
			return false;
		}
		remove_at(uint32_t(idx));
		return true;
	}

	/// Inserts a copy of `p_val` at `p_pos` (`p_pos` = size appends).
	void insert(uint32_t p_pos, const T &p_val) {
		ERR_FAIL_UNSIGNED_INDEX(p_pos, count + 1);
		if (p_pos == count) {
			push_back(p_val);
			return;
		}
		T value = p_val; // `p_val` may live in this vector and move while it grows.
		if (count == capacity) {
			reserve(count + 1);
		}
		new (&data[count]) T(std::move(data[count - 1]));
		for (uint32_t i = count - 1; i > p_pos; i--) {
			data[i] = std::move(data[i - 1]);
		}
		data[p_pos] = std::move(value);
		count++;
	}

	/// Destroys the elements and sets the count to 0; the block and capacity are kept.
	void clear() {
		_destroy_range(0, count);
		count = 0;
	}

	/// Destroys the elements and frees the block.
	void reset() {
		clear();
		if (data != nullptr) {
			Memory::free_static(data);
			data = nullptr;
			capacity = 0;
		}
	}

	/// Below the count drops the tail; above reserves and makes the new elements
	/// available (plain types are left as raw memory, others are default-constructed).
	void resize(uint32_t p_size) {
		if (p_size < count) {
			_destroy_range(p_size, count);
			count = p_size;
		} else if (p_size > count) {
			reserve(p_size);
			if constexpr (!std::is_trivially_constructible_v<T>) {
				for (uint32_t i = count; i < p_size; i++) {
					new (&data[i]) T;
				}
			}
			count = p_size;
		}
	}

	/// Like `resize`, but new elements are value-initialised (zero for plain types).
	void resize_initialized(uint32_t p_size) {
		if (p_size > count) {
			reserve(p_size);
			for (uint32_t i = count; i < p_size; i++) {
				new (&data[i]) T();
			}
			count = p_size;
		} else {
			resize(p_size);
		}
	}

	/// The element at `p_index`; an index not below the count is fatal.
	_FORCE_INLINE_ T &operator[](uint32_t p_index) {
		CRASH_BAD_UNSIGNED_INDEX(p_index, count);
		return data[p_index];
	}
	_FORCE_INLINE_ const T &operator[](uint32_t p_index) const {
		CRASH_BAD_UNSIGNED_INDEX(p_index, count);
		return data[p_index];
	}

	/// Sorts with the comparator `C` (a strict "less than"); not stable.
	template <typename C, bool Validate = false>
	void sort_custom() {
		SortArray<T, C, Validate> sorter;
		sorter.sort(data, count);
	}
	/// Sorts with `<`; not stable.
	void sort() { sort_custom<_DefaultComparator<T>>(); }

	// Iteration ---------------------------------------------------------------

	_FORCE_INLINE_ T *begin() { return data; }
	_FORCE_INLINE_ T *end() { return data + count; }
	_FORCE_INLINE_ const T *begin() const { return data; }
	_FORCE_INLINE_ const T *end() const { return data + count; }

	// Construction ----------------------------------------------------------------

	LocalVector() = default;
	LocalVector(std::initializer_list<T> p_init) {
		reserve(uint32_t(p_init.size()));
		for (const T &element : p_init) {
			push_back(element);
		}
	}
	LocalVector(const LocalVector &p_from) {
		reserve(p_from.size());
		for (uint32_t i = 0; i < p_from.count; i++) {
			push_back(p_from.data[i]);
		}
	}
	LocalVector(LocalVector &&p_from) noexcept :
			count(p_from.count), capacity(p_from.capacity), data(p_from.data) {
		p_from.count = 0;
		p_from.capacity = 0;
		p_from.data = nullptr;
	}
	void operator=(const LocalVector &p_from) {
		if (this == &p_from) {
			return;
		}
		clear();
		reserve(p_from.size());
		for (uint32_t i = 0; i < p_from.count; i++) {
			push_back(p_from.data[i]);
		}
	}
	void operator=(LocalVector &&p_from) noexcept {
		if (this == &p_from) {
			return;
		}
		reset();
		count = p_from.count;
		capacity = p_from.capacity;
		data = p_from.data;
		p_from.count = 0;
		p_from.capacity = 0;
		p_from.data = nullptr;
	}

	/// True when both hold equal elements in the same order.
	bool operator==(const LocalVector &p_other) const {
		if (count != p_other.count) {
			return false;
		}
		for (uint32_t i = 0; i < count; i++) {
			if (!(data[i] == p_other.data[i])) {
				return false;
			}
		}
		return true;
	}

	/// Destroys the elements in order, then frees the block.
	~LocalVector() { reset(); }
};
