#pragma once

// Script back-traces as the error printer and the loggers see them.
//
// Stand-in: no script language exists yet, so there is no reference-counted
// `ScriptBacktrace` object and no `Ref`. This file gives the loggers the one
// thing they need from a back-trace (its text) and the error printer a hook
// that captures the back-traces of every running language. With no language
// installed the capture answers an empty list. When the object model and the
// script languages land, `ScriptBacktraces` becomes `Vector<Ref<ScriptBacktrace>>`
// and the capture hook is filled by the script server.

#include "core/string/ustring.h"
#include "core/templates/vector.h"

/// The call stack of one script language at the moment of a report.
class ScriptBacktrace {
public:
	virtual ~ScriptBacktrace() = default;

	/// True when the language ran no code (nothing is printed for it).
	virtual bool is_empty() const = 0;

	/// The back-trace as text: every line indented by `p_indent_all` spaces,
	/// frame lines by `p_indent_frames` more.
	virtual String format(int p_indent_all, int p_indent_frames) const = 0;
};

/// Back-traces of one report, one per script language; not owned.
using ScriptBacktraces = Vector<const ScriptBacktrace *>;

/// Captures the back-traces of every script language, without local variables.
typedef ScriptBacktraces (*CaptureScriptBacktracesFunc)();

/// Installs the capture hook (null: no languages, the capture is empty).
void set_script_backtrace_capture(CaptureScriptBacktracesFunc p_capture);

/// Runs the capture hook; an empty list while no hook is installed.
ScriptBacktraces capture_script_backtraces();
