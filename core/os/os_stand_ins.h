#pragma once

// Stand-ins for what the OS object reads from subsystems that do not exist
// yet: the `Engine` singleton (frame-rate cap and fixed frame delay) and the
// project settings (project name, user directory settings, custom feature
// tags). Each function is replaced by the real read when its owner lands;
// until then the values are the settings' defaults, and the Engine values
// can be set (start-up and tests do).

#include "core/string/ustring.h"

#include <cstdint>

namespace OSStandIns {

/// The Engine's frame-pacing values.
struct EnginePacing {
	/// Fixed delay added to every frame, in milliseconds (0: none).
	uint32_t frame_delay_msec = 0;
	/// Frame-rate cap (0 or less: none).
	int max_fps = 0;
};

/// Current Engine pacing values (both 0 by default).
EnginePacing get_engine_pacing();
/// Sets the Engine pacing values; main thread only.
void set_engine_pacing(const EnginePacing &p_pacing);

/// "application/config/name" with feature overrides: empty (no settings yet).
String get_project_name();
/// "application/config/use_custom_user_dir": false (no settings yet).
bool get_use_custom_user_dir();
/// "application/config/custom_user_dir_name": empty (no settings yet).
String get_custom_user_dir_name();
/// Whether the project lists `p_feature` among its custom features: false (no settings yet).
bool project_has_custom_feature(const String &p_feature);

} // namespace OSStandIns
