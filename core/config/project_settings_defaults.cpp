// The engine's first block of settings, registered by the constructor as one
// table of rows: key, default, flags and display hint. Row order is the
// built-in order (0, 1, 2 …) that listing and saving follow.

#include "core/config/project_settings.h"

#include "core/io/compression.h"
#include "core/math/vector2i.h"

namespace {

enum class Kind : uint8_t {
	STRING,
	DICTIONARY,
	STRING_ARRAY,
	BOOL,
	INT,
	FLOAT,
	VECTOR2I,
	/// The compression service's current value of the row's `index`.
	COMPRESSION,
	/// Only the display hint (`hint_type`); the owner registers the value.
	HINT_ONLY,
	/// The built-in input actions go here.
	INPUT_ACTIONS,
};

enum : uint8_t {
	B = 1, // basic
	I = 2, // internal
	R = 4, // restart if changed
	/// Store a hint even when it is NONE (fixes the displayed type).
	T = 8,
};

enum CompressionValue : int {
	ZSTD_LDM,
	ZSTD_LEVEL,
	ZSTD_WINDOW,
	ZLIB_LEVEL,
	GZIP_LEVEL,
};

struct Row {
	const char *key;
	Kind kind;
	double number; // bool, int, float, compression index
	const char *text; // string default
	uint8_t flags;
	PropertyHint hint;
	const char *hint_string;
	/// Type of the stored hint when it differs from the value's (NIL: the value's).
	Variant::Type hint_type;
};

constexpr PropertyHint NONE = PROPERTY_HINT_NONE;
constexpr PropertyHint RANGE = PROPERTY_HINT_RANGE;
constexpr PropertyHint ENUM = PROPERTY_HINT_ENUM;
constexpr PropertyHint FILE = PROPERTY_HINT_FILE;
constexpr Variant::Type SAME = Variant::NIL;

const Row rows[] = {
	{ "application/config/name", Kind::STRING, 0, "", B, NONE, "", SAME },
	{ "application/config/name_localized", Kind::DICTIONARY, 0, "", B, PROPERTY_HINT_LOCALIZABLE_STRING, "", SAME },
	{ "application/config/description", Kind::STRING, 0, "", B, PROPERTY_HINT_MULTILINE_TEXT, "", SAME },
	{ "application/config/version", Kind::STRING, 0, "", B, NONE, "", SAME },
	{ "application/config/tags", Kind::STRING_ARRAY, 0, "", I | T, NONE, "", Variant::STRING },
	{ "application/run/main_scene", Kind::STRING, 0, "", B, FILE, "*.qxscn,*.scn,*.res", SAME },
	{ "application/run/disable_stdout", Kind::BOOL, 0, "", 0, NONE, "", SAME },
	{ "application/run/disable_stderr", Kind::BOOL, 0, "", 0, NONE, "", SAME },
	{ "application/run/print_header", Kind::BOOL, 1, "", 0, NONE, "", SAME },
	{ "application/run/enable_alt_space_menu", Kind::BOOL, 0, "", 0, NONE, "", SAME },
	{ "application/config/use_hidden_project_data_directory", Kind::BOOL, 1, "", R, NONE, "", SAME },
	{ "application/config/use_custom_user_dir", Kind::BOOL, 0, "", 0, NONE, "", SAME },
	{ "application/config/custom_user_dir_name", Kind::STRING, 0, "", 0, NONE, "", SAME },
	{ "application/config/project_settings_override", Kind::STRING, 0, "", 0, NONE, "", SAME },
	{ "application/run/main_loop_type", Kind::STRING, 0, "SceneTree", 0, NONE, "", SAME },
	{ "application/config/auto_accept_quit", Kind::BOOL, 1, "", 0, NONE, "", SAME },
	{ "application/config/quit_on_go_back", Kind::BOOL, 1, "", 0, NONE, "", SAME },
	{ "accessibility/general/accessibility_support", Kind::INT, 0, "", B, ENUM, "Auto (When Screen Reader is Running),Always Active,Disabled", SAME },
	{ "accessibility/general/updates_per_second", Kind::INT, 60, "", B, RANGE, "1,100,1", SAME },
	{ "display/window/size/viewport_width", Kind::INT, 1152, "", B, RANGE, "1,7680,1,or_greater", SAME },
	{ "display/window/size/viewport_height", Kind::INT, 648, "", B, RANGE, "1,4320,1,or_greater", SAME },
	{ "display/window/size/mode", Kind::INT, 0, "", B, ENUM, "Windowed,Minimized,Maximized,Fullscreen,Exclusive Fullscreen", SAME },
	{ "display/window/size/initial_position_type", Kind::INT, 1, "", B, ENUM,
			"Absolute:0,Center of Primary Screen:1,Center of Other Screen:3,Center of Screen With Mouse Pointer:4,Center of Screen With Keyboard Focus:5", SAME },
	{ "display/window/size/initial_position", Kind::VECTOR2I, 0, "", B | T, NONE, "", SAME },
	{ "display/window/size/initial_screen", Kind::INT, 0, "", B, RANGE, "0,64,1,or_greater", SAME },
	{ "display/window/size/resizable", Kind::BOOL, 1, "", B, NONE, "", SAME },
	{ "display/window/size/borderless", Kind::BOOL, 0, "", B, NONE, "", SAME },
	{ "display/window/size/always_on_top", Kind::BOOL, 0, "", 0, NONE, "", SAME },
	{ "display/window/size/transparent", Kind::BOOL, 0, "", 0, NONE, "", SAME },
	{ "display/window/size/extend_to_title", Kind::BOOL, 0, "", 0, NONE, "", SAME },
	{ "display/window/size/no_focus", Kind::BOOL, 0, "", 0, NONE, "", SAME },
	{ "display/window/size/sharp_corners", Kind::BOOL, 0, "", 0, NONE, "", SAME },
	{ "display/window/size/minimize_disabled", Kind::BOOL, 0, "", 0, NONE, "", SAME },
	{ "display/window/size/maximize_disabled", Kind::BOOL, 0, "", 0, NONE, "", SAME },
	{ "display/window/size/window_width_override", Kind::INT, 0, "", 0, RANGE, "0,7680,1,or_greater", SAME },
	{ "display/window/size/window_height_override", Kind::INT, 0, "", 0, RANGE, "0,4320,1,or_greater", SAME },
	{ "display/window/energy_saving/keep_screen_on", Kind::BOOL, 1, "", 0, NONE, "", SAME },
	{ "animation/warnings/check_invalid_track_paths", Kind::BOOL, 1, "", 0, NONE, "", SAME },
	{ "animation/warnings/check_angle_interpolation_type_conflicting", Kind::BOOL, 1, "", 0, NONE, "", SAME },
	{ "audio/buses/default_bus_layout", Kind::STRING, 0, "res://default_bus_layout.qxres", B, FILE, "*.qxres", SAME },
	{ "audio/general/default_playback_type", Kind::INT, 0, "", 0, ENUM, "Stream,Sample", SAME },
	{ "audio/general/default_playback_type.web", Kind::INT, 1, "", 0, ENUM, "Stream,Sample", SAME },
	{ "audio/general/text_to_speech", Kind::BOOL, 0, "", R, NONE, "", SAME },
	{ "audio/general/2d_panning_strength", Kind::FLOAT, 0.5, "", R, RANGE, "0,2,0.01", SAME },
	{ "audio/general/3d_panning_strength", Kind::FLOAT, 0.5, "", R, RANGE, "0,2,0.01", SAME },
	{ "audio/general/ios/session_category", Kind::INT, 0, "", 0, ENUM, "Ambient,Multi Route,Play and Record,Playback,Record,Solo Ambient", SAME },
	{ "audio/general/ios/mix_with_others", Kind::BOOL, 0, "", 0, NONE, "", SAME },
	{ "input/", Kind::INPUT_ACTIONS, 0, "", 0, NONE, "", SAME },
	{ "display/window/handheld/orientation", Kind::HINT_ONLY, 0, "", 0, ENUM,
			"Landscape,Portrait,Reverse Landscape,Reverse Portrait,Sensor Landscape,Sensor Portrait,Sensor", Variant::INT },
	{ "display/window/subwindows/embed_subwindows", Kind::BOOL, 1, "", 0, NONE, "", SAME },
	{ "display/window/vsync/vsync_mode", Kind::HINT_ONLY, 0, "", 0, ENUM, "Disabled,Enabled,Adaptive,Mailbox", Variant::INT },
	{ "display/window/frame_pacing/android/enable_frame_pacing", Kind::BOOL, 1, "", 0, NONE, "", SAME },
	{ "display/window/frame_pacing/android/swappy_mode", Kind::INT, 2, "", 0, ENUM, "pipeline_forced_on,auto_fps_pipeline_forced_on,auto_fps_auto_pipeline", SAME },
	{ "rendering/driver/threads/thread_model", Kind::HINT_ONLY, 0, "", 0, ENUM, "Unsafe (deprecated),Safe,Separate", Variant::INT },
	{ "physics/2d/run_on_separate_thread", Kind::BOOL, 0, "", 0, NONE, "", SAME },
	{ "physics/3d/run_on_separate_thread", Kind::BOOL, 0, "", 0, NONE, "", SAME },
	{ "display/window/stretch/mode", Kind::STRING, 0, "disabled", B, ENUM, "disabled,canvas_items,viewport", SAME },
	{ "display/window/stretch/aspect", Kind::STRING, 0, "keep", B, ENUM, "ignore,keep,keep_width,keep_height,expand", SAME },
	{ "display/window/stretch/scale", Kind::FLOAT, 1.0, "", B, RANGE, "0.5,8.0,0.01", SAME },
	{ "display/window/stretch/scale_mode", Kind::STRING, 0, "fractional", B, ENUM, "fractional,integer", SAME },
	{ "debug/settings/profiler/max_functions", Kind::INT, 16384, "", 0, RANGE, "128,65535,1", SAME },
	{ "debug/settings/profiler/max_timestamp_query_elements", Kind::INT, 256, "", R, RANGE, "256,65535,1", SAME },
	{ "compression/formats/zstd/long_distance_matching", Kind::COMPRESSION, ZSTD_LDM, "", T, NONE, "", Variant::BOOL },
	{ "compression/formats/zstd/compression_level", Kind::COMPRESSION, ZSTD_LEVEL, "", 0, RANGE, "1,22,1", Variant::INT },
	{ "compression/formats/zstd/window_log_size", Kind::COMPRESSION, ZSTD_WINDOW, "", 0, RANGE, "10,30,1", Variant::INT },
	{ "compression/formats/zlib/compression_level", Kind::COMPRESSION, ZLIB_LEVEL, "", 0, RANGE, "-1,9,1", Variant::INT },
	{ "compression/formats/gzip/compression_level", Kind::COMPRESSION, GZIP_LEVEL, "", 0, RANGE, "-1,9,1", Variant::INT },
	{ "debug/settings/crash_handler/message", Kind::STRING, 0, "Please include this when reporting the bug to the project developer.", 0, NONE, "", SAME },
	{ "debug/settings/crash_handler/message.editor", Kind::STRING, 0, "Please include this when reporting the bug on: https://ormel.invalid/issues", 0, NONE, "", SAME },
	{ "rendering/occlusion_culling/bvh_build_quality", Kind::INT, 2, "", R, ENUM, "Low,Medium,High", SAME },
	{ "rendering/occlusion_culling/jitter_projection", Kind::BOOL, 1, "", R, NONE, "", SAME },
	{ "internationalization/rendering/force_right_to_left_layout_direction", Kind::BOOL, 0, "", R, NONE, "", SAME },
	{ "internationalization/rendering/root_node_layout_direction", Kind::INT, 0, "", B, ENUM,
			"Based on Application Locale,Left-to-Right,Right-to-Left,Based on System Locale", SAME },
	{ "internationalization/rendering/root_node_auto_translate", Kind::BOOL, 1, "", B, NONE, "", SAME },
	{ "gui/timers/incremental_search_max_interval_msec", Kind::INT, 2000, "", 0, RANGE, "0,10000,1,or_greater", SAME },
	{ "gui/timers/tooltip_delay_sec", Kind::FLOAT, 0.5, "", 0, RANGE, "0,5,0.01,or_greater", SAME },
	{ "gui/common/snap_controls_to_pixels", Kind::BOOL, 1, "", B, NONE, "", SAME },
	{ "gui/fonts/dynamic_fonts/use_oversampling", Kind::BOOL, 1, "", B, NONE, "", SAME },
	{ "rendering/rendering_device/vsync/frame_queue_size", Kind::INT, 2, "", R, RANGE, "2,3,1", SAME },
	{ "rendering/rendering_device/vsync/swapchain_image_count", Kind::INT, 3, "", R, RANGE, "2,4,1", SAME },
	{ "rendering/rendering_device/staging_buffer/block_size_kb", Kind::INT, 256, "", 0, RANGE, "4,2048,1,or_greater", SAME },
	{ "rendering/rendering_device/staging_buffer/max_size_mb", Kind::INT, 128, "", 0, RANGE, "1,1024,1,or_greater", SAME },
	{ "rendering/rendering_device/staging_buffer/texture_upload_region_size_px", Kind::INT, 64, "", 0, RANGE, "1,256,1,or_greater", SAME },
	{ "rendering/rendering_device/staging_buffer/texture_download_region_size_px", Kind::INT, 64, "", 0, RANGE, "1,256,1,or_greater", SAME },
	{ "rendering/rendering_device/pipeline_cache/enable", Kind::BOOL, 1, "", R | T, NONE, "", SAME },
	{ "rendering/rendering_device/pipeline_cache/save_chunk_size_mb", Kind::FLOAT, 3.0, "", 0, RANGE, "0.000001,64.0,0.001,or_greater", SAME },
	{ "rendering/rendering_device/vulkan/max_descriptors_per_pool", Kind::INT, 64, "", 0, RANGE, "1,256,1,or_greater", SAME },
	{ "rendering/rendering_device/d3d12/max_resource_descriptors_per_frame", Kind::INT, 16384, "", R, RANGE, "512,262144", SAME },
	{ "rendering/rendering_device/d3d12/max_sampler_descriptors_per_frame", Kind::INT, 1024, "", R, RANGE, "256,2048", SAME },
	{ "rendering/rendering_device/d3d12/max_misc_descriptors_per_frame", Kind::INT, 512, "", R, RANGE, "32,4096", SAME },
	{ "rendering/rendering_device/d3d12/agility_sdk_version", Kind::INT, 613, "", R, RANGE, "0,10000,1,or_greater,hide_slider", SAME },
	{ "rendering/textures/canvas_textures/default_texture_filter", Kind::INT, 1, "", B, ENUM, "Nearest,Linear,Linear Mipmap,Nearest Mipmap", SAME },
	{ "rendering/textures/canvas_textures/default_texture_repeat", Kind::INT, 0, "", B, ENUM, "Disable,Enable,Mirror", SAME },
	{ "collada/use_ambient", Kind::BOOL, 0, "", 0, NONE, "", SAME },
	{ "input_devices/pointing/android/enable_long_press_as_right_click", Kind::BOOL, 0, "", B, NONE, "", SAME },
	{ "input_devices/pointing/android/enable_pan_and_scale_gestures", Kind::BOOL, 0, "", B, NONE, "", SAME },
	{ "input_devices/pointing/android/rotary_input_scroll_axis", Kind::INT, 1, "", B, ENUM, "Horizontal,Vertical", SAME },
	{ "input_devices/pointing/android/override_volume_buttons", Kind::BOOL, 0, "", 0, NONE, "", SAME },
	{ "input_devices/pointing/android/disable_scroll_deadzone", Kind::BOOL, 0, "", B, NONE, "", SAME },
	{ "application/config/features", Kind::STRING_ARRAY, 0, "", I, NONE, "", SAME },
	{ "internationalization/locale/translation_remaps", Kind::STRING_ARRAY, 0, "", I, NONE, "", SAME },
	{ "internationalization/locale/translations", Kind::STRING_ARRAY, 0, "", I, NONE, "", SAME },
	{ "internationalization/locale/translations_pot_files", Kind::STRING_ARRAY, 0, "", I, NONE, "", SAME },
	{ "internationalization/locale/translation_add_builtin_strings_to_pot", Kind::BOOL, 0, "", I, NONE, "", SAME },
	{ "navigation/world/map_use_async_iterations", Kind::BOOL, 1, "", 0, NONE, "", SAME },
	{ "navigation/world/region_use_async_iterations", Kind::BOOL, 1, "", 0, NONE, "", SAME },
	{ "navigation/avoidance/thread_model/avoidance_use_multiple_threads", Kind::BOOL, 1, "", 0, NONE, "", SAME },
	{ "navigation/avoidance/thread_model/avoidance_use_high_priority_threads", Kind::BOOL, 1, "", 0, NONE, "", SAME },
	{ "navigation/pathfinding/max_threads", Kind::INT, 4, "", 0, NONE, "", SAME },
	{ "navigation/baking/use_crash_prevention_checks", Kind::BOOL, 1, "", 0, NONE, "", SAME },
	{ "navigation/baking/thread_model/baking_use_multiple_threads", Kind::BOOL, 1, "", 0, NONE, "", SAME },
	{ "navigation/baking/thread_model/baking_use_high_priority_threads", Kind::BOOL, 1, "", 0, NONE, "", SAME },
	{ "navigation/2d/warnings/navmesh_edge_merge_errors", Kind::BOOL, 1, "", 0, NONE, "", SAME },
	{ "navigation/2d/warnings/navmesh_cell_size_mismatch", Kind::BOOL, 1, "", 0, NONE, "", SAME },
	{ "navigation/3d/warnings/navmesh_edge_merge_errors", Kind::BOOL, 1, "", 0, NONE, "", SAME },
	{ "navigation/3d/warnings/navmesh_cell_size_mismatch", Kind::BOOL, 1, "", 0, NONE, "", SAME },
};

Variant compression_value(int p_index) {
	switch (p_index) {
		case ZSTD_LDM:
			return Compression::zstd_long_distance_matching;
		case ZSTD_LEVEL:
			return Compression::zstd_level;
		case ZSTD_WINDOW:
			return Compression::zstd_window_log_size;
		case ZLIB_LEVEL:
			return Compression::zlib_level;
		default:
			return Compression::gzip_level;
	}
}

Variant row_default(const Row &p_row) {
	switch (p_row.kind) {
		case Kind::STRING:
			return String::utf8(p_row.text);
		case Kind::DICTIONARY:
			return Dictionary();
		case Kind::STRING_ARRAY:
			return Vector<String>();
		case Kind::BOOL:
			return p_row.number != 0;
		case Kind::INT:
			return int64_t(p_row.number);
		case Kind::FLOAT:
			return p_row.number;
		case Kind::VECTOR2I:
			return Vector2i();
		case Kind::COMPRESSION:
			return compression_value(int(p_row.number));
		default:
			return Variant();
	}
}

/// Hooks of the input map; null until it exists, then no actions are registered.
ProjectSettingsInputActions input_actions_source = nullptr;

} // namespace

void set_project_settings_input_actions_source(ProjectSettingsInputActions p_source) {
	input_actions_source = p_source;
}

void ProjectSettings::_register_builtin_settings() {
	for (const Row &row : rows) {
		const String key = row.key;
		if (row.kind == Kind::INPUT_ACTIONS) {
			if (input_actions_source == nullptr) {
				continue;
			}
			for (const KeyValue<String, Array> &action : input_actions_source()) {
				Dictionary value;
				value["deadzone"] = 0.5;
				value["events"] = action.value;
				const String action_key = "input/" + action.key;
				define_project_setting(action_key, value);
				input_setting_names.push_back(action_key);
			}
			continue;
		}
		const Variant::Type hint_type = row.hint_type != SAME ? row.hint_type : row_default(row).get_type();
		const PropertyInfo info(hint_type, key, row.hint, String::utf8(row.hint_string), PROPERTY_USAGE_DEFAULT);
		if (row.kind == Kind::HINT_ONLY) {
			custom_property_info[key] = info;
			continue;
		}
		define_project_setting(key, row_default(row), (row.flags & R) != 0, false, (row.flags & B) != 0, (row.flags & I) != 0);
		if (row.hint != NONE || (row.flags & T) != 0) {
			set_custom_property_info(info);
		}
	}
}
