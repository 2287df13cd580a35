#pragma once

// The few object-model services that values need, declared apart from the
// object model itself so that `Variant` can hold objects before (and without
// including) the full class machinery. The object model defines these
// functions; until it does, object/object_value_stand_in.cpp gives bodies
// that are never reached because no object can exist yet.

#include "core/object/object_id.h"

class Object;
class RefCounted;
class String;
class RID;

namespace ObjectValue {

/// The object's instance id (bit 63 set for reference-counted objects).
ObjectID get_instance_id(const Object *p_object);
/// Takes the first reference of a fresh reference-counted object; false if
/// the object refuses (it is being deleted).
bool init_ref(Object *p_object);
/// Takes one more reference; false if the object is already dying.
bool reference(Object *p_object);
/// Drops one reference; true when that was the last one (the caller then
/// deletes the object with `destroy`).
bool unreference(Object *p_object);
/// Deletes an object whose last reference was just dropped.
void destroy(Object *p_object);
/// The live object with this id, or null when it has been freed.
Object *get_instance(ObjectID p_id);
/// Calls the object's "get_rid" method with no arguments; the invalid RID
/// when the call fails or gives no RID.
RID get_rid(Object *p_object);
/// The object's text form, as values print it.
String to_string(Object *p_object);

} // namespace ObjectValue
