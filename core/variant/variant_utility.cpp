// The utility function table and its services: lookup, the by-name call
// with its argument-count check, introspection and the signature hash.

#include "core/error/error_macros.h"
#include "core/object/property_info.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/hashfuncs.h"
#include "core/string/vformat.h"
#include "core/templates/list.h"
#include "core/variant/variant.h"
#include "core/variant/variant_utility_slot.h"
#include "core/variant/variant_utility_table.gen.h"

namespace {

/// The table, insertion-ordered (iteration follows registration), and the
/// name list that listings read. Written only at start-up and shut-down.
AHashMap<StringName, VariantUtilityFunctionInfo> utility_function_table;
List<StringName> utility_function_name_table;
bool utility_functions_registered = false;

const VariantUtilityFunctionInfo *find(const StringName &p_name) {
	return utility_function_table.getptr(p_name);
}

} // namespace

void register_utility_function_info(const String &p_name, const Vector<String> &p_argnames, const VariantUtilityFunctionInfo &p_info) {
	// Bodies that cannot carry their script name in C++ are given with a
	// leading underscore; scripts call them without it.
	String name = p_name;
	if (name.begins_with("_")) {
		name = name.substr(1);
	}
	const StringName sname(name);
	ERR_FAIL_COND(utility_function_table.has(sname));

	// The local names make the reports read as the engine words them.
	const Vector<String> &argnames = p_argnames;
	VariantUtilityFunctionInfo bfi = p_info;
	bfi.argnames = argnames;
	if (!bfi.is_vararg) {
		ERR_FAIL_COND_MSG(argnames.size() != bfi.argcount, vformat("Wrong number of arguments binding utility function: '%s'.", name));
	}
	utility_function_table.insert(sname, bfi);
	utility_function_name_table.push_back(sname);
}

void Variant::register_utility_functions() {
	if (utility_functions_registered) {
		return;
	}
	utility_functions_registered = true;
	register_utility_table_chunks();
}

void Variant::unregister_utility_functions() {
	utility_function_table.clear();
	utility_function_name_table.clear();
	utility_functions_registered = false;
}

void Variant::call_utility_function(const StringName &p_name, Variant *r_ret, const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	const VariantUtilityFunctionInfo *info = find(p_name);
	if (info == nullptr) {
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
		r_error.argument = 0;
		r_error.expected = 0;
		return;
	}
	// The bodies read exactly their declared arguments: the count is checked
	// here so no call form ever reads past the caller's array.
	if (!info->is_vararg && p_argcount != info->argcount) {
		r_error.error = p_argcount < info->argcount ? Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS : Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS;
		r_error.argument = 0;
		r_error.expected = info->argcount;
		return;
	}
	info->call(r_ret, p_args, p_argcount, r_error);
}

bool Variant::has_utility_function(const StringName &p_name) {
	return find(p_name) != nullptr;
}

Variant::ValidatedUtilityFunction Variant::get_validated_utility_function(const StringName &p_name) {
	const VariantUtilityFunctionInfo *info = find(p_name);
	return info != nullptr ? info->validated_call : nullptr;
}

Variant::PTRUtilityFunction Variant::get_ptr_utility_function(const StringName &p_name) {
	const VariantUtilityFunctionInfo *info = find(p_name);
	return info != nullptr ? info->ptr_call : nullptr;
}

Variant::UtilityFunctionType Variant::get_utility_function_type(const StringName &p_name) {
	const VariantUtilityFunctionInfo *info = find(p_name);
	return info != nullptr ? info->type : UTILITY_FUNC_TYPE_MATH;
}

MethodInfo Variant::get_utility_function_info(const StringName &p_name) {
	MethodInfo method;
	const VariantUtilityFunctionInfo *info = find(p_name);
	if (info == nullptr) {
		return method;
	}
	method.name = p_name;
	if (info->returns_value) {
		method.return_val.type = info->return_type;
		if (info->return_type == NIL) {
			method.return_val.usage |= PROPERTY_USAGE_NIL_IS_VARIANT;
		}
	}
	if (info->is_vararg) {
		method.flags |= METHOD_FLAG_VARARG;
		return method;
	}
	for (int i = 0; i < info->argcount; i++) {
		PropertyInfo argument(info->get_arg_type(i), info->argnames[i]);
		if (argument.type == NIL) {
			argument.usage |= PROPERTY_USAGE_NIL_IS_VARIANT;
		}
		method.arguments.push_back(argument);
	}
	return method;
}

int Variant::get_utility_function_argument_count(const StringName &p_name) {
	const VariantUtilityFunctionInfo *info = find(p_name);
	return info != nullptr ? info->argcount : 0;
}

Variant::Type Variant::get_utility_function_argument_type(const StringName &p_name, int p_arg) {
	const VariantUtilityFunctionInfo *info = find(p_name);
	return info != nullptr ? info->get_arg_type(p_arg) : NIL;
}

String Variant::get_utility_function_argument_name(const StringName &p_name, int p_arg) {
	const VariantUtilityFunctionInfo *info = find(p_name);
	if (info == nullptr || info->is_vararg || p_arg < 0 || p_arg >= info->argcount) {
		return String();
	}
	return info->argnames[p_arg];
}

bool Variant::has_utility_function_return_value(const StringName &p_name) {
	const VariantUtilityFunctionInfo *info = find(p_name);
	return info != nullptr && info->returns_value;
}

Variant::Type Variant::get_utility_function_return_type(const StringName &p_name) {
	const VariantUtilityFunctionInfo *info = find(p_name);
	return info != nullptr ? info->return_type : NIL;
}

bool Variant::is_utility_function_vararg(const StringName &p_name) {
	const VariantUtilityFunctionInfo *info = find(p_name);
	return info != nullptr && info->is_vararg;
}

uint32_t Variant::get_utility_function_hash(const StringName &p_name) {
	const VariantUtilityFunctionInfo *bfi = find(p_name);
	ERR_FAIL_NULL_V(bfi, 0);

	uint32_t hash = hash_murmur3_one_32(bfi->is_vararg ? 1u : 0u);
	hash = hash_murmur3_one_32(bfi->returns_value ? 1u : 0u, hash);
	if (bfi->returns_value) {
		hash = hash_murmur3_one_32(uint32_t(bfi->return_type), hash);
	}
	hash = hash_murmur3_one_32(uint32_t(bfi->argcount), hash);
	for (int i = 0; i < bfi->argcount; i++) {
		hash = hash_murmur3_one_32(uint32_t(bfi->get_arg_type(i)), hash);
	}
	return hash_fmix32(hash);
}

void Variant::get_utility_function_list(List<StringName> *r_functions) {
	for (const StringName &name : utility_function_name_table) {
		r_functions->push_back(name);
	}
}

int Variant::get_utility_function_count() {
	return int(utility_function_name_table.size());
}
