#pragma once

// A shared map from values to values. Copies of a `Dictionary` handle share
// one block of entries (reference semantics); the block is freed with its
// last handle.

#include <cstdint>

class Variant;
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
	/// The address of the shared data: equal for handles that share.
	const void *id() const;
	/// Number of handles sharing the data (a snapshot).
	uint32_t get_reference_count() const;
};
