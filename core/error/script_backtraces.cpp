#include "core/error/script_backtraces.h"

#include <atomic>

namespace {

std::atomic<CaptureScriptBacktracesFunc> capture_hook{ nullptr };

} // namespace

void set_script_backtrace_capture(CaptureScriptBacktracesFunc p_capture) {
	capture_hook.store(p_capture, std::memory_order_release);
}

ScriptBacktraces capture_script_backtraces() {
	const CaptureScriptBacktracesFunc capture = capture_hook.load(std::memory_order_acquire);
	return capture != nullptr ? capture() : ScriptBacktraces();
}
