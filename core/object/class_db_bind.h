#pragma once

// The binding half of the class registry: include it in the file that
// defines a class's `_bind_methods`. `ClassDB::bind_method` builds the bind
// of the member function's exact signature and files it with its trailing
// default values.

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"

namespace class_db_bind_detail {

template <class... D>
MethodBind *file_bind(MethodBind *p_bind, bool p_compatibility, const char *p_name, const D &...p_defaults) {
	if constexpr (sizeof...(D) == 0) {
		return ClassDB::bind_methodfi(p_bind, p_compatibility, p_name, nullptr, 0);
	} else {
		const Variant values[sizeof...(D)] = { Variant(p_defaults)... };
		const Variant *pointers[sizeof...(D)];
		for (size_t i = 0; i < sizeof...(D); i++) {
			pointers[i] = &values[i];
		}
		return ClassDB::bind_methodfi(p_bind, p_compatibility, p_name, pointers, int(sizeof...(D)));
	}
}

template <class M>
struct ReturnsRawObject : std::false_type {};
template <class T, class... P>
struct ReturnsRawObject<Object *(T::*)(P...)> : std::true_type {};
template <class T, class... P>
struct ReturnsRawObject<Object *(T::*)(P...) const> : std::true_type {};
template <class... P>
struct ReturnsRawObject<Object *(*)(P...)> : std::true_type {};

} // namespace class_db_bind_detail

template <class M, class... D>
MethodBind *ClassDB::bind_method(const char *p_name, M p_method, const D &...p_defaults) {
	MethodBind *bind = create_method_bind(p_method);
	bind->_set_returns_raw_object(class_db_bind_detail::ReturnsRawObject<M>::value);
	return class_db_bind_detail::file_bind(bind, false, p_name, p_defaults...);
}

template <class M, class... D>
MethodBind *ClassDB::bind_compatibility_method(const char *p_name, M p_method, const D &...p_defaults) {
	MethodBind *bind = create_method_bind(p_method);
	bind->_set_returns_raw_object(class_db_bind_detail::ReturnsRawObject<M>::value);
	return class_db_bind_detail::file_bind(bind, true, p_name, p_defaults...);
}

template <class F, class... D>
MethodBind *ClassDB::bind_static_method(const StringName &p_class, const char *p_name, F p_function, const D &...p_defaults) {
	MethodBind *bind = create_static_method_bind(p_function);
	bind->set_instance_class(p_class);
	bind->_set_returns_raw_object(class_db_bind_detail::ReturnsRawObject<F>::value);
	return class_db_bind_detail::file_bind(bind, false, p_name, p_defaults...);
}

template <class M>
MethodBind *ClassDB::bind_vararg_method(const char *p_name, M p_method, const MethodInfo &p_info, const Vector<Variant> &p_defaults) {
	Lock lock(Lock::STATE_WRITE);
	MethodInfo info = p_info;
	info.name = p_name;
	MethodBind *bind = create_vararg_method_bind(p_method, info);
	ERR_FAIL_NULL_V(bind, nullptr);
	return _bind_vararg_method(bind, StringName(p_name), p_defaults);
}
