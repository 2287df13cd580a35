#pragma once

// The identity of a live object, stable for its whole life and never reused
// while anything may still hold it: values keep ids, not pointers, of objects
// they do not own.

#include "core/typedefs.h"

#include <cstdint>

/// A 64-bit object instance id; 0 means "no object". Bit 63 is set for
/// reference-counted objects, so holders can tell without touching the object.
class ObjectID {
	uint64_t id = 0;

public:
	ObjectID() = default;
	/// Wraps a raw id (0 gives the null id).
	explicit ObjectID(uint64_t p_id) :
			id(p_id) {}
	/// Wraps a raw signed id, as scripts pass it.
	explicit ObjectID(int64_t p_id) :
			id(static_cast<uint64_t>(p_id)) {}

	/// True when bit 63 marks a reference-counted object.
	_FORCE_INLINE_ bool is_ref_counted() const { return (id & (uint64_t(1) << 63)) != 0; }
	/// True for a non-zero id.
	_FORCE_INLINE_ bool is_valid() const { return id != 0; }
	/// True for the null id.
	_FORCE_INLINE_ bool is_null() const { return id == 0; }
	/// The raw 64-bit id.
	_FORCE_INLINE_ operator uint64_t() const { return id; }
	/// The raw id as a signed integer, as scripts see it.
	_FORCE_INLINE_ operator int64_t() const { return static_cast<int64_t>(id); }

	_FORCE_INLINE_ bool operator==(const ObjectID &p_other) const { return id == p_other.id; }
	_FORCE_INLINE_ bool operator!=(const ObjectID &p_other) const { return id != p_other.id; }
	_FORCE_INLINE_ bool operator<(const ObjectID &p_other) const { return id < p_other.id; }
};
