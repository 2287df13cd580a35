// Conversions between arrays, packed arrays, callables and signals. Packed
// arrays of the same type share their buffer (copy-on-write) and an array
// shares its data; every other source is converted element by element into
// a new container sized once, and anything that is not a container gives an
// empty one. None of them reports: an element that does not fit gives a
// fixed fallback value.

#include "core/variant/callable.h"
#include "core/variant/variant.h"
#include "core/variant/variant_object_services.h"
#include "core/variant/variant_traits.h"

namespace {

/// A new untyped array of one value per element, in order.
template <class E>
Array array_of_values(const Vector<E> &p_elements) {
	Array array;
	array.resize(p_elements.size());
	const E *elements = p_elements.ptr();
	for (int64_t i = 0; i < p_elements.size(); i++) {
		array.set(i, Variant(elements[i]));
	}
	return array;
}

/// A vector of the elements of `p_source` (an `Array` or a `Vector`), sized
/// once, element i made by `p_convert` from the element's `Variant`.
template <class E, class S, class F>
Vector<E> convert_elements(const S &p_source, F &&p_convert) {
	Vector<E> result;
	const int64_t size = p_source.size();
	if (size == 0 || result.resize(size) != OK) {
		return result;
	}
	E *w = result.ptrw();
	for (int64_t i = 0; i < size; i++) {
		if constexpr (std::is_same_v<S, Array>) {
			w[i] = p_convert(p_source[i]);
		} else {
			w[i] = p_convert(Variant(p_source[i]));
		}
	}
	return result;
}

/// Reads one element as a packed element type, through the value's own
/// conversion (so a float element of an int array truncates).
template <class E>
E packed_element(const Variant &p_value) {
	if constexpr (std::is_same_v<E, uint8_t>) {
		return static_cast<uint8_t>(static_cast<int>(p_value));
	} else if constexpr (std::is_same_v<E, int32_t>) {
		return static_cast<int32_t>(static_cast<int>(p_value));
	} else if constexpr (std::is_same_v<E, int64_t>) {
		return static_cast<int64_t>(static_cast<long long>(p_value));
	} else {
		return static_cast<E>(p_value);
	}
}

/// `p_fn` applied to the packed array `p_value` holds, or `R()` when it
/// holds none.
template <class R, class F>
R on_packed_array(const Variant &p_value, F &&p_fn) {
	switch (p_value.get_type()) {
		case Variant::PACKED_BYTE_ARRAY:
			return p_fn(VariantTraits<PackedByteArray>::get(p_value));
		case Variant::PACKED_INT32_ARRAY:
			return p_fn(VariantTraits<PackedInt32Array>::get(p_value));
		case Variant::PACKED_INT64_ARRAY:
			return p_fn(VariantTraits<PackedInt64Array>::get(p_value));
		case Variant::PACKED_FLOAT32_ARRAY:
			return p_fn(VariantTraits<PackedFloat32Array>::get(p_value));
		case Variant::PACKED_FLOAT64_ARRAY:
			return p_fn(VariantTraits<PackedFloat64Array>::get(p_value));
		case Variant::PACKED_STRING_ARRAY:
			return p_fn(VariantTraits<PackedStringArray>::get(p_value));
		case Variant::PACKED_VECTOR2_ARRAY:
			return p_fn(VariantTraits<PackedVector2Array>::get(p_value));
		case Variant::PACKED_VECTOR3_ARRAY:
			return p_fn(VariantTraits<PackedVector3Array>::get(p_value));
		case Variant::PACKED_COLOR_ARRAY:
			return p_fn(VariantTraits<PackedColorArray>::get(p_value));
		case Variant::PACKED_VECTOR4_ARRAY:
			return p_fn(VariantTraits<PackedVector4Array>::get(p_value));
		default:
			return R();
	}
}

/// The same packed type shares its buffer; an `ARRAY` or another packed
/// array is converted element by element, each element read as its natural
/// value (int, float, String, vector, colour) and converted as an `Array`
/// element holding that value would be.
template <class E>
Vector<E> packed_from(const Variant &p_value) {
	const Variant::Type type = p_value.get_type();
	if (type == VariantTraits<Vector<E>>::TYPE) {
		return VariantTraits<Vector<E>>::get(p_value);
	}
	if (type == Variant::ARRAY) {
		return convert_elements<E>(VariantTraits<Array>::get(p_value), packed_element<E>);
	}
	return on_packed_array<Vector<E>>(p_value, [](const auto &p_source) { return convert_elements<E>(p_source, packed_element<E>); });
}

/// The handle of an element: an `RID` as is, else what a live object's
/// "get_rid" answers when that is an `RID`, else the empty RID.
::RID rid_element(const Variant &p_value) {
	if (p_value.get_type() == Variant::RID) {
		return VariantTraits<::RID>::get(p_value);
	}
	if (p_value.get_type() != Variant::OBJECT) {
		return ::RID();
	}
	Object *object = p_value.get_validated_object();
	const VariantObjectServices &services = variant_object_services();
	if (object == nullptr || services.callp == nullptr) {
		return ::RID();
	}
	CallableCallError error;
	const Variant handle = services.callp(object, StringName("get_rid"), nullptr, 0, error);
	if (error.error != CallableCallError::CALL_OK || handle.get_type() != Variant::RID) {
		return ::RID();
	}
	return VariantTraits<::RID>::get(handle);
}

Plane plane_element(const Variant &p_value) {
	return p_value.get_type() == Variant::PLANE ? VariantTraits<Plane>::get(p_value) : Plane();
}

Variant copy_element(const Variant &p_value) {
	return p_value;
}

} // namespace

Variant::operator Array() const {
	if (type == ARRAY) {
		return VariantTraits<Array>::get(*this);
	}
	return on_packed_array<Array>(*this, [](const auto &p_source) { return array_of_values(p_source); });
}

Variant::operator Callable() const {
	return type == CALLABLE ? VariantTraits<Callable>::get(*this) : Callable();
}

Variant::operator Signal() const {
	return type == SIGNAL ? VariantTraits<Signal>::get(*this) : Signal();
}

Variant::operator PackedByteArray() const { return packed_from<uint8_t>(*this); }
Variant::operator PackedInt32Array() const { return packed_from<int32_t>(*this); }
Variant::operator PackedInt64Array() const { return packed_from<int64_t>(*this); }
Variant::operator PackedFloat32Array() const { return packed_from<float>(*this); }
Variant::operator PackedFloat64Array() const { return packed_from<double>(*this); }
Variant::operator PackedStringArray() const { return packed_from<String>(*this); }
Variant::operator PackedVector2Array() const { return packed_from<Vector2>(*this); }
Variant::operator PackedVector3Array() const { return packed_from<Vector3>(*this); }
Variant::operator PackedColorArray() const { return packed_from<Color>(*this); }
Variant::operator PackedVector4Array() const { return packed_from<Vector4>(*this); }

Variant::Variant(const Vector<Plane> &p_planes) :
		Variant(array_of_values(p_planes)) {}

Variant::Variant(const Vector<Variant> &p_values) :
		Variant(array_of_values(p_values)) {}

Variant::Variant(const Vector<::RID> &p_rids) :
		Variant(array_of_values(p_rids)) {}

Variant::operator Vector<::RID>() const { return convert_elements<::RID>(Array(*this), rid_element); }
Variant::operator Vector<Plane>() const { return convert_elements<Plane>(Array(*this), plane_element); }
Variant::operator Vector<Variant>() const { return convert_elements<Variant>(Array(*this), copy_element); }
