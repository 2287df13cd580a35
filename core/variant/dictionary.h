#pragma once

// A shared map from values to values. Copies of a `Dictionary` handle share
// one block of entries (reference semantics); the block is freed with its
// last handle.

#include <cstdint>

class Variant;
class Array;
struct DictionaryPrivate;

/// A handle on shared dictionary data, keys kept in insertion order. Copying
/// the handle shares the data (one atomic increment). A single handle is not
/// synchronised.
class Dictionary {
	mutable DictionaryPrivate *_p = nullptr;

	void _ref(const Dictionary &p_from) const;

public:
	/// A new, empty dictionary with its own data.
	Dictionary();
	/// Shares `p_from`'s data.
	Dictionary(const Dictionary &p_from);
	/// Shares `p_from`'s data (nothing on self-assignment).
	Dictionary &operator=(const Dictionary &p_from);
	~Dictionary();

	/// Drops this handle's reference on its data (freeing it at zero) and
	/// leaves the handle without data.
	void _unref() const;

	/// Number of entries.
	int64_t size() const;
	/// True when there are no entries.
	bool is_empty() const { return size() == 0; }
	/// Sets `p_key` to `p_value`, adding the key at the end when new.
	void set(const Variant &p_key, const Variant &p_value);
	/// True when `p_key` is present.
	bool has(const Variant &p_key) const;
	/// The value of `p_key`, or `p_default` when absent.
	Variant get(const Variant &p_key, const Variant &p_default) const;
	/// The keys in insertion order.
	Array keys() const;
	/// The values in key insertion order.
	Array values() const;

	/// The hash of the entries in order, as a `Variant` holding this
	/// dictionary at depth `p_depth` hashes; past 100 levels reports and
	/// gives 0.
	uint32_t recursive_hash(int p_depth) const;
	/// Same entries (keys compared as keys, values for hashing with NaN
	/// floats differing); true past 100 levels after a report.
	bool recursive_equal(const Dictionary &p_other, int p_recursion_count) const;

	/// The address of the shared data: equal for handles that share.
	const void *id() const;
	/// Number of handles sharing the data (a snapshot).
	uint32_t get_reference_count() const;
};
