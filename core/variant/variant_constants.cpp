// Named constants and integer enumerations of the value types. The rows
// are data (below); `register_builtin_constants` walks them once at
// start-up in a fixed order, which is the order every listing gives.

#include "core/variant/variant_constants.h"
#include "core/error/error_macros.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"

#include <cstdint>
#include <limits>

namespace {

struct TypeConstantTable {
	HashMap<StringName, Variant> value_constants;
};

struct TypeEnumTable {
	HashMap<StringName, HashMap<StringName, int32_t>> enums;
	HashMap<StringName, StringName> enum_of_member;
};

TypeConstantTable *type_constants = nullptr;
TypeEnumTable *type_enums = nullptr;

void add_type_constant(Variant::Type p_type, const StringName &p_name, const Variant &p_value) {
	type_constants[p_type].value_constants[p_name] = p_value;
}

void add_type_enum_member(Variant::Type p_type, const StringName &p_enum, const StringName &p_member, int32_t p_value) {
	TypeEnumTable &table = type_enums[p_type];
	if (!table.enums.has(p_enum)) {
		table.enums.insert(p_enum, HashMap<StringName, int32_t>());
	}
	table.enums[p_enum][p_member] = p_value;
	table.enum_of_member[p_member] = p_enum;
}

/// One enumeration: its members are numbered 0, 1, ... in order.
struct EnumRow {
	Variant::Type type;
	const char *name;
	const char *members[6];
};

/// A constant of a vector-like type, its components in axis order.
struct VectorConstantRow {
	Variant::Type type;
	const char *name;
	double c[4];
};

constexpr double INF_F = std::numeric_limits<double>::infinity();
constexpr double I32_MIN = double(INT32_MIN);
constexpr double I32_MAX = double(INT32_MAX);

// Enumerations and vector constants, in registration order (the order of
// steps matters only within a type; it is kept as written for listings).
const EnumRow vector3_axis = { Variant::VECTOR3, "Axis", { "AXIS_X", "AXIS_Y", "AXIS_Z" } };
const EnumRow vector4_axis = { Variant::VECTOR4, "Axis", { "AXIS_X", "AXIS_Y", "AXIS_Z", "AXIS_W" } };
const EnumRow vector3i_axis = { Variant::VECTOR3I, "Axis", { "AXIS_X", "AXIS_Y", "AXIS_Z" } };
const EnumRow vector4i_axis = { Variant::VECTOR4I, "Axis", { "AXIS_X", "AXIS_Y", "AXIS_Z", "AXIS_W" } };
const EnumRow vector2_axis = { Variant::VECTOR2, "Axis", { "AXIS_X", "AXIS_Y" } };
const EnumRow vector2i_axis = { Variant::VECTOR2I, "Axis", { "AXIS_X", "AXIS_Y" } };
const EnumRow projection_planes = { Variant::PROJECTION, "Planes", { "PLANE_NEAR", "PLANE_FAR", "PLANE_LEFT", "PLANE_TOP", "PLANE_RIGHT", "PLANE_BOTTOM" } };

const VectorConstantRow vector3_constants[] = {
	{ Variant::VECTOR3, "ZERO", { 0, 0, 0 } },
	{ Variant::VECTOR3, "ONE", { 1, 1, 1 } },
	{ Variant::VECTOR3, "INF", { INF_F, INF_F, INF_F } },
	{ Variant::VECTOR3, "LEFT", { -1, 0, 0 } },
	{ Variant::VECTOR3, "RIGHT", { 1, 0, 0 } },
	{ Variant::VECTOR3, "UP", { 0, 1, 0 } },
	{ Variant::VECTOR3, "DOWN", { 0, -1, 0 } },
	{ Variant::VECTOR3, "FORWARD", { 0, 0, -1 } },
	{ Variant::VECTOR3, "BACK", { 0, 0, 1 } },
	{ Variant::VECTOR3, "MODEL_LEFT", { 1, 0, 0 } },
	{ Variant::VECTOR3, "MODEL_RIGHT", { -1, 0, 0 } },
	{ Variant::VECTOR3, "MODEL_TOP", { 0, 1, 0 } },
	{ Variant::VECTOR3, "MODEL_BOTTOM", { 0, -1, 0 } },
	{ Variant::VECTOR3, "MODEL_FRONT", { 0, 0, 1 } },
	{ Variant::VECTOR3, "MODEL_REAR", { 0, 0, -1 } },
};
const VectorConstantRow vector4_constants[] = {
	{ Variant::VECTOR4, "ZERO", { 0, 0, 0, 0 } },
	{ Variant::VECTOR4, "ONE", { 1, 1, 1, 1 } },
	{ Variant::VECTOR4, "INF", { INF_F, INF_F, INF_F, INF_F } },
};
const VectorConstantRow vector4i_constants[] = {
	{ Variant::VECTOR4I, "ZERO", { 0, 0, 0, 0 } },
	{ Variant::VECTOR4I, "ONE", { 1, 1, 1, 1 } },
	{ Variant::VECTOR4I, "MIN", { I32_MIN, I32_MIN, I32_MIN, I32_MIN } },
	{ Variant::VECTOR4I, "MAX", { I32_MAX, I32_MAX, I32_MAX, I32_MAX } },
};
const VectorConstantRow vector3i_constants[] = {
	{ Variant::VECTOR3I, "ZERO", { 0, 0, 0 } },
	{ Variant::VECTOR3I, "ONE", { 1, 1, 1 } },
	{ Variant::VECTOR3I, "MIN", { I32_MIN, I32_MIN, I32_MIN } },
	{ Variant::VECTOR3I, "MAX", { I32_MAX, I32_MAX, I32_MAX } },
	{ Variant::VECTOR3I, "LEFT", { -1, 0, 0 } },
	{ Variant::VECTOR3I, "RIGHT", { 1, 0, 0 } },
	{ Variant::VECTOR3I, "UP", { 0, 1, 0 } },
	{ Variant::VECTOR3I, "DOWN", { 0, -1, 0 } },
	{ Variant::VECTOR3I, "FORWARD", { 0, 0, -1 } },
	{ Variant::VECTOR3I, "BACK", { 0, 0, 1 } },
};
// 2D: y grows downwards, so UP is (0, -1).
const VectorConstantRow vector2_constants[] = {
	{ Variant::VECTOR2, "ZERO", { 0, 0 } },
	{ Variant::VECTOR2, "ONE", { 1, 1 } },
	{ Variant::VECTOR2, "INF", { INF_F, INF_F } },
	{ Variant::VECTOR2, "LEFT", { -1, 0 } },
	{ Variant::VECTOR2, "RIGHT", { 1, 0 } },
	{ Variant::VECTOR2, "UP", { 0, -1 } },
	{ Variant::VECTOR2, "DOWN", { 0, 1 } },
};
const VectorConstantRow vector2i_constants[] = {
	{ Variant::VECTOR2I, "ZERO", { 0, 0 } },
	{ Variant::VECTOR2I, "ONE", { 1, 1 } },
	{ Variant::VECTOR2I, "MIN", { I32_MIN, I32_MIN } },
	{ Variant::VECTOR2I, "MAX", { I32_MAX, I32_MAX } },
	{ Variant::VECTOR2I, "LEFT", { -1, 0 } },
	{ Variant::VECTOR2I, "RIGHT", { 1, 0 } },
	{ Variant::VECTOR2I, "UP", { 0, -1 } },
	{ Variant::VECTOR2I, "DOWN", { 0, 1 } },
};

Variant vector_value(const VectorConstantRow &p_row) {
	const double *c = p_row.c;
	switch (p_row.type) {
		case Variant::VECTOR2:
			return Vector2(real_t(c[0]), real_t(c[1]));
		case Variant::VECTOR2I:
			return Vector2i(int32_t(c[0]), int32_t(c[1]));
		case Variant::VECTOR3:
			return Vector3(real_t(c[0]), real_t(c[1]), real_t(c[2]));
		case Variant::VECTOR3I:
			return Vector3i(int32_t(c[0]), int32_t(c[1]), int32_t(c[2]));
		case Variant::VECTOR4:
			return Vector4(real_t(c[0]), real_t(c[1]), real_t(c[2]), real_t(c[3]));
		case Variant::VECTOR4I:
			return Vector4i(int32_t(c[0]), int32_t(c[1]), int32_t(c[2]), int32_t(c[3]));
		default:
			return Variant();
	}
}

template <size_t N>
void add_vector_constants(const VectorConstantRow (&p_rows)[N]) {
	for (const VectorConstantRow &row : p_rows) {
		add_type_constant(row.type, StringName(row.name), vector_value(row));
	}
}

void add_enum(const EnumRow &p_row) {
	for (int32_t i = 0; i < 6 && p_row.members[i] != nullptr; i++) {
		add_type_enum_member(p_row.type, StringName(p_row.name), StringName(p_row.members[i]), i);
	}
}

Basis diagonal(real_t p_x, real_t p_y, real_t p_z) {
	return Basis(p_x, 0, 0, 0, p_y, 0, 0, 0, p_z);
}

void add_matrix_constants() {
	add_type_constant(Variant::TRANSFORM2D, "IDENTITY", Transform2D());
	add_type_constant(Variant::TRANSFORM2D, "FLIP_X", Transform2D(-1, 0, 0, 1, 0, 0));
	add_type_constant(Variant::TRANSFORM2D, "FLIP_Y", Transform2D(1, 0, 0, -1, 0, 0));
	add_type_constant(Variant::TRANSFORM3D, "IDENTITY", Transform3D());
	add_type_constant(Variant::TRANSFORM3D, "FLIP_X", Transform3D(diagonal(-1, 1, 1), Vector3()));
	add_type_constant(Variant::TRANSFORM3D, "FLIP_Y", Transform3D(diagonal(1, -1, 1), Vector3()));
	add_type_constant(Variant::TRANSFORM3D, "FLIP_Z", Transform3D(diagonal(1, 1, -1), Vector3()));
	add_type_constant(Variant::BASIS, "IDENTITY", Basis());
	add_type_constant(Variant::BASIS, "FLIP_X", diagonal(-1, 1, 1));
	add_type_constant(Variant::BASIS, "FLIP_Y", diagonal(1, -1, 1));
	add_type_constant(Variant::BASIS, "FLIP_Z", diagonal(1, 1, -1));
	add_type_constant(Variant::PLANE, "PLANE_YZ", Plane(Vector3(1, 0, 0), 0));
	add_type_constant(Variant::PLANE, "PLANE_XZ", Plane(Vector3(0, 1, 0), 0));
	add_type_constant(Variant::PLANE, "PLANE_XY", Plane(Vector3(0, 0, 1), 0));
	add_type_constant(Variant::QUATERNION, "IDENTITY", Quaternion(0, 0, 0, 1));
}

bool constants_registered = false;

} // namespace

void VariantConstants::register_builtin_constants() {
	if (constants_registered) {
		return;
	}
	constants_registered = true;
	type_constants = memnew_arr(TypeConstantTable, Variant::VARIANT_MAX);
	type_enums = memnew_arr(TypeEnumTable, Variant::VARIANT_MAX);

	// The named colours, in the table order `Color::named` searches.
	for (int i = 0; i < Color::get_named_color_count(); i++) {
		add_type_constant(Variant::COLOR, StringName(Color::get_named_color_name(i)), Color::get_named_color(i));
	}
	add_enum(vector3_axis);
	add_vector_constants(vector3_constants);
	add_enum(vector4_axis);
	add_vector_constants(vector4_constants);
	add_enum(vector3i_axis);
	add_enum(vector4i_axis);
	add_vector_constants(vector4i_constants);
	add_vector_constants(vector3i_constants);
	add_enum(vector2_axis);
	add_enum(vector2i_axis);
	add_vector_constants(vector2_constants);
	add_vector_constants(vector2i_constants);
	add_matrix_constants();
	add_enum(projection_planes);
	Projection zero;
	for (int i = 0; i < 4; i++) {
		zero.columns[i] = Vector4();
	}
	add_type_constant(Variant::PROJECTION, "IDENTITY", Projection());
	add_type_constant(Variant::PROJECTION, "ZERO", zero);
}

void VariantConstants::add_constant(Variant::Type p_type, const StringName &p_name, const Variant &p_value) {
	ERR_FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	if (type_constants != nullptr) {
		add_type_constant(p_type, p_name, p_value);
	}
}

void VariantConstants::add_enum_value(Variant::Type p_type, const StringName &p_enum, const StringName &p_constant, int32_t p_value) {
	ERR_FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	if (type_enums != nullptr) {
		add_type_enum_member(p_type, p_enum, p_constant, p_value);
	}
}

void VariantConstants::unregister_builtin_constants() {
	if (!constants_registered) {
		return;
	}
	constants_registered = false;
	memdelete_arr(type_constants);
	memdelete_arr(type_enums);
	type_constants = nullptr;
	type_enums = nullptr;
}

// Queries. An out-of-range type is reported; a missing name is not. Before
// registration every table reads as empty.

void VariantConstants::get_constants_for_type(Variant::Type p_type, List<StringName> *p_constants) {
	ERR_FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	ERR_FAIL_NULL(p_constants);
	if (type_constants == nullptr) {
		return;
	}
	for (const KeyValue<StringName, Variant> &kv : type_constants[p_type].value_constants) {
		p_constants->push_back(kv.key);
	}
}

int VariantConstants::get_constants_count_for_type(Variant::Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, -1);
	return type_constants == nullptr ? 0 : int(type_constants[p_type].value_constants.size());
}

bool VariantConstants::has_constant(Variant::Type p_type, const StringName &p_value) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, false);
	return type_constants != nullptr && type_constants[p_type].value_constants.has(p_value);
}

Variant VariantConstants::get_constant_value(Variant::Type p_type, const StringName &p_value, bool *r_valid) {
	if (r_valid != nullptr) {
		*r_valid = false;
	}
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, Variant());
	if (type_constants == nullptr) {
		return Variant();
	}
	const Variant *value = type_constants[p_type].value_constants.getptr(p_value);
	if (value == nullptr) {
		return Variant();
	}
	if (r_valid != nullptr) {
		*r_valid = true;
	}
	return *value;
}

void VariantConstants::get_enums_for_type(Variant::Type p_type, List<StringName> *p_enums) {
	ERR_FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	ERR_FAIL_NULL(p_enums);
	if (type_enums == nullptr) {
		return;
	}
	for (const KeyValue<StringName, HashMap<StringName, int32_t>> &kv : type_enums[p_type].enums) {
		p_enums->push_back(kv.key);
	}
}

void VariantConstants::get_enumerations_for_enum(Variant::Type p_type, const StringName &p_enum_name, List<StringName> *p_enumerations) {
	ERR_FAIL_INDEX(p_type, Variant::VARIANT_MAX);
	ERR_FAIL_NULL(p_enumerations);
	if (type_enums == nullptr) {
		return;
	}
	const HashMap<StringName, int32_t> *members = type_enums[p_type].enums.getptr(p_enum_name);
	if (members == nullptr) {
		return;
	}
	for (const KeyValue<StringName, int32_t> &kv : *members) {
		p_enumerations->push_back(kv.key);
	}
}

int VariantConstants::get_enum_value(Variant::Type p_type, const StringName &p_enum_name, const StringName &p_enumeration, bool *r_valid) {
	if (r_valid != nullptr) {
		*r_valid = false;
	}
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, -1);
	if (type_enums == nullptr) {
		return -1;
	}
	const HashMap<StringName, int32_t> *members = type_enums[p_type].enums.getptr(p_enum_name);
	if (members == nullptr) {
		return -1;
	}
	const int32_t *value = members->getptr(p_enumeration);
	if (value == nullptr) {
		return -1;
	}
	if (r_valid != nullptr) {
		*r_valid = true;
	}
	return *value;
}

bool VariantConstants::has_enum(Variant::Type p_type, const StringName &p_enum_name) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, false);
	return type_enums != nullptr && type_enums[p_type].enums.has(p_enum_name);
}

StringName VariantConstants::get_enum_for_enumeration(Variant::Type p_type, const StringName &p_enumeration) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, StringName());
	if (type_enums == nullptr) {
		return StringName();
	}
	const StringName *name = type_enums[p_type].enum_of_member.getptr(p_enumeration);
	return name != nullptr ? *name : StringName();
}
