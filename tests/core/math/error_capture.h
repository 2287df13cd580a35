#pragma once

// Records the reports the engine makes while an instance is alive.

#include "core/error/error_macros.h"

#include <string>
#include <vector>

struct ErrorCapture {
	struct Report {
		std::string function;
		std::string error;
		std::string message;
		ErrorHandlerType type;
	};
	std::vector<Report> reports;
	ErrorHandlerList handler;

	ErrorCapture() {
		handler.errfunc = [](void *p_ud, const char *p_function, const char *, int, const char *p_error, const char *p_message, bool,
								  ErrorHandlerType p_type) {
			static_cast<ErrorCapture *>(p_ud)->reports.push_back({ p_function, p_error, p_message ? p_message : "", p_type });
		};
		handler.userdata = this;
		add_error_handler(&handler);
	}
	~ErrorCapture() { remove_error_handler(&handler); }
};
