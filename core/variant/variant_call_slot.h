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
		if constexpr (!HAS_RETURN) {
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
	BuiltinMethodInfo info;
	info.call = &Slot::call;
	info.validated_call = &Slot::validated_call;
	info.ptrcall = &Slot::ptrcall;
	info.default_arguments = p_defaults;
	info.is_const = p_const;
	info.is_static = p_static;
	info.has_return_type = Slot::HAS_RETURN;
	info.is_vararg = false;
	info.return_type = R;
	info.argument_count = Slot::ARGUMENT_COUNT;
	info.get_argument_type = &Slot::argument_type;
	register_builtin_method(TYPE, p_name, info);
}
