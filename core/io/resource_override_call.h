#pragma once

// The one way the resource loader and saver base classes offer an
// overridable operation to a script and then to a native extension class.
// A script receives the arguments as values and its answer is converted to
// the operation's result type; an extension receives pointers to the native
// arguments and writes the native result.

#include "core/object/object.h"
#include "core/object/script_override.h"
#include "core/variant/variant.h"

#include <type_traits>

namespace resource_override {

/// Converts a script's answer to the operation's native result type.
template <typename R>
R from_variant(const Variant &p_value) {
	if constexpr (std::is_same_v<R, bool>) {
		return p_value.booleanize();
	} else if constexpr (std::is_same_v<R, Error>) {
		return Error(int64_t(p_value));
	} else if constexpr (std::is_integral_v<R>) {
		return R(int64_t(p_value));
	} else {
		return R(p_value);
	}
}

/// An argument as a script receives it.
template <typename T>
Variant to_variant(const T &p_value) {
	return Variant(p_value);
}
template <typename T>
Variant to_variant(const Ref<T> &p_value) {
	return Variant(static_cast<Object *>(p_value.ptr()));
}

/// Offers `p_method` to the object's script, then to its extension class.
/// True, with the answer in `r_ret`, when one of them answered; a script
/// call that fails counts as no answer.
template <typename R, typename... A>
bool call(Object *p_self, const StringName &p_method, ExtensionOverrideSlot &p_slot, R &r_ret, const A &...p_args) {
	const Variant values[sizeof...(A) + 1] = { to_variant(p_args)..., Variant() };
	const Variant *value_pointers[sizeof...(A) + 1];
	for (size_t i = 0; i < sizeof...(A); i++) {
		value_pointers[i] = &values[i];
	}
	Variant answer;
	if (call_script_override(p_self, p_method, value_pointers, int(sizeof...(A)), answer)) {
		r_ret = from_variant<R>(answer);
		return true;
	}
	if (ExtensionVirtualCall implementation = find_extension_override(p_self, p_method, p_slot)) {
		const void *raw[sizeof...(A) + 1] = { static_cast<const void *>(&p_args)..., nullptr };
		implementation(p_self->_get_extension_instance(), raw, &r_ret);
		return true;
	}
	return false;
}

/// As `call`, keeping the script's answer as a value (an extension writes
/// a value too).
template <typename... A>
bool call_variant(Object *p_self, const StringName &p_method, ExtensionOverrideSlot &p_slot, Variant &r_ret, const A &...p_args) {
	const Variant values[sizeof...(A) + 1] = { to_variant(p_args)..., Variant() };
	const Variant *value_pointers[sizeof...(A) + 1];
	for (size_t i = 0; i < sizeof...(A); i++) {
		value_pointers[i] = &values[i];
	}
	if (call_script_override(p_self, p_method, value_pointers, int(sizeof...(A)), r_ret)) {
		return true;
	}
	if (ExtensionVirtualCall implementation = find_extension_override(p_self, p_method, p_slot)) {
		const void *raw[sizeof...(A) + 1] = { static_cast<const void *>(&p_args)..., nullptr };
		implementation(p_self->_get_extension_instance(), raw, &r_ret);
		return true;
	}
	return false;
}

} // namespace resource_override
