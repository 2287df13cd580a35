// The comparison operators of `Variant::evaluate`, for the value core's own
// needs (ordering, inequality, sorting) until the operator table exists.
// Only the six comparisons are answered, for the operand pairs the operator
// table registers them for; every other operator or pair is an invalid
// evaluation with a `NIL` result, as an empty table cell is. Remove this
// file when the operator table provides `Variant::evaluate`.

#include "core/error/error_macros.h"
#include "core/variant/variant.h"
#include "core/variant/variant_traits.h"

#include <type_traits>

namespace {

bool is_number(Variant::Type p_type) {
	return p_type == Variant::INT || p_type == Variant::FLOAT;
}

bool is_text(Variant::Type p_type) {
	return p_type == Variant::STRING || p_type == Variant::STRING_NAME;
}

/// "==" of two values of one type; false in `r_valid` when the type has no
/// equality.
bool same_type_equal(const Variant &p_a, const Variant &p_b, bool &r_valid) {
	r_valid = true;
	switch (p_a.get_type()) {
		case Variant::NIL:
			return true;
		case Variant::OBJECT:
			return p_a.get_validated_object() == p_b.get_validated_object();
		case Variant::ARRAY:
			return VariantTraits<Array>::get(p_a).recursive_equal(VariantTraits<Array>::get(p_b), 0);
		case Variant::DICTIONARY:
			return VariantTraits<Dictionary>::get(p_a).recursive_equal(VariantTraits<Dictionary>::get(p_b), 0);
		default:
			break;
	}
	return variant_visit_type(p_a.get_type(), [&]<class T>() -> bool {
		if constexpr (std::is_void_v<T>) {
			r_valid = false;
			return false;
		} else if constexpr (requires(const T &x) { bool(x == x); }) {
			return bool(VariantTraits<T>::get(p_a) == VariantTraits<T>::get(p_b));
		} else {
			r_valid = false;
			return false;
		}
	});
}

bool equal(const Variant &p_a, const Variant &p_b, bool &r_valid) {
	const Variant::Type ta = p_a.get_type();
	const Variant::Type tb = p_b.get_type();
	r_valid = true;
	if (ta == tb) {
		return same_type_equal(p_a, p_b, r_valid);
	}
	if (ta == Variant::NIL || tb == Variant::NIL) {
		const Variant &other = ta == Variant::NIL ? p_b : p_a;
		// A freed or null object equals nil; any other value never does.
		return other.get_type() == Variant::OBJECT && other.get_validated_object() == nullptr;
	}
	if (is_number(ta) && is_number(tb)) {
		return double(p_a) == double(p_b);
	}
	if (is_text(ta) && is_text(tb)) {
		return p_a.stringify() == p_b.stringify();
	}
	r_valid = false;
	return false;
}

template <class V, int N>
bool vector_less(const V &p_a, const V &p_b) {
	for (int i = 0; i < N; i++) {
		if (p_a[i] != p_b[i]) {
			return p_a[i] < p_b[i];
		}
	}
	return false;
}

/// "<" for the pairs the operator table orders; `p_allow_bool` says whether
/// bool with bool counts (it does for "<" and ">", not for "<=" and ">=").
bool less(const Variant &p_a, const Variant &p_b, bool p_allow_bool, bool &r_valid) {
	const Variant::Type ta = p_a.get_type();
	const Variant::Type tb = p_b.get_type();
	r_valid = true;
	if (is_number(ta) && is_number(tb)) {
		if (ta == Variant::INT && tb == Variant::INT) {
			return int64_t(p_a) < int64_t(p_b);
		}
		return double(p_a) < double(p_b);
	}
	if (ta != tb) {
		r_valid = false;
		return false;
	}
	switch (ta) {
		case Variant::BOOL:
			r_valid = p_allow_bool;
			return !bool(p_a) && bool(p_b);
		case Variant::STRING:
		case Variant::STRING_NAME:
			return p_a.stringify() < p_b.stringify();
		case Variant::VECTOR2:
			return vector_less<Vector2, 2>(VariantTraits<Vector2>::get(p_a), VariantTraits<Vector2>::get(p_b));
		case Variant::VECTOR2I:
			return vector_less<Vector2i, 2>(VariantTraits<Vector2i>::get(p_a), VariantTraits<Vector2i>::get(p_b));
		case Variant::VECTOR3:
			return vector_less<Vector3, 3>(VariantTraits<Vector3>::get(p_a), VariantTraits<Vector3>::get(p_b));
		case Variant::VECTOR3I:
			return vector_less<Vector3i, 3>(VariantTraits<Vector3i>::get(p_a), VariantTraits<Vector3i>::get(p_b));
		case Variant::VECTOR4:
			return vector_less<Vector4, 4>(VariantTraits<Vector4>::get(p_a), VariantTraits<Vector4>::get(p_b));
		case Variant::VECTOR4I:
			return vector_less<Vector4i, 4>(VariantTraits<Vector4i>::get(p_a), VariantTraits<Vector4i>::get(p_b));
		case Variant::RID:
			return VariantTraits<::RID>::get(p_a) < VariantTraits<::RID>::get(p_b);
		case Variant::ARRAY:
			return array_less(VariantTraits<Array>::get(p_a), VariantTraits<Array>::get(p_b));
		default:
			r_valid = false;
			return false;
	}
}

} // namespace

void Variant::evaluate(Operator p_op, const Variant &p_a, const Variant &p_b, Variant &r_ret, bool &r_valid) {
	ERR_FAIL_INDEX(p_a.get_type(), VARIANT_MAX);
	ERR_FAIL_INDEX(p_b.get_type(), VARIANT_MAX);
	bool valid = false;
	bool result = false;
	switch (p_op) {
		case OP_EQUAL:
			result = equal(p_a, p_b, valid);
			break;
		case OP_NOT_EQUAL:
			result = !equal(p_a, p_b, valid);
			break;
		case OP_LESS:
			result = less(p_a, p_b, true, valid);
			break;
		case OP_GREATER:
			result = less(p_b, p_a, true, valid);
			break;
		case OP_LESS_EQUAL:
			result = !less(p_b, p_a, false, valid);
			break;
		case OP_GREATER_EQUAL:
			result = !less(p_a, p_b, false, valid);
			break;
		default:
			break;
	}
	r_valid = valid;
	r_ret = valid ? Variant(result) : Variant();
}
