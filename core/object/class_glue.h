#pragma once

// The compile-time half of the class-declaration macro (ORMCLASS in
// object.h). For a class T deriving from P, `ClassGlue<T, P>` calls T's own
// hooks (`_set`, `_get`, `_notification`, `_bind_methods`, ...) only when T
// declares them: a hook T merely inherits is recognised by its member
// pointer's class, and the call is compiled out. Hookless classes therefore
// add nothing to the chains but the parent call.

#include <type_traits>

class StringName;
class Variant;
class PropertyInfo;
template <class T>
class List;

namespace class_glue_detail {

/// The class a member-function pointer type belongs to.
template <class M>
struct member_owner;
template <class C, class R, class... A>
struct member_owner<R (C::*)(A...)> {
	using type = C;
};
template <class C, class R, class... A>
struct member_owner<R (C::*)(A...) const> {
	using type = C;
};

/// True when `M` (the type of `&T::hook`) names a hook declared by T itself.
template <class T, class M>
inline constexpr bool declares_own = std::is_same_v<typename member_owner<M>::type, T>;

} // namespace class_glue_detail

/// Per-class glue of the class macro. Friend of T, so it may reach T's
/// protected hooks. Everything is inline and resolved at compile time.
template <class T, class P>
struct ClassGlue {
	/// Registers T once: P first, then T with P as parent, then T's bindings.
	/// Not locked: classes are registered on one thread during start-up.
	static void initialize_class() {
		static bool initialized = false;
		if (initialized) {
			return;
		}
		P::initialize_class();
		T::_add_class_to_registry(T::get_class_static(), P::get_class_static());
		// A static hook carries no class in its type, so "declared by T" is
		// told by address: an inherited `_bind_methods` is the parent's own
		// function. Compared once per class at registration (the compiler
		// folds it where it can; sanitizer builds cannot fold it at compile time).
		if (T::_get_bind_methods_fn() != P::_get_bind_methods_fn()) {
			T::_bind_methods();
		}
		initialized = true;
	}

	static bool set(T *p_self, const StringName &p_name, const Variant &p_value) {
		if constexpr (class_glue_detail::declares_own<T, decltype(&T::_set)>) {
			return p_self->_set(p_name, p_value);
		} else {
			return false;
		}
	}

	static bool get(const T *p_self, const StringName &p_name, Variant &r_ret) {
		if constexpr (class_glue_detail::declares_own<T, decltype(&T::_get)>) {
			return p_self->_get(p_name, r_ret);
		} else {
			return false;
		}
	}

	/// T's level of the property list: its heading and registered entries,
	/// then what its hook adds (the hook first when the list is built in reverse).
	static void property_list(const T *p_self, List<PropertyInfo> *p_list, bool p_reversed) {
		if (!p_reversed) {
			T::_add_registered_properties(T::get_class_static(), p_list, p_self);
		}
		if constexpr (class_glue_detail::declares_own<T, decltype(&T::_get_property_list)>) {
			p_self->_get_property_list(p_list);
		}
		if (p_reversed) {
			T::_add_registered_properties(T::get_class_static(), p_list, p_self);
		}
	}

	static void validate_property(const T *p_self, PropertyInfo &p_property) {
		if constexpr (class_glue_detail::declares_own<T, decltype(&T::_validate_property)>) {
			p_self->_validate_property(p_property);
		}
	}

	static bool can_revert(const T *p_self, const StringName &p_name) {
		if constexpr (class_glue_detail::declares_own<T, decltype(&T::_property_can_revert)>) {
			return p_self->_property_can_revert(p_name);
		} else {
			return false;
		}
	}

	static bool get_revert(const T *p_self, const StringName &p_name, Variant &r_property) {
		if constexpr (class_glue_detail::declares_own<T, decltype(&T::_property_get_revert)>) {
			return p_self->_property_get_revert(p_name, r_property);
		} else {
			return false;
		}
	}

	static void notification(T *p_self, int p_what) {
		if constexpr (class_glue_detail::declares_own<T, decltype(&T::_notification)>) {
			p_self->_notification(p_what);
		}
	}
};
