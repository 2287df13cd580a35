// `Engine`: timing settings and the singleton registry.

#include "core/config/engine.h"

#include "core/error/error_macros.h"
#include "core/string/print_string.h"
#include "core/string/vformat.h"

Engine *Engine::singleton = nullptr;

Engine::Engine() {
	singleton = this;
}

Engine::~Engine() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

void Engine::set_physics_ticks_per_second(int p_ips) {
	ERR_FAIL_COND_MSG(p_ips <= 0, "Engine iterations per second must be greater than 0.");
	ips = p_ips;
}

void Engine::set_max_physics_steps_per_frame(int p_max_physics_steps) {
	ERR_FAIL_COND_MSG(p_max_physics_steps <= 0, "Maximum number of physics steps per frame must be greater than 0.");
	max_physics_steps_per_frame = p_max_physics_steps;
}

void Engine::set_max_fps(int p_fps) {
	max_fps = p_fps > 0 ? p_fps : 0;
	// The rendering device's per-swap-chain frame-rate hook is called by the
	// rendering server once it exists; the Vulkan driver's hook does nothing.
}

void Engine::set_audio_latency(int p_msec) {
	audio_output_latency = p_msec < 1 ? 1 : p_msec;
}

void Engine::add_singleton(const Singleton &p_singleton) {
	ERR_FAIL_COND_MSG(singleton_ptrs.has(p_singleton.name),
			vformat("Can't register singleton '%s' because it already exists.", String(p_singleton.name)));
	singletons.push_back(p_singleton);
	singleton_ptrs[p_singleton.name] = p_singleton.ptr;
}

Object *Engine::get_singleton_object(const StringName &p_name) const {
	Object *const *E = singleton_ptrs.getptr(p_name);
	ERR_FAIL_COND_V_MSG(!E, nullptr, vformat("Failed to retrieve non-existent singleton '%s'.", String(p_name)));
	return *E;
}

bool Engine::has_singleton(const StringName &p_name) const {
	return singleton_ptrs.has(p_name);
}

void Engine::remove_singleton(const StringName &p_name) {
	ERR_FAIL_COND_MSG(!singleton_ptrs.has(p_name), vformat("Attempted to remove non-existent singleton '%s'.", String(p_name)));
	for (List<Singleton>::Element *E = singletons.front(); E != nullptr; E = E->next()) {
		if (E->get().name == p_name) {
			singletons.erase(E);
			break;
		}
	}
	singleton_ptrs.erase(p_name);
}

void Engine::print_header_line(const String &p_string) const {
	if (print_header) {
		print_line(p_string);
	}
}

void Engine::print_rich_header(const String &p_string) const {
	if (print_header) {
		print_line_rich(p_string);
	}
}
