#pragma once

// The registration template of the global utility functions. A body is a
// plain C++ function; its signature alone decides the argument count, the
// argument and return types, the vararg flag and the three call forms, so a
// row of the table cannot disagree with the code it names. Three shapes of
// body are understood:
//
//   R f(A...)                                   fixed arguments, no errors;
//   R f(A..., Callable::CallError &)            fixed arguments that may fail
//                                               (the `Variant`-typed ones);
//   R f(const Variant **, int, Callable::CallError &)   any number of values.
//
// A is `double` (float), `int64_t` (int), `bool`, `String`, a packed array
// or `const Variant &` (any value); R is one of those, `Variant` (any value),
// `Object *`, `RID` or `void`.

#include "core/object/object.h"
#include "core/variant/variant.h"
#include "core/variant/variant_traits.h"

#include <tuple>
#include <type_traits>
#include <utility>

/// One row of the utility function table.
struct VariantUtilityFunctionInfo {
	Variant::UtilityFunction call = nullptr;
	Variant::ValidatedUtilityFunction validated_call = nullptr;
	Variant::PTRUtilityFunction ptr_call = nullptr;
	/// The registered argument names (empty for vararg functions).
	Vector<String> argnames;
	bool is_vararg = false;
	bool returns_value = false;
	/// Number of fixed arguments.
	int argcount = 0;
	/// Declared type of argument `p_arg`; `NIL` outside the arguments.
	Variant::Type (*get_arg_type)(int p_arg) = nullptr;
	/// `NIL` for any value and for no value (see `returns_value`).
	Variant::Type return_type = Variant::NIL;
	Variant::UtilityFunctionType type = Variant::UTILITY_FUNC_TYPE_MATH;
};

/// Enters one record under `p_name` (a leading "_" dropped). A name already
/// present, or argument names that do not match a fixed argument count,
/// are reported and refused; the table is then unchanged.
void register_utility_function_info(const String &p_name, const Vector<String> &p_argnames, const VariantUtilityFunctionInfo &p_info);

namespace utility_slot {

/// The `Variant::Type` a C++ argument or result type stands for.
template <class T>
constexpr Variant::Type type_of() {
	if constexpr (std::is_same_v<T, Variant> || std::is_void_v<T>) {
		return Variant::NIL;
	} else if constexpr (std::is_same_v<T, Object *>) {
		return Variant::OBJECT;
	} else {
		return VariantTraits<T>::TYPE;
	}
}

template <class T>
using bare = std::remove_cv_t<std::remove_reference_t<T>>;

/// Reads an argument in the generic form: the `Variant` conversion to T.
template <class T>
_FORCE_INLINE_ T from_variant(const Variant &p_value) {
	if constexpr (std::is_same_v<T, Variant>) {
		return p_value;
	} else {
		return static_cast<T>(p_value);
	}
}

/// Reads an argument that already holds T (validated form).
template <class T>
_FORCE_INLINE_ const T &from_validated(const Variant &p_value) {
	if constexpr (std::is_same_v<T, Variant>) {
		return p_value;
	} else {
		return VariantTraits<T>::get(p_value);
	}
}

template <class... A>
struct LastIsError : std::false_type {};
template <class A0>
struct LastIsError<A0> : std::is_same<A0, Callable::CallError &> {};
template <class A0, class A1, class... Rest>
struct LastIsError<A0, A1, Rest...> : LastIsError<A1, Rest...> {};

} // namespace utility_slot

/// The three call forms and the signature facts of the body `F`.
template <auto F, class Signature = decltype(F)>
struct UtilitySlot;

/// Fixed arguments, with or without a trailing call error.
template <auto F, class R, class... A>
struct UtilitySlot<F, R (*)(A...)> {
	static constexpr bool WITH_ERROR = utility_slot::LastIsError<A...>::value;
	static constexpr int ARGC = int(sizeof...(A)) - (WITH_ERROR ? 1 : 0);
	template <size_t I>
	using Arg = utility_slot::bare<std::tuple_element_t<I, std::tuple<A...>>>;

	static constexpr bool RETURNS = !std::is_void_v<R>;
	static constexpr bool VARARG = false;
	static constexpr Variant::Type RETURN_TYPE = utility_slot::type_of<R>();

	static Variant::Type get_arg_type(int p_arg) {
		return arg_type(p_arg, std::make_index_sequence<size_t(ARGC)>{});
	}

	static void call(Variant *r_ret, const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
		(void)p_argcount;
		r_error.error = Callable::CallError::CALL_OK;
		call_generic(r_ret, p_args, r_error, std::make_index_sequence<size_t(ARGC)>{});
	}

	static void validated_call(Variant *r_ret, const Variant **p_args, int p_argcount) {
		(void)p_argcount;
		call_validated(r_ret, p_args, std::make_index_sequence<size_t(ARGC)>{});
	}

	static void ptr_call(void *r_ret, const void **p_args, int p_argcount) {
		(void)p_argcount;
		call_ptr(r_ret, p_args, std::make_index_sequence<size_t(ARGC)>{});
	}

private:
	template <size_t... I>
	static Variant::Type arg_type(int p_arg, std::index_sequence<I...>) {
		constexpr Variant::Type types[] = { utility_slot::type_of<Arg<I>>()..., Variant::NIL };
		return p_arg >= 0 && p_arg < ARGC ? types[p_arg] : Variant::NIL;
	}

	/// Runs the body; the call error is passed only to bodies that take one
	/// (the other forms give them a scratch record).
	template <class... P>
	static decltype(auto) invoke(Callable::CallError &r_error, P &&...p_args) {
		if constexpr (WITH_ERROR) {
			return F(std::forward<P>(p_args)..., r_error);
		} else {
			(void)r_error;
			return F(std::forward<P>(p_args)...);
		}
	}

	template <size_t... I>
	static void call_generic(Variant *r_ret, const Variant **p_args, Callable::CallError &r_error, std::index_sequence<I...>) {
		(void)p_args;
		if constexpr (RETURNS) {
			*r_ret = invoke(r_error, utility_slot::from_variant<Arg<I>>(*p_args[I])...);
		} else {
			invoke(r_error, utility_slot::from_variant<Arg<I>>(*p_args[I])...);
			*r_ret = Variant();
		}
	}

	template <size_t... I>
	static void call_validated(Variant *r_ret, const Variant **p_args, std::index_sequence<I...>) {
		(void)p_args;
		Callable::CallError scratch;
		if constexpr (RETURNS) {
			*r_ret = invoke(scratch, utility_slot::from_validated<Arg<I>>(*p_args[I])...);
		} else {
			invoke(scratch, utility_slot::from_validated<Arg<I>>(*p_args[I])...);
			*r_ret = Variant();
		}
	}

	template <size_t... I>
	static void call_ptr(void *r_ret, const void **p_args, std::index_sequence<I...>) {
		(void)p_args;
		Callable::CallError scratch;
		if constexpr (RETURNS) {
			*static_cast<R *>(r_ret) = invoke(scratch, *static_cast<const Arg<I> *>(p_args[I])...);
		} else {
			(void)r_ret;
			invoke(scratch, *static_cast<const Arg<I> *>(p_args[I])...);
		}
	}
};

/// Any number of `Variant` arguments.
template <auto F, class R>
struct UtilitySlot<F, R (*)(const Variant **, int, Callable::CallError &)> {
	static constexpr int ARGC = 0;
	static constexpr bool RETURNS = !std::is_void_v<R>;
	static constexpr bool VARARG = true;
	static constexpr Variant::Type RETURN_TYPE = utility_slot::type_of<R>();

	static Variant::Type get_arg_type(int) { return Variant::NIL; }

	static void call(Variant *r_ret, const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
		r_error.error = Callable::CallError::CALL_OK;
		if constexpr (RETURNS) {
			*r_ret = F(p_args, p_argcount, r_error);
		} else {
			F(p_args, p_argcount, r_error);
			*r_ret = Variant();
		}
	}

	static void validated_call(Variant *r_ret, const Variant **p_args, int p_argcount) {
		Callable::CallError scratch;
		call(r_ret, p_args, p_argcount, scratch);
	}

	static void ptr_call(void *r_ret, const void **p_args, int p_argcount) {
		// Every argument of a vararg function is a `Variant`.
		const Variant **args = reinterpret_cast<const Variant **>(p_args);
		Callable::CallError scratch;
		if constexpr (RETURNS) {
			*static_cast<R *>(r_ret) = F(args, p_argcount, scratch);
		} else {
			(void)r_ret;
			F(args, p_argcount, scratch);
		}
	}
};

/// Registers the body `F` under `p_name` with its argument names and group.
template <auto F>
void register_utility_function(const char *p_name, std::initializer_list<const char *> p_argnames, Variant::UtilityFunctionType p_type) {
	using Slot = UtilitySlot<F>;
	VariantUtilityFunctionInfo info;
	info.call = &Slot::call;
	info.validated_call = &Slot::validated_call;
	info.ptr_call = &Slot::ptr_call;
	info.is_vararg = Slot::VARARG;
	info.returns_value = Slot::RETURNS;
	info.argcount = Slot::ARGC;
	info.get_arg_type = &Slot::get_arg_type;
	info.return_type = Slot::RETURN_TYPE;
	info.type = p_type;
	Vector<String> names;
	for (const char *name : p_argnames) {
		names.push_back(String(name));
	}
	register_utility_function_info(String(p_name), names, info);
}
