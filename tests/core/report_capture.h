#pragma once

// Test helper: collects every error report and every printed error line
// made while it is alive.

#include "core/error/error_macros.h"
#include "core/string/print_string.h"
#include "core/string/ustring.h"

#include <string>
#include <vector>

/// Registers an error handler and a print handler for its lifetime.
class ReportCapture {
public:
	/// Error texts (or messages when non-empty) of guard reports, in order.
	std::vector<std::string> errors;
	/// Function names of the guard reports, in order.
	std::vector<std::string> functions;
	/// Printed error lines (UTF-8), in order.
	std::vector<std::string> lines;

	ReportCapture() {
		error_entry.errfunc = &on_error;
		error_entry.userdata = this;
		add_error_handler(&error_entry);
		print_entry.printfunc = &on_print;
		print_entry.userdata = this;
		add_print_handler(&print_entry);
	}
	~ReportCapture() {
		remove_error_handler(&error_entry);
		remove_print_handler(&print_entry);
	}
	ReportCapture(const ReportCapture &) = delete;
	ReportCapture &operator=(const ReportCapture &) = delete;

	/// Number of reports of either kind.
	size_t count() const { return errors.size() + lines.size(); }

private:
	ErrorHandlerList error_entry;
	PrintHandlerList print_entry;

	static void on_error(void *p_self, const char *p_function, const char *p_file, int p_line, const char *p_error,
			const char *p_message, bool p_editor_notify, ErrorHandlerType p_type) {
		ReportCapture *self = static_cast<ReportCapture *>(p_self);
		self->errors.push_back((p_message != nullptr && p_message[0] != '\0') ? p_message : p_error);
		self->functions.push_back(p_function != nullptr ? p_function : "");
	}
	static void on_print(void *p_self, const String &p_string, bool p_error, bool p_rich) {
		static_cast<ReportCapture *>(p_self)->lines.push_back(p_string.utf8().get_data());
	}
};

/// The printed line of a repaired character ("... replaced with U+FFFD (U+FFFD): " + message).
inline std::string critical_line(const std::string &p_message) {
	return "Unicode parsing error, some characters were replaced with \xEF\xBF\xBD (U+FFFD): " + p_message;
}

/// The printed line of a non-critical Unicode report.
inline std::string plain_line(const std::string &p_message) {
	return "Unicode parsing error: " + p_message;
}
