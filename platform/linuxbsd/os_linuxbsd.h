#pragma once

// The OS object of the Linux build.

#include "drivers/unix/os_unix.h"

/// The one OS object of a Linux process, built first by the process entry
/// and destroyed last. Today it answers the platform's name, tag and
/// features; drivers, fonts and system queries come with the full Linux layer.
class OS_LinuxBSD : public OS_Unix {
public:
	OS_LinuxBSD() = default;
	~OS_LinuxBSD() override = default;

	void initialize() override;
	/// "Linux".
	String get_name() const override;
	/// "linuxbsd".
	String get_platform_tag() const override;
	/// "pc" and "Linux"; "system_fonts" once font support is loaded (not yet).
	bool check_platform_feature(const String &p_feature) const override;
};
