#pragma once

// The process-wide recursive lock that guards the error-handler and
// print-handler lists. Recursive so that a handler may register, remove or
// report again on its own thread.

#include <mutex>

std::recursive_mutex &global_print_lock();
