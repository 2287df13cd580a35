#pragma once

// `RandomNumberGenerator`: the script-facing random generator. Each object
// owns one `RandomPCG`; a new object starts from a clock-derived seed.

#include "core/math/random_pcg.h"
#include "core/object/ref_counted.h"

/// A counted object holding its own PCG32 generator. Not synchronised: one
/// object serves one thread at a time. Seeds and states cross to scripts as
/// the signed 64-bit int with the same bits.
class RandomNumberGenerator : public RefCounted {
	ORMCLASS(RandomNumberGenerator, RefCounted);

	RandomPCG randbase;

protected:
	static void _bind_methods();

public:
	/// Default generator, then `randomize`: every object starts elsewhere.
	RandomNumberGenerator() { randbase.randomize(); }

	/// Re-seeds on the generator's stream; the sequence restarts.
	void set_seed(uint64_t p_seed) { randbase.seed(p_seed); }
	/// The seed last set (or computed by `randomize`).
	uint64_t get_seed() { return randbase.get_seed(); }
	/// Puts back a state read with `get_state` (the seed is unchanged).
	void set_state(uint64_t p_state) { randbase.set_state(p_state); }
	uint64_t get_state() const { return randbase.get_state(); }

	/// One raw draw, 0 to 4294967295.
	uint32_t randi() { return randbase.rand(); }
	/// A float in [0, 1] (exactly 1 is possible, rarely).
	float randf() { return randbase.randf(); }
	/// A normally distributed float.
	float randfn(float p_mean = 0.0f, float p_deviation = 1.0f) { return randbase.randfn(p_mean, p_deviation); }
	/// `randf() × (to − from) + from`.
	float randf_range(float p_from, float p_to) { return randbase.random(p_from, p_to); }
	/// An integer between the bounds, both inclusive, in either order.
	int32_t randi_range(int32_t p_from, int32_t p_to) { return randbase.random(p_from, p_to); }
	/// Index picked in proportion to its weight; −1 when none can be.
	int64_t rand_weighted(const Vector<float> &p_weights) { return randbase.rand_weighted(p_weights); }
	/// Re-seeds from the clocks.
	void randomize() { randbase.randomize(); }
};
