#pragma once

// `Engine`: frame-timing settings, the measured frame rate, the registry of
// named singletons that scripts reach by name, and facts about the engine.

#include "core/object/object.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/typed_array.h"

/// One instance from early start-up to shut-down (`get_singleton`). The
/// singleton registry is filled on the main thread during start-up and read
/// afterwards; it takes no lock. The setters are plain stores.
class Engine {
public:
	/// A named global object (a server or core object) published to scripts.
	struct Singleton {
		StringName name;
		/// Not owned.
		Object *ptr = nullptr;
		StringName class_name;
		/// Added by a script or extension rather than the engine.
		bool user_created = false;
		/// Only exists in the editor.
		bool editor_only = false;

		Singleton(const StringName &p_name = StringName(), Object *p_ptr = nullptr, const StringName &p_class_name = StringName()) :
				name(p_name), ptr(p_ptr), class_name(p_class_name) {}
	};

private:
	static Engine *singleton;

	int ips = 60;
	double fps = 1.0;
	int max_fps = 0;
	int audio_output_latency = 0;
	int max_physics_steps_per_frame = 8;
	uint64_t frames_drawn = 0;
	uint64_t process_frames = 0;
	uint64_t physics_frames = 0;
	double time_scale = 1.0;
	double physics_jitter_fix = 0.5;
	List<Singleton> singletons;
	HashMap<StringName, Object *> singleton_ptrs;
	bool print_header = true;
	bool editor_hint = false;
	String write_movie_path;
	String shader_cache_path;

public:
	/// The instance, or null outside its lifetime.
	static Engine *get_singleton() { return singleton; }

	Engine();
	virtual ~Engine();

	/// Physics ticks per second; values ≤ 0 are reported and ignored.
	virtual void set_physics_ticks_per_second(int p_ips);
	virtual int get_physics_ticks_per_second() const { return ips; }
	/// Physics steps one frame may run; values ≤ 0 are reported and ignored.
	virtual void set_max_physics_steps_per_frame(int p_max_physics_steps);
	virtual int get_max_physics_steps_per_frame() const { return max_physics_steps_per_frame; }
	/// Frame-rate cap (0: none); negative values store 0.
	virtual void set_max_fps(int p_fps);
	virtual int get_max_fps() const { return max_fps; }
	/// Audio output latency in milliseconds, at least 1.
	virtual void set_audio_latency(int p_msec);
	virtual int get_audio_latency() const { return audio_output_latency; }
	/// The measured frame rate (written by the main loop).
	virtual double get_frames_per_second() const { return fps; }
	void set_frames_per_second(double p_fps) { fps = p_fps; }

	uint64_t get_frames_drawn() const { return frames_drawn; }
	uint64_t get_process_frames() const { return process_frames; }
	uint64_t get_physics_frames() const { return physics_frames; }
	/// Counters the main loop advances.
	void increment_frames_drawn() { frames_drawn++; }
	void increment_process_frames() { process_frames++; }
	void increment_physics_frames() { physics_frames++; }
	void set_time_scale(double p_scale) { time_scale = p_scale; }
	double get_time_scale() const { return time_scale; }
	void set_physics_jitter_fix(double p_threshold) { physics_jitter_fix = p_threshold < 0 ? 0 : p_threshold; }
	double get_physics_jitter_fix() const { return physics_jitter_fix; }
	void set_editor_hint(bool p_enabled) { editor_hint = p_enabled; }
	bool is_editor_hint() const { return editor_hint; }

	// Singleton registry -------------------------------------------------

	/// Registers a singleton; a name already registered is reported and kept.
	void add_singleton(const Singleton &p_singleton);
	/// The registered object, or null after a report.
	Object *get_singleton_object(const StringName &p_name) const;
	bool has_singleton(const StringName &p_name) const;
	/// Removes a singleton (reported when unknown).
	void remove_singleton(const StringName &p_name);
	/// The singletons in registration order.
	const List<Singleton> &get_singletons() const { return singletons; }

	// Start-up header and movie output ---------------------------------

	/// Whether the start-up header is printed ("--no-header" clears it).
	void set_print_header(bool p_enabled) { print_header = p_enabled; }
	bool is_printing_header() const { return print_header; }
	/// Prints `p_string` as a line when the header flag is set.
	void print_header_line(const String &p_string) const;
	/// Prints `p_string` as one rich line when the header flag is set.
	void print_rich_header(const String &p_string) const;
	void set_write_movie_path(const String &p_path) { write_movie_path = p_path; }
	String get_write_movie_path() const { return write_movie_path; }
	void set_shader_cache_path(const String &p_path) { shader_cache_path = p_path; }
	String get_shader_cache_path() const { return shader_cache_path; }

	// Engine information (engine_info.cpp) ------------------------------

	/// "major", "minor", "patch", "hex", "status", "build", "hash", "timestamp", "string".
	Dictionary get_version_info() const;
	/// The eight donor lists, each an array of names.
	Dictionary get_donor_info() const;
	/// One dictionary per component: "name" and "parts" ("files", "copyright", "license").
	TypedArray<Dictionary> get_copyright_info() const;
	/// The licence texts by identifier.
	Dictionary get_license_info() const;
};
