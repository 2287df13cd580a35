#pragma once

// A shared map from values to values, iterated in insertion order. Copies
// of a `Dictionary` handle share one block (reference semantics, no
// copy-on-write). A dictionary may be typed (a key rule and a value rule
// checked on everything that enters) and may be frozen read-only.

#include <cstdint>

class Array;
class Object;
class String;
class StringName;
class Variant;
struct ContainerTypeInfo;
struct ContainerTypeValidate;
struct DictionaryPrivate;
template <class T>
class LocalVector;

/// A handle on shared dictionary data. Copying the handle costs one atomic
/// increment. Lookups hash the key (`Variant::recursive_hash`) and compare
/// with `equals_for_hash` (NaN keys match), where a String and a StringName
/// of the same text are the same key. A single handle is not synchronised.
class Dictionary {
	mutable DictionaryPrivate *_p = nullptr;

	void _ref(const Dictionary &p_from) const;
	void _unref() const;
	/// The value rule's default in the refused-key scratch.
	Variant &_fallback() const;

public:
	// Lifetime.

	/// A new, empty, untyped, writable dictionary.
	Dictionary();
	/// Shares `p_from`'s block.
	Dictionary(const Dictionary &p_from);
	/// A new dictionary typed by the six rule arguments, then given
	/// `p_base`'s entries through `assign` (converted or refused).
	Dictionary(const Dictionary &p_base, uint32_t p_key_type, const StringName &p_key_class_name, const Variant &p_key_script,
			uint32_t p_value_type, const StringName &p_value_class_name, const Variant &p_value_script);
	Dictionary &operator=(const Dictionary &p_from);
	~Dictionary();

	// Size and state.

	int64_t size() const;
	bool is_empty() const;
	/// Removes every entry (rules and capacity stay); refused when read-only.
	void clear();
	/// Freezes the dictionary: later changes are refused.
	void make_read_only();
	bool is_read_only() const;

	// Typing.

	/// Types an empty, unshared, untyped dictionary once.
	void set_typed(uint32_t p_key_type, const StringName &p_key_class_name, const Variant &p_key_script,
			uint32_t p_value_type, const StringName &p_value_class_name, const Variant &p_value_script);
	/// The same from two rule records.
	void set_typed(const ContainerTypeInfo &p_key_rule, const ContainerTypeInfo &p_value_rule);
	bool is_typed() const;
	bool is_typed_key() const;
	bool is_typed_value() const;
	bool is_same_typed(const Dictionary &p_other) const;
	bool is_same_typed_key(const Dictionary &p_other) const;
	bool is_same_typed_value(const Dictionary &p_other) const;
	uint32_t get_typed_key_builtin() const;
	uint32_t get_typed_value_builtin() const;
	StringName get_typed_key_class_name() const;
	StringName get_typed_value_class_name() const;
	Variant get_typed_key_script() const;
	Variant get_typed_value_script() const;
	ContainerTypeInfo get_typed_key_rule() const;
	ContainerTypeInfo get_typed_value_rule() const;
	/// The key rule itself.
	const ContainerTypeValidate &get_key_validator() const;
	/// The value rule itself.
	const ContainerTypeValidate &get_value_validator() const;

	// Element access.

	/// Writable value of `p_key`, inserted (with the value rule's default)
	/// when absent. A refused key, or a read-only dictionary, hands out a
	/// scratch that never reaches the dictionary.
	Variant &operator[](const Variant &p_key);
	/// The value of `p_key`. Never inserts: an absent key gives nil; a
	/// refused key gives a scratch holding the value rule's default.
	const Variant &operator[](const Variant &p_key) const;
	/// Address of the stored value, or null (refused or absent key).
	const Variant *getptr(const Variant &p_key) const;
	/// As above; a read-only dictionary gives a scratch holding a copy.
	Variant *getptr(const Variant &p_key);
	/// Copy of the value, or nil.
	Variant get_valid(const Variant &p_key) const;
	/// Copy of the value, or of `p_default`.
	Variant get(const Variant &p_key, const Variant &p_default) const;
	/// Copy of the value; an absent key is first stored with `p_default`.
	Variant get_or_add(const Variant &p_key, const Variant &p_default);
	/// Stores the value (a new key goes last); false when refused.
	bool set(const Variant &p_key, const Variant &p_value);
	bool has(const Variant &p_key) const;
	/// True when every element of `p_keys` is a key (empty: true).
	bool has_all(const Array &p_keys) const;
	/// The first key (in insertion order) whose value equals `p_value`, or nil.
	Variant find_key(const Variant &p_value) const;
	/// Removes the entry; false when absent or refused.
	bool erase(const Variant &p_key);
	/// Copies `p_dictionary`'s entries in (existing keys kept unless `p_overwrite`).
	void merge(const Dictionary &p_dictionary, bool p_overwrite = false);
	/// A shallow copy of this dictionary merged with `p_dictionary`.
	Dictionary merged(const Dictionary &p_dictionary, bool p_overwrite = false) const;
	/// Iteration: the first key for null, else the key after `p_key` (null
	/// at the end or when `p_key` is absent). Valid until the next change.
	const Variant *next(const Variant *p_key = nullptr) const;

	/// The keys in insertion order (typed by the key rule).
	Array keys() const;
	/// The values in key insertion order (typed by the value rule).
	Array values() const;
	/// Copies of the keys in insertion order.
	LocalVector<Variant> get_key_vector() const;
	/// The key at position `p_index` of the insertion order (nil outside).
	Variant get_key_at_index(int64_t p_index) const;
	/// The value at position `p_index` of the insertion order (nil outside).
	Variant get_value_at_index(int64_t p_index) const;

	// Whole-dictionary operations.

	/// Replaces the entries with `p_dictionary`'s, converted to these rules;
	/// refuses incompatible rules or entries, leaving this unchanged.
	void assign(const Dictionary &p_dictionary);
	/// Stably reorders the entries by key (less-than of the values).
	void sort();
	/// Same entries whatever their order (values by `equals_for_hash`, NaN
	/// differing); past 100 levels reports and answers false.
	bool recursive_equal(const Dictionary &p_other, int p_recursion_count) const;
	/// A hash that equal dictionaries share whatever their insertion order;
	/// past 100 levels reports and gives 0. The empty dictionary hashes to
	/// 0xA0C1B158.
	uint32_t recursive_hash(int p_recursion_count) const;
	uint32_t hash() const { return recursive_hash(0); }
	/// Shallow or deep copy with the same rules, always writable.
	Dictionary duplicate(bool p_deep = false) const;
	Dictionary duplicate_deep(int p_mode) const;
	Dictionary recursive_duplicate(bool p_deep, int p_mode, int p_recursion_count) const;

	/// The address of the shared block: equal for handles that share.
	const void *id() const;
	/// Number of handles sharing the block (a snapshot).
	uint32_t get_reference_count() const;
};
