// Process-wide diagnostic switches.

#include "core/os/process_diagnostics.h"

#include <atomic>

namespace {

std::atomic<bool> verbose_output{ false };
std::atomic<bool> leak_reporting{ true };

} // namespace

bool is_verbose_output() {
	return verbose_output.load(std::memory_order_relaxed);
}

void set_verbose_output(bool p_enabled) {
	verbose_output.store(p_enabled, std::memory_order_relaxed);
}

bool is_leak_reporting_enabled() {
	return leak_reporting.load(std::memory_order_relaxed);
}

void set_leak_reporting_enabled(bool p_enabled) {
	leak_reporting.store(p_enabled, std::memory_order_relaxed);
}
