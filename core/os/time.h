#pragma once

// The engine's date and time service for scripts and engine code.
//
// Calendar conversions between Unix times (signed 64-bit seconds since
// 1970-01-01 00:00:00 UTC), date-time dictionaries and ISO 8601 text, all in
// UTC on the proleptic Gregorian calendar (see core/os/calendar.h), plus the
// system clock read through the OS object. Dictionary keys are inserted in
// the order "year", "month", "day", "weekday", "hour", "minute", "second"
// (and "dst" for the system clock), and scripts see that order.
//
// `Time` holds no state: every operation is a pure function of its arguments
// or of the OS clocks, so any thread may call any of them. One instance is
// the process singleton, created at start-up and destroyed at shut-down on
// the main thread.

#include "core/object/bind_arg.h"
#include "core/object/object.h"
#include "core/os/calendar.h"
#include "core/string/ustring.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include <cstdint>

/// Calendar conversions and system clock queries; one process singleton,
/// registered as the class "Time" with its methods and its `Month` and
/// `Weekday` constants.
class Time : public Object {
	ORMCLASS(Time, Object);

	static Time *singleton;

protected:
	/// Registers the 21 methods (argument names are not registered), then
	/// the `Month` and `Weekday` constants.
	static void _bind_methods();

public:
	/// Months, counted from 1.
	enum Month : int32_t {
		MONTH_JANUARY = 1,
		MONTH_FEBRUARY,
		MONTH_MARCH,
		MONTH_APRIL,
		MONTH_MAY,
		MONTH_JUNE,
		MONTH_JULY,
		MONTH_AUGUST,
		MONTH_SEPTEMBER,
		MONTH_OCTOBER,
		MONTH_NOVEMBER,
		MONTH_DECEMBER,
	};

	/// Days of the week, counted from Sunday = 0.
	enum Weekday : int32_t {
		WEEKDAY_SUNDAY,
		WEEKDAY_MONDAY,
		WEEKDAY_TUESDAY,
		WEEKDAY_WEDNESDAY,
		WEEKDAY_THURSDAY,
		WEEKDAY_FRIDAY,
		WEEKDAY_SATURDAY,
	};

	/// The process singleton, or null before start-up and after shut-down.
	static Time *get_singleton();

	/// Becomes the singleton, unless one exists: then reports "Singleton for
	/// Time already exists." and stays a plain (fully working) instance.
	Time();
	/// Clears the singleton pointer when this object is the singleton.
	~Time() override;

	Time(const Time &) = delete;
	Time &operator=(const Time &) = delete;

	// Unix time to fields and text ----------------------------------------

	/// "year", "month", "day", "weekday", "hour", "minute", "second" of `p_unix_time`.
	Dictionary get_datetime_dict_from_unix_time(int64_t p_unix_time) const;
	/// "year", "month", "day", "weekday" of `p_unix_time`.
	Dictionary get_date_dict_from_unix_time(int64_t p_unix_time) const;
	/// "hour", "minute", "second" of `p_unix_time` (never negative).
	Dictionary get_time_dict_from_unix_time(int64_t p_unix_time) const;
	/// "YYYY-MM-DDThh:mm:ss" ("YYYY-MM-DD hh:mm:ss" with `p_use_space`).
	String get_datetime_string_from_unix_time(int64_t p_unix_time, bool p_use_space = false) const;
	/// "YYYY-MM-DD".
	String get_date_string_from_unix_time(int64_t p_unix_time) const;
	/// "hh:mm:ss".
	String get_time_string_from_unix_time(int64_t p_unix_time) const;

	// Text and dictionaries to fields and Unix time ------------------------

	/// The fields of an ISO 8601 text: "year", "month", "day", then
	/// "weekday" when `p_weekday` is set, then "hour", "minute", "second".
	/// The numbers are not range-checked. A time zone suffix ("Z", "+hh:mm",
	/// "-hhmm", "+hh") after the seconds moves valid fields to UTC. Malformed
	/// text is reported and gives an empty dictionary.
	Dictionary get_datetime_dict_from_datetime_string(const String &p_datetime, bool p_weekday) const;
	/// The text of a date-time dictionary (missing keys take 1970-01-01
	/// 00:00:00; "weekday" and "dst" are ignored); "" with a report when the
	/// dictionary is empty or a field is out of range.
	String get_datetime_string_from_datetime_dict(const Dictionary &p_datetime, bool p_use_space) const;
	/// The Unix time of a date-time dictionary (defaults as above); 0 with
	/// a report when the dictionary is empty or a field is out of range.
	int64_t get_unix_time_from_datetime_dict(const Dictionary &p_datetime) const;
	/// The Unix time of an ISO 8601 text, its time zone suffix applied; −1
	/// with a report for malformed text, 0 with a report for out-of-range fields.
	int64_t get_unix_time_from_datetime_string(const String &p_datetime) const;
	/// "+hh:mm" or "-hh:mm" for an offset in minutes (more hour digits past 99).
	String get_offset_string_from_offset_minutes(int64_t p_offset_minutes) const;

	// System clock (through the OS object) --------------------------------

	/// Current local (or UTC) "year" … "second" and "dst".
	Dictionary get_datetime_dict_from_system(bool p_utc = false) const;
	/// Current local (or UTC) "year", "month", "day", "weekday".
	Dictionary get_date_dict_from_system(bool p_utc = false) const;
	/// Current local (or UTC) "hour", "minute", "second".
	Dictionary get_time_dict_from_system(bool p_utc = false) const;
	/// Current local (or UTC) date and time as text ("T" or a space between).
	String get_datetime_string_from_system(bool p_utc = false, bool p_use_space = false) const;
	/// Current local (or UTC) date as "YYYY-MM-DD".
	String get_date_string_from_system(bool p_utc = false) const;
	/// Current local (or UTC) time as "hh:mm:ss".
	String get_time_string_from_system(bool p_utc = false) const;
	/// "bias" (minutes east of UTC) and "name" of the system's time zone.
	Dictionary get_time_zone_from_system() const;
	/// Seconds since the epoch, with the fraction.
	double get_unix_time_from_system() const;
	/// Milliseconds of the engine's tick clock (`get_ticks_usec() / 1000`).
	uint64_t get_ticks_msec() const;
	/// Microseconds of the engine's tick clock since start-up.
	uint64_t get_ticks_usec() const;
};

VARIANT_ENUM_CAST(Time::Month);
VARIANT_ENUM_CAST(Time::Weekday);
