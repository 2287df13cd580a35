#pragma once

// Process-wide diagnostic switches and the plain line printer on standard
// output.
//
// A minimal stand-in until the OS layer exists: the OS object will own the
// verbose flag (set by "-v"/"--verbose"), the leak-reporting flag (off in the
// child processes the engine forks for probing) and the logger behind
// `print_plain_line`. Callers only use these four functions, so the OS layer
// can take them over without touching its users.

class String;

/// True when verbose output was asked for. Off by default.
bool is_verbose_output();
/// Switches verbose output on or off (start-up option parsing, tests).
void set_verbose_output(bool p_enabled);

/// True when leaks found at shut-down or when a static reference is lost
/// should be reported. On by default.
bool is_leak_reporting_enabled();
/// Switches leak reports on or off.
void set_leak_reporting_enabled(bool p_enabled);

/// Prints one line of text (UTF-8) and a newline on standard output.
void print_plain_line(const String &p_string);
