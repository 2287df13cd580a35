#pragma once

// The engine's pseudo-random number generator: PCG32 (64-bit linear
// congruential state, 32-bit XSH-RR output) with the derived draws the
// engine uses. Not cryptographic. No lock: one generator per thread, or
// serialise the calls.

#include "core/templates/vector.h"
#include "core/typedefs.h"

#include <cmath>

/// The PCG32 core: a state and an odd increment (the stream).
struct PCG32 {
	/// The 64-bit LCG multiplier.
	static constexpr uint64_t MULTIPLIER = 6364136223846793005ULL;

	uint64_t state = 0;
	uint64_t inc = 1;

	/// One draw: the output comes from the state before the step.
	_FORCE_INLINE_ uint32_t next() {
		const uint64_t old = state;
		state = old * MULTIPLIER + (inc | 1);
		const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
		const uint32_t rot = static_cast<uint32_t>(old >> 59u);
		return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
	}
	/// Re-seeds: state = (seed + inc) × multiplier + inc for inc = stream × 2 + 1.
	_FORCE_INLINE_ void seed(uint64_t p_seed, uint64_t p_stream) {
		state = 0;
		inc = (p_stream << 1u) | 1u;
		next();
		state += p_seed;
		next();
	}
	/// Uniform draw in [0, bound) by rejection; `p_bound` must be at least 1.
	_FORCE_INLINE_ uint32_t bounded(uint32_t p_bound) {
		const uint32_t threshold = (-p_bound) % p_bound;
		for (;;) {
			const uint32_t r = next();
			if (r >= threshold) {
				return r % p_bound;
			}
		}
	}
};

/// A PCG32 generator with the engine's derived operations; a plain value
/// type (copying it copies the sequence position).
class RandomPCG {
	PCG32 pcg;
	uint64_t last_seed = DEFAULT_SEED;
	uint64_t stream = DEFAULT_INC;

public:
	/// The PCG default increment: default stream selector and the addend of `randomize`.
	static constexpr uint64_t DEFAULT_INC = 1442695040888963407ULL;
	/// Seed of a default-constructed generator.
	static constexpr uint64_t DEFAULT_SEED = 12047754176567800795ULL;

	/// Sets the stream selector, then seeds with `p_seed`.
	explicit RandomPCG(uint64_t p_seed = DEFAULT_SEED, uint64_t p_stream = DEFAULT_INC) :
			stream(p_stream) {
		seed(p_seed);
	}

	/// Re-seeds on the current stream; the sequence restarts.
	_FORCE_INLINE_ void seed(uint64_t p_seed) {
		last_seed = p_seed;
		pcg.seed(p_seed, stream);
	}
	/// The seed most recently given (or computed by `randomize`).
	_FORCE_INLINE_ uint64_t get_seed() const { return last_seed; }
	/// Puts back a state saved with `get_state` (same stream needed to resume).
	_FORCE_INLINE_ void set_state(uint64_t p_state) { pcg.state = p_state; }
	/// The current PCG state.
	_FORCE_INLINE_ uint64_t get_state() const { return pcg.state; }
	/// The PCG increment (stream × 2 + 1).
	_FORCE_INLINE_ uint64_t get_inc() const { return pcg.inc; }

	/// Re-seeds from the wall clock and the tick clock; the stream is kept.
	void randomize();

	/// One raw 32-bit draw.
	_FORCE_INLINE_ uint32_t rand() { return pcg.next(); }
	/// A draw in [0, bound); `p_bound` must be at least 1.
	_FORCE_INLINE_ uint32_t rand(uint32_t p_bound) { return pcg.bounded(p_bound); }

	/// A float in [0, 1]: the first draw picks the power of two, the second
	/// the mantissa. A zero first draw gives 0 after one draw; rounding can
	/// give exactly 1.
	_FORCE_INLINE_ float randf() {
		const uint32_t proto_exp_offset = rand();
		if (unlikely(proto_exp_offset == 0)) {
			return 0.0f;
		}
		return std::ldexp(static_cast<float>(rand() | 0x80000001u), -32 - __builtin_clz(proto_exp_offset));
	}
	/// A double in [0, 1], from three draws (one when the first is 0).
	_FORCE_INLINE_ double randd() {
		const uint32_t proto_exp_offset = rand();
		if (unlikely(proto_exp_offset == 0)) {
			return 0.0;
		}
		const uint64_t significand = (static_cast<uint64_t>(rand() | 0x80000000u) << 32) | (rand() | 0x1u);
		return std::ldexp(static_cast<double>(significand), -64 - __builtin_clz(proto_exp_offset));
	}

	/// `randf() × (to − from) + from`, in single precision.
	_FORCE_INLINE_ float random(float p_from, float p_to) { return randf() * (p_to - p_from) + p_from; }
	/// `randd() × (to − from) + from`, in double precision.
	_FORCE_INLINE_ double random(double p_from, double p_to) { return randd() * (p_to - p_from) + p_from; }
	/// An integer between the two bounds, both inclusive, in either order.
	int32_t random(int32_t p_from, int32_t p_to);

	/// A normally distributed float (Box–Muller, cosine branch).
	float randfn(float p_mean, float p_deviation);
	/// A normally distributed double (Box–Muller, cosine branch).
	double randfn(double p_mean, double p_deviation);

	/// Index picked with probability proportional to its weight; −1 for an
	/// empty array (reported) or when no weight is positive.
	int64_t rand_weighted(const float *p_weights, int64_t p_count);
	/// `rand_weighted` over a packed array of weights.
	int64_t rand_weighted(const Vector<float> &p_weights) { return rand_weighted(p_weights.ptr(), p_weights.size()); }
};
