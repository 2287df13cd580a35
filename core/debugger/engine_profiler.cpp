#include "core/debugger/engine_profiler.h"

#include "core/debugger/engine_debugger.h"
#include "core/error/error_macros.h"
#include "core/object/class_db.h"

template <>
struct ScriptVirtualType<double> {
	using Slot = double;
	static PropertyInfo info() { return PropertyInfo(Variant::FLOAT, String()); }
	static Variant to_variant(double p_value) { return Variant(p_value); }
	static double from_variant(const Variant &p_value) { return double(p_value); }
	static Slot to_slot(double p_value) { return p_value; }
	static double from_slot(Slot p_slot) { return p_slot; }
};

namespace {

constexpr const char *CLASS = "EngineProfiler";

ScriptVirtualTable virtuals;
ScriptVirtual<void, bool, Array> v_toggle(virtuals, "_toggle", CLASS, SCRIPT_VIRTUAL_OPTIONAL);
ScriptVirtual<void, Array> v_add_frame(virtuals, "_add_frame", CLASS, SCRIPT_VIRTUAL_OPTIONAL);
ScriptVirtual<void, double, double, double, double> v_tick(virtuals, "_tick", CLASS, SCRIPT_VIRTUAL_OPTIONAL);

// The registry's callbacks; the user pointer is the profiler.

void toggle_callback(void *p_user, bool p_enable, const Array &p_options) {
	static_cast<EngineProfiler *>(p_user)->toggle(p_enable, p_options);
}

void add_callback(void *p_user, const Array &p_data) {
	static_cast<EngineProfiler *>(p_user)->add(p_data);
}

void tick_callback(void *p_user, double p_frame_time, double p_process_time, double p_physics_time, double p_physics_frame_time) {
	static_cast<EngineProfiler *>(p_user)->tick(p_frame_time, p_process_time, p_physics_time, p_physics_frame_time);
}

} // namespace

void EngineProfiler::toggle(bool p_enable, const Array &p_options) {
	v_toggle.call(this, virtual_cache, nullptr, p_enable, p_options);
}

void EngineProfiler::add(const Array &p_data) {
	v_add_frame.call(this, virtual_cache, nullptr, p_data);
}

void EngineProfiler::tick(double p_frame_time, double p_process_time, double p_physics_time, double p_physics_frame_time) {
	v_tick.call(this, virtual_cache, nullptr, p_frame_time, p_process_time, p_physics_time, p_physics_frame_time);
}

Error EngineProfiler::bind(const String &p_name) {
	ERR_FAIL_COND_V(is_bound(), ERR_ALREADY_IN_USE);
	EngineDebugger::ProfilerEntry entry;
	entry.data = this;
	entry.toggle = &toggle_callback;
	entry.add = &add_callback;
	entry.tick = &tick_callback;
	registration = p_name;
	EngineDebugger::register_profiler(StringName(p_name), entry);
	return OK;
}

Error EngineProfiler::unbind() {
	ERR_FAIL_COND_V(!is_bound(), ERR_UNCONFIGURED);
	const StringName name(registration);
	// When another profiler held the name at `bind`, the entry is that
	// profiler's: removing it would strand the other one.
	if (EngineDebugger::get_profiler_data(name) == this) {
		EngineDebugger::unregister_profiler(name);
	}
	registration = String();
	return OK;
}

void EngineProfiler::_notification(int p_what) {
	if (p_what == NOTIFICATION_PREDELETE && is_bound()) {
		unbind();
	}
}

EngineProfiler::~EngineProfiler() {
	if (is_bound()) {
		unbind();
	}
}

void EngineProfiler::_bind_methods() {
	virtuals.bind(get_class_static());
}
