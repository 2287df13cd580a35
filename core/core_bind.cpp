#include "core/core_bind.h"

#include "core/config/engine.h"
#include "core/crypto/crypto_core.h"
#include "core/io/marshalls.h"
#include "core/io/resource.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_saver.h"
#include "core/math/geometry_2d.h"
#include "core/math/geometry_3d.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/os/os.h"
#include "core/os/process_diagnostics.h"

namespace CoreBind {

namespace {

template <class T>
Vector<String> list_to_vector(const List<T> &p_list) {
	Vector<String> result;
	for (const T &item : p_list) {
		result.push_back(String(item));
	}
	return result;
}

/// The 6-bit value of a base64 digit, or -1.
int base64_digit(char32_t p_char) {
	if (p_char >= 'A' && p_char <= 'Z') {
		return int(p_char - 'A');
	}
	if (p_char >= 'a' && p_char <= 'z') {
		return int(p_char - 'a') + 26;
	}
	if (p_char >= '0' && p_char <= '9') {
		return int(p_char - '0') + 52;
	}
	if (p_char == '+') {
		return 62;
	}
	if (p_char == '/') {
		return 63;
	}
	return -1;
}

/// Decodes standard base64 ("=" padding optional). Any other character, or a
/// lone trailing digit, makes the whole text invalid: `r_ok` false, empty result.
Vector<uint8_t> decode_base64(const String &p_text, bool &r_ok) {
	Vector<uint8_t> bytes;
	uint32_t accumulator = 0;
	int bits = 0;
	int digits = 0;
	int length = p_text.length();
	while (length > 0 && p_text[length - 1] == '=') {
		length--;
	}
	r_ok = false;
	for (int i = 0; i < length; i++) {
		const int digit = base64_digit(p_text[i]);
		if (digit < 0) {
			return Vector<uint8_t>();
		}
		accumulator = (accumulator << 6) | uint32_t(digit);
		bits += 6;
		digits++;
		if (bits >= 8) {
			bits -= 8;
			bytes.push_back(uint8_t(accumulator >> bits));
		}
	}
	if (digits % 4 == 1) {
		return Vector<uint8_t>();
	}
	r_ok = true;
	return bytes;
}

} // namespace

// Geometry2D -----------------------------------------------------------------

Geometry2D::Geometry2D() {
	singleton = this;
}

Geometry2D::~Geometry2D() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

bool Geometry2D::is_point_in_polygon(const Vector2 &p_point, const Vector<Vector2> &p_polygon) {
	return ::Geometry2D::is_point_in_polygon(p_point, p_polygon);
}

bool Geometry2D::is_polygon_clockwise(const Vector<Vector2> &p_polygon) {
	// Positive signed area is counter-clockwise with y up, so clockwise on screen (y down) is the opposite.
	return ::Geometry2D::polygon_signed_area(p_polygon) > 0;
}

Variant Geometry2D::segment_intersects_segment(const Vector2 &p_from_a, const Vector2 &p_to_a, const Vector2 &p_from_b, const Vector2 &p_to_b) {
	Vector2 crossing;
	if (::Geometry2D::segment_intersects_segment(p_from_a, p_to_a, p_from_b, p_to_b, &crossing)) {
		return crossing;
	}
	return Variant();
}

Vector<int32_t> Geometry2D::triangulate_polygon(const Vector<Vector2> &p_polygon) {
	return ::Geometry2D::triangulate_polygon(p_polygon);
}

Vector<int32_t> Geometry2D::triangulate_delaunay(const Vector<Vector2> &p_points) {
	return ::Geometry2D::delaunay_triangulate(p_points);
}

Vector<Vector2> Geometry2D::convex_hull(const Vector<Vector2> &p_points) {
	return ::Geometry2D::convex_hull(p_points);
}

void Geometry2D::_bind_methods() {
	::ClassDB::bind_method("is_point_in_polygon", &Geometry2D::is_point_in_polygon);
	::ClassDB::bind_method("is_polygon_clockwise", &Geometry2D::is_polygon_clockwise);
	::ClassDB::bind_method("segment_intersects_segment", &Geometry2D::segment_intersects_segment);
	::ClassDB::bind_method("triangulate_polygon", &Geometry2D::triangulate_polygon);
	::ClassDB::bind_method("triangulate_delaunay", &Geometry2D::triangulate_delaunay);
	::ClassDB::bind_method("convex_hull", &Geometry2D::convex_hull);
}

// Geometry3D -----------------------------------------------------------------

Geometry3D::Geometry3D() {
	singleton = this;
}

Geometry3D::~Geometry3D() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

Vector<Vector3> Geometry3D::get_closest_points_between_segments(const Vector3 &p_p0, const Vector3 &p_p1, const Vector3 &p_q0, const Vector3 &p_q1) {
	Vector3 on_p;
	Vector3 on_q;
	::Geometry3D::get_closest_points_between_segments(p_p0, p_p1, p_q0, p_q1, on_p, on_q);
	Vector<Vector3> result;
	result.push_back(on_p);
	result.push_back(on_q);
	return result;
}

void Geometry3D::_bind_methods() {
	::ClassDB::bind_method("get_closest_points_between_segments", &Geometry3D::get_closest_points_between_segments);
}

// ResourceLoader -------------------------------------------------------------

ResourceLoader::ResourceLoader() {
	singleton = this;
}

ResourceLoader::~ResourceLoader() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

Ref<Resource> ResourceLoader::load(const String &p_path, const String &p_type_hint, int p_cache_mode) {
	Error error = OK;
	Ref<Resource> resource = ::ResourceLoader::load(p_path, p_type_hint, ResourceFormatLoader::CacheMode(p_cache_mode), &error);
	ERR_FAIL_COND_V_MSG(error != OK, Ref<Resource>(), "Error loading resource: '" + p_path + "'.");
	return resource;
}

bool ResourceLoader::exists(const String &p_path, const String &p_type_hint) {
	return ::ResourceLoader::exists(p_path, p_type_hint);
}

bool ResourceLoader::has_cached(const String &p_path) {
	return ::ResourceLoader::has_cached(p_path);
}

Ref<Resource> ResourceLoader::get_cached_ref(const String &p_path) {
	return ::ResourceLoader::get_cached_ref(p_path);
}

int64_t ResourceLoader::get_resource_uid(const String &p_path) {
	return ::ResourceLoader::get_resource_uid(p_path);
}

Vector<String> ResourceLoader::get_recognized_extensions_for_type(const String &p_type) {
	List<String> extensions;
	::ResourceLoader::get_recognized_extensions_for_type(p_type, &extensions);
	return list_to_vector(extensions);
}

Vector<String> ResourceLoader::get_dependencies(const String &p_path) {
	List<String> dependencies;
	::ResourceLoader::get_dependencies(p_path, &dependencies);
	return list_to_vector(dependencies);
}

void ResourceLoader::_bind_methods() {
	::ClassDB::bind_method("load", &ResourceLoader::load, String(), int(CACHE_MODE_REUSE));
	::ClassDB::bind_method("exists", &ResourceLoader::exists, String());
	::ClassDB::bind_method("has_cached", &ResourceLoader::has_cached);
	::ClassDB::bind_method("get_cached_ref", &ResourceLoader::get_cached_ref);
	::ClassDB::bind_method("get_resource_uid", &ResourceLoader::get_resource_uid);
	::ClassDB::bind_method("get_recognized_extensions_for_type", &ResourceLoader::get_recognized_extensions_for_type);
	::ClassDB::bind_method("get_dependencies", &ResourceLoader::get_dependencies);
	BIND_CONSTANT(CACHE_MODE_IGNORE);
	BIND_CONSTANT(CACHE_MODE_REUSE);
	BIND_CONSTANT(CACHE_MODE_REPLACE);
	BIND_CONSTANT(CACHE_MODE_IGNORE_DEEP);
	BIND_CONSTANT(CACHE_MODE_REPLACE_DEEP);
}

// ResourceSaver --------------------------------------------------------------

ResourceSaver::ResourceSaver() {
	singleton = this;
}

ResourceSaver::~ResourceSaver() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

Error ResourceSaver::save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags) {
	ERR_FAIL_COND_V_MSG(p_resource.is_null(), ERR_INVALID_PARAMETER, "Can't save empty resource to path '" + p_path + "'.");
	return ::ResourceSaver::save(p_resource, p_path, p_flags);
}

Vector<String> ResourceSaver::get_recognized_extensions(const Ref<Resource> &p_resource) {
	ERR_FAIL_COND_V(p_resource.is_null(), Vector<String>());
	List<String> extensions;
	::ResourceSaver::get_recognized_extensions(p_resource, &extensions);
	return list_to_vector(extensions);
}

void ResourceSaver::_bind_methods() {
	::ClassDB::bind_method("save", &ResourceSaver::save, String(), uint32_t(0));
	::ClassDB::bind_method("get_recognized_extensions", &ResourceSaver::get_recognized_extensions);
}

// OS -------------------------------------------------------------------------

OS::OS() {
	singleton = this;
}

OS::~OS() {
	_release_script_loggers();
	if (singleton == this) {
		singleton = nullptr;
	}
}

String OS::get_name() const {
	return ::OS::get_singleton()->get_name();
}
String OS::get_model_name() const {
	return ::OS::get_singleton()->get_model_name();
}
String OS::get_executable_path() const {
	return ::OS::get_singleton()->get_executable_path();
}
Vector<String> OS::get_cmdline_args() const {
	return ::OS::get_singleton()->get_cmdline_args();
}
Vector<String> OS::get_cmdline_user_args() const {
	return ::OS::get_singleton()->get_cmdline_user_args();
}
String OS::get_locale() const {
	return ::OS::get_singleton()->get_locale();
}
String OS::get_locale_language() const {
	// The language is the locale up to its first separator ("pt_BR" → "pt").
	return ::OS::get_singleton()->get_locale().get_slicec('_', 0).get_slicec('-', 0);
}
int OS::get_processor_count() const {
	return ::OS::get_singleton()->get_processor_count();
}
String OS::get_processor_name() const {
	return ::OS::get_singleton()->get_processor_name();
}
String OS::get_unique_id() const {
	return ::OS::get_singleton()->get_unique_id();
}
bool OS::has_feature(const String &p_feature) const {
	return ::OS::get_singleton()->has_feature(p_feature);
}
bool OS::is_stdout_verbose() const {
	return is_verbose_output();
}
bool OS::is_userfs_persistent() const {
	return ::OS::get_singleton()->is_userfs_persistent();
}
String OS::get_user_data_dir() const {
	return ::OS::get_singleton()->get_user_data_dir();
}
String OS::get_data_dir() const {
	return ::OS::get_singleton()->get_data_path();
}
String OS::get_config_dir() const {
	return ::OS::get_singleton()->get_config_path();
}
String OS::get_cache_dir() const {
	return ::OS::get_singleton()->get_cache_path();
}
String OS::get_temp_dir() const {
	return ::OS::get_singleton()->get_temp_path();
}
uint64_t OS::get_ticks_msec() const {
	return ::OS::get_singleton()->get_ticks_msec();
}
uint64_t OS::get_ticks_usec() const {
	return ::OS::get_singleton()->get_ticks_usec();
}
void OS::delay_usec(int p_usec) const {
	ERR_FAIL_COND_MSG(p_usec < 0, "Can't sleep for a negative time.");
	::OS::get_singleton()->delay_usec(uint32_t(p_usec));
}
void OS::delay_msec(int p_msec) const {
	ERR_FAIL_COND_MSG(p_msec < 0, "Can't sleep for a negative time.");
	::OS::get_singleton()->delay_usec(uint32_t(p_msec) * 1000);
}
bool OS::is_in_low_processor_usage_mode() const {
	return ::OS::get_singleton()->is_in_low_processor_usage_mode();
}
void OS::set_low_processor_usage_mode(bool p_enabled) {
	::OS::get_singleton()->set_low_processor_usage_mode(p_enabled);
}
uint64_t OS::get_static_memory_usage() const {
	return ::OS::get_singleton()->get_static_memory_usage();
}
uint64_t OS::get_static_memory_peak_usage() const {
	return ::OS::get_singleton()->get_static_memory_peak_usage();
}
int OS::get_exit_code() const {
	return ::OS::get_singleton()->get_exit_status();
}
void OS::set_exit_code(int p_code) {
	::OS::get_singleton()->set_exit_status(p_code);
}

void OS::_bind_methods() {
	::ClassDB::bind_method("get_name", &OS::get_name);
	::ClassDB::bind_method("get_model_name", &OS::get_model_name);
	::ClassDB::bind_method("get_executable_path", &OS::get_executable_path);
	::ClassDB::bind_method("get_cmdline_args", &OS::get_cmdline_args);
	::ClassDB::bind_method("get_cmdline_user_args", &OS::get_cmdline_user_args);
	::ClassDB::bind_method("get_locale", &OS::get_locale);
	::ClassDB::bind_method("get_locale_language", &OS::get_locale_language);
	::ClassDB::bind_method("get_processor_count", &OS::get_processor_count);
	::ClassDB::bind_method("get_processor_name", &OS::get_processor_name);
	::ClassDB::bind_method("get_unique_id", &OS::get_unique_id);
	::ClassDB::bind_method("has_feature", &OS::has_feature);
	::ClassDB::bind_method("is_stdout_verbose", &OS::is_stdout_verbose);
	::ClassDB::bind_method("is_userfs_persistent", &OS::is_userfs_persistent);
	::ClassDB::bind_method("get_user_data_dir", &OS::get_user_data_dir);
	::ClassDB::bind_method("get_data_dir", &OS::get_data_dir);
	::ClassDB::bind_method("get_config_dir", &OS::get_config_dir);
	::ClassDB::bind_method("get_cache_dir", &OS::get_cache_dir);
	::ClassDB::bind_method("get_temp_dir", &OS::get_temp_dir);
	::ClassDB::bind_method("get_ticks_msec", &OS::get_ticks_msec);
	::ClassDB::bind_method("get_ticks_usec", &OS::get_ticks_usec);
	::ClassDB::bind_method("delay_usec", &OS::delay_usec);
	::ClassDB::bind_method("delay_msec", &OS::delay_msec);
	::ClassDB::bind_method("is_in_low_processor_usage_mode", &OS::is_in_low_processor_usage_mode);
	::ClassDB::bind_method("set_low_processor_usage_mode", &OS::set_low_processor_usage_mode);
	::ClassDB::bind_method("get_static_memory_usage", &OS::get_static_memory_usage);
	::ClassDB::bind_method("get_static_memory_peak_usage", &OS::get_static_memory_peak_usage);
	::ClassDB::bind_method("get_exit_code", &OS::get_exit_code);
	::ClassDB::bind_method("set_exit_code", &OS::set_exit_code);
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "low_processor_usage_mode"), "set_low_processor_usage_mode", "is_in_low_processor_usage_mode");
	_bind_logger_methods();
}

// Engine ---------------------------------------------------------------------

Engine::Engine() {
	singleton = this;
}

Engine::~Engine() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

void Engine::set_physics_ticks_per_second(int p_ticks) {
	::Engine::get_singleton()->set_physics_ticks_per_second(p_ticks);
}
int Engine::get_physics_ticks_per_second() const {
	return ::Engine::get_singleton()->get_physics_ticks_per_second();
}
void Engine::set_max_physics_steps_per_frame(int p_steps) {
	::Engine::get_singleton()->set_max_physics_steps_per_frame(p_steps);
}
int Engine::get_max_physics_steps_per_frame() const {
	return ::Engine::get_singleton()->get_max_physics_steps_per_frame();
}
void Engine::set_max_fps(int p_fps) {
	::Engine::get_singleton()->set_max_fps(p_fps);
}
int Engine::get_max_fps() const {
	return ::Engine::get_singleton()->get_max_fps();
}
void Engine::set_time_scale(double p_scale) {
	::Engine::get_singleton()->set_time_scale(p_scale);
}
double Engine::get_time_scale() const {
	return ::Engine::get_singleton()->get_time_scale();
}
double Engine::get_frames_per_second() const {
	return ::Engine::get_singleton()->get_frames_per_second();
}
uint64_t Engine::get_frames_drawn() const {
	return ::Engine::get_singleton()->get_frames_drawn();
}
uint64_t Engine::get_process_frames() const {
	return ::Engine::get_singleton()->get_process_frames();
}
uint64_t Engine::get_physics_frames() const {
	return ::Engine::get_singleton()->get_physics_frames();
}
bool Engine::is_editor_hint() const {
	return ::Engine::get_singleton()->is_editor_hint();
}
Dictionary Engine::get_version_info() const {
	return ::Engine::get_singleton()->get_version_info();
}
bool Engine::has_singleton(const StringName &p_name) const {
	return ::Engine::get_singleton()->has_singleton(p_name);
}
Object *Engine::get_singleton_object(const StringName &p_name) const {
	return ::Engine::get_singleton()->get_singleton_object(p_name);
}
Vector<String> Engine::get_singleton_list() const {
	Vector<String> names;
	for (const ::Engine::Singleton &singleton_record : ::Engine::get_singleton()->get_singletons()) {
		names.push_back(singleton_record.name);
	}
	return names;
}

void Engine::_bind_methods() {
	::ClassDB::bind_method("set_physics_ticks_per_second", &Engine::set_physics_ticks_per_second);
	::ClassDB::bind_method("get_physics_ticks_per_second", &Engine::get_physics_ticks_per_second);
	::ClassDB::bind_method("set_max_physics_steps_per_frame", &Engine::set_max_physics_steps_per_frame);
	::ClassDB::bind_method("get_max_physics_steps_per_frame", &Engine::get_max_physics_steps_per_frame);
	::ClassDB::bind_method("set_max_fps", &Engine::set_max_fps);
	::ClassDB::bind_method("get_max_fps", &Engine::get_max_fps);
	::ClassDB::bind_method("set_time_scale", &Engine::set_time_scale);
	::ClassDB::bind_method("get_time_scale", &Engine::get_time_scale);
	::ClassDB::bind_method("get_frames_per_second", &Engine::get_frames_per_second);
	::ClassDB::bind_method("get_frames_drawn", &Engine::get_frames_drawn);
	::ClassDB::bind_method("get_process_frames", &Engine::get_process_frames);
	::ClassDB::bind_method("get_physics_frames", &Engine::get_physics_frames);
	::ClassDB::bind_method("is_editor_hint", &Engine::is_editor_hint);
	::ClassDB::bind_method("get_version_info", &Engine::get_version_info);
	::ClassDB::bind_method("has_singleton", &Engine::has_singleton);
	::ClassDB::bind_method("get_singleton", &Engine::get_singleton_object);
	::ClassDB::bind_method("get_singleton_list", &Engine::get_singleton_list);
	ADD_PROPERTY(PropertyInfo(Variant::INT, "physics_ticks_per_second"), "set_physics_ticks_per_second", "get_physics_ticks_per_second");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "max_physics_steps_per_frame"), "set_max_physics_steps_per_frame", "get_max_physics_steps_per_frame");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "max_fps"), "set_max_fps", "get_max_fps");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "time_scale"), "set_time_scale", "get_time_scale");
}

// ClassDB --------------------------------------------------------------------

ClassDB::ClassDB() {
	singleton = this;
}

ClassDB::~ClassDB() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

Vector<String> ClassDB::get_class_list() const {
	List<StringName> classes;
	::ClassDB::get_class_list(&classes);
	return list_to_vector(classes);
}
bool ClassDB::class_exists(const StringName &p_class) const {
	return ::ClassDB::class_exists(p_class);
}
StringName ClassDB::get_parent_class(const StringName &p_class) const {
	return ::ClassDB::get_parent_class(p_class);
}
bool ClassDB::is_parent_class(const StringName &p_class, const StringName &p_inherits) const {
	return ::ClassDB::is_parent_class(p_class, p_inherits);
}
bool ClassDB::can_instantiate(const StringName &p_class) const {
	return ::ClassDB::can_instantiate(p_class);
}
Variant ClassDB::instantiate(const StringName &p_class) const {
	Object *object = ::ClassDB::instantiate(p_class);
	if (object == nullptr) {
		return Variant();
	}
	// A reference-counted object is handed out held, so that it is freed with its last holder.
	if (RefCounted *counted = Object::cast_to<RefCounted>(object)) {
		const Ref<RefCounted> held(counted);
		return Variant(static_cast<const Object *>(held.ptr()));
	}
	return Variant(object);
}
bool ClassDB::class_has_method(const StringName &p_class, const StringName &p_method, bool p_no_inheritance) const {
	return ::ClassDB::has_method(p_class, p_method, p_no_inheritance);
}
bool ClassDB::class_has_signal(const StringName &p_class, const StringName &p_signal) const {
	return ::ClassDB::has_signal(p_class, p_signal);
}
bool ClassDB::class_has_integer_constant(const StringName &p_class, const StringName &p_name) const {
	return ::ClassDB::has_integer_constant(p_class, p_name);
}
int64_t ClassDB::class_get_integer_constant(const StringName &p_class, const StringName &p_name) const {
	bool found = false;
	const int64_t value = ::ClassDB::get_integer_constant(p_class, p_name, &found);
	ERR_FAIL_COND_V_MSG(!found, 0, "Constant '" + String(p_name) + "' not found in class '" + String(p_class) + "'.");
	return value;
}
bool ClassDB::is_class_enabled(const StringName &p_class) const {
	return ::ClassDB::is_class_enabled(p_class);
}

void ClassDB::_bind_methods() {
	::ClassDB::bind_method("get_class_list", &ClassDB::get_class_list);
	::ClassDB::bind_method("class_exists", &ClassDB::class_exists);
	::ClassDB::bind_method("get_parent_class", &ClassDB::get_parent_class);
	::ClassDB::bind_method("is_parent_class", &ClassDB::is_parent_class);
	::ClassDB::bind_method("can_instantiate", &ClassDB::can_instantiate);
	::ClassDB::bind_method("instantiate", &ClassDB::instantiate);
	::ClassDB::bind_method("class_has_method", &ClassDB::class_has_method, false);
	::ClassDB::bind_method("class_has_signal", &ClassDB::class_has_signal);
	::ClassDB::bind_method("class_has_integer_constant", &ClassDB::class_has_integer_constant);
	::ClassDB::bind_method("class_get_integer_constant", &ClassDB::class_get_integer_constant);
	::ClassDB::bind_method("is_class_enabled", &ClassDB::is_class_enabled);
}

// Marshalls ------------------------------------------------------------------

Marshalls::Marshalls() {
	singleton = this;
}

Marshalls::~Marshalls() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

String Marshalls::variant_to_base64(const Variant &p_value, bool p_full_objects) {
	Vector<uint8_t> bytes;
	const Error error = encode_variant_to(p_value, bytes, p_full_objects);
	ERR_FAIL_COND_V_MSG(error != OK, String(), "Error when trying to encode Variant.");
	return CryptoCore::base64_to_text(bytes.ptr(), bytes.size());
}

Variant Marshalls::base64_to_variant(const String &p_text, bool p_allow_objects) {
	bool ok = false;
	const Vector<uint8_t> bytes = decode_base64(p_text, ok);
	ERR_FAIL_COND_V_MSG(!ok, Variant(), "The text is not valid base64.");
	Variant value;
	const Error error = decode_variant(value, bytes.ptr(), bytes.size(), nullptr, p_allow_objects);
	ERR_FAIL_COND_V_MSG(error != OK, Variant(), "Error when trying to decode Variant.");
	return value;
}

String Marshalls::raw_to_base64(const Vector<uint8_t> &p_bytes) {
	return CryptoCore::base64_to_text(p_bytes.ptr(), p_bytes.size());
}

Vector<uint8_t> Marshalls::base64_to_raw(const String &p_text) {
	bool ok = false;
	Vector<uint8_t> bytes = decode_base64(p_text, ok);
	ERR_FAIL_COND_V_MSG(!ok, Vector<uint8_t>(), "The text is not valid base64.");
	return bytes;
}

String Marshalls::utf8_to_base64(const String &p_text) {
	const CharString utf8 = p_text.utf8();
	return CryptoCore::base64_to_text(reinterpret_cast<const uint8_t *>(utf8.get_data()), utf8.length());
}

String Marshalls::base64_to_utf8(const String &p_text) {
	bool ok = false;
	const Vector<uint8_t> bytes = decode_base64(p_text, ok);
	ERR_FAIL_COND_V_MSG(!ok, String(), "The text is not valid base64.");
	return String::utf8(reinterpret_cast<const char *>(bytes.ptr()), bytes.size());
}

void Marshalls::_bind_methods() {
	::ClassDB::bind_method("variant_to_base64", &Marshalls::variant_to_base64, false);
	::ClassDB::bind_method("base64_to_variant", &Marshalls::base64_to_variant, false);
	::ClassDB::bind_method("raw_to_base64", &Marshalls::raw_to_base64);
	::ClassDB::bind_method("base64_to_raw", &Marshalls::base64_to_raw);
	::ClassDB::bind_method("utf8_to_base64", &Marshalls::utf8_to_base64);
	::ClassDB::bind_method("base64_to_utf8", &Marshalls::base64_to_utf8);
}

// Mutex ----------------------------------------------------------------------

void Mutex::lock() {
	mutex.lock();
}
bool Mutex::try_lock() {
	return mutex.try_lock();
}
void Mutex::unlock() {
	mutex.unlock();
}

void Mutex::_bind_methods() {
	::ClassDB::bind_method("lock", &Mutex::lock);
	::ClassDB::bind_method("try_lock", &Mutex::try_lock);
	::ClassDB::bind_method("unlock", &Mutex::unlock);
}

// Semaphore ------------------------------------------------------------------

void Semaphore::wait() {
	semaphore.wait();
}
bool Semaphore::try_wait() {
	return semaphore.try_wait();
}
void Semaphore::post(int p_count) {
	ERR_FAIL_COND(p_count <= 0);
	semaphore.post(uint32_t(p_count));
}

void Semaphore::_bind_methods() {
	::ClassDB::bind_method("wait", &Semaphore::wait);
	::ClassDB::bind_method("try_wait", &Semaphore::try_wait);
	::ClassDB::bind_method("post", &Semaphore::post, 1);
}

// Thread ---------------------------------------------------------------------

void Thread::_run(void *p_self) {
	Thread *self = static_cast<Thread *>(p_self);
	self->result = self->target.call();
	self->running.store(false, std::memory_order_release);
}

Error Thread::start(const Callable &p_callable, int p_priority) {
	ERR_FAIL_COND_V_MSG(is_started(), ERR_ALREADY_IN_USE, "Thread already started.");
	ERR_FAIL_COND_V(!p_callable.is_valid(), ERR_INVALID_PARAMETER);
	ERR_FAIL_INDEX_V(p_priority, PRIORITY_HIGH + 1, ERR_INVALID_PARAMETER);
	target = p_callable;
	result = Variant();
	running.store(true, std::memory_order_release);
	::Thread::Settings settings;
	settings.priority = ::Thread::Priority(p_priority);
	if (thread.start(&Thread::_run, this, settings) == ::Thread::UNASSIGNED_ID) {
		running.store(false, std::memory_order_release);
		target = Callable();
		return ERR_CANT_CREATE;
	}
	return OK;
}

String Thread::get_id() const {
	return String::num_uint64(thread.get_id());
}

bool Thread::is_started() const {
	return thread.is_started();
}

bool Thread::is_alive() const {
	return running.load(std::memory_order_acquire);
}

Variant Thread::wait_to_finish() {
	ERR_FAIL_COND_V_MSG(!is_started(), Variant(), "Thread must have been started to wait for its completion.");
	thread.wait_to_finish();
	Variant finished = result;
	result = Variant();
	target = Callable();
	return finished;
}

Thread::~Thread() {
	// The running callable still uses this object: wait for it rather than free it under the thread.
	if (thread.is_started()) {
		WARN_PRINT("A Thread object is being destroyed without its completion having been realized. Please call wait_to_finish() on it to ensure correct cleanup.");
		thread.wait_to_finish();
	}
}

void Thread::_bind_methods() {
	::ClassDB::bind_method("start", &Thread::start, int(PRIORITY_NORMAL));
	::ClassDB::bind_method("get_id", &Thread::get_id);
	::ClassDB::bind_method("is_started", &Thread::is_started);
	::ClassDB::bind_method("is_alive", &Thread::is_alive);
	::ClassDB::bind_method("wait_to_finish", &Thread::wait_to_finish);
	BIND_CONSTANT(PRIORITY_LOW);
	BIND_CONSTANT(PRIORITY_NORMAL);
	BIND_CONSTANT(PRIORITY_HIGH);
}

} // namespace CoreBind
