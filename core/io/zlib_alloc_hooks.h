#pragma once

// Allocation callbacks that route zlib's stream memory through the engine
// allocator. Stand-alone so that every zlib user (compression, ZIP packs)
// can share them.

#include <cstdint>

/// zlib `alloc_func`: a zeroed block of `p_items` × `p_size` bytes from the
/// engine allocator; reports and returns null when memory is exhausted or
/// the product overflows. `p_opaque` is ignored. Thread-safe.
void *zlib_alloc_hook(void *p_opaque, unsigned int p_items, unsigned int p_size);

/// zlib `free_func`: releases a block from `zlib_alloc_hook`; a null block
/// is reported and ignored. `p_opaque` is ignored. Thread-safe.
void zlib_free_hook(void *p_opaque, void *p_ptr);
