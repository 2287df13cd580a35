#pragma once

// The object-model services that containers and callables need beyond the
// value hooks of object_fwd.h: calling a method by name, class and script
// ancestry, signals and deferred calls. The object model installs real
// functions at start-up (`variant_object_services()` is a plain table of
// function pointers); until it does, every entry answers as if no object
// existed, so containers stay usable on their own.

#include "core/error/error_list.h"
#include "core/object/object_fwd.h"
#include "core/string/string_name.h"

class Variant;
class Callable;
struct CallableCallError;

/// Function table the object model fills once, on the main thread, before
/// any object exists. Every entry may be null: callers then treat the object
/// as unknown (absent, no method, no class, no script).
struct VariantObjectServices {
	/// The live object with this id, or null. Defaults to `ObjectValue::get_instance`.
	Object *(*get_instance)(ObjectID p_id) = nullptr;
	/// Calls `p_method` on the object; the outcome goes to `r_error`.
	Variant (*callp)(Object *p_object, const StringName &p_method, const Variant **p_args, int p_argcount, CallableCallError &r_error) = nullptr;
	/// True when the object (its class or script) has the method.
	bool (*has_method)(const Object *p_object, const StringName &p_method) = nullptr;
	/// The method's argument count; `r_valid` false when unknown.
	int (*get_method_argument_count)(const Object *p_object, const StringName &p_method, bool &r_valid) = nullptr;
	/// The object's class name.
	StringName (*get_class_name)(const Object *p_object) = nullptr;
	/// True when class `p_class` inherits (strictly or not) `p_ancestor`.
	bool (*is_parent_class)(const StringName &p_class, const StringName &p_ancestor) = nullptr;
	/// The script attached to the object, or null.
	Object *(*get_script)(const Object *p_object) = nullptr;
	/// True when the object is a `Script`.
	bool (*is_script)(const Object *p_object) = nullptr;
	/// True when script `p_script` is `p_base` or inherits it.
	bool (*script_inherits)(const Object *p_script, const Object *p_base) = nullptr;
	/// The script's global class name (empty when it has none).
	StringName (*script_global_name)(const Object *p_script) = nullptr;
	/// The resource path of a resource object (empty otherwise).
	String (*resource_path)(const Object *p_object) = nullptr;
	/// Emits a signal of the object.
	Error (*emit_signalp)(Object *p_object, const StringName &p_signal, const Variant **p_args, int p_argcount) = nullptr;
	/// Queues a call of the callable (current thread's queue, else the main one).
	void (*call_deferred)(const Callable &p_callable, const Variant **p_args, int p_argcount) = nullptr;
};

/// The process-wide service table (zero-filled until the object model fills it).
VariantObjectServices &variant_object_services();

/// The live object with this id through the service table (null when gone).
Object *variant_object_lookup(ObjectID p_id);
