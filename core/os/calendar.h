#pragma once

// Calendar arithmetic on integers: the proleptic Gregorian calendar with
// astronomical year numbering (year 0 exists and is a leap year), in UTC,
// without time zones or leap seconds. A Unix time is a signed count of
// seconds since 1970-01-01 00:00:00. Stateless; safe on any thread.
//
// The `Time` singleton builds its dictionaries and texts on top of these.

#include <cstdint>

namespace Calendar {

/// Seconds in one day.
constexpr int64_t SECONDS_PER_DAY = 86400;
/// Seconds in one hour.
constexpr int64_t SECONDS_PER_HOUR = 3600;
/// Days from 0000-01-01 to 1970-01-01.
constexpr int64_t DAYS_TO_UNIX_EPOCH = 719528;
/// Days in one 400-year Gregorian cycle.
constexpr int64_t DAYS_PER_400_YEARS = 146097;
/// Weekday of 1970-01-01 (a Thursday; 0 is Sunday).
constexpr int32_t UNIX_EPOCH_WEEKDAY = 4;

/// Broken-down date and time. `month` 1..12 (1 is January), `day` 1..31,
/// `weekday` 0..6 (0 is Sunday), `hour` 0..23, `minute` and `second` 0..59
/// when they come from a Unix time. The defaults are 1970-01-01 00:00:00.
struct DateTime {
	int64_t year = 1970;
	int32_t month = 1;
	int32_t day = 1;
	int32_t weekday = UNIX_EPOCH_WEEKDAY;
	int32_t hour = 0;
	int32_t minute = 0;
	int32_t second = 0;
};

/// Whether `p_year` has a 29th of February (0, −4, 2000 do; −100, 1900 do not).
bool is_leap_year(int64_t p_year);

/// Days of month `p_month` (1..12) in `p_year`; 0 for a month outside 1..12.
int32_t month_length(int64_t p_year, int32_t p_month);

/// Days from 0000-01-01 to 1 January of `p_year` (negative before year 0).
int64_t days_before_year(int64_t p_year);

/// Days from 1 January to the first of `p_month` in `p_year`. A month of 1
/// or less gives 0 and a month above 12 the whole year.
int32_t days_before_month(int64_t p_year, int32_t p_month);

/// Days from 1970-01-01 to the given date (negative before it). The fields
/// are not validated; out-of-range days simply count on.
int64_t days_from_civil(int64_t p_year, int32_t p_month, int32_t p_day);

/// Weekday (0 is Sunday) of the day `p_days` days after 1970-01-01.
int32_t weekday_from_days(int64_t p_days);

/// The date of the day `p_days` days after 1970-01-01 (`hour`, `minute`,
/// `second` are 0). Correct for every day reachable from a 64-bit Unix time.
DateTime civil_from_days(int64_t p_days);

/// The fields of a Unix time. Days are counted with floor division, so
/// negative times give the right date and a time of day in 0..86399.
DateTime datetime_from_unix_time(int64_t p_unix_time);

/// The Unix time of the fields (`weekday` is ignored). The fields are not
/// validated (see `check_datetime`); a result beyond 64 bits wraps.
int64_t unix_time_from_datetime(const DateTime &p_datetime);

/// First invalid field found by `check_datetime`, in checking order.
enum DateTimeFault {
	DATETIME_VALID = 0,
	DATETIME_MONTH_ZERO,
	DATETIME_MONTH_NEGATIVE,
	DATETIME_MONTH_TOO_LARGE,
	DATETIME_HOUR_TOO_LARGE,
	DATETIME_HOUR_NEGATIVE,
	DATETIME_MINUTE_TOO_LARGE,
	DATETIME_MINUTE_NEGATIVE,
	DATETIME_SECOND_TOO_LARGE,
	DATETIME_SECOND_NEGATIVE,
	DATETIME_DAY_ZERO,
	DATETIME_DAY_NEGATIVE,
	DATETIME_DAY_TOO_LARGE,
	DATETIME_FAULT_MAX,
};

/// Texts of a fault report: the failed condition, then the message made of
/// `prefix`, the offending value in decimal and `suffix`. For
/// `DATETIME_DAY_TOO_LARGE` the month's length and "." follow the suffix.
struct DateTimeFaultText {
	const char *condition;
	const char *prefix;
	const char *suffix;
};

/// Report texts of `p_fault` (all empty for `DATETIME_VALID`).
const DateTimeFaultText &get_datetime_fault_text(DateTimeFault p_fault);

/// Checks month, hour, minute, second and day in that order; returns the
/// first fault and puts the offending value in `r_value` (left alone when
/// valid).
DateTimeFault check_datetime(const DateTime &p_datetime, int64_t *r_value = nullptr);

} // namespace Calendar
