// Object's deferred work: calls, property sets and notifications queued on
// the calling thread's message queue.

#include "core/error/error_macros.h"
#include "core/object/call_error.h"
#include "core/object/message_queue.h"
#include "core/object/object.h"
#include "core/variant/variant.h"

void Object::call_deferredp(const StringName &p_method, const Variant **p_args, int p_argcount) {
	const Callable callable(get_instance_id(), p_method);
	if (callable.is_null()) {
		return; // The empty name was reported by the callable.
	}
	CallQueue *queue = MessageQueue::get_singleton();
	ERR_FAIL_NULL_MSG(queue, "No message queue exists to defer the call to.");
	queue->push_callablep(callable, p_args, p_argcount, false);
}

void Object::set_deferred(const StringName &p_property, const Variant &p_value) {
	CallQueue *queue = MessageQueue::get_singleton();
	ERR_FAIL_NULL_MSG(queue, "No message queue exists to defer the property set to.");
	queue->push_set(get_instance_id(), p_property, p_value);
}

void Object::notification_deferred(int p_notification) {
	CallQueue *queue = MessageQueue::get_singleton();
	ERR_FAIL_NULL_MSG(queue, "No message queue exists to defer the notification to.");
	queue->push_notification(get_instance_id(), p_notification);
}

Variant Object::_call_deferred_bind(const Variant **p_args, int p_argcount, CallError &r_error) {
	r_error.error = CallError::CALL_OK;
	if (p_argcount < 1) {
		r_error.error = CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
		r_error.expected = 1;
		return Variant();
	}
	if (p_args[0]->get_type() != Variant::STRING_NAME && p_args[0]->get_type() != Variant::STRING) {
		r_error.error = CallError::CALL_ERROR_INVALID_ARGUMENT;
		r_error.argument = 0;
		r_error.expected = Variant::STRING_NAME;
		return Variant();
	}
	call_deferredp(p_args[0]->operator StringName(), &p_args[1], p_argcount - 1);
	return Variant();
}
