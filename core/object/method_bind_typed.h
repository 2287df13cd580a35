#pragma once

// The typed method binds: one class per signature shape (result, constness,
// static or member, parameter types), never per class. The bound member
// function is stored as a member of a placeholder class and called on the
// object after a cast; engine classes derive from `Object` with single
// inheritance, so the object address is the class's address.
//
// Classes use them through class_db_bind.h; common signatures are compiled
// once in method_bind_common.cpp (see the `extern template` list below).

#include "core/object/bind_arg.h"
#include "core/object/method_bind.h"

#include <tuple>
#include <utility>

/// The class every bound member-function pointer is stored as.
class MethodBindPlaceholderClass;

/// The bind of a function with result R (void: none) and parameters P...:
/// a member of any class (const when `CONST`), or a plain function (`STATIC`).
template <class R, bool CONST, bool STATIC, class... P>
class MethodBindTyped : public MethodBind {
public:
	using MemberFn = std::conditional_t<CONST, R (MethodBindPlaceholderClass::*)(P...) const, R (MethodBindPlaceholderClass::*)(P...)>;
	using StaticFn = R (*)(P...);
	using Fn = std::conditional_t<STATIC, StaticFn, MemberFn>;

	static constexpr int ARGUMENT_COUNT = int(sizeof...(P));

private:
	Fn function;

	template <class Reader, size_t... I>
	_FORCE_INLINE_ decltype(auto) _invoke(Object *p_object, Reader &&p_read, std::index_sequence<I...>) const {
		if constexpr (STATIC) {
			return function(p_read.template operator()<P, I>()...);
		} else {
			return (reinterpret_cast<MethodBindPlaceholderClass *>(p_object)->*function)(p_read.template operator()<P, I>()...);
		}
	}

protected:
	Variant::Type compute_argument_type(int p_index) const override;
	PropertyInfo compute_argument_info(int p_index) const override;

public:
	explicit MethodBindTyped(Fn p_function);

	Variant call(Object *p_object, const Variant **p_args, int p_arg_count, CallError &r_error) const override;
	void validated_call(Object *p_object, const Variant **p_args, Variant *r_ret) const override;
	void ptrcall(Object *p_object, const void **p_args, void *r_ret) const override;
};

// The bind family by the names the engine's documentation uses.
template <class... P>
using MethodBindT = MethodBindTyped<void, false, false, P...>;
template <class... P>
using MethodBindTC = MethodBindTyped<void, true, false, P...>;
template <class R, class... P>
using MethodBindTR = MethodBindTyped<R, false, false, P...>;
template <class R, class... P>
using MethodBindTRC = MethodBindTyped<R, true, false, P...>;
template <class... P>
using MethodBindTS = MethodBindTyped<void, false, true, P...>;
template <class R, class... P>
using MethodBindTRS = MethodBindTyped<R, false, true, P...>;

// Out-of-line members: the virtual operations are compiled where the bind is
// created (or once, for the common signatures).

template <class R, bool CONST, bool STATIC, class... P>
MethodBindTyped<R, CONST, STATIC, P...>::MethodBindTyped(Fn p_function) :
		function(p_function) {
	_is_static = STATIC;
	_is_const = CONST;
	_returns_value = !std::is_void_v<R>;
	_generate_argument_types(ARGUMENT_COUNT);
}

template <class R, bool CONST, bool STATIC, class... P>
Variant::Type MethodBindTyped<R, CONST, STATIC, P...>::compute_argument_type(int p_index) const {
	if (p_index >= 0 && p_index < ARGUMENT_COUNT) {
		static constexpr Variant::Type types[ARGUMENT_COUNT + 1] = { BindArgOf<P>::TYPE..., Variant::NIL };
		return types[p_index];
	}
	if constexpr (std::is_void_v<R>) {
		return Variant::NIL;
	} else {
		return BindArgOf<R>::TYPE;
	}
}

template <class R, bool CONST, bool STATIC, class... P>
PropertyInfo MethodBindTyped<R, CONST, STATIC, P...>::compute_argument_info(int p_index) const {
	if (p_index >= 0 && p_index < ARGUMENT_COUNT) {
		// One step per parameter: only the requested position writes.
		PropertyInfo info;
		int position = 0;
		((position++ == p_index ? (void)(info = BindArgOf<P>::info()) : (void)0), ...);
		return info;
	}
	if constexpr (std::is_void_v<R>) {
		return PropertyInfo();
	} else {
		return BindArgOf<R>::info();
	}
}

template <class R, bool CONST, bool STATIC, class... P>
Variant MethodBindTyped<R, CONST, STATIC, P...>::call(Object *p_object, const Variant **p_args, int p_arg_count, CallError &r_error) const {
	r_error.error = CallError::CALL_OK;
	const int required = ARGUMENT_COUNT - get_default_argument_count();
	if (unlikely(p_arg_count < required)) {
		// Some parameter has neither an argument nor a default.
		r_error.error = CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
		r_error.expected = required;
		return Variant();
	}
	auto read = [&]<class A, size_t I>() -> decltype(auto) {
		return BindArgOf<A>::from_variant(_argument_or_default(p_args, p_arg_count, int(I)));
	};
	if constexpr (std::is_void_v<R>) {
		_invoke(p_object, read, std::index_sequence_for<P...>());
		return Variant();
	} else {
		return BindArgOf<R>::to_variant(_invoke(p_object, read, std::index_sequence_for<P...>()));
	}
}

template <class R, bool CONST, bool STATIC, class... P>
void MethodBindTyped<R, CONST, STATIC, P...>::validated_call(Object *p_object, const Variant **p_args, Variant *r_ret) const {
	auto read = [&]<class A, size_t I>() -> decltype(auto) {
		return BindArgOf<A>::from_payload(*p_args[I]);
	};
	if constexpr (std::is_void_v<R>) {
		_invoke(p_object, read, std::index_sequence_for<P...>());
	} else {
		BindArgOf<R>::to_payload(r_ret, _invoke(p_object, read, std::index_sequence_for<P...>()));
	}
}

template <class R, bool CONST, bool STATIC, class... P>
void MethodBindTyped<R, CONST, STATIC, P...>::ptrcall(Object *p_object, const void **p_args, void *r_ret) const {
	auto read = [&]<class A, size_t I>() -> decltype(auto) {
		return BindArgOf<A>::from_ptr(p_args[I]);
	};
	if constexpr (std::is_void_v<R>) {
		_invoke(p_object, read, std::index_sequence_for<P...>());
	} else {
		BindArgOf<R>::to_ptr(r_ret, _invoke(p_object, read, std::index_sequence_for<P...>()));
	}
}

/// Builds the bind of a member function of T and stamps T's name on it.
template <class T, class R, class... P>
MethodBind *create_method_bind(R (T::*p_method)(P...)) {
	static_assert(std::is_base_of_v<Object, T>, "Only members of engine classes can be bound.");
	using Bind = MethodBindTyped<R, false, false, P...>;
	MethodBind *bind = memnew(Bind(reinterpret_cast<typename Bind::MemberFn>(p_method)));
	bind->set_instance_class(T::get_class_static());
	return bind;
}
template <class T, class R, class... P>
MethodBind *create_method_bind(R (T::*p_method)(P...) const) {
	static_assert(std::is_base_of_v<Object, T>, "Only members of engine classes can be bound.");
	using Bind = MethodBindTyped<R, true, false, P...>;
	MethodBind *bind = memnew(Bind(reinterpret_cast<typename Bind::MemberFn>(p_method)));
	bind->set_instance_class(T::get_class_static());
	return bind;
}
/// Builds the bind of a plain function (a static method).
template <class R, class... P>
MethodBind *create_static_method_bind(R (*p_function)(P...)) {
	return memnew((MethodBindTyped<R, false, true, P...>)(p_function));
}

/// The bind of a member taking (arguments, count, call error) and checking
/// them itself; R is its result (void: none). Declared arguments and the
/// result description come from the `MethodInfo` given at registration.
template <class R>
class MethodBindVarArg : public MethodBindVarArgBase {
public:
	using Fn = R (MethodBindPlaceholderClass::*)(const Variant **, int, CallError &);

private:
	Fn function;

public:
	MethodBindVarArg(Fn p_function, const MethodInfo &p_info) :
			MethodBindVarArgBase(p_info, !std::is_void_v<R>), function(p_function) {}

	Variant call(Object *p_object, const Variant **p_args, int p_arg_count, CallError &r_error) const override {
		r_error.error = CallError::CALL_OK;
		MethodBindPlaceholderClass *target = reinterpret_cast<MethodBindPlaceholderClass *>(p_object);
		if constexpr (std::is_void_v<R>) {
			(target->*function)(p_args, p_arg_count, r_error);
			return Variant();
		} else {
			return BindArgOf<R>::to_variant((target->*function)(p_args, p_arg_count, r_error));
		}
	}
};

/// Builds the variable-argument bind of a member of T.
template <class T, class R>
MethodBind *create_vararg_method_bind(R (T::*p_method)(const Variant **, int, CallError &), const MethodInfo &p_info) {
	static_assert(std::is_base_of_v<Object, T>, "Only members of engine classes can be bound.");
	MethodBind *bind = memnew(MethodBindVarArg<R>(reinterpret_cast<typename MethodBindVarArg<R>::Fn>(p_method), p_info));
	bind->set_instance_class(T::get_class_static());
	return bind;
}

// Signatures shared by many classes, compiled once in method_bind_common.cpp.
extern template class MethodBindTyped<void, false, false>;
extern template class MethodBindTyped<void, false, false, bool>;
extern template class MethodBindTyped<void, false, false, int>;
extern template class MethodBindTyped<void, false, false, float>;
extern template class MethodBindTyped<void, false, false, const String &>;
extern template class MethodBindTyped<void, false, false, const StringName &>;
extern template class MethodBindTyped<bool, true, false>;
extern template class MethodBindTyped<int, true, false>;
extern template class MethodBindTyped<float, true, false>;
extern template class MethodBindTyped<String, true, false>;
extern template class MethodBindTyped<StringName, true, false>;
