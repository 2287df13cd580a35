#pragma once

// `HashSet<TKey>`: the key-only twin of `HashMap`.
//
// Same prime ladder, reduction, Robin Hood placement and shift-back erasure
// as `HashMap`, but the keys sit side by side in one dense array (the
// iteration order) connected to the slot table by two index arrays. Erasing a
// key moves the last key into its place; growth reallocates the key array, so
// pointers to keys do not survive an insertion.
//
// Not synchronised: concurrent reads are safe only while nobody modifies the set.

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_prime_table.h"
#include "core/templates/hashfuncs.h"

#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

/// Insertion-ordered (until an erasure) set of keys in a dense array.
template <typename TKey,
		typename Hasher = HashMapHasherDefault,
		typename Comparator = HashMapComparatorDefault>
class HashSet {
public:
	static constexpr uint32_t MIN_CAPACITY_INDEX = HASH_MAP_MIN_CAPACITY_INDEX;
	static constexpr float MAX_OCCUPANCY = HASH_MAP_MAX_OCCUPANCY;
	static constexpr uint32_t EMPTY_HASH = HASH_MAP_EMPTY_HASH;

private:
	TKey *keys = nullptr;
	uint32_t *hash_to_key = nullptr;
	uint32_t *key_to_hash = nullptr;
	uint32_t *hashes = nullptr;
	uint32_t capacity_index = MIN_CAPACITY_INDEX;
	uint32_t num_elements = 0;

	_FORCE_INLINE_ static uint32_t _hash(const TKey &p_key) {
		return hash_make_stored(Hasher::hash(p_key));
	}

	_FORCE_INLINE_ static uint32_t _get_probe_length(uint32_t p_pos, uint32_t p_hash, uint32_t p_capacity, uint64_t p_capacity_inv) {
		const uint32_t original_pos = fastmod(p_hash, p_capacity_inv, p_capacity);
		uint32_t distance = p_pos - original_pos;
		if (p_pos < original_pos) {
			distance += p_capacity;
		}
		return distance;
	}

	_FORCE_INLINE_ static uint32_t _next_slot(uint32_t p_pos, uint32_t p_capacity) {
		return p_pos + 1 == p_capacity ? 0 : p_pos + 1;
	}

	/// Finds the position of `p_key` in `keys`.
	_FORCE_INLINE_ bool _lookup_pos(const TKey &p_key, uint32_t &r_pos) const {
		if (keys == nullptr || num_elements == 0) {
			return false;
		}
		const uint32_t capacity = hash_table_size_primes[capacity_index];
		const uint64_t capacity_inv = hash_table_size_primes_inv[capacity_index];
		const uint32_t hash = _hash(p_key);
		uint32_t pos = fastmod(hash, capacity_inv, capacity);
		uint32_t distance = 0;
		while (true) {
			const uint32_t stored_hash = hashes[pos];
			// Hash match first: such an occupant shares the key's home slot, so neither exit could fire for it.
			if (stored_hash == hash && Comparator::compare(keys[hash_to_key[pos]], p_key)) {
				r_pos = hash_to_key[pos];
				return true;
			}
			if (stored_hash == EMPTY_HASH) {
				return false;
			}
			if (distance > _get_probe_length(pos, stored_hash, capacity, capacity_inv)) {
				return false;
			}
			pos = _next_slot(pos, capacity);
			distance++;
		}
	}

	/// Robin Hood placement of (hash, key position).
	void _insert_with_hash(uint32_t p_hash, uint32_t p_index) {
		const uint32_t capacity = hash_table_size_primes[capacity_index];
		const uint64_t capacity_inv = hash_table_size_primes_inv[capacity_index];
		uint32_t hash = p_hash;
		uint32_t index = p_index;
		uint32_t distance = 0;
		uint32_t pos = fastmod(hash, capacity_inv, capacity);
		while (hashes[pos] != EMPTY_HASH) {
			const uint32_t existing_probe_len = _get_probe_length(pos, hashes[pos], capacity, capacity_inv);
			if (existing_probe_len < distance) {
				key_to_hash[index] = pos;
				std::swap(hash, hashes[pos]);
				std::swap(index, hash_to_key[pos]);
				distance = existing_probe_len;
			}
			pos = _next_slot(pos, capacity);
			distance++;
		}
		hashes[pos] = hash;
		hash_to_key[pos] = index;
		key_to_hash[index] = pos;
	}

	/// Moves the first `p_count` keys into a new block of `p_capacity` keys.
	static TKey *_relocate_keys(TKey *p_keys, uint32_t p_count, uint32_t p_capacity) {
		if constexpr (std::is_trivially_copyable_v<TKey>) {
			return static_cast<TKey *>(Memory::realloc_static(p_keys, sizeof(TKey) * p_capacity));
		} else {
			TKey *new_keys = static_cast<TKey *>(Memory::alloc_static(sizeof(TKey) * p_capacity));
			for (uint32_t i = 0; i < p_count; i++) {
				new (&new_keys[i]) TKey(std::move(p_keys[i]));
				p_keys[i].~TKey();
			}
			Memory::free_static(p_keys);
			return new_keys;
		}
	}

	void _allocate_arrays() {
		const uint32_t capacity = hash_table_size_primes[capacity_index];
		keys = static_cast<TKey *>(Memory::alloc_static(sizeof(TKey) * capacity));
		hash_to_key = static_cast<uint32_t *>(Memory::alloc_static(sizeof(uint32_t) * capacity));
		key_to_hash = static_cast<uint32_t *>(Memory::alloc_static(sizeof(uint32_t) * capacity));
		hashes = static_cast<uint32_t *>(Memory::alloc_static_zeroed(sizeof(uint32_t) * capacity));
	}

	void _resize_and_rehash(uint32_t p_new_capacity_index) {
		const uint32_t new_index = p_new_capacity_index > MIN_CAPACITY_INDEX ? p_new_capacity_index : MIN_CAPACITY_INDEX;
		const uint32_t capacity = hash_table_size_primes[new_index];

		uint32_t *old_hashes = hashes;
		uint32_t *old_key_to_hash = key_to_hash;
		capacity_index = new_index;

		hashes = static_cast<uint32_t *>(Memory::alloc_static_zeroed(sizeof(uint32_t) * capacity));
		key_to_hash = static_cast<uint32_t *>(Memory::alloc_static(sizeof(uint32_t) * capacity));
		keys = _relocate_keys(keys, num_elements, capacity);
		hash_to_key = static_cast<uint32_t *>(Memory::realloc_static(hash_to_key, sizeof(uint32_t) * capacity));

		// Re-place (old hash, position) pairs: no key is hashed or compared again.
		for (uint32_t i = 0; i < num_elements; i++) {
			_insert_with_hash(old_hashes[old_key_to_hash[i]], i);
		}
		Memory::free_static(old_hashes);
		Memory::free_static(old_key_to_hash);
	}

	/// Position of `p_key`, inserting it when absent; -1 when the set is at its largest capacity.
	int32_t _insert(const TKey &p_key) {
		if (keys == nullptr) {
			_allocate_arrays();
		}
		uint32_t pos = 0;
		if (_lookup_pos(p_key, pos)) {
			return static_cast<int32_t>(pos);
		}
		if (float(num_elements + 1) > MAX_OCCUPANCY * float(hash_table_size_primes[capacity_index])) {
			ERR_FAIL_COND_V_MSG(capacity_index + 1 == HASH_TABLE_SIZE_MAX, -1, "Hash table maximum capacity reached, aborting insertion.");
			_resize_and_rehash(capacity_index + 1);
		}
		const uint32_t hash = _hash(p_key);
		new (&keys[num_elements]) TKey(p_key);
		_insert_with_hash(hash, num_elements);
		num_elements++;
		return static_cast<int32_t>(num_elements - 1);
	}

	void _init_from(const HashSet &p_other) {
		capacity_index = p_other.capacity_index;
		num_elements = p_other.num_elements;
		if (p_other.num_elements == 0) {
			return;
		}
		_allocate_arrays();
		const uint32_t capacity = hash_table_size_primes[capacity_index];
		for (uint32_t i = 0; i < num_elements; i++) {
			new (&keys[i]) TKey(p_other.keys[i]);
			key_to_hash[i] = p_other.key_to_hash[i];
		}
		for (uint32_t i = 0; i < capacity; i++) {
			hashes[i] = p_other.hashes[i];
			hash_to_key[i] = p_other.hash_to_key[i];
		}
	}

	void _free_arrays() {
		if (keys != nullptr) {
			Memory::free_static(keys);
			Memory::free_static(key_to_hash);
			Memory::free_static(hash_to_key);
			Memory::free_static(hashes);
			keys = nullptr;
			key_to_hash = nullptr;
			hash_to_key = nullptr;
			hashes = nullptr;
		}
	}

public:
	/// Number of slots of the table (allocated or, before the first insertion, to be allocated).
	_FORCE_INLINE_ uint32_t get_capacity() const { return hash_table_size_primes[capacity_index]; }
	/// Number of keys.
	_FORCE_INLINE_ uint32_t size() const { return num_elements; }
	/// True when the set has no keys.
	_FORCE_INLINE_ bool is_empty() const { return num_elements == 0; }

	/// Removes every key; the arrays and the capacity are kept.
	void clear() {
		if (keys == nullptr || num_elements == 0) {
			return;
		}
		memset(hashes, EMPTY_HASH, sizeof(uint32_t) * hash_table_size_primes[capacity_index]);
		if constexpr (!std::is_trivially_destructible_v<TKey>) {
			for (uint32_t i = 0; i < num_elements; i++) {
				keys[i].~TKey();
			}
		}
		num_elements = 0;
	}

	/// True when `p_key` is present. Never allocates.
	_FORCE_INLINE_ bool has(const TKey &p_key) const {
		uint32_t pos = 0;
		return _lookup_pos(p_key, pos);
	}

	/// Removes `p_key`; false when absent. The last key moves into its place.
	bool erase(const TKey &p_key) {
		uint32_t key_pos = 0;
		if (!_lookup_pos(p_key, key_pos)) {
			return false;
		}
		const uint32_t capacity = hash_table_size_primes[capacity_index];
		const uint64_t capacity_inv = hash_table_size_primes_inv[capacity_index];
		uint32_t pos = key_to_hash[key_pos];
		uint32_t next_pos = _next_slot(pos, capacity);
		while (hashes[next_pos] != EMPTY_HASH && _get_probe_length(next_pos, hashes[next_pos], capacity, capacity_inv) != 0) {
			const uint32_t kpos = hash_to_key[pos];
			const uint32_t kpos_next = hash_to_key[next_pos];
			std::swap(key_to_hash[kpos], key_to_hash[kpos_next]);
			std::swap(hashes[next_pos], hashes[pos]);
			std::swap(hash_to_key[next_pos], hash_to_key[pos]);
			pos = next_pos;
			next_pos = _next_slot(pos, capacity);
		}
		hashes[pos] = EMPTY_HASH;
		keys[key_pos].~TKey();
		num_elements--;
		if (key_pos < num_elements) {
			// Keep the key array dense: the last key takes the freed position.
			new (&keys[key_pos]) TKey(std::move(keys[num_elements]));
			keys[num_elements].~TKey();
			key_to_hash[key_pos] = key_to_hash[num_elements];
			hash_to_key[key_to_hash[num_elements]] = key_pos;
		}
		return true;
	}

	/// Raises the capacity to the first prime of the ladder not below `p_new_capacity`.
	void reserve(uint32_t p_new_capacity) {
		uint32_t new_index = capacity_index;
		while (hash_table_size_primes[new_index] < p_new_capacity) {
			ERR_FAIL_COND(new_index + 1 == (uint32_t)HASH_TABLE_SIZE_MAX);
			new_index++;
		}
		if (new_index == capacity_index) {
			if (p_new_capacity < num_elements && containers_verbose_output()) {
				WARN_PRINT("reserve() called with a capacity smaller than the current size. This is likely a mistake.");
			}
			return;
		}
		if (keys == nullptr) {
			capacity_index = new_index;
			return;
		}
		_resize_and_rehash(new_index);
	}

	// Iteration ---------------------------------------------------------------

	/// Position in the dense key array; position `size()` (or -1) is the end.
	struct Iterator {
		_FORCE_INLINE_ const TKey &operator*() const { return keys[index]; }
		_FORCE_INLINE_ const TKey *operator->() const { return &keys[index]; }
		_FORCE_INLINE_ Iterator &operator++() {
			index++;
			if (index >= (int32_t)num_keys) {
				index = -1;
				keys = nullptr;
				num_keys = 0;
			}
			return *this;
		}
		_FORCE_INLINE_ Iterator &operator--() {
			index--;
			if (index < 0) {
				index = -1;
				keys = nullptr;
				num_keys = 0;
			}
			return *this;
		}
		_FORCE_INLINE_ bool operator==(const Iterator &p_it) const { return keys == p_it.keys && index == p_it.index; }
		_FORCE_INLINE_ explicit operator bool() const { return keys != nullptr; }
		/// Position of the key in the dense array, -1 for the end.
		_FORCE_INLINE_ int32_t get_index() const { return index; }

		Iterator() = default;
		Iterator(const TKey *p_keys, uint32_t p_num_keys, int32_t p_index) :
				keys(p_keys), num_keys(p_num_keys), index(p_index) {
			if (index < 0 || index >= (int32_t)num_keys) {
				keys = nullptr;
				num_keys = 0;
				index = -1;
			}
		}

	private:
		const TKey *keys = nullptr;
		uint32_t num_keys = 0;
		int32_t index = -1;
	};

	_FORCE_INLINE_ Iterator begin() const { return Iterator(keys, num_elements, 0); }
	_FORCE_INLINE_ Iterator end() const { return Iterator(); }
	_FORCE_INLINE_ Iterator last() const { return Iterator(keys, num_elements, (int32_t)num_elements - 1); }

	/// The key equal to `p_key`, or the end.
	Iterator find(const TKey &p_key) const {
		uint32_t pos = 0;
		return _lookup_pos(p_key, pos) ? Iterator(keys, num_elements, (int32_t)pos) : end();
	}

	/// Erases the key an iterator refers to (the end is ignored).
	void remove(const Iterator &p_iter) {
		if (p_iter) {
			erase(*p_iter);
		}
	}

	/// Inserts `p_key` when absent. The iterator refers to the key, or is the
	/// end when the set is at its largest capacity and cannot take it.
	Iterator insert(const TKey &p_key) {
		const int32_t pos = _insert(p_key);
		return Iterator(keys, num_elements, pos);
	}

	// Construction ----------------------------------------------------------------

	HashSet() = default;
	/// A set whose first insertion allocates room for at least `p_initial_capacity` slots.
	explicit HashSet(uint32_t p_initial_capacity) {
		capacity_index = 0;
		reserve(p_initial_capacity);
	}
	HashSet(std::initializer_list<TKey> p_init) {
		reserve(static_cast<uint32_t>(p_init.size()));
		for (const TKey &key : p_init) {
			insert(key);
		}
	}
	/// Structural copy: same slot layout, same iteration order.
	HashSet(const HashSet &p_other) { _init_from(p_other); }
	HashSet(HashSet &&p_other) noexcept :
			keys(p_other.keys),
			hash_to_key(p_other.hash_to_key),
			key_to_hash(p_other.key_to_hash),
			hashes(p_other.hashes),
			capacity_index(p_other.capacity_index),
			num_elements(p_other.num_elements) {
		p_other.keys = nullptr;
		p_other.hash_to_key = nullptr;
		p_other.key_to_hash = nullptr;
		p_other.hashes = nullptr;
		p_other.capacity_index = MIN_CAPACITY_INDEX;
		p_other.num_elements = 0;
	}

	void operator=(const HashSet &p_other) {
		if (this == &p_other) {
			return;
		}
		clear();
		_free_arrays();
		_init_from(p_other);
	}
	void operator=(HashSet &&p_other) noexcept {
		if (this == &p_other) {
			return;
		}
		this->~HashSet();
		new (this) HashSet(std::move(p_other));
	}

	~HashSet() {
		clear();
		_free_arrays();
	}

	/// True when both sets hold the same keys (order ignored).
	bool operator==(const HashSet &p_other) const {
		if (num_elements != p_other.num_elements) {
			return false;
		}
		for (uint32_t i = 0; i < num_elements; i++) {
			if (!p_other.has(keys[i])) {
				return false;
			}
		}
		return true;
	}
};
