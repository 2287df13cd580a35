#include "core/os/calendar.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Calendar::DateTime;

struct UnixCase {
	int64_t unix_time;
	int64_t year;
	int32_t month, day, weekday, hour, minute, second;
};

// From Python's datetime (UTC), except the year-0 rows, which Python cannot
// represent: 0000-12-31 is the day before 0001-01-01 (a Monday), and
// 0000-01-01 lies 719528 days before 1970-01-01.
const UnixCase UNIX_CASES[] = {
	{ 0, 1970, 1, 1, 4, 0, 0, 0 },
	{ -1, 1969, 12, 31, 3, 23, 59, 59 },
	{ 86399, 1970, 1, 1, 4, 23, 59, 59 },
	{ 86400, 1970, 1, 2, 5, 0, 0, 0 },
	{ -86400, 1969, 12, 31, 3, 0, 0, 0 },
	{ -86401, 1969, 12, 30, 2, 23, 59, 59 },
	{ 951782400, 2000, 2, 29, 2, 0, 0, 0 },
	{ 951868799, 2000, 2, 29, 2, 23, 59, 59 },
	{ 4102444800, 2100, 1, 1, 5, 0, 0, 0 },
	{ 253402300799, 9999, 12, 31, 5, 23, 59, 59 },
	{ -62135596800, 1, 1, 1, 1, 0, 0, 0 },
	{ -62135596801, 0, 12, 31, 0, 23, 59, 59 },
	{ -719528LL * 86400, 0, 1, 1, 6, 0, 0, 0 },
	{ 1700000000, 2023, 11, 14, 2, 22, 13, 20 },
	{ -2208988800, 1900, 1, 1, 1, 0, 0, 0 },
	{ 1709164800, 2024, 2, 29, 4, 0, 0, 0 },
	{ -12219292800, 1582, 10, 15, 5, 0, 0, 0 },
	{ 2147483647, 2038, 1, 19, 2, 3, 14, 7 },
	{ -2147483648LL, 1901, 12, 13, 5, 20, 45, 52 },
};

TEST(Calendar, UnixTimeToFieldsMatchesGoldenDates) {
	for (const UnixCase &c : UNIX_CASES) {
		const DateTime dt = Calendar::datetime_from_unix_time(c.unix_time);
		EXPECT_EQ(dt.year, c.year) << c.unix_time;
		EXPECT_EQ(dt.month, c.month) << c.unix_time;
		EXPECT_EQ(dt.day, c.day) << c.unix_time;
		EXPECT_EQ(dt.weekday, c.weekday) << c.unix_time;
		EXPECT_EQ(dt.hour, c.hour) << c.unix_time;
		EXPECT_EQ(dt.minute, c.minute) << c.unix_time;
		EXPECT_EQ(dt.second, c.second) << c.unix_time;
	}
}

TEST(Calendar, FieldsToUnixTimeInvertsTheGoldenDates) {
	for (const UnixCase &c : UNIX_CASES) {
		DateTime dt;
		dt.year = c.year;
		dt.month = c.month;
		dt.day = c.day;
		dt.hour = c.hour;
		dt.minute = c.minute;
		dt.second = c.second;
		EXPECT_EQ(Calendar::unix_time_from_datetime(dt), c.unix_time) << c.year << "-" << c.month << "-" << c.day;
	}
}

TEST(Calendar, LeapYears) {
	for (int64_t year : { 0, -4, -400, 2000, 2024, 1996, -1600 }) {
		EXPECT_TRUE(Calendar::is_leap_year(year)) << year;
	}
	for (int64_t year : { -100, 1900, 2100, 2023, -1, -3, 1 }) {
		EXPECT_FALSE(Calendar::is_leap_year(year)) << year;
	}
	EXPECT_EQ(Calendar::month_length(1900, 2), 28);
	EXPECT_EQ(Calendar::month_length(2000, 2), 29);
	EXPECT_EQ(Calendar::month_length(2000, 13), 0);
}

TEST(Calendar, DayCounts) {
	EXPECT_EQ(Calendar::days_before_year(1970), 719528);
	EXPECT_EQ(Calendar::days_before_year(0), 0);
	EXPECT_EQ(Calendar::days_before_year(1), 366);
	EXPECT_EQ(Calendar::days_before_year(-1), -365);
	EXPECT_EQ(Calendar::days_before_year(-4), -1461);
	EXPECT_EQ(Calendar::days_before_year(400) - Calendar::days_before_year(0), Calendar::DAYS_PER_400_YEARS);
	EXPECT_EQ(Calendar::days_before_month(2023, 3), 59);
	EXPECT_EQ(Calendar::days_before_month(2024, 3), 60);
	// Out-of-range months clamp, as the weekday of parsed text needs.
	EXPECT_EQ(Calendar::days_before_month(2024, 0), 0);
	EXPECT_EQ(Calendar::days_before_month(2024, 13), 366);
	EXPECT_EQ(Calendar::days_before_month(2023, 13), 365);
}

// Every day over ±32767 years, against the standard library's civil calendar.
TEST(Calendar, EveryDayAgreesWithTheStandardCalendar) {
	using namespace std::chrono;
	const int64_t first = sys_days(year(-32767) / January / 1).time_since_epoch().count();
	const int64_t last = sys_days(year(32767) / December / 31).time_since_epoch().count();
	for (int64_t days = first; days <= last; days++) {
		const year_month_day expected{ sys_days(std::chrono::days(days)) };
		const DateTime dt = Calendar::civil_from_days(days);
		if (dt.year != int(expected.year()) || dt.month != int(unsigned(expected.month())) || dt.day != int(unsigned(expected.day()))) {
			FAIL() << "day " << days << " gives " << dt.year << "-" << dt.month << "-" << dt.day;
		}
		const weekday expected_weekday{ sys_days(std::chrono::days(days)) };
		ASSERT_EQ(dt.weekday, int(expected_weekday.c_encoding())) << days;
		ASSERT_EQ(Calendar::days_from_civil(dt.year, dt.month, dt.day), days);
	}
}

TEST(Calendar, ExtremeUnixTimesRoundTrip) {
	for (int64_t t : { INT64_MAX, INT64_MIN, INT64_MIN + 1, int64_t(1) << 62, -(int64_t(1) << 62) }) {
		const DateTime dt = Calendar::datetime_from_unix_time(t);
		EXPECT_GE(dt.month, 1);
		EXPECT_LE(dt.month, 12);
		EXPECT_GE(dt.day, 1);
		EXPECT_LE(dt.day, Calendar::month_length(dt.year, dt.month));
		EXPECT_GE(dt.hour, 0);
		EXPECT_GE(dt.weekday, 0);
		EXPECT_LE(dt.weekday, 6);
		EXPECT_EQ(Calendar::unix_time_from_datetime(dt), t) << t;
	}
	EXPECT_EQ(Calendar::datetime_from_unix_time(INT64_MAX).year, 292277026596);

	// The last second of a day far out: in double precision the time rounds
	// up to the next midnight; integer day arithmetic keeps it on its day.
	const int64_t last_second = 86400 * (int64_t(1) << 46) - 1;
	const DateTime late = Calendar::datetime_from_unix_time(last_second);
	EXPECT_EQ(late.hour, 23);
	EXPECT_EQ(late.second, 59);
	EXPECT_EQ(Calendar::days_from_civil(late.year, late.month, late.day), (int64_t(1) << 46) - 1);
	EXPECT_EQ(Calendar::unix_time_from_datetime(late), last_second);
}

struct CheckCase {
	int32_t month, day, hour, minute, second;
	int64_t year;
	Calendar::DateTimeFault fault;
	int64_t value;
};

TEST(Calendar, ValidationReportsTheFirstBadFieldInOrder) {
	const CheckCase cases[] = {
		{ 2, 29, 0, 0, 0, 2000, Calendar::DATETIME_VALID, -1 },
		{ 2, 29, 0, 0, 0, 1900, Calendar::DATETIME_DAY_TOO_LARGE, 29 },
		{ 13, 1, 0, 0, 0, 2024, Calendar::DATETIME_MONTH_TOO_LARGE, 13 },
		{ 0, 1, 0, 0, 0, 2024, Calendar::DATETIME_MONTH_ZERO, 0 },
		{ -3, 1, 0, 0, 0, 2024, Calendar::DATETIME_MONTH_NEGATIVE, -3 },
		// A bad month and a bad hour: only the month is reported.
		{ 13, 1, 25, 0, 0, 2024, Calendar::DATETIME_MONTH_TOO_LARGE, 13 },
		{ 1, 1, 24, 0, 0, 2024, Calendar::DATETIME_HOUR_TOO_LARGE, 24 },
		{ 1, 1, -1, 0, 0, 2024, Calendar::DATETIME_HOUR_NEGATIVE, -1 },
		{ 1, 1, 0, 60, 0, 2024, Calendar::DATETIME_MINUTE_TOO_LARGE, 60 },
		{ 1, 1, 0, -1, 0, 2024, Calendar::DATETIME_MINUTE_NEGATIVE, -1 },
		{ 1, 1, 0, 0, 60, 2024, Calendar::DATETIME_SECOND_TOO_LARGE, 60 },
		{ 1, 1, 0, 0, -1, 2024, Calendar::DATETIME_SECOND_NEGATIVE, -1 },
		{ 1, 0, 0, 0, 0, 2024, Calendar::DATETIME_DAY_ZERO, 0 },
		{ 1, -2, 0, 0, 0, 2024, Calendar::DATETIME_DAY_NEGATIVE, -2 },
		{ 4, 31, 0, 0, 0, 2024, Calendar::DATETIME_DAY_TOO_LARGE, 31 },
	};
	for (const CheckCase &c : cases) {
		DateTime dt;
		dt.year = c.year;
		dt.month = c.month;
		dt.day = c.day;
		dt.hour = c.hour;
		dt.minute = c.minute;
		dt.second = c.second;
		int64_t value = -1;
		EXPECT_EQ(Calendar::check_datetime(dt, &value), c.fault) << c.year << "-" << c.month << "-" << c.day;
		EXPECT_EQ(value, c.value);
	}
	EXPECT_STREQ(Calendar::get_datetime_fault_text(Calendar::DATETIME_MONTH_ZERO).suffix,
			", months are 1-indexed and cannot be 0. See the Time.Month enum for valid values.");
	EXPECT_STREQ(Calendar::get_datetime_fault_text(Calendar::DATETIME_SECOND_TOO_LARGE).suffix, " (leap seconds are not supported).");
	EXPECT_STREQ(Calendar::get_datetime_fault_text(Calendar::DATETIME_DAY_TOO_LARGE).condition, "day > days_in_this_month");
}

TEST(Calendar, DefaultFieldsAreTheEpoch) {
	DateTime only_day;
	only_day.day = 1;
	EXPECT_EQ(Calendar::unix_time_from_datetime(only_day), 0);
	// 07:08:09 on 1970-01-01.
	DateTime time_only;
	time_only.hour = 7;
	time_only.minute = 8;
	time_only.second = 9;
	EXPECT_EQ(Calendar::unix_time_from_datetime(time_only), 25689);
}

} // namespace
