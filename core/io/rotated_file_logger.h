#pragma once

// A log file that is rotated once, when the logger is built.

#include "core/io/logger.h"
#include "core/string/ustring.h"

#include <cstdio>
#include <string>
#include <string_view>

/// Writes every message, stripped of terminal colour sequences, to a log
/// file. On construction an existing log is kept as a backup named with the
/// date and time (game.log → game2024-05-01T13.45.10.log) and the oldest
/// backups are deleted so that at most `max_files` files remain (the
/// current one and `max_files` − 1 backups). Error lines always flush the
/// file; ordinary output only while the flush-on-print switch is on.
///
/// Takes no lock: messages of several threads may interleave line by line.
class RotatedFileLogger : public Logger {
	/// Path of the current log, simplified; "user://" is resolved to the OS
	/// object's user data directory.
	String base_path;
	/// Number of files kept, at least 1.
	int max_files = 1;
	/// The open log, null when it could not be opened (nothing is written then).
	FILE *file = nullptr;

	void rotate_file();

public:
	/// Opens `p_base_path` for writing (creating missing folders), after
	/// rotating the previous log when `p_max_files` > 1. A log that cannot be
	/// opened leaves the logger silent; construction never fails.
	explicit RotatedFileLogger(const String &p_base_path, int p_max_files = 10);

	void logv(const char *p_format, va_list p_list, bool p_error) override __attribute__((format(printf, 2, 0)));

	/// Closes the log file.
	~RotatedFileLogger() override;

	/// `p_text` (UTF-8) without its terminal colour sequences: escape, "[",
	/// any run of digits and ";", one ASCII letter. The sequences are ASCII,
	/// so removing them never splits a multi-byte character.
	static std::string strip_ansi(std::string_view p_text);

	RotatedFileLogger(const RotatedFileLogger &) = delete;
	RotatedFileLogger &operator=(const RotatedFileLogger &) = delete;
};
