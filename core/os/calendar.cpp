#include "core/os/calendar.h"

namespace Calendar {

namespace {

constexpr uint8_t MONTH_DAYS[2][12] = {
	{ 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 },
	{ 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 },
};

constexpr DateTimeFaultText FAULT_TEXTS[DATETIME_FAULT_MAX] = {
	{ "", "", "" },
	{ "month == 0", "Invalid month value of: ", ", months are 1-indexed and cannot be 0. See the Time.Month enum for valid values." },
	{ "month < 0", "Invalid month value of: ", "." },
	{ "month > 12", "Invalid month value of: ", ". See the Time.Month enum for valid values." },
	{ "hour > 23", "Invalid hour value of: ", "." },
	{ "hour < 0", "Invalid hour value of: ", "." },
	{ "minute > 59", "Invalid minute value of: ", "." },
	{ "minute < 0", "Invalid minute value of: ", "." },
	{ "second > 59", "Invalid second value of: ", " (leap seconds are not supported)." },
	{ "second < 0", "Invalid second value of: ", "." },
	{ "day == 0", "Invalid day value of: ", ", days are 1-indexed and cannot be 0." },
	{ "day < 0", "Invalid day value of: ", "." },
	{ "day > days_in_this_month", "Invalid day value of: ", " which is larger than the maximum for this month, " },
};

/// Quotient rounded toward negative infinity (`p_divisor` > 0).
constexpr int64_t floor_div(int64_t p_value, int64_t p_divisor) {
	const int64_t quotient = p_value / p_divisor;
	return (p_value % p_divisor < 0) ? quotient - 1 : quotient;
}

/// Remainder in [0, p_divisor) (`p_divisor` > 0).
constexpr int64_t floor_mod(int64_t p_value, int64_t p_divisor) {
	const int64_t remainder = p_value % p_divisor;
	return remainder < 0 ? remainder + p_divisor : remainder;
}

} // namespace

bool is_leap_year(int64_t p_year) {
	return (p_year & 3) == 0 && (p_year % 100 != 0 || p_year % 400 == 0);
}

int32_t month_length(int64_t p_year, int32_t p_month) {
	if (p_month < 1 || p_month > 12) {
		return 0;
	}
	return MONTH_DAYS[is_leap_year(p_year)][p_month - 1];
}

int64_t days_before_year(int64_t p_year) {
	// The product is taken modulo 2^64 so that absurd years from user
	// dictionaries wrap instead of overflowing.
	const uint64_t common_days = static_cast<uint64_t>(p_year) * 365u;
	if (p_year > 0) {
		const int64_t previous = p_year - 1;
		return static_cast<int64_t>(common_days + static_cast<uint64_t>(previous / 4 - previous / 100 + previous / 400 + 1));
	}
	return static_cast<int64_t>(common_days + static_cast<uint64_t>(p_year / 4 - p_year / 100 + p_year / 400));
}

int32_t days_before_month(int64_t p_year, int32_t p_month) {
	const uint8_t *lengths = MONTH_DAYS[is_leap_year(p_year)];
	const int32_t months = p_month <= 1 ? 0 : (p_month > 12 ? 12 : p_month - 1);
	int32_t days = 0;
	for (int32_t i = 0; i < months; i++) {
		days += lengths[i];
	}
	return days;
}

int64_t days_from_civil(int64_t p_year, int32_t p_month, int32_t p_day) {
	const uint64_t days = static_cast<uint64_t>(days_before_year(p_year)) + static_cast<uint64_t>(days_before_month(p_year, p_month)) +
			static_cast<uint64_t>(static_cast<int64_t>(p_day) - 1) - static_cast<uint64_t>(DAYS_TO_UNIX_EPOCH);
	return static_cast<int64_t>(days);
}

int32_t weekday_from_days(int64_t p_days) {
	return static_cast<int32_t>(floor_mod(floor_mod(p_days, 7) + UNIX_EPOCH_WEEKDAY, 7));
}

DateTime civil_from_days(int64_t p_days) {
	const int64_t day_number = p_days + DAYS_TO_UNIX_EPOCH;

	// The estimate is off by at most one year above 0 and two below; the
	// day counts of the neighbouring years settle it.
	const int64_t estimate = (400 * day_number) / DAYS_PER_400_YEARS;
	int64_t year;
	if (estimate > 0) {
		if (day_number < days_before_year(estimate)) {
			year = estimate - 1;
		} else if (day_number >= days_before_year(estimate + 1)) {
			year = estimate + 1;
		} else {
			year = estimate;
		}
	} else if (estimate == 0) {
		year = day_number < 0 ? -1 : (day_number <= 365 ? 0 : 1);
	} else {
		if (day_number >= days_before_year(estimate)) {
			year = estimate;
		} else if (day_number >= days_before_year(estimate - 1)) {
			year = estimate - 1;
		} else {
			year = estimate - 2;
		}
	}

	DateTime result;
	result.year = year;
	int64_t day_of_year = day_number - days_before_year(year);
	const uint8_t *lengths = MONTH_DAYS[is_leap_year(year)];
	int32_t month_index = 0;
	while (month_index < 11 && day_of_year >= lengths[month_index]) {
		day_of_year -= lengths[month_index];
		month_index++;
	}
	result.month = month_index + 1;
	result.day = static_cast<int32_t>(day_of_year) + 1;
	result.weekday = weekday_from_days(p_days);
	result.hour = 0;
	result.minute = 0;
	result.second = 0;
	return result;
}

DateTime datetime_from_unix_time(int64_t p_unix_time) {
	DateTime result = civil_from_days(floor_div(p_unix_time, SECONDS_PER_DAY));
	const int64_t second_of_day = floor_mod(p_unix_time, SECONDS_PER_DAY);
	result.hour = static_cast<int32_t>(second_of_day / SECONDS_PER_HOUR);
	result.minute = static_cast<int32_t>((second_of_day / 60) % 60);
	result.second = static_cast<int32_t>(second_of_day % 60);
	return result;
}

int64_t unix_time_from_datetime(const DateTime &p_datetime) {
	const uint64_t days = static_cast<uint64_t>(days_from_civil(p_datetime.year, p_datetime.month, p_datetime.day));
	const uint64_t seconds = days * static_cast<uint64_t>(SECONDS_PER_DAY) +
			static_cast<uint64_t>(static_cast<int64_t>(p_datetime.hour) * SECONDS_PER_HOUR +
					static_cast<int64_t>(p_datetime.minute) * 60 + p_datetime.second);
	return static_cast<int64_t>(seconds);
}

const DateTimeFaultText &get_datetime_fault_text(DateTimeFault p_fault) {
	if (p_fault < DATETIME_VALID || p_fault >= DATETIME_FAULT_MAX) {
		return FAULT_TEXTS[DATETIME_VALID];
	}
	return FAULT_TEXTS[p_fault];
}

DateTimeFault check_datetime(const DateTime &p_datetime, int64_t *r_value) {
	struct Rule {
		DateTimeFault fault;
		int32_t value;
		bool failed;
	};
	const int32_t month = p_datetime.month;
	const int32_t day = p_datetime.day;
	const Rule rules[] = {
		{ DATETIME_MONTH_ZERO, month, month == 0 },
		{ DATETIME_MONTH_NEGATIVE, month, month < 0 },
		{ DATETIME_MONTH_TOO_LARGE, month, month > 12 },
		{ DATETIME_HOUR_TOO_LARGE, p_datetime.hour, p_datetime.hour > 23 },
		{ DATETIME_HOUR_NEGATIVE, p_datetime.hour, p_datetime.hour < 0 },
		{ DATETIME_MINUTE_TOO_LARGE, p_datetime.minute, p_datetime.minute > 59 },
		{ DATETIME_MINUTE_NEGATIVE, p_datetime.minute, p_datetime.minute < 0 },
		{ DATETIME_SECOND_TOO_LARGE, p_datetime.second, p_datetime.second > 59 },
		{ DATETIME_SECOND_NEGATIVE, p_datetime.second, p_datetime.second < 0 },
		{ DATETIME_DAY_ZERO, day, day == 0 },
		{ DATETIME_DAY_NEGATIVE, day, day < 0 },
		// The month is valid by now.
		{ DATETIME_DAY_TOO_LARGE, day, day > 0 && month >= 1 && month <= 12 && day > month_length(p_datetime.year, month) },
	};
	for (const Rule &rule : rules) {
		if (rule.failed) {
			if (r_value != nullptr) {
				*r_value = rule.value;
			}
			return rule.fault;
		}
	}
	return DATETIME_VALID;
}

} // namespace Calendar
