#include "core/io/tcp_connect_timeout.h"

#include "core/config/project_settings.h"
#include "core/object/property_info.h"

uint64_t tcp_connect_timeout_msec() {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	uint64_t seconds = TCP_CONNECT_TIMEOUT_DEFAULT_SECONDS;
	if (settings != nullptr && settings->has_setting(TCP_CONNECT_TIMEOUT_SETTING)) {
		seconds = uint64_t(int64_t(settings->get_setting_with_override(TCP_CONNECT_TIMEOUT_SETTING)));
	}
	return seconds * 1000;
}

void define_tcp_connect_timeout_setting() {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings == nullptr || settings->has_setting(TCP_CONNECT_TIMEOUT_SETTING)) {
		return;
	}
	GLOBAL_DEF(TCP_CONNECT_TIMEOUT_SETTING, TCP_CONNECT_TIMEOUT_DEFAULT_SECONDS);
	settings->set_custom_property_info(PropertyInfo(Variant::INT, TCP_CONNECT_TIMEOUT_SETTING, PROPERTY_HINT_RANGE, "1,1800,1"));
}
