#include "core/os/main_loop.h"

#include "core/object/class_db_bind.h"
#include "core/object/property_info.h"
#include "core/variant/variant.h"

namespace {

/// Offers an operation without a result to the script, then the extension.
/// True when one of them ran it.
bool dispatch_void(MainLoop *p_self, const StringName &p_name, ExtensionOverrideSlot &p_slot) {
	Variant ignored;
	if (call_script_override(p_self, p_name, nullptr, 0, ignored)) {
		return true;
	}
	if (ExtensionVirtualCall call = find_extension_override(p_self, p_name, p_slot)) {
		call(p_self->_get_extension_instance(), nullptr, nullptr);
		return true;
	}
	return false;
}

/// Offers a per-frame operation to the script, then the extension; the
/// answer is whether the run loop should quit (false when neither has it).
bool dispatch_frame(MainLoop *p_self, const StringName &p_name, ExtensionOverrideSlot &p_slot, double p_time) {
	const Variant time(p_time);
	const Variant *args[1] = { &time };
	Variant answer;
	if (call_script_override(p_self, p_name, args, 1, answer)) {
		return answer.booleanize();
	}
	if (ExtensionVirtualCall call = find_extension_override(p_self, p_name, p_slot)) {
		const void *raw_args[1] = { &p_time };
		uint8_t quit = 0;
		call(p_self->_get_extension_instance(), raw_args, &quit);
		return quit != 0;
	}
	return false;
}

} // namespace

void MainLoop::initialize() {
	dispatch_void(this, SNAME("_initialize"), initialize_override);
}

bool MainLoop::physics_process(double p_time) {
	return dispatch_frame(this, SNAME("_physics_process"), physics_process_override, p_time);
}

bool MainLoop::process(double p_time) {
	return dispatch_frame(this, SNAME("_process"), process_override, p_time);
}

void MainLoop::finalize() {
	dispatch_void(this, SNAME("_finalize"), finalize_override);
	if (get_script_instance() != nullptr) {
		set_script(Variant());
		// An instance attached without a script value is dropped as well.
		set_script_instance(nullptr);
	}
}

void MainLoop::_bind_methods() {
	BIND_CONSTANT(NOTIFICATION_OS_MEMORY_WARNING);
	BIND_CONSTANT(NOTIFICATION_TRANSLATION_CHANGED);
	BIND_CONSTANT(NOTIFICATION_WM_ABOUT);
	BIND_CONSTANT(NOTIFICATION_CRASH);
	BIND_CONSTANT(NOTIFICATION_OS_IME_UPDATE);
	BIND_CONSTANT(NOTIFICATION_APPLICATION_RESUMED);
	BIND_CONSTANT(NOTIFICATION_APPLICATION_PAUSED);
	BIND_CONSTANT(NOTIFICATION_APPLICATION_FOCUS_IN);
	BIND_CONSTANT(NOTIFICATION_APPLICATION_FOCUS_OUT);
	BIND_CONSTANT(NOTIFICATION_TEXT_SERVER_CHANGED);

	ADD_SIGNAL(MethodInfo("on_request_permissions_result", PropertyInfo(Variant::STRING, "permission"), PropertyInfo(Variant::BOOL, "granted")));
}
