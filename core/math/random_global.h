#pragma once

// The process-wide random generator behind the engine's global random
// functions (the script utility functions, array shuffling and picking,
// and any subsystem that does not keep a generator of its own).
//
// One default-seeded `RandomPCG` guarded by a mutex, so any thread may draw.
// Unlike a private `RandomPCG`, the unit-interval draws here never return
// exactly 1: scripts rely on `randf()` being in [0, 1) (for example to index
// with `int(randf() * size)`).

#include "core/typedefs.h"

#include <cstdint>

namespace Math {

/// Re-seeds the global generator (same stream): the sequence restarts.
void seed(uint64_t p_seed);
/// Re-seeds the global generator from the clocks.
void randomize();
/// One raw 32-bit draw.
uint32_t rand();
/// A float in [0, 1).
float randf();
/// A double in [0, 1).
double randd();
/// `randd() × (to − from) + from`.
double random(double p_from, double p_to);
/// `randf() × (to − from) + from`, in single precision.
float random(float p_from, float p_to);
/// An integer between the two bounds, both inclusive, in either order.
int32_t random(int32_t p_from, int32_t p_to);
/// A normally distributed double.
double randfn(double p_mean, double p_deviation);
/// The global generator's current seed.
uint64_t get_random_seed();
/// The global generator's state, to save and later resume a sequence.
uint64_t get_random_state();
/// Puts back a state read with `get_random_state` (the seed is unchanged).
void set_random_state(uint64_t p_state);

} // namespace Math
