// Conversions between arrays, packed arrays, callables and signals. Packed
// arrays of the same type share their buffer (copy-on-write); every other
// source is converted element by element into a new container.

#include "core/variant/variant.h"
#include "core/variant/variant_traits.h"

namespace {

template <class E>
Array array_from_packed(const Vector<E> &p_packed) {
	Array array;
	const E *elements = p_packed.ptr();
	for (int64_t i = 0; i < p_packed.size(); i++) {
		array.push_back(Variant(elements[i]));
	}
	return array;
}

/// Reads one array element as a packed element type, through the value's
/// own conversion (so a float element of an int array truncates).
template <class E>
E element_from(const Variant &p_value) {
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

template <class E>
Vector<E> packed_from_array(const Array &p_array) {
	Vector<E> packed;
	packed.resize(p_array.size());
	E *w = packed.ptrw();
	for (int64_t i = 0; i < p_array.size(); i++) {
		w[i] = element_from<E>(p_array[i]);
	}
	return packed;
}

/// Converts the elements of another packed array: each element is read as
/// its natural value (int, float, String, vector, colour) and converted as
/// an `Array` element of that value would be.
template <class E, class Q>
Vector<E> packed_from_packed(const Vector<Q> &p_source) {
	Vector<E> packed;
	packed.resize(p_source.size());
	E *w = packed.ptrw();
	const Q *elements = p_source.ptr();
	for (int64_t i = 0; i < p_source.size(); i++) {
		w[i] = element_from<E>(Variant(elements[i]));
	}
	return packed;
}

template <class E>
Vector<E> packed_from(const Variant &p_value) {
	const Variant::Type type = p_value.get_type();
	if (type == VariantTraits<Vector<E>>::TYPE) {
		return VariantTraits<Vector<E>>::get(p_value);
	}
	if (type == Variant::ARRAY) {
		return packed_from_array<E>(VariantTraits<Array>::get(p_value));
	}
	switch (type) {
		case Variant::PACKED_BYTE_ARRAY:
			return packed_from_packed<E>(VariantTraits<PackedByteArray>::get(p_value));
		case Variant::PACKED_INT32_ARRAY:
			return packed_from_packed<E>(VariantTraits<PackedInt32Array>::get(p_value));
		case Variant::PACKED_INT64_ARRAY:
			return packed_from_packed<E>(VariantTraits<PackedInt64Array>::get(p_value));
		case Variant::PACKED_FLOAT32_ARRAY:
			return packed_from_packed<E>(VariantTraits<PackedFloat32Array>::get(p_value));
		case Variant::PACKED_FLOAT64_ARRAY:
			return packed_from_packed<E>(VariantTraits<PackedFloat64Array>::get(p_value));
		case Variant::PACKED_STRING_ARRAY:
			return packed_from_packed<E>(VariantTraits<PackedStringArray>::get(p_value));
		case Variant::PACKED_VECTOR2_ARRAY:
			return packed_from_packed<E>(VariantTraits<PackedVector2Array>::get(p_value));
		case Variant::PACKED_VECTOR3_ARRAY:
			return packed_from_packed<E>(VariantTraits<PackedVector3Array>::get(p_value));
		case Variant::PACKED_COLOR_ARRAY:
			return packed_from_packed<E>(VariantTraits<PackedColorArray>::get(p_value));
		case Variant::PACKED_VECTOR4_ARRAY:
			return packed_from_packed<E>(VariantTraits<PackedVector4Array>::get(p_value));
		default:
			return Vector<E>();
	}
}

template <class E>
PackedStringArray texts_of_packed(const Vector<E> &p_packed) {
	PackedStringArray texts;
	texts.resize(p_packed.size());
	String *w = texts.ptrw();
	const E *elements = p_packed.ptr();
	for (int64_t i = 0; i < p_packed.size(); i++) {
		w[i] = Variant(elements[i]).stringify();
	}
	return texts;
}

} // namespace

Variant::operator Array() const {
	switch (type) {
		case ARRAY:
			return VariantTraits<Array>::get(*this);
		case PACKED_BYTE_ARRAY:
			return array_from_packed(VariantTraits<PackedByteArray>::get(*this));
		case PACKED_INT32_ARRAY:
			return array_from_packed(VariantTraits<PackedInt32Array>::get(*this));
		case PACKED_INT64_ARRAY:
			return array_from_packed(VariantTraits<PackedInt64Array>::get(*this));
		case PACKED_FLOAT32_ARRAY:
			return array_from_packed(VariantTraits<PackedFloat32Array>::get(*this));
		case PACKED_FLOAT64_ARRAY:
			return array_from_packed(VariantTraits<PackedFloat64Array>::get(*this));
		case PACKED_STRING_ARRAY:
			return array_from_packed(VariantTraits<PackedStringArray>::get(*this));
		case PACKED_VECTOR2_ARRAY:
			return array_from_packed(VariantTraits<PackedVector2Array>::get(*this));
		case PACKED_VECTOR3_ARRAY:
			return array_from_packed(VariantTraits<PackedVector3Array>::get(*this));
		case PACKED_COLOR_ARRAY:
			return array_from_packed(VariantTraits<PackedColorArray>::get(*this));
		case PACKED_VECTOR4_ARRAY:
			return array_from_packed(VariantTraits<PackedVector4Array>::get(*this));
		default:
			return Array();
	}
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
Variant::operator PackedVector2Array() const { return packed_from<Vector2>(*this); }
Variant::operator PackedVector3Array() const { return packed_from<Vector3>(*this); }
Variant::operator PackedColorArray() const { return packed_from<Color>(*this); }
Variant::operator PackedVector4Array() const { return packed_from<Vector4>(*this); }

Variant::operator PackedStringArray() const {
	switch (type) {
		case PACKED_STRING_ARRAY:
			return VariantTraits<PackedStringArray>::get(*this);
		case ARRAY:
			return packed_from_array<String>(VariantTraits<Array>::get(*this));
		case PACKED_BYTE_ARRAY:
			return texts_of_packed(VariantTraits<PackedByteArray>::get(*this));
		case PACKED_INT32_ARRAY:
			return texts_of_packed(VariantTraits<PackedInt32Array>::get(*this));
		case PACKED_INT64_ARRAY:
			return texts_of_packed(VariantTraits<PackedInt64Array>::get(*this));
		case PACKED_FLOAT32_ARRAY:
			return texts_of_packed(VariantTraits<PackedFloat32Array>::get(*this));
		case PACKED_FLOAT64_ARRAY:
			return texts_of_packed(VariantTraits<PackedFloat64Array>::get(*this));
		case PACKED_VECTOR2_ARRAY:
			return texts_of_packed(VariantTraits<PackedVector2Array>::get(*this));
		case PACKED_VECTOR3_ARRAY:
			return texts_of_packed(VariantTraits<PackedVector3Array>::get(*this));
		case PACKED_COLOR_ARRAY:
			return texts_of_packed(VariantTraits<PackedColorArray>::get(*this));
		case PACKED_VECTOR4_ARRAY:
			return texts_of_packed(VariantTraits<PackedVector4Array>::get(*this));
		default:
			return PackedStringArray();
	}
}

Variant::Variant(const Vector<Plane> &p_planes) {
	Array array;
	const Plane *planes = p_planes.ptr();
	for (int64_t i = 0; i < p_planes.size(); i++) {
		array.push_back(Variant(planes[i]));
	}
	*this = Variant(array);
}

Variant::Variant(const Vector<Variant> &p_values) {
	Array array;
	const Variant *values = p_values.ptr();
	for (int64_t i = 0; i < p_values.size(); i++) {
		array.push_back(values[i]);
	}
	*this = Variant(array);
}
