#pragma once

// Shared, reference-counted, copy-on-write array.
//
// A CowData holds one pointer to the first element of a heap block laid out
// as [64-bit atomic reference count][64-bit element count][elements...]. The
// element area is the next power of two of (count × element size) bytes and
// is never stored: two counts with the same rounded size share a block size,
// so appending one element reallocates only when a power of two is crossed.
// Copies share the block; the first write through a shared copy forks it.

#include "core/error/error_list.h"
#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/typedefs.h"

#include <atomic>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

template <typename T>
class Vector;
template <typename T>
class CharStringT;
class String;

/// Copy-on-write element storage under String, CharString and Vector.
///
/// Ownership: each CowData owns one reference on its block. Thread rules:
/// distinct CowData objects sharing a block may be copied, released and
/// written on different threads (the count is atomic, writers fork); one
/// CowData object must not be used from two threads with a writer.
template <typename T>
class CowData {
	template <typename>
	friend class Vector;
	template <typename>
	friend class CharStringT;
	friend class String;

public:
	/// Signed 64-bit element count and index type.
	typedef int64_t Size;

	/// Byte offsets of the two header words, backwards from the first element.
	static constexpr size_t REF_COUNT_OFFSET = 0;
	static constexpr size_t SIZE_OFFSET = 8;
	static constexpr size_t DATA_OFFSET = 16;

private:
	/// Types copied with memory operations and never destroyed one by one.
	static constexpr bool IS_PLAIN = std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>;

	mutable T *_ptr = nullptr;

	_FORCE_INLINE_ uint8_t *_block() const { return reinterpret_cast<uint8_t *>(_ptr) - DATA_OFFSET; }
	_FORCE_INLINE_ std::atomic<uint64_t> *_get_refcount() const {
		return _ptr ? reinterpret_cast<std::atomic<uint64_t> *>(_block() + REF_COUNT_OFFSET) : nullptr;
	}
	_FORCE_INLINE_ int64_t *_get_size() const {
		return _ptr ? reinterpret_cast<int64_t *>(_block() + SIZE_OFFSET) : nullptr;
	}

	/// Element area in bytes for `p_elements`, rounded up to a power of two.
	/// False when the product or its rounding does not fit in 64 bits.
	static bool _get_alloc_size_checked(Size p_elements, size_t *r_size) {
		size_t bytes = 0;
		if (__builtin_mul_overflow(static_cast<size_t>(p_elements), sizeof(T), &bytes)) {
			*r_size = 0;
			return false;
		}
		const size_t rounded = next_power_of_2_64(bytes);
		if ((rounded == 0 && bytes != 0) || rounded > SIZE_MAX - DATA_OFFSET) {
			*r_size = 0;
			return false;
		}
		*r_size = rounded;
		return true;
	}
	static _FORCE_INLINE_ size_t _get_alloc_size(Size p_elements) {
		size_t size = 0;
		_get_alloc_size_checked(p_elements, &size);
		return size;
	}

	/// Allocates a fresh block with reference count 1; returns its element pointer.
	static Error _alloc(size_t p_alloc_size, T *&r_elements) {
		uint8_t *mem_new = static_cast<uint8_t *>(Memory::alloc_static(p_alloc_size + DATA_OFFSET, false));
		ERR_FAIL_NULL_V(mem_new, ERR_OUT_OF_MEMORY);
		new (mem_new + REF_COUNT_OFFSET) std::atomic<uint64_t>(1);
		*reinterpret_cast<int64_t *>(mem_new + SIZE_OFFSET) = 0;
		r_elements = reinterpret_cast<T *>(mem_new + DATA_OFFSET);
		return OK;
	}

	/// Resizes this object's unique block in place (it may move).
	Error _realloc(size_t p_alloc_size) {
		uint8_t *mem_new = static_cast<uint8_t *>(Memory::realloc_static(_block(), p_alloc_size + DATA_OFFSET));
		ERR_FAIL_NULL_V(mem_new, ERR_OUT_OF_MEMORY);
		_ptr = reinterpret_cast<T *>(mem_new + DATA_OFFSET);
		return OK;
	}

	void _unref() {
		if (_ptr == nullptr) {
			return;
		}
		std::atomic<uint64_t> *refc = _get_refcount();
		if (refc->fetch_sub(1, std::memory_order_acq_rel) != 1) {
			_ptr = nullptr;
			return;
		}
		// Last reference: destroy the elements and free the block.
		if constexpr (!IS_PLAIN) {
			const Size count = *_get_size();
			for (Size i = 0; i < count; i++) {
				_ptr[i].~T();
			}
		}
		uint8_t *block = _block();
		_ptr = nullptr;
		Memory::free_static(block, false);
	}

	void _ref(const CowData &p_from) {
		if (_ptr == p_from._ptr) {
			return;
		}
		_unref();
		if (p_from._ptr == nullptr) {
			return;
		}
		// Never revive a block whose last owner is releasing it on another thread.
		std::atomic<uint64_t> *refc = p_from._get_refcount();
		uint64_t count = refc->load(std::memory_order_acquire);
		while (count != 0) {
			if (refc->compare_exchange_weak(count, count + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
				_ptr = p_from._ptr;
				return;
			}
		}
	}

	/// The one routine that changes the element count or forks a shared block.
	/// New elements past the old count are left uninitialised.
	Error _fork_allocate(Size p_size) {
		if (p_size == 0) {
			_unref();
			return OK;
		}
		size_t alloc_size = 0;
		ERR_FAIL_COND_V(!_get_alloc_size_checked(p_size, &alloc_size), ERR_OUT_OF_MEMORY);

		const Size cur_size = size();
		if (_ptr == nullptr) {
			T *elements = nullptr;
			const Error err = _alloc(alloc_size, elements);
			if (err != OK) {
				return err;
			}
			_ptr = elements;
		} else if (_get_refcount()->load(std::memory_order_acquire) == 1) {
			if (p_size == cur_size) {
				return OK;
			}
			if constexpr (!IS_PLAIN) {
				for (Size i = cur_size - 1; i >= p_size; i--) {
					_ptr[i].~T();
				}
			}
			if (_get_alloc_size(cur_size) != alloc_size) {
				const Error err = _realloc(alloc_size);
				if (err != OK) {
					if (p_size < cur_size) {
						// The destroyed tail is gone; keep the count honest.
						*_get_size() = p_size;
					}
					return err;
				}
			}
		} else {
			CowData previous;
			previous._ptr = _ptr;
			_ptr = nullptr;
			T *elements = nullptr;
			const Error err = _alloc(alloc_size, elements);
			if (err != OK) {
				return err; // `previous` gives up the shared reference.
			}
			const Size copy_count = cur_size < p_size ? cur_size : p_size;
			if constexpr (IS_PLAIN) {
				if (copy_count > 0) {
					memcpy(static_cast<void *>(elements), previous._ptr, copy_count * sizeof(T));
				}
			} else {
				for (Size i = 0; i < copy_count; i++) {
					new (&elements[i]) T(previous._ptr[i]);
				}
			}
			_ptr = elements;
		}
		*_get_size() = p_size;
		return OK;
	}

	template <bool p_initialize>
	Error _resize(Size p_size) {
		ERR_FAIL_COND_V(p_size < 0, ERR_INVALID_PARAMETER);
		const Size cur_size = size();
		if (p_size == cur_size) {
			return OK;
		}
		const Error err = _fork_allocate(p_size);
		if (err != OK) {
			return err;
		}
		if (p_size > cur_size) {
			if constexpr (!IS_PLAIN || !std::is_trivially_constructible_v<T>) {
				for (Size i = cur_size; i < p_size; i++) {
					new (&_ptr[i]) T();
				}
			} else if constexpr (p_initialize) {
				memset(static_cast<void *>(_ptr + cur_size), 0, (p_size - cur_size) * sizeof(T));
			}
		}
		return OK;
	}

public:
	CowData() = default;
	CowData(const CowData &p_from) { _ref(p_from); }
	CowData(CowData &&p_from) noexcept {
		_ptr = p_from._ptr;
		p_from._ptr = nullptr;
	}
	~CowData() { _unref(); }

	void operator=(const CowData &p_from) { _ref(p_from); }
	void operator=(CowData &&p_from) noexcept {
		if (_ptr == p_from._ptr) {
			return;
		}
		_unref();
		_ptr = p_from._ptr;
		p_from._ptr = nullptr;
	}

	/// Number of elements; 0 when no block exists.
	_FORCE_INLINE_ Size size() const {
		const int64_t *size = _get_size();
		return size ? *size : 0;
	}
	_FORCE_INLINE_ bool is_empty() const { return _ptr == nullptr; }
	/// Elements for reading; null when empty. Valid until the next write.
	_FORCE_INLINE_ const T *ptr() const { return _ptr; }
	/// Elements for writing: makes the block unique first.
	_FORCE_INLINE_ T *ptrw() {
		_copy_on_write();
		return _ptr;
	}
	/// Current reference count of the shared block (0 when empty). A snapshot only.
	_FORCE_INLINE_ uint64_t get_reference_count() const {
		return _ptr ? _get_refcount()->load(std::memory_order_acquire) : 0;
	}

	/// Bytes of the element area a buffer of `p_elements` uses (0 when invalid).
	static size_t get_alloc_size(Size p_elements) { return _get_alloc_size(p_elements); }

	/// Makes the block unique, forking a shared one. Costs nothing when unique or empty.
	_FORCE_INLINE_ Error _copy_on_write() {
		if (_ptr == nullptr || _get_refcount()->load(std::memory_order_acquire) == 1) {
			return OK;
		}
		return _fork_allocate(size());
	}

	/// The element at `p_index`; an index out of range is fatal.
	_FORCE_INLINE_ const T &get(Size p_index) const {
		CRASH_BAD_INDEX(p_index, size());
		return _ptr[p_index];
	}

	/// Writes one element (forking a shared block); an index out of range is reported.
	_FORCE_INLINE_ void set(Size p_index, const T &p_elem) {
		ERR_FAIL_INDEX(p_index, size());
		_copy_on_write();
		_ptr[p_index] = p_elem;
	}

	/// Changes the element count. New elements are default-constructed, or
	/// zero bytes for plain types. A resize to the current size keeps a shared block shared.
	Error resize(Size p_size) { return _resize<true>(p_size); }
	/// As `resize`, but new elements of plain types are left unset for the caller to write.
	Error resize_uninitialized(Size p_size) { return _resize<false>(p_size); }

	/// Inserts before `p_pos` (which may equal `size()`).
	Error insert(Size p_pos, const T &p_val) {
		const Size new_size = size() + 1;
		ERR_FAIL_INDEX_V(p_pos, new_size, ERR_INVALID_PARAMETER);
		const Error err = resize(new_size);
		ERR_FAIL_COND_V(err, err);
		_copy_on_write();
		T *p = _ptr;
		if constexpr (IS_PLAIN) {
			memmove(static_cast<void *>(p + p_pos + 1), p + p_pos, (new_size - 1 - p_pos) * sizeof(T));
		} else {
			for (Size i = new_size - 1; i > p_pos; i--) {
				p[i] = std::move(p[i - 1]);
			}
		}
		p[p_pos] = p_val;
		return OK;
	}

	/// Removes one element, moving the later ones down.
	void remove_at(Size p_index) {
		ERR_FAIL_INDEX(p_index, size());
		_copy_on_write();
		T *p = _ptr;
		const Size len = size();
		if constexpr (IS_PLAIN) {
			memmove(static_cast<void *>(p + p_index), p + p_index + 1, (len - p_index - 1) * sizeof(T));
		} else {
			for (Size i = p_index; i < len - 1; i++) {
				p[i] = std::move(p[i + 1]);
			}
		}
		resize(len - 1);
	}

	/// Index of the first element equal to `p_val` at or after `p_from`, or -1.
	Size find(const T &p_val, Size p_from = 0) const {
		if (p_from < 0) {
			return -1;
		}
		const Size len = size();
		for (Size i = p_from; i < len; i++) {
			if (_ptr[i] == p_val) {
				return i;
			}
		}
		return -1;
	}
};
