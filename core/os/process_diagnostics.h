#pragma once

// Process-wide diagnostic switches.
//
// They live outside the OS object because containers and the name table
// consult them before the OS object exists and after it is gone. `OS`
// forwards its verbose switch ("-v"/"--verbose") here. The leak-reporting
// switch is off in child processes the engine forks for probing.

/// True when verbose output was asked for. Off by default.
bool is_verbose_output();
/// Switches verbose output on or off (start-up option parsing, tests).
void set_verbose_output(bool p_enabled);

/// True when leaks found at shut-down or when a static reference is lost
/// should be reported. On by default.
bool is_leak_reporting_enabled();
/// Switches leak reports on or off.
void set_leak_reporting_enabled(bool p_enabled);
