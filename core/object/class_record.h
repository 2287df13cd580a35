#pragma once

// The class registry's per-class record. Only the registry's own code, the
// extension interface and tests include this; engine classes see the
// registry through class_db.h alone.

#include "core/object/class_db.h"
#include "core/object/property_info.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/templates/vector.h"

class MethodBind;
struct ObjectExtension;

/// The registry record of one enumeration of a class.
struct EnumerationInfo {
	/// The enumeration's constant names, in binding order.
	List<StringName> constant_names;
	/// Whether the constants are flags; the last binding into it decides.
	bool is_bitfield = false;
};

/// How a property reaches its value: setter and getter names and binds.
struct PropertyAccessor {
	/// -1 for a plain property; else passed to the setter and getter first.
	int32_t index = -1;
	StringName setter;
	StringName getter;
	/// The binds as found when the property was added (null when not bound then).
	MethodBind *setter_bind = nullptr;
	MethodBind *getter_bind = nullptr;
	Variant::Type type = Variant::NIL;
};

/// One registered class. Records never move once stored (the registry's
/// map keeps each element in its own node), so `parent_record` stays valid.
/// Guarded by the registry lock.
struct ClassRecord {
	ClassDB::APIType api = ClassDB::API_NONE;
	ClassRecord *parent_record = nullptr;
	/// The class token `is_class_ptr` compares.
	void *class_identity = nullptr;
	/// Non-null for a class registered by a native extension.
	ObjectExtension *extension = nullptr;
	HashMap<StringName, MethodBind *> method_map;
	HashMap<StringName, LocalVector<MethodBind *>> compatibility_method_map;
	HashMap<StringName, int64_t> integer_constants;
	HashMap<StringName, EnumerationInfo> enumerations;
	HashMap<StringName, MethodInfo> signal_map;
	List<PropertyInfo> property_list;
	HashMap<StringName, PropertyInfo> property_map;
	HashMap<StringName, PropertyAccessor> property_accessors;
	HashMap<StringName, Vector<uint32_t>> virtual_compat_hashes;
	StringName inherits;
	StringName name;
	bool disabled = false;
	bool exposed = false;
	bool reloadable = false;
	bool is_virtual = false;
	bool is_runtime = false;
	/// Makes a new object; the flag says whether post-initialisation
	/// notifies. Null for abstract and never-registered classes.
	Object *(*creation_func)(bool p_notify_postinitialize) = nullptr;
};
