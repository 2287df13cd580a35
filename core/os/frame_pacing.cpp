#include "core/os/frame_pacing.h"

#include <algorithm>

namespace FramePacing {

uint64_t dynamic_delay(bool p_low_processor_mode, bool p_can_draw, int32_t p_low_processor_sleep_usec, int p_max_fps) {
	uint64_t delay = 0;
	if (p_low_processor_mode || !p_can_draw) {
		// Sign-extended: a negative sleep setting wraps to a huge value, as
		// the setting's range forbids it anyway.
		delay = static_cast<uint64_t>(static_cast<int64_t>(p_low_processor_sleep_usec));
	}
	if (p_max_fps > 0) {
		delay = std::max(delay, static_cast<uint64_t>(1000000 / p_max_fps));
	}
	return delay;
}

uint64_t clamp_target(uint64_t p_target, uint64_t p_now, uint64_t p_delay) {
	// Saturate the lower edge: in the first frames of a run the clock can be
	// below one delay, and a wrapped edge would throw the target forward.
	const uint64_t lower = p_now > p_delay ? p_now - p_delay : 0;
	return std::min(std::max(p_target, lower), p_now + p_delay);
}

} // namespace FramePacing
