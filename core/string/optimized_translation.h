#pragma once

// The compact, read-only catalogue: three flat tables (hash slots, buckets,
// text pool) that arrive with a stored resource. No source texts are kept; a
// message is found by two FNV-1 hashes of its UTF-8 bytes and its text is
// stored raw or Smaz-compressed.
//
// Bucket layout in `bucket_table`, from word p: count, seed, then per element
// key hash, text offset, stored length, text length. Every position and size
// read from the tables is checked against them, so a damaged table answers
// "not found" instead of reading outside its arrays.

#include "core/string/translation.h"
#include "core/variant/packed_arrays.h"

/// Compact catalogue. Lookups only read the tables and may run on any
/// thread; replacing a table must not overlap with lookups.
class OptimizedTranslation : public Translation {
	ORMCLASS(OptimizedTranslation, Translation);

	PackedInt32Array hash_table;
	PackedInt32Array bucket_table;
	PackedByteArray strings;

	/// Text of the element at word `p_element` of `bucket_table`, or false
	/// when the element or its text lies outside the tables.
	bool _decode_element(int64_t p_element, String &r_text) const;

protected:
	static void _bind_methods();
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
	void _get_property_list(List<PropertyInfo> *p_list) const;

public:
	/// FNV-1 over `p_size` bytes: start at `p_seed` (0 stands for
	/// 0x01000193), then h = (h × 0x01000193) XOR byte for each byte.
	static uint32_t hash(uint32_t p_seed, const uint8_t *p_bytes, int p_size);

	/// The stored text of `p_src_text`, or the empty name. The context is ignored.
	StringName get_message(const StringName &p_src_text, const StringName &p_context = StringName()) const override;
	/// The compact format has no plural forms: the singular text, no warning.
	StringName get_plural_message(const StringName &p_src_text, const StringName &p_plural_text, int p_n, const StringName &p_context = StringName()) const override;
	/// Every stored text, by slot and bucket order.
	Vector<String> get_translated_message_list() const override;

	/// Builds nothing: compact catalogues are made by tools and arrive as stored tables.
	void generate(const Ref<Translation> &p_from);

	void set_hash_table(const PackedInt32Array &p_table) { hash_table = p_table; }
	void set_bucket_table(const PackedInt32Array &p_table) { bucket_table = p_table; }
	void set_strings(const PackedByteArray &p_strings) { strings = p_strings; }
	const PackedInt32Array &get_hash_table() const { return hash_table; }
	const PackedInt32Array &get_bucket_table() const { return bucket_table; }
	const PackedByteArray &get_strings() const { return strings; }

	OptimizedTranslation() {}
};
