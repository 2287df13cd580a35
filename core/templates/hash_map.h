#pragma once

// `HashMap<K, V>`: the engine's general associative container.
//
// Open addressing with Robin Hood probing over the prime capacity ladder of
// `hash_prime_table.h`. The slot table holds only a 32-bit hash and an element
// pointer per slot; every entry is its own heap element, threaded on a list in
// insertion order (the iteration order). Elements never move while they are
// in the map, so pointers to keys and values stay valid until that entry is
// erased or the map is cleared or destroyed.
//
// Not synchronised: concurrent reads are safe only while nobody modifies the map.

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/default_typed_allocator.h"
#include "core/templates/hash_prime_table.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/pair.h"
#include "core/os/process_diagnostics.h"

#include <cstring>
#include <initializer_list>
#include <new>
#include <utility>

/// One entry of a `HashMap`: the insertion-order links and the key/value pair.
template <typename TKey, typename TValue>
struct HashMapElement {
	HashMapElement *next = nullptr;
	HashMapElement *prev = nullptr;
	KeyValue<TKey, TValue> data;

	HashMapElement() = default;
	HashMapElement(const TKey &p_key, const TValue &p_value) :
			data(p_key, p_value) {}
	/// Takes the key and the value (for `HashMap::insert_moved`).
	HashMapElement(TKey &&p_key, TValue &&p_value) :
			data(std::move(p_key), std::move(p_value)) {}
};

/// Hash of 0 marks an empty slot in the slot tables of `HashMap` and `HashSet`.
static constexpr uint32_t HASH_MAP_EMPTY_HASH = 0;
/// Capacity index of a new table (23 slots) and the least index a growth produces.
static constexpr uint32_t HASH_MAP_MIN_CAPACITY_INDEX = 2;
/// A table grows before an insertion would pass this fraction of its slots.
static constexpr float HASH_MAP_MAX_OCCUPANCY = 0.75f;

/// Insertion-ordered hash map with stable element addresses (see the file comment).
template <typename TKey, typename TValue,
		typename Hasher = HashMapHasherDefault,
		typename Comparator = HashMapComparatorDefault,
		typename Allocator = DefaultTypedAllocator<HashMapElement<TKey, TValue>>>
class HashMap {
public:
	using Element = HashMapElement<TKey, TValue>;

	static constexpr uint32_t MIN_CAPACITY_INDEX = HASH_MAP_MIN_CAPACITY_INDEX;
	static constexpr float MAX_OCCUPANCY = HASH_MAP_MAX_OCCUPANCY;
	static constexpr uint32_t EMPTY_HASH = HASH_MAP_EMPTY_HASH;

private:
	Allocator element_alloc;
	Element **elements = nullptr;
	uint32_t *hashes = nullptr;
	Element *head_element = nullptr;
	Element *tail_element = nullptr;
	uint32_t capacity_index = MIN_CAPACITY_INDEX;
	uint32_t num_elements = 0;

	_FORCE_INLINE_ static uint32_t _hash(const TKey &p_key) {
		return hash_make_stored(Hasher::hash(p_key));
	}

	_FORCE_INLINE_ static uint32_t _get_probe_length(uint32_t p_pos, uint32_t p_hash, uint32_t p_capacity, uint64_t p_capacity_inv) {
		const uint32_t original_pos = fastmod(p_hash, p_capacity_inv, p_capacity);
		uint32_t distance = p_pos - original_pos;
		if (p_pos < original_pos) {
			distance += p_capacity; // The subtraction wrapped around the end of the table.
		}
		return distance;
	}

	_FORCE_INLINE_ static uint32_t _next_slot(uint32_t p_pos, uint32_t p_capacity) {
		return p_pos + 1 == p_capacity ? 0 : p_pos + 1;
	}

	_FORCE_INLINE_ bool _lookup_pos_unchecked(const TKey &p_key, uint32_t p_hash, uint32_t &r_pos) const {
		const uint32_t capacity = hash_table_size_primes[capacity_index];
		const uint64_t capacity_inv = hash_table_size_primes_inv[capacity_index];
		uint32_t pos = fastmod(p_hash, capacity_inv, capacity);
		// Fetch the home slot's element pointer alongside its hash: both are needed on a hit.
		__builtin_prefetch(&elements[pos]);
		uint32_t distance = 0;
		while (true) {
			const uint32_t stored_hash = hashes[pos];
			// A matching hash is tested first: such an occupant shares the key's home slot,
			// so it is never empty and never closer to home than the walk, and the two
			// exits below would not have fired for it.
			if (stored_hash == p_hash && Comparator::compare(elements[pos]->data.key, p_key)) {
				r_pos = pos;
				return true;
			}
			if (stored_hash == EMPTY_HASH) {
				return false;
			}
			if (distance > _get_probe_length(pos, stored_hash, capacity, capacity_inv)) {
				return false; // Robin Hood order: the key would have been met already.
			}
			pos = _next_slot(pos, capacity);
			distance++;
		}
	}

	_FORCE_INLINE_ bool _lookup_pos(const TKey &p_key, uint32_t &r_pos) const {
		if (elements == nullptr || num_elements == 0) {
			return false;
		}
		return _lookup_pos_unchecked(p_key, _hash(p_key), r_pos);
	}

	void _insert_with_hash(uint32_t p_hash, Element *p_value) {
		const uint32_t capacity = hash_table_size_primes[capacity_index];
		const uint64_t capacity_inv = hash_table_size_primes_inv[capacity_index];
		uint32_t hash = p_hash;
		Element *value = p_value;
		uint32_t distance = 0;
		uint32_t pos = fastmod(hash, capacity_inv, capacity);
		while (hashes[pos] != EMPTY_HASH) {
			const uint32_t existing_probe_len = _get_probe_length(pos, hashes[pos], capacity, capacity_inv);
			if (existing_probe_len < distance) {
				std::swap(hash, hashes[pos]);
				std::swap(value, elements[pos]);
				distance = existing_probe_len;
			}
			pos = _next_slot(pos, capacity);
			distance++;
		}
		hashes[pos] = hash;
		elements[pos] = value;
		num_elements++;
	}

	void _allocate_arrays(uint32_t p_capacity, Element **&r_elements, uint32_t *&r_hashes) {
		r_elements = static_cast<Element **>(Memory::alloc_static_zeroed(sizeof(Element *) * p_capacity));
		r_hashes = static_cast<uint32_t *>(Memory::alloc_static_zeroed(sizeof(uint32_t) * p_capacity));
	}

	void _resize_and_rehash(uint32_t p_new_capacity_index) {
		const uint32_t old_capacity = hash_table_size_primes[capacity_index];
		capacity_index = p_new_capacity_index > MIN_CAPACITY_INDEX ? p_new_capacity_index : MIN_CAPACITY_INDEX;

		Element **old_elements = elements;
		uint32_t *old_hashes = hashes;
		num_elements = 0;
		_allocate_arrays(hash_table_size_primes[capacity_index], elements, hashes);

		if (old_elements == nullptr) {
			return;
		}
		// Move (hash, element) pairs only: keys are neither hashed nor compared again.
		for (uint32_t i = 0; i < old_capacity; i++) {
			if (old_hashes[i] == EMPTY_HASH) {
				continue;
			}
			_insert_with_hash(old_hashes[i], old_elements[i]);
		}
		Memory::free_static(old_elements);
		Memory::free_static(old_hashes);
	}

	/// Unlinks the slot at `p_pos` from the table by shifting the following run back.
	void _remove_slot(uint32_t p_pos) {
		const uint32_t capacity = hash_table_size_primes[capacity_index];
		const uint64_t capacity_inv = hash_table_size_primes_inv[capacity_index];
		uint32_t pos = p_pos;
		uint32_t next_pos = _next_slot(pos, capacity);
		while (hashes[next_pos] != EMPTY_HASH && _get_probe_length(next_pos, hashes[next_pos], capacity, capacity_inv) != 0) {
			std::swap(hashes[next_pos], hashes[pos]);
			std::swap(elements[next_pos], elements[pos]);
			pos = next_pos;
			next_pos = _next_slot(pos, capacity);
		}
		hashes[pos] = EMPTY_HASH;
		elements[pos] = nullptr;
		num_elements--;
	}

	Element *_insert(const TKey &p_key, const TValue &p_value, bool p_front_insert = false) {
		if (elements == nullptr) {
			// First insertion: the arrays appear only now.
			_allocate_arrays(hash_table_size_primes[capacity_index], elements, hashes);
		}

		const uint32_t hash = _hash(p_key);
		uint32_t pos = 0;
		if (num_elements > 0 && _lookup_pos_unchecked(p_key, hash, pos)) {
			elements[pos]->data.value = p_value;
			return elements[pos];
		}

		if (float(num_elements + 1) > MAX_OCCUPANCY * float(hash_table_size_primes[capacity_index])) {
			ERR_FAIL_COND_V_MSG(capacity_index + 1 == HASH_TABLE_SIZE_MAX, nullptr, "Hash table maximum capacity reached, aborting insertion.");
			_resize_and_rehash(capacity_index + 1);
		}

		Element *elem = element_alloc.new_allocation(p_key, p_value);
		_link_element(elem, p_front_insert);
		_insert_with_hash(hash, elem);
		return elem;
	}

	/// Puts a new element at the front or the back of the insertion order.
	void _link_element(Element *p_elem, bool p_front) {
		if (tail_element == nullptr) {
			head_element = p_elem;
			tail_element = p_elem;
		} else if (p_front) {
			head_element->prev = p_elem;
			p_elem->next = head_element;
			head_element = p_elem;
		} else {
			tail_element->next = p_elem;
			p_elem->prev = tail_element;
			tail_element = p_elem;
		}
	}

	void _init_from(const HashMap &p_other) {
		reserve(hash_table_size_primes[p_other.capacity_index]);
		if (p_other.elements == nullptr) {
			return;
		}
		for (const Element *e = p_other.head_element; e != nullptr; e = e->next) {
			_insert(e->data.key, e->data.value);
		}
	}

public:
	/// Number of slots of the table (allocated or, before the first insertion, to be allocated).
	_FORCE_INLINE_ uint32_t get_capacity() const { return hash_table_size_primes[capacity_index]; }
	/// Number of entries.
	_FORCE_INLINE_ uint32_t size() const { return num_elements; }
	/// True when the map has no entries.
	_FORCE_INLINE_ bool is_empty() const { return num_elements == 0; }

	/// Removes every entry; the slot arrays and the capacity are kept.
	void clear() {
		if (elements == nullptr || num_elements == 0) {
			return;
		}
		const uint32_t capacity = hash_table_size_primes[capacity_index];
		for (uint32_t i = 0; i < capacity; i++) {
			if (hashes[i] == EMPTY_HASH) {
				continue;
			}
			hashes[i] = EMPTY_HASH;
			element_alloc.delete_allocation(elements[i]);
			elements[i] = nullptr;
		}
		tail_element = nullptr;
		head_element = nullptr;
		num_elements = 0;
	}

	/// The value of a key that must be present; a missing key is fatal.
	TValue &get(const TKey &p_key) {
		uint32_t pos = 0;
		const bool exists = _lookup_pos(p_key, pos);
		CRASH_COND_MSG(!exists, "HashMap key not found.");
		return elements[pos]->data.value;
	}
	/// Read-only form of `get`.
	const TValue &get(const TKey &p_key) const {
		uint32_t pos = 0;
		const bool exists = _lookup_pos(p_key, pos);
		CRASH_COND_MSG(!exists, "HashMap key not found.");
		return elements[pos]->data.value;
	}

	/// Pointer to the value of `p_key`, or null when absent. Never allocates.
	const TValue *getptr(const TKey &p_key) const {
		uint32_t pos = 0;
		if (_lookup_pos(p_key, pos)) {
			return &elements[pos]->data.value;
		}
		return nullptr;
	}
	/// Writable form of `getptr`.
	TValue *getptr(const TKey &p_key) {
		uint32_t pos = 0;
		if (_lookup_pos(p_key, pos)) {
			return &elements[pos]->data.value;
		}
		return nullptr;
	}

	/// True when `p_key` is present. Never allocates.
	_FORCE_INLINE_ bool has(const TKey &p_key) const {
		uint32_t pos = 0;
		return _lookup_pos(p_key, pos);
	}

	/// Removes `p_key`; false when it is absent.
	bool erase(const TKey &p_key) {
		uint32_t pos = 0;
		if (!_lookup_pos(p_key, pos)) {
			return false;
		}
		Element *elem = elements[pos];
		_remove_slot(pos);

		if (elem == head_element) {
			head_element = elem->next;
		}
		if (elem == tail_element) {
			tail_element = elem->prev;
		}
		if (elem->prev != nullptr) {
			elem->prev->next = elem->next;
		}
		if (elem->next != nullptr) {
			elem->next->prev = elem->prev;
		}
		element_alloc.delete_allocation(elem);
		return true;
	}

	/// Gives the entry of `p_old_key` the key `p_new_key`, keeping its element,
	/// value and place in iteration order. Refused (false) when the map is empty,
	/// `p_new_key` is already present or `p_old_key` is absent.
	bool replace_key(const TKey &p_old_key, const TKey &p_new_key) {
		ERR_FAIL_COND_V(elements == nullptr || num_elements == 0, false);
		const uint32_t new_hash = _hash(p_new_key);
		uint32_t pos = 0;
		ERR_FAIL_COND_V(_lookup_pos_unchecked(p_new_key, new_hash, pos), false);
		ERR_FAIL_COND_V(!_lookup_pos(p_old_key, pos), false);
		Element *element = elements[pos];
		_remove_slot(pos);

		// The key is const while stored; rebuild the pair in place with the new key.
		TValue value = std::move(element->data.value);
		element->data.~KeyValue<TKey, TValue>();
		new (&element->data) KeyValue<TKey, TValue>(p_new_key, std::move(value));

		_insert_with_hash(new_hash, element);
		return true;
	}

	/// Raises the capacity to the first prime of the ladder not below `p_new_capacity`.
	/// Before the first insertion only the capacity to allocate is recorded.
	void reserve(uint32_t p_new_capacity) {
		uint32_t new_index = capacity_index;
		while (hash_table_size_primes[new_index] < p_new_capacity) {
			ERR_FAIL_COND(new_index + 1 == (uint32_t)HASH_TABLE_SIZE_MAX);
			new_index++;
		}
		if (new_index == capacity_index) {
			if (p_new_capacity < num_elements && is_verbose_output()) {
				WARN_PRINT("reserve() called with a capacity smaller than the current size. This is likely a mistake.");
			}
			return;
		}
		if (elements == nullptr) {
			capacity_index = new_index;
			return;
		}
		_resize_and_rehash(new_index);
	}

	// Iteration ---------------------------------------------------------------

	/// Walks the entries in insertion order; a null element is the end.
	struct Iterator {
		_FORCE_INLINE_ KeyValue<TKey, TValue> &operator*() const { return E->data; }
		_FORCE_INLINE_ KeyValue<TKey, TValue> *operator->() const { return &E->data; }
		_FORCE_INLINE_ Iterator &operator++() {
			if (E != nullptr) {
				E = E->next;
			}
			return *this;
		}
		_FORCE_INLINE_ Iterator &operator--() {
			if (E != nullptr) {
				E = E->prev;
			}
			return *this;
		}
		_FORCE_INLINE_ bool operator==(const Iterator &p_it) const { return E == p_it.E; }
		_FORCE_INLINE_ explicit operator bool() const { return E != nullptr; }

		Iterator() = default;
		explicit Iterator(Element *p_E) :
				E(p_E) {}

	private:
		Element *E = nullptr;
	};

	/// Read-only form of `Iterator`.
	struct ConstIterator {
		_FORCE_INLINE_ const KeyValue<TKey, TValue> &operator*() const { return E->data; }
		_FORCE_INLINE_ const KeyValue<TKey, TValue> *operator->() const { return &E->data; }
		_FORCE_INLINE_ ConstIterator &operator++() {
			if (E != nullptr) {
				E = E->next;
			}
			return *this;
		}
		_FORCE_INLINE_ ConstIterator &operator--() {
			if (E != nullptr) {
				E = E->prev;
			}
			return *this;
		}
		_FORCE_INLINE_ bool operator==(const ConstIterator &p_it) const { return E == p_it.E; }
		_FORCE_INLINE_ explicit operator bool() const { return E != nullptr; }

		ConstIterator() = default;
		explicit ConstIterator(const Element *p_E) :
				E(p_E) {}

	private:
		const Element *E = nullptr;
	};

	_FORCE_INLINE_ Iterator begin() { return Iterator(head_element); }
	_FORCE_INLINE_ Iterator end() { return Iterator(nullptr); }
	/// The most recently inserted entry (the end when empty).
	_FORCE_INLINE_ Iterator last() { return Iterator(tail_element); }
	_FORCE_INLINE_ ConstIterator begin() const { return ConstIterator(head_element); }
	_FORCE_INLINE_ ConstIterator end() const { return ConstIterator(nullptr); }
	_FORCE_INLINE_ ConstIterator last() const { return ConstIterator(tail_element); }

	/// The entry of `p_key`, or the end.
	Iterator find(const TKey &p_key) {
		uint32_t pos = 0;
		return _lookup_pos(p_key, pos) ? Iterator(elements[pos]) : end();
	}
	ConstIterator find(const TKey &p_key) const {
		uint32_t pos = 0;
		return _lookup_pos(p_key, pos) ? ConstIterator(elements[pos]) : end();
	}

	/// Erases the entry an iterator refers to (the end is ignored).
	void remove(const Iterator &p_iter) {
		if (p_iter) {
			erase(p_iter->key);
		}
	}

	// Modification --------------------------------------------------------------

	/// The value of `p_key`, inserting it with a default value first when absent.
	/// The insertion can only be refused at the largest capacity, which is fatal
	/// here since there would be no value to refer to.
	TValue &operator[](const TKey &p_key) {
		uint32_t pos = 0;
		if (_lookup_pos(p_key, pos)) {
			return elements[pos]->data.value;
		}
		Element *e = _insert(p_key, TValue());
		CRASH_COND_MSG(e == nullptr, "Hash table maximum capacity reached, aborting insertion.");
		return e->data.value;
	}

	/// Read-only access to the value of a key that must be present; a missing key is fatal.
	const TValue &operator[](const TKey &p_key) const {
		uint32_t pos = 0;
		const bool exists = _lookup_pos(p_key, pos);
		CRASH_COND(!exists);
		return elements[pos]->data.value;
	}

	/// Inserts `p_key` with `p_value` at the tail, or assigns `p_value` to an
	/// existing key in place (its position is kept). The end iterator when the
	/// table is at its largest capacity and cannot take the entry.
	Iterator insert(const TKey &p_key, const TValue &p_value, bool p_front_insert = false) {
		return Iterator(_insert(p_key, p_value, p_front_insert));
	}

	/// As `insert` at the tail, but takes the key and the value instead of
	/// copying them: bulk readers that own what they decoded save a copy
	/// (and, for counted keys, two reference-count updates) per entry. The
	/// caller's key and value are left in a moved-from state, except when the
	/// key exists (only the value is taken) or the table cannot grow (nothing
	/// is taken).
	Iterator insert_moved(TKey &&p_key, TValue &&p_value) {
		if (elements == nullptr) {
			_allocate_arrays(hash_table_size_primes[capacity_index], elements, hashes);
		}
		const uint32_t hash = _hash(p_key);
		uint32_t pos = 0;
		if (num_elements > 0 && _lookup_pos_unchecked(p_key, hash, pos)) {
			elements[pos]->data.value = std::move(p_value);
			return Iterator(elements[pos]);
		}
		if (float(num_elements + 1) > MAX_OCCUPANCY * float(hash_table_size_primes[capacity_index])) {
			ERR_FAIL_COND_V_MSG(capacity_index + 1 == HASH_TABLE_SIZE_MAX, end(), "Hash table maximum capacity reached, aborting insertion.");
			_resize_and_rehash(capacity_index + 1);
		}
		Element *elem = element_alloc.new_allocation(std::move(p_key), std::move(p_value));
		_link_element(elem, false);
		_insert_with_hash(hash, elem);
		return Iterator(elem);
	}

	/// Hands the insertion-order list's first and last elements to
	/// `p_reorder(Element *&first, Element *&last)`, which may relink the
	/// elements among themselves (their `next`/`prev` links only, the same
	/// elements, first's `prev` and last's `next` null) and stores the new
	/// ends. The slot tables are untouched, so lookups are unaffected.
	template <typename Reorder>
	void reorder_elements(Reorder &&p_reorder) {
		p_reorder(head_element, tail_element);
	}

	// Construction ----------------------------------------------------------------

	HashMap() = default;
	/// A map whose first insertion allocates room for at least `p_initial_capacity` slots.
	explicit HashMap(uint32_t p_initial_capacity) {
		capacity_index = 0;
		reserve(p_initial_capacity);
	}
	HashMap(std::initializer_list<KeyValue<TKey, TValue>> p_init) {
		reserve(static_cast<uint32_t>(p_init.size()));
		for (const KeyValue<TKey, TValue> &kv : p_init) {
			insert(kv.key, kv.value);
		}
	}
	/// Copies the entries in the source's iteration order into a slot layout of its own.
	HashMap(const HashMap &p_other) {
		capacity_index = 0;
		_init_from(p_other);
	}
	HashMap(HashMap &&p_other) noexcept :
			elements(p_other.elements),
			hashes(p_other.hashes),
			head_element(p_other.head_element),
			tail_element(p_other.tail_element),
			capacity_index(p_other.capacity_index),
			num_elements(p_other.num_elements) {
		p_other.elements = nullptr;
		p_other.hashes = nullptr;
		p_other.head_element = nullptr;
		p_other.tail_element = nullptr;
		p_other.capacity_index = MIN_CAPACITY_INDEX;
		p_other.num_elements = 0;
	}

	void operator=(const HashMap &p_other) {
		if (this == &p_other) {
			return;
		}
		if (num_elements != 0) {
			clear();
		}
		_init_from(p_other);
	}
	void operator=(HashMap &&p_other) noexcept {
		if (this == &p_other) {
			return;
		}
		this->~HashMap();
		new (this) HashMap(std::move(p_other));
	}

	~HashMap() {
		clear();
		if (elements != nullptr) {
			Memory::free_static(elements);
			Memory::free_static(hashes);
		}
	}

	/// True when both maps hold equal values for the same set of keys (order ignored).
	bool operator==(const HashMap &p_other) const
		requires requires(const TValue &a, const TValue &b) { { a == b } -> std::convertible_to<bool>; }
	{
		if (num_elements != p_other.num_elements) {
			return false;
		}
		for (const Element *e = head_element; e != nullptr; e = e->next) {
			const TValue *other_value = p_other.getptr(e->data.key);
			if (other_value == nullptr || !(*other_value == e->data.value)) {
				return false;
			}
		}
		return true;
	}
};
