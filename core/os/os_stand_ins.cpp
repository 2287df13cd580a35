#include "core/os/os_stand_ins.h"

#include "core/config/project_settings.h"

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

// Project reads: the project settings once they exist (defaults before).
String get_project_name() {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings != nullptr && settings->has_setting("application/config/name") ? String(settings->get_setting_with_override("application/config/name")) : String();
}

bool get_use_custom_user_dir() {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings != nullptr && settings->has_setting("application/config/use_custom_user_dir") && bool(settings->get_setting_with_override("application/config/use_custom_user_dir"));
}

String get_custom_user_dir_name() {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings != nullptr && settings->has_setting("application/config/custom_user_dir_name") ? String(settings->get_setting_with_override("application/config/custom_user_dir_name")) : String();
}

bool project_has_custom_feature(const String &p_feature) {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings != nullptr && settings->has_custom_feature(p_feature);
}

} // namespace OSStandIns
