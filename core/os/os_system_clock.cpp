// The OS base class's system clock: UTC from the standard library's real-time
// clock. Platforms override these with their local-time services.

#include "core/os/calendar.h"
#include "core/os/os.h"

#include <chrono>
#include <cmath>

OS::DateTime OS::get_datetime(bool p_utc) const {
	const double now = get_unix_time();
	// Floor so that a time just before the epoch keeps its date.
	const int64_t whole_seconds = static_cast<int64_t>(std::floor(now));
	const Calendar::DateTime fields = Calendar::datetime_from_unix_time(whole_seconds);
	DateTime result;
	result.year = fields.year;
	result.month = static_cast<uint32_t>(fields.month);
	result.day = static_cast<uint8_t>(fields.day);
	result.weekday = static_cast<uint8_t>(fields.weekday);
	result.hour = static_cast<uint8_t>(fields.hour);
	result.minute = static_cast<uint8_t>(fields.minute);
	result.second = static_cast<uint8_t>(fields.second);
	result.dst = false;
	return result;
}

OS::TimeZoneInfo OS::get_time_zone_info() const {
	TimeZoneInfo info;
	info.bias = 0;
	info.name = "UTC";
	return info;
}

double OS::get_unix_time() const {
	const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
	return std::chrono::duration<double>(since_epoch).count();
}
