#pragma once

// Records the reports made while an `ErrorCapture` is alive.

#include "core/error/error_macros.h"

#include <string>
#include <vector>

struct CapturedReport {
	std::string function;
	std::string error;
	std::string message;
};

class ErrorCapture {
	ErrorHandlerList handler;

	static void record(void *p_userdata, const char *p_function, const char *p_file, int p_line, const char *p_error,
			const char *p_message, bool p_editor_notify, ErrorHandlerType p_type) {
		static_cast<ErrorCapture *>(p_userdata)->reports.push_back({ p_function, p_error, p_message });
	}

public:
	std::vector<CapturedReport> reports;

	ErrorCapture() {
		handler.errfunc = &ErrorCapture::record;
		handler.userdata = this;
		add_error_handler(&handler);
	}
	~ErrorCapture() { remove_error_handler(&handler); }
	ErrorCapture(const ErrorCapture &) = delete;
	ErrorCapture &operator=(const ErrorCapture &) = delete;
};
