// Fuzz target: the date-time text parsers of `Time` on arbitrary text.
//
// Properties: no parser crashes, overflows or reads out of bounds; a text
// that fails to parse gives both −1 and an empty dictionary; a text whose
// Unix time is read without any report writes back to a text that reads to
// the same time, and its dictionary converts to that time too.

#include "core/error/error_macros.h"
#include "core/os/os.h"
#include "core/os/time.h"
#include "core/string/print_string.h"
#include "core/string/ustring.h"

#include <cstdint>
#include <cstdlib>

namespace {

int report_count = 0;

/// An OS object only so that reports skip the terminal (they are many and
/// expected); the handler below still counts them.
class QuietOS : public OS {
public:
	void initialize() override {}
	String get_name() const override { return "Fuzz"; }
	bool check_platform_feature(const String &p_feature) const override { return false; }
	void delay_usec(uint32_t p_usec) const override {}
};

void count_report(void *p_userdata, const char *p_function, const char *p_file, int p_line, const char *p_error,
		const char *p_message, bool p_editor_notify, ErrorHandlerType p_type) {
	report_count++;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static ErrorHandlerList handler;
	static Time *time = [] {
		set_print_error_enabled(false);
		(new QuietOS)->set_stderr_enabled(false);
		handler.errfunc = &count_report;
		add_error_handler(&handler);
		return new Time;
	}();
	if (p_size > 1024) {
		return 0;
	}
	// Latin-1: every byte is one character ("T", "-", ":", "+", "Z" included).
	String text;
	text.append_latin1(Span<char>(reinterpret_cast<const char *>(p_data), p_size));

	report_count = 0;
	const int64_t unix_time = time->get_unix_time_from_datetime_string(text);
	const bool clean = report_count == 0;
	const Dictionary with_weekday = time->get_datetime_dict_from_datetime_string(text, true);
	const Dictionary without_weekday = time->get_datetime_dict_from_datetime_string(text, false);

	if (with_weekday.is_empty() != without_weekday.is_empty()) {
		abort();
	}
	if (with_weekday.is_empty() && unix_time != -1) {
		abort();
	}
	if (!with_weekday.is_empty() && with_weekday.size() != 7) {
		abort();
	}
	if (clean) {
		const String written = time->get_datetime_string_from_unix_time(unix_time);
		if (time->get_unix_time_from_datetime_string(written) != unix_time) {
			abort();
		}
		if (time->get_unix_time_from_datetime_dict(with_weekday) != unix_time) {
			abort();
		}
	}
	(void)time->get_datetime_string_from_datetime_dict(with_weekday, true);
	return 0;
}
