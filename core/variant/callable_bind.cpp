#include "core/variant/callable_bind.h"

#include <alloca.h>

// ---------------------------------------------------------------------------
// CallableCustomBind
// ---------------------------------------------------------------------------

CallableCustomBind::CallableCustomBind(const Callable &p_callable, const Vector<Variant> &p_binds) :
		callable(p_callable), binds(p_binds) {}

bool CallableCustomBind::_equal_func(const CallableCustom *p_a, const CallableCustom *p_b) {
	const CallableCustomBind *a = static_cast<const CallableCustomBind *>(p_a);
	const CallableCustomBind *b = static_cast<const CallableCustomBind *>(p_b);
	// The values themselves are not compared: connections made with different
	// bound values of one count are the same connection.
	return a->callable == b->callable && a->binds.size() == b->binds.size();
}

bool CallableCustomBind::_less_func(const CallableCustom *p_a, const CallableCustom *p_b) {
	const CallableCustomBind *a = static_cast<const CallableCustomBind *>(p_a);
	const CallableCustomBind *b = static_cast<const CallableCustomBind *>(p_b);
	if (a->callable == b->callable) {
		return a->binds.size() < b->binds.size();
	}
	return a->callable < b->callable;
}

uint32_t CallableCustomBind::hash() const {
	return callable.hash();
}

String CallableCustomBind::get_as_text() const {
	return String(callable);
}

CallableCustom::CompareEqualFunc CallableCustomBind::get_compare_equal_func() const {
	return &_equal_func;
}

CallableCustom::CompareLessFunc CallableCustomBind::get_compare_less_func() const {
	return &_less_func;
}

bool CallableCustomBind::is_valid() const {
	return callable.is_valid();
}

StringName CallableCustomBind::get_method() const {
	return callable.get_method();
}

ObjectID CallableCustomBind::get_object() const {
	return callable.get_object_id();
}

void CallableCustomBind::call(const Variant **p_arguments, int p_argcount, Variant &r_return_value, Callable::CallError &r_call_error) const {
	const int total = p_argcount + int(binds.size());
	const Variant **argptrs = static_cast<const Variant **>(alloca(sizeof(Variant *) * (total + 1)));
	for (int i = 0; i < p_argcount; i++) {
		argptrs[i] = p_arguments[i];
	}
	for (int i = 0; i < int(binds.size()); i++) {
		argptrs[p_argcount + i] = &binds[i];
	}
	callable.callp(argptrs, total, r_return_value, r_call_error);
}

Error CallableCustomBind::rpc(int p_peer_id, const Variant **p_arguments, int p_argcount, Callable::CallError &r_call_error) const {
	const int total = p_argcount + int(binds.size());
	const Variant **argptrs = static_cast<const Variant **>(alloca(sizeof(Variant *) * (total + 1)));
	for (int i = 0; i < p_argcount; i++) {
		argptrs[i] = p_arguments[i];
	}
	for (int i = 0; i < int(binds.size()); i++) {
		argptrs[p_argcount + i] = &binds[i];
	}
	return callable.rpcp(p_peer_id, argptrs, total, r_call_error);
}

const Callable *CallableCustomBind::get_base_comparator() const {
	return callable.get_base_comparator();
}

int CallableCustomBind::get_argument_count(bool &r_is_valid) const {
	const int count = callable.get_argument_count(&r_is_valid);
	if (!r_is_valid) {
		return 0;
	}
	return count - int(binds.size());
}

int CallableCustomBind::get_bound_arguments_count() const {
	if (!callable.is_custom()) {
		return int(binds.size());
	}
	const int dropped = callable.get_unbound_arguments_count();
	const int reaching = int(binds.size()) - dropped;
	return callable.get_bound_arguments_count() + (reaching > 0 ? reaching : 0);
}

void CallableCustomBind::get_bound_arguments(Vector<Variant> &r_arguments) const {
	if (!callable.is_custom()) {
		r_arguments = binds;
		return;
	}
	Vector<Variant> inner;
	callable.get_bound_arguments_ref(inner);
	const int unbound = callable.get_unbound_arguments_count();
	if (inner.is_empty() && unbound == 0) {
		r_arguments = binds;
		return;
	}
	// The inner wrapper drops the last `unbound` of these values.
	const int kept = int(binds.size()) - unbound > 0 ? int(binds.size()) - unbound : 0;
	if (kept == 0) {
		r_arguments = inner;
		return;
	}
	r_arguments.resize(kept + inner.size());
	Variant *w = r_arguments.ptrw();
	for (int i = 0; i < kept; i++) {
		w[i] = binds[i];
	}
	for (int64_t i = 0; i < inner.size(); i++) {
		w[kept + i] = inner[i];
	}
}

int CallableCustomBind::get_unbound_arguments_count() const {
	if (!callable.is_custom()) {
		return 0;
	}
	const int remaining = callable.get_unbound_arguments_count() - int(binds.size());
	return remaining > 0 ? remaining : 0;
}

// ---------------------------------------------------------------------------
// CallableCustomUnbind
// ---------------------------------------------------------------------------

CallableCustomUnbind::CallableCustomUnbind(const Callable &p_callable, int p_argcount) :
		callable(p_callable), argcount(p_argcount) {}

bool CallableCustomUnbind::_equal_func(const CallableCustom *p_a, const CallableCustom *p_b) {
	const CallableCustomUnbind *a = static_cast<const CallableCustomUnbind *>(p_a);
	const CallableCustomUnbind *b = static_cast<const CallableCustomUnbind *>(p_b);
	return a->callable == b->callable && a->argcount == b->argcount;
}

bool CallableCustomUnbind::_less_func(const CallableCustom *p_a, const CallableCustom *p_b) {
	const CallableCustomUnbind *a = static_cast<const CallableCustomUnbind *>(p_a);
	const CallableCustomUnbind *b = static_cast<const CallableCustomUnbind *>(p_b);
	if (a->callable == b->callable) {
		return a->argcount < b->argcount;
	}
	return a->callable < b->callable;
}

uint32_t CallableCustomUnbind::hash() const {
	return callable.hash();
}

String CallableCustomUnbind::get_as_text() const {
	return String(callable);
}

CallableCustom::CompareEqualFunc CallableCustomUnbind::get_compare_equal_func() const {
	return &_equal_func;
}

CallableCustom::CompareLessFunc CallableCustomUnbind::get_compare_less_func() const {
	return &_less_func;
}

bool CallableCustomUnbind::is_valid() const {
	return callable.is_valid();
}

StringName CallableCustomUnbind::get_method() const {
	return callable.get_method();
}

ObjectID CallableCustomUnbind::get_object() const {
	return callable.get_object_id();
}

void CallableCustomUnbind::call(const Variant **p_arguments, int p_argcount, Variant &r_return_value, Callable::CallError &r_call_error) const {
	if (p_argcount < argcount) {
		r_call_error.error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGS;
		r_call_error.expected = argcount;
		return;
	}
	callable.callp(p_arguments, p_argcount - argcount, r_return_value, r_call_error);
}

Error CallableCustomUnbind::rpc(int p_peer_id, const Variant **p_arguments, int p_argcount, Callable::CallError &r_call_error) const {
	if (p_argcount < argcount) {
		r_call_error.error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGS;
		r_call_error.expected = argcount;
		return ERR_UNCONFIGURED;
	}
	return callable.rpcp(p_peer_id, p_arguments, p_argcount - argcount, r_call_error);
}

const Callable *CallableCustomUnbind::get_base_comparator() const {
	return callable.get_base_comparator();
}

int CallableCustomUnbind::get_argument_count(bool &r_is_valid) const {
	const int count = callable.get_argument_count(&r_is_valid);
	if (!r_is_valid) {
		return 0;
	}
	return count + argcount;
}

int CallableCustomUnbind::get_bound_arguments_count() const {
	return callable.is_custom() ? callable.get_bound_arguments_count() : 0;
}

void CallableCustomUnbind::get_bound_arguments(Vector<Variant> &r_arguments) const {
	if (callable.is_custom()) {
		callable.get_bound_arguments_ref(r_arguments);
	} else {
		r_arguments.clear();
	}
}

int CallableCustomUnbind::get_unbound_arguments_count() const {
	return callable.is_custom() ? callable.get_unbound_arguments_count() + argcount : argcount;
}
