#include "core/os/time_stand_in.h"

#include <cstdio>
#include <ctime>

namespace TimeStandIn {

String local_datetime_digits() {
	const time_t now = time(nullptr);
	struct tm local = {};
	localtime_r(&now, &local);
	char text[32];
	snprintf(text, sizeof(text), "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
			local.tm_min, local.tm_sec);
	return String(text);
}

} // namespace TimeStandIn
