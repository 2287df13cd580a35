#include "core/variant/variant_callable.h"

#include "core/math/expression_services.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/variant_bound_method_hook.h"
#include "core/variant/variant_call.h"

VariantCallable::VariantCallable(const Variant &p_variant, const StringName &p_method) :
		variant(p_variant), method(p_method) {
	// The value's hash, then the method's signature hash mixed in as a 64-bit
	// word (low word, then a zero high word), as the callable's hash.
	uint32_t h = variant.recursive_hash(0);
	const uint32_t m = (uint32_t(variant.get_type()) < uint32_t(Variant::VARIANT_MAX) && Variant::has_builtin_method(variant.get_type(), method))
			? Variant::get_builtin_method_hash(variant.get_type(), method)
			: 0;
	hash_value = hash_murmur3_one_64(m, h);
}

bool VariantCallable::compare_equal(const CallableCustom *p_a, const CallableCustom *p_b) {
	const VariantCallable *a = static_cast<const VariantCallable *>(p_a);
	const VariantCallable *b = static_cast<const VariantCallable *>(p_b);
	// The hash only rejects: equal hashes may still be different callables.
	if (a->hash_value != b->hash_value) {
		return false;
	}
	return a->method == b->method && a->variant.get_type() == b->variant.get_type() && a->variant.equals_for_hash(b->variant, 0, true);
}

bool VariantCallable::compare_less(const CallableCustom *p_a, const CallableCustom *p_b) {
	const VariantCallable *a = static_cast<const VariantCallable *>(p_a);
	const VariantCallable *b = static_cast<const VariantCallable *>(p_b);
	if (a->hash_value != b->hash_value) {
		return a->hash_value < b->hash_value;
	}
	if (a->variant.get_type() != b->variant.get_type()) {
		return a->variant.get_type() < b->variant.get_type();
	}
	if (a->method != b->method) {
		return String(a->method) < String(b->method);
	}
	return Variant::less_general(a->variant, b->variant);
}

String VariantCallable::get_as_text() const {
	return Variant::get_type_name(variant.get_type()) + "::" + String(method);
}

bool VariantCallable::is_valid() const {
	return Variant::has_builtin_method(variant.get_type(), method);
}

void VariantCallable::call(const Variant **p_arguments, int p_argcount, Variant &r_return_value, Callable::CallError &r_call_error) const {
	Variant receiver = variant;
	receiver.callp(method, p_arguments, p_argcount, r_return_value, r_call_error);
}

int VariantCallable::get_argument_count(bool &r_is_valid) const {
	if (!Variant::has_builtin_method(variant.get_type(), method)) {
		r_is_valid = false;
		return 0;
	}
	r_is_valid = true;
	return Variant::get_builtin_method_argument_count(variant.get_type(), method);
}

// ---------------------------------------------------------------------------
// Hooks.
// ---------------------------------------------------------------------------

namespace {

bool read_bound_method(const Variant &p_base, const StringName &p_method, Variant &r_callable) {
	if (p_base.get_type() == Variant::OBJECT || !Variant::has_builtin_method(p_base.get_type(), p_method)) {
		return false;
	}
	r_callable = Callable(memnew(VariantCallable(p_base, p_method)));
	return true;
}

bool expression_find_method(Variant::Type p_type, const StringName &p_method, bool &r_is_const) {
	if (uint32_t(p_type) >= uint32_t(Variant::VARIANT_MAX)) {
		return false;
	}
	const BuiltinMethodInfo *info = find_builtin_method(p_type, p_method);
	if (info == nullptr) {
		return false;
	}
	r_is_const = info->is_const;
	return true;
}

void expression_call_method(Variant &p_base, const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, CallError &r_error) {
	p_base.callp(p_method, p_args, p_argcount, r_ret, r_error);
}

} // namespace

void install_builtin_method_hooks() {
	variant_bound_method_reader = &read_bound_method;
	ExpressionServices &services = expression_services();
	services.find_builtin_method = &expression_find_method;
	services.call_builtin_method = &expression_call_method;
}
