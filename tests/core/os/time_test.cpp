// The Time singleton: dictionaries and texts of Unix times, the ISO 8601
// parsers with their zone offsets and reports, dictionary validation, offset
// texts, the singleton rule and the system clock queries through the OS.

#include "core/os/os.h"
#include "core/os/time.h"
#include "core/variant/variant_traits.h"

#include "core/error_capture.h"
#include "core/string/name_table_environment.h"
#include "core/os/test_os.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

std::string utf8(const String &p_string) {
	return p_string.utf8().get_data();
}

/// The dictionary as "key=value,..." in its iteration order.
std::string dict_text(const Dictionary &p_dict) {
	std::string text;
	for (int64_t i = 0; i < p_dict.size(); i++) {
		if (!text.empty()) {
			text += ",";
		}
		const Variant key = p_dict.get_key_at_index(i);
		const Variant value = p_dict.get_value_at_index(i);
		text += utf8(VariantTraits<String>::get(key)) + "=";
		if (value.get_type() == Variant::BOOL) {
			text += bool(value) ? "true" : "false";
		} else if (value.get_type() == Variant::INT) {
			text += std::to_string(static_cast<int64_t>(value));
		} else if (value.get_type() == Variant::STRING) {
			text += utf8(VariantTraits<String>::get(value));
		} else {
			text += "?";
		}
	}
	return text;
}

/// Keys and values in insertion order, built from a list of pairs.
Dictionary make_dict(std::initializer_list<std::pair<const char *, Variant>> p_entries) {
	Dictionary dict;
	for (const auto &entry : p_entries) {
		dict[entry.first] = entry.second;
	}
	return dict;
}

struct UnixCase {
	int64_t unix_time;
	int64_t year;
	int32_t month, day, weekday, hour, minute, second;
	const char *text;
};

// Computed once with Python's datetime (UTC); years outside 1..9999 moved
// into it by whole 400-year cycles (146097 days, a whole number of weeks).
const UnixCase UNIX_CASES[] = {
	{ 0LL, 1970, 1, 1, 4, 0, 0, 0, "1970-01-01T00:00:00" },
	{ -1LL, 1969, 12, 31, 3, 23, 59, 59, "1969-12-31T23:59:59" },
	{ 86399LL, 1970, 1, 1, 4, 23, 59, 59, "1970-01-01T23:59:59" },
	{ 86400LL, 1970, 1, 2, 5, 0, 0, 0, "1970-01-02T00:00:00" },
	{ -86401LL, 1969, 12, 30, 2, 23, 59, 59, "1969-12-30T23:59:59" },
	{ 951782400LL, 2000, 2, 29, 2, 0, 0, 0, "2000-02-29T00:00:00" },
	{ 951868799LL, 2000, 2, 29, 2, 23, 59, 59, "2000-02-29T23:59:59" },
	{ 1709164800LL, 2024, 2, 29, 4, 0, 0, 0, "2024-02-29T00:00:00" },
	{ 1704067199LL, 2023, 12, 31, 0, 23, 59, 59, "2023-12-31T23:59:59" },
	{ 1704067200LL, 2024, 1, 1, 1, 0, 0, 0, "2024-01-01T00:00:00" },
	{ -2208988800LL, 1900, 1, 1, 1, 0, 0, 0, "1900-01-01T00:00:00" },
	{ -62135596800LL, 1, 1, 1, 1, 0, 0, 0, "0001-01-01T00:00:00" },
	{ -62135596801LL, 0, 12, 31, 0, 23, 59, 59, "0000-12-31T23:59:59" },
	{ -62167219200LL, 0, 1, 1, 6, 0, 0, 0, "0000-01-01T00:00:00" },
	{ -62167219201LL, -1, 12, 31, 5, 23, 59, 59, "-001-12-31T23:59:59" },
	{ 253402300799LL, 9999, 12, 31, 5, 23, 59, 59, "9999-12-31T23:59:59" },
	{ 253402300800LL, 10000, 1, 1, 6, 0, 0, 0, "10000-01-01T00:00:00" },
	{ 2147483647LL, 2038, 1, 19, 2, 3, 14, 7, "2038-01-19T03:14:07" },
	{ -2147483648LL, 1901, 12, 13, 5, 20, 45, 52, "1901-12-13T20:45:52" },
	{ 1700000000LL, 2023, 11, 14, 2, 22, 13, 20, "2023-11-14T22:13:20" },
	{ -12219292801LL, 1582, 10, 14, 4, 23, 59, 59, "1582-10-14T23:59:59" },
	{ 1000000000000000LL, 31690708, 7, 5, 0, 1, 46, 40, "31690708-07-05T01:46:40" },
	{ -1000000000000000LL, -31686769, 6, 29, 0, 22, 13, 20, "-31686769-06-29T22:13:20" },
	{ 9223372036854775807LL, 292277026596, 12, 4, 0, 15, 30, 7, "292277026596-12-04T15:30:07" },
	{ INT64_MIN, -292277022657, 1, 27, 0, 8, 29, 52, "-292277022657-01-27T08:29:52" },
};

std::string expected_dict(const UnixCase &p_case) {
	return "year=" + std::to_string(p_case.year) + ",month=" + std::to_string(p_case.month) + ",day=" +
			std::to_string(p_case.day) + ",weekday=" + std::to_string(p_case.weekday) + ",hour=" +
			std::to_string(p_case.hour) + ",minute=" + std::to_string(p_case.minute) + ",second=" +
			std::to_string(p_case.second);
}

/// An OS object whose system clock reads fixed values.
class FixedClockOS : public TestOS {
public:
	DateTime local;
	DateTime utc;
	TimeZoneInfo zone;
	double unix_time = 0.0;

	DateTime get_datetime(bool p_utc) const override { return p_utc ? utc : local; }
	TimeZoneInfo get_time_zone_info() const override { return zone; }
	double get_unix_time() const override { return unix_time; }
};

} // namespace

// Unix time to dictionaries and texts -------------------------------------

TEST(Time, UnixTimeToDictionariesAndTextsMatchGoldenValues) {
	Time time;
	for (const UnixCase &c : UNIX_CASES) {
		SCOPED_TRACE(c.unix_time);
		const std::string full = expected_dict(c);
		EXPECT_EQ(dict_text(time.get_datetime_dict_from_unix_time(c.unix_time)), full);
		const std::string date = full.substr(0, full.find(",hour="));
		EXPECT_EQ(dict_text(time.get_date_dict_from_unix_time(c.unix_time)), date);
		EXPECT_EQ(dict_text(time.get_time_dict_from_unix_time(c.unix_time)), full.substr(full.find("hour=")));

		const std::string text = c.text;
		const size_t t_pos = text.find('T', 1);
		EXPECT_EQ(utf8(time.get_datetime_string_from_unix_time(c.unix_time)), text);
		EXPECT_EQ(utf8(time.get_datetime_string_from_unix_time(c.unix_time, true)), text.substr(0, t_pos) + " " + text.substr(t_pos + 1));
		EXPECT_EQ(utf8(time.get_date_string_from_unix_time(c.unix_time)), text.substr(0, t_pos));
		EXPECT_EQ(utf8(time.get_time_string_from_unix_time(c.unix_time)), text.substr(t_pos + 1));
	}
}

TEST(Time, GoldenTimesRoundTripThroughTextAndDictionary) {
	Time time;
	ErrorCapture capture;
	for (const UnixCase &c : UNIX_CASES) {
		SCOPED_TRACE(c.unix_time);
		EXPECT_EQ(time.get_unix_time_from_datetime_string(time.get_datetime_string_from_unix_time(c.unix_time)), c.unix_time);
		EXPECT_EQ(time.get_unix_time_from_datetime_string(time.get_datetime_string_from_unix_time(c.unix_time, true)), c.unix_time);
		EXPECT_EQ(time.get_unix_time_from_datetime_dict(time.get_datetime_dict_from_unix_time(c.unix_time)), c.unix_time);
		const Dictionary parsed = time.get_datetime_dict_from_datetime_string(c.text, true);
		EXPECT_EQ(dict_text(parsed), expected_dict(c));
		EXPECT_EQ(utf8(time.get_datetime_string_from_datetime_dict(parsed, false)), c.text);
	}
	EXPECT_TRUE(capture.reports.empty());
}

// Parsing texts -----------------------------------------------------------

namespace {

struct ParseCase {
	const char *text;
	int64_t unix_time;
	/// Message of the one expected report ("" for none).
	const char *message;
};

const ParseCase PARSE_CASES[] = {
	// The accepted forms.
	{ "2024-05-06T07:08:09", 1714979289, "" },
	{ "2024-05-06 07:08:09", 1714979289, "" },
	{ "2024-05-06", 1714953600, "" },
	{ "07:08:09", 25689, "" },
	{ "T07:08:09", 25689, "" }, // a "T" at the start is no separator
	{ "2024-05-06T07:08:09.750", 1714979289, "" }, // fractions are dropped
	{ "-0044-03-15", -63549360000LL, "" },
	{ "2000-02-29", 951782400, "" },
	// Zone suffixes move the time to UTC.
	{ "2024-05-06T07:08:09Z", 1714979289, "" },
	{ "2024-05-06T07:08:09z", 1714979289, "" },
	{ "2024-05-06T07:08:09+02:00", 1714979289 - 7200, "" },
	{ "2024-05-06T07:08:09-02:30", 1714979289 + 9000, "" },
	{ "2024-05-06T07:08:09-0230", 1714979289 + 9000, "" },
	{ "2024-05-06T07:08:09+05", 1714979289 - 18000, "" },
	{ "2024-05-06 07:08:09.5+00:00", 1714979289, "" },
	{ "07:08:09-02:00", 25689 + 7200, "" },
	{ "00:30:00+01:00", -1800, "" },
	// Malformed texts: −1.
	{ "2024", -1, "Invalid ISO 8601 date/time string." },
	{ "", -1, "Invalid ISO 8601 date/time string." },
	{ "hello", -1, "Invalid ISO 8601 date/time string." },
	{ "2024-05-06T", -1, "Invalid ISO 8601 time string." },
	{ "2024-05T07:08:09", -1, "Invalid ISO 8601 date string." },
	{ "07:08", -1, "Invalid ISO 8601 time string." },
	{ "07:08+02:00", -1, "Invalid ISO 8601 time string." },
	{ "2024-05-06T07:08:09+2:00", -1, "Invalid ISO 8601 time zone offset." },
	{ "2024-05-06T07:08:09+24:00", -1, "Invalid ISO 8601 time zone offset." },
	{ "2024-05-06T07:08:09+02:60", -1, "Invalid ISO 8601 time zone offset." },
	{ "2024-05-06T07:08:09Zjunk", -1, "Invalid ISO 8601 time zone offset." },
	{ "2024-05-06T07:08:09+", -1, "Invalid ISO 8601 time zone offset." },
	// Well-formed texts with bad fields: 0.
	{ "2024-02-30", 0, "Invalid day value of: 30 which is larger than the maximum for this month, 29." },
	{ "1900-02-29", 0, "Invalid day value of: 29 which is larger than the maximum for this month, 28." },
	{ "2024-13-01", 0, "Invalid month value of: 13. See the Time.Month enum for valid values." },
	{ "2024-257-01", 0, "Invalid month value of: 257. See the Time.Month enum for valid values." },
	{ "2024-00-01", 0, "Invalid month value of: 0, months are 1-indexed and cannot be 0. See the Time.Month enum for valid values." },
	{ "2024-05-06T24:00:00", 0, "Invalid hour value of: 24." },
	{ "2024-05-06T07:60:00", 0, "Invalid minute value of: 60." },
	{ "2024-05-06T07:08:60", 0, "Invalid second value of: 60 (leap seconds are not supported)." },
	{ "292277026596-12-04T15:30:08", 0, "Invalid year value of: 292277026596, the Unix time does not fit in 64 bits." },
	{ "-292277022657-01-27T08:29:51", 0, "Invalid year value of: -292277022657, the Unix time does not fit in 64 bits." },
	{ "292277026596-12-04T15:30:07-00:01", 0, "Invalid year value of: 292277026596, the Unix time does not fit in 64 bits." },
};

} // namespace

TEST(Time, UnixTimeFromTextAcceptsTheFormsAndReportsFaults) {
	Time time;
	for (const ParseCase &c : PARSE_CASES) {
		SCOPED_TRACE(c.text);
		ErrorCapture capture;
		EXPECT_EQ(time.get_unix_time_from_datetime_string(c.text), c.unix_time);
		if (c.message[0] == '\0') {
			EXPECT_TRUE(capture.reports.empty());
		} else {
			ASSERT_EQ(capture.reports.size(), 1u);
			EXPECT_EQ(capture.reports[0].message, c.message);
			EXPECT_EQ(capture.reports[0].function, "get_unix_time_from_datetime_string");
		}
	}
}

TEST(Time, ReportsNameTheConditionAndTheReturnedValue) {
	Time time;
	struct Case {
		const char *text;
		const char *error;
	};
	const Case cases[] = {
		{ "2024", "Condition \"!has_date && !has_time\" is true. Returning: -1" },
		{ "2024-05T07:08:09", "Condition \"array.size() < 3\" is true. Returning: -1" },
		{ "2024-02-30", "Condition \"day > days_in_this_month\" is true. Returning: 0" },
		{ "2024-13-01", "Condition \"month > 12\" is true. Returning: 0" },
	};
	for (const Case &c : cases) {
		ErrorCapture capture;
		time.get_unix_time_from_datetime_string(c.text);
		ASSERT_EQ(capture.reports.size(), 1u);
		EXPECT_EQ(capture.reports[0].error, c.error);
	}
	ErrorCapture capture;
	EXPECT_TRUE(time.get_datetime_dict_from_datetime_string("2024-05-06T", false).is_empty());
	ASSERT_EQ(capture.reports.size(), 1u);
	EXPECT_EQ(capture.reports[0].error, "Condition \"array.size() < 3\" is true. Returning: Dictionary()");
	EXPECT_EQ(capture.reports[0].message, "Invalid ISO 8601 time string.");
	EXPECT_EQ(capture.reports[0].function, "get_datetime_dict_from_datetime_string");
}

TEST(Time, DictionaryFromTextKeepsFieldsUncheckedAndMovesZonedTimesToUtc) {
	Time time;
	ErrorCapture capture;
	struct Case {
		const char *text;
		bool weekday;
		const char *dict;
	};
	const Case cases[] = {
		{ "2024-05-06T07:08:09", true, "year=2024,month=5,day=6,weekday=1,hour=7,minute=8,second=9" },
		{ "2024-05-06T07:08:09", false, "year=2024,month=5,day=6,hour=7,minute=8,second=9" },
		{ "07:08:09", true, "year=1970,month=1,day=1,weekday=4,hour=7,minute=8,second=9" },
		{ "2024-13-45", true, "year=2024,month=13,day=45,weekday=5,hour=0,minute=0,second=0" },
		{ "1900-02-29", false, "year=1900,month=2,day=29,hour=0,minute=0,second=0" },
		{ "2024-257-01", false, "year=2024,month=257,day=1,hour=0,minute=0,second=0" },
		{ "-0044-03-15", false, "year=-44,month=3,day=15,hour=0,minute=0,second=0" },
		{ "2024-05-06T07:08:09+02:00", true, "year=2024,month=5,day=6,weekday=1,hour=5,minute=8,second=9" },
		{ "2024-05-06T01:00:00+02:00", true, "year=2024,month=5,day=5,weekday=0,hour=23,minute=0,second=0" },
		{ "2023-12-31T23:30:00-01:00", true, "year=2024,month=1,day=1,weekday=1,hour=0,minute=30,second=0" },
		{ "2024-05-06T07:08:09Z", false, "year=2024,month=5,day=6,hour=7,minute=8,second=9" },
		// Fields that name no real moment cannot be moved: as written.
		{ "2024-13-45T10:00:00+02:00", false, "year=2024,month=13,day=45,hour=10,minute=0,second=0" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(dict_text(time.get_datetime_dict_from_datetime_string(c.text, c.weekday)), c.dict);
	}
	EXPECT_TRUE(capture.reports.empty());

	// The zoned dictionary converts to the same Unix time as the text.
	const char *zoned = "2024-05-06T01:00:00-07:15";
	EXPECT_EQ(time.get_unix_time_from_datetime_dict(time.get_datetime_dict_from_datetime_string(zoned, true)),
			time.get_unix_time_from_datetime_string(zoned));

	EXPECT_TRUE(time.get_datetime_dict_from_datetime_string("2024", true).is_empty());
	ASSERT_EQ(capture.reports.size(), 1u);
	EXPECT_EQ(capture.reports[0].message, "Invalid ISO 8601 date/time string.");
}

// Dictionaries to Unix time and text --------------------------------------

TEST(Time, DictionaryToUnixTimeAndTextWithDefaultsAndValidation) {
	Time time;
	struct Case {
		Dictionary dict;
		int64_t unix_time;
		const char *text; // with the space flag
		const char *message;
		const char *condition;
	};
	const Case cases[] = {
		{ make_dict({ { "year", 2000 } }), 946684800, "2000-01-01 00:00:00", "", "" },
		{ make_dict({ { "day", 1 } }), 0, "1970-01-01 00:00:00", "", "" },
		{ make_dict({ { "year", 2000 }, { "month", 2 }, { "day", 29 } }), 951782400, "2000-02-29 00:00:00", "", "" },
		{ make_dict({ { "year", 2024 }, { "month", 5 }, { "day", 6 }, { "weekday", 9 }, { "dst", true }, { "hour", 7 }, { "minute", 8 }, { "second", 9 } }),
				1714979289, "2024-05-06 07:08:09", "", "" },
		{ make_dict({ { "year", -1 }, { "month", 12 }, { "day", 31 } }), -62167305600LL, "-001-12-31 00:00:00", "", "" },
		{ make_dict({ { "year", 1900 }, { "month", 2 }, { "day", 29 } }), 0, "",
				"Invalid day value of: 29 which is larger than the maximum for this month, 28.", "day > days_in_this_month" },
		{ make_dict({ { "month", 13 }, { "hour", 25 } }), 0, "",
				"Invalid month value of: 13. See the Time.Month enum for valid values.", "month > 12" },
		{ make_dict({ { "month", 0 } }), 0, "",
				"Invalid month value of: 0, months are 1-indexed and cannot be 0. See the Time.Month enum for valid values.", "month == 0" },
		{ make_dict({ { "month", -1 } }), 0, "", "Invalid month value of: -1.", "month < 0" },
		{ make_dict({ { "hour", 24 } }), 0, "", "Invalid hour value of: 24.", "hour > 23" },
		{ make_dict({ { "hour", -1 } }), 0, "", "Invalid hour value of: -1.", "hour < 0" },
		{ make_dict({ { "minute", 60 } }), 0, "", "Invalid minute value of: 60.", "minute > 59" },
		{ make_dict({ { "minute", -1 } }), 0, "", "Invalid minute value of: -1.", "minute < 0" },
		{ make_dict({ { "second", 60 } }), 0, "", "Invalid second value of: 60 (leap seconds are not supported).", "second > 59" },
		{ make_dict({ { "second", -1 } }), 0, "", "Invalid second value of: -1.", "second < 0" },
		{ make_dict({ { "day", 0 } }), 0, "", "Invalid day value of: 0, days are 1-indexed and cannot be 0.", "day == 0" },
		{ make_dict({ { "day", -3 } }), 0, "", "Invalid day value of: -3.", "day < 0" },
		{ make_dict({ { "month", int64_t(4294967297LL) } }), 0, "",
				"Invalid month value of: 2147483647. See the Time.Month enum for valid values.", "month > 12" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(dict_text(c.dict));
		{
			ErrorCapture capture;
			EXPECT_EQ(time.get_unix_time_from_datetime_dict(c.dict), c.unix_time);
			EXPECT_EQ(utf8(time.get_datetime_string_from_datetime_dict(c.dict, true)), c.text);
			if (c.message[0] == '\0') {
				EXPECT_TRUE(capture.reports.empty());
				continue;
			}
			ASSERT_EQ(capture.reports.size(), 2u);
			EXPECT_EQ(capture.reports[0].message, c.message);
			EXPECT_EQ(capture.reports[1].message, c.message);
			EXPECT_EQ(capture.reports[0].function, "get_unix_time_from_datetime_dict");
			EXPECT_EQ(capture.reports[1].function, "get_datetime_string_from_datetime_dict");
			EXPECT_EQ(capture.reports[0].error, std::string("Condition \"") + c.condition + "\" is true. Returning: 0");
			EXPECT_EQ(capture.reports[1].error, std::string("Condition \"") + c.condition + "\" is true. Returning: \"\"");
		}
	}
	// Without the space flag the separator is "T".
	EXPECT_EQ(utf8(time.get_datetime_string_from_datetime_dict(make_dict({ { "year", 2000 } }), false)), "2000-01-01T00:00:00");
}

TEST(Time, EmptyDictionaryAndUnreachableYearsAreReported) {
	Time time;
	ErrorCapture capture;
	EXPECT_EQ(time.get_unix_time_from_datetime_dict(Dictionary()), 0);
	EXPECT_EQ(utf8(time.get_datetime_string_from_datetime_dict(Dictionary(), false)), "");
	ASSERT_EQ(capture.reports.size(), 2u);
	EXPECT_EQ(capture.reports[0].message, "Invalid datetime Dictionary: Dictionary is empty");
	EXPECT_EQ(capture.reports[0].error, "Condition \"p_datetime.is_empty()\" is true. Returning: 0");
	EXPECT_EQ(capture.reports[1].message, "Invalid datetime Dictionary: Dictionary is empty.");

	// A year no 64-bit Unix time reaches is refused rather than wrapped; its
	// text is still written.
	const Dictionary far = make_dict({ { "year", int64_t(1000000000000000LL) } });
	EXPECT_EQ(time.get_unix_time_from_datetime_dict(far), 0);
	ASSERT_EQ(capture.reports.size(), 3u);
	EXPECT_EQ(capture.reports[2].message, "Invalid year value of: 1000000000000000, the Unix time does not fit in 64 bits.");
	EXPECT_EQ(utf8(time.get_datetime_string_from_datetime_dict(far, false)), "1000000000000000-01-01T00:00:00");
}

// Offsets -----------------------------------------------------------------

TEST(Time, OffsetStrings) {
	Time time;
	struct Case {
		int64_t minutes;
		const char *text;
	};
	const Case cases[] = {
		{ 0, "+00:00" },
		{ -90, "-01:30" },
		{ 330, "+05:30" },
		{ -59, "-00:59" },
		{ 60, "+01:00" },
		{ 6000, "+100:00" },
		{ INT64_MAX, "+153722867280912930:07" },
		{ INT64_MIN, "-153722867280912930:08" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(utf8(time.get_offset_string_from_offset_minutes(c.minutes)), c.text);
	}
	// An offset text is accepted back as a suffix.
	for (int64_t minutes : { -690, -90, 0, 330, 840 }) {
		const String text = "2024-05-06T07:08:09" + time.get_offset_string_from_offset_minutes(minutes);
		EXPECT_EQ(time.get_unix_time_from_datetime_string(text), 1714979289 - minutes * 60);
	}
}

// Singleton ---------------------------------------------------------------

TEST(Time, SecondInstanceIsReportedAndItsDestructionKeepsTheSingleton) {
	EXPECT_EQ(Time::get_singleton(), nullptr);
	{
		Time first;
		EXPECT_EQ(Time::get_singleton(), &first);
		{
			ErrorCapture capture;
			Time second;
			ASSERT_EQ(capture.reports.size(), 1u);
			EXPECT_EQ(capture.reports[0].message, "Singleton for Time already exists.");
			EXPECT_EQ(capture.reports[0].error, "Condition \"singleton\" is true.");
			EXPECT_EQ(Time::get_singleton(), &first);
			// The second instance works all the same.
			EXPECT_EQ(utf8(second.get_date_string_from_unix_time(0)), "1970-01-01");
		}
		EXPECT_EQ(Time::get_singleton(), &first);
	}
	EXPECT_EQ(Time::get_singleton(), nullptr);
}

TEST(Time, EnumerationValues) {
	EXPECT_EQ(Time::MONTH_JANUARY, 1);
	EXPECT_EQ(Time::MONTH_DECEMBER, 12);
	EXPECT_EQ(Time::WEEKDAY_SUNDAY, 0);
	EXPECT_EQ(Time::WEEKDAY_SATURDAY, 6);
}

// System clock ------------------------------------------------------------

TEST(Time, SystemQueriesShapeWhatTheOSReads) {
	FixedClockOS os;
	os.local = { 2024, 5, 6, 1, 9, 8, 7, true };
	os.utc = { -1, 12, 31, 5, 23, 59, 58, false };
	os.zone = { 330, "IST" };
	os.unix_time = 1714979289.25;
	os.clock_usec = 123456789;
	Time time;

	EXPECT_EQ(dict_text(time.get_datetime_dict_from_system()), "year=2024,month=5,day=6,weekday=1,hour=9,minute=8,second=7,dst=true");
	EXPECT_EQ(dict_text(time.get_datetime_dict_from_system(true)), "year=-1,month=12,day=31,weekday=5,hour=23,minute=59,second=58,dst=false");
	EXPECT_EQ(dict_text(time.get_date_dict_from_system()), "year=2024,month=5,day=6,weekday=1");
	EXPECT_EQ(dict_text(time.get_time_dict_from_system(true)), "hour=23,minute=59,second=58");
	EXPECT_EQ(utf8(time.get_datetime_string_from_system()), "2024-05-06T09:08:07");
	EXPECT_EQ(utf8(time.get_datetime_string_from_system(false, true)), "2024-05-06 09:08:07");
	EXPECT_EQ(utf8(time.get_datetime_string_from_system(true)), "-001-12-31T23:59:58");
	EXPECT_EQ(utf8(time.get_date_string_from_system()), "2024-05-06");
	EXPECT_EQ(utf8(time.get_time_string_from_system(true)), "23:59:58");
	EXPECT_EQ(dict_text(time.get_time_zone_from_system()), "bias=330,name=IST");
	EXPECT_EQ(time.get_unix_time_from_system(), 1714979289.25);
	EXPECT_EQ(time.get_ticks_usec(), 123456789u);
	EXPECT_EQ(time.get_ticks_msec(), 123456u);
}

TEST(Time, BaseOSClockIsUtc) {
	TestOS os;
	Time time;
	EXPECT_EQ(dict_text(time.get_time_zone_from_system()), "bias=0,name=UTC");
	// Bracket one reading between two Unix times: the clock may tick between.
	const double before = time.get_unix_time_from_system();
	const Dictionary utc = time.get_datetime_dict_from_system(true);
	const double after = time.get_unix_time_from_system();
	const int64_t read = time.get_unix_time_from_datetime_dict(utc);
	EXPECT_GE(read, int64_t(before));
	EXPECT_LE(read, int64_t(after));
	EXPECT_FALSE(bool(utc["dst"]));
}

TEST(Time, SystemQueriesWithoutAnOSReportAndGiveEmptyValues) {
	ASSERT_EQ(OS::get_singleton(), nullptr);
	Time time;
	ErrorCapture capture;
	EXPECT_TRUE(time.get_datetime_dict_from_system().is_empty());
	EXPECT_EQ(utf8(time.get_date_string_from_system()), "");
	EXPECT_EQ(time.get_ticks_usec(), 0u);
	EXPECT_EQ(capture.reports.size(), 3u);
}
