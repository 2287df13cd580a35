// Bodies of the general utility functions: printing, conversions, type
// queries and object checks.

#include "core/error/error_list.h"
#include "core/error/error_macros.h"
#include "core/io/marshalls.h"
#include "core/object/object_db.h"
#include "core/object/ref_counted.h"
#include "core/os/os.h"
#include "core/string/print_string.h"
#include "core/templates/rid_owner.h"
#include "core/variant/variant_parser.h"
#include "core/variant/variant_traits.h"
#include "core/variant/variant_utility_bodies.h"

#include <cstdio>

namespace {

/// The texts of the arguments joined by `p_separator`.
String join_arguments(const Variant **p_args, int p_argcount, const String &p_separator) {
	String text;
	for (int i = 0; i < p_argcount; i++) {
		if (i > 0) {
			text += p_separator;
		}
		text += p_args[i]->stringify();
	}
	return text;
}

/// The functions that report a message need one: none is too few.
bool require_message(int p_argcount, Callable::CallError &r_error) {
	if (p_argcount >= 1) {
		return true;
	}
	r_error.error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
	r_error.argument = 0;
	r_error.expected = 1;
	return false;
}

} // namespace

namespace UtilityGeneral {

Variant weakref(const Variant &p_object, Callable::CallError &r_error) {
	if (p_object.get_type() == Variant::OBJECT) {
		r_error.error = Callable::CallError::CALL_OK;
		WeakRef *ref = memnew(WeakRef);
		// A dead object leaves the reference empty.
		Object *object = p_object.get_validated_object();
		if (object != nullptr) {
			ref->set_obj(object);
		}
		return Variant(ref);
	}
	if (p_object.get_type() == Variant::NIL) {
		r_error.error = Callable::CallError::CALL_OK;
		return Variant(memnew(WeakRef));
	}
	r_error.error = Callable::CallError::CALL_ERROR_INVALID_ARGUMENT;
	r_error.argument = 0;
	r_error.expected = Variant::OBJECT;
	return Variant();
}

int64_t type_of(const Variant &p_value) {
	return int64_t(p_value.get_type());
}

Variant type_convert(const Variant &p_value, int64_t p_type) {
	switch (p_type) {
		case Variant::NIL:
			return Variant();
		case Variant::OBJECT:
			// Only an object value gives an object; anything else the null object.
			return p_value.get_type() == Variant::OBJECT ? p_value : Variant(static_cast<const Object *>(nullptr));
		case Variant::STRING:
			return p_value.stringify();
#define ORMEL_UTILITY_CONVERT(m_enum, m_type, m_name) \
	case Variant::m_enum:                             \
		return Variant(static_cast<m_type>(p_value));
			ORMEL_UTILITY_CONVERT(BOOL, bool, "")
			ORMEL_UTILITY_CONVERT(INT, int64_t, "")
			ORMEL_UTILITY_CONVERT(FLOAT, double, "")
			ORMEL_UTILITY_CONVERT(VECTOR2, Vector2, "")
			ORMEL_UTILITY_CONVERT(VECTOR2I, Vector2i, "")
			ORMEL_UTILITY_CONVERT(RECT2, Rect2, "")
			ORMEL_UTILITY_CONVERT(RECT2I, Rect2i, "")
			ORMEL_UTILITY_CONVERT(VECTOR3, Vector3, "")
			ORMEL_UTILITY_CONVERT(VECTOR3I, Vector3i, "")
			ORMEL_UTILITY_CONVERT(TRANSFORM2D, Transform2D, "")
			ORMEL_UTILITY_CONVERT(VECTOR4, Vector4, "")
			ORMEL_UTILITY_CONVERT(VECTOR4I, Vector4i, "")
			ORMEL_UTILITY_CONVERT(PLANE, Plane, "")
			ORMEL_UTILITY_CONVERT(QUATERNION, Quaternion, "")
			ORMEL_UTILITY_CONVERT(AABB, ::AABB, "")
			ORMEL_UTILITY_CONVERT(BASIS, Basis, "")
			ORMEL_UTILITY_CONVERT(TRANSFORM3D, Transform3D, "")
			ORMEL_UTILITY_CONVERT(PROJECTION, Projection, "")
			ORMEL_UTILITY_CONVERT(COLOR, Color, "")
			ORMEL_UTILITY_CONVERT(STRING_NAME, StringName, "")
			ORMEL_UTILITY_CONVERT(NODE_PATH, NodePath, "")
			ORMEL_UTILITY_CONVERT(RID, ::RID, "")
			ORMEL_UTILITY_CONVERT(CALLABLE, Callable, "")
			ORMEL_UTILITY_CONVERT(SIGNAL, Signal, "")
			ORMEL_UTILITY_CONVERT(DICTIONARY, Dictionary, "")
			ORMEL_UTILITY_CONVERT(ARRAY, Array, "")
			ORMEL_UTILITY_CONVERT(PACKED_BYTE_ARRAY, PackedByteArray, "")
			ORMEL_UTILITY_CONVERT(PACKED_INT32_ARRAY, PackedInt32Array, "")
			ORMEL_UTILITY_CONVERT(PACKED_INT64_ARRAY, PackedInt64Array, "")
			ORMEL_UTILITY_CONVERT(PACKED_FLOAT32_ARRAY, PackedFloat32Array, "")
			ORMEL_UTILITY_CONVERT(PACKED_FLOAT64_ARRAY, PackedFloat64Array, "")
			ORMEL_UTILITY_CONVERT(PACKED_STRING_ARRAY, PackedStringArray, "")
			ORMEL_UTILITY_CONVERT(PACKED_VECTOR2_ARRAY, PackedVector2Array, "")
			ORMEL_UTILITY_CONVERT(PACKED_VECTOR3_ARRAY, PackedVector3Array, "")
			ORMEL_UTILITY_CONVERT(PACKED_COLOR_ARRAY, PackedColorArray, "")
			ORMEL_UTILITY_CONVERT(PACKED_VECTOR4_ARRAY, PackedVector4Array, "")
#undef ORMEL_UTILITY_CONVERT
		case Variant::VARIANT_MAX:
			ERR_PRINT("Invalid type argument to type_convert(), use the TYPE_* constants. Returning the unconverted Variant.");
			return p_value;
		default:
			return p_value;
	}
}

String str(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	(void)r_error;
	return join_arguments(p_args, p_argcount, String());
}

String error_string(int64_t p_error) {
	if (p_error < 0 || p_error >= ERR_MAX) {
		return String("(invalid error code)");
	}
	return String(error_names[p_error]);
}

String type_string(int64_t p_type) {
	ERR_FAIL_COND_V_MSG(p_type < 0 || p_type >= Variant::VARIANT_MAX, "<invalid type>",
			"Invalid type argument to type_string(), use the TYPE_* constants.");
	return Variant::get_type_name(Variant::Type(p_type));
}

void print(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	(void)r_error;
	print_line(join_arguments(p_args, p_argcount, String()));
}

void print_rich(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	(void)r_error;
	print_line_rich(join_arguments(p_args, p_argcount, String()));
}

void printerr(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	(void)r_error;
	print_error(join_arguments(p_args, p_argcount, String()));
}

void printt(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	(void)r_error;
	print_line(join_arguments(p_args, p_argcount, String("\t")));
}

void prints(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	(void)r_error;
	print_line(join_arguments(p_args, p_argcount, String(" ")));
}

void printraw(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	(void)r_error;
	const CharString text = join_arguments(p_args, p_argcount, String()).utf8();
	// No line break and no print handlers: the text goes out as it is.
	if (OS::get_singleton() != nullptr) {
		OS::get_singleton()->print("%s", text.get_data());
	} else {
		fputs(text.get_data(), stdout);
	}
}

void print_verbose(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	(void)r_error;
	// Only build the text when it will be printed.
	if (OS::get_singleton() != nullptr && OS::get_singleton()->is_stdout_verbose()) {
		print_line(join_arguments(p_args, p_argcount, String()));
	}
}

void push_error(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	if (!require_message(p_argcount, r_error)) {
		return;
	}
	ERR_PRINT(join_arguments(p_args, p_argcount, String()));
}

void push_warning(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	if (!require_message(p_argcount, r_error)) {
		return;
	}
	WARN_PRINT(join_arguments(p_args, p_argcount, String()));
}

String var_to_str(const Variant &p_value) {
	return ::var_to_str(p_value);
}

Variant str_to_var(const String &p_text) {
	return ::str_to_var(p_text);
}

namespace {

/// Encodes in one walk. Any refusal gives an empty array, never a partial one.
PackedByteArray encode_to_bytes(const Variant &p_value, bool p_full_objects) {
	PackedByteArray bytes;
	if (encode_variant_to(p_value, bytes, p_full_objects, 0) != OK) {
		return PackedByteArray();
	}
	return bytes;
}

/// Decodes one value; malformed input gives nil.
Variant decode_from_bytes(const PackedByteArray &p_bytes, bool p_allow_objects) {
	Variant value;
	if (decode_variant(value, p_bytes.ptr(), int(p_bytes.size()), nullptr, p_allow_objects, 0) != OK) {
		return Variant();
	}
	return value;
}

} // namespace

PackedByteArray var_to_bytes(const Variant &p_value) {
	return encode_to_bytes(p_value, false);
}

Variant bytes_to_var(const PackedByteArray &p_bytes) {
	return decode_from_bytes(p_bytes, false);
}

PackedByteArray var_to_bytes_with_objects(const Variant &p_value) {
	return encode_to_bytes(p_value, true);
}

Variant bytes_to_var_with_objects(const PackedByteArray &p_bytes) {
	return decode_from_bytes(p_bytes, true);
}

int64_t hash(const Variant &p_value) {
	return int64_t(p_value.hash());
}

Object *instance_from_id(int64_t p_id) {
	return ObjectDB::get_instance(ObjectID(uint64_t(p_id)));
}

bool is_instance_id_valid(int64_t p_id) {
	return ObjectDB::get_instance(ObjectID(uint64_t(p_id))) != nullptr;
}

bool is_instance_valid(const Variant &p_instance) {
	return p_instance.get_type() == Variant::OBJECT && p_instance.get_validated_object() != nullptr;
}

int64_t rid_allocate_id() {
	// The RID owners' own id source: an id a script makes up never equals
	// one an owner has handed out or will hand out.
	return int64_t(RID_AllocBase::_gen_id());
}

::RID rid_from_int64(int64_t p_base) {
	return ::RID::from_uint64(uint64_t(p_base));
}

bool is_same(const Variant &p_a, const Variant &p_b) {
	if (p_a.get_type() != p_b.get_type()) {
		return false;
	}
	switch (p_a.get_type()) {
		case Variant::OBJECT:
			return ObjectID(p_a) == ObjectID(p_b);
		case Variant::ARRAY:
			return Array(p_a).id() == Array(p_b).id();
		case Variant::DICTIONARY:
			return Dictionary(p_a).id() == Dictionary(p_b).id();
		case Variant::PACKED_BYTE_ARRAY:
		case Variant::PACKED_INT32_ARRAY:
		case Variant::PACKED_INT64_ARRAY:
		case Variant::PACKED_FLOAT32_ARRAY:
		case Variant::PACKED_FLOAT64_ARRAY:
		case Variant::PACKED_STRING_ARRAY:
		case Variant::PACKED_VECTOR2_ARRAY:
		case Variant::PACKED_VECTOR3_ARRAY:
		case Variant::PACKED_COLOR_ARRAY:
		case Variant::PACKED_VECTOR4_ARRAY:
			// Shared containers are the same when they share one buffer holder.
			return VariantInternal::payload(p_a).packed_array == VariantInternal::payload(p_b).packed_array;
		default:
			// Plain values are the same when they are equal (NaN matches NaN).
			return p_a.equals_for_hash(p_b, 0, true);
	}
}

} // namespace UtilityGeneral
