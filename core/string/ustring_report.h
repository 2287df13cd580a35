#pragma once

// Internal to the String sources: printf-style form of the Unicode repair report.

/// Formats the message like printf (ASCII only) and passes it to `report_unicode_parse_error`.
void report_unicode_parse_errorf(bool p_critical, const char *p_format, ...) __attribute__((format(printf, 2, 3)));
