#pragma once

// Element allocator of the node-based containers: one engine-allocator block
// per object. A pooled allocator with the same two members can replace it.

#include "core/os/memory.h"

#include <utility>

/// Allocates one `T` per call through `memnew` and frees it through `memdelete`.
template <typename T>
struct DefaultTypedAllocator {
	/// Constructs a `T` from `p_args` in a new block; the caller owns it.
	template <typename... Args>
	_FORCE_INLINE_ T *new_allocation(Args &&...p_args) { return memnew(T(std::forward<Args>(p_args)...)); }
	/// Destroys and frees an object from `new_allocation`.
	_FORCE_INLINE_ void delete_allocation(T *p_allocation) { memdelete(p_allocation); }
};
