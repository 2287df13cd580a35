#include "core/os/os_stand_ins.h"

namespace OSStandIns {

namespace {

EnginePacing engine_pacing;

} // namespace

EnginePacing get_engine_pacing() {
	return engine_pacing;
}

void set_engine_pacing(const EnginePacing &p_pacing) {
	engine_pacing = p_pacing;
}

String get_project_name() {
	return String();
}

bool get_use_custom_user_dir() {
	return false;
}

String get_custom_user_dir_name() {
	return String();
}

bool project_has_custom_feature(const String &p_feature) {
	return false;
}

} // namespace OSStandIns
