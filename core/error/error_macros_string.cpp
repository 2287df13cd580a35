// The String forms of the error printer: they convert to UTF-8 and call the
// C-string forms. An empty String is passed as an empty C string.

#include "core/error/error_macros.h"

#include "core/string/ustring.h"

void report_error(const char *p_function, const char *p_file, int p_line, const String &p_error, bool p_editor_notify,
		ErrorHandlerType p_type) {
	report_error(p_function, p_file, p_line, p_error.utf8().get_data(), "", p_editor_notify, p_type);
}

void report_error(const char *p_function, const char *p_file, int p_line, const char *p_error, const String &p_message,
		bool p_editor_notify, ErrorHandlerType p_type) {
	report_error(p_function, p_file, p_line, p_error, p_message.utf8().get_data(), p_editor_notify, p_type);
}

void report_error(const char *p_function, const char *p_file, int p_line, const String &p_error, const String &p_message,
		bool p_editor_notify, ErrorHandlerType p_type) {
	report_error(p_function, p_file, p_line, p_error.utf8().get_data(), p_message.utf8().get_data(), p_editor_notify,
			p_type);
}

void report_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index, int64_t p_size,
		const char *p_index_str, const char *p_size_str, const String &p_message, bool p_editor_notify, bool p_fatal) {
	report_index_error(p_function, p_file, p_line, p_index, p_size, p_index_str, p_size_str,
			p_message.utf8().get_data(), p_editor_notify, p_fatal);
}
