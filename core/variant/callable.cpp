#include "core/variant/callable.h"
#include "core/variant/variant_callable.h"

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/vector.h"
#include "core/variant/callable_bind.h"
#include "core/variant/variant.h"
#include "core/variant/variant_object_services.h"

#include <alloca.h>

// ---------------------------------------------------------------------------
// Construction and lifetime.
// ---------------------------------------------------------------------------

Callable::Callable(const Object *p_object, const StringName &p_method) {
	if (p_method == StringName()) {
		ERR_FAIL_MSG("Method argument to Callable constructor must be a non-empty string.");
	}
	if (p_object == nullptr) {
		ERR_FAIL_MSG("Object argument to Callable constructor must be non-null.");
	}
	method = p_method;
	object = static_cast<uint64_t>(ObjectValue::get_instance_id(p_object));
}

Callable::Callable(ObjectID p_object, const StringName &p_method) {
	if (p_method == StringName()) {
		ERR_FAIL_MSG("Method argument to Callable constructor must be a non-empty string.");
	}
	method = p_method;
	object = static_cast<uint64_t>(p_object);
}

Callable::Callable(CallableCustom *p_custom) {
	if (p_custom == nullptr) {
		return;
	}
	if (p_custom->referenced) {
		ERR_FAIL_MSG("Callable custom is already referenced.");
	}
	// The custom callable was made with its one reference: this handle takes it over.
	p_custom->referenced = true;
	custom = p_custom;
}

Callable::Callable(const Callable &p_other) {
	if (p_other.is_custom()) {
		if (!p_other.custom->ref_count.ref()) {
			return; // Being destroyed elsewhere: stay null.
		}
		custom = p_other.custom;
	} else {
		method = p_other.method;
		object = p_other.object;
	}
}

void Callable::_release() {
	if (is_custom()) {
		if (custom->ref_count.unref()) {
			memdelete(custom);
		}
	}
	method = StringName();
	object = 0;
}

Callable &Callable::operator=(const Callable &p_other) {
	if (this == &p_other) {
		return *this;
	}
	if (p_other.is_custom()) {
		if (is_custom() && custom == p_other.custom) {
			return *this;
		}
		// Take the new reference before dropping the old one: the old custom
		// callable may own the source.
		CallableCustom *incoming = p_other.custom->ref_count.ref() ? p_other.custom : nullptr;
		_release();
		if (incoming != nullptr) {
			custom = incoming;
		}
		return *this;
	}
	const StringName new_method = p_other.method;
	const uint64_t new_object = p_other.object;
	_release();
	method = new_method;
	object = new_object;
	return *this;
}

Callable::~Callable() {
	if (is_custom() && custom->ref_count.unref()) {
		memdelete(custom);
	}
}

Callable Callable::create(const Variant &p_variant, const StringName &p_method) {
	ERR_FAIL_COND_V_MSG(p_method == StringName(), Callable(), "Method argument to Callable::create method must be a non-empty string.");
	switch (p_variant.get_type()) {
		case Variant::NIL:
			return Callable(ObjectID(), p_method);
		case Variant::OBJECT:
			return Callable(p_variant.operator ObjectID(), p_method);
		default:
			// A built-in method of a copy of the value.
			return Callable(memnew(VariantCallable(p_variant, p_method)));
	}
}

// ---------------------------------------------------------------------------
// Queries.
// ---------------------------------------------------------------------------

bool Callable::is_valid() const {
	if (is_custom()) {
		return custom->is_valid();
	}
	if (!is_standard()) {
		return false;
	}
	Object *target = get_object();
	const VariantObjectServices &services = variant_object_services();
	return target != nullptr && services.has_method != nullptr && services.has_method(target, method);
}

StringName Callable::get_method() const {
	if (is_custom()) {
		return custom->get_method();
	}
	return method;
}

ObjectID Callable::get_object_id() const {
	if (is_custom()) {
		return custom->get_object();
	}
	return method.is_empty() ? ObjectID() : ObjectID(object);
}

Object *Callable::get_object() const {
	if (is_null()) {
		return nullptr;
	}
	return variant_object_lookup(get_object_id());
}

CallableCustom *Callable::get_custom() const {
	ERR_FAIL_COND_V_MSG(!is_custom(), nullptr, String("Can't get custom on non-CallableCustom \"") + String(*this) + "\".");
	return custom;
}

const Callable *Callable::get_base_comparator() const {
	const Callable *target = is_custom() ? custom->get_base_comparator() : nullptr;
	return target != nullptr ? target : this;
}

int Callable::get_argument_count(bool *r_valid) const {
	bool valid = false;
	int count = 0;
	if (is_custom()) {
		count = custom->get_argument_count(valid);
	} else if (is_standard() && is_valid()) {
		const VariantObjectServices &services = variant_object_services();
		if (services.get_method_argument_count != nullptr) {
			count = services.get_method_argument_count(get_object(), method, valid);
		}
	}
	if (r_valid != nullptr) {
		*r_valid = valid;
	}
	return valid ? count : 0;
}

int Callable::get_bound_arguments_count() const {
	return is_custom() ? custom->get_bound_arguments_count() : 0;
}

int Callable::get_unbound_arguments_count() const {
	return is_custom() ? custom->get_unbound_arguments_count() : 0;
}

void Callable::get_bound_arguments_ref(Vector<Variant> &r_arguments) const {
	if (is_custom()) {
		custom->get_bound_arguments(r_arguments);
	} else {
		r_arguments.clear();
	}
}

Array Callable::get_bound_arguments() const {
	Vector<Variant> values;
	get_bound_arguments_ref(values);
	Array out;
	for (int64_t i = 0; i < values.size(); i++) {
		out.push_back(values[i]);
	}
	return out;
}

// ---------------------------------------------------------------------------
// Calling.
// ---------------------------------------------------------------------------

namespace {

void fail_null_instance(Variant &r_return_value, Callable::CallError &r_call_error) {
	r_call_error.error = Callable::CallError::CALL_ERROR_NULL_INSTANCE;
	r_call_error.argument = 0;
	r_call_error.expected = 0;
	r_return_value = Variant();
}

} // namespace

void Callable::callp(const Variant **p_arguments, int p_argcount, Variant &r_return_value, CallError &r_call_error) const {
	if (is_null()) {
		fail_null_instance(r_return_value, r_call_error);
		return;
	}
	if (is_custom()) {
		if (!custom->is_valid()) {
			fail_null_instance(r_return_value, r_call_error);
			return;
		}
		custom->call(p_arguments, p_argcount, r_return_value, r_call_error);
		return;
	}
	Object *target = get_object();
	const VariantObjectServices &services = variant_object_services();
	if (target == nullptr || services.callp == nullptr) {
		fail_null_instance(r_return_value, r_call_error);
		return;
	}
	r_return_value = services.callp(target, method, p_arguments, p_argcount, r_call_error);
}

Variant Callable::callv(const Array &p_arguments) const {
	const int count = int(p_arguments.size());
	const Variant **argptrs = count > 0 ? static_cast<const Variant **>(alloca(sizeof(Variant *) * count)) : nullptr;
	for (int i = 0; i < count; i++) {
		argptrs[i] = &p_arguments[i];
	}
	Variant result;
	CallError error;
	callp(argptrs, count, result, error);
	return result;
}

void Callable::call_deferredp(const Variant **p_arguments, int p_argcount) const {
	const VariantObjectServices &services = variant_object_services();
	ERR_FAIL_NULL_MSG(services.call_deferred, "No message queue to defer the call to.");
	services.call_deferred(*this, p_arguments, p_argcount);
}

Error Callable::rpcp(int p_peer_id, const Variant **p_arguments, int p_argcount, CallError &r_call_error) const {
	if (is_null()) {
		r_call_error = { CallError::CALL_ERROR_NULL_INSTANCE, 0, 0 };
		return ERR_UNCONFIGURED;
	}
	if (is_custom()) {
		return custom->rpc(p_peer_id, p_arguments, p_argcount, r_call_error);
	}
	Object *target = get_object();
	const VariantObjectServices &services = variant_object_services();
	if (target == nullptr || services.callp == nullptr) {
		r_call_error = { CallError::CALL_ERROR_NULL_INSTANCE, 0, 0 };
		return ERR_UNCONFIGURED;
	}
	// (peer, method, arguments...) to the target's "rpc_id".
	const Variant peer(p_peer_id);
	const Variant name(method);
	const Variant **argptrs = static_cast<const Variant **>(alloca(sizeof(Variant *) * (p_argcount + 2)));
	argptrs[0] = &peer;
	argptrs[1] = &name;
	for (int i = 0; i < p_argcount; i++) {
		argptrs[i + 2] = p_arguments[i];
	}
	static const StringName rpc_id_name("rpc_id", true);
	// The target's own outcome is passed on: a failed "rpc_id" (missing,
	// refused arguments) must not read as a successful call.
	const Variant result = services.callp(target, rpc_id_name, argptrs, p_argcount + 2, r_call_error);
	return static_cast<Error>(int(result));
}

// ---------------------------------------------------------------------------
// Reshaping.
// ---------------------------------------------------------------------------

Callable Callable::bindp(const Variant **p_arguments, int p_argcount) const {
	if (p_argcount <= 0) {
		return *this;
	}
	Vector<Variant> values;
	values.resize(p_argcount);
	Variant *w = values.ptrw();
	for (int i = 0; i < p_argcount; i++) {
		w[i] = *p_arguments[i];
	}
	return Callable(memnew(CallableCustomBind(*this, values)));
}

Callable Callable::bindv(const Array &p_arguments) const {
	if (p_arguments.is_empty()) {
		return *this;
	}
	Vector<Variant> values;
	values.resize(p_arguments.size());
	Variant *w = values.ptrw();
	for (int64_t i = 0; i < p_arguments.size(); i++) {
		w[i] = p_arguments[i];
	}
	return Callable(memnew(CallableCustomBind(*this, values)));
}

Callable Callable::unbind(int p_argcount) const {
	ERR_FAIL_COND_V_MSG(p_argcount <= 0, Callable(*this), "Amount of unbind() arguments must be 1 or greater.");
	return Callable(memnew(CallableCustomUnbind(*this, p_argcount)));
}

// ---------------------------------------------------------------------------
// Identity and text.
// ---------------------------------------------------------------------------

uint32_t Callable::hash() const {
	if (is_custom()) {
		return custom->hash();
	}
	const uint32_t h = method.hash();
	return hash_fmix32(hash_murmur3_one_64(object, h));
}

bool Callable::operator==(const Callable &p_other) const {
	const bool custom_a = is_custom();
	const bool custom_b = p_other.is_custom();
	if (custom_a != custom_b) {
		return false;
	}
	if (!custom_a) {
		return object == p_other.object && method == p_other.method;
	}
	if (custom == p_other.custom) {
		return true;
	}
	const CallableCustom::CompareEqualFunc eq_a = custom->get_compare_equal_func();
	const CallableCustom::CompareEqualFunc eq_b = p_other.custom->get_compare_equal_func();
	return eq_a == eq_b && eq_a != nullptr && eq_a(custom, p_other.custom);
}

bool Callable::operator<(const Callable &p_other) const {
	const bool custom_a = is_custom();
	const bool custom_b = p_other.is_custom();
	if (custom_a != custom_b) {
		return custom_b; // Non-custom forms order first.
	}
	if (custom_a) {
		if (custom == p_other.custom) {
			return false;
		}
		const CallableCustom::CompareLessFunc less_a = custom->get_compare_less_func();
		const CallableCustom::CompareLessFunc less_b = p_other.custom->get_compare_less_func();
		if (less_a != less_b) {
			return reinterpret_cast<uintptr_t>(less_a) < reinterpret_cast<uintptr_t>(less_b);
		}
		return less_a != nullptr && less_a(custom, p_other.custom);
	}
	if (object != p_other.object) {
		return object < p_other.object;
	}
	return method < p_other.method;
}

namespace {

/// "Class", "Class(Global)" or "Class(file.gd)" for a live object.
String describe_object(const Object *p_object, bool p_with_global_name) {
	const VariantObjectServices &services = variant_object_services();
	String text = services.get_class_name != nullptr ? String(services.get_class_name(p_object)) : String("Object");
	Object *script = services.get_script != nullptr ? services.get_script(p_object) : nullptr;
	if (script == nullptr) {
		return text;
	}
	if (p_with_global_name && services.script_global_name != nullptr) {
		const StringName global = services.script_global_name(script);
		if (!global.is_empty()) {
			return text + "(" + String(global) + ")";
		}
	}
	if (services.resource_path != nullptr) {
		const String path = services.resource_path(script);
		if (path.begins_with("res://") && path.find("::") < 0) {
			text += String("(") + path.get_file() + ")";
		}
	}
	return text;
}

} // namespace

Callable::operator String() const {
	if (is_custom()) {
		return custom->get_as_text();
	}
	if (is_null()) {
		return String("null::null");
	}
	Object *target = get_object();
	if (target == nullptr) {
		return String("null::") + String(method);
	}
	return describe_object(target, true) + "::" + String(method);
}

String Callable::call_error_text(const Object *p_base, const StringName &p_method, const Variant **p_arguments, int p_argcount, const CallError &p_error) {
	String error_text;
	switch (p_error.error) {
		case CallError::CALL_OK:
			return String("Call OK");
		case CallError::CALL_ERROR_NO_METHOD:
			error_text = "Method not found";
			break;
		case CallError::CALL_ERROR_BAD_ARGUMENT: {
			const int index = p_error.argument;
			String from;
			if (p_arguments == nullptr || index < 0 || index >= p_argcount || p_arguments[index] == nullptr) {
				from = " from [missing argptr, type unknown] to ";
			} else {
				from = String(" from ") + Variant::get_type_name(p_arguments[index]->get_type()) + " to ";
			}
			error_text = String("Cannot convert argument ") + String::num_int64(index + 1) + from + Variant::get_type_name(Variant::Type(p_error.expected));
		} break;
		case CallError::CALL_ERROR_TOO_MANY_ARGS:
		case CallError::CALL_ERROR_TOO_FEW_ARGS:
			error_text = String("Method expected ") + String::num_int64(p_error.expected) + " argument(s), but called with " + String::num_int64(p_argcount);
			break;
		case CallError::CALL_ERROR_NULL_INSTANCE:
			error_text = "Instance is null";
			break;
		case CallError::CALL_ERROR_NOT_CONST:
			error_text = "Method not const in const instance";
			break;
		default:
			break;
	}
	String base;
	if (p_base != nullptr) {
		base = describe_object(p_base, false) + "::";
	}
	return String("'") + base + String(p_method) + "': " + error_text;
}

String Callable::callable_call_error_text(const Callable &p_callable, const Variant **p_arguments, int p_argcount, const CallError &p_error) {
	Vector<Variant> binds;
	p_callable.get_bound_arguments_ref(binds);
	const int unbound = p_callable.get_unbound_arguments_count();
	const int kept = p_argcount - unbound;
	if (kept < 0) {
		return String("Callable unbinds ") + String::num_int64(unbound) + " arguments, but called with " + String::num_int64(p_argcount);
	}
	const int total = kept + int(binds.size());
	const Variant **argptrs = total > 0 ? static_cast<const Variant **>(alloca(sizeof(Variant *) * total)) : nullptr;
	for (int i = 0; i < kept; i++) {
		argptrs[i] = p_arguments[i];
	}
	for (int i = 0; i < int(binds.size()); i++) {
		argptrs[kept + i] = &binds[i];
	}
	return call_error_text(p_callable.get_object(), p_callable.get_method(), argptrs, total, p_error);
}

// ---------------------------------------------------------------------------
// CallableCustom defaults.
// ---------------------------------------------------------------------------

bool CallableCustom::is_valid() const {
	return variant_object_lookup(get_object()) != nullptr;
}

StringName CallableCustom::get_method() const {
	return StringName();
}

Error CallableCustom::rpc(int, const Variant **, int, Callable::CallError &r_call_error) const {
	r_call_error = { Callable::CallError::CALL_ERROR_NO_METHOD, 0, 0 };
	return ERR_UNCONFIGURED;
}

const Callable *CallableCustom::get_base_comparator() const {
	return nullptr;
}

int CallableCustom::get_argument_count(bool &r_is_valid) const {
	r_is_valid = false;
	return 0;
}

int CallableCustom::get_bound_arguments_count() const {
	return 0;
}

void CallableCustom::get_bound_arguments(Vector<Variant> &r_arguments) const {
	r_arguments.clear();
}

int CallableCustom::get_unbound_arguments_count() const {
	return 0;
}

// ---------------------------------------------------------------------------
// Signal.
// ---------------------------------------------------------------------------

Signal::Signal(const Object *p_object, const StringName &p_name) {
	ERR_FAIL_NULL_MSG(p_object, "Object argument to Signal constructor must be non-null.");
	object = ObjectValue::get_instance_id(p_object);
	name = p_name;
}

Object *Signal::get_object() const {
	return variant_object_lookup(object);
}

Error Signal::emit(const Variant **p_arguments, int p_argcount) const {
	Object *emitter = get_object();
	if (emitter == nullptr) {
		return ERR_INVALID_DATA;
	}
	const VariantObjectServices &services = variant_object_services();
	if (services.emit_signalp == nullptr) {
		return ERR_UNAVAILABLE;
	}
	return services.emit_signalp(emitter, name, p_arguments, p_argcount);
}

bool Signal::operator<(const Signal &p_other) const {
	if (object != p_other.object) {
		return object < p_other.object;
	}
	return name < p_other.name;
}
