#pragma once

// The slots whose three forms differ in more than how they pass values:
// text formatting with `%` (the validated form reports and keeps the
// pattern), the property test of `in` on an object (the generic form fails
// on a missing object), and `in` on an Array or Dictionary (the value is
// searched as a `Variant`, which the pointer form must first build).

#include "core/variant/variant_op_rules.h"

namespace op_services {

/// Formats `p_pattern` with `p_values` (`String::sprintf`); `r_error` tells
/// a formatting failure, whose text is then the answer.
String format(const String &p_pattern, const Array &p_values, bool &r_error);
/// Reports a failed validated formatting.
void report_format_error(const String &p_error_text);
/// Reports a validated property test on a missing object.
void report_invalid_in_base();

} // namespace op_services

/// The argument list of `pattern % value`: an Array is the list itself,
/// anything else (Nil and Object included) is the single argument.
template <class B>
struct OpFormatArguments {
	static Array from_variant(const Variant &p_right) {
		if constexpr (std::is_same_v<B, Array>) {
			return VariantTraits<Array>::get(p_right);
		} else if constexpr (std::is_same_v<B, VariantNil>) {
			const Variant nil;
			return Array::from_variants(&nil, 1);
		} else if constexpr (std::is_same_v<B, VariantObject>) {
			// The live object, so a freed one is passed as the null object.
			const Variant object(p_right.get_validated_object());
			return Array::from_variants(&object, 1);
		} else {
			return Array::from_variants(&p_right, 1);
		}
	}
	static Array from_raw(const void *p_right) {
		if constexpr (std::is_same_v<B, Array>) {
			return *static_cast<const Array *>(p_right);
		} else {
			const Variant value = op_variant_from_raw<B>(p_right);
			return Array::from_variants(&value, 1);
		}
	}
};

/// `String % value` and `StringName % value`: always a String.
template <class A, class B, class R>
struct OpFormatSlot {
	static_assert(std::is_same_v<R, String>);
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
		bool error = false;
		const String out = op_services::format(op_rules::text(VariantTraits<A>::get(p_left)), OpFormatArguments<B>::from_variant(p_right), error);
		op_store_generic<String>(r_result, out);
		r_valid = !error;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_result) {
		const String pattern = op_rules::text(VariantTraits<A>::get(*p_left));
		bool error = false;
		const String out = op_services::format(pattern, OpFormatArguments<B>::from_variant(*p_right), error);
		if (error) {
			op_services::report_format_error(out);
			op_store_validated<String>(*r_result, pattern);
			return;
		}
		op_store_validated<String>(*r_result, out);
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_result) {
		bool error = false; // The pointer form delivers the error text as its result.
		const String out = op_services::format(op_rules::text(*static_cast<const A *>(p_left)), OpFormatArguments<B>::from_raw(p_right), error);
		*static_cast<String *>(r_result) = out;
	}
};

/// `name in object`: whether the object knows the name. A missing object
/// fails the generic form and is reported by the validated one.
template <class A, class B, class R>
struct OpHasMemberSlot {
	static_assert(std::is_same_v<B, VariantObject> && std::is_same_v<R, bool>);
	static StringName name(const A &p_name) {
		if constexpr (std::is_same_v<A, StringName>) {
			return p_name;
		} else {
			return StringName(p_name);
		}
	}
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
		Object *object = p_right.get_validated_object();
		if (object == nullptr) {
			op_store_generic<String>(r_result, String("Invalid base object for 'in'"));
			r_valid = false;
			return;
		}
		const bool found = op_services::object_has_member(object, name(VariantTraits<A>::get(p_left)));
		op_store_generic<bool>(r_result, found);
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_result) {
		Object *object = p_right->get_validated_object();
		if (object == nullptr) {
			op_services::report_invalid_in_base();
			op_store_validated<bool>(*r_result, false);
			return;
		}
		op_store_validated<bool>(*r_result, op_services::object_has_member(object, name(VariantTraits<A>::get(*p_left))));
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_result) {
		// No liveness check is possible on a raw pointer; a null one is
		// answered false rather than dereferenced.
		Object *object = OpArg<VariantObject>::from_raw(p_right);
		const bool found = object != nullptr && op_services::object_has_member(object, name(*static_cast<const A *>(p_left)));
		op_store_raw<bool>(r_result, found);
	}
};

/// `value in container` for Array (element search) and Dictionary (key
/// lookup). The value is searched as the `Variant` it is; the pointer form
/// first wraps the raw value in one (an object pointer takes a reference
/// for a counted object, as any object value does).
template <class A, class B, class R>
struct OpInContainerSlot {
	static_assert((std::is_same_v<B, Array> || std::is_same_v<B, Dictionary>) && std::is_same_v<R, bool>);
	static bool contains(const Variant &p_value, const B &p_container) {
		if constexpr (std::is_same_v<B, Array>) {
			return p_container.find(p_value) != -1;
		} else {
			return p_container.has(p_value);
		}
	}
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
		const bool found = contains(p_left, VariantTraits<B>::get(p_right));
		op_store_generic<bool>(r_result, found);
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_result) {
		op_store_validated<bool>(*r_result, contains(*p_left, VariantTraits<B>::get(*p_right)));
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_result) {
		const Variant probe = op_variant_from_raw<A>(p_left);
		op_store_raw<bool>(r_result, contains(probe, *static_cast<const B *>(p_right)));
	}
};
