#pragma once

// The operating system's entropy, as the random generators need it.
//
// Stand-in: this belongs to the OS layer (`OS::get_entropy`) and moves there
// when the OS object gains it; the crypto code only needs one function.

#include "core/error/error_list.h"

#include <cstddef>
#include <cstdint>

/// Fills `r_buffer` with `p_bytes` bytes of OS entropy, drawn with the C
/// library's `getentropy` in consecutive pieces of at most 256 bytes (the
/// call's limit). `FAILED`, after a report, when a piece fails.
Error get_os_entropy(uint8_t *r_buffer, size_t p_bytes);

/// Test hook: replaces the per-piece source (null restores `getentropy`).
/// Not thread-safe; set it before any generator is seeded.
void set_os_entropy_piece_source_for_tests(int (*p_source)(void *r_buffer, size_t p_bytes));
