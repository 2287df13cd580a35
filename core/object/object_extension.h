#pragma once

// The little the object model needs of the native extension interface: the
// extension class record an object may point at, and the callback shapes of
// per-language instance bindings. The extension interface owns the full
// record and fills it; the core only reads these members.

#include "core/string/string_name.h"
#include "core/string/ustring.h"

#include <cstdint>

class Object;

/// Creates a language's wrapper for an object (token, object) → binding.
typedef void *(*InstanceBindingCreateCallback)(void *p_token, void *p_instance);
/// Frees a wrapper when its object dies (token, object, binding).
typedef void (*InstanceBindingFreeCallback)(void *p_token, void *p_instance, void *p_binding);
/// Told when a counted object gains its second holder (true) or falls back to
/// one (false); answering false on a decrement vetoes the deletion.
typedef bool (*InstanceBindingReferenceCallback)(void *p_token, void *p_binding, bool p_reference);

/// The three callbacks a language hands over with a binding.
struct InstanceBindingCallbacks {
	InstanceBindingCreateCallback create_callback = nullptr;
	InstanceBindingFreeCallback free_callback = nullptr;
	InstanceBindingReferenceCallback reference_callback = nullptr;
};

/// An extension's implementation of a virtual method: (instance data,
/// argument pointers, result pointer).
typedef void (*ExtensionVirtualCall)(void *p_instance, const void *const *p_args, void *r_ret);

/// A property description as an extension library lists it: the strings stay
/// owned by the library until the array is handed back.
struct ExtensionPropertyRecord {
	/// A `Variant::Type`.
	uint32_t type = 0;
	const StringName *name = nullptr;
	const StringName *class_name = nullptr;
	/// A `PropertyHint`.
	uint32_t hint = 0;
	const String *hint_string = nullptr;
	/// `PropertyUsageFlags`.
	uint32_t usage = 0;
};

/// The record of a class implemented by a native extension library. Owned by
/// the extension interface; objects and class records only point at it.
struct ObjectExtension {
	/// The extension class's name and the record of its extension parent (null
	/// when the parent is an engine class).
	StringName class_name;
	ObjectExtension *parent = nullptr;
	/// Handed back to the library on every class-level call.
	void *class_userdata = nullptr;
	/// Set for classes registered unexposed through the registration entries
	/// that waived the exposure test; such classes can still be created.
	bool exposure_check_waived = false;

	/// Creation (class data, post-initialise flag) and its older form.
	Object *(*create_instance2)(void *p_class_userdata, bool p_notify_postinitialize) = nullptr;
	Object *(*create_instance)(void *p_class_userdata) = nullptr;
	/// Frees the library's instance data of a dying object.
	void (*free_instance)(void *p_class_userdata, void *p_instance) = nullptr;
	/// Notification (newer form with the reversed flag, older form without).
	void (*notification2)(void *p_instance, int32_t p_what, bool p_reversed) = nullptr;
	void (*notification)(void *p_instance, int32_t p_what) = nullptr;
	/// Reference-count hooks of counted extension objects.
	void (*reference)(void *p_instance) = nullptr;
	void (*unreference)(void *p_instance) = nullptr;
	/// The class's implementation of a script-visible virtual method, found
	/// by name (null when it has none).
	ExtensionVirtualCall (*get_virtual)(void *p_class_userdata, const StringName &p_name) = nullptr;

	// Lookups of the script extension classes' virtuals (each may be null).
	// The hashed forms also receive the 32-bit hash of the signature the
	// engine calls, so that a library can serve older signatures. The call
	// data forms answer opaque data that `dispatch_virtual` then receives.
	/// By name and signature hash: the implementation, or null.
	ExtensionVirtualCall (*lookup_virtual_hashed)(void *p_class_userdata, const StringName &p_name, uint32_t p_hash) = nullptr;
	/// By name: call data for `dispatch_virtual`, or null.
	void *(*lookup_virtual_data)(void *p_class_userdata, const StringName &p_name) = nullptr;
	/// By name and signature hash: call data for `dispatch_virtual`, or null.
	void *(*lookup_virtual_data_hashed)(void *p_class_userdata, const StringName &p_name, uint32_t p_hash) = nullptr;
	/// Calls an implementation found through the call data lookups:
	/// (instance data, name, call data, argument pointers, result pointer).
	void (*dispatch_virtual)(void *p_instance, const StringName &p_name, void *p_call_data, const void *const *p_args, void *r_ret) = nullptr;

	/// The class's own property listing (instance data, count out) → array,
	/// and the two ways of handing the array back (the newer takes the count).
	const ExtensionPropertyRecord *(*get_property_list)(void *p_instance, uint32_t *r_count) = nullptr;
	void (*free_property_list2)(void *p_instance, const ExtensionPropertyRecord *p_list, uint32_t p_count) = nullptr;
	void (*free_property_list)(void *p_instance, const ExtensionPropertyRecord *p_list) = nullptr;
};
