#pragma once

// A shared, growable list of values. Copies of an `Array` handle share one
// block (reference semantics); the elements inside the block are a
// copy-on-write vector, so `assign` and shallow duplicates share elements
// until one side writes. An array may be typed (an element rule checked on
// every value that enters) and may be frozen read-only.

#include "core/error/error_list.h"

#include <cstdint>

class Callable;
class Object;
class String;
class StringName;
class Variant;
struct ArrayShared;
struct ContainerTypeValidate;
template <class T>
class Vector;

/// A handle on shared array data. Copying the handle costs one atomic
/// increment; mutation through any handle is seen by all. A single handle
/// (and the elements) is not synchronised: callers serialise writers.
/// Indices are signed; negative positions count from the end only where an
/// operation says so.
class Array {
	mutable ArrayShared *_p = nullptr;

	void _ref(const Array &p_from) const;
	void _unref() const;

public:
	// Lifetime.

	/// A new, empty, untyped, writable array.
	Array();
	/// Shares `p_from`'s block.
	Array(const Array &p_from);
	/// A new array typed by (`p_type`, `p_class_name`, `p_script`), then
	/// given `p_base`'s elements through `assign` (converted or refused).
	Array(const Array &p_base, uint32_t p_type, const StringName &p_class_name, const Variant &p_script);
	/// Shares `p_from`'s block (nothing when already shared).
	Array &operator=(const Array &p_from);
	~Array();

	/// A new untyped array of copies of `p_count` consecutive values.
	static Array from_variants(const Variant *p_values, int64_t p_count);

	// Size and typing.

	/// Number of elements.
	int64_t size() const;
	/// True when there are no elements.
	bool is_empty() const;
	/// Removes every element (the rule stays); refused when read-only.
	void clear();
	/// Resizes; new elements are nil, or the default value of a typed
	/// array's type (a new container each for arrays and dictionaries).
	/// `ERR_LOCKED` when read-only.
	Error resize(int64_t p_new_size);

	/// Types an empty, unshared, untyped array once (see the refusals).
	void set_typed(uint32_t p_type, const StringName &p_class_name, const Variant &p_script);
	/// The rule's type is not nil.
	bool is_typed() const;
	/// Same type, class name and script as `p_other`'s rule.
	bool is_same_typed(const Array &p_other) const;
	/// The rule's type.
	uint32_t get_typed_builtin() const;
	/// The rule's class name.
	StringName get_typed_class_name() const;
	/// The rule's script as an `OBJECT` value (nil when none).
	Variant get_typed_script() const;
	/// The element rule itself.
	const ContainerTypeValidate &get_typed_rule() const;
	/// Freezes the array: every later change is refused.
	void make_read_only();
	/// True once frozen.
	bool is_read_only() const;

	// Element access.

	/// Element `p_index` (0..size-1). Out of range reports and gives a
	/// shared nil value.
	const Variant &operator[](int64_t p_index) const;
	/// Writable element `p_index`. A read-only array hands out a scratch copy,
	/// so writes never reach it. Out of range reports and gives a scratch.
	Variant &operator[](int64_t p_index);
	/// Validated store at `p_index` (0..size-1, no negative indices).
	void set(int64_t p_index, const Variant &p_value);
	/// A copy of element `p_index` (reports and gives nil out of range).
	Variant get(int64_t p_index) const;
	/// Copy of the first element; an empty array reports and gives nil.
	Variant front() const;
	/// Copy of the last element; an empty array reports and gives nil.
	Variant back() const;
	/// Copy of a random element (one draw); empty reports and gives nil.
	Variant pick_random() const;

	// Element changes.

	void push_back(const Variant &p_value);
	/// Same as `push_back`.
	void append(const Variant &p_value) { push_back(p_value); }
	void push_front(const Variant &p_value);
	/// Appends the other array's elements, all or none (typed check).
	void append_array(const Array &p_array);
	/// Inserts at `p_pos` (negative from the end, 0..size allowed).
	Error insert(int64_t p_pos, const Variant &p_value);
	/// Removes at `p_pos` (negative from the end).
	void remove_at(int64_t p_pos);
	/// Removes the first element equal to `p_value`.
	void erase(const Variant &p_value);
	Variant pop_back();
	Variant pop_front();
	/// Removes and returns element `p_pos` (negative from the end).
	Variant pop_at(int64_t p_pos);
	/// Every element becomes a copy of `p_value`.
	void fill(const Variant &p_value);
	void reverse();
	/// Fisher-Yates from the end (n - 1 draws).
	void shuffle();
	/// Replaces the elements with `p_array`'s, converted to this rule.
	void assign(const Array &p_array);

	// Searches.

	int64_t find(const Variant &p_value, int64_t p_from = 0) const;
	int64_t rfind(const Variant &p_value, int64_t p_from = -1) const;
	int64_t count(const Variant &p_value) const;
	bool has(const Variant &p_value) const;
	/// First index from `p_from` whose element makes the predicate answer
	/// (bool) true, or -1.
	int64_t find_custom(const Callable &p_callable, int64_t p_from = 0) const;
	/// Last such index at or below `p_from`, or -1.
	int64_t rfind_custom(const Callable &p_callable, int64_t p_from = -1) const;

	// Sorting.

	/// Ascending by the values' less-than; not stable.
	void sort();
	/// By `p_callable(a, b)` meaning "a before b"; checks the ordering for
	/// consistency, and stays memory-safe if the callable changes the array.
	void sort_custom(const Callable &p_callable);
	/// Insertion index of `p_value` in a sorted array.
	int64_t bsearch(const Variant &p_value, bool p_before = true) const;
	/// Insertion index under the callable ordering.
	int64_t bsearch_custom(const Variant &p_value, const Callable &p_callable, bool p_before = true) const;

	// Functional helpers: the callable runs synchronously per element.

	Variant reduce(const Callable &p_callable, const Variant &p_accum) const;
	bool any(const Callable &p_callable) const;
	bool all(const Callable &p_callable) const;
	Array filter(const Callable &p_callable) const;
	Array map(const Callable &p_callable) const;
	/// Smallest element by less-than (nil when empty or incomparable).
	Variant min() const;
	/// Largest element (ties keep the first).
	Variant max() const;

	// Copies.

	/// Elements [begin, end) by `p_step`, with negative bounds from the end.
	Array slice(int64_t p_begin, int64_t p_end = INT32_MAX, int64_t p_step = 1, bool p_deep = false) const;
	/// Shallow (sharing elements) or deep copy; the copy keeps the rule and
	/// is writable.
	Array duplicate(bool p_deep = false) const;
	/// Deep copy with a sub-resource mode.
	Array duplicate_deep(int p_mode) const;
	/// Duplication with the nesting depth of this array.
	Array recursive_duplicate(bool p_deep, int p_mode, int p_recursion_count) const;

	// Comparison and hashing.

	/// Element-wise `equals_for_hash` (NaN floats differ); past 100 levels
	/// reports and answers false.
	bool recursive_equal(const Array &p_other, int p_recursion_count) const;
	/// The elements' hashes in order; past 100 levels reports and gives 0.
	uint32_t recursive_hash(int p_recursion_count) const;
	/// `recursive_hash(0)`.
	uint32_t hash() const { return recursive_hash(0); }
	/// Lexicographic by the general less (different types by type number).
	bool operator<(const Array &p_other) const;

	/// The address of the shared block: equal for handles that share.
	const void *id() const;
	/// Number of handles sharing the block (a snapshot).
	uint32_t get_reference_count() const;
};
