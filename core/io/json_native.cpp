// The tagged "native" form: any Variant as a value made only of nil, bool,
// String, Array and Dictionary (plus the numbers of "args" lists), and back.
//
// Scalars are strings with a type prefix ("i:", "f:", "s:", "sn:", "np:");
// every other type is a dictionary whose "type" entry names it. Floats use
// their shortest exact text, so the form carries them without loss.

#include "core/io/json.h"

#include "core/error/error_macros.h"
#include "core/io/json_number.h"
#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/object/script.h"
#include "core/string/node_path.h"
#include "core/string/vformat.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_traits.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Scripts named by "res://" paths come from the resource loader; a cached
// script is reused so that every value naming it shares one instance.
bool json_script_exists(const String &p_path) {
	return ResourceLoader::exists(p_path, "Script");
}

Variant json_load_script(const String &p_path) {
	const Ref<Resource> script = ResourceLoader::load(p_path, "Script", ResourceFormatLoader::CACHE_MODE_REUSE);
	return Variant(script.ptr());
}

// ---------------------------------------------------------------------------
// The math types: each is a fixed run of 32-bit float or int components,
// listed here as rows. `Basis` (and the basis of `Transform3D`) is stored by
// rows but written by columns, hence the transposition flag.
// ---------------------------------------------------------------------------

constexpr int MAX_COMPONENTS = 16;

struct MathType {
	Variant::Type type;
	int count;
	bool is_int;
	bool basis_by_columns;
	void (*read)(const Variant &p_value, void *r_components);
	Variant (*make)(const void *p_components);
};

template <class T>
void read_components(const Variant &p_value, void *r_components) {
	std::memcpy(r_components, static_cast<const void *>(&VariantTraits<T>::get(p_value)), sizeof(T));
}

template <class T>
Variant make_from_components(const void *p_components) {
	T value;
	std::memcpy(static_cast<void *>(&value), p_components, sizeof(T));
	return Variant(value);
}

#define MATH_ROW(m_enum, m_type, m_count, m_is_int, m_basis)                                       \
	MathType {                                                                                       \
		Variant::m_enum, m_count, m_is_int, m_basis, &read_components<m_type>, &make_from_components<m_type> \
	}

const MathType math_types[] = {
	MATH_ROW(VECTOR2, Vector2, 2, false, false),
	MATH_ROW(VECTOR2I, Vector2i, 2, true, false),
	MATH_ROW(RECT2, Rect2, 4, false, false),
	MATH_ROW(RECT2I, Rect2i, 4, true, false),
	MATH_ROW(VECTOR3, Vector3, 3, false, false),
	MATH_ROW(VECTOR3I, Vector3i, 3, true, false),
	MATH_ROW(TRANSFORM2D, Transform2D, 6, false, false),
	MATH_ROW(VECTOR4, Vector4, 4, false, false),
	MATH_ROW(VECTOR4I, Vector4i, 4, true, false),
	MATH_ROW(PLANE, Plane, 4, false, false),
	MATH_ROW(QUATERNION, Quaternion, 4, false, false),
	MATH_ROW(AABB, ::AABB, 6, false, false),
	MATH_ROW(BASIS, Basis, 9, false, true),
	MATH_ROW(TRANSFORM3D, Transform3D, 12, false, true),
	MATH_ROW(PROJECTION, Projection, 16, false, false),
	MATH_ROW(COLOR, Color, 4, false, false),
};
#undef MATH_ROW

static_assert(sizeof(Vector2) == 2 * 4 && sizeof(Vector2i) == 2 * 4 && sizeof(Rect2) == 4 * 4 && sizeof(Rect2i) == 4 * 4);
static_assert(sizeof(Vector3) == 3 * 4 && sizeof(Vector3i) == 3 * 4 && sizeof(Transform2D) == 6 * 4);
static_assert(sizeof(Vector4) == 4 * 4 && sizeof(Vector4i) == 4 * 4 && sizeof(Plane) == 4 * 4 && sizeof(Quaternion) == 4 * 4);
static_assert(sizeof(::AABB) == 6 * 4 && sizeof(Basis) == 9 * 4 && sizeof(Transform3D) == 12 * 4);
static_assert(sizeof(Projection) == 16 * 4 && sizeof(Color) == 4 * 4);

const MathType *find_math_type(Variant::Type p_type) {
	for (const MathType &row : math_types) {
		if (row.type == p_type) {
			return &row;
		}
	}
	return nullptr;
}

/// Storage index of written component `p_index` (columns of a basis come
/// from the rows of its storage).
_FORCE_INLINE_ int storage_index(const MathType &p_row, int p_index) {
	if (p_row.basis_by_columns && p_index < 9) {
		return (p_index % 3) * 3 + p_index / 3;
	}
	return p_index;
}

Array math_to_args(const MathType &p_row, const Variant &p_value) {
	uint32_t raw[MAX_COMPONENTS];
	p_row.read(p_value, raw);
	Array args;
	args.resize(p_row.count);
	for (int i = 0; i < p_row.count; i++) {
		const uint32_t bits = raw[storage_index(p_row, i)];
		if (p_row.is_int) {
			int32_t v;
			std::memcpy(&v, &bits, 4);
			args[i] = int64_t(v);
		} else {
			float v;
			std::memcpy(&v, &bits, 4);
			args[i] = double(v);
		}
	}
	return args;
}

Variant math_from_args(const MathType &p_row, const Array &p_args) {
	uint32_t raw[MAX_COMPONENTS];
	for (int i = 0; i < p_row.count; i++) {
		uint32_t bits;
		if (p_row.is_int) {
			const int32_t v = p_args[i];
			std::memcpy(&bits, &v, 4);
		} else {
			const float v = p_args[i];
			std::memcpy(&bits, &v, 4);
		}
		raw[storage_index(p_row, i)] = bits;
	}
	return p_row.make(raw);
}

// ---------------------------------------------------------------------------
// Packed arrays: element type and flattened component count per row.
// ---------------------------------------------------------------------------

template <class T>
Array packed_to_args(const Variant &p_value) {
	const Vector<T> &packed = VariantTraits<Vector<T>>::get(p_value);
	Array args;
	const int64_t size = packed.size();
	if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Color> || std::is_same_v<T, Vector4>) {
		constexpr int n = int(sizeof(T) / sizeof(float));
		args.resize(size * n);
		for (int64_t i = 0; i < size; i++) {
			const float *c = reinterpret_cast<const float *>(&packed[i]);
			for (int j = 0; j < n; j++) {
				args[i * n + j] = double(c[j]);
			}
		}
	} else {
		args.resize(size);
		for (int64_t i = 0; i < size; i++) {
			if constexpr (std::is_same_v<T, String>) {
				args[i] = packed[i];
			} else if constexpr (std::is_floating_point_v<T>) {
				args[i] = double(packed[i]);
			} else {
				args[i] = int64_t(packed[i]);
			}
		}
	}
	return args;
}

template <class T>
Variant packed_from_args(const Array &p_args) {
	Vector<T> packed;
	const int64_t size = p_args.size();
	if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Color> || std::is_same_v<T, Vector4>) {
		constexpr int n = int(sizeof(T) / sizeof(float));
		ERR_FAIL_COND_V(size % n != 0, Variant());
		packed.resize(size / n);
		T *w = packed.ptrw();
		for (int64_t i = 0; i < size / n; i++) {
			float *c = reinterpret_cast<float *>(&w[i]);
			for (int j = 0; j < n; j++) {
				c[j] = float(p_args[i * n + j]);
			}
		}
	} else {
		packed.resize(size);
		T *w = packed.ptrw();
		for (int64_t i = 0; i < size; i++) {
			if constexpr (std::is_same_v<T, String>) {
				w[i] = String(p_args[i]);
			} else {
				w[i] = T(p_args[i]);
			}
		}
	}
	return Variant(packed);
}

struct PackedType {
	Variant::Type type;
	Array (*to_args)(const Variant &p_value);
	Variant (*from_args)(const Array &p_args);
};

#define PACKED_ROW(m_enum, m_elem) \
	PackedType { Variant::m_enum, &packed_to_args<m_elem>, &packed_from_args<m_elem> }

const PackedType packed_types[] = {
	PACKED_ROW(PACKED_BYTE_ARRAY, uint8_t),
	PACKED_ROW(PACKED_INT32_ARRAY, int32_t),
	PACKED_ROW(PACKED_INT64_ARRAY, int64_t),
	PACKED_ROW(PACKED_FLOAT32_ARRAY, float),
	PACKED_ROW(PACKED_FLOAT64_ARRAY, double),
	PACKED_ROW(PACKED_STRING_ARRAY, String),
	PACKED_ROW(PACKED_VECTOR2_ARRAY, Vector2),
	PACKED_ROW(PACKED_VECTOR3_ARRAY, Vector3),
	PACKED_ROW(PACKED_COLOR_ARRAY, Color),
	PACKED_ROW(PACKED_VECTOR4_ARRAY, Vector4),
};
#undef PACKED_ROW

const PackedType *find_packed_type(Variant::Type p_type) {
	for (const PackedType &row : packed_types) {
		if (row.type == p_type) {
			return &row;
		}
	}
	return nullptr;
}

// ---------------------------------------------------------------------------
// Scalars.
// ---------------------------------------------------------------------------

String float_text(double p_value) {
	char buffer[JSON_DOUBLE_TEXT_MAX + 1];
	json_format_double(p_value, buffer);
	return String(buffer);
}

/// Reads the text after "f:": the shortest exact form, or "nan", "inf", "-inf".
double float_from_text(const String &p_text) {
	if (p_text == "nan") {
		return std::numeric_limits<double>::quiet_NaN();
	}
	if (p_text == "inf") {
		return std::numeric_limits<double>::infinity();
	}
	if (p_text == "-inf") {
		return -std::numeric_limits<double>::infinity();
	}
	double value = 0.0;
	json_read_number(p_text.get_data(), value);
	return value;
}

String script_path_of(const Variant &p_script) {
	const Script *script = Object::cast_to<Script>(p_script.get_validated_object());
	return script ? script->get_path() : String();
}

const String TYPE_KEY = "type";
const String ARGS_KEY = "args";
const String PROPS_KEY = "props";

void report_too_deep() {
	ERR_PRINT("Variant is too deep. Bailing.");
}


} // namespace

// ---------------------------------------------------------------------------
// Container types.
// ---------------------------------------------------------------------------

bool JSON::_encode_container_type(Dictionary &r_dict, const String &p_key, const ContainerTypeInfo &p_type, bool p_full_objects) {
	if (p_type.type == Variant::NIL) {
		return true;
	}
	if (!p_type.script.is_null()) {
		ERR_FAIL_COND_V(!p_full_objects, false);
		const String path = script_path_of(p_type.script);
		ERR_FAIL_COND_V_MSG(path.is_empty() || !path.begins_with("res://"), false, "Failed to encode a path to a custom script for a container type.");
		r_dict[p_key] = path;
	} else if (p_type.class_name != StringName()) {
		ERR_FAIL_COND_V(!p_full_objects, false);
		r_dict[p_key] = String(p_type.class_name);
	} else {
		r_dict[p_key] = Variant::get_type_name(p_type.type);
	}
	return true;
}

bool JSON::_decode_container_type(const Dictionary &p_dict, const String &p_key, ContainerTypeInfo &r_type, bool p_allow_objects) {
	r_type = ContainerTypeInfo();
	const Variant *entry = p_dict.getptr(p_key);
	if (entry == nullptr) {
		return true;
	}
	const String name = String(*entry);
	const Variant::Type builtin = Variant::find_type_by_name(name);
	if (builtin < Variant::VARIANT_MAX && builtin != Variant::OBJECT) {
		r_type.type = builtin;
		return true;
	}
	if (ClassDB::class_exists(name)) {
		ERR_FAIL_COND_V(!p_allow_objects, false);
		r_type.type = Variant::OBJECT;
		r_type.class_name = name;
		return true;
	}
	if (name.begins_with("res://")) {
		ERR_FAIL_COND_V(!p_allow_objects, false);
		ERR_FAIL_COND_V_MSG(!json_script_exists(name), false, vformat("Invalid script path \"%s\".", name));
		const Variant script = json_load_script(name);
		const Script *loaded = Object::cast_to<Script>(script.get_validated_object());
		ERR_FAIL_NULL_V_MSG(loaded, false, vformat("Can't load script at path \"%s\".", name));
		r_type.type = Variant::OBJECT;
		r_type.class_name = loaded->get_instance_base_type();
		r_type.script = script;
		return true;
	}
	ERR_FAIL_V_MSG(false, vformat("Invalid type \"%s\".", name));
}

// ---------------------------------------------------------------------------
// Native to tagged.
// ---------------------------------------------------------------------------

namespace {

/// The stored properties of an object as name, raw value pairs (nil when the
/// object cannot be written); the caller converts the values.
Variant object_from_native(const Variant &p_variant, bool p_full_objects, int p_depth) {
	ERR_FAIL_COND_V(!p_full_objects, Variant());
	if (p_depth >= JSON::MAX_WRITE_DEPTH) {
		report_too_deep();
		return Variant();
	}
	Object *object = p_variant.get_validated_object();
	if (object == nullptr) {
		return Variant();
	}
	ERR_FAIL_COND_V(!ClassDB::can_instantiate(object->get_class_name()), Variant());

	Array props;
	List<PropertyInfo> properties;
	object->get_property_list(&properties);
	for (const PropertyInfo &property : properties) {
		if (!(property.usage & PROPERTY_USAGE_STORAGE)) {
			continue;
		}
		Variant value;
		if (property.name == "script") {
			const Variant script = object->get_script();
			if (!script.is_null()) {
				const String path = script_path_of(script);
				ERR_FAIL_COND_V_MSG(path.is_empty() || !path.begins_with("res://"), Variant(), "Failed to encode a path to a custom script.");
				value = path;
			}
		} else {
			value = object->get(property.name);
		}
		props.push_back(String(property.name));
		props.push_back(value);
	}
	return props;
}

} // namespace

Variant JSON::_from_native(const Variant &p_variant, bool p_full_objects, int p_depth) {
	const Variant::Type type = p_variant.get_type();
	switch (type) {
		case Variant::NIL:
		case Variant::BOOL:
			return p_variant;
		case Variant::INT:
			return String("i:") + String::num_int64(VariantTraits<int64_t>::get(p_variant));
		case Variant::FLOAT:
			return String("f:") + float_text(VariantTraits<double>::get(p_variant));
		case Variant::STRING:
			return String("s:") + VariantTraits<String>::get(p_variant);
		case Variant::STRING_NAME:
			return String("sn:") + String(VariantTraits<StringName>::get(p_variant));
		case Variant::NODE_PATH:
			return String("np:") + String(VariantTraits<NodePath>::get(p_variant));
		case Variant::RID:
		case Variant::CALLABLE:
		case Variant::SIGNAL: {
			Dictionary result;
			result[TYPE_KEY] = Variant::get_type_name(type);
			return result;
		}
		case Variant::OBJECT: {
			const Variant collected = object_from_native(p_variant, p_full_objects, p_depth);
			if (collected.get_type() != Variant::ARRAY) {
				return Variant();
			}
			Array pairs = collected;
			Object *object = p_variant.get_validated_object();
			// The values were collected raw; convert them one level deeper.
			for (int64_t i = 1; i < pairs.size(); i += 2) {
				pairs[i] = _from_native(pairs[i], true, p_depth + 1);
			}
			Dictionary result;
			result[TYPE_KEY] = object->get_class();
			result[PROPS_KEY] = pairs;
			return result;
		}
		case Variant::DICTIONARY: {
			const Dictionary &dict = VariantTraits<Dictionary>::get(p_variant);
			Dictionary result;
			result[TYPE_KEY] = Variant::get_type_name(type);
			if (!_encode_container_type(result, "key_type", dict.get_typed_key_rule(), p_full_objects) ||
					!_encode_container_type(result, "value_type", dict.get_typed_value_rule(), p_full_objects)) {
				return Variant();
			}
			Array args;
			if (p_depth >= MAX_WRITE_DEPTH) {
				report_too_deep();
			} else {
				args.resize(dict.size() * 2);
				int64_t i = 0;
				for (const Variant *key = dict.next(); key != nullptr; key = dict.next(key)) {
					args[i++] = _from_native(*key, p_full_objects, p_depth + 1);
					args[i++] = _from_native(dict[*key], p_full_objects, p_depth + 1);
				}
			}
			result[ARGS_KEY] = args;
			return result;
		}
		case Variant::ARRAY: {
			const Array &array = VariantTraits<Array>::get(p_variant);
			Array args;
			if (p_depth >= MAX_WRITE_DEPTH) {
				report_too_deep();
			} else {
				args.resize(array.size());
				for (int64_t i = 0; i < array.size(); i++) {
					args[i] = _from_native(array[i], p_full_objects, p_depth + 1);
				}
			}
			if (!array.is_typed()) {
				return args;
			}
			Dictionary result;
			result[TYPE_KEY] = Variant::get_type_name(type);
			ContainerTypeInfo elem;
			elem.type = Variant::Type(array.get_typed_builtin());
			elem.class_name = array.get_typed_class_name();
			elem.script = array.get_typed_script();
			if (!_encode_container_type(result, "elem_type", elem, p_full_objects)) {
				return Variant();
			}
			result[ARGS_KEY] = args;
			return result;
		}
		default:
			break;
	}
	if (const MathType *math = find_math_type(type)) {
		Dictionary result;
		result[TYPE_KEY] = Variant::get_type_name(type);
		result[ARGS_KEY] = math_to_args(*math, p_variant);
		return result;
	}
	if (const PackedType *packed = find_packed_type(type)) {
		Dictionary result;
		result[TYPE_KEY] = Variant::get_type_name(type);
		result[ARGS_KEY] = packed->to_args(p_variant);
		return result;
	}
	ERR_FAIL_V_MSG(Variant(), vformat("Unhandled Variant type \"%s\".", Variant::get_type_name(type)));
}

// ---------------------------------------------------------------------------
// Tagged to native.
// ---------------------------------------------------------------------------

namespace {

Variant string_to_native(const String &p_text) {
	if (p_text.begins_with("i:")) {
		return p_text.substr(2).to_int();
	}
	if (p_text.begins_with("f:")) {
		return float_from_text(p_text.substr(2));
	}
	if (p_text.begins_with("s:")) {
		return p_text.substr(2);
	}
	if (p_text.begins_with("sn:")) {
		return StringName(p_text.substr(3));
	}
	if (p_text.begins_with("np:")) {
		return NodePath(p_text.substr(3));
	}
	ERR_FAIL_V_MSG(Variant(), "Invalid string, the type prefix is not recognized.");
}

} // namespace

Variant JSON::_to_native(const Variant &p_json, bool p_allow_objects, int p_depth) {
	switch (p_json.get_type()) {
		case Variant::NIL:
		case Variant::BOOL:
			return p_json;
		case Variant::STRING:
			return string_to_native(VariantTraits<String>::get(p_json));
		case Variant::ARRAY: {
			const Array &list = VariantTraits<Array>::get(p_json);
			Array result;
			if (p_depth >= MAX_WRITE_DEPTH) {
				report_too_deep();
				return result;
			}
			result.resize(list.size());
			for (int64_t i = 0; i < list.size(); i++) {
				result[i] = _to_native(list[i], p_allow_objects, p_depth + 1);
			}
			return result;
		}
		case Variant::DICTIONARY:
			break;
		default:
			ERR_FAIL_V_MSG(Variant(), vformat("Variant type \"%s\" is not JSON-compliant.", Variant::get_type_name(p_json.get_type())));
	}

	const Dictionary &dict = VariantTraits<Dictionary>::get(p_json);
	const Variant *type_entry = dict.getptr(TYPE_KEY);
	ERR_FAIL_NULL_V(type_entry, Variant());
	const String type_name = String(*type_entry);
	const Variant::Type type = Variant::find_type_by_name(type_name);
	const Variant *args_entry = dict.getptr(ARGS_KEY);
	const Array args = args_entry != nullptr ? Array(*args_entry) : Array();

	switch (type) {
		case Variant::NIL:
		case Variant::BOOL:
			ERR_FAIL_V_MSG(Variant(), vformat("Unexpected \"%s\": Variant type \"%s\" is JSON-compliant.", TYPE_KEY, type_name));
		case Variant::INT:
		case Variant::FLOAT:
		case Variant::STRING:
		case Variant::STRING_NAME:
		case Variant::NODE_PATH:
			ERR_FAIL_V_MSG(Variant(), vformat("Unexpected \"%s\": Variant type \"%s\" must be represented as a string.", TYPE_KEY, type_name));
		case Variant::RID:
			return ::RID();
		case Variant::CALLABLE:
			return Callable();
		case Variant::SIGNAL:
			return Signal();
		case Variant::DICTIONARY: {
			ERR_FAIL_NULL_V(args_entry, Variant());
			ERR_FAIL_COND_V(args.size() % 2 != 0, Variant());
			ContainerTypeInfo key_type;
			ContainerTypeInfo value_type;
			if (!_decode_container_type(dict, "key_type", key_type, p_allow_objects) ||
					!_decode_container_type(dict, "value_type", value_type, p_allow_objects)) {
				return Variant();
			}
			Dictionary result;
			if (key_type.type != Variant::NIL || value_type.type != Variant::NIL) {
				result.set_typed(key_type, value_type);
			}
			if (p_depth >= MAX_WRITE_DEPTH) {
				report_too_deep();
				return result;
			}
			for (int64_t i = 0; i < args.size(); i += 2) {
				const Variant value = _to_native(args[i + 1], p_allow_objects, p_depth + 1);
				const Variant key = _to_native(args[i], p_allow_objects, p_depth + 1);
				result[key] = value;
			}
			return result;
		}
		case Variant::ARRAY: {
			ERR_FAIL_NULL_V(args_entry, Variant());
			ContainerTypeInfo elem_type;
			if (!_decode_container_type(dict, "elem_type", elem_type, p_allow_objects)) {
				return Variant();
			}
			Array result;
			if (elem_type.type != Variant::NIL) {
				result.set_typed(elem_type.type, elem_type.class_name, elem_type.script);
			}
			if (p_depth >= MAX_WRITE_DEPTH) {
				report_too_deep();
				return result;
			}
			result.resize(args.size());
			for (int64_t i = 0; i < args.size(); i++) {
				result[i] = _to_native(args[i], p_allow_objects, p_depth + 1);
			}
			return result;
		}
		default:
			break;
	}

	if (type < Variant::VARIANT_MAX && type != Variant::OBJECT) {
		if (const MathType *math = find_math_type(type)) {
			ERR_FAIL_NULL_V(args_entry, Variant());
			ERR_FAIL_COND_V(args.size() != math->count, Variant());
			return math_from_args(*math, args);
		}
		if (const PackedType *packed = find_packed_type(type)) {
			ERR_FAIL_NULL_V(args_entry, Variant());
			return packed->from_args(args);
		}
		ERR_FAIL_V_MSG(Variant(), vformat("Unhandled Variant type \"%s\".", type_name));
	}

	// An object, named by its class.
	ERR_FAIL_COND_V_MSG(!ClassDB::class_exists(type_name), Variant(), vformat("Invalid type \"%s\".", type_name));
	ERR_FAIL_COND_V(!p_allow_objects, Variant());
	if (p_depth >= MAX_WRITE_DEPTH) {
		report_too_deep();
		return Variant();
	}
	const Variant *props_entry = dict.getptr(PROPS_KEY);
	ERR_FAIL_NULL_V(props_entry, Variant());
	const Array props = *props_entry;
	ERR_FAIL_COND_V(props.size() % 2 != 0, Variant());
	ERR_FAIL_COND_V(!ClassDB::can_instantiate(type_name), Variant());
	Object *obj = ClassDB::instantiate(type_name);
	ERR_FAIL_NULL_V(obj, Variant());
	// Holding the value keeps a reference-counted object alive, and frees it
	// when a later property fails.
	Variant holder(obj);
	for (int64_t i = 0; i < props.size(); i += 2) {
		const StringName name = String(props[i]);
		const Variant value = _to_native(props[i + 1], true, p_depth + 1);
		if (name == StringName("script")) {
			if (value.is_null()) {
				continue;
			}
			const String path = value;
			if (path.is_empty() || !path.begins_with("res://") || !json_script_exists(path)) {
				if (!obj->is_ref_counted()) {
					memdelete(obj);
				}
				ERR_FAIL_V_MSG(Variant(), vformat("Invalid script path \"%s\".", path));
			}
			const Variant script = json_load_script(path);
			if (script.get_validated_object() == nullptr) {
				if (!obj->is_ref_counted()) {
					memdelete(obj);
				}
				ERR_FAIL_V_MSG(Variant(), vformat("Can't load script at path \"%s\".", path));
			}
			obj->set_script(script);
			continue;
		}
		obj->set(name, value);
	}
	return holder;
}

Variant JSON::from_native(const Variant &p_variant, bool p_full_objects) {
	return _from_native(p_variant, p_full_objects, 0);
}

Variant JSON::to_native(const Variant &p_json, bool p_allow_objects) {
	return _to_native(p_json, p_allow_objects, 0);
}
