#pragma once

// The slot template that turns one constructor rule into the three forms a
// registry record holds. A constructor class is
//
//     VariantConstructor<T, Rule, Tail, Args...>
//
// where T is the C++ type built, Args the C++ types of the declared
// arguments (`Variant` for an argument declared as any value, `Object *` for
// an object) and Rule says how the value is computed:
//
//   - a rule with a static `build(const Args &...)` returning T gets the
//     common shape: the generic form sets `CALL_OK` and converts each
//     argument with the general `Variant` conversion, the validated form
//     reads the payloads, the pointer form the bare values; all three then
//     store `build(...)`;
//   - a rule may also define `check(p_args, r_error)`: the generic form then
//     runs it first instead of setting `CALL_OK` (a refusal leaves the result
//     untouched, success leaves the call error as the caller set it);
//   - a rule may replace any form outright by defining `generic`,
//     `validated` or `ptr` with the form's own signature.
//
// The value is always computed before the result is written, so a result
// that is also one of the arguments still reads the argument intact.
//
// Included only by the generated registration files and the constructor
// tests: keep it out of widely included headers.

#include "core/variant/variant_construct.h"
#include "core/variant/variant_traits.h"

#include <new>
#include <type_traits>
#include <utility>

/// What `get_argument_type` answers beyond the argument list.
enum class VariantConstructorTail {
	NIL, ///< `NIL` (most constructors).
	LAST, ///< The last declared type (container conversions, text to number, object and name).
};

namespace variant_construct {

/// The `Variant::Type` of a declared C++ argument type.
template <class A>
constexpr Variant::Type declared_type() {
	if constexpr (std::is_same_v<A, Variant>) {
		return Variant::NIL;
	} else if constexpr (std::is_same_v<A, Object *>) {
		return Variant::OBJECT;
	} else {
		return VariantTraits<A>::TYPE;
	}
}

/// The general `Variant` conversion to a declared argument type (generic
/// form). Declared any-value arguments are passed through.
template <class A>
_FORCE_INLINE_ decltype(auto) convert_argument(const Variant &p_arg) {
	if constexpr (std::is_same_v<A, Variant>) {
		return (p_arg);
	} else if constexpr (std::is_same_v<A, bool>) {
		return p_arg.booleanize();
	} else if constexpr (std::is_same_v<A, int64_t>) {
		return static_cast<int64_t>(p_arg);
	} else if constexpr (std::is_same_v<A, double>) {
		return static_cast<double>(p_arg);
	} else if constexpr (std::is_same_v<A, String>) {
		return p_arg.stringify();
	} else if constexpr (std::is_same_v<A, Object *>) {
		return p_arg.operator Object *();
	} else if constexpr (std::is_same_v<A, Color>) {
		// Text reads as a colour code or a colour name, as `Color(code)` does;
		// the general conversion knows the codes only.
		return p_arg.get_type() == Variant::STRING ? Color(VariantTraits<String>::get(p_arg)) : p_arg.operator Color();
	} else {
		return p_arg.operator A();
	}
}

/// The payload of an argument known to hold exactly its declared type
/// (validated form).
template <class A>
_FORCE_INLINE_ const auto &payload_argument(const Variant &p_arg) {
	if constexpr (std::is_same_v<A, Variant>) {
		return p_arg;
	} else if constexpr (std::is_same_v<A, Object *>) {
		return VariantTraits<VariantObject>::get(p_arg).obj;
	} else {
		return VariantTraits<A>::get(p_arg);
	}
}

/// A bare argument value (pointer form). A bool is one byte, any non-zero
/// byte being true; an object is the address of an object pointer.
template <class A>
_FORCE_INLINE_ decltype(auto) bare_argument(const void *p_arg) {
	if constexpr (std::is_same_v<A, bool>) {
		return *static_cast<const uint8_t *>(p_arg) != 0;
	} else if constexpr (std::is_same_v<A, Object *>) {
		return *static_cast<Object *const *>(p_arg);
	} else {
		return *static_cast<const A *>(p_arg);
	}
}

/// Makes `r_base` hold `p_value` of type T. A result that already holds T is
/// overwritten in place (a pooled matrix keeps its slot); otherwise the old
/// value is released first. Packed arrays always get a new holder: the old
/// one may be shared with other values.
template <class T>
_FORCE_INLINE_ void store_result(Variant &r_base, const T &p_value) {
	using Traits = VariantTraits<T>;
	if constexpr (Traits::KIND == VariantPayloadKind::PACKED) {
		r_base.clear();
		Traits::construct(r_base, p_value);
		VariantInternal::set_type(r_base, Traits::TYPE);
	} else if constexpr (Traits::KIND == VariantPayloadKind::OBJECT) {
		if (r_base.get_type() == Variant::OBJECT) {
			VariantObjectStorage::assign_slot(Traits::get(r_base), p_value);
		} else {
			r_base.clear();
			// A copy of a value another holder already references: take a
			// reference of our own (construct would take a first one).
			new (VariantInternal::payload(r_base)._mem) VariantObject();
			VariantInternal::set_type(r_base, Variant::OBJECT);
			VariantObjectStorage::assign_slot(Traits::get(r_base), p_value);
		}
	} else if constexpr (Traits::KIND == VariantPayloadKind::NONE) {
		r_base.clear();
	} else {
		if (r_base.get_type() == Traits::TYPE) {
			Traits::get(r_base) = p_value;
		} else {
			r_base.clear();
			Traits::construct(r_base, p_value);
			VariantInternal::set_type(r_base, Traits::TYPE);
		}
	}
}

/// Constructs a bare T in raw storage (pointer form).
template <class T>
_FORCE_INLINE_ void store_bare(void *r_base, const T &p_value) {
	if constexpr (std::is_same_v<T, VariantObject>) {
		*static_cast<Object **>(r_base) = p_value.obj;
	} else if constexpr (std::is_same_v<T, VariantNil>) {
		new (r_base) Variant();
	} else {
		new (r_base) T(p_value);
	}
}

template <class R>
concept HasCheck = requires(const Variant **p_args, Callable::CallError &r_error) { { R::check(p_args, r_error) } -> std::same_as<bool>; };
template <class R>
concept HasGeneric = requires(Variant &r_base, const Variant **p_args, Callable::CallError &r_error) { R::generic(r_base, p_args, r_error); };
template <class R>
concept HasValidated = requires(Variant *r_base, const Variant **p_args) { R::validated(r_base, p_args); };
template <class R>
concept HasPtr = requires(void *r_base, const void **p_args) { R::ptr(r_base, p_args); };

/// Sets an invalid-argument outcome.
_FORCE_INLINE_ void refuse_argument(Callable::CallError &r_error, int32_t p_argument, Variant::Type p_expected) {
	r_error.error = Callable::CallError::CALL_ERROR_INVALID_ARGUMENT;
	r_error.argument = p_argument;
	r_error.expected = p_expected;
}

} // namespace variant_construct

/// A constructor class: the six static operations a registry record is
/// made from. See the file comment for the rule contract.
template <class T, class Rule, VariantConstructorTail Tail, class... Args>
class VariantConstructor {
	static constexpr Variant::Type arg_types[sizeof...(Args) + 1] = { variant_construct::declared_type<Args>()..., Variant::NIL };

	template <size_t... I>
	static T build_generic(const Variant **p_args, std::index_sequence<I...>) {
		return Rule::build(variant_construct::convert_argument<Args>(*p_args[I])...);
	}
	template <size_t... I>
	static T build_validated(const Variant **p_args, std::index_sequence<I...>) {
		return Rule::build(variant_construct::payload_argument<Args>(*p_args[I])...);
	}
	template <size_t... I>
	static T build_bare(const void **p_args, std::index_sequence<I...>) {
		return Rule::build(variant_construct::bare_argument<Args>(p_args[I])...);
	}

public:
	using Indices = std::index_sequence_for<Args...>;

	static void construct(Variant &r_base, const Variant **p_args, Callable::CallError &r_error) {
		if constexpr (variant_construct::HasGeneric<Rule>) {
			Rule::generic(r_base, p_args, r_error);
		} else {
			if constexpr (variant_construct::HasCheck<Rule>) {
				if (!Rule::check(p_args, r_error)) {
					return;
				}
			} else {
				r_error.error = Callable::CallError::CALL_OK;
			}
			variant_construct::store_result<T>(r_base, build_generic(p_args, Indices()));
		}
	}

	static void validated_construct(Variant *r_base, const Variant **p_args) {
		if constexpr (variant_construct::HasValidated<Rule>) {
			Rule::validated(r_base, p_args);
		} else {
			variant_construct::store_result<T>(*r_base, build_validated(p_args, Indices()));
		}
	}

	static void ptr_construct(void *r_base, const void **p_args) {
		if constexpr (variant_construct::HasPtr<Rule>) {
			Rule::ptr(r_base, p_args);
		} else {
			variant_construct::store_bare<T>(r_base, build_bare(p_args, Indices()));
		}
	}

	static Variant::Type get_argument_type(int32_t p_argument) {
		constexpr int32_t count = int32_t(sizeof...(Args));
		if (p_argument >= 0 && p_argument < count) {
			return arg_types[p_argument];
		}
		if constexpr (Tail == VariantConstructorTail::LAST && count > 0) {
			return arg_types[count - 1];
		}
		return Variant::NIL;
	}

	static constexpr int get_argument_count() { return int(sizeof...(Args)); }
	static constexpr Variant::Type get_base_type() { return VariantTraits<T>::TYPE; }
};
