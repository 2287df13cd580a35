#include "core/os/time.h"

#include "core/error/error_macros.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/os/os.h"
#include "core/string/vformat.h"

#include <climits>

Time *Time::singleton = nullptr;

namespace {

using Calendar::DateTime;

// Reports ------------------------------------------------------------------

/// What the failing operation returns, as its reports spell it.
constexpr const char *RETURNING_ZERO = "0";
constexpr const char *RETURNING_MINUS_ONE = "-1";
constexpr const char *RETURNING_EMPTY_STRING = "\"\"";
constexpr const char *RETURNING_EMPTY_DICTIONARY = "Dictionary()";

/// Reports a failed condition the way the guard macros do, but on behalf of
/// the public operation `p_function` (the helpers are shared).
void report_condition(const char *p_function, int p_line, const char *p_condition, const char *p_returning,
		const String &p_message) {
	const String error = String("Condition \"") + p_condition + "\" is true. Returning: " + p_returning;
	report_error(p_function, __FILE__, p_line, error, p_message);
}

/// Checks the fields in the documented order and reports the first bad one.
/// Returns true when the fields are valid.
bool validate_fields(const char *p_function, const DateTime &p_fields, const char *p_returning) {
	int64_t value = 0;
	const Calendar::DateTimeFault fault = Calendar::check_datetime(p_fields, &value);
	if (fault == Calendar::DATETIME_VALID) {
		return true;
	}
	const Calendar::DateTimeFaultText &text = Calendar::get_datetime_fault_text(fault);
	String message = String(text.prefix) + String::num_int64(value) + text.suffix;
	if (fault == Calendar::DATETIME_DAY_TOO_LARGE) {
		message += String::num_int64(Calendar::month_length(p_fields.year, p_fields.month)) + ".";
	}
	report_condition(p_function, __LINE__, text.condition, p_returning, message);
	return false;
}

/// The Unix time of valid fields moved back by `p_offset_seconds` (the text's
/// zone offset), when it fits in 64 bits. Years far beyond what a 64-bit
/// Unix time can reach (about ±292 billion) would otherwise wrap silently.
bool checked_unix_time(const DateTime &p_fields, int64_t p_offset_seconds, int64_t &r_unix_time) {
	constexpr int64_t YEAR_LIMIT = 300000000000LL;
	if (p_fields.year > YEAR_LIMIT || p_fields.year < -YEAR_LIMIT) {
		return false;
	}
	// Below the limit the day count cannot wrap; the seconds are summed wide.
	const __int128 days = Calendar::days_from_civil(p_fields.year, p_fields.month, p_fields.day);
	const __int128 seconds = days * Calendar::SECONDS_PER_DAY + __int128(p_fields.hour) * Calendar::SECONDS_PER_HOUR +
			__int128(p_fields.minute) * 60 + p_fields.second - p_offset_seconds;
	if (seconds > INT64_MAX || seconds < INT64_MIN) {
		return false;
	}
	r_unix_time = static_cast<int64_t>(seconds);
	return true;
}

/// `checked_unix_time` with a report on behalf of `p_function` when the time
/// does not fit.
bool unix_time_or_report(const char *p_function, const DateTime &p_fields, int64_t p_offset_seconds,
		const char *p_returning, int64_t &r_unix_time) {
	if (checked_unix_time(p_fields, p_offset_seconds, r_unix_time)) {
		return true;
	}
	report_condition(p_function, __LINE__, "unix_time out of range", p_returning,
			"Invalid year value of: " + String::num_int64(p_fields.year) + ", the Unix time does not fit in 64 bits.");
	return false;
}

// Dictionaries and texts ---------------------------------------------------

/// Narrows to 32 bits keeping out-of-range values out of range (a month of
/// 2^32 + 1 must not pass for January).
int32_t saturate_int32(int64_t p_value) {
	return p_value > INT32_MAX ? INT32_MAX : (p_value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(p_value));
}

void put_date(Dictionary &r_dict, const DateTime &p_fields, bool p_weekday) {
	r_dict["year"] = p_fields.year;
	r_dict["month"] = p_fields.month;
	r_dict["day"] = p_fields.day;
	if (p_weekday) {
		r_dict["weekday"] = p_fields.weekday;
	}
}

void put_time(Dictionary &r_dict, const DateTime &p_fields) {
	r_dict["hour"] = p_fields.hour;
	r_dict["minute"] = p_fields.minute;
	r_dict["second"] = p_fields.second;
}

/// The date and time formats; the year is passed in 64 bits.
constexpr const char *DATETIME_FORMAT = "%04d-%02d-%02dT%02d:%02d:%02d";
constexpr const char *DATETIME_FORMAT_SPACE = "%04d-%02d-%02d %02d:%02d:%02d";
constexpr const char *DATE_FORMAT = "%04d-%02d-%02d";
constexpr const char *TIME_FORMAT = "%02d:%02d:%02d";
constexpr const char *OFFSET_FORMAT = "%s%02d:%02d";

String date_text(int64_t p_year, int64_t p_month, int64_t p_day) {
	return vformat(DATE_FORMAT, p_year, p_month, p_day);
}

String time_text(int64_t p_hour, int64_t p_minute, int64_t p_second) {
	return vformat(TIME_FORMAT, p_hour, p_minute, p_second);
}

String datetime_text(const DateTime &p_fields, bool p_use_space) {
	return vformat(p_use_space ? DATETIME_FORMAT_SPACE : DATETIME_FORMAT, p_fields.year, p_fields.month, p_fields.day,
			p_fields.hour, p_fields.minute, p_fields.second);
}

/// The fields of a date-time dictionary: each key read when present, else
/// 1970-01-01 00:00:00. Integers are read in 64 bits and saturated, so that
/// out-of-range values stay out of range for the validation.
DateTime fields_from_dict(const Dictionary &p_datetime) {
	DateTime fields;
	fields.hour = 0;
	fields.minute = 0;
	fields.second = 0;
	if (const Variant *year = p_datetime.getptr("year")) {
		fields.year = static_cast<int64_t>(*year);
	}
	struct Field {
		const char *key;
		int32_t *target;
	};
	const Field small_fields[] = {
		{ "month", &fields.month },
		{ "day", &fields.day },
		{ "hour", &fields.hour },
		{ "minute", &fields.minute },
		{ "second", &fields.second },
	};
	for (const Field &field : small_fields) {
		if (const Variant *value = p_datetime.getptr(field.key)) {
			*field.target = saturate_int32(static_cast<int64_t>(*value));
		}
	}
	return fields;
}

// Parsing ------------------------------------------------------------------

/// Why a text did not parse.
enum ParseFault {
	PARSE_OK,
	PARSE_NO_PIECES,
	PARSE_BAD_DATE,
	PARSE_BAD_TIME,
	PARSE_UNRECOGNISED,
	PARSE_BAD_OFFSET,
};

/// Condition and message of each parse fault, in `ParseFault` order.
struct ParseFaultText {
	const char *condition;
	const char *message;
};

constexpr ParseFaultText PARSE_FAULT_TEXTS[] = {
	{ "", "" },
	{ "array.size() < 2", "Invalid ISO 8601 date/time string." },
	{ "array.size() < 3", "Invalid ISO 8601 date string." },
	{ "array.size() < 3", "Invalid ISO 8601 time string." },
	{ "!has_date && !has_time", "Invalid ISO 8601 date/time string." },
	{ "!offset_valid", "Invalid ISO 8601 time zone offset." },
};

void report_parse_fault(const char *p_function, ParseFault p_fault, const char *p_returning) {
	const ParseFaultText &text = PARSE_FAULT_TEXTS[p_fault];
	report_condition(p_function, __LINE__, text.condition, p_returning, text.message);
}

/// The fields of a text, not range-checked, and its zone offset.
struct ParsedDateTime {
	DateTime fields;
	bool has_offset = false;
	/// Minutes east of UTC.
	int32_t offset_minutes = 0;
};

/// The first three integers of `p_part` split at `p_separator`, empty pieces
/// dropped, each read like `String::split_ints` does but in 64 bits (so far
/// years survive). False when there are fewer than three.
bool read_three_numbers(const String &p_part, const char *p_separator, int64_t r_numbers[3]) {
	const Vector<String> pieces = p_part.split(p_separator, false);
	if (pieces.size() < 3) {
		return false;
	}
	for (int i = 0; i < 3; i++) {
		r_numbers[i] = String::to_int(pieces[i].get_data(), pieces[i].length());
	}
	return true;
}

bool is_two_digits(const char32_t *p_text) {
	return p_text[0] >= '0' && p_text[0] <= '9' && p_text[1] >= '0' && p_text[1] <= '9';
}

int32_t two_digit_value(const char32_t *p_text) {
	return (p_text[0] - '0') * 10 + (p_text[1] - '0');
}

/// Reads a zone suffix: "Z" (or "z"), or a sign followed by "hh", "hh:mm" or
/// "hhmm" with hours 0..23 and minutes 0..59.
bool parse_offset(const String &p_suffix, int32_t &r_minutes) {
	const char32_t *text = p_suffix.get_data();
	const int length = p_suffix.length();
	if (length == 1 && (text[0] == 'Z' || text[0] == 'z')) {
		r_minutes = 0;
		return true;
	}
	if (length < 3 || (text[0] != '+' && text[0] != '-') || !is_two_digits(text + 1)) {
		return false;
	}
	const int32_t hours = two_digit_value(text + 1);
	int32_t minutes = 0;
	if (length == 6 && text[3] == ':' && is_two_digits(text + 4)) {
		minutes = two_digit_value(text + 4);
	} else if (length == 5 && is_two_digits(text + 3)) {
		minutes = two_digit_value(text + 3);
	} else if (length != 3) {
		return false;
	}
	if (hours > 23 || minutes > 59) {
		return false;
	}
	r_minutes = (text[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
	return true;
}

/// Splits a zone suffix off a time part: it starts at the first "+", "-",
/// "Z" or "z" after the first ":" (a sign before it belongs to the hour).
ParseFault split_time_zone(String &r_time_part, ParsedDateTime &r_parsed) {
	const int first_colon = r_time_part.find_char(':');
	if (first_colon < 0) {
		return PARSE_OK;
	}
	const char32_t *text = r_time_part.get_data();
	const int length = r_time_part.length();
	for (int i = first_colon + 1; i < length; i++) {
		const char32_t c = text[i];
		if (c == '+' || c == '-' || c == 'Z' || c == 'z') {
			if (!parse_offset(r_time_part.substr(i), r_parsed.offset_minutes)) {
				return PARSE_BAD_OFFSET;
			}
			r_parsed.has_offset = true;
			r_time_part = r_time_part.substr(0, i);
			return PARSE_OK;
		}
	}
	return PARSE_OK;
}

/// Reads an ISO 8601 date-time ("YYYY-MM-DDThh:mm:ss" or with a space),
/// a date alone or a time alone (on 1970-01-01). A leading "-" negates the
/// year. Ranges are not checked.
ParseFault parse_datetime_text(const String &p_text, ParsedDateTime &r_parsed) {
	DateTime &fields = r_parsed.fields;
	fields.hour = 0;
	fields.minute = 0;
	fields.second = 0;

	String date_part;
	String time_part;
	bool has_date = false;
	bool has_time = false;
	const int t_pos = p_text.find_char('T');
	const int space_pos = p_text.find_char(' ');
	if (t_pos > 0 || space_pos > 0) {
		const Vector<String> array = p_text.split(t_pos > 0 ? "T" : " ");
		if (array.size() < 2) {
			return PARSE_NO_PIECES;
		}
		date_part = array[0];
		time_part = array[1];
		has_date = true;
		has_time = true;
	} else {
		// A "-" is a date separator unless a ":" comes first: then it starts
		// the zone offset of a time alone ("07:08:09-02:00").
		const int dash_pos = p_text.find_char('-', 1);
		const int colon_pos = p_text.find_char(':');
		if (dash_pos >= 1 && (colon_pos <= 0 || dash_pos < colon_pos)) {
			date_part = p_text;
			has_date = true;
		} else if (colon_pos > 0) {
			time_part = p_text;
			has_time = true;
		} else {
			return PARSE_UNRECOGNISED;
		}
	}

	if (has_date) {
		int64_t numbers[3];
		if (!read_three_numbers(date_part, "-", numbers)) {
			return PARSE_BAD_DATE;
		}
		int64_t year = numbers[0];
		if (p_text.begins_with("-")) {
			year = year == INT64_MIN ? INT64_MAX : -year;
		}
		fields.year = year;
		fields.month = saturate_int32(numbers[1]);
		fields.day = saturate_int32(numbers[2]);
	}
	if (has_time) {
		const ParseFault zone_fault = split_time_zone(time_part, r_parsed);
		if (zone_fault != PARSE_OK) {
			return zone_fault;
		}
		int64_t numbers[3];
		if (!read_three_numbers(time_part, ":", numbers)) {
			return PARSE_BAD_TIME;
		}
		fields.hour = saturate_int32(numbers[0]);
		fields.minute = saturate_int32(numbers[1]);
		fields.second = saturate_int32(numbers[2]);
	}
	return PARSE_OK;
}

OS *clock_os() {
	return OS::get_singleton();
}

DateTime fields_from_os(const OS::DateTime &p_datetime) {
	DateTime fields;
	fields.year = p_datetime.year;
	fields.month = static_cast<int32_t>(p_datetime.month);
	fields.day = p_datetime.day;
	fields.weekday = p_datetime.weekday;
	fields.hour = p_datetime.hour;
	fields.minute = p_datetime.minute;
	fields.second = p_datetime.second;
	return fields;
}

} // namespace

// Registration -------------------------------------------------------------

void Time::_bind_methods() {
	ClassDB::bind_method("get_datetime_dict_from_unix_time", &Time::get_datetime_dict_from_unix_time);
	ClassDB::bind_method("get_date_dict_from_unix_time", &Time::get_date_dict_from_unix_time);
	ClassDB::bind_method("get_time_dict_from_unix_time", &Time::get_time_dict_from_unix_time);
	ClassDB::bind_method("get_datetime_string_from_unix_time", &Time::get_datetime_string_from_unix_time, false);
	ClassDB::bind_method("get_date_string_from_unix_time", &Time::get_date_string_from_unix_time);
	ClassDB::bind_method("get_time_string_from_unix_time", &Time::get_time_string_from_unix_time);
	ClassDB::bind_method("get_datetime_dict_from_datetime_string", &Time::get_datetime_dict_from_datetime_string);
	ClassDB::bind_method("get_datetime_string_from_datetime_dict", &Time::get_datetime_string_from_datetime_dict);
	ClassDB::bind_method("get_unix_time_from_datetime_dict", &Time::get_unix_time_from_datetime_dict);
	ClassDB::bind_method("get_unix_time_from_datetime_string", &Time::get_unix_time_from_datetime_string);
	ClassDB::bind_method("get_offset_string_from_offset_minutes", &Time::get_offset_string_from_offset_minutes);

	ClassDB::bind_method("get_datetime_dict_from_system", &Time::get_datetime_dict_from_system, false);
	ClassDB::bind_method("get_date_dict_from_system", &Time::get_date_dict_from_system, false);
	ClassDB::bind_method("get_time_dict_from_system", &Time::get_time_dict_from_system, false);
	ClassDB::bind_method("get_datetime_string_from_system", &Time::get_datetime_string_from_system, false, false);
	ClassDB::bind_method("get_date_string_from_system", &Time::get_date_string_from_system, false);
	ClassDB::bind_method("get_time_string_from_system", &Time::get_time_string_from_system, false);
	ClassDB::bind_method("get_time_zone_from_system", &Time::get_time_zone_from_system);
	ClassDB::bind_method("get_unix_time_from_system", &Time::get_unix_time_from_system);
	ClassDB::bind_method("get_ticks_msec", &Time::get_ticks_msec);
	ClassDB::bind_method("get_ticks_usec", &Time::get_ticks_usec);

	BIND_ENUM_CONSTANT(MONTH_JANUARY);
	BIND_ENUM_CONSTANT(MONTH_FEBRUARY);
	BIND_ENUM_CONSTANT(MONTH_MARCH);
	BIND_ENUM_CONSTANT(MONTH_APRIL);
	BIND_ENUM_CONSTANT(MONTH_MAY);
	BIND_ENUM_CONSTANT(MONTH_JUNE);
	BIND_ENUM_CONSTANT(MONTH_JULY);
	BIND_ENUM_CONSTANT(MONTH_AUGUST);
	BIND_ENUM_CONSTANT(MONTH_SEPTEMBER);
	BIND_ENUM_CONSTANT(MONTH_OCTOBER);
	BIND_ENUM_CONSTANT(MONTH_NOVEMBER);
	BIND_ENUM_CONSTANT(MONTH_DECEMBER);

	BIND_ENUM_CONSTANT(WEEKDAY_SUNDAY);
	BIND_ENUM_CONSTANT(WEEKDAY_MONDAY);
	BIND_ENUM_CONSTANT(WEEKDAY_TUESDAY);
	BIND_ENUM_CONSTANT(WEEKDAY_WEDNESDAY);
	BIND_ENUM_CONSTANT(WEEKDAY_THURSDAY);
	BIND_ENUM_CONSTANT(WEEKDAY_FRIDAY);
	BIND_ENUM_CONSTANT(WEEKDAY_SATURDAY);
}

// Singleton ----------------------------------------------------------------

Time *Time::get_singleton() {
	return singleton;
}

Time::Time() {
	ERR_FAIL_COND_MSG(singleton, "Singleton for Time already exists.");
	singleton = this;
}

Time::~Time() {
	// A second instance never became the singleton and must not clear it.
	if (singleton == this) {
		singleton = nullptr;
	}
}

// Unix time to fields and text ---------------------------------------------

Dictionary Time::get_datetime_dict_from_unix_time(int64_t p_unix_time) const {
	const DateTime fields = Calendar::datetime_from_unix_time(p_unix_time);
	Dictionary dict;
	put_date(dict, fields, true);
	put_time(dict, fields);
	return dict;
}

Dictionary Time::get_date_dict_from_unix_time(int64_t p_unix_time) const {
	Dictionary dict;
	put_date(dict, Calendar::datetime_from_unix_time(p_unix_time), true);
	return dict;
}

Dictionary Time::get_time_dict_from_unix_time(int64_t p_unix_time) const {
	Dictionary dict;
	put_time(dict, Calendar::datetime_from_unix_time(p_unix_time));
	return dict;
}

String Time::get_datetime_string_from_unix_time(int64_t p_unix_time, bool p_use_space) const {
	return datetime_text(Calendar::datetime_from_unix_time(p_unix_time), p_use_space);
}

String Time::get_date_string_from_unix_time(int64_t p_unix_time) const {
	const DateTime fields = Calendar::datetime_from_unix_time(p_unix_time);
	return date_text(fields.year, fields.month, fields.day);
}

String Time::get_time_string_from_unix_time(int64_t p_unix_time) const {
	const DateTime fields = Calendar::datetime_from_unix_time(p_unix_time);
	return time_text(fields.hour, fields.minute, fields.second);
}

// Text and dictionaries to fields and Unix time ----------------------------

Dictionary Time::get_datetime_dict_from_datetime_string(const String &p_datetime, bool p_weekday) const {
	ParsedDateTime parsed;
	const ParseFault fault = parse_datetime_text(p_datetime, parsed);
	if (fault != PARSE_OK) {
		report_parse_fault(__FUNCTION__, fault, RETURNING_EMPTY_DICTIONARY);
		return Dictionary();
	}
	DateTime fields = parsed.fields;
	// Fields that name a real moment are moved to UTC; others cannot be
	// moved and are handed back as written.
	int64_t unix_time = 0;
	if (parsed.offset_minutes != 0 && Calendar::check_datetime(fields) == Calendar::DATETIME_VALID &&
			checked_unix_time(fields, int64_t(parsed.offset_minutes) * 60, unix_time)) {
		fields = Calendar::datetime_from_unix_time(unix_time);
	}
	fields.weekday = Calendar::weekday_from_days(Calendar::days_from_civil(fields.year, fields.month, fields.day));
	Dictionary dict;
	put_date(dict, fields, p_weekday);
	put_time(dict, fields);
	return dict;
}

String Time::get_datetime_string_from_datetime_dict(const Dictionary &p_datetime, bool p_use_space) const {
	ERR_FAIL_COND_V_MSG(p_datetime.is_empty(), "", "Invalid datetime Dictionary: Dictionary is empty.");
	const DateTime fields = fields_from_dict(p_datetime);
	if (!validate_fields(__FUNCTION__, fields, RETURNING_EMPTY_STRING)) {
		return String();
	}
	return datetime_text(fields, p_use_space);
}

int64_t Time::get_unix_time_from_datetime_dict(const Dictionary &p_datetime) const {
	ERR_FAIL_COND_V_MSG(p_datetime.is_empty(), 0, "Invalid datetime Dictionary: Dictionary is empty");
	const DateTime fields = fields_from_dict(p_datetime);
	int64_t unix_time = 0;
	if (!validate_fields(__FUNCTION__, fields, RETURNING_ZERO) ||
			!unix_time_or_report(__FUNCTION__, fields, 0, RETURNING_ZERO, unix_time)) {
		return 0;
	}
	return unix_time;
}

int64_t Time::get_unix_time_from_datetime_string(const String &p_datetime) const {
	ParsedDateTime parsed;
	const ParseFault fault = parse_datetime_text(p_datetime, parsed);
	if (fault != PARSE_OK) {
		report_parse_fault(__FUNCTION__, fault, RETURNING_MINUS_ONE);
		return -1;
	}
	int64_t unix_time = 0;
	if (!validate_fields(__FUNCTION__, parsed.fields, RETURNING_ZERO) ||
			!unix_time_or_report(__FUNCTION__, parsed.fields, int64_t(parsed.offset_minutes) * 60, RETURNING_ZERO, unix_time)) {
		return 0;
	}
	return unix_time;
}

String Time::get_offset_string_from_offset_minutes(int64_t p_offset_minutes) const {
	const bool negative = p_offset_minutes < 0;
	// Unsigned magnitude: the most negative offset has no signed negation.
	const uint64_t magnitude = negative ? (~static_cast<uint64_t>(p_offset_minutes) + 1u) : static_cast<uint64_t>(p_offset_minutes);
	return vformat(OFFSET_FORMAT, negative ? "-" : "+", static_cast<int64_t>(magnitude / 60), static_cast<int64_t>(magnitude % 60));
}

// System clock -------------------------------------------------------------

Dictionary Time::get_datetime_dict_from_system(bool p_utc) const {
	OS *os = clock_os();
	ERR_FAIL_NULL_V(os, Dictionary());
	const OS::DateTime now = os->get_datetime(p_utc);
	const DateTime fields = fields_from_os(now);
	Dictionary dict;
	put_date(dict, fields, true);
	put_time(dict, fields);
	dict["dst"] = now.dst;
	return dict;
}

Dictionary Time::get_date_dict_from_system(bool p_utc) const {
	OS *os = clock_os();
	ERR_FAIL_NULL_V(os, Dictionary());
	Dictionary dict;
	put_date(dict, fields_from_os(os->get_datetime(p_utc)), true);
	return dict;
}

Dictionary Time::get_time_dict_from_system(bool p_utc) const {
	OS *os = clock_os();
	ERR_FAIL_NULL_V(os, Dictionary());
	Dictionary dict;
	put_time(dict, fields_from_os(os->get_datetime(p_utc)));
	return dict;
}

String Time::get_datetime_string_from_system(bool p_utc, bool p_use_space) const {
	OS *os = clock_os();
	ERR_FAIL_NULL_V(os, String());
	return datetime_text(fields_from_os(os->get_datetime(p_utc)), p_use_space);
}

String Time::get_date_string_from_system(bool p_utc) const {
	OS *os = clock_os();
	ERR_FAIL_NULL_V(os, String());
	const OS::DateTime now = os->get_datetime(p_utc);
	return date_text(now.year, now.month, now.day);
}

String Time::get_time_string_from_system(bool p_utc) const {
	OS *os = clock_os();
	ERR_FAIL_NULL_V(os, String());
	const OS::DateTime now = os->get_datetime(p_utc);
	return time_text(now.hour, now.minute, now.second);
}

Dictionary Time::get_time_zone_from_system() const {
	OS *os = clock_os();
	ERR_FAIL_NULL_V(os, Dictionary());
	const OS::TimeZoneInfo zone = os->get_time_zone_info();
	Dictionary dict;
	dict["bias"] = zone.bias;
	dict["name"] = zone.name;
	return dict;
}

double Time::get_unix_time_from_system() const {
	OS *os = clock_os();
	ERR_FAIL_NULL_V(os, 0.0);
	return os->get_unix_time();
}

uint64_t Time::get_ticks_msec() const {
	OS *os = clock_os();
	ERR_FAIL_NULL_V(os, 0);
	return os->get_ticks_msec();
}

uint64_t Time::get_ticks_usec() const {
	OS *os = clock_os();
	ERR_FAIL_NULL_V(os, 0);
	return os->get_ticks_usec();
}
