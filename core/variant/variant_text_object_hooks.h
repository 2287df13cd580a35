#pragma once

// What the text value reader and writer need from the object model and the
// resource system, as a table of function pointers those subsystems fill at
// start-up. Every entry may be null; the reader and writer then behave as if
// no class, no resource and no unique id existed. Creating objects and
// loading resources is further gated per call by the caller's
// `allow_objects` switch, which is off by default (text from scripts or the
// network must not build objects).

#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

class Object;
class Variant;

/// Object-model and resource services of the text value notation. Filled
/// once on the main thread before any parse; read-only afterwards.
struct VariantTextObjectHooks {
	// Reader side.

	/// True when the class database knows a class of that name.
	bool (*class_exists)(const StringName &p_class) = nullptr;
	/// A new instance of the class as an object value (a reference-counted
	/// object held by the value's counted reference), or `NIL` when the class
	/// is unknown or cannot be instantiated.
	Variant (*instantiate)(const StringName &p_class) = nullptr;
	/// Sets a property on an object made by `instantiate` (`Object::set`;
	/// whether the object accepts it is not checked).
	void (*set_property)(Variant &r_object, const StringName &p_property, const Variant &p_value) = nullptr;
	/// Frees an object made by `instantiate` that a failed parse abandons
	/// and that is not reference-counted. May be null (the object leaks).
	void (*discard)(Variant &r_object) = nullptr;
	/// The path registered for a "uid://" text; empty when the text is not a
	/// valid, registered id.
	String (*uid_text_to_path)(const String &p_uid_text) = nullptr;
	/// Loads the resource at the path (empty type hint, cache reused) as an
	/// object value; `NIL` when nothing loads.
	Variant (*load_resource)(const String &p_path) = nullptr;
	/// When `p_value` holds a valid script, its instance base type goes to
	/// `r_base_type` and the answer is true.
	bool (*script_base_type)(const Variant &p_value, StringName &r_base_type) = nullptr;

	// Writer side.

	/// True when the object is a `Resource`.
	bool (*is_resource)(const Object *p_object) = nullptr;
	/// The resource's path (empty when it has none).
	String (*resource_path)(const Object *p_object) = nullptr;
	/// The object's class name.
	StringName (*get_class_name)(const Object *p_object) = nullptr;
	/// Names of the properties whose usage has the storage or the script
	/// variable flag, in property-list order.
	void (*get_stored_property_names)(const Object *p_object, Vector<StringName> &r_names) = nullptr;
	/// `Object::get` of a property.
	Variant (*get_property)(const Object *p_object, const StringName &p_property) = nullptr;
	/// The "uid://" text that a registered resource format loader knows for
	/// the resolved path; empty when none does.
	String (*uid_text_for_path)(const String &p_resolved_path) = nullptr;
	/// `ProjectSettings::localize_path`: an absolute path made "res://"
	/// relative when it lies inside the project. Null leaves it unchanged.
	String (*localize_path)(const String &p_path) = nullptr;
};

/// The process-wide table (all null until the object model and resource
/// system fill it).
VariantTextObjectHooks &variant_text_object_hooks();
