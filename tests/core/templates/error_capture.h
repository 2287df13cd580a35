#pragma once

// Records every report raised while it is alive (test helper).

#include "core/error/error_macros.h"

#include <string>
#include <vector>

/// One captured report.
struct CapturedReport {
	std::string function;
	std::string error;
	std::string message;
	ErrorHandlerType type;
};

/// Registers an error handler for its lifetime and keeps the reports it sees.
class ErrorCapture {
	ErrorHandlerList handler;

	static void _record(void *p_userdata, const char *p_function, const char *p_file, int p_line, const char *p_error,
			const char *p_message, bool p_editor_notify, ErrorHandlerType p_type) {
		static_cast<ErrorCapture *>(p_userdata)->reports.push_back({ p_function, p_error, p_message ? p_message : "", p_type });
	}

public:
	std::vector<CapturedReport> reports;

	ErrorCapture() {
		handler.errfunc = &_record;
		handler.userdata = this;
		add_error_handler(&handler);
	}
	~ErrorCapture() { remove_error_handler(&handler); }
	ErrorCapture(const ErrorCapture &) = delete;
	ErrorCapture &operator=(const ErrorCapture &) = delete;

	/// True when some report's condition text or message equals `p_text`.
	bool has(const std::string &p_text) const {
		for (const CapturedReport &r : reports) {
			if (r.error == p_text || r.message == p_text) {
				return true;
			}
		}
		return false;
	}
};
