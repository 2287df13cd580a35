#include "core/io/packed_data_container.h"

#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/object/property_info.h"
#include "core/templates/local_vector.h"
#include "core/templates/sort_array.h"
#include "core/variant/dictionary.h"

// The value encoding comes from the Variant binary marshalling. Until it is
// part of the build, packing and reading plain values are unavailable.
#if __has_include("core/io/marshalls.h")
#include "core/io/marshalls.h"
#define ORMEL_HAS_VARIANT_MARSHALLING 1
#else
#define ORMEL_HAS_VARIANT_MARSHALLING 0
#endif

namespace {

void write_u32_le(uint8_t *p, uint32_t p_value) {
	p[0] = uint8_t(p_value);
	p[1] = uint8_t(p_value >> 8);
	p[2] = uint8_t(p_value >> 16);
	p[3] = uint8_t(p_value >> 24);
}

/// Appends the binary encoding of `p_value` (objects not encoded in full).
/// A value the encoder refuses is stored as nil.
uint32_t append_encoded(const Variant &p_value, Vector<uint8_t> &r_buffer) {
	const uint32_t pos = uint32_t(r_buffer.size());
#if ORMEL_HAS_VARIANT_MARSHALLING
	if (encode_variant_to(p_value, r_buffer, false, 0) != OK) {
		// The refused value left the buffer as it was.
		encode_variant_to(Variant(), r_buffer, false, 0);
	}
#else
	// TODO: needs encode_variant (Variant marshalling) to store plain values.
	(void)p_value;
#endif
	return pos;
}

/// One dictionary entry while packing.
struct PackEntry {
	uint32_t hash = 0;
	Variant key;
};

struct PackEntryByHash {
	bool operator()(const PackEntry &p_a, const PackEntry &p_b) const { return p_a.hash < p_b.hash; }
};

} // namespace

// Packing -------------------------------------------------------------------

uint32_t PackedDataContainer::_write_value(const Variant &p_value, Vector<uint8_t> &r_buffer, HashMap<String, uint32_t> &r_string_cache) {
	switch (p_value.get_type()) {
		case Variant::STRING: {
			const String text = p_value;
			if (const uint32_t *cached = r_string_cache.getptr(text)) {
				return *cached;
			}
			r_string_cache.insert(text, uint32_t(r_buffer.size()));
			return append_encoded(p_value, r_buffer);
		}
		case Variant::RID:
		case Variant::OBJECT:
			return append_encoded(Variant(), r_buffer);
		case Variant::ARRAY: {
			const Array array = p_value;
			const uint32_t pos = uint32_t(r_buffer.size());
			const uint32_t count = uint32_t(array.size());
			r_buffer.resize(pos + 8 + 4 * count);
			write_u32_le(r_buffer.ptrw() + pos, TYPE_ARRAY);
			write_u32_le(r_buffer.ptrw() + pos + 4, count);
			for (uint32_t i = 0; i < count; i++) {
				const uint32_t element = _write_value(array[i], r_buffer, r_string_cache);
				write_u32_le(r_buffer.ptrw() + pos + 8 + 4 * i, element);
			}
			return pos;
		}
		case Variant::DICTIONARY: {
			const Dictionary dict = p_value;
			const uint32_t pos = uint32_t(r_buffer.size());
			const uint32_t count = uint32_t(dict.size());
			r_buffer.resize(pos + 8 + 12 * count);
			write_u32_le(r_buffer.ptrw() + pos, TYPE_DICT);
			write_u32_le(r_buffer.ptrw() + pos + 4, count);
			LocalVector<PackEntry> entries;
			const Array keys = dict.keys();
			for (int64_t i = 0; i < keys.size(); i++) {
				PackEntry entry;
				entry.key = keys[i];
				entry.hash = entry.key.hash();
				entries.push_back(entry);
			}
			SortArray<PackEntry, PackEntryByHash> sorter;
			sorter.sort(entries.ptr(), entries.size());
			for (uint32_t i = 0; i < count; i++) {
				const uint32_t slot = pos + 8 + 12 * i;
				write_u32_le(r_buffer.ptrw() + slot, entries[i].hash);
				const uint32_t key_ofs = _write_value(entries[i].key, r_buffer, r_string_cache);
				write_u32_le(r_buffer.ptrw() + slot + 4, key_ofs);
				const uint32_t value_ofs = _write_value(dict.get_valid(entries[i].key), r_buffer, r_string_cache);
				write_u32_le(r_buffer.ptrw() + slot + 8, value_ofs);
			}
			return pos;
		}
		default:
			// Every other value, including the vector, colour and projection
			// kinds, is stored with its own binary encoding so that the slot
			// always points at a record the reader can decode.
			return append_encoded(p_value, r_buffer);
	}
}

Error PackedDataContainer::pack(const Variant &p_data) {
	ERR_FAIL_COND_V_MSG(p_data.get_type() != Variant::ARRAY && p_data.get_type() != Variant::DICTIONARY, ERR_INVALID_DATA,
			"PackedDataContainer can pack only Array and Dictionary type.");
#if !ORMEL_HAS_VARIANT_MARSHALLING
	// TODO: plain values need encode_variant; until it is built nothing is packed.
	ERR_FAIL_V_MSG(ERR_UNAVAILABLE, "Variant marshalling is not available in this build.");
#else
	Vector<uint8_t> buffer;
	HashMap<String, uint32_t> string_cache;
	_write_value(p_data, buffer, string_cache);
	data_length = int(buffer.size());
	data = buffer;
	return OK;
#endif
}

void PackedDataContainer::_set_data(const Vector<uint8_t> &p_data) {
	data = p_data;
	data_length = int(data.size());
}

// Reading -------------------------------------------------------------------

uint32_t PackedDataContainer::_word(uint32_t p_ofs) const {
	const uint8_t *r = data.ptr() + p_ofs;
	return uint32_t(r[0]) | (uint32_t(r[1]) << 8) | (uint32_t(r[2]) << 16) | (uint32_t(r[3]) << 24);
}

bool PackedDataContainer::_table_fits(uint32_t p_ofs, uint32_t p_count, uint32_t p_stride) const {
	return uint64_t(p_ofs) + 8 + uint64_t(p_count) * p_stride <= uint64_t(data.size());
}

int PackedDataContainer::_size(uint32_t p_ofs) const {
	ERR_FAIL_COND_V(uint64_t(p_ofs) + 4 > uint64_t(data.size()), 0);
	const uint32_t type = _word(p_ofs);
	if (type != TYPE_ARRAY && type != TYPE_DICT) {
		return -1;
	}
	// A hand-made buffer may claim more entries than it holds.
	ERR_FAIL_COND_V_MSG(!_table_fits(p_ofs, uint64_t(p_ofs) + 8 <= uint64_t(data.size()) ? _word(p_ofs + 4) : UINT32_MAX, type == TYPE_ARRAY ? 4 : 12), 0,
			"Packed container record does not fit in its buffer.");
	return int(_word(p_ofs + 4));
}

Variant PackedDataContainer::_get_at_ofs(uint32_t p_ofs, bool &r_err) const {
	ERR_FAIL_COND_V(uint64_t(p_ofs) + 4 > uint64_t(data.size()), Variant());
	const uint32_t type = _word(p_ofs);
	if (type == TYPE_ARRAY || type == TYPE_DICT) {
		Ref<PackedDataContainerRef> ref;
		ref.instantiate();
		ref->container = Ref<PackedDataContainer>(const_cast<PackedDataContainer *>(this));
		ref->offset = p_ofs;
		return Variant(ref.ptr());
	}
#if ORMEL_HAS_VARIANT_MARSHALLING
	Variant value;
	const Error err = decode_variant(value, data.ptr() + p_ofs, data_length - int(p_ofs), nullptr, false, 0);
	if (err != OK) {
		r_err = true;
	}
	ERR_FAIL_COND_V_MSG(err != OK, Variant(), "Error when trying to decode Variant.");
	return value;
#else
	// TODO: needs decode_variant (Variant marshalling).
	r_err = true;
	return Variant();
#endif
}

Variant PackedDataContainer::_key_at_ofs(uint32_t p_ofs, const Variant &p_key, bool &r_err) const {
	// A record outside the buffer is a failed lookup, not a valid nil.
	if (uint64_t(p_ofs) + 4 > uint64_t(data.size())) {
		r_err = true;
	}
	ERR_FAIL_COND_V(uint64_t(p_ofs) + 4 > uint64_t(data.size()), Variant());
	const uint32_t type = _word(p_ofs);
	if (type == TYPE_ARRAY) {
		if (p_key.get_type() != Variant::INT && p_key.get_type() != Variant::FLOAT) {
			r_err = true;
			return Variant();
		}
		const int size = _size(p_ofs);
		const int64_t index = p_key.get_type() == Variant::INT ? int64_t(p_key) : int64_t(double(p_key));
		if (index < 0 || index >= size) {
			r_err = true;
			return Variant();
		}
		return _get_at_ofs(_word(p_ofs + 8 + 4 * uint32_t(index)), r_err);
	}
	if (type == TYPE_DICT) {
		const int size = _size(p_ofs);
		const uint32_t hash = p_key.hash();
		bool found_hash = false;
		for (int i = 0; i < size; i++) {
			const uint32_t slot = p_ofs + 8 + 12 * uint32_t(i);
			if (_word(slot) == hash) {
				found_hash = true;
				bool key_err = false;
				const Variant key = _get_at_ofs(_word(slot + 4), key_err);
				if (key_err) {
					r_err = true;
					return Variant();
				}
				if (key.equals_for_hash(p_key, 0, true)) {
					return _get_at_ofs(_word(slot + 8), r_err);
				}
			} else if (found_hash) {
				break;
			}
		}
	}
	r_err = true;
	return Variant();
}

Variant PackedDataContainer::_iter_get_ofs(const Variant &p_iter, uint32_t p_offset) {
	const int size = _size(p_offset);
	const int64_t index = int64_t(p_iter);
	if (index < 0 || index >= size) {
		return Variant();
	}
	const uint32_t type = _word(p_offset);
	bool err = false;
	if (type == TYPE_ARRAY) {
		return _get_at_ofs(_word(p_offset + 8 + 4 * uint32_t(index)), err);
	}
	if (type == TYPE_DICT) {
		return _get_at_ofs(_word(p_offset + 8 + 12 * uint32_t(index) + 4), err);
	}
	ERR_FAIL_V(Variant());
}

Variant PackedDataContainer::_iter_init_ofs(const Array &p_iter, uint32_t p_offset) {
	const int size = _size(p_offset);
	if (size != 0 && p_iter.size() == 1) {
		Array iter = p_iter;
		iter.set(0, 0);
		return true;
	}
	return false;
}

Variant PackedDataContainer::_iter_next_ofs(const Array &p_iter, uint32_t p_offset) {
	const int size = _size(p_offset);
	if (p_iter.size() != 1) {
		return false;
	}
	const int64_t position = int64_t(p_iter[0]);
	if (position < 0 || position >= size) {
		return false;
	}
	Array iter = p_iter;
	iter.set(0, position + 1);
	return position + 1 != size;
}

Variant PackedDataContainer::getvar(const Variant &p_key, bool *r_valid) const {
	bool err = false;
	Variant value = _key_at_ofs(0, p_key, err);
	if (!err) {
		if (r_valid != nullptr) {
			*r_valid = true;
		}
		return value;
	}
	if (p_key.get_type() == Variant::STRING || p_key.get_type() == Variant::STRING_NAME) {
		return Resource::getvar(p_key, r_valid);
	}
	if (r_valid != nullptr) {
		*r_valid = false;
	}
	return Variant();
}

Variant PackedDataContainerRef::getvar(const Variant &p_key, bool *r_valid) const {
	bool err = false;
	Variant value = container->_key_at_ofs(offset, p_key, err);
	if (r_valid != nullptr) {
		*r_valid = !err;
	}
	return value;
}

// Registration --------------------------------------------------------------

void PackedDataContainer::_bind_methods() {
	ClassDB::bind_method("_set_data", &PackedDataContainer::_set_data);
	ClassDB::bind_method("_get_data", &PackedDataContainer::_get_data);
	ClassDB::bind_method("_iter_init", &PackedDataContainer::_iter_init);
	ClassDB::bind_method("_iter_get", &PackedDataContainer::_iter_get);
	ClassDB::bind_method("_iter_next", &PackedDataContainer::_iter_next);
	ClassDB::bind_method("pack", &PackedDataContainer::pack);
	ClassDB::bind_method("size", &PackedDataContainer::size);

	ADD_PROPERTY(PropertyInfo(Variant::PACKED_BYTE_ARRAY, "__data__", PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_INTERNAL), "_set_data", "_get_data");
}

void PackedDataContainerRef::_bind_methods() {
	ClassDB::bind_method("size", &PackedDataContainerRef::size);
	ClassDB::bind_method("_iter_init", &PackedDataContainerRef::_iter_init);
	ClassDB::bind_method("_iter_get", &PackedDataContainerRef::_iter_get);
	ClassDB::bind_method("_iter_next", &PackedDataContainerRef::_iter_next);
}
