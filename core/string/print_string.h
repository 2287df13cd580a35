#pragma once

// Line printing on the error stream and the print-handler list.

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

/// The print-error switch: when off, `print_text_line` prints nothing (error
/// handlers are not affected). On by default.
void set_print_error_enabled(bool p_enabled);
bool is_print_error_enabled();

/// Prints one line on the error stream, then passes it to every print
/// handler with the error flag set. A line printed while another is being
/// printed on the same thread goes straight to standard error.
void print_text_line(const String &p_string);
