#include "platform/linuxbsd/os_linuxbsd.h"

void OS_LinuxBSD::initialize() {
	// Nothing to start yet: the drivers arrive with the full Linux layer.
}

String OS_LinuxBSD::get_name() const {
	return "Linux";
}

String OS_LinuxBSD::get_platform_tag() const {
	return "linuxbsd";
}

bool OS_LinuxBSD::check_platform_feature(const String &p_feature) const {
	// "system_fonts" joins once fontconfig is loaded by the full Linux layer.
	return p_feature == "pc" || p_feature == get_name();
}
