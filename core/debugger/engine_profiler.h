#pragma once

// `EngineProfiler`: the object form of a profiler. Bound under a name, it is
// driven by the engine debugger's profiler registry; its three operations
// are overridden by engine classes in C++, or by scripts and native
// extensions through "_toggle", "_add_frame" and "_tick".

#include "core/object/ref_counted.h"
#include "core/object/script_virtual_call.h"
#include "core/variant/array.h"

/// A profiler object. Not thread-safe: bind, unbind and the callbacks run on
/// the thread that drives the debugger (frame data may arrive from the
/// thread that adds it).
class EngineProfiler : public RefCounted {
	ORMCLASS(EngineProfiler, RefCounted);

public:
	/// Number of override cache words (one per overridable method).
	static constexpr int VIRTUAL_COUNT = 3;

private:
	/// The name this profiler is registered under; empty while unbound.
	String registration;
	/// One word per overridable method, 0 until the first call looks it up.
	mutable ScriptVirtualCache virtual_cache[VIRTUAL_COUNT] = {};

protected:
	static void _bind_methods();
	/// Unbinds before destruction starts, while the overrides still answer.
	void _notification(int p_what);

public:
	/// Turned on or off by the debugger; `p_options` come from the client.
	virtual void toggle(bool p_enable, const Array &p_options);
	/// One frame of data added under this profiler's name.
	virtual void add(const Array &p_data);
	/// Once per frame while on; times in seconds.
	virtual void tick(double p_frame_time, double p_process_time, double p_physics_time, double p_physics_frame_time);

	/// Registers with the profiler registry under `p_name`. ERR_ALREADY_IN_USE
	/// when bound already; OK otherwise, even when the registry refused the
	/// name because another profiler holds it.
	Error bind(const String &p_name);
	/// Removes the registration (switching the profiler off first when on).
	/// ERR_UNCONFIGURED when not bound.
	Error unbind();
	bool is_bound() const { return !registration.is_empty(); }

	/// A bound profiler unbinds itself (already on the pre-delete
	/// notification), so the registry never keeps a pointer to a destroyed
	/// profiler.
	~EngineProfiler() override;
};
