#pragma once

// The templates every built-in method's call forms are made of. A method is
// one operation: a const member of the value type (`BuiltinMember<&Vector2::angle>`),
// a static function without receiver (`BuiltinStatic<&Color::hex>`), or a
// helper whose first parameter is the receiver (`BuiltinFn<&vector3_slerp>`).
// From the operation's C++ signature `BuiltinSlot` derives the declared
// argument and return types and the generic, validated and pointer forms,
// so the generated registration names only the operation.
//
// Internal to the registry: only the generated chunks include this.

#include "core/variant/variant_call.h"
#include "core/variant/variant_traits.h"

#include <array>
#include <tuple>
#include <type_traits>
#include <utility>

/// How one C++ parameter type travels through the three forms: the
/// declared `Variant::Type`, the conversion from any `Variant` (generic
/// form), the read of a payload that holds exactly TYPE (validated form)
/// and of a plain value (pointer form). Plain values follow the extension
/// layout: bool one byte, int 64 bits, float a double, the rest the value.
template <class T, class = void>
struct BuiltinArg {
	static constexpr Variant::Type TYPE = VariantTraits<T>::TYPE;
	_FORCE_INLINE_ static T convert(const Variant &p_v) { return p_v.operator T(); }
	_FORCE_INLINE_ static const T &from_payload(const Variant &p_v) { return VariantTraits<T>::get(p_v); }
	_FORCE_INLINE_ static const T &from_raw(const void *p_raw) { return *static_cast<const T *>(p_raw); }
};

/// Any value: the `Variant` itself.
template <>
struct BuiltinArg<Variant> {
	static constexpr Variant::Type TYPE = Variant::NIL;
	_FORCE_INLINE_ static const Variant &convert(const Variant &p_v) { return p_v; }
	_FORCE_INLINE_ static const Variant &from_payload(const Variant &p_v) { return p_v; }
	_FORCE_INLINE_ static const Variant &from_raw(const void *p_raw) { return *static_cast<const Variant *>(p_raw); }
};

/// A bool is one byte; any non-zero byte counts as true.
template <>
struct BuiltinArg<bool> {
	static constexpr Variant::Type TYPE = Variant::BOOL;
	_FORCE_INLINE_ static bool convert(const Variant &p_v) { return p_v.operator bool(); }
	_FORCE_INLINE_ static bool from_payload(const Variant &p_v) { return VariantInternal::payload(p_v)._mem[0] != 0; }
	_FORCE_INLINE_ static bool from_raw(const void *p_raw) { return *static_cast<const uint8_t *>(p_raw) != 0; }
};

/// Floats travel as doubles; a single-precision parameter is narrowed.
template <class T>
struct BuiltinArg<T, std::enable_if_t<std::is_floating_point_v<T>>> {
	static constexpr Variant::Type TYPE = Variant::FLOAT;
	_FORCE_INLINE_ static T convert(const Variant &p_v) { return T(p_v.operator double()); }
	_FORCE_INLINE_ static T from_payload(const Variant &p_v) { return T(VariantTraits<double>::get(p_v)); }
	_FORCE_INLINE_ static T from_raw(const void *p_raw) { return T(*static_cast<const double *>(p_raw)); }
};

/// Integers and enumerations travel as 64-bit integers; a narrower
/// parameter takes the low bits.
template <class T>
struct BuiltinArg<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
	static constexpr Variant::Type TYPE = Variant::INT;
	_FORCE_INLINE_ static T convert(const Variant &p_v) { return T(p_v.operator int64_t()); }
	_FORCE_INLINE_ static T from_payload(const Variant &p_v) { return T(VariantTraits<int64_t>::get(p_v)); }
	_FORCE_INLINE_ static T from_raw(const void *p_raw) { return T(*static_cast<const int64_t *>(p_raw)); }
};

/// How a C++ result travels out: the declared type and the three stores.
/// Results widen like arguments: floats to double, integers and
/// enumerations to 64 bits (signed or unsigned as their type).
template <class R, class = void>
struct BuiltinRet {
	using Stored = R;
	static constexpr Variant::Type TYPE = VariantTraits<R>::TYPE;
};
template <>
struct BuiltinRet<Variant> {
	using Stored = Variant;
	static constexpr Variant::Type TYPE = Variant::NIL;
};
template <>
struct BuiltinRet<bool> {
	using Stored = bool;
	static constexpr Variant::Type TYPE = Variant::BOOL;
};
template <class R>
struct BuiltinRet<R, std::enable_if_t<std::is_floating_point_v<R>>> {
	using Stored = double;
	static constexpr Variant::Type TYPE = Variant::FLOAT;
};
template <class R>
struct BuiltinRet<R, std::enable_if_t<(std::is_integral_v<R> && !std::is_same_v<R, bool>) || std::is_enum_v<R>>> {
	using Stored = int64_t;
	static constexpr Variant::Type TYPE = Variant::INT;
};

/// Generic store: releases what the result held, then writes the value.
template <class S>
_FORCE_INLINE_ void builtin_store_generic(Variant &r_ret, const S &p_value) {
	if constexpr (std::is_same_v<S, Variant>) {
		r_ret = p_value;
	} else {
		if (VariantInternal::needs_release(r_ret.get_type())) {
			r_ret.clear();
		}
		auto &payload = VariantInternal::payload(r_ret);
		payload._words[0] = 0;
		payload._words[1] = 0;
		VariantTraits<S>::construct(r_ret, p_value);
		VariantInternal::set_type(r_ret, VariantTraits<S>::TYPE);
	}
}

/// Validated store into a result that already holds the return type.
template <class S>
_FORCE_INLINE_ void builtin_store_validated(Variant &r_ret, const S &p_value) {
	if constexpr (std::is_same_v<S, Variant>) {
		r_ret = p_value;
	} else {
		VariantTraits<S>::get(r_ret) = p_value;
	}
}

/// Pointer store over the plain value at `r_ret`.
template <class S>
_FORCE_INLINE_ void builtin_store_raw(void *r_ret, const S &p_value) {
	if constexpr (std::is_same_v<S, bool>) {
		*static_cast<uint8_t *>(r_ret) = p_value ? 1 : 0;
	} else {
		*static_cast<S *>(r_ret) = p_value;
	}
}

/// A const member function of the value type.
template <auto M>
struct BuiltinMember;
template <class C, class R, class... A, R (C::*M)(A...) const>
struct BuiltinMember<M> {
	using Self = C;
	using Ret = R;
	using Args = std::tuple<std::decay_t<A>...>;
	static constexpr bool HAS_SELF = true;
	template <class... P>
	_FORCE_INLINE_ static R invoke(const C &p_self, P &&...p_args) { return (p_self.*M)(std::forward<P>(p_args)...); }
};

/// A function without receiver (a static member or a free function).
template <auto F>
struct BuiltinStatic;
template <class R, class... A, R (*F)(A...)>
struct BuiltinStatic<F> {
	using Self = void;
	using Ret = R;
	using Args = std::tuple<std::decay_t<A>...>;
	static constexpr bool HAS_SELF = false;
	template <class... P>
	_FORCE_INLINE_ static R invoke(P &&...p_args) { return F(std::forward<P>(p_args)...); }
};

/// A helper taking the receiver first, for methods the value type has no
/// member for.
template <auto F>
struct BuiltinFn;
template <class C, class R, class... A, R (*F)(const C &, A...)>
struct BuiltinFn<F> {
	using Self = C;
	using Ret = R;
	using Args = std::tuple<std::decay_t<A>...>;
	static constexpr bool HAS_SELF = true;
	template <class... P>
	_FORCE_INLINE_ static R invoke(const C &p_self, P &&...p_args) { return F(p_self, std::forward<P>(p_args)...); }
};

/// Marks an operation without result whose generic form leaves the
/// caller's result `Variant` as it was passed instead of clearing it to Nil
/// (the element setters `set` of `Array` and of the packed arrays, which
/// scripts call in tight loops and whose result nobody reads).
template <class Op>
struct BuiltinKeepsResult : Op {
	static constexpr bool KEEPS_RESULT = true;
};

/// True for operations wrapped in `BuiltinKeepsResult`.
template <class Op>
inline constexpr bool builtin_keeps_result = requires { requires Op::KEEPS_RESULT; };

template <class Op, class Args = typename Op::Args>
struct BuiltinSlot;

/// The three call forms and the argument-type query of one operation.
template <class Op, class... A>
struct BuiltinSlot<Op, std::tuple<A...>> {
	using R = std::decay_t<typename Op::Ret>;
	static constexpr int ARGUMENT_COUNT = int(sizeof...(A));
	static constexpr bool HAS_RETURN = !std::is_void_v<R>;

	static constexpr Variant::Type return_type() {
		if constexpr (HAS_RETURN) {
			return BuiltinRet<R>::TYPE;
		} else {
			return Variant::NIL;
		}
	}

	/// True when the declared types of a table row match this operation.
	template <Variant::Type... T>
	static constexpr bool matches() {
		if constexpr (sizeof...(T) != sizeof...(A)) {
			return false;
		} else {
			return ((BuiltinArg<A>::TYPE == T) && ... && true);
		}
	}

	static Variant::Type argument_type(int p_argument) {
		static constexpr Variant::Type types[] = { BuiltinArg<A>::TYPE..., Variant::NIL };
		return (p_argument >= 0 && p_argument < ARGUMENT_COUNT) ? types[p_argument] : Variant::NIL;
	}

	template <class... P>
	_FORCE_INLINE_ static void run_generic(Variant *p_base, Variant &r_ret, P &&...p_args) {
		// Without a result the generic form clears the caller's result first,
		// so a stale value never passes for one; the validated and pointer
		// forms leave it alone.
		if constexpr (!HAS_RETURN && !builtin_keeps_result<Op>) {
			r_ret = Variant();
		}
		auto run = [&]() -> decltype(auto) {
			if constexpr (Op::HAS_SELF) {
				return Op::invoke(VariantTraits<typename Op::Self>::get(*p_base), std::forward<P>(p_args)...);
			} else {
				return Op::invoke(std::forward<P>(p_args)...);
			}
		};
		if constexpr (HAS_RETURN) {
			const typename BuiltinRet<R>::Stored value = run();
			builtin_store_generic(r_ret, value);
		} else {
			run();
		}
	}

	template <size_t... I>
	_FORCE_INLINE_ static void call_impl(Variant *p_base, const Variant **p_args, Variant &r_ret, std::index_sequence<I...>) {
		run_generic(p_base, r_ret, BuiltinArg<A>::convert(*p_args[I])...);
	}

	static void call(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret, const Vector<Variant> &p_defaults, Callable::CallError &r_error) {
		if constexpr (ARGUMENT_COUNT == 0) {
			r_error.error = Callable::CallError::CALL_OK;
			call_impl(p_base, p_args, r_ret, std::index_sequence<>());
		} else {
			if (likely(p_argcount >= ARGUMENT_COUNT)) {
				r_error.error = Callable::CallError::CALL_OK;
				call_impl(p_base, p_args, r_ret, std::index_sequence_for<A...>());
				return;
			}
			// Missing trailing arguments come from the defaults, which cover
			// the last `defaults` arguments; fewer than that cannot be made up.
			const int defaults = p_defaults.size();
			if (p_argcount < 0 || p_argcount + defaults < ARGUMENT_COUNT) {
				r_error.error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGS;
				r_error.argument = 0;
				r_error.expected = ARGUMENT_COUNT;
				return;
			}
			std::array<const Variant *, sizeof...(A)> sources;
			for (int i = 0; i < ARGUMENT_COUNT; i++) {
				sources[i] = i < p_argcount ? p_args[i] : &p_defaults[defaults - ARGUMENT_COUNT + i];
			}
			r_error.error = Callable::CallError::CALL_OK;
			call_impl(p_base, sources.data(), r_ret, std::index_sequence_for<A...>());
		}
	}

	template <size_t... I>
	_FORCE_INLINE_ static void validated_impl(Variant *p_base, const Variant **p_args, Variant *r_ret, std::index_sequence<I...>) {
		auto run = [&]() -> decltype(auto) {
			if constexpr (Op::HAS_SELF) {
				return Op::invoke(VariantTraits<typename Op::Self>::get(*p_base), BuiltinArg<A>::from_payload(*p_args[I])...);
			} else {
				return Op::invoke(BuiltinArg<A>::from_payload(*p_args[I])...);
			}
		};
		if constexpr (HAS_RETURN) {
			const typename BuiltinRet<R>::Stored value = run();
			builtin_store_validated(*r_ret, value);
		} else {
			run();
		}
	}

	static void validated_call(Variant *p_base, const Variant **p_args, int, Variant *r_ret) {
		validated_impl(p_base, p_args, r_ret, std::index_sequence_for<A...>());
	}

	template <size_t... I>
	_FORCE_INLINE_ static void ptr_impl(void *p_base, const void **p_args, void *r_ret, std::index_sequence<I...>) {
		auto run = [&]() -> decltype(auto) {
			if constexpr (Op::HAS_SELF) {
				return Op::invoke(*static_cast<const typename Op::Self *>(p_base), BuiltinArg<A>::from_raw(p_args[I])...);
			} else {
				return Op::invoke(BuiltinArg<A>::from_raw(p_args[I])...);
			}
		};
		if constexpr (HAS_RETURN) {
			const typename BuiltinRet<R>::Stored value = run();
			builtin_store_raw(r_ret, value);
		} else {
			run();
		}
	}

	static void ptrcall(void *p_base, const void **p_args, void *r_ret, int) {
		ptr_impl(p_base, p_args, r_ret, std::index_sequence_for<A...>());
	}
};

/// The record of a method made of a slot's forms and argument-type query
/// (`BuiltinSlot` or `BuiltinVarargSlot`) and the row's flags.
template <class Slot>
BuiltinMethodInfo builtin_slot_info(bool p_const, bool p_static, bool p_has_return, Variant::Type p_return_type) {
	BuiltinMethodInfo info;
	info.call = &Slot::call;
	info.validated_call = &Slot::validated_call;
	info.ptrcall = &Slot::ptrcall;
	info.is_const = p_const;
	info.is_static = p_static;
	info.has_return_type = p_has_return;
	info.return_type = p_return_type;
	info.argument_count = Slot::ARGUMENT_COUNT;
	info.get_argument_type = &Slot::argument_type;
	return info;
}

/// Registers one table row. The row's declared return and argument types
/// must be those the operation's C++ signature gives (checked at compile
/// time, so the rows and the operations cannot drift apart).
template <class Op, Variant::Type TYPE, Variant::Type R, Variant::Type... A>
void builtin_register(const char *p_name, const Vector<Variant> &p_defaults, bool p_const, bool p_static) {
	using Slot = BuiltinSlot<Op>;
	static_assert(Slot::return_type() == R, "The row's return type differs from the operation's.");
	static_assert(Slot::template matches<A...>(), "The row's argument types differ from the operation's.");
	if constexpr (Op::HAS_SELF) {
		static_assert(VariantTraits<typename Op::Self>::TYPE == TYPE, "The operation's receiver is not the row's type.");
	}
	BuiltinMethodInfo info = builtin_slot_info<Slot>(p_const, p_static, Slot::HAS_RETURN, R);
	info.default_arguments = p_defaults;
	register_builtin_method(TYPE, p_name, info);
}

// ---------------------------------------------------------------------------
// Receivers that change, object results, and methods taking any number of
// arguments: what the container, callable and signal tables need beyond
// the math types.
// ---------------------------------------------------------------------------

/// A member function that changes the receiver (`Array::push_back`). The
/// three forms hand over the receiver the caller owns (the payload of its
/// `Variant`, or the plain value at the pointer form's address), never a
/// copy, so the change is seen by the caller.
template <class C, class R, class... A, R (C::*M)(A...)>
struct BuiltinMember<M> {
	using Self = C;
	using Ret = R;
	using Args = std::tuple<std::decay_t<A>...>;
	static constexpr bool HAS_SELF = true;
	template <class... P>
	_FORCE_INLINE_ static R invoke(const C &p_self, P &&...p_args) { return (const_cast<C &>(p_self).*M)(std::forward<P>(p_args)...); }
};

/// A helper that changes the receiver, taking it first by reference.
template <class C, class R, class... A, R (*F)(C &, A...)>
	requires(!std::is_const_v<C>)
struct BuiltinFn<F> {
	using Self = C;
	using Ret = R;
	using Args = std::tuple<std::decay_t<A>...>;
	static constexpr bool HAS_SELF = true;
	template <class... P>
	_FORCE_INLINE_ static R invoke(const C &p_self, P &&...p_args) { return F(const_cast<C &>(p_self), std::forward<P>(p_args)...); }
};

/// Runs a `String` operation on a `StringName` receiver: the name's text is
/// copied into a `String` (shared, not re-encoded) and the name never
/// changes. Used for every `StringName` method but `hash`.
template <class Op>
struct BuiltinOnStringName {
	using Self = StringName;
	using Ret = typename Op::Ret;
	using Args = typename Op::Args;
	static constexpr bool HAS_SELF = true;
	template <class... P>
	_FORCE_INLINE_ static Ret invoke(const StringName &p_self, P &&...p_args) { return Op::invoke(String(p_self), std::forward<P>(p_args)...); }
};

/// An object result: declared as `Object`, stored as a `Variant` holding the
/// object (a counted object gains a reference; one being freed gives a null
/// object), and as the plain pointer in the pointer form.
struct BuiltinObjectResult {
	Object *object = nullptr;
	BuiltinObjectResult(Object *p_object) :
			object(p_object) {}
};
template <>
struct BuiltinRet<Object *> {
	using Stored = BuiltinObjectResult;
	static constexpr Variant::Type TYPE = Variant::OBJECT;
};
inline void builtin_store_generic(Variant &r_ret, const BuiltinObjectResult &p_value) {
	r_ret = Variant(p_value.object);
}
inline void builtin_store_validated(Variant &r_ret, const BuiltinObjectResult &p_value) {
	r_ret = Variant(p_value.object);
}
inline void builtin_store_raw(void *r_ret, const BuiltinObjectResult &p_value) {
	*static_cast<Object **>(r_ret) = p_value.object;
}

/// The one body of a method taking any number of arguments: it receives
/// the receiver, every passed argument unconverted, and sets the result and
/// the call status itself (it may leave either untouched).
typedef void (*BuiltinVarargBody)(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret, Callable::CallError &r_error);

/// The three forms of a vararg method over its body. `A` are the declared
/// fixed arguments (before the free ones); with `EVERY_INDEX` the type of
/// the last fixed argument is answered for every index (`rpc_id`).
template <BuiltinVarargBody F, Variant::Type TYPE, bool HAS_RETURN, Variant::Type R, bool EVERY_INDEX, Variant::Type... A>
struct BuiltinVarargSlot {
	static constexpr int ARGUMENT_COUNT = int(sizeof...(A));

	static Variant::Type argument_type(int p_argument) {
		if constexpr (sizeof...(A) == 0) {
			return Variant::NIL;
		} else {
			static constexpr Variant::Type types[] = { A... };
			if (p_argument >= 0 && p_argument < ARGUMENT_COUNT) {
				return types[p_argument];
			}
			return (EVERY_INDEX && p_argument >= 0) ? types[ARGUMENT_COUNT - 1] : Variant::NIL;
		}
	}

	static void call(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret, const Vector<Variant> &, Callable::CallError &r_error) {
		F(p_base, p_args, p_argcount, r_ret, r_error);
	}

	static void validated_call(Variant *p_base, const Variant **p_args, int p_argcount, Variant *r_ret) {
		Callable::CallError error;
		if constexpr (HAS_RETURN) {
			Variant ret;
			F(p_base, p_args, p_argcount, ret, error);
			if (r_ret != nullptr) {
				*r_ret = ret;
			}
		} else {
			Variant ignored;
			F(p_base, p_args, p_argcount, ignored, error);
		}
	}

	/// Plain values in: the receiver is wrapped in a `Variant` of its type,
	/// each argument is a `Variant` at its address; the result is written as
	/// a plain value of the declared type (a `Variant` for any type).
	static void ptrcall(void *p_base, const void **p_args, void *r_ret, int p_argcount) {
		using T = typename VariantTypeOf<TYPE>::type;
		Variant base(*static_cast<const T *>(p_base));
		const int count = p_argcount < 0 ? 0 : p_argcount;
		Vector<const Variant *> args;
		args.resize(count);
		const Variant **arg_ptrs = args.ptrw();
		for (int i = 0; i < count; i++) {
			arg_ptrs[i] = static_cast<const Variant *>(p_args[i]);
		}
		Callable::CallError error;
		Variant ret;
		F(&base, count ? arg_ptrs : nullptr, count, ret, error);
		if constexpr (HAS_RETURN) {
			if constexpr (R == Variant::NIL) {
				*static_cast<Variant *>(r_ret) = ret;
			} else {
				using RT = typename VariantTypeOf<R>::type;
				*static_cast<RT *>(r_ret) = ret.get_type() == R ? VariantTraits<RT>::get(ret) : RT();
			}
		}
	}
};

/// Registers one vararg row. `is_vararg` is set and the argument count is
/// the number of fixed arguments, as the signature hash expects.
template <BuiltinVarargBody F, Variant::Type TYPE, bool HAS_RETURN, Variant::Type R, bool EVERY_INDEX, Variant::Type... A>
void builtin_register_vararg(const char *p_name, const Vector<String> &p_argument_names, bool p_const, bool p_static) {
	using Slot = BuiltinVarargSlot<F, TYPE, HAS_RETURN, R, EVERY_INDEX, A...>;
	BuiltinMethodInfo info = builtin_slot_info<Slot>(p_const, p_static, HAS_RETURN, R);
	info.argument_names = p_argument_names;
	info.is_vararg = true;
	register_builtin_method(TYPE, p_name, info);
}
