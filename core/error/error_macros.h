#pragma once

// Guard checks and the error printer behind them.
//
// A guard reports through `report_error` (or `report_index_error`) and then
// returns a default, continues or breaks, as its name says; it never throws.
// A fatal guard ("CRASH_*") reports with "FATAL: ", flushes standard output
// and stops the process.

#include "core/typedefs.h"

class String;

/// Kind of a report; the numbering is the one scripts see.
enum ErrorHandlerType {
	ERR_HANDLER_ERROR = 0,
	ERR_HANDLER_WARNING = 1,
	ERR_HANDLER_SCRIPT = 2,
	ERR_HANDLER_SHADER = 3,
};

/// Receives every report, newest handler first, under the global print lock.
typedef void (*ErrorHandlerFunc)(void *p_userdata, const char *p_function, const char *p_file, int p_line,
		const char *p_error, const char *p_message, bool p_editor_notify, ErrorHandlerType p_type);

/// One registration in the error handler list; owned by whoever registers it.
struct ErrorHandlerList {
	ErrorHandlerFunc errfunc = nullptr;
	void *userdata = nullptr;
	ErrorHandlerList *next = nullptr;
};

/// Registers `p_handler` at the front of the list (an earlier registration of the same entry is moved).
void add_error_handler(ErrorHandlerList *p_handler);
/// Unlinks `p_handler`; unknown entries are ignored.
void remove_error_handler(const ErrorHandlerList *p_handler);

/// Label of a report kind: "ERROR", "WARNING", "SCRIPT ERROR", "SHADER ERROR" or "UNKNOWN ERROR".
const char *error_handler_type_label(int p_type);

/// The printer behind every guard check. The shown text is `p_message` when non-empty, else `p_error`.
void report_error(const char *p_function, const char *p_file, int p_line, const char *p_error, const char *p_message,
		bool p_editor_notify = false, ErrorHandlerType p_type = ERR_HANDLER_ERROR);
void report_error(const char *p_function, const char *p_file, int p_line, const char *p_error,
		bool p_editor_notify = false, ErrorHandlerType p_type = ERR_HANDLER_ERROR);
void report_error(const char *p_function, const char *p_file, int p_line, const String &p_error,
		bool p_editor_notify = false, ErrorHandlerType p_type = ERR_HANDLER_ERROR);
void report_error(const char *p_function, const char *p_file, int p_line, const char *p_error, const String &p_message,
		bool p_editor_notify = false, ErrorHandlerType p_type = ERR_HANDLER_ERROR);
void report_error(const char *p_function, const char *p_file, int p_line, const String &p_error, const String &p_message,
		bool p_editor_notify = false, ErrorHandlerType p_type = ERR_HANDLER_ERROR);

/// Reports "Index <index text> = <index> is out of bounds (<size text> = <size>)." ("FATAL: " first when fatal).
void report_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index, int64_t p_size,
		const char *p_index_str, const char *p_size_str, const char *p_message = "", bool p_editor_notify = false,
		bool p_fatal = false);
void report_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index, int64_t p_size,
		const char *p_index_str, const char *p_size_str, const String &p_message, bool p_editor_notify = false,
		bool p_fatal = false);

/// Flushes standard output and ends the process at once (after a fatal report).
[[noreturn]] void _err_crash_now();

#define FUNCTION_STR __FUNCTION__
#define GENERATE_TRAP() _err_crash_now()

// Index guards ---------------------------------------------------------------

#define ERR_FAIL_INDEX(m_index, m_size)                                                                    \
	if (unlikely((m_index) < 0 || (m_index) >= (m_size))) {                                               \
		report_index_error(FUNCTION_STR, __FILE__, __LINE__, m_index, m_size, _STR(m_index), _STR(m_size)); \
		return;                                                                                            \
	} else                                                                                                 \
		((void)0)

#define ERR_FAIL_INDEX_MSG(m_index, m_size, m_msg)                                                                \
	if (unlikely((m_index) < 0 || (m_index) >= (m_size))) {                                                      \
		report_index_error(FUNCTION_STR, __FILE__, __LINE__, m_index, m_size, _STR(m_index), _STR(m_size), m_msg); \
		return;                                                                                                   \
	} else                                                                                                        \
		((void)0)

#define ERR_FAIL_INDEX_V(m_index, m_size, m_retval)                                                        \
	if (unlikely((m_index) < 0 || (m_index) >= (m_size))) {                                               \
		report_index_error(FUNCTION_STR, __FILE__, __LINE__, m_index, m_size, _STR(m_index), _STR(m_size)); \
		return m_retval;                                                                                   \
	} else                                                                                                 \
		((void)0)

#define ERR_FAIL_INDEX_V_MSG(m_index, m_size, m_retval, m_msg)                                                    \
	if (unlikely((m_index) < 0 || (m_index) >= (m_size))) {                                                      \
		report_index_error(FUNCTION_STR, __FILE__, __LINE__, m_index, m_size, _STR(m_index), _STR(m_size), m_msg); \
		return m_retval;                                                                                          \
	} else                                                                                                        \
		((void)0)

#define ERR_FAIL_UNSIGNED_INDEX(m_index, m_size)                                                           \
	if (unlikely((m_index) >= (m_size))) {                                                                \
		report_index_error(FUNCTION_STR, __FILE__, __LINE__, m_index, m_size, _STR(m_index), _STR(m_size)); \
		return;                                                                                            \
	} else                                                                                                 \
		((void)0)

#define ERR_FAIL_UNSIGNED_INDEX_V(m_index, m_size, m_retval)                                               \
	if (unlikely((m_index) >= (m_size))) {                                                                \
		report_index_error(FUNCTION_STR, __FILE__, __LINE__, m_index, m_size, _STR(m_index), _STR(m_size)); \
		return m_retval;                                                                                   \
	} else                                                                                                 \
		((void)0)

#define CRASH_BAD_INDEX(m_index, m_size)                                                                                  \
	if (unlikely((m_index) < 0 || (m_index) >= (m_size))) {                                                              \
		report_index_error(FUNCTION_STR, __FILE__, __LINE__, m_index, m_size, _STR(m_index), _STR(m_size), "", false, true); \
		_err_crash_now();                                                                                                 \
	} else                                                                                                                \
		((void)0)

#define CRASH_BAD_UNSIGNED_INDEX(m_index, m_size)                                                                         \
	if (unlikely((m_index) >= (m_size))) {                                                                               \
		report_index_error(FUNCTION_STR, __FILE__, __LINE__, m_index, m_size, _STR(m_index), _STR(m_size), "", false, true); \
		_err_crash_now();                                                                                                 \
	} else                                                                                                                \
		((void)0)

// Null guards ----------------------------------------------------------------

#define ERR_FAIL_NULL(m_param)                                                                          \
	if (unlikely(m_param == nullptr)) {                                                                 \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Parameter \"" _STR(m_param) "\" is null."); \
		return;                                                                                         \
	} else                                                                                              \
		((void)0)

#define ERR_FAIL_NULL_MSG(m_param, m_msg)                                                                      \
	if (unlikely(m_param == nullptr)) {                                                                        \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Parameter \"" _STR(m_param) "\" is null.", m_msg); \
		return;                                                                                                \
	} else                                                                                                     \
		((void)0)

#define ERR_FAIL_NULL_V(m_param, m_retval)                                                              \
	if (unlikely(m_param == nullptr)) {                                                                 \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Parameter \"" _STR(m_param) "\" is null."); \
		return m_retval;                                                                                \
	} else                                                                                              \
		((void)0)

#define ERR_FAIL_NULL_V_MSG(m_param, m_retval, m_msg)                                                          \
	if (unlikely(m_param == nullptr)) {                                                                        \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Parameter \"" _STR(m_param) "\" is null.", m_msg); \
		return m_retval;                                                                                       \
	} else                                                                                                     \
		((void)0)

// Condition guards -----------------------------------------------------------

#define ERR_FAIL_COND(m_cond)                                                                          \
	if (unlikely(m_cond)) {                                                                            \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _STR(m_cond) "\" is true."); \
		return;                                                                                        \
	} else                                                                                             \
		((void)0)

#define ERR_FAIL_COND_MSG(m_cond, m_msg)                                                                      \
	if (unlikely(m_cond)) {                                                                                   \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _STR(m_cond) "\" is true.", m_msg); \
		return;                                                                                               \
	} else                                                                                                    \
		((void)0)

#define ERR_FAIL_COND_V(m_cond, m_retval)                                                                                         \
	if (unlikely(m_cond)) {                                                                                                       \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _STR(m_cond) "\" is true. Returning: " _STR(m_retval)); \
		return m_retval;                                                                                                          \
	} else                                                                                                                        \
		((void)0)

#define ERR_FAIL_COND_V_MSG(m_cond, m_retval, m_msg)                                                                                     \
	if (unlikely(m_cond)) {                                                                                                              \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _STR(m_cond) "\" is true. Returning: " _STR(m_retval), m_msg); \
		return m_retval;                                                                                                                 \
	} else                                                                                                                               \
		((void)0)

#define ERR_CONTINUE(m_cond)                                                                                       \
	if (unlikely(m_cond)) {                                                                                        \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _STR(m_cond) "\" is true. Continuing."); \
		continue;                                                                                                  \
	} else                                                                                                         \
		((void)0)

#define ERR_CONTINUE_MSG(m_cond, m_msg)                                                                                   \
	if (unlikely(m_cond)) {                                                                                               \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _STR(m_cond) "\" is true. Continuing.", m_msg); \
		continue;                                                                                                         \
	} else                                                                                                                \
		((void)0)

#define ERR_BREAK(m_cond)                                                                                        \
	if (unlikely(m_cond)) {                                                                                      \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _STR(m_cond) "\" is true. Breaking."); \
		break;                                                                                                   \
	} else                                                                                                       \
		((void)0)

#define ERR_BREAK_MSG(m_cond, m_msg)                                                                                    \
	if (unlikely(m_cond)) {                                                                                             \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _STR(m_cond) "\" is true. Breaking.", m_msg); \
		break;                                                                                                          \
	} else                                                                                                              \
		((void)0)

#define CRASH_COND(m_cond)                                                                                    \
	if (unlikely(m_cond)) {                                                                                   \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "FATAL: Condition \"" _STR(m_cond) "\" is true."); \
		_err_crash_now();                                                                                     \
	} else                                                                                                    \
		((void)0)

#define CRASH_COND_MSG(m_cond, m_msg)                                                                                \
	if (unlikely(m_cond)) {                                                                                          \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "FATAL: Condition \"" _STR(m_cond) "\" is true.", m_msg); \
		_err_crash_now();                                                                                            \
	} else                                                                                                           \
		((void)0)

// Unconditional reports ------------------------------------------------------

#define ERR_FAIL()                                                                  \
	if (true) {                                                                     \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Method/function failed."); \
		return;                                                                     \
	} else                                                                          \
		((void)0)

#define ERR_FAIL_MSG(m_msg)                                                                \
	if (true) {                                                                            \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Method/function failed.", m_msg); \
		return;                                                                            \
	} else                                                                                 \
		((void)0)

#define ERR_FAIL_V(m_retval)                                                                                     \
	if (true) {                                                                                                  \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Method/function failed. Returning: " _STR(m_retval)); \
		return m_retval;                                                                                         \
	} else                                                                                                       \
		((void)0)

#define ERR_FAIL_V_MSG(m_retval, m_msg)                                                                                 \
	if (true) {                                                                                                         \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Method/function failed. Returning: " _STR(m_retval), m_msg); \
		return m_retval;                                                                                                \
	} else                                                                                                              \
		((void)0)

#define ERR_PRINT(m_msg) report_error(FUNCTION_STR, __FILE__, __LINE__, m_msg)

#define ERR_PRINT_ONCE(m_msg)                                           \
	if (true) {                                                         \
		static bool already_printed = false;                            \
		if (!already_printed) {                                         \
			report_error(FUNCTION_STR, __FILE__, __LINE__, m_msg);      \
			already_printed = true;                                     \
		}                                                               \
	} else                                                              \
		((void)0)

#define WARN_PRINT(m_msg) report_error(FUNCTION_STR, __FILE__, __LINE__, m_msg, false, ERR_HANDLER_WARNING)

#define WARN_PRINT_ONCE(m_msg)                                                             \
	if (true) {                                                                            \
		static bool already_printed = false;                                               \
		if (!already_printed) {                                                            \
			report_error(FUNCTION_STR, __FILE__, __LINE__, m_msg, false, ERR_HANDLER_WARNING); \
			already_printed = true;                                                        \
		}                                                                                  \
	} else                                                                                 \
		((void)0)

#define CRASH_NOW()                                                                         \
	if (true) {                                                                             \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "FATAL: Method/function failed."); \
		_err_crash_now();                                                                   \
	} else                                                                                  \
		((void)0)

#define CRASH_NOW_MSG(m_msg)                                                                       \
	if (true) {                                                                                    \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "FATAL: Method/function failed.", m_msg); \
		_err_crash_now();                                                                          \
	} else                                                                                         \
		((void)0)

/// Internal consistency check, compiled only into builds with guard checks.
#ifdef ORMEL_GUARD_CHECKS
#define DEV_ASSERT(m_cond)                                                                               \
	if (unlikely(!(m_cond))) {                                                                           \
		report_error(FUNCTION_STR, __FILE__, __LINE__, "FATAL: DEV_ASSERT failed  \"" _STR(m_cond) "\" is false."); \
		_err_crash_now();                                                                                \
	} else                                                                                               \
		((void)0)
#else
#define DEV_ASSERT(m_cond)
#endif
