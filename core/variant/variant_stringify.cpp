// The display text of every value type. Containers print their elements in
// the quoted form, so strings inside show their quotes and escapes, and are
// guarded against unbounded nesting (a container holding itself).

#include "core/error/error_macros.h"
#include "core/object/object_fwd.h"
#include "core/variant/variant.h"
#include "core/variant/variant_object_text.h"
#include "core/variant/variant_traits.h"

namespace {

/// Containers nested deeper than this print as their ellipsis form.
constexpr int MAX_RECURSION = 100;

String quoted(const String &p_text) {
	return "\"" + p_text.c_escape() + "\"";
}

template <class E>
String packed_text(const Vector<E> &p_array, int p_recursion_count) {
	String text = "[";
	const E *elements = p_array.ptr();
	for (int64_t i = 0; i < p_array.size(); i++) {
		if (i > 0) {
			text += ", ";
		}
		// Each element prints as the value type it widens to: bytes and
		// 32-bit integers as int, 32-bit floats as float.
		text += Variant::stringify_quoted(Variant(elements[i]), p_recursion_count);
	}
	return text + "]";
}

String object_text(const VariantObject &p_slot) {
	if (p_slot.obj == nullptr) {
		return "<Object#null>";
	}
	if (p_slot.id.is_ref_counted()) {
		// The value keeps a counted object alive: the pointer is valid.
		return ObjectValue::to_string(p_slot.obj);
	}
	Object *live = ObjectValue::get_instance(p_slot.id);
	if (live == nullptr) {
		return "<Freed Object>";
	}
	return ObjectValue::to_string(live);
}

String callable_text(const Callable &p_callable) {
	if (p_callable.is_custom()) {
		return p_callable.get_custom()->get_as_text();
	}
	if (p_callable.is_null()) {
		return "null::null";
	}
	const String method = p_callable.get_method();
	const ObjectID id = p_callable.get_object_id();
	Object *target = id.is_null() ? nullptr : ObjectValue::get_instance(id);
	if (target == nullptr) {
		return "null::" + method;
	}
	return ObjectValueText::callable_target_label(target) + "::" + method;
}

String signal_text(const Signal &p_signal) {
	const String name = p_signal.get_name();
	const ObjectID id = p_signal.get_object_id();
	Object *emitter = id.is_null() ? nullptr : ObjectValue::get_instance(id);
	if (emitter == nullptr) {
		return "null::[signal]" + name;
	}
	return ObjectValueText::signal_emitter_label(emitter) + "::[signal]" + name;
}

String dictionary_text(const Dictionary &p_dictionary, int p_recursion_count) {
	if (unlikely(p_recursion_count > MAX_RECURSION)) {
		report_error("stringify", "core/variant/variant", __LINE__, "Condition \"recursion_count > 100\" is true. Returning: \"{ ... }\"",
				"Maximum dictionary recursion reached!");
		return "{ ... }";
	}
	const Array keys = p_dictionary.keys();
	Vector<String> pairs;
	pairs.resize(keys.size());
	String *w = pairs.ptrw();
	for (int64_t i = 0; i < keys.size(); i++) {
		const Variant &key = keys[i];
		const Variant value = p_dictionary.get(key, Variant());
		w[i] = Variant::stringify_quoted(key, p_recursion_count + 1) + ": " + Variant::stringify_quoted(value, p_recursion_count + 1);
	}
	return "{ " + String(", ").join(pairs) + " }";
}

String array_text(const Array &p_array, int p_recursion_count) {
	if (unlikely(p_recursion_count > MAX_RECURSION)) {
		report_error("stringify", "core/variant/variant", __LINE__, "Condition \"recursion_count > 100\" is true. Returning: \"[...]\"",
				"Maximum array recursion reached!");
		return "[...]";
	}
	String text = "[";
	for (int64_t i = 0; i < p_array.size(); i++) {
		if (i > 0) {
			text += ", ";
		}
		text += Variant::stringify_quoted(p_array[i], p_recursion_count + 1);
	}
	return text + "]";
}

} // namespace

String Variant::stringify(int p_recursion_count) const {
	switch (type) {
		case NIL:
			return "<null>";
		case BOOL:
			return _data._bool ? "true" : "false";
		case INT:
			return String::num_int64(_data._int);
		case FLOAT:
			return String::num_float_text(_data._float);
		case STRING:
			return VariantTraits<String>::get(*this);
		case VECTOR2:
			return VariantTraits<Vector2>::get(*this);
		case VECTOR2I:
			return VariantTraits<Vector2i>::get(*this);
		case RECT2:
			return VariantTraits<Rect2>::get(*this);
		case RECT2I:
			return VariantTraits<Rect2i>::get(*this);
		case VECTOR3:
			return VariantTraits<Vector3>::get(*this);
		case VECTOR3I:
			return VariantTraits<Vector3i>::get(*this);
		case TRANSFORM2D:
			return VariantTraits<Transform2D>::get(*this);
		case VECTOR4:
			return VariantTraits<Vector4>::get(*this);
		case VECTOR4I:
			return VariantTraits<Vector4i>::get(*this);
		case PLANE:
			return VariantTraits<Plane>::get(*this);
		case QUATERNION:
			return VariantTraits<Quaternion>::get(*this);
		case AABB:
			return VariantTraits<::AABB>::get(*this);
		case BASIS:
			return VariantTraits<Basis>::get(*this);
		case TRANSFORM3D:
			return VariantTraits<Transform3D>::get(*this);
		case PROJECTION:
			return VariantTraits<Projection>::get(*this);
		case COLOR:
			return VariantTraits<Color>::get(*this);
		case STRING_NAME:
			return VariantTraits<StringName>::get(*this);
		case NODE_PATH:
			return VariantTraits<NodePath>::get(*this);
		case RID:
			return "RID(" + String::num_int64(static_cast<int64_t>(VariantTraits<::RID>::get(*this).get_id())) + ")";
		case OBJECT:
			return object_text(VariantTraits<VariantObject>::get(*this));
		case CALLABLE:
			return callable_text(VariantTraits<Callable>::get(*this));
		case SIGNAL:
			return signal_text(VariantTraits<Signal>::get(*this));
		case DICTIONARY:
			return dictionary_text(VariantTraits<Dictionary>::get(*this), p_recursion_count);
		case ARRAY:
			return array_text(VariantTraits<Array>::get(*this), p_recursion_count);
		case PACKED_BYTE_ARRAY:
			return packed_text(VariantTraits<PackedByteArray>::get(*this), p_recursion_count);
		case PACKED_INT32_ARRAY:
			return packed_text(VariantTraits<PackedInt32Array>::get(*this), p_recursion_count);
		case PACKED_INT64_ARRAY:
			return packed_text(VariantTraits<PackedInt64Array>::get(*this), p_recursion_count);
		case PACKED_FLOAT32_ARRAY:
			return packed_text(VariantTraits<PackedFloat32Array>::get(*this), p_recursion_count);
		case PACKED_FLOAT64_ARRAY:
			return packed_text(VariantTraits<PackedFloat64Array>::get(*this), p_recursion_count);
		case PACKED_STRING_ARRAY:
			return packed_text(VariantTraits<PackedStringArray>::get(*this), p_recursion_count);
		case PACKED_VECTOR2_ARRAY:
			return packed_text(VariantTraits<PackedVector2Array>::get(*this), p_recursion_count);
		case PACKED_VECTOR3_ARRAY:
			return packed_text(VariantTraits<PackedVector3Array>::get(*this), p_recursion_count);
		case PACKED_COLOR_ARRAY:
			return packed_text(VariantTraits<PackedColorArray>::get(*this), p_recursion_count);
		case PACKED_VECTOR4_ARRAY:
			return packed_text(VariantTraits<PackedVector4Array>::get(*this), p_recursion_count);
		case VARIANT_MAX:
			break;
	}
	return "<" + get_type_name(type) + ">";
}

Variant::operator String() const {
	return stringify(0);
}

String Variant::stringify_quoted(const Variant &p_value, int p_recursion_count) {
	const String text = p_value.stringify(p_recursion_count);
	switch (p_value.get_type()) {
		case STRING:
			return quoted(text);
		case STRING_NAME:
			return "&" + quoted(text);
		case NODE_PATH:
			return "^" + quoted(text);
		default:
			return text;
	}
}
