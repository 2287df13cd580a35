#pragma once

// The opaque handle servers give out for the resources they own. Crossing a
// server boundary by id instead of by pointer keeps a stale handle harmless:
// the validator half no longer matches once the slot is reused.

#include "core/typedefs.h"

#include <cstdint>

/// A server resource id: low 32 bits the slot index, high 32 bits the
/// validator. 0 is the invalid id. Plain value, freely copied across threads.
class RID {
	uint64_t _id = 0;

public:
	RID() = default;

	/// Makes an RID from its raw 64-bit value (0 gives the invalid RID).
	static RID from_uint64(uint64_t p_id) {
		RID rid;
		rid._id = p_id;
		return rid;
	}
	/// The raw 64-bit value.
	_FORCE_INLINE_ uint64_t get_id() const { return _id; }
	/// The slot index half.
	_FORCE_INLINE_ uint32_t get_local_index() const { return static_cast<uint32_t>(_id & 0xFFFFFFFFu); }
	/// True for every id but 0.
	_FORCE_INLINE_ bool is_valid() const { return _id != 0; }
	/// True for the invalid id 0.
	_FORCE_INLINE_ bool is_null() const { return _id == 0; }

	_FORCE_INLINE_ bool operator==(const RID &p_other) const { return _id == p_other._id; }
	_FORCE_INLINE_ bool operator!=(const RID &p_other) const { return _id != p_other._id; }
	_FORCE_INLINE_ bool operator<(const RID &p_other) const { return _id < p_other._id; }
	_FORCE_INLINE_ bool operator<=(const RID &p_other) const { return _id <= p_other._id; }
	_FORCE_INLINE_ bool operator>(const RID &p_other) const { return _id > p_other._id; }
	_FORCE_INLINE_ bool operator>=(const RID &p_other) const { return _id >= p_other._id; }
};
