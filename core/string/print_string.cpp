// The line printers and the print-handler list.

#include "core/string/print_string.h"

#include "core/error/error_macros.h"
#include "core/error/global_print_lock.h"
#include "core/os/os.h"
#include "core/string/ustring.h"

#include <atomic>
#include <cstdio>

namespace {

PrintHandlerList *print_handler_list = nullptr;
std::atomic<bool> print_line_enabled{ true };
std::atomic<bool> print_error_enabled{ true };
std::atomic<bool> flush_stdout_on_print{ false };
thread_local bool thread_printing_message = false;

void call_print_handlers(const String &p_string, bool p_error, bool p_rich) {
	std::lock_guard<std::recursive_mutex> guard(global_print_lock());
	for (PrintHandlerList *l = print_handler_list; l != nullptr; l = l->next) {
		l->printfunc(l->userdata, p_string, p_error, p_rich);
	}
}

/// Writes one line on the OS object's plain or error print. Before the OS
/// object exists (and after it is gone) the line goes to the standard stream
/// directly, so that early start-up and late shut-down messages are not lost.
void write_line(const char *p_utf8, bool p_error) {
	OS *os = OS::get_singleton();
	if (os != nullptr) {
		if (p_error) {
			os->printerr("%s\n", p_utf8);
		} else {
			os->print("%s\n", p_utf8);
		}
		return;
	}
	FILE *stream = p_error ? stderr : stdout;
	fprintf(stream, "%s\n", p_utf8);
	if (!p_error && is_flush_stdout_on_print_enabled()) {
		fflush(stdout);
	}
}

/// The common body of the three line printers: `p_shown` is written, the
/// handlers receive `p_string`.
void print_guarded(const String &p_string, const String &p_shown, bool p_error, bool p_rich) {
	const CharString text = p_shown.utf8();
	if (thread_printing_message) {
		// A logger or handler printed while printing: write it directly so
		// that printing never recurses.
		fprintf(p_error ? stderr : stdout, "While attempting to print a message, another message was printed:\n%s\n",
				text.get_data());
		return;
	}
	thread_printing_message = true;
	write_line(text.get_data(), p_error);
	call_print_handlers(p_string, p_error, p_rich);
	thread_printing_message = false;
}

} // namespace

void add_print_handler(PrintHandlerList *p_handler) {
	std::lock_guard<std::recursive_mutex> guard(global_print_lock());
	p_handler->next = print_handler_list;
	print_handler_list = p_handler;
}

void remove_print_handler(const PrintHandlerList *p_handler) {
	std::lock_guard<std::recursive_mutex> guard(global_print_lock());
	PrintHandlerList *prev = nullptr;
	PrintHandlerList *l = print_handler_list;
	while (l != nullptr) {
		if (l == p_handler) {
			if (prev != nullptr) {
				prev->next = l->next;
			} else {
				print_handler_list = l->next;
			}
			break;
		}
		prev = l;
		l = l->next;
	}
	ERR_FAIL_NULL(l);
}

void set_print_line_enabled(bool p_enabled) {
	print_line_enabled.store(p_enabled, std::memory_order_relaxed);
}

bool is_print_line_enabled() {
	return print_line_enabled.load(std::memory_order_relaxed);
}

void set_print_error_enabled(bool p_enabled) {
	print_error_enabled.store(p_enabled, std::memory_order_relaxed);
}

bool is_print_error_enabled() {
	return print_error_enabled.load(std::memory_order_relaxed);
}

void set_flush_stdout_on_print(bool p_enabled) {
	flush_stdout_on_print.store(p_enabled, std::memory_order_relaxed);
}

bool is_flush_stdout_on_print_enabled() {
	return flush_stdout_on_print.load(std::memory_order_relaxed);
}

void print_line(const String &p_string) {
	if (!is_print_line_enabled()) {
		return;
	}
	print_guarded(p_string, p_string, false, false);
}

void print_error(const String &p_string) {
	if (!is_print_error_enabled()) {
		return;
	}
	print_guarded(p_string, p_string, true, false);
}

void print_line_rich(const String &p_string) {
	if (!is_print_line_enabled()) {
		return;
	}
	print_guarded(p_string, rich_text_to_ansi(p_string), false, true);
}

void print_verbose(const String &p_string) {
	const OS *os = OS::get_singleton();
	if (os != nullptr && os->is_stdout_verbose()) {
		print_line(p_string);
	}
}
