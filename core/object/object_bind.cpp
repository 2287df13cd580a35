// The methods, signals and constants of `Object` that scripts see.

#include "core/object/call_error.h"
#include "core/object/bind_arg_typed_array.h"
#include "core/object/class_db_bind.h"
#include "core/object/object.h"

void Object::_set_bind(const StringName &p_name, const Variant &p_value) {
	set(p_name, p_value);
}

Variant Object::_get_bind(const StringName &p_name) const {
	return get(p_name);
}

Error Object::_emit_signal_bind(const Variant **p_args, int p_argcount, CallError &r_error) {
	r_error.error = CallError::CALL_OK;
	if (p_argcount < 1) {
		r_error.error = CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
		r_error.expected = 1;
		report_error("_emit_signal", __FILE__, __LINE__, "Method/function failed. Returning: Error::ERR_INVALID_PARAMETER");
		return ERR_INVALID_PARAMETER;
	}
	if (p_args[0]->get_type() != Variant::STRING_NAME && p_args[0]->get_type() != Variant::STRING) {
		r_error.error = CallError::CALL_ERROR_INVALID_ARGUMENT;
		r_error.argument = 0;
		r_error.expected = Variant::STRING_NAME;
		report_error("_emit_signal", __FILE__, __LINE__, "Method/function failed. Returning: Error::ERR_INVALID_PARAMETER");
		return ERR_INVALID_PARAMETER;
	}
	return emit_signalp(p_args[0]->operator StringName(), &p_args[1], p_argcount - 1);
}

Variant Object::_call_bind(const Variant **p_args, int p_argcount, CallError &r_error) {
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
	const StringName method = p_args[0]->operator StringName();
	return callp(method, &p_args[1], p_argcount - 1, r_error);
}

void Object::_bind_object_methods() {
	// Registration order is the method-bind id order scripts and extensions see.
	ClassDB::bind_method("get_class", &Object::get_class);
	ClassDB::bind_method("is_class", &Object::is_class);
	ClassDB::bind_method("set", &Object::_set_bind);
	ClassDB::bind_method("get", &Object::_get_bind);
	ClassDB::bind_method("set_indexed", &Object::_set_indexed_bind);
	ClassDB::bind_method("get_indexed", &Object::_get_indexed_bind);
	ClassDB::bind_method("get_property_list", &Object::_get_property_list_bind);
	ClassDB::bind_method("get_method_list", &Object::_get_method_list_bind);
	ClassDB::bind_method("property_can_revert", &Object::property_can_revert);
	ClassDB::bind_method("property_get_revert", &Object::property_get_revert);
	ClassDB::bind_method("notification", &Object::notification, false);
	ClassDB::bind_method("to_string", &Object::to_string);
	ClassDB::bind_method("get_instance_id", &Object::get_instance_id);

	ClassDB::bind_method("set_script", &Object::set_script);
	ClassDB::bind_method("get_script", &Object::get_script);
	ClassDB::bind_method("set_meta", &Object::set_meta);
	ClassDB::bind_method("remove_meta", &Object::remove_meta);
	ClassDB::bind_method("get_meta", static_cast<Variant (Object::*)(const StringName &, const Variant &) const>(&Object::get_meta), Variant());
	ClassDB::bind_method("has_meta", &Object::has_meta);
	ClassDB::bind_method("get_meta_list", &Object::_get_meta_list_bind);

	ClassDB::bind_method("add_user_signal", &Object::_add_user_signal_bind, Array());
	ClassDB::bind_method("has_user_signal", &Object::has_user_signal);
	ClassDB::bind_method("remove_user_signal", &Object::remove_user_signal);
	{
		MethodInfo info(PropertyInfo(Variant::INT, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_CLASS_IS_ENUM, StringName("Error")),
				"emit_signal", PropertyInfo(Variant::STRING_NAME, "signal"));
		ClassDB::bind_vararg_method("emit_signal", &Object::_emit_signal_bind, info, Vector<Variant>());
	}

	{
		MethodInfo info(PropertyInfo(Variant::NIL, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT), "call",
				PropertyInfo(Variant::STRING_NAME, "method"));
		ClassDB::bind_vararg_method("call", &Object::_call_bind, info, Vector<Variant>());
	}
	{
		MethodInfo info(PropertyInfo(Variant::NIL, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT), "call_deferred",
				PropertyInfo(Variant::STRING_NAME, "method"));
		ClassDB::bind_vararg_method("call_deferred", &Object::_call_deferred_bind, info, Vector<Variant>());
	}
	ClassDB::bind_method("set_deferred", &Object::set_deferred);
	ClassDB::bind_method("callv", &Object::callv);
	ClassDB::bind_method("has_method", &Object::has_method);
	ClassDB::bind_method("get_method_argument_count", &Object::_get_method_argument_count_bind);
	ClassDB::bind_method("has_signal", &Object::has_signal);
	ClassDB::bind_method("get_signal_list", &Object::_get_signal_list_bind);
	ClassDB::bind_method("get_signal_connection_list", &Object::_get_signal_connection_list_bind);
	ClassDB::bind_method("get_incoming_connections", &Object::_get_incoming_connections_bind);
	ClassDB::bind_method("connect", &Object::connect, 0);
	ClassDB::bind_method("disconnect", &Object::disconnect);
	ClassDB::bind_method("is_connected", &Object::is_connected);
	ClassDB::bind_method("has_connections", &Object::has_connections);

	ClassDB::bind_method("set_block_signals", &Object::set_block_signals);
	ClassDB::bind_method("is_blocking_signals", &Object::is_blocking_signals);
	ClassDB::bind_method("notify_property_list_changed", &Object::notify_property_list_changed);
	ClassDB::bind_method("set_message_translation", &Object::set_message_translation);
	ClassDB::bind_method("can_translate_messages", &Object::can_translate_messages);
	ClassDB::bind_method("tr", &Object::tr, StringName());
	ClassDB::bind_method("tr_n", &Object::tr_n, StringName());
	ClassDB::bind_method("get_translation_domain", &Object::get_translation_domain);
	ClassDB::bind_method("set_translation_domain", &Object::set_translation_domain);
	ClassDB::bind_method("is_queued_for_deletion", &Object::is_queued_for_deletion);
	ClassDB::bind_method("cancel_free", &Object::cancel_free);

	ADD_SIGNAL(MethodInfo("script_changed"));
	ADD_SIGNAL(MethodInfo("property_list_changed"));

	ClassDB::add_virtual_method(get_class_static(), MethodInfo("free"));
	ClassDB::add_virtual_method(get_class_static(), MethodInfo("_init"));
	ClassDB::add_virtual_method(get_class_static(), MethodInfo(PropertyInfo(Variant::STRING, String()), "_to_string"));
	ClassDB::add_virtual_method(get_class_static(), MethodInfo("_notification", PropertyInfo(Variant::INT, "what")));
	ClassDB::add_virtual_method(get_class_static(), MethodInfo(PropertyInfo(Variant::BOOL, String()), "_set", PropertyInfo(Variant::STRING_NAME, "property"),
			PropertyInfo(Variant::NIL, "value", PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT)));

	BIND_CONSTANT(NOTIFICATION_POSTINITIALIZE);
	BIND_CONSTANT(NOTIFICATION_PREDELETE);
	BIND_CONSTANT(NOTIFICATION_EXTENSION_RELOADED);

	const StringName connect_flags("Object.ConnectFlags");
	ClassDB::bind_integer_constant(get_class_static(), connect_flags, "CONNECT_DEFERRED", 1);
	ClassDB::bind_integer_constant(get_class_static(), connect_flags, "CONNECT_PERSIST", 2);
	ClassDB::bind_integer_constant(get_class_static(), connect_flags, "CONNECT_ONE_SHOT", 4);
	ClassDB::bind_integer_constant(get_class_static(), connect_flags, "CONNECT_REFERENCE_COUNTED", 8);
	ClassDB::bind_integer_constant(get_class_static(), connect_flags, "CONNECT_APPEND_SOURCE_OBJECT", 16);
}
