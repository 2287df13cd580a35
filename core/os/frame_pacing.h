#pragma once

// The arithmetic of the frame-pacing sleep, as pure functions so that the
// OS object's `pace_frame` stays a thin sequence of clock reads and sleeps.

#include <cstdint>

namespace FramePacing {

/// The sleep between two frames in microseconds, before the fixed frame
/// delay: the low-processor sleep when low-processor mode is on or no window
/// can draw (0 otherwise), raised to 1,000,000 / `p_max_fps` when a frame-rate
/// cap is set (> 0).
uint64_t dynamic_delay(bool p_low_processor_mode, bool p_can_draw, int32_t p_low_processor_sleep_usec, int p_max_fps);

/// The next pacing target after a paced frame: `p_target` pulled into the
/// window [now − delay, now + delay], so a frame that ran long does not make
/// the following frames hurry by more than one delay and the target never
/// runs more than one delay ahead of the clock. The lower edge stops at 0.
uint64_t clamp_target(uint64_t p_target, uint64_t p_now, uint64_t p_delay);

} // namespace FramePacing
