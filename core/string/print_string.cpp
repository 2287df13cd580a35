// Error-stream line printer and print handlers.

#include "core/string/print_string.h"

#include "core/error/error_macros.h"
#include "core/error/global_print_lock.h"
#include "core/string/ustring.h"

#include <atomic>
#include <cstdio>

namespace {

PrintHandlerList *print_handler_list = nullptr;
std::atomic<bool> print_error_enabled{ true };
thread_local bool thread_printing_message = false;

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

void set_print_error_enabled(bool p_enabled) {
	print_error_enabled.store(p_enabled, std::memory_order_relaxed);
}

bool is_print_error_enabled() {
	return print_error_enabled.load(std::memory_order_relaxed);
}

void print_text_line(const String &p_string) {
	if (!is_print_error_enabled()) {
		return;
	}
	const CharString text = p_string.utf8();
	if (thread_printing_message) {
		fprintf(stderr, "While attempting to print a message, another message was printed:\n%s\n", text.get_data());
		return;
	}
	thread_printing_message = true;
	// No OS logger exists yet: error lines go to standard error.
	fprintf(stderr, "%s\n", text.get_data());
	{
		std::lock_guard<std::recursive_mutex> guard(global_print_lock());
		for (PrintHandlerList *l = print_handler_list; l != nullptr; l = l->next) {
			l->printfunc(l->userdata, p_string, true, false);
		}
	}
	thread_printing_message = false;
}
