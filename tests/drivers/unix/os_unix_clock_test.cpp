// The Unix system clock of the OS object: local time and UTC from one clock,
// the zone's bias and name from the TZ setting.

#include "core/os/calendar.h"
#include "drivers/unix/os_unix.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

/// The Unix layer with the platform hooks filled in.
class ClockOS : public OS_Unix {
public:
	void initialize() override {}
	String get_name() const override { return "ClockTest"; }
	bool check_platform_feature(const String &p_feature) const override { return false; }
};

/// Sets TZ for one test and restores the previous setting.
class TimeZoneScope {
	std::string previous;
	bool had_previous = false;

public:
	explicit TimeZoneScope(const char *p_zone) {
		if (const char *old = getenv("TZ")) {
			previous = old;
			had_previous = true;
		}
		setenv("TZ", p_zone, 1);
		tzset();
	}
	~TimeZoneScope() {
		if (had_previous) {
			setenv("TZ", previous.c_str(), 1);
		} else {
			unsetenv("TZ");
		}
		tzset();
	}
};

int64_t unix_time_of(const OS::DateTime &p_datetime) {
	Calendar::DateTime fields;
	fields.year = p_datetime.year;
	fields.month = int32_t(p_datetime.month);
	fields.day = p_datetime.day;
	fields.hour = p_datetime.hour;
	fields.minute = p_datetime.minute;
	fields.second = p_datetime.second;
	return Calendar::unix_time_from_datetime(fields);
}

/// Reads local time and UTC within one second of the clock (retrying when
/// a second boundary falls between the reads) and returns local − UTC.
int64_t local_minus_utc(const OS &p_os) {
	for (int attempt = 0; attempt < 10; attempt++) {
		const OS::DateTime utc = p_os.get_datetime(true);
		const OS::DateTime local = p_os.get_datetime(false);
		const OS::DateTime utc_again = p_os.get_datetime(true);
		if (unix_time_of(utc) == unix_time_of(utc_again)) {
			return unix_time_of(local) - unix_time_of(utc);
		}
	}
	ADD_FAILURE() << "the clock kept crossing seconds";
	return 0;
}

} // namespace

TEST(OSUnixClock, FixedZoneGivesItsBiasNameAndOffsetLocalTime) {
	ClockOS os;
	TimeZoneScope zone("XYZ-5:30");
	const OS::TimeZoneInfo info = os.get_time_zone_info();
	EXPECT_EQ(info.bias, 330);
	EXPECT_EQ(std::string(info.name.utf8().get_data()), "XYZ");
	EXPECT_EQ(local_minus_utc(os), 330 * 60);
	EXPECT_FALSE(os.get_datetime(false).dst);
	EXPECT_FALSE(os.get_datetime(true).dst);
}

TEST(OSUnixClock, WestOfUtcHasANegativeBias) {
	ClockOS os;
	TimeZoneScope zone("ABC+3");
	EXPECT_EQ(os.get_time_zone_info().bias, -180);
	EXPECT_EQ(local_minus_utc(os), -180 * 60);
}

TEST(OSUnixClock, UtcFieldsAgreeWithTheUnixTime) {
	ClockOS os;
	for (int attempt = 0; attempt < 10; attempt++) {
		const double before = os.get_unix_time();
		const OS::DateTime utc = os.get_datetime(true);
		const double after = os.get_unix_time();
		if (int64_t(before) != int64_t(after)) {
			continue;
		}
		EXPECT_EQ(unix_time_of(utc), int64_t(before));
		const Calendar::DateTime expected = Calendar::datetime_from_unix_time(int64_t(before));
		EXPECT_EQ(int32_t(utc.weekday), expected.weekday);
		return;
	}
	ADD_FAILURE() << "the clock kept crossing seconds";
}

TEST(OSUnixClock, DaylightSavingFlagMatchesTheBias) {
	ClockOS os;
	// A rule zone needs no zone database: EST, and EDT in summer.
	TimeZoneScope zone("EST5EDT,M3.2.0,M11.1.0");
	const OS::DateTime local = os.get_datetime(false);
	const OS::TimeZoneInfo info = os.get_time_zone_info();
	const std::string name = info.name.utf8().get_data();
	if (local.dst) {
		EXPECT_EQ(info.bias, -240);
		EXPECT_EQ(name, "EDT");
	} else {
		EXPECT_EQ(info.bias, -300);
		EXPECT_EQ(name, "EST");
	}
}
