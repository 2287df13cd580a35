#pragma once

// Growable copy-on-write array, the general array of the engine (packed
// arrays, argument lists, name lists...). All storage, sharing and growth is
// done by CowData; Vector adds the array interface.

#include "core/templates/cowdata.h"

#include <initializer_list>

template <typename T>
class Vector;

/// Writable element access for a Vector: `vector.write[i] = value` forks a
/// shared buffer first. Carries no data; it exists so that plain reads never fork.
template <typename T>
class VectorWriteProxy {
public:
	_FORCE_INLINE_ T &operator[](typename CowData<T>::Size p_index) {
		Vector<T> *vector = reinterpret_cast<Vector<T> *>(this);
		CRASH_BAD_INDEX(p_index, vector->_cowdata.size());
		return vector->_cowdata.ptrw()[p_index];
	}
};

/// Growable array of `T` over a shared copy-on-write buffer.
///
/// Copies share the buffer and cost one atomic increment; the first write
/// through a shared copy forks it. Thread rules as for CowData.
template <typename T>
class Vector {
	friend class VectorWriteProxy<T>;

public:
	typedef typename CowData<T>::Size Size;

	/// Element writer occupying the first word (see VectorWriteProxy).
	VectorWriteProxy<T> write;

private:
	// Keeps the record two words long with the writer first, as the layout of
	// embedded vectors expects.
	[[maybe_unused]] uint8_t _write_pad[sizeof(void *) - sizeof(VectorWriteProxy<T>)] = {};
	CowData<T> _cowdata;

public:
	Vector() = default;
	Vector(std::initializer_list<T> p_init) {
		if (_cowdata.resize(Size(p_init.size())) != OK) {
			return;
		}
		T *w = _cowdata.ptrw();
		Size i = 0;
		for (const T &element : p_init) {
			w[i++] = element;
		}
	}
	Vector(const Vector &p_from) : _cowdata(p_from._cowdata) {}
	Vector(Vector &&p_from) noexcept : _cowdata(std::move(p_from._cowdata)) {}

	void operator=(const Vector &p_from) { _cowdata = p_from._cowdata; }
	void operator=(Vector &&p_from) noexcept { _cowdata = std::move(p_from._cowdata); }

	_FORCE_INLINE_ Size size() const { return _cowdata.size(); }
	_FORCE_INLINE_ bool is_empty() const { return _cowdata.is_empty(); }
	/// Elements for reading (null when empty).
	_FORCE_INLINE_ const T *ptr() const { return _cowdata.ptr(); }
	/// Elements for writing; forks a shared buffer first.
	_FORCE_INLINE_ T *ptrw() { return _cowdata.ptrw(); }
	/// Releases the buffer.
	_FORCE_INLINE_ void clear() { _cowdata.resize(0); }

	/// Reads one element; an index out of range is fatal.
	_FORCE_INLINE_ const T &operator[](Size p_index) const {
		CRASH_BAD_INDEX(p_index, ((Vector<T> *)(this))->_cowdata.size());
		return _cowdata.ptr()[p_index];
	}
	_FORCE_INLINE_ const T &get(Size p_index) const { return _cowdata.get(p_index); }
	_FORCE_INLINE_ void set(Size p_index, const T &p_elem) { _cowdata.set(p_index, p_elem); }
	/// New elements are default-constructed (zero bytes for plain types).
	_FORCE_INLINE_ Error resize(Size p_size) { return _cowdata.resize(p_size); }
	/// New elements of plain types are left unset for the caller to fill.
	_FORCE_INLINE_ Error resize_uninitialized(Size p_size) { return _cowdata.resize_uninitialized(p_size); }
	_FORCE_INLINE_ Error insert(Size p_pos, const T &p_val) { return _cowdata.insert(p_pos, p_val); }
	_FORCE_INLINE_ void remove_at(Size p_index) { _cowdata.remove_at(p_index); }
	_FORCE_INLINE_ Size find(const T &p_val, Size p_from = 0) const { return _cowdata.find(p_val, p_from); }
	_FORCE_INLINE_ bool has(const T &p_val) const { return find(p_val) != -1; }
	/// Reference count of the shared buffer (0 when empty); a snapshot, for diagnostics.
	_FORCE_INLINE_ uint64_t get_reference_count() const { return _cowdata.get_reference_count(); }

	/// Appends one element. Returns false on success and true on failure.
	bool push_back(T p_elem) {
		const Error err = _cowdata.resize(size() + 1);
		ERR_FAIL_COND_V(err, true);
		set(size() - 1, std::move(p_elem));
		return false;
	}
	_FORCE_INLINE_ bool append(const T &p_elem) { return push_back(p_elem); }

	/// Appends every element of `p_other` (appending a vector to itself doubles it once).
	void append_array(const Vector<T> &p_other) {
		if (p_other.is_empty()) {
			return;
		}
		const Vector<T> source = p_other; // Keeps the old contents when p_other is *this.
		const Size old_size = size();
		const Size other_size = source.size();
		if (_cowdata.resize(old_size + other_size) != OK) {
			return;
		}
		T *w = _cowdata.ptrw();
		const T *r = source.ptr();
		for (Size i = 0; i < other_size; i++) {
			w[old_size + i] = r[i];
		}
	}

	/// Removes the first element equal to `p_val`; true when one was found.
	bool erase(const T &p_val) {
		const Size index = find(p_val);
		if (index == -1) {
			return false;
		}
		remove_at(index);
		return true;
	}

	/// Elements from `p_begin` up to but not including `p_end`; negative values count from the end.
	Vector<T> slice(Size p_begin, Size p_end = INT64_MAX) const {
		Vector<T> result;
		const Size n = size();
		if (n == 0) {
			return result;
		}
		Size begin = p_begin < -n ? -n : (p_begin > n ? n : p_begin);
		Size end = p_end < -n ? -n : (p_end > n ? n : p_end);
		if (begin < 0) {
			begin += n;
		}
		if (end < 0) {
			end += n;
		}
		ERR_FAIL_COND_V(begin > end, result);
		const Size count = end - begin;
		if (count == 0 || result.resize(count) != OK) {
			return result;
		}
		T *w = result.ptrw();
		const T *r = ptr();
		for (Size i = 0; i < count; i++) {
			w[i] = r[begin + i];
		}
		return result;
	}

	/// Sets every element to `p_val`.
	void fill(const T &p_val) {
		T *w = ptrw();
		for (Size i = 0; i < size(); i++) {
			w[i] = p_val;
		}
	}

	bool operator==(const Vector<T> &p_other) const {
		const Size n = size();
		if (n != p_other.size()) {
			return false;
		}
		const T *a = ptr();
		const T *b = p_other.ptr();
		if (a == b) {
			return true;
		}
		for (Size i = 0; i < n; i++) {
			if (!(a[i] == b[i])) {
				return false;
			}
		}
		return true;
	}
	bool operator!=(const Vector<T> &p_other) const { return !(*this == p_other); }

	// Read-only iteration.
	_FORCE_INLINE_ const T *begin() const { return ptr(); }
	_FORCE_INLINE_ const T *end() const { return ptr() + size(); }
};
