#include "core/os/os.h"

#include "core/error/error_macros.h"
#include "core/io/logger.h"
#include "core/os/frame_pacing.h"
#include "core/os/memory.h"
#include "core/os/os_stand_ins.h"
#include "core/os/ticks.h"

#include <cstdio>
#include <unistd.h>

OS *OS::singleton = nullptr;
uint64_t OS::frame_pacing_target_ticks = 0;

namespace {

/// Joins two path pieces with one "/" (no "/" added after an empty head or
/// one that already ends in "/"). Local until String's path operations land.
String join_path(const String &p_head, const String &p_tail) {
	if (p_head.is_empty()) {
		return p_tail;
	}
	if (p_head[p_head.length() - 1] == U'/') {
		return p_head + p_tail;
	}
	return p_head + "/" + p_tail;
}

} // namespace

OS::OS() {
	singleton = this;
	Vector<Logger *> loggers;
	loggers.push_back(memnew(StdLogger));
	install_logger(memnew(CompositeLogger(loggers)));
}

OS::~OS() {
	if (logger != nullptr) {
		memdelete(logger);
		logger = nullptr;
	}
	if (singleton == this) {
		singleton = nullptr;
	}
}

OS *OS::get_singleton() {
	return singleton;
}

void OS::set_command_line(const char *p_exec_path, const Vector<String> &p_args, const Vector<String> &p_user_args) {
	exec_path = String::utf8(p_exec_path);
	cmdline = p_args;
	user_args = p_user_args;
}

Vector<String> OS::get_connected_midi_inputs() {
	// No MIDI driver exists yet: this is always the driverless answer.
	const String message = "MIDI input isn't supported on " + get_name() + ".";
	report_error(FUNCTION_STR, __FILE__, __LINE__, "Method/function failed. Returning: list", message);
	return Vector<String>();
}

void OS::open_midi_inputs() {
	ERR_PRINT("MIDI input isn't supported on " + get_name() + ".");
}

void OS::close_midi_inputs() {
	ERR_PRINT("MIDI input isn't supported on " + get_name() + ".");
}

void OS::alert(const String &p_alert, const String &p_title) {
	fprintf(stderr, "%s: %s\n", p_title.utf8().get_data(), p_alert.utf8().get_data());
}

Error OS::open_dynamic_library(const String &p_path, void *&r_library_handle) {
	return ERR_UNAVAILABLE;
}

Error OS::close_dynamic_library(void *p_library_handle) {
	return ERR_UNAVAILABLE;
}

Error OS::get_dynamic_library_symbol_handle(void *p_library_handle, const String &p_name, void *&r_symbol_handle,
		bool p_optional) {
	return ERR_UNAVAILABLE;
}

void OS::pace_frame(bool p_can_draw, bool p_wake_for_events) {
	const OSStandIns::EnginePacing pacing = OSStandIns::get_engine_pacing();
	if (pacing.frame_delay_msec != 0) {
		delay_usec(pacing.frame_delay_msec * 1000u);
	}
	const uint64_t dynamic_delay = FramePacing::dynamic_delay(is_in_low_processor_usage_mode(), p_can_draw,
			get_low_processor_usage_mode_sleep_usec(), pacing.max_fps);
	if (dynamic_delay == 0) {
		return;
	}
	frame_pacing_target_ticks += dynamic_delay;
	const uint64_t before = get_ticks_usec();
	if (before < frame_pacing_target_ticks) {
		delay_usec(static_cast<uint32_t>(frame_pacing_target_ticks - before));
	}
	frame_pacing_target_ticks = FramePacing::clamp_target(frame_pacing_target_ticks, get_ticks_usec(), dynamic_delay);
}

uint64_t OS::get_pacing_delay(bool p_can_draw) {
	const OSStandIns::EnginePacing pacing = OSStandIns::get_engine_pacing();
	const uint64_t dynamic_delay = FramePacing::dynamic_delay(is_in_low_processor_usage_mode(), p_can_draw,
			get_low_processor_usage_mode_sleep_usec(), pacing.max_fps);
	// The fixed delay is added as stored (milliseconds); no caller needs it scaled yet.
	return uint64_t(pacing.frame_delay_msec) + dynamic_delay;
}

uint64_t OS::get_ticks_usec() const {
	return ::get_ticks_usec();
}

String OS::get_user_data_dir() const {
	const String app = make_safe_dir_name(OSStandIns::get_project_name(), false);
	const String userdata = join_path(get_engine_dir_name(), "app_userdata");
	if (app.is_empty()) {
		return resolve_user_data_dir(join_path(userdata, "[unnamed project]"));
	}
	if (!OSStandIns::get_use_custom_user_dir()) {
		return resolve_user_data_dir(join_path(userdata, app));
	}
	String custom = make_safe_dir_name(OSStandIns::get_custom_user_dir_name(), true);
	if (custom.is_empty()) {
		custom = app;
	}
	return resolve_user_data_dir(custom);
}

int OS::get_processor_count() const {
	const long count = sysconf(_SC_NPROCESSORS_ONLN);
	return count > 0 ? int(count) : 1;
}

bool OS::has_feature(const String &p_feature) {
	if (p_feature == get_platform_tag()) {
		return true;
	}
	if (p_feature == "movie") {
		return writing_movie;
	}
	static const char *const BUILD_TAGS[] = { "template", "template_release", "release", "single", "64", "x86_64", "x86",
		"threads" };
	for (const char *tag : BUILD_TAGS) {
		if (p_feature == tag) {
			return true;
		}
	}
	if (p_feature == "nothreads") {
		return false;
	}
	if (check_platform_feature(p_feature)) {
		return true;
	}
	if (server_feature_check != nullptr && server_feature_check(p_feature)) {
		return true;
	}
	return OSStandIns::project_has_custom_feature(p_feature);
}

void OS::print(const char *p_format, ...) {
	if (!stdout_enabled || logger == nullptr) {
		return;
	}
	va_list list;
	va_start(list, p_format);
	logger->logv(p_format, list, false);
	va_end(list);
}

void OS::printerr(const char *p_format, ...) {
	if (!stderr_enabled || logger == nullptr) {
		return;
	}
	va_list list;
	va_start(list, p_format);
	logger->logv(p_format, list, true);
	va_end(list);
}

void OS::add_logger(Logger *p_logger) {
	if (logger == nullptr) {
		Vector<Logger *> loggers;
		loggers.push_back(p_logger);
		logger = memnew(CompositeLogger(loggers));
	} else {
		logger->add_logger(p_logger);
	}
}

void OS::install_logger(CompositeLogger *p_logger) {
	if (logger != nullptr) {
		memdelete(logger);
	}
	logger = p_logger;
}

void OS::remove_recovery_mode_lock() {
	// Plain unlink until the directory accessor exists; a missing lock is fine.
	const String path = join_path(get_user_data_dir(), ".recovery_mode_lock");
	unlink(path.utf8().get_data());
}

void OS::set_restart_on_exit(bool p_restart, const Vector<String> &p_arguments) {
	restart_on_exit = p_restart;
	restart_commandline = p_arguments;
}
