#pragma once

// The verbose-output switch as the containers see it.
//
// Some container warnings ("reserve() called with a capacity smaller than the
// current size. ...") are printed only in verbose mode. The switch belongs to
// the OS layer; until that layer exists it lives here, and the OS layer sets
// it at start-up with `set_containers_verbose_output`.

#include <atomic>

namespace container_verbose {
inline std::atomic<bool> enabled{ false };
} // namespace container_verbose

/// True when verbose output is on (the OS layer's stdout-verbose flag).
inline bool containers_verbose_output() {
	return container_verbose::enabled.load(std::memory_order_relaxed);
}

/// Turns the container warnings that only verbose mode prints on or off.
inline void set_containers_verbose_output(bool p_enabled) {
	container_verbose::enabled.store(p_enabled, std::memory_order_relaxed);
}
