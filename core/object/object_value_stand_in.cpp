// Stand-in bodies of the object services values use, until the object model
// provides them. No `Object` can be created yet, so none of these runs with a
// real object; the object model replaces this file.

#include "core/object/object_fwd.h"

#include "core/error/error_macros.h"
#include "core/string/ustring.h"

namespace ObjectValue {

ObjectID get_instance_id(const Object *) { return ObjectID(); }
bool init_ref(Object *) { return false; }
bool reference(Object *) { return false; }
bool unreference(Object *) { return false; }
void destroy(Object *) { CRASH_NOW_MSG("No object model in this build."); }
Object *get_instance(ObjectID) { return nullptr; }
String to_string(Object *) { return String("<Object>"); }

} // namespace ObjectValue
