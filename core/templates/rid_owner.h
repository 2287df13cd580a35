#pragma once

// The common base of the RID owners (`RID_Alloc<T, THREAD_SAFE>`): the one
// process-wide id source every owner draws its validators from, so that a
// handle of one owner, or a stale handle of a freed slot, never matches a
// live record by accident. An owner turns an id into a validator as
// (id mod 0x7FFFFFFF) + 1, which keeps bit 31 free for its
// "allocated but not initialised" mark.
//
// Scripts draw from the same source through the `rid_allocate_id` utility.

#include "core/templates/rid.h"

#include <atomic>
#include <cstdint>

/// Base of every RID owner. Holds no state per owner; only the destructor
/// is virtual, so owners of different element types can be torn down alike.
class RID_AllocBase {
	static std::atomic<uint64_t> base_id;

public:
	/// A new id, never 0 and never handed out before in this process
	/// (strictly increasing). Lock-free; any thread.
	static uint64_t _gen_id() { return base_id.fetch_add(1, std::memory_order_relaxed) + 1; }

	/// The RID of raw value `p_id` (for owners rebuilding a handle from the
	/// slot index and validator halves).
	static RID _make_from_id(uint64_t p_id) { return RID::from_uint64(p_id); }

	virtual ~RID_AllocBase() = default;
};
