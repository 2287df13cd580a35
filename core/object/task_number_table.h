#pragma once

// A small open-addressing table from task numbers to records, for the worker
// pool's number shards.

#include "core/os/memory.h"

#include <cstdint>

/// Maps positive 64-bit task numbers to record pointers (null is a valid
/// value). Built for the pool's traffic: numbers are drawn from a counter,
/// so a shard sees nearly increasing numbers spaced by the shard count, and
/// most of them are erased soon after. Numbers sit at the slot their
/// quotient by `p_stride` selects (consecutive numbers of a shard share a
/// cache line) with linear probing; an erased slot keeps a marker until the
/// next growth so that probing stays correct. One insert, lookup or erase
/// touches one or two cache lines and never allocates, except when the
/// table grows. Not thread-safe: the owning shard's lock guards it.
template <class V>
class TaskNumberTable {
	static constexpr int64_t EMPTY = 0;
	static constexpr int64_t ERASED = -1;

	struct Entry {
		int64_t key;
		V *value;
	};

	Entry *entries = nullptr;
	uint32_t capacity = 0; // zero or a power of two
	uint32_t live = 0;
	uint32_t erased = 0;
	uint32_t stride_shift = 0;

	uint32_t _home(int64_t p_key) const { return uint32_t(uint64_t(p_key) >> stride_shift) & (capacity - 1); }

	void _grow() {
		// Twice the live entries' room, at least 64 slots; markers of erased
		// entries are dropped on the way.
		uint32_t new_capacity = 64;
		while (new_capacity < live * 4) {
			new_capacity *= 2;
		}
		Entry *old = entries;
		const uint32_t old_capacity = capacity;
		entries = static_cast<Entry *>(Memory::alloc_static(sizeof(Entry) * new_capacity));
		for (uint32_t i = 0; i < new_capacity; i++) {
			entries[i] = Entry{ EMPTY, nullptr };
		}
		capacity = new_capacity;
		erased = 0;
		for (uint32_t i = 0; i < old_capacity; i++) {
			if (old[i].key > 0) {
				uint32_t slot = _home(old[i].key);
				while (entries[slot].key != EMPTY) {
					slot = (slot + 1) & (capacity - 1);
				}
				entries[slot] = old[i];
			}
		}
		if (old != nullptr) {
			Memory::free_static(old);
		}
	}

public:
	/// `p_stride_shift`: log2 of the spacing between the numbers this table
	/// receives (the shard count).
	explicit TaskNumberTable(uint32_t p_stride_shift = 0) :
			stride_shift(p_stride_shift) {}
	~TaskNumberTable() {
		if (entries != nullptr) {
			Memory::free_static(entries);
		}
	}
	TaskNumberTable(const TaskNumberTable &) = delete;
	TaskNumberTable &operator=(const TaskNumberTable &) = delete;

	/// Adds a number not yet in the table (numbers are never reused).
	void insert(int64_t p_key, V *p_value) {
		if ((live + erased + 1) * 2 > capacity) {
			_grow();
		}
		uint32_t slot = _home(p_key);
		while (entries[slot].key > 0) {
			slot = (slot + 1) & (capacity - 1);
		}
		if (entries[slot].key == ERASED) {
			erased--;
		}
		entries[slot] = Entry{ p_key, p_value };
		live++;
	}

	/// The value slot of a number, or null when the number is not here.
	V **getptr(int64_t p_key) {
		if (capacity == 0 || p_key <= 0) {
			return nullptr;
		}
		uint32_t slot = _home(p_key);
		while (true) {
			Entry &entry = entries[slot];
			if (entry.key == p_key) {
				return &entry.value;
			}
			if (entry.key == EMPTY) {
				return nullptr;
			}
			slot = (slot + 1) & (capacity - 1);
		}
	}

	/// Removes a number; false when it was not here.
	bool erase(int64_t p_key) {
		if (capacity == 0 || p_key <= 0) {
			return false;
		}
		uint32_t slot = _home(p_key);
		while (true) {
			Entry &entry = entries[slot];
			if (entry.key == p_key) {
				entry = Entry{ ERASED, nullptr };
				live--;
				erased++;
				return true;
			}
			if (entry.key == EMPTY) {
				return false;
			}
			slot = (slot + 1) & (capacity - 1);
		}
	}

	/// Calls `p_func(value)` for every number in the table.
	template <class F>
	void for_each_value(F &&p_func) const {
		for (uint32_t i = 0; i < capacity; i++) {
			if (entries[i].key > 0) {
				p_func(entries[i].value);
			}
		}
	}

	/// Forgets every number (keeps the room).
	void clear() {
		for (uint32_t i = 0; i < capacity; i++) {
			entries[i] = Entry{ EMPTY, nullptr };
		}
		live = 0;
		erased = 0;
	}

	uint32_t size() const { return live; }
};
