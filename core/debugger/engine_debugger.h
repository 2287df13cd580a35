#pragma once

// The engine debugger's profiler registry: profilers registered by name,
// switched on and off, fed frame data and ticked once per frame while on.
// Only the registry exists so far; the debugger sessions that drive it
// (local and remote) build on these calls.

#include "core/string/string_name.h"
#include "core/variant/array.h"

/// Static access to the profiler registry. Registration happens on the main
/// thread; the registry takes no lock.
class EngineDebugger {
public:
	using ProfilingToggle = void (*)(void *p_user, bool p_enable, const Array &p_options);
	using ProfilingAdd = void (*)(void *p_user, const Array &p_data);
	/// Times in seconds.
	using ProfilingTick = void (*)(void *p_user, double p_frame_time, double p_process_time, double p_physics_time, double p_physics_frame_time);

	/// One registered profiler: its callbacks (each may be null), the pointer
	/// they receive (not owned) and whether it is on.
	struct ProfilerEntry {
		void *data = nullptr;
		ProfilingToggle toggle = nullptr;
		ProfilingAdd add = nullptr;
		ProfilingTick tick = nullptr;
		bool active = false;
	};

	/// Adds an inactive entry; a name already present is reported and kept.
	static void register_profiler(const StringName &p_name, const ProfilerEntry &p_entry);
	/// Removes an entry, switching it off first when it is on.
	static void unregister_profiler(const StringName &p_name);
	static bool has_profiler(const StringName &p_name);
	/// The user pointer of a registered profiler, or null.
	static void *get_profiler_data(const StringName &p_name);
	/// Whether the profiler exists and is on.
	static bool is_profiling(const StringName &p_name);
	/// Calls the toggle callback, then sets the on flag (also without callback).
	static void profiler_enable(const StringName &p_name, bool p_enabled, const Array &p_options = Array());
	/// Hands frame data to the profiler, whether it is on or not.
	static void profiler_add_frame_data(const StringName &p_name, const Array &p_data);
	/// Ticks every profiler that is on, in registration order (the profiler
	/// step of the debugger's per-frame iteration). A tick callback must not
	/// register or unregister profilers.
	static void tick_profilers(double p_frame_time, double p_process_time, double p_physics_time, double p_physics_frame_time);
	/// Empties the registry (debugger shut-down).
	static void clear_profilers();
};
