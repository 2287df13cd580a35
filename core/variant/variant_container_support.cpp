// Stand-ins for value operations owned by the constructor registry and
// resource duplication (see the header).

#include "core/variant/variant_container_support.h"

#include "core/variant/variant_traits.h"

#include <type_traits>

namespace {

template <class T>
Variant make_value(const T &p_value) {
	Variant out;
	VariantTraits<T>::construct(out, p_value);
	VariantInternal::set_type(out, VariantTraits<T>::TYPE);
	return out;
}

template <class E>
Array packed_to_array(const Vector<E> &p_packed) {
	Array out;
	out.resize(p_packed.size());
	for (int64_t i = 0; i < p_packed.size(); i++) {
		out[i] = Variant(p_packed[i]);
	}
	return out;
}

template <class E>
E element_from(const Variant &p_value) {
	if constexpr (std::is_same_v<E, String>) {
		return variant_text(p_value);
	} else if constexpr (std::is_same_v<E, uint8_t> || std::is_same_v<E, int32_t> || std::is_same_v<E, int64_t>) {
		return static_cast<E>(static_cast<int64_t>(p_value));
	} else {
		return static_cast<E>(p_value);
	}
}

template <class E>
Vector<E> array_to_packed(const Array &p_array) {
	Vector<E> out;
	out.resize(p_array.size());
	E *w = out.ptrw();
	for (int64_t i = 0; i < p_array.size(); i++) {
		w[i] = element_from<E>(p_array[i]);
	}
	return out;
}

} // namespace

bool variant_construct_strict(Variant::Type p_type, const Variant &p_value, Variant &r_out) {
	r_out = Variant();
	const Variant::Type from = p_value.get_type();
	if (from == p_type) {
		r_out = p_value;
		return true;
	}
	if (p_type == Variant::NIL || !Variant::can_convert_strict(from, p_type)) {
		return false;
	}
	switch (p_type) {
		case Variant::BOOL:
			r_out = Variant(static_cast<bool>(p_value));
			return true;
		case Variant::INT:
			r_out = Variant(static_cast<int64_t>(p_value));
			return true;
		case Variant::FLOAT:
			r_out = Variant(static_cast<double>(p_value));
			return true;
		case Variant::STRING:
			if (from == Variant::NODE_PATH) {
				r_out = Variant(String(VariantTraits<NodePath>::get(p_value)));
			} else {
				r_out = Variant(variant_text(p_value));
			}
			return true;
		case Variant::VECTOR2:
			r_out = Variant(static_cast<Vector2>(p_value));
			return true;
		case Variant::VECTOR2I:
			r_out = Variant(static_cast<Vector2i>(p_value));
			return true;
		case Variant::RECT2:
			r_out = Variant(static_cast<Rect2>(p_value));
			return true;
		case Variant::RECT2I:
			r_out = Variant(static_cast<Rect2i>(p_value));
			return true;
		case Variant::VECTOR3:
			r_out = Variant(static_cast<Vector3>(p_value));
			return true;
		case Variant::VECTOR3I:
			r_out = Variant(static_cast<Vector3i>(p_value));
			return true;
		case Variant::TRANSFORM2D:
			r_out = Variant(static_cast<Transform2D>(p_value));
			return true;
		case Variant::VECTOR4:
			r_out = Variant(static_cast<Vector4>(p_value));
			return true;
		case Variant::VECTOR4I:
			r_out = Variant(static_cast<Vector4i>(p_value));
			return true;
		case Variant::QUATERNION:
			r_out = Variant(static_cast<Quaternion>(p_value));
			return true;
		case Variant::BASIS:
			r_out = Variant(static_cast<Basis>(p_value));
			return true;
		case Variant::TRANSFORM3D:
			r_out = Variant(static_cast<Transform3D>(p_value));
			return true;
		case Variant::PROJECTION:
			r_out = Variant(static_cast<Projection>(p_value));
			return true;
		case Variant::COLOR:
			r_out = Variant(static_cast<Color>(p_value));
			return true;
		case Variant::STRING_NAME:
			r_out = Variant(static_cast<StringName>(p_value));
			return true;
		case Variant::NODE_PATH:
			r_out = Variant(static_cast<NodePath>(p_value));
			return true;
		case Variant::RID:
			r_out = Variant(static_cast<::RID>(p_value));
			return true;
		case Variant::ARRAY:
			return variant_visit_type(from, [&]<class T>() -> bool {
				if constexpr (!std::is_void_v<T>) {
					if constexpr (VariantTraits<T>::KIND == VariantPayloadKind::PACKED) {
						r_out = Variant(packed_to_array(VariantTraits<T>::get(p_value)));
						return true;
					}
				}
				return false;
			});
		default:
			break;
	}
	// Packed arrays from an untyped array, element by element.
	const Array source = variant_to_array(p_value);
	return variant_visit_type(p_type, [&]<class T>() -> bool {
		if constexpr (!std::is_void_v<T>) {
			if constexpr (VariantTraits<T>::KIND == VariantPayloadKind::PACKED) {
				using E = std::remove_cvref_t<decltype(VariantTraits<T>::get(p_value)[0])>;
				r_out = Variant(array_to_packed<E>(source));
				return true;
			}
		}
		return false;
	});
}

Variant variant_default_value(Variant::Type p_type) {
	return variant_visit_type(p_type, []<class T>() -> Variant {
		if constexpr (std::is_void_v<T> || std::is_same_v<T, VariantNil>) {
			return Variant();
		} else if constexpr (std::is_same_v<T, Quaternion>) {
			return Variant(Quaternion(0, 0, 0, 0));
		} else if constexpr (std::is_same_v<T, VariantObject>) {
			return make_value(VariantObject());
		} else {
			return make_value(T());
		}
	});
}

Variant (*variant_object_duplicate_hook)(const Variant &p_value, bool p_deep, int p_mode, int p_recursion_count) = nullptr;
void (*variant_duplicate_finished_hook)() = nullptr;

void variant_duplicate_finished() {
	if (variant_duplicate_finished_hook != nullptr) {
		variant_duplicate_finished_hook();
	}
}

Variant variant_recursive_duplicate(const Variant &p_value, bool p_deep, int p_mode, int p_recursion_count) {
	if (variant_object_duplicate_hook != nullptr) {
		return variant_object_duplicate_hook(p_value, p_deep, p_mode, p_recursion_count);
	}
	switch (p_value.get_type()) {
		case Variant::ARRAY:
			return Variant(VariantTraits<Array>::get(p_value).recursive_duplicate(p_deep, p_mode, p_recursion_count));
		case Variant::DICTIONARY:
			return Variant(VariantTraits<Dictionary>::get(p_value).recursive_duplicate(p_deep, p_mode, p_recursion_count));
		default:
			return p_value;
	}
}

Array variant_to_array(const Variant &p_value) {
	if (p_value.get_type() == Variant::ARRAY) {
		return VariantTraits<Array>::get(p_value);
	}
	Variant converted;
	if (variant_construct_strict(Variant::ARRAY, p_value, converted) && converted.get_type() == Variant::ARRAY) {
		return VariantTraits<Array>::get(converted);
	}
	return Array();
}

Callable variant_to_callable(const Variant &p_value) {
	return p_value.get_type() == Variant::CALLABLE ? VariantTraits<Callable>::get(p_value) : Callable();
}

String variant_text(const Variant &p_value) {
	if (p_value.get_type() == Variant::STRING) {
		return VariantTraits<String>::get(p_value);
	}
	if (p_value.get_type() == Variant::STRING_NAME) {
		return String(VariantTraits<StringName>::get(p_value));
	}
	return String();
}
