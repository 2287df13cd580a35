#pragma once

// Two-value records: `Pair` (both fields writable) and `KeyValue` (the entry
// of the maps, with a key that cannot change while stored).

#include "core/templates/hashfuncs.h"

#include <utility>

/// A plain pair of values.
template <typename F, typename S>
struct Pair {
	F first{};
	S second{};

	Pair() = default;
	Pair(const F &p_first, const S &p_second) :
			first(p_first), second(p_second) {}

	bool operator==(const Pair &p_other) const = default;
};

/// Orders pairs by `first`, then `second` (a strict "less than").
template <typename F, typename S>
struct PairSort {
	bool operator()(const Pair<F, S> &p_a, const Pair<F, S> &p_b) const {
		if (p_a.first != p_b.first) {
			return p_a.first < p_b.first;
		}
		return p_a.second < p_b.second;
	}
};

/// Hasher of pairs: the default hash of each field mixed with MurmurHash3 block steps.
template <typename F, typename S>
struct PairHash {
	static uint32_t hash(const Pair<F, S> &p_pair) {
		const uint32_t h = hash_murmur3_one_32(HashMapHasherDefault::hash(p_pair.first));
		return hash_fmix32(hash_murmur3_one_32(HashMapHasherDefault::hash(p_pair.second), h));
	}
};

/// An entry of a map: the key, fixed once stored, and the value.
template <typename K, typename V>
struct KeyValue {
	const K key;
	V value;

	KeyValue(const K &p_key, const V &p_value) :
			key(p_key), value(p_value) {}
	KeyValue(const K &p_key, V &&p_value) :
			key(p_key), value(std::move(p_value)) {}
	KeyValue(K &&p_key, V &&p_value) :
			key(std::move(p_key)), value(std::move(p_value)) {}
	KeyValue(const KeyValue &) = default;
	KeyValue(KeyValue &&) = default;
	void operator=(const KeyValue &p_other) = delete;
};

/// Orders entries by key (a strict "less than").
template <typename K, typename V>
struct KeyValueSort {
	bool operator()(const KeyValue<K, V> &p_a, const KeyValue<K, V> &p_b) const {
		return p_a.key < p_b.key;
	}
};
