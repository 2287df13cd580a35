#pragma once

// `AHashMap<K, V>`: the array-backed hash map.
//
// The entries are `KeyValue` pairs side by side in one array, in insertion
// order until an erasure moves the last entry into the erased one's place. A
// power-of-two table of 8-byte metadata entries (hash, entry index) maps keys
// to positions, with Robin Hood probing and a mask instead of a modulo. Few
// allocations and fast iteration, but entries move: any growing insertion and
// any erasure invalidates pointers into the map.
//
// Not synchronised: concurrent reads are safe only while nobody modifies the map.

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/pair.h"
#include "core/templates/verbose_output.h"

#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

/// Insertion-ordered hash map over one dense entry array (see the file comment).
template <typename TKey, typename TValue,
		typename Hasher = HashMapHasherDefault,
		typename Comparator = HashMapComparatorDefault>
class AHashMap {
public:
	/// Slots of a new map's first table.
	static constexpr uint32_t INITIAL_CAPACITY = 16;
	static constexpr uint32_t EMPTY_HASH = 0;
	using MapKeyValue = KeyValue<TKey, TValue>;

	/// One slot of the table; all zero when empty.
	struct Metadata {
		uint32_t hash;
		uint32_t element_idx;
	};
	static_assert(sizeof(Metadata) == 8);

private:
	MapKeyValue *elements = nullptr;
	Metadata *map_data = nullptr;
	/// Slot count minus 1, used as the mask.
	uint32_t capacity = INITIAL_CAPACITY - 1;
	uint32_t num_elements = 0;

	_FORCE_INLINE_ static uint32_t _hash(const TKey &p_key) {
		return hash_make_stored(Hasher::hash(p_key));
	}

	/// Entries the table takes before it grows, minus 1: three quarters of the slot count, minus 1.
	_FORCE_INLINE_ static constexpr uint32_t _get_resize_count(uint32_t p_capacity) {
		return p_capacity ^ ((p_capacity + 1) >> 2);
	}

	_FORCE_INLINE_ static uint32_t _get_probe_length(uint32_t p_pos, uint32_t p_hash, uint32_t p_capacity) {
		const uint32_t original_pos = p_hash & p_capacity;
		return (p_pos - original_pos + p_capacity + 1) & p_capacity;
	}

	/// Finds the metadata slot and entry index of `p_key`.
	bool _lookup_idx(const TKey &p_key, uint32_t &r_element_idx, uint32_t &r_meta_idx) const {
		if (elements == nullptr) {
			return false;
		}
		return _lookup_idx_with_hash(p_key, r_element_idx, r_meta_idx, _hash(p_key));
	}

	bool _lookup_idx_with_hash(const TKey &p_key, uint32_t &r_element_idx, uint32_t &r_meta_idx, uint32_t p_hash) const {
		if (elements == nullptr) {
			return false;
		}
		uint32_t meta_idx = p_hash & capacity;
		Metadata metadata = map_data[meta_idx];
		if (metadata.hash == p_hash && Comparator::compare(elements[metadata.element_idx].key, p_key)) {
			r_element_idx = metadata.element_idx;
			r_meta_idx = meta_idx;
			return true;
		}
		if (metadata.hash == EMPTY_HASH) {
			return false;
		}
		meta_idx = (meta_idx + 1) & capacity;
		uint32_t distance = 1;
		while (true) {
			metadata = map_data[meta_idx];
			if (metadata.hash == p_hash && Comparator::compare(elements[metadata.element_idx].key, p_key)) {
				r_element_idx = metadata.element_idx;
				r_meta_idx = meta_idx;
				return true;
			}
			if (metadata.hash == EMPTY_HASH) {
				return false;
			}
			if (distance > _get_probe_length(meta_idx, metadata.hash, capacity)) {
				return false;
			}
			meta_idx = (meta_idx + 1) & capacity;
			distance++;
		}
	}

	/// Robin Hood placement of (hash, entry index).
	void _place_metadata(uint32_t p_hash, uint32_t p_element_idx) {
		uint32_t meta_idx = p_hash & capacity;
		if (map_data[meta_idx].hash == EMPTY_HASH) {
			map_data[meta_idx] = Metadata{ p_hash, p_element_idx };
			return;
		}
		uint32_t distance = 1;
		meta_idx = (meta_idx + 1) & capacity;
		Metadata carried{ p_hash, p_element_idx };
		while (true) {
			if (map_data[meta_idx].hash == EMPTY_HASH) {
				map_data[meta_idx] = carried;
				return;
			}
			const uint32_t existing_probe_len = _get_probe_length(meta_idx, map_data[meta_idx].hash, capacity);
			if (existing_probe_len < distance) {
				std::swap(carried, map_data[meta_idx]);
				distance = existing_probe_len;
			}
			meta_idx = (meta_idx + 1) & capacity;
			distance++;
		}
	}

	/// Moves the first `p_count` entries into a new block of `p_room` entries.
	static MapKeyValue *_relocate_elements(MapKeyValue *p_elements, uint32_t p_count, uint32_t p_room) {
		if constexpr (std::is_trivially_copyable_v<TKey> && std::is_trivially_copyable_v<TValue>) {
			return static_cast<MapKeyValue *>(Memory::realloc_static(p_elements, sizeof(MapKeyValue) * p_room));
		} else {
			MapKeyValue *new_elements = static_cast<MapKeyValue *>(Memory::alloc_static(sizeof(MapKeyValue) * p_room));
			for (uint32_t i = 0; i < p_count; i++) {
				new (&new_elements[i]) MapKeyValue(std::move(p_elements[i]));
				p_elements[i].~MapKeyValue();
			}
			Memory::free_static(p_elements);
			return new_elements;
		}
	}

	void _resize_and_rehash(uint32_t p_new_capacity) {
		const uint32_t real_old_capacity = capacity + 1;
		// The slot count is a power of two, at least 4.
		const uint32_t real_capacity = next_power_of_2(p_new_capacity > 4 ? p_new_capacity : 4);
		capacity = real_capacity - 1;

		Metadata *old_map_data = map_data;
		map_data = static_cast<Metadata *>(Memory::alloc_static_zeroed(sizeof(Metadata) * real_capacity));
		elements = _relocate_elements(elements, num_elements, _get_resize_count(capacity) + 1);

		if (num_elements != 0) {
			// Re-place the metadata only: keys are neither hashed nor compared again.
			for (uint32_t i = 0; i < real_old_capacity; i++) {
				const Metadata m = old_map_data[i];
				if (m.hash != EMPTY_HASH) {
					_place_metadata(m.hash, m.element_idx);
				}
			}
		}
		Memory::free_static(old_map_data);
	}

	/// Appends a new entry; its position in the entry array.
	uint32_t _insert_element(const TKey &p_key, const TValue &p_value, uint32_t p_hash) {
		if (unlikely(elements == nullptr)) {
			// First insertion: the arrays appear only now.
			map_data = static_cast<Metadata *>(Memory::alloc_static_zeroed(sizeof(Metadata) * (capacity + 1)));
			elements = static_cast<MapKeyValue *>(Memory::alloc_static(sizeof(MapKeyValue) * (_get_resize_count(capacity) + 1)));
		}
		if (unlikely(num_elements > _get_resize_count(capacity))) {
			_resize_and_rehash((capacity + 1) * 2);
		}
		MapKeyValue *slot = elements + num_elements;
		new (slot) MapKeyValue(p_key, p_value);
		_place_metadata(p_hash, num_elements);
		num_elements++;
		return num_elements - 1;
	}

	void _init_from(const AHashMap &p_other) {
		capacity = p_other.capacity;
		num_elements = p_other.num_elements;
		if (p_other.num_elements == 0) {
			return;
		}
		map_data = static_cast<Metadata *>(Memory::alloc_static(sizeof(Metadata) * (capacity + 1)));
		elements = static_cast<MapKeyValue *>(Memory::alloc_static(sizeof(MapKeyValue) * (_get_resize_count(capacity) + 1)));
		memcpy(map_data, p_other.map_data, sizeof(Metadata) * (capacity + 1));
		for (uint32_t i = 0; i < num_elements; i++) {
			new (&elements[i]) MapKeyValue(p_other.elements[i]);
		}
	}

	void _free_arrays() {
		if (elements != nullptr) {
			Memory::free_static(elements);
			Memory::free_static(map_data);
			elements = nullptr;
			map_data = nullptr;
		}
	}

public:
	/// Number of slots of the table.
	_FORCE_INLINE_ uint32_t get_capacity() const { return capacity + 1; }
	/// Number of entries.
	_FORCE_INLINE_ uint32_t size() const { return num_elements; }
	/// True when the map has no entries.
	_FORCE_INLINE_ bool is_empty() const { return num_elements == 0; }

	/// Removes every entry; both arrays are kept.
	void clear() {
		if (elements == nullptr || num_elements == 0) {
			return;
		}
		memset(static_cast<void *>(map_data), EMPTY_HASH, sizeof(Metadata) * (capacity + 1));
		if constexpr (!(std::is_trivially_destructible_v<TKey> && std::is_trivially_destructible_v<TValue>)) {
			for (uint32_t i = 0; i < num_elements; i++) {
				elements[i].~MapKeyValue();
			}
		}
		num_elements = 0;
	}

	/// Value of a key that must be present; a missing key is fatal.
	TValue &get(const TKey &p_key) {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		const bool exists = _lookup_idx(p_key, element_idx, meta_idx);
		CRASH_COND_MSG(!exists, "AHashMap key not found.");
		return elements[element_idx].value;
	}
	const TValue &get(const TKey &p_key) const {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		const bool exists = _lookup_idx(p_key, element_idx, meta_idx);
		CRASH_COND_MSG(!exists, "AHashMap key not found.");
		return elements[element_idx].value;
	}

	/// Pointer to the value of `p_key`, or null. Never allocates.
	const TValue *getptr(const TKey &p_key) const {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		if (_lookup_idx(p_key, element_idx, meta_idx)) {
			return &elements[element_idx].value;
		}
		return nullptr;
	}
	TValue *getptr(const TKey &p_key) {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		if (_lookup_idx(p_key, element_idx, meta_idx)) {
			return &elements[element_idx].value;
		}
		return nullptr;
	}

	/// True when `p_key` is present. Never allocates.
	_FORCE_INLINE_ bool has(const TKey &p_key) const {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		return _lookup_idx(p_key, element_idx, meta_idx);
	}

	/// Removes `p_key`; false when absent. The last entry moves into its place.
	bool erase(const TKey &p_key) {
		uint32_t meta_idx = 0;
		uint32_t element_idx = 0;
		if (!_lookup_idx(p_key, element_idx, meta_idx)) {
			return false;
		}
		uint32_t next_meta_idx = (meta_idx + 1) & capacity;
		while (map_data[next_meta_idx].hash != EMPTY_HASH && _get_probe_length(next_meta_idx, map_data[next_meta_idx].hash, capacity) != 0) {
			std::swap(map_data[next_meta_idx], map_data[meta_idx]);
			meta_idx = next_meta_idx;
			next_meta_idx = (next_meta_idx + 1) & capacity;
		}
		map_data[meta_idx] = Metadata{ EMPTY_HASH, 0 };
		elements[element_idx].~MapKeyValue();
		num_elements--;

		if (element_idx < num_elements) {
			// Keep the entry array dense: the last entry takes the freed position.
			new (&elements[element_idx]) MapKeyValue(std::move(elements[num_elements]));
			elements[num_elements].~MapKeyValue();
			uint32_t moved_element_idx = 0;
			uint32_t moved_meta_idx = 0;
			_lookup_idx(elements[element_idx].key, moved_element_idx, moved_meta_idx);
			map_data[moved_meta_idx].element_idx = element_idx;
		}
		return true;
	}

	/// Makes room for `p_new_capacity` slots (a power of two, at least 4).
	/// Before the first insertion the first table's size is simply recorded.
	void reserve(uint32_t p_new_capacity) {
		const uint32_t new_capacity = next_power_of_2(p_new_capacity > 4 ? p_new_capacity : 4) - 1;
		if (elements == nullptr) {
			capacity = new_capacity;
			return;
		}
		if (capacity + 1 < p_new_capacity) {
			_resize_and_rehash(new_capacity + 1);
		} else if (p_new_capacity < num_elements && containers_verbose_output()) {
			WARN_PRINT("reserve() called with a capacity smaller than the current size. This is likely a mistake.");
		}
	}

	// Iteration ---------------------------------------------------------------

	/// Pointer into the entry array with its bounds; null past either end.
	struct Iterator {
		_FORCE_INLINE_ MapKeyValue &operator*() const { return *pair; }
		_FORCE_INLINE_ MapKeyValue *operator->() const { return pair; }
		_FORCE_INLINE_ Iterator &operator++() {
			pair++;
			if (pair >= end_pair) {
				pair = nullptr;
			}
			return *this;
		}
		_FORCE_INLINE_ Iterator &operator--() {
			if (pair == begin_pair) {
				pair = nullptr;
			} else {
				pair--;
			}
			return *this;
		}
		_FORCE_INLINE_ bool operator==(const Iterator &p_it) const { return pair == p_it.pair; }
		_FORCE_INLINE_ explicit operator bool() const { return pair != nullptr; }

		Iterator() = default;
		Iterator(MapKeyValue *p_pair, MapKeyValue *p_begin, MapKeyValue *p_end) :
				pair(p_pair), begin_pair(p_begin), end_pair(p_end) {}

	private:
		MapKeyValue *pair = nullptr;
		MapKeyValue *begin_pair = nullptr;
		MapKeyValue *end_pair = nullptr;
	};

	/// Read-only form of `Iterator`.
	struct ConstIterator {
		_FORCE_INLINE_ const MapKeyValue &operator*() const { return *it; }
		_FORCE_INLINE_ const MapKeyValue *operator->() const { return &*it; }
		_FORCE_INLINE_ ConstIterator &operator++() {
			++it;
			return *this;
		}
		_FORCE_INLINE_ ConstIterator &operator--() {
			--it;
			return *this;
		}
		_FORCE_INLINE_ bool operator==(const ConstIterator &p_it) const { return it == p_it.it; }
		_FORCE_INLINE_ explicit operator bool() const { return bool(it); }

		ConstIterator() = default;
		explicit ConstIterator(const Iterator &p_it) :
				it(p_it) {}

	private:
		Iterator it;
	};

	_FORCE_INLINE_ Iterator begin() { return Iterator(num_elements ? elements : nullptr, elements, elements + num_elements); }
	_FORCE_INLINE_ Iterator end() { return Iterator(); }
	_FORCE_INLINE_ Iterator last() {
		return num_elements ? Iterator(elements + num_elements - 1, elements, elements + num_elements) : Iterator();
	}
	_FORCE_INLINE_ ConstIterator begin() const { return ConstIterator(const_cast<AHashMap *>(this)->begin()); }
	_FORCE_INLINE_ ConstIterator end() const { return ConstIterator(); }
	_FORCE_INLINE_ ConstIterator last() const { return ConstIterator(const_cast<AHashMap *>(this)->last()); }

	/// The entry of `p_key`, or the end.
	Iterator find(const TKey &p_key) {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		if (_lookup_idx(p_key, element_idx, meta_idx)) {
			return Iterator(elements + element_idx, elements, elements + num_elements);
		}
		return end();
	}
	ConstIterator find(const TKey &p_key) const {
		return ConstIterator(const_cast<AHashMap *>(this)->find(p_key));
	}

	/// The entry at position `p_index` of the entry array; an index at or past the size is fatal.
	MapKeyValue &get_by_index(uint32_t p_index) {
		CRASH_BAD_UNSIGNED_INDEX(p_index, num_elements);
		return elements[p_index];
	}
	const MapKeyValue &get_by_index(uint32_t p_index) const {
		CRASH_BAD_UNSIGNED_INDEX(p_index, num_elements);
		return elements[p_index];
	}

	/// Direct access to the dense entry array (`size()` entries).
	MapKeyValue *get_elements_ptr() { return elements; }

	// Modification --------------------------------------------------------------

	/// The value of `p_key`, inserting it with a default value first when absent.
	TValue &operator[](const TKey &p_key) {
		const uint32_t hash = _hash(p_key);
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		if (_lookup_idx_with_hash(p_key, element_idx, meta_idx, hash)) {
			return elements[element_idx].value;
		}
		const uint32_t new_idx = _insert_element(p_key, TValue(), hash);
		return (elements + new_idx)->value;
	}

	/// Read-only access to the value of a key that must be present; a missing key is fatal.
	const TValue &operator[](const TKey &p_key) const {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		const bool exists = _lookup_idx(p_key, element_idx, meta_idx);
		CRASH_COND(!exists);
		return elements[element_idx].value;
	}

	/// Appends (`p_key`, `p_value`), or assigns `p_value` in place when the key is present.
	Iterator insert(const TKey &p_key, const TValue &p_value) {
		const uint32_t hash = _hash(p_key);
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		if (_lookup_idx_with_hash(p_key, element_idx, meta_idx, hash)) {
			elements[element_idx].value = p_value;
		} else {
			element_idx = _insert_element(p_key, p_value, hash);
		}
		return Iterator(elements + element_idx, elements, elements + num_elements);
	}

	/// Appends an entry known to be absent, skipping the lookup (the caller guarantees it).
	void insert_new(const TKey &p_key, const TValue &p_value) {
		DEV_ASSERT(!has(p_key));
		_insert_element(p_key, p_value, _hash(p_key));
	}

	// Construction ----------------------------------------------------------------

	AHashMap() = default;
	/// A map whose first table has room for `p_initial_capacity` slots.
	explicit AHashMap(uint32_t p_initial_capacity) { reserve(p_initial_capacity); }
	AHashMap(std::initializer_list<KeyValue<TKey, TValue>> p_init) {
		reserve(static_cast<uint32_t>(p_init.size()));
		for (const KeyValue<TKey, TValue> &kv : p_init) {
			insert(kv.key, kv.value);
		}
	}
	/// Structural copy: same table layout and entry order.
	AHashMap(const AHashMap &p_other) { _init_from(p_other); }
	AHashMap(AHashMap &&p_other) noexcept :
			elements(p_other.elements),
			map_data(p_other.map_data),
			capacity(p_other.capacity),
			num_elements(p_other.num_elements) {
		p_other.elements = nullptr;
		p_other.map_data = nullptr;
		p_other.capacity = INITIAL_CAPACITY - 1;
		p_other.num_elements = 0;
	}

	void operator=(const AHashMap &p_other) {
		if (this == &p_other) {
			return;
		}
		clear();
		_free_arrays();
		_init_from(p_other);
	}
	void operator=(AHashMap &&p_other) noexcept {
		if (this == &p_other) {
			return;
		}
		this->~AHashMap();
		new (this) AHashMap(std::move(p_other));
	}

	~AHashMap() {
		clear();
		_free_arrays();
	}
};
