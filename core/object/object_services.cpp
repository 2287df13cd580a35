// Installs the object model's answers in the service table that values,
// containers and callables use to reach objects (see variant_object_services.h).

#include "core/object/call_error.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/method_bind.h"
#include "core/object/object.h"
#include "core/variant/variant_object_services.h"

namespace {

Variant service_callp(Object *p_object, const StringName &p_method, const Variant **p_args, int p_argcount, CallableCallError &r_error) {
	return p_object->callp(p_method, p_args, p_argcount, r_error);
}

bool service_has_method(const Object *p_object, const StringName &p_method) {
	return p_object->has_method(p_method);
}

int service_get_method_argument_count(const Object *p_object, const StringName &p_method, bool &r_valid) {
	return p_object->get_method_argument_count(p_method, &r_valid);
}

StringName service_get_class_name(const Object *p_object) {
	return p_object->get_class_name();
}

Error service_emit_signalp(Object *p_object, const StringName &p_signal, const Variant **p_args, int p_argcount) {
	return p_object->emit_signalp(p_signal, p_args, p_argcount);
}

} // namespace

void Object::_install_variant_services() {
	VariantObjectServices &services = variant_object_services();
	services.get_instance = &ObjectDB::get_instance;
	services.callp = &service_callp;
	services.has_method = &service_has_method;
	services.get_method_argument_count = &service_get_method_argument_count;
	services.get_class_name = &service_get_class_name;
	services.is_parent_class = &ClassDB::is_parent_class;
	services.emit_signalp = &service_emit_signalp;
	services.call_deferred = &MessageQueue::defer_callable;
	// Scripts and resources fill their entries when they are registered.
}
