#include "core/object/script_override.h"

#include "core/object/call_error.h"
#include "core/object/object.h"
#include "core/object/script_instance.h"
#include "core/variant/variant.h"

bool call_script_override(Object *p_object, const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret) {
	ScriptInstance *instance = p_object->get_script_instance();
	if (instance == nullptr) {
		return false;
	}
	CallError error;
	Variant result = instance->callp(p_method, p_args, p_argcount, error);
	if (error.error != CallError::CALL_OK) {
		return false;
	}
	r_ret = result;
	return true;
}

ExtensionVirtualCall find_extension_override(const Object *p_object, const StringName &p_method, ExtensionOverrideSlot &r_slot) {
	const ObjectExtension *extension = p_object->_get_extension();
	if (extension == nullptr) {
		return nullptr;
	}
	if (!r_slot.looked_up) {
		r_slot.call = extension->get_virtual != nullptr ? extension->get_virtual(extension->class_userdata, p_method) : nullptr;
		r_slot.looked_up = true;
	}
	return r_slot.call;
}
