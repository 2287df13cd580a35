#include "core/object/method_bind.h"

#include "core/os/memory.h"

namespace {
/// Creation order of binds. Plain: binds are made on the registering thread.
int32_t next_method_id = 0;
} // namespace

MethodBind::MethodBind() {
	method_id = next_method_id++;
}

MethodBind::~MethodBind() {
	if (argument_types != nullptr) {
		memdelete_arr(argument_types);
	}
}

void MethodBind::_generate_argument_types(int p_count) {
	argument_count = p_count;
	if (p_count < 0) {
		return;
	}
	Variant::Type *types = memnew_arr(Variant::Type, size_t(p_count) + 1);
	// A bind without its type table would answer wrong types forever after;
	// registration cannot go on meaningfully without memory.
	CRASH_COND_MSG(types == nullptr, "Out of memory creating a method bind's argument types.");
	types[0] = compute_argument_type(-1);
	for (int i = 0; i < p_count; i++) {
		types[i + 1] = compute_argument_type(i);
	}
	argument_types = types;
}

Variant::Type MethodBind::_argument_type_outside(int p_arg) const {
	if (argument_types == nullptr || (p_arg >= 0 && is_vararg())) {
		return Variant::NIL;
	}
	return argument_types[0];
}

Variant MethodBind::get_default_argument(int p_arg) const {
	const int index = p_arg - (argument_count - default_argument_count);
	if (index < 0 || index >= default_argument_count) {
		return Variant();
	}
	return default_arguments[index];
}

bool MethodBind::has_default_argument(int p_arg) const {
	const int index = p_arg - (argument_count - default_argument_count);
	return index >= 0 && index < default_argument_count;
}

MethodInfo MethodBind::get_method_info() const {
	MethodInfo info;
	info.name = String(name);
	info.return_val = compute_argument_info(-1);
	info.flags = get_hint_flags();
	for (int i = 0; i < argument_count; i++) {
		info.arguments.push_back(compute_argument_info(i));
	}
	info.default_arguments = default_arguments;
	return info;
}

MethodBindVarArgBase::MethodBindVarArgBase(const MethodInfo &p_info, bool p_returns) :
		method_info(p_info) {
	_returns_value = p_returns;
	// Nil stands for any value in a vararg method's result.
	method_info.return_val.usage |= PROPERTY_USAGE_NIL_IS_VARIANT;
	_generate_argument_types(method_info.arguments.size());
}

MethodBindVarArgBase::~MethodBindVarArgBase() {}

PropertyInfo MethodBindVarArgBase::compute_argument_info(int p_index) const {
	if (p_index < 0) {
		return method_info.return_val;
	}
	if (p_index < method_info.arguments.size()) {
		return method_info.arguments[p_index];
	}
	return PropertyInfo(Variant::NIL, String("arg_") + String::num_int64(p_index), PROPERTY_HINT_NONE, String(),
			PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT);
}

void MethodBindVarArgBase::validated_call(Object *p_object, const Variant **p_args, Variant *r_ret) const {
	ERR_FAIL_MSG("Validated call can't be used with vararg methods. This is a bug.");
}

void MethodBindVarArgBase::ptrcall(Object *p_object, const void **p_args, void *r_ret) const {
	ERR_FAIL_MSG("ptrcall can't be used with vararg methods. This is a bug.");
}
