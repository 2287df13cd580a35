#pragma once

// The random draws of `Array::shuffle` and `Array::pick_random`: one PCG32
// step of a process-wide generator (default seed and stream). Stands in for
// the engine's global generator until that exists; shared by every thread
// under a lock.

#include <cstdint>

/// One 32-bit draw.
uint32_t container_random_draw();
/// Re-seeds the generator (tests use it for reproducible shuffles).
void container_random_seed(uint64_t p_seed);
