#pragma once

// The class registry: one record per engine class, filled at start-up by
// every class's registration and read from any thread afterwards. Engine
// classes include this header; it declares only what they call, so that
// thousands of translation units stay cheap. The binding templates live in
// class_db_bind.h, the record in class_record.h.

#include "core/object/object.h"

#include <cstdint>

class MethodBind;
class PropertyInfo;
struct MethodInfo;
struct ClassRecord;
class Variant;
template <class T>
class Vector;

/// Static registry of classes, methods, properties, signals and constants.
/// Guarded by one readers–writer lock that is re-entrant per thread: a
/// thread holding the write lock may call anything, a thread holding the
/// read lock may call readers only (asking to write then is fatal).
class ClassDB {
public:
	/// The API group a class belongs to.
	enum APIType : int32_t {
		API_CORE = 0,
		API_EDITOR = 1,
		API_EXTENSION = 2,
		API_EDITOR_EXTENSION = 3,
		API_NONE = 4,
	};

	/// Scope guard of the registry lock. Takes the lock only when the thread
	/// holds nothing yet; nested guards are free.
	class Lock {
	public:
		enum State : int32_t {
			STATE_UNLOCKED = 0,
			STATE_READ = 1,
			STATE_WRITE = 2,
		};
		explicit Lock(State p_state);
		~Lock();
		Lock(const Lock &) = delete;
		Lock &operator=(const Lock &) = delete;

	private:
		/// What this guard took (nothing when the thread already held the lock).
		State taken = STATE_UNLOCKED;
	};

	// Classes -----------------------------------------------------------------

	/// Adds an empty record for `p_class` under `p_inherits` (empty for a
	/// root). Called from each class's one-time initialisation, parent first.
	static void _add_class(const StringName &p_class, const StringName &p_inherits);

	/// Registers T so that it can be created by name (`p_virtual`: abstract
	/// for scripts but still creatable by the engine).
	template <class T>
	static void register_class(bool p_virtual = false) {
		T::initialize_class();
		_register_class(T::get_class_static(), &_create<T>, T::get_class_ptr_static(), p_virtual);
	}
	/// Registers T so that it is created by name through T's own static
	/// `create(bool p_notify_postinitialize)` (for interfaces whose
	/// implementation a module supplies at start-up; `create` may yield null).
	template <class T>
	static void register_custom_instance_class() {
		T::initialize_class();
		_register_class(T::get_class_static(), [](bool p_notify) -> Object * { return T::create(p_notify); }, T::get_class_ptr_static(), false);
	}
	/// Registers T as visible to scripts but not creatable.
	template <class T>
	static void register_abstract_class() {
		T::initialize_class();
		_register_class(T::get_class_static(), nullptr, T::get_class_ptr_static(), false);
	}

	/// A new object of the named class with its post-initialisation notified,
	/// or null after a report. The caller owns it.
	static Object *instantiate(const StringName &p_class);
	/// As `instantiate`; `p_notify_postinitialize` false leaves the
	/// post-initialisation notification to the caller.
	static Object *_instantiate_internal(const StringName &p_class, bool p_notify_postinitialize);

	static bool class_exists(const StringName &p_class);
	static bool can_instantiate(const StringName &p_class);
	static bool is_virtual(const StringName &p_class);
	static bool is_class_exposed(const StringName &p_class);
	/// True when `p_class` is `p_ancestor` or derives from it.
	static bool is_parent_class(const StringName &p_class, const StringName &p_ancestor);
	static StringName get_parent_class(const StringName &p_class);
	static APIType get_api_type(const StringName &p_class);
	/// Every registered class, in registration order.
	static void get_class_list(List<StringName> *p_classes);
	static void set_class_enabled(const StringName &p_class, bool p_enable);
	static bool is_class_enabled(const StringName &p_class);
	/// Creates `p_replacement` wherever `p_old` is asked for and cannot be made.
	static void add_compatibility_class(const StringName &p_old, const StringName &p_replacement);
	// Renamed classes in stored data (used by the import remap loader).
	/// The current name of a class stored under a former name: the
	/// replacement given to `add_compatibility_class` when `p_class` is not
	/// a class of its own any more, else `p_class` unchanged.
	static StringName resolve_renamed_class(const StringName &p_class);
	/// The API stamped on classes added from now on.
	static void set_current_api(APIType p_api);
	static APIType get_current_api();

	// Constants and enumerations -----------------------------------------------

	/// Files a constant of `p_class`, in the enumeration `p_enum` when given
	/// (bare "Name" or dotted "Class.Name"; the bare name is stored).
	static void bind_integer_constant(const StringName &p_class, const StringName &p_enum, const StringName &p_name, int64_t p_value, bool p_is_bitfield = false);
	/// The constant's value along the class chain; `r_success` says whether found.
	static int64_t get_integer_constant(const StringName &p_class, const StringName &p_name, bool *r_success = nullptr);
	static bool has_integer_constant(const StringName &p_class, const StringName &p_name, bool p_no_inheritance = false);
	static void get_integer_constant_list(const StringName &p_class, List<String> *p_constants, bool p_no_inheritance = false);
	/// The enumeration a constant belongs to (empty when none).
	static StringName get_integer_constant_enum(const StringName &p_class, const StringName &p_name, bool p_no_inheritance = false);
	static bool has_enum(const StringName &p_class, const StringName &p_enum, bool p_no_inheritance = false);
	static void get_enum_list(const StringName &p_class, List<StringName> *p_enums, bool p_no_inheritance = false);
	static void get_enum_constants(const StringName &p_class, const StringName &p_enum, List<StringName> *p_constants, bool p_no_inheritance = false);
	static bool is_enum_bitfield(const StringName &p_class, const StringName &p_enum, bool p_no_inheritance = false);

	// Properties ---------------------------------------------------------------

	static void add_property(const StringName &p_class, const PropertyInfo &p_info, const StringName &p_setter, const StringName &p_getter, int p_index = -1);
	static void add_property_group(const StringName &p_class, const String &p_name, const String &p_prefix = String());
	static void add_property_subgroup(const StringName &p_class, const String &p_name, const String &p_prefix = String());
	static void add_property_subgroup(const StringName &p_class, const String &p_name, const String &p_prefix, int p_indent_depth);
	static void add_property_array(const StringName &p_class, const StringName &p_path, const String &p_element_prefix);
	static void store_property_default(const StringName &p_class, const StringName &p_property, const Variant &p_value);
	/// The declared default of a property along the class chain; `r_valid` says whether found.
	static Variant get_property_default(const StringName &p_class, const StringName &p_property, bool *r_valid = nullptr);
	// Default values of properties (class_db_defaults.cpp). The first question
	// about a class instantiates it once and keeps the value of each stored
	// property as the new object had it; later questions read that cache.
	/// The value a new object of `p_class` has for `p_property`: the declared
	/// default (`store_property_default`) when there is one, else the cached
	/// value of a fresh instance. `r_valid` false (and nil) when neither knows
	/// it, e.g. for a class that cannot be instantiated or whose object is a
	/// published engine singleton. Any thread.
	static Variant class_get_property_default_value(const StringName &p_class, const StringName &p_property, bool *r_valid = nullptr);
	/// Empties the cache of every class (shut-down).
	static void cleanup_defaults();
	/// Sets a registered property through its setter. False when no class of
	/// the object's chain declares it; `r_valid` reports the setter call.
	static bool set_property(Object *p_object, const StringName &p_property, const Variant &p_value, bool *r_valid = nullptr);
	/// Reads a registered property, constant or signal of the object's chain.
	static bool get_property(Object *p_object, const StringName &p_property, Variant &r_value);
	/// Appends the registered entries of the class (and its ancestors unless
	/// `p_no_inheritance`), each passed through the validator when given.
	static void get_property_list(const StringName &p_class, List<PropertyInfo> *p_list, bool p_no_inheritance = false, const Object *p_validator = nullptr);
	static bool has_property(const StringName &p_class, const StringName &p_property, bool p_no_inheritance = false);
	static StringName get_property_setter(const StringName &p_class, const StringName &p_property);
	static StringName get_property_getter(const StringName &p_class, const StringName &p_property);
	static int get_property_index(const StringName &p_class, const StringName &p_property, bool *r_valid = nullptr);

	// Signals ------------------------------------------------------------------

	static void add_signal(const StringName &p_class, const MethodInfo &p_signal);
	static bool has_signal(const StringName &p_class, const StringName &p_signal, bool p_no_inheritance = false);
	static bool get_signal(const StringName &p_class, const StringName &p_signal, MethodInfo *r_signal);
	static void get_signal_list(const StringName &p_class, List<MethodInfo> *p_signals, bool p_no_inheritance = false);

	// Methods ------------------------------------------------------------------

	/// Files a typed bind under `p_name` with its trailing defaults. Takes
	/// ownership: on refusal the bind is destroyed. The compatibility form
	/// keeps earlier signatures beside the current one.
	static MethodBind *bind_methodfi(MethodBind *p_bind, bool p_compatibility, const char *p_name, const Variant **p_defaults, int p_default_count);
	/// Files a variable-argument bind (caller holds the write lock).
	static MethodBind *_bind_vararg_method(MethodBind *p_bind, const StringName &p_name, const Vector<Variant> &p_defaults, bool p_compatibility = false);
	/// The bind of a method along the class chain, or null.
	static MethodBind *get_method(const StringName &p_class, const StringName &p_name);
	static bool has_method(const StringName &p_class, const StringName &p_name, bool p_no_inheritance = false);
	/// Earlier-signature binds of a method of the class itself.
	static Vector<MethodBind *> get_method_compatibility_binds(const StringName &p_class, const StringName &p_name);
	static void set_method_flags(const StringName &p_class, const StringName &p_method, int p_flags);
	/// Names of the class's methods (and its ancestors' unless `p_no_inheritance`).
	static void get_method_list(const StringName &p_class, List<StringName> *p_methods, bool p_no_inheritance = false);
	/// Declares a script-overridable method (checked, not stored).
	static void add_virtual_method(const StringName &p_class, const MethodInfo &p_method);
	/// Files the hash of an earlier signature of a virtual method.
	static void add_virtual_compatibility_method(const StringName &p_class, const MethodInfo &p_method);
	/// The earlier-signature hashes of a virtual method, from the nearest class that has any.
	static Vector<uint32_t> get_virtual_method_compatibility_hashes(const StringName &p_class, const StringName &p_method);

	/// Binding helpers, defined in class_db_bind.h (include it where
	/// `_bind_methods` is written).
	template <class M, class... D>
	static MethodBind *bind_method(const char *p_name, M p_method, const D &...p_defaults);
	template <class M, class... D>
	static MethodBind *bind_compatibility_method(const char *p_name, M p_method, const D &...p_defaults);
	template <class M>
	static MethodBind *bind_vararg_method(const char *p_name, M p_method, const MethodInfo &p_info, const Vector<Variant> &p_defaults);
	template <class F, class... D>
	static MethodBind *bind_static_method(const StringName &p_class, const char *p_name, F p_function, const D &...p_defaults);

	// Resource base extensions and native structures ----------------------------
	// (class_db_extras.cpp; both tables are emptied by `cleanup`.)

	/// Maps a resource file extension ("res") to the base class whose
	/// resources it holds; an extension already mapped keeps its first class.
	static void add_resource_base_extension(const StringName &p_extension, const StringName &p_class);
	/// Every mapped extension, in mapping order.
	static void get_resource_base_extensions(List<String> *p_extensions);
	/// The extensions whose base class is `p_class` or one of its ancestors.
	static void get_extensions_for_type(const StringName &p_class, List<String> *p_extensions);
	/// Whether `p_extension` is mapped.
	static bool is_resource_extension(const StringName &p_extension);
	/// The base class of a mapped extension (empty when none).
	static StringName get_resource_base_extension_class(const StringName &p_extension);
	/// Declares a plain structure exchanged with native extensions and script
	/// languages: its member declarations ("float left;float right", each with
	/// an optional "= value") and its size in bytes. A second declaration of
	/// the same name replaces the first.
	static void register_native_struct(const StringName &p_name, const String &p_code, uint64_t p_size);
	/// The declared structures, in declaration order.
	static void get_native_struct_list(List<StringName> *p_names);
	/// The member declarations of a structure (empty when unknown).
	static String get_native_struct_code(const StringName &p_name);
	/// The size of a structure in bytes (0 when unknown).
	static uint64_t get_native_struct_size(const StringName &p_name);

	// Records ------------------------------------------------------------------

	/// The record of a class, or null. Takes no lock: hold a guard.
	static ClassRecord *find_class_info(const StringName &p_class);

	/// Frees every record and bind (shut-down).
	static void cleanup();

private:
	static void _register_class(const StringName &p_class, Object *(*p_creator)(bool), void *p_identity, bool p_virtual);
	/// After a registration with a creator: a resource class records "res"
	/// for `Resource` (a translation "translation" for `Translation`).
	static void _add_resource_base_extension_of(const StringName &p_class);
	/// Empties the extension and structure tables (part of `cleanup`).
	static void _cleanup_extras();

	template <class T>
	static Object *_create(bool p_notify_postinitialize) {
		T *object = ::new ("") T;
		if (p_notify_postinitialize) {
			object->_postinitialize();
		} else {
			object->_postinitialize_without_notification();
		}
		return object;
	}
};

/// Registration shorthands for `_bind_methods`.
#define ADD_PROPERTY(m_property, m_setter, m_getter) ::ClassDB::add_property(get_class_static(), m_property, StringName(m_setter), StringName(m_getter))
#define ADD_PROPERTYI(m_property, m_setter, m_getter, m_index) ::ClassDB::add_property(get_class_static(), m_property, StringName(m_setter), StringName(m_getter), m_index)
#define ADD_GROUP(m_name, m_prefix) ::ClassDB::add_property_group(get_class_static(), m_name, m_prefix)
#define ADD_SUBGROUP(m_name, m_prefix) ::ClassDB::add_property_subgroup(get_class_static(), m_name, m_prefix)
#define ADD_SIGNAL(m_signal) ::ClassDB::add_signal(get_class_static(), m_signal)
#define BIND_CONSTANT(m_constant) ::ClassDB::bind_integer_constant(get_class_static(), StringName(), #m_constant, m_constant)
