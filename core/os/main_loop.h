#pragma once

// `MainLoop`: the object the run loop drives once the engine has started.
// The run loop calls `initialize` once; every frame `physics_process` once per
// physics tick (between `before_physics_tick` and `after_physics_tick`) and
// `process` once; and `finalize` at the end. The base class does nothing
// itself: each of its four main operations offers the call to the object's
// script ("_initialize", "_physics_process", "_process", "_finalize"), then
// to its native extension class, and falls back to a neutral default. A C++
// main loop (the scene tree) overrides the virtual operations instead.

#include "core/object/object.h"
#include "core/object/script_override.h"

/// The base main loop. Runs on the main thread only.
class MainLoop : public Object {
	ORMCLASS(MainLoop, Object);

	/// Extension implementations of the four operations, looked up once each.
	ExtensionOverrideSlot initialize_override;
	ExtensionOverrideSlot physics_process_override;
	ExtensionOverrideSlot process_override;
	ExtensionOverrideSlot finalize_override;

protected:
	static void _bind_methods();

public:
	/// Process-level notifications that platform code sends to the main loop.
	enum {
		NOTIFICATION_OS_MEMORY_WARNING = 2009,
		NOTIFICATION_TRANSLATION_CHANGED = 2010,
		NOTIFICATION_WM_ABOUT = 2011,
		NOTIFICATION_CRASH = 2012,
		NOTIFICATION_OS_IME_UPDATE = 2013,
		NOTIFICATION_APPLICATION_RESUMED = 2014,
		NOTIFICATION_APPLICATION_PAUSED = 2015,
		NOTIFICATION_APPLICATION_FOCUS_IN = 2016,
		NOTIFICATION_APPLICATION_FOCUS_OUT = 2017,
		NOTIFICATION_TEXT_SERVER_CHANGED = 2018,
	};

	/// Called once before the first frame.
	virtual void initialize();
	/// Called before each physics tick's `physics_process`.
	virtual void before_physics_tick() {}
	/// One physics tick of `p_time` seconds; true asks the run loop to quit.
	virtual bool physics_process(double p_time);
	/// Called after each physics tick's `physics_process`.
	virtual void after_physics_tick() {}
	/// One idle frame of `p_time` seconds; true asks the run loop to quit.
	virtual bool process(double p_time);
	/// Called once after the last frame; detaches the script afterwards so
	/// that no script code runs past finalisation.
	virtual void finalize();

	MainLoop() = default;
	~MainLoop() override = default;
};
