#pragma once

// Script-facing wrappers of core services. The engine's own `OS`, `Engine`,
// `ClassDB`, `ResourceLoader`, thread and lock types are not objects (or
// carry engine-only calls); scripts see these thin objects instead, under the
// same class names. Each singleton wrapper is created once by core
// registration, which also publishes it; the others are created by scripts.

#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/object/ref_counted.h"
#include "core/os/mutex.h"
#include "core/os/semaphore.h"
#include "core/os/thread.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include <atomic>

class Resource;

namespace CoreBind {

class Logger;

/// 2D geometry queries (singleton "Geometry2D").
class Geometry2D : public Object {
	ORMCLASS(Geometry2D, Object);
	static inline Geometry2D *singleton = nullptr;

protected:
	static void _bind_methods();

public:
	static Geometry2D *get_singleton() { return singleton; }

	bool is_point_in_polygon(const Vector2 &p_point, const Vector<Vector2> &p_polygon);
	bool is_polygon_clockwise(const Vector<Vector2> &p_polygon);
	/// The crossing point of two segments, or nil when they do not cross.
	Variant segment_intersects_segment(const Vector2 &p_from_a, const Vector2 &p_to_a, const Vector2 &p_from_b, const Vector2 &p_to_b);
	Vector<int32_t> triangulate_polygon(const Vector<Vector2> &p_polygon);
	Vector<int32_t> triangulate_delaunay(const Vector<Vector2> &p_points);
	Vector<Vector2> convex_hull(const Vector<Vector2> &p_points);

	Geometry2D();
	~Geometry2D() override;
};

/// 3D geometry queries (singleton "Geometry3D"). The geometry core offers
/// only a few queries to scripts so far.
class Geometry3D : public Object {
	ORMCLASS(Geometry3D, Object);
	static inline Geometry3D *singleton = nullptr;

protected:
	static void _bind_methods();

public:
	static Geometry3D *get_singleton() { return singleton; }

	/// The closest points of two segments, as a two-element array.
	Vector<Vector3> get_closest_points_between_segments(const Vector3 &p_p0, const Vector3 &p_p1, const Vector3 &p_q0, const Vector3 &p_q1);

	Geometry3D();
	~Geometry3D() override;
};

/// Resource loading for scripts (singleton "ResourceLoader").
class ResourceLoader : public Object {
	ORMCLASS(ResourceLoader, Object);
	static inline ResourceLoader *singleton = nullptr;

protected:
	static void _bind_methods();

public:
	/// How a load uses the resource cache (numbers fixed for scripts).
	enum CacheMode {
		CACHE_MODE_IGNORE,
		CACHE_MODE_REUSE,
		CACHE_MODE_REPLACE,
		CACHE_MODE_IGNORE_DEEP,
		CACHE_MODE_REPLACE_DEEP,
	};

	static ResourceLoader *get_singleton() { return singleton; }

	Ref<Resource> load(const String &p_path, const String &p_type_hint = String(), int p_cache_mode = CACHE_MODE_REUSE);
	bool exists(const String &p_path, const String &p_type_hint = String());
	bool has_cached(const String &p_path);
	Ref<Resource> get_cached_ref(const String &p_path);
	int64_t get_resource_uid(const String &p_path);
	Vector<String> get_recognized_extensions_for_type(const String &p_type);
	Vector<String> get_dependencies(const String &p_path);

	ResourceLoader();
	~ResourceLoader() override;
};

/// Resource saving for scripts (singleton "ResourceSaver").
class ResourceSaver : public Object {
	ORMCLASS(ResourceSaver, Object);
	static inline ResourceSaver *singleton = nullptr;

protected:
	static void _bind_methods();

public:
	static ResourceSaver *get_singleton() { return singleton; }

	Error save(const Ref<Resource> &p_resource, const String &p_path = String(), uint32_t p_flags = 0);
	Vector<String> get_recognized_extensions(const Ref<Resource> &p_resource);

	ResourceSaver();
	~ResourceSaver() override;
};

/// The operating system as scripts see it (singleton "OS"). Environment and
/// process calls join once the OS layer offers them.
class OS : public Object {
	ORMCLASS(OS, Object);
	static inline OS *singleton = nullptr;

protected:
	static void _bind_methods();

public:
	static OS *get_singleton() { return singleton; }

	String get_name() const;
	String get_model_name() const;
	String get_executable_path() const;
	Vector<String> get_cmdline_args() const;
	Vector<String> get_cmdline_user_args() const;
	String get_locale() const;
	String get_locale_language() const;
	int get_processor_count() const;
	String get_processor_name() const;
	String get_unique_id() const;
	bool has_feature(const String &p_feature) const;
	bool is_stdout_verbose() const;
	bool is_userfs_persistent() const;
	String get_user_data_dir() const;
	String get_data_dir() const;
	String get_config_dir() const;
	String get_cache_dir() const;
	String get_temp_dir() const;
	uint64_t get_ticks_msec() const;
	uint64_t get_ticks_usec() const;
	void delay_usec(int p_usec) const;
	void delay_msec(int p_msec) const;
	bool is_in_low_processor_usage_mode() const;
	void set_low_processor_usage_mode(bool p_enabled);
	uint64_t get_static_memory_usage() const;
	uint64_t get_static_memory_peak_usage() const;
	int get_exit_code() const;
	void set_exit_code(int p_code);

	// Script loggers (core_bind_logger.cpp) ----------------------------------
	/// The adapter that forwards the engine's output to script loggers.
	class LoggerBind;

private:
	/// The adapter, created by the first successful `add_logger`; owned by
	/// the engine's composite logger once installed.
	LoggerBind *logger_bind = nullptr;
	/// The adapter when it is still installed in the engine's logger chain
	/// (the chain may have been replaced or freed meanwhile), else null.
	LoggerBind *_get_installed_logger_bind() const;
	/// Empties the adapter's list (at destruction); the adapter stays installed.
	void _release_script_loggers();
	static void _bind_logger_methods();

public:
	/// Appends `p_logger` to the script loggers, installing the adapter in the
	/// engine's logger chain on first use.
	void add_logger(const Ref<Logger> &p_logger);
	/// Removes `p_logger` from the script loggers.
	void remove_logger(const Ref<Logger> &p_logger);
	// -------------------------------------------------------------------------

	OS();
	~OS() override;
};

/// Engine facts and settings for scripts (singleton "Engine").
class Engine : public Object {
	ORMCLASS(Engine, Object);
	static inline Engine *singleton = nullptr;

protected:
	static void _bind_methods();

public:
	static Engine *get_singleton() { return singleton; }

	void set_physics_ticks_per_second(int p_ticks);
	int get_physics_ticks_per_second() const;
	void set_max_physics_steps_per_frame(int p_steps);
	int get_max_physics_steps_per_frame() const;
	void set_max_fps(int p_fps);
	int get_max_fps() const;
	void set_time_scale(double p_scale);
	double get_time_scale() const;
	double get_frames_per_second() const;
	uint64_t get_frames_drawn() const;
	uint64_t get_process_frames() const;
	uint64_t get_physics_frames() const;
	bool is_editor_hint() const;
	Dictionary get_version_info() const;
	bool has_singleton(const StringName &p_name) const;
	Object *get_singleton_object(const StringName &p_name) const;
	Vector<String> get_singleton_list() const;

	Engine();
	~Engine() override;
};

/// The class database for scripts (published as "ClassDB").
class ClassDB : public Object {
	ORMCLASS(ClassDB, Object);
	static inline ClassDB *singleton = nullptr;

protected:
	static void _bind_methods();

public:
	static ClassDB *get_singleton() { return singleton; }

	Vector<String> get_class_list() const;
	bool class_exists(const StringName &p_class) const;
	StringName get_parent_class(const StringName &p_class) const;
	bool is_parent_class(const StringName &p_class, const StringName &p_inherits) const;
	bool can_instantiate(const StringName &p_class) const;
	Variant instantiate(const StringName &p_class) const;
	bool class_has_method(const StringName &p_class, const StringName &p_method, bool p_no_inheritance = false) const;
	bool class_has_signal(const StringName &p_class, const StringName &p_signal) const;
	bool class_has_integer_constant(const StringName &p_class, const StringName &p_name) const;
	int64_t class_get_integer_constant(const StringName &p_class, const StringName &p_name) const;
	bool is_class_enabled(const StringName &p_class) const;

	ClassDB();
	~ClassDB() override;
};

/// Value and byte encodings for scripts (singleton "Marshalls").
class Marshalls : public Object {
	ORMCLASS(Marshalls, Object);
	static inline Marshalls *singleton = nullptr;

protected:
	static void _bind_methods();

public:
	static Marshalls *get_singleton() { return singleton; }

	/// Base64 of the value's binary encoding (objects as full objects when allowed).
	String variant_to_base64(const Variant &p_value, bool p_full_objects = false);
	/// The value decoded from base64; nil after a report when malformed.
	Variant base64_to_variant(const String &p_text, bool p_allow_objects = false);
	String raw_to_base64(const Vector<uint8_t> &p_bytes);
	Vector<uint8_t> base64_to_raw(const String &p_text);
	String utf8_to_base64(const String &p_text);
	String base64_to_utf8(const String &p_text);

	Marshalls();
	~Marshalls() override;
};

/// A lock scripts can create ("Mutex"); recursive.
class Mutex : public RefCounted {
	ORMCLASS(Mutex, RefCounted);
	::Mutex mutex;

protected:
	static void _bind_methods();

public:
	void lock();
	bool try_lock();
	void unlock();
};

/// A counting semaphore scripts can create ("Semaphore").
class Semaphore : public RefCounted {
	ORMCLASS(Semaphore, RefCounted);
	::Semaphore semaphore;

protected:
	static void _bind_methods();

public:
	void wait();
	bool try_wait();
	void post(int p_count = 1);
};

/// A thread scripts can create ("Thread"): runs one callable and keeps its
/// result until `wait_to_finish`.
class Thread : public RefCounted {
	ORMCLASS(Thread, RefCounted);

public:
	/// Scheduling priority asked for at start (numbers fixed for scripts).
	enum Priority {
		PRIORITY_LOW,
		PRIORITY_NORMAL,
		PRIORITY_HIGH,
	};

protected:
	static void _bind_methods();

private:
	::Thread thread;
	Callable target;
	Variant result;
	std::atomic<bool> running{ false };

	static void _run(void *p_self);

public:
	/// Starts the callable on a new thread. ERR_ALREADY_IN_USE while started,
	/// ERR_INVALID_PARAMETER for an invalid callable.
	Error start(const Callable &p_callable, int p_priority = PRIORITY_NORMAL);
	String get_id() const;
	bool is_started() const;
	/// True while the callable still runs.
	bool is_alive() const;
	/// Joins the thread and hands back (and forgets) the callable's result.
	Variant wait_to_finish();

	~Thread() override;
};

} // namespace CoreBind
