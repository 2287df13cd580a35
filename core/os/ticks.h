#pragma once

// The engine's microsecond tick clock.
//
// Ticks come from the raw monotonic clock, which time adjustments of the
// system do not slew, minus an origin taken once at start-up, so the first
// ticks of a run are close to 0. The OS object's tick queries use these.

#include <cstdint>

/// Microseconds of the raw monotonic clock (seconds × 1,000,000 plus
/// nanoseconds / 1000, truncated), without any origin subtracted.
uint64_t get_raw_monotonic_usec();

/// Sets the origin to the current raw clock. Called once during start-up,
/// before other threads run.
void setup_ticks_origin();

/// Sets the origin to `p_origin_usec` (a value of `get_raw_monotonic_usec`).
void set_ticks_origin(uint64_t p_origin_usec);

/// Current origin in raw clock microseconds (0 until set up).
uint64_t get_ticks_origin();

/// Microseconds since the origin; never smaller on a later call of the same
/// thread. Safe on any thread, takes no lock.
uint64_t get_ticks_usec();
