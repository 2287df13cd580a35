#pragma once

// The line printers and the print-handler list.
//
// Every ordinary message of the engine ends in `print_line` (standard
// output), `print_error` (standard error) or `print_line_rich` (standard
// output, with a small tag language turned into terminal escape codes).
// Each goes through the OS object's logger when one exists, then to every
// registered print handler, newest first, under the global print lock.

#include "core/typedefs.h"

class String;

/// Receives every printed line, newest handler first, under the global print lock.
typedef void (*PrintHandlerFunc)(void *p_userdata, const String &p_string, bool p_error, bool p_rich);

/// One registration in the print-handler list; owned by whoever registers it.
struct PrintHandlerList {
	PrintHandlerFunc printfunc = nullptr;
	void *userdata = nullptr;
	PrintHandlerList *next = nullptr;
};

/// Registers `p_handler` at the front of the list.
void add_print_handler(PrintHandlerList *p_handler);
/// Unlinks `p_handler`; an entry that is not registered is reported.
void remove_print_handler(const PrintHandlerList *p_handler);

// Process-wide switches ------------------------------------------------------
// Set at start-up from the command line and the project settings; read by
// the line printers and the loggers on any thread.

/// The print-line switch ("--quiet", `application/run/disable_stdout`): when
/// off, ordinary messages are written nowhere. On by default.
void set_print_line_enabled(bool p_enabled);
bool is_print_line_enabled();

/// The print-error switch (`application/run/disable_stderr`): when off, error
/// lines and error reports reach no logger (error handlers still run). On by default.
void set_print_error_enabled(bool p_enabled);
bool is_print_error_enabled();

/// The flush switch (`application/run/flush_stdout_on_print`): when on,
/// ordinary messages are flushed at once. Off by default.
void set_flush_stdout_on_print(bool p_enabled);
bool is_flush_stdout_on_print_enabled();

// Line printers --------------------------------------------------------------

/// Prints one line on standard output through the OS object's plain print,
/// then passes it to every print handler (error false, rich false). A line
/// printed while this thread is printing another goes straight to standard
/// output after "While attempting to print a message, another message was printed:".
void print_line(const String &p_string);

/// Prints one line on the error stream through the OS object's error print,
/// then passes it to every print handler (error true, rich false). Re-entry
/// as for `print_line`, on standard error.
void print_error(const String &p_string);

/// The error-stream line printer under its older name; the same as `print_error`.
inline void print_text_line(const String &p_string) {
	print_error(p_string);
}

/// Converts the tags of `p_string` to terminal escape codes (see
/// `rich_text_to_ansi`), prints the result like `print_line`, and passes the
/// unconverted text to every print handler with rich true.
void print_line_rich(const String &p_string);

/// A `print_line` made only while the OS object's verbose switch is on.
void print_verbose(const String &p_string);

/// The tag conversion of `print_line_rich`: [b], [i], [u], [s], [code],
/// [indent], [center], [right], [url], [color=…], [bgcolor=…], [fgcolor=…]
/// and their closing tags become escape codes; an unknown tag stays as text;
/// "\033[0m" is appended.
String rich_text_to_ansi(const String &p_string);
