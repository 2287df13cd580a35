// Conversions out of a value, the zero test and the convertibility tables.

#include "core/math/color.h"
#include "core/variant/variant.h"

#include "core/variant/variant_traits.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace {

// Float to integer: truncation toward zero, with the cases the hardware
// leaves undefined given fixed answers: NaN reads as 0, and values beyond the
// target range saturate to its nearest end.
template <class I>
I truncate_saturating(double p_value) {
	static_assert(std::is_signed_v<I>);
	if (std::isnan(p_value)) {
		return 0;
	}
	// The range ends as doubles: -2^(n-1) is exact, 2^(n-1) is the first
	// value past the top.
	constexpr double low = static_cast<double>(std::numeric_limits<I>::min());
	constexpr double high = -low;
	if (p_value <= low) {
		return std::numeric_limits<I>::min();
	}
	if (p_value >= high) {
		return std::numeric_limits<I>::max();
	}
	return static_cast<I>(p_value);
}

// Float to unsigned 64-bit: below 2^63 as a signed truncation (negative
// values keep their two's-complement bits, as an INT source does); from 2^63
// up the upper half, saturating at 2^64 - 1.
uint64_t truncate_unsigned64(double p_value) {
	constexpr double two_63 = 9223372036854775808.0;
	if (p_value >= two_63) {
		if (p_value >= 2.0 * two_63) {
			return std::numeric_limits<uint64_t>::max();
		}
		return static_cast<uint64_t>(p_value - two_63) + (uint64_t(1) << 63);
	}
	return static_cast<uint64_t>(truncate_saturating<int64_t>(p_value));
}

// One vector component into another component type.
template <class To, class From>
To convert_component(From p_value) {
	if constexpr (std::is_integral_v<To> && std::is_floating_point_v<From>) {
		return truncate_saturating<To>(p_value);
	} else {
		return static_cast<To>(p_value);
	}
}

// The vector types by component count and kind, for the vector conversions.
template <class V>
constexpr int vector_size = 0;
template <>
constexpr int vector_size<Vector2> = 2;
template <>
constexpr int vector_size<Vector2i> = 2;
template <>
constexpr int vector_size<Vector3> = 3;
template <>
constexpr int vector_size<Vector3i> = 3;
template <>
constexpr int vector_size<Vector4> = 4;
template <>
constexpr int vector_size<Vector4i> = 4;

// Any of the six vector types into `Target`: shared components converted,
// missing ones 0, extra ones dropped. Other sources give the zero vector.
template <class Target>
Target vector_from(const Variant &p_v) {
	Target out;
	variant_visit_type(p_v.get_type(), [&]<class T>() {
		if constexpr (vector_size<T> > 0) {
			const T &src = VariantTraits<T>::get(p_v);
			constexpr int n = vector_size<T> < vector_size<Target> ? vector_size<T> : vector_size<Target>;
			using Component = std::remove_cvref_t<decltype(out[0])>;
			for (int i = 0; i < n; i++) {
				out[i] = convert_component<Component>(src[i]);
			}
		}
	});
	return out;
}

// Numbers: BOOL, INT, FLOAT and STRING sources, everything else 0.
int64_t int_from(const Variant &p_v, int64_t (*p_from_float)(double)) {
	switch (p_v.get_type()) {
		case Variant::BOOL:
			return VariantTraits<bool>::get(p_v) ? 1 : 0;
		case Variant::INT:
			return VariantTraits<int64_t>::get(p_v);
		case Variant::FLOAT:
			return p_from_float(VariantTraits<double>::get(p_v));
		case Variant::STRING:
			return VariantTraits<String>::get(p_v).to_int();
		default:
			return 0;
	}
}

int64_t float_to_int64(double p_value) { return truncate_saturating<int64_t>(p_value); }
int64_t float_to_int32(double p_value) { return truncate_saturating<int32_t>(p_value); }
int64_t float_to_uint64(double p_value) { return static_cast<int64_t>(truncate_unsigned64(p_value)); }

Transform3D transform3d_from_2d(const Transform2D &p_t) {
	Transform3D out;
	out.basis.rows[0] = Vector3(p_t.columns[0].x, p_t.columns[1].x, 0);
	out.basis.rows[1] = Vector3(p_t.columns[0].y, p_t.columns[1].y, 0);
	out.basis.rows[2] = Vector3(0, 0, 1);
	out.origin = Vector3(p_t.columns[2].x, p_t.columns[2].y, 0);
	return out;
}

} // namespace

Variant::operator signed char() const { return static_cast<signed char>(int_from(*this, float_to_int32)); }
Variant::operator unsigned char() const { return static_cast<unsigned char>(int_from(*this, float_to_int32)); }
Variant::operator short() const { return static_cast<short>(int_from(*this, float_to_int32)); }
Variant::operator unsigned short() const { return static_cast<unsigned short>(int_from(*this, float_to_int32)); }
Variant::operator int() const { return static_cast<int>(int_from(*this, float_to_int32)); }
Variant::operator unsigned int() const { return static_cast<unsigned int>(int_from(*this, float_to_int64)); }
Variant::operator long() const { return static_cast<long>(int_from(*this, float_to_int64)); }
Variant::operator unsigned long() const { return static_cast<unsigned long>(int_from(*this, float_to_uint64)); }
Variant::operator long long() const { return static_cast<long long>(int_from(*this, float_to_int64)); }
Variant::operator unsigned long long() const { return static_cast<unsigned long long>(int_from(*this, float_to_uint64)); }

Variant::operator double() const {
	switch (type) {
		case BOOL:
			return _data._bool ? 1.0 : 0.0;
		case INT:
			return static_cast<double>(_data._int);
		case FLOAT:
			return _data._float;
		case STRING:
			return VariantTraits<String>::get(*this).to_float();
		default:
			return 0.0;
	}
}

Variant::operator float() const {
	// An integer converts straight to float (one rounding, not via double).
	if (type == INT) {
		return static_cast<float>(_data._int);
	}
	return static_cast<float>(operator double());
}

Variant::operator ObjectID() const {
	if (type == INT) {
		return ObjectID(_data._int);
	}
	if (type == OBJECT) {
		return VariantObjectStorage::get(*this).id;
	}
	return ObjectID();
}

Variant::operator StringName() const {
	if (type == STRING_NAME) {
		return VariantTraits<StringName>::get(*this);
	}
	if (type == STRING) {
		return StringName(VariantTraits<String>::get(*this));
	}
	return StringName();
}

Variant::operator NodePath() const {
	if (type == NODE_PATH) {
		return VariantTraits<NodePath>::get(*this);
	}
	if (type == STRING) {
		return NodePath(VariantTraits<String>::get(*this));
	}
	return NodePath();
}

Variant::operator Vector2() const { return vector_from<Vector2>(*this); }
Variant::operator Vector2i() const { return vector_from<Vector2i>(*this); }
Variant::operator Vector3() const { return vector_from<Vector3>(*this); }
Variant::operator Vector3i() const { return vector_from<Vector3i>(*this); }
Variant::operator Vector4() const { return vector_from<Vector4>(*this); }
Variant::operator Vector4i() const { return vector_from<Vector4i>(*this); }

Variant::operator Rect2() const {
	if (type == RECT2) {
		return VariantTraits<Rect2>::get(*this);
	}
	if (type == RECT2I) {
		const Rect2i &r = VariantTraits<Rect2i>::get(*this);
		return Rect2(float(r.position.x), float(r.position.y), float(r.size.x), float(r.size.y));
	}
	return Rect2();
}

Variant::operator Rect2i() const {
	if (type == RECT2I) {
		return VariantTraits<Rect2i>::get(*this);
	}
	if (type == RECT2) {
		const Rect2 &r = VariantTraits<Rect2>::get(*this);
		return Rect2i(truncate_saturating<int32_t>(r.position.x), truncate_saturating<int32_t>(r.position.y),
				truncate_saturating<int32_t>(r.size.x), truncate_saturating<int32_t>(r.size.y));
	}
	return Rect2i();
}

Variant::operator Plane() const {
	return type == PLANE ? VariantTraits<Plane>::get(*this) : Plane();
}

Variant::operator ::AABB() const {
	return type == AABB ? VariantTraits<::AABB>::get(*this) : ::AABB();
}

Variant::operator Basis() const {
	switch (type) {
		case BASIS:
			return VariantTraits<Basis>::get(*this);
		case QUATERNION:
			return Basis(VariantTraits<Quaternion>::get(*this));
		case TRANSFORM3D:
			return VariantTraits<Transform3D>::get(*this).basis;
		default:
			return Basis();
	}
}

Variant::operator Quaternion() const {
	switch (type) {
		case QUATERNION:
			return VariantTraits<Quaternion>::get(*this);
		case BASIS:
			return VariantTraits<Basis>::get(*this).get_quaternion();
		case TRANSFORM3D:
			return VariantTraits<Transform3D>::get(*this).basis.get_quaternion();
		default:
			return Quaternion();
	}
}

Variant::operator Transform2D() const {
	if (type == TRANSFORM2D) {
		return VariantTraits<Transform2D>::get(*this);
	}
	if (type == TRANSFORM3D) {
		const Transform3D &t = VariantTraits<Transform3D>::get(*this);
		return Transform2D(Vector2(t.basis.rows[0].x, t.basis.rows[1].x), Vector2(t.basis.rows[0].y, t.basis.rows[1].y),
				Vector2(t.origin.x, t.origin.y));
	}
	return Transform2D();
}

Variant::operator Transform3D() const {
	switch (type) {
		case TRANSFORM2D:
			return transform3d_from_2d(VariantTraits<Transform2D>::get(*this));
		case QUATERNION:
			return Transform3D(Basis(VariantTraits<Quaternion>::get(*this)), Vector3());
		case BASIS:
			return Transform3D(VariantTraits<Basis>::get(*this), Vector3());
		case TRANSFORM3D:
			return VariantTraits<Transform3D>::get(*this);
		case PROJECTION: {
			const Projection &p = VariantTraits<Projection>::get(*this);
			Transform3D out;
			for (int i = 0; i < 3; i++) {
				out.basis.rows[i] = Vector3(p.columns[0][i], p.columns[1][i], p.columns[2][i]);
			}
			out.origin = Vector3(p.columns[3].x, p.columns[3].y, p.columns[3].z);
			return out;
		}
		default:
			return Transform3D();
	}
}

Variant::operator Projection() const {
	switch (type) {
		case TRANSFORM2D:
		case QUATERNION:
		case BASIS:
		case TRANSFORM3D:
			return Projection(operator Transform3D());
		case PROJECTION:
			return VariantTraits<Projection>::get(*this);
		default:
			return Projection();
	}
}

Variant::operator Color() const {
	switch (type) {
		case COLOR:
			return VariantTraits<Color>::get(*this);
		case STRING:
			{
				// HTML code first, then the named-colour table (which reports unknown names).
				const String &text = VariantTraits<String>::get(*this);
				return Color::html_is_valid(text) ? Color::html(text) : Color::named(text);
			}
		case INT: {
			const uint32_t v = static_cast<uint32_t>(_data._int);
			return Color(float((v >> 24) & 255) / 255.0f, float((v >> 16) & 255) / 255.0f, float((v >> 8) & 255) / 255.0f,
					float(v & 255) / 255.0f);
		}
		default:
			return Color();
	}
}

Variant::operator ::RID() const {
	if (type == RID) {
		return VariantTraits<::RID>::get(*this);
	}
	if (type == OBJECT) {
		Object *object = get_validated_object();
		return object != nullptr ? ObjectValue::get_rid(object) : ::RID();
	}
	return ::RID();
}

Variant::operator Object *() const {
	return type == OBJECT ? VariantObjectStorage::get(*this).obj : nullptr;
}

Variant::operator Dictionary() const {
	return type == DICTIONARY ? VariantTraits<Dictionary>::get(*this) : Dictionary();
}

Object *Variant::get_validated_object() const {
	if (type != OBJECT) {
		return nullptr;
	}
	const VariantObject &slot = VariantObjectStorage::get(*this);
	return slot.id.is_null() ? nullptr : ObjectValue::get_instance(slot.id);
}

bool Variant::is_zero() const {
	return variant_visit_type(type, [this]<class T>() -> bool {
		if constexpr (std::is_void_v<T>) {
			return false; // Not a type: never zero.
		} else if constexpr (std::is_same_v<T, VariantNil>) {
			return true;
		} else if constexpr (std::is_same_v<T, VariantObject>) {
			return get_validated_object() == nullptr;
		} else if constexpr (VariantTraits<T>::KIND == VariantPayloadKind::PACKED) {
			return VariantTraits<T>::get(*this).size() == 0;
		} else if constexpr (requires(const T &t) { t.is_empty(); }) {
			return VariantTraits<T>::get(*this).is_empty();
		} else if constexpr (requires(const T &t) { t.is_null(); }) {
			return VariantTraits<T>::get(*this).is_null();
		} else {
			// Numbers, vectors, matrices: IEEE equality with the default, so
			// NaN is never zero and -0.0 is.
			return VariantTraits<T>::get(*this) == T();
		}
	});
}

namespace {

// Sources accepted by each target, NIL-terminated: permissive, then strict.
constexpr int CONVERT_LIST = 12;
using ConvertList = Variant::Type[CONVERT_LIST];

struct ConvertRow {
	Variant::Type target;
	ConvertList permissive;
	ConvertList strict;
};

#define PACKED_SOURCES Variant::PACKED_BYTE_ARRAY, Variant::PACKED_INT32_ARRAY, Variant::PACKED_INT64_ARRAY,       \
					   Variant::PACKED_FLOAT32_ARRAY, Variant::PACKED_FLOAT64_ARRAY, Variant::PACKED_STRING_ARRAY, \
					   Variant::PACKED_COLOR_ARRAY, Variant::PACKED_VECTOR2_ARRAY, Variant::PACKED_VECTOR3_ARRAY,  \
					   Variant::PACKED_VECTOR4_ARRAY

const ConvertRow convert_rows[] = {
	{ Variant::BOOL, { Variant::INT, Variant::FLOAT, Variant::STRING }, { Variant::INT, Variant::FLOAT } },
	{ Variant::INT, { Variant::BOOL, Variant::FLOAT, Variant::STRING }, { Variant::BOOL, Variant::FLOAT } },
	{ Variant::FLOAT, { Variant::BOOL, Variant::INT, Variant::STRING }, { Variant::BOOL, Variant::INT } },
	{ Variant::STRING, {}, { Variant::NODE_PATH, Variant::STRING_NAME } }, // Permissive: all but OBJECT (below).
	{ Variant::VECTOR2, { Variant::VECTOR2I }, { Variant::VECTOR2I } },
	{ Variant::VECTOR2I, { Variant::VECTOR2 }, { Variant::VECTOR2 } },
	{ Variant::RECT2, { Variant::RECT2I }, { Variant::RECT2I } },
	{ Variant::RECT2I, { Variant::RECT2 }, { Variant::RECT2 } },
	{ Variant::VECTOR3, { Variant::VECTOR3I }, { Variant::VECTOR3I } },
	{ Variant::VECTOR3I, { Variant::VECTOR3 }, { Variant::VECTOR3 } },
	{ Variant::TRANSFORM2D, { Variant::TRANSFORM3D }, { Variant::TRANSFORM3D } },
	{ Variant::VECTOR4, { Variant::VECTOR4I }, { Variant::VECTOR4I } },
	{ Variant::VECTOR4I, { Variant::VECTOR4 }, { Variant::VECTOR4 } },
	{ Variant::QUATERNION, { Variant::BASIS }, { Variant::BASIS } },
	{ Variant::BASIS, { Variant::QUATERNION }, { Variant::QUATERNION } },
	{ Variant::TRANSFORM3D, { Variant::TRANSFORM2D, Variant::QUATERNION, Variant::BASIS, Variant::PROJECTION },
			{ Variant::TRANSFORM2D, Variant::QUATERNION, Variant::BASIS, Variant::PROJECTION } },
	{ Variant::PROJECTION, { Variant::TRANSFORM3D }, { Variant::TRANSFORM3D } },
	{ Variant::COLOR, { Variant::STRING, Variant::INT }, { Variant::STRING, Variant::INT } },
	{ Variant::STRING_NAME, { Variant::STRING }, { Variant::STRING } },
	{ Variant::NODE_PATH, { Variant::STRING }, { Variant::STRING } },
	{ Variant::RID, { Variant::OBJECT }, { Variant::OBJECT } },
	{ Variant::ARRAY, { PACKED_SOURCES }, { PACKED_SOURCES } },
	{ Variant::PACKED_BYTE_ARRAY, { Variant::ARRAY }, { Variant::ARRAY } },
	{ Variant::PACKED_INT32_ARRAY, { Variant::ARRAY }, { Variant::ARRAY } },
	{ Variant::PACKED_INT64_ARRAY, { Variant::ARRAY }, { Variant::ARRAY } },
	{ Variant::PACKED_FLOAT32_ARRAY, { Variant::ARRAY }, { Variant::ARRAY } },
	{ Variant::PACKED_FLOAT64_ARRAY, { Variant::ARRAY }, { Variant::ARRAY } },
	{ Variant::PACKED_STRING_ARRAY, { Variant::ARRAY }, { Variant::ARRAY } },
	{ Variant::PACKED_VECTOR2_ARRAY, { Variant::ARRAY }, { Variant::ARRAY } },
	{ Variant::PACKED_VECTOR3_ARRAY, { Variant::ARRAY }, { Variant::ARRAY } },
	{ Variant::PACKED_COLOR_ARRAY, { Variant::ARRAY }, { Variant::ARRAY } },
	{ Variant::PACKED_VECTOR4_ARRAY, { Variant::ARRAY }, { Variant::ARRAY } },
};
#undef PACKED_SOURCES

bool can_convert_with(Variant::Type p_from, Variant::Type p_to, bool p_strict) {
	if (p_from == p_to || p_to == Variant::NIL) {
		return true;
	}
	if (p_from == Variant::NIL) {
		return p_to == Variant::OBJECT;
	}
	if (p_from < 0 || p_from >= Variant::VARIANT_MAX) {
		return false;
	}
	if (p_to == Variant::STRING && !p_strict) {
		return p_from != Variant::OBJECT;
	}
	for (const ConvertRow &row : convert_rows) {
		if (row.target != p_to) {
			continue;
		}
		const Variant::Type *list = p_strict ? row.strict : row.permissive;
		for (int i = 0; i < CONVERT_LIST && list[i] != Variant::NIL; i++) {
			if (list[i] == p_from) {
				return true;
			}
		}
		return false;
	}
	return false;
}

} // namespace

bool Variant::can_convert(Type p_from, Type p_to) {
	return can_convert_with(p_from, p_to, false);
}

bool Variant::can_convert_strict(Type p_from, Type p_to) {
	return can_convert_with(p_from, p_to, true);
}
