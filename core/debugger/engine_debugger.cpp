#include "core/debugger/engine_debugger.h"

#include "core/error/error_macros.h"
#include "core/string/vformat.h"
#include "core/templates/hash_map.h"

namespace {

/// Created on first registration and freed when emptied, so that no
/// interned name outlives the name table at exit.
HashMap<StringName, EngineDebugger::ProfilerEntry> *profilers = nullptr;

EngineDebugger::ProfilerEntry *find_entry(const StringName &p_name) {
	if (profilers == nullptr) {
		return nullptr;
	}
	return profilers->getptr(p_name);
}

} // namespace

void EngineDebugger::register_profiler(const StringName &p_name, const ProfilerEntry &p_entry) {
	ERR_FAIL_COND_MSG(find_entry(p_name) != nullptr, vformat("Profiler already registered: '%s'.", String(p_name)));
	if (profilers == nullptr) {
		profilers = memnew((HashMap<StringName, ProfilerEntry>));
	}
	ProfilerEntry entry = p_entry;
	entry.active = false;
	profilers->insert(p_name, entry);
}

void EngineDebugger::unregister_profiler(const StringName &p_name) {
	ProfilerEntry *entry = find_entry(p_name);
	ERR_FAIL_NULL_MSG(entry, vformat("Profiler not registered: '%s'.", String(p_name)));
	if (entry->active && entry->toggle != nullptr) {
		entry->toggle(entry->data, false, Array());
		entry = find_entry(p_name); // The callback may have changed the registry.
		if (entry == nullptr) {
			return;
		}
	}
	profilers->erase(p_name);
	if (profilers->is_empty()) {
		clear_profilers();
	}
}

bool EngineDebugger::has_profiler(const StringName &p_name) {
	return find_entry(p_name) != nullptr;
}

void *EngineDebugger::get_profiler_data(const StringName &p_name) {
	const ProfilerEntry *entry = find_entry(p_name);
	return entry != nullptr ? entry->data : nullptr;
}

bool EngineDebugger::is_profiling(const StringName &p_name) {
	const ProfilerEntry *entry = find_entry(p_name);
	return entry != nullptr && entry->active;
}

void EngineDebugger::profiler_enable(const StringName &p_name, bool p_enabled, const Array &p_options) {
	ProfilerEntry *entry = find_entry(p_name);
	ERR_FAIL_NULL_MSG(entry, vformat("Can't change profiler state, no profiler: '%s'.", String(p_name)));
	if (entry->toggle != nullptr) {
		entry->toggle(entry->data, p_enabled, p_options);
		entry = find_entry(p_name);
		if (entry == nullptr) {
			return;
		}
	}
	entry->active = p_enabled;
}

void EngineDebugger::profiler_add_frame_data(const StringName &p_name, const Array &p_data) {
	const ProfilerEntry *entry = find_entry(p_name);
	ERR_FAIL_NULL_MSG(entry, vformat("Can't add frame data, no profiler: '%s'.", String(p_name)));
	if (entry->add != nullptr) {
		entry->add(entry->data, p_data);
	}
}

void EngineDebugger::tick_profilers(double p_frame_time, double p_process_time, double p_physics_time, double p_physics_frame_time) {
	if (profilers == nullptr) {
		return;
	}
	for (const KeyValue<StringName, ProfilerEntry> &pair : *profilers) {
		const ProfilerEntry &entry = pair.value;
		if (entry.active && entry.tick != nullptr) {
			entry.tick(entry.data, p_frame_time, p_process_time, p_physics_time, p_physics_frame_time);
		}
	}
}

void EngineDebugger::clear_profilers() {
	if (profilers != nullptr) {
		memdelete(profilers);
		profilers = nullptr;
	}
}
