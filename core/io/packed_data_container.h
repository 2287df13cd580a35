#pragma once

// `PackedDataContainer`: an `Array` or `Dictionary` tree packed into one
// flat byte buffer that is read element by element in place, without
// unpacking. Layout (all numbers u32 little-endian, offsets absolute, root
// record at offset 0):
//   array record:      FE FF FF FF, count, count × element offset
//   dictionary record: FF FF FF FF, count, count × (key hash, key offset,
//                      value offset), sorted by hash (unsigned)
//   any other value:   its Variant binary encoding (objects travel as nil).
// Records are written depth first; equal strings are stored once.
// `PackedDataContainerRef` is a light view of one nested record.

#include "core/io/resource.h"
#include "core/templates/hash_map.h"
#include "core/variant/array.h"

/// The packed tree. Reads leave it unchanged (several readers may share it);
/// `pack` and `_set_data` replace the buffer and must not race with reads.
class PackedDataContainer : public Resource {
	ORMCLASS(PackedDataContainer, Resource);

	friend class PackedDataContainerRef;

	/// Record markers (as u32).
	static constexpr uint32_t TYPE_DICT = 0xFFFFFFFF;
	static constexpr uint32_t TYPE_ARRAY = 0xFFFFFFFE;

	Vector<uint8_t> data;
	int data_length = 0;

	/// Appends `p_value` to `r_buffer`; the offset where it can be read.
	static uint32_t _write_value(const Variant &p_value, Vector<uint8_t> &r_buffer, HashMap<String, uint32_t> &r_string_cache);
	/// The 32-bit word at `p_ofs` (caller checked it lies in the buffer).
	uint32_t _word(uint32_t p_ofs) const;
	/// True when the record at `p_ofs` with `p_count` slots of `p_stride` bytes lies in the buffer.
	bool _table_fits(uint32_t p_ofs, uint32_t p_count, uint32_t p_stride) const;

	Variant _iter_init_ofs(const Array &p_iter, uint32_t p_offset);
	Variant _iter_next_ofs(const Array &p_iter, uint32_t p_offset);

protected:
	static void _bind_methods();

	void _set_data(const Vector<uint8_t> &p_data);
	Vector<uint8_t> _get_data() const { return data; }
	Variant _iter_init(const Array &p_iter) { return _iter_init_ofs(p_iter, 0); }
	Variant _iter_next(const Array &p_iter) { return _iter_next_ofs(p_iter, 0); }
	Variant _iter_get(const Variant &p_iter) { return _iter_get_ofs(p_iter, 0); }

public:
	/// Element count of the record at `p_ofs` (−1 for a plain value, 0 when out of the buffer).
	int _size(uint32_t p_ofs) const;
	/// The value at `p_ofs`; a nested record comes back as a `PackedDataContainerRef`.
	Variant _get_at_ofs(uint32_t p_ofs, bool &r_err) const;
	/// The element of the record at `p_ofs` selected by `p_key`.
	Variant _key_at_ofs(uint32_t p_ofs, const Variant &p_key, bool &r_err) const;
	/// Element (array) or key (dictionary) number `p_iter` of the record at `p_offset`.
	Variant _iter_get_ofs(const Variant &p_iter, uint32_t p_offset);

	/// Packs an `Array` or `Dictionary`; anything else is `ERR_INVALID_DATA`
	/// (reported, container unchanged).
	Error pack(const Variant &p_data);
	/// Element count of the root record.
	int size() const { return _size(0); }
	/// `container[key]`: the keyed lookup, then (for text keys) the property of that name.
	Variant getvar(const Variant &p_key, bool *r_valid = nullptr) const override;
};

/// A view of one nested record of a container's buffer. Keeps the
/// container (and so the buffer) alive; never copies the buffer.
class PackedDataContainerRef : public RefCounted {
	ORMCLASS(PackedDataContainerRef, RefCounted);

	friend class PackedDataContainer;

	uint32_t offset = 0;
	Ref<PackedDataContainer> container;

protected:
	static void _bind_methods();

	Variant _iter_init(const Array &p_iter) { return container->_iter_init_ofs(p_iter, offset); }
	Variant _iter_next(const Array &p_iter) { return container->_iter_next_ofs(p_iter, offset); }
	Variant _iter_get(const Variant &p_iter) { return container->_iter_get_ofs(p_iter, offset); }

public:
	/// Element count of the viewed record.
	int size() const { return container->_size(offset); }
	/// `ref[key]`: the keyed lookup at the view's offset (no property fallback).
	Variant getvar(const Variant &p_key, bool *r_valid = nullptr) const override;
};
