#pragma once

// Script back-traces as the error reporter and the loggers see them: one
// `ScriptBacktrace` per registered script language, captured by the script
// server when an error is reported.

#include "core/object/script_backtrace.h"
#include "core/templates/vector.h"

/// Back-traces of one report, one per script language in registration order.
using ScriptBacktraces = Vector<Ref<ScriptBacktrace>>;

/// The back-traces of every registered script language, without variables;
/// empty while the languages are not ready and once the process is exiting.
ScriptBacktraces capture_script_backtraces();
