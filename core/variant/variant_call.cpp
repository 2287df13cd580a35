#include "core/variant/variant_call.h"

#include "core/error/error_macros.h"
#include "core/object/object.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/variant/variant_call_table.gen.h"
#include "core/variant/variant_callable.h"

namespace {

/// Per type: the records by name, and the names in registration order.
struct BuiltinMethodTable {
	AHashMap<StringName, BuiltinMethodInfo> methods;
	LocalVector<StringName> order;
};

BuiltinMethodTable *builtin_method_tables = nullptr;
bool builtin_methods_registered = false;

_FORCE_INLINE_ const BuiltinMethodInfo *lookup(Variant::Type p_type, const StringName &p_method) {
	if (unlikely(builtin_method_tables == nullptr)) {
		return nullptr;
	}
	return builtin_method_tables[p_type].methods.getptr(p_method);
}

/// The call entry points take any type word: a damaged one must not index the tables.
_FORCE_INLINE_ const BuiltinMethodInfo *lookup_checked(Variant::Type p_type, const StringName &p_method) {
	return uint32_t(p_type) < uint32_t(Variant::VARIANT_MAX) ? lookup(p_type, p_method) : nullptr;
}

/// Refuses a call with `p_error` (no argument or count to name).
void refuse_call(Callable::CallError &r_error, Callable::CallError::Error p_error) {
	r_error.error = p_error;
	r_error.argument = 0;
	r_error.expected = 0;
}

} // namespace

void register_builtin_method(Variant::Type p_type, const char *p_name, const BuiltinMethodInfo &p_info) {
	ERR_FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	ERR_FAIL_NULL(builtin_method_tables);
	const StringName name(p_name);
	BuiltinMethodTable &table = builtin_method_tables[p_type];
	if (unlikely(table.methods.has(name))) {
		report_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"builtin_method_info[T::get_base_type()].has(name)\" is true.");
		return;
	}
	table.methods.insert(name, p_info);
	table.order.push_back(name);
}

const BuiltinMethodInfo *find_builtin_method(Variant::Type p_type, const StringName &p_method) {
	return lookup(p_type, p_method);
}

uint32_t builtin_method_signature_hash(const BuiltinMethodInfo &p_info) {
	uint32_t h = hash_murmur3_one_32(p_info.is_const);
	h = hash_murmur3_one_32(p_info.is_static, h);
	h = hash_murmur3_one_32(p_info.is_vararg, h);
	h = hash_murmur3_one_32(p_info.has_return_type, h);
	if (p_info.has_return_type) {
		h = hash_murmur3_one_32(uint32_t(p_info.return_type), h);
	}
	h = hash_murmur3_one_32(uint32_t(p_info.argument_count), h);
	for (int i = 0; i < p_info.argument_count; i++) {
		h = hash_murmur3_one_32(uint32_t(p_info.get_argument_type(i)), h);
	}
	return hash_fmix32(h);
}

void Variant::register_builtin_methods() {
	if (builtin_methods_registered) {
		return;
	}
	builtin_methods_registered = true;
	builtin_method_tables = memnew_arr(BuiltinMethodTable, VARIANT_MAX);
	register_builtin_method_table_chunks();
}

void Variant::unregister_builtin_methods() {
	if (!builtin_methods_registered) {
		return;
	}
	builtin_methods_registered = false;
	memdelete_arr(builtin_method_tables);
	builtin_method_tables = nullptr;
}

// ---------------------------------------------------------------------------
// Calls.
// ---------------------------------------------------------------------------

void Variant::callp(const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, Callable::CallError &r_error) {
	if (type == OBJECT) {
		Object *obj = get_validated_object();
		if (obj == nullptr) {
			refuse_call(r_error, Callable::CallError::CALL_ERROR_NULL_INSTANCE);
			return;
		}
		r_ret = obj->callp(p_method, p_args, p_argcount, r_error);
		return;
	}
	r_error.error = Callable::CallError::CALL_OK;
	const BuiltinMethodInfo *method = lookup_checked(type, p_method);
	if (method == nullptr) {
		refuse_call(r_error, Callable::CallError::CALL_ERROR_NO_METHOD);
		return;
	}
	method->call(this, p_args, p_argcount, r_ret, method->default_arguments, r_error);
}

void Variant::call_const(const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, Callable::CallError &r_error) {
	if (type == OBJECT) {
		Object *obj = get_validated_object();
		if (obj == nullptr) {
			refuse_call(r_error, Callable::CallError::CALL_ERROR_NULL_INSTANCE);
			return;
		}
		r_ret = obj->call_const(p_method, p_args, p_argcount, r_error);
		return;
	}
	r_error.error = Callable::CallError::CALL_OK;
	const BuiltinMethodInfo *method = lookup_checked(type, p_method);
	if (method == nullptr) {
		refuse_call(r_error, Callable::CallError::CALL_ERROR_NO_METHOD);
		return;
	}
	if (!method->is_const && !method->is_static) {
		refuse_call(r_error, Callable::CallError::CALL_ERROR_NOT_CONST);
		return;
	}
	method->call(this, p_args, p_argcount, r_ret, method->default_arguments, r_error);
}

void Variant::call_static(Type p_type, const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, Callable::CallError &r_error) {
	r_error.error = Callable::CallError::CALL_OK;
	const BuiltinMethodInfo *method = lookup_checked(p_type, p_method);
	if (method == nullptr) {
		refuse_call(r_error, Callable::CallError::CALL_ERROR_NO_METHOD);
		return;
	}
	if (!method->is_static) {
		refuse_call(r_error, Callable::CallError::CALL_ERROR_NULL_INSTANCE);
		return;
	}
	method->call(nullptr, p_args, p_argcount, r_ret, method->default_arguments, r_error);
}

// ---------------------------------------------------------------------------
// Queries. Each guards the type, then reports a missing method.
// ---------------------------------------------------------------------------

#define BUILTIN_METHOD_OR_FAIL(m_retval)                      \
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, m_retval); \
	const BuiltinMethodInfo *method = lookup(p_type, p_method); \
	ERR_FAIL_NULL_V(method, m_retval)

bool Variant::has_builtin_method(Type p_type, const StringName &p_method) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, false);
	return lookup(p_type, p_method) != nullptr;
}

Variant::ValidatedBuiltInMethod Variant::get_validated_builtin_method(Type p_type, const StringName &p_method) {
	BUILTIN_METHOD_OR_FAIL(nullptr);
	return method->validated_call;
}

Variant::PtrBuiltInMethod Variant::get_ptr_builtin_method(Type p_type, const StringName &p_method) {
	BUILTIN_METHOD_OR_FAIL(nullptr);
	return method->ptrcall;
}

int Variant::get_builtin_method_argument_count(Type p_type, const StringName &p_method) {
	BUILTIN_METHOD_OR_FAIL(0);
	return method->argument_count;
}

Variant::Type Variant::get_builtin_method_argument_type(Type p_type, const StringName &p_method, int p_argument) {
	BUILTIN_METHOD_OR_FAIL(NIL);
	ERR_FAIL_INDEX_V(p_argument, method->argument_count, NIL);
	return method->get_argument_type(p_argument);
}

String Variant::get_builtin_method_argument_name(Type p_type, const StringName &p_method, int p_argument) {
	BUILTIN_METHOD_OR_FAIL(String());
	ERR_FAIL_INDEX_V(p_argument, method->argument_count, String());
	return String("arg") + String::num_int64(p_argument + 1);
}

Vector<Variant> Variant::get_builtin_method_default_arguments(Type p_type, const StringName &p_method) {
	BUILTIN_METHOD_OR_FAIL(Vector<Variant>());
	return method->default_arguments;
}

bool Variant::has_builtin_method_return_value(Type p_type, const StringName &p_method) {
	BUILTIN_METHOD_OR_FAIL(false);
	return method->has_return_type;
}

Variant::Type Variant::get_builtin_method_return_type(Type p_type, const StringName &p_method) {
	BUILTIN_METHOD_OR_FAIL(NIL);
	return method->return_type;
}

bool Variant::is_builtin_method_const(Type p_type, const StringName &p_method) {
	BUILTIN_METHOD_OR_FAIL(false);
	return method->is_const;
}

bool Variant::is_builtin_method_static(Type p_type, const StringName &p_method) {
	BUILTIN_METHOD_OR_FAIL(false);
	return method->is_static;
}

bool Variant::is_builtin_method_vararg(Type p_type, const StringName &p_method) {
	BUILTIN_METHOD_OR_FAIL(false);
	return method->is_vararg;
}

uint32_t Variant::get_builtin_method_hash(Type p_type, const StringName &p_method) {
	BUILTIN_METHOD_OR_FAIL(0);
	return builtin_method_signature_hash(*method);
}

void Variant::get_builtin_method_list(Type p_type, List<StringName> *p_list) {
	ERR_FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	ERR_FAIL_NULL(p_list);
	if (builtin_method_tables == nullptr) {
		return;
	}
	for (const StringName &name : builtin_method_tables[p_type].order) {
		p_list->push_back(name);
	}
}

int Variant::get_builtin_method_count(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, -1);
	return builtin_method_tables == nullptr ? 0 : int(builtin_method_tables[p_type].order.size());
}
