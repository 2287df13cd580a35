#pragma once

// A shared, growable list of values. Copies of an `Array` handle share one
// block of elements (reference semantics); the block is freed with its last
// handle.

#include <cstdint>

class Variant;
struct ArrayShared;

/// A handle on shared array data. Copying the handle shares the data (one
/// atomic increment); mutation through any handle is seen by all. A single
/// handle is not synchronised.
class Array {
	mutable ArrayShared *_p = nullptr;

	void _ref(const Array &p_from) const;

public:
	/// A new, empty array with its own data.
	Array();
	/// Shares `p_from`'s data.
	Array(const Array &p_from);
	/// Shares `p_from`'s data (nothing on self-assignment).
	Array &operator=(const Array &p_from);
	~Array();

	/// Drops this handle's reference on its data (freeing it at zero) and
	/// leaves the handle without data.
	void _unref() const;

	/// Number of elements.
	int64_t size() const;
	/// True when there are no elements.
	bool is_empty() const { return size() == 0; }
	/// Appends a copy of `p_value`.
	void push_back(const Variant &p_value);
	/// Element `p_index` (crashes on a bad index).
	const Variant &operator[](int64_t p_index) const;
	/// Element `p_index` for writing (crashes on a bad index).
	Variant &operator[](int64_t p_index);

	/// The hash of the elements in order, as a `Variant` holding this array
	/// at depth `p_depth` hashes; past 100 levels reports and gives 0.
	uint32_t recursive_hash(int p_depth) const;
	/// `recursive_hash(0)`.
	uint32_t hash() const { return recursive_hash(0); }
	/// Same size and elements equal for hashing (NaN floats differ); true
	/// past 100 levels after a report.
	bool recursive_equal(const Array &p_other, int p_recursion_count) const;

	/// The address of the shared data: equal for handles that share.
	const void *id() const;
	/// Number of handles sharing the data (a snapshot).
	uint32_t get_reference_count() const;
};
