#pragma once

// Internal layout of the Variant marshalling shared by its writer and reader.

#include "core/io/marshalls.h"

#include <cstdint>

namespace marshalls_format {

/// Header bits above the type byte.
enum HeaderFlag : uint32_t {
	HEADER_TYPE_MASK = 0xFF,
	/// int and float (and, read only, the float math types): 64-bit payload.
	HEADER_FLAG_WIDE = 1u << 16,
	/// Object: sent as its identifier.
	HEADER_FLAG_OBJECT_ID = 1u << 16,
};

/// Bit positions of the typed-container kinds.
inline constexpr int HEADER_KEY_KIND_SHIFT = 16; // Array element or Dictionary key.
inline constexpr int HEADER_VALUE_KIND_SHIFT = 18; // Dictionary value.
inline constexpr uint32_t HEADER_KIND_MASK = 3;

/// What descriptor follows the header of a typed Array or Dictionary side.
enum ContainerKind : uint32_t {
	TYPED_KIND_NONE = 0,
	TYPED_KIND_BUILTIN = 1,
	TYPED_KIND_CLASS_NAME = 2,
	TYPED_KIND_SCRIPT = 3,
};

/// Bit 31 of the first NodePath word marks the current layout; bit 31 of a
/// container count is ignored on read.
inline constexpr uint32_t NODE_PATH_NEW_FORMAT = 0x80000000u;
inline constexpr uint32_t COUNT_MASK = 0x7FFFFFFFu;
/// Flags word of a NodePath: absolute path; one extra sub-name (read only).
inline constexpr uint32_t NODE_PATH_FLAG_ABSOLUTE = 1;
inline constexpr uint32_t NODE_PATH_FLAG_EXTRA_SUBNAME = 2;

/// Component kinds of the fixed-size types.
enum ComponentKind : uint8_t {
	COMPONENT_NONE, // Not a fixed-size type.
	COMPONENT_REAL, // float32, or float64 with HEADER_FLAG_WIDE on read.
	COMPONENT_FLOAT32, // float32 only (Color).
	COMPONENT_INT32, // int32.
};

/// One row per Variant type: how many 4-byte components its payload holds
/// when it is a plain run of numbers.
struct FixedLayout {
	ComponentKind kind;
	uint8_t count;
};

inline constexpr FixedLayout FIXED_LAYOUTS[Variant::VARIANT_MAX] = {
	{ COMPONENT_NONE, 0 }, // NIL
	{ COMPONENT_NONE, 0 }, // BOOL
	{ COMPONENT_NONE, 0 }, // INT
	{ COMPONENT_NONE, 0 }, // FLOAT
	{ COMPONENT_NONE, 0 }, // STRING
	{ COMPONENT_REAL, 2 }, // VECTOR2
	{ COMPONENT_INT32, 2 }, // VECTOR2I
	{ COMPONENT_REAL, 4 }, // RECT2
	{ COMPONENT_INT32, 4 }, // RECT2I
	{ COMPONENT_REAL, 3 }, // VECTOR3
	{ COMPONENT_INT32, 3 }, // VECTOR3I
	{ COMPONENT_REAL, 6 }, // TRANSFORM2D
	{ COMPONENT_REAL, 4 }, // VECTOR4
	{ COMPONENT_INT32, 4 }, // VECTOR4I
	{ COMPONENT_REAL, 4 }, // PLANE
	{ COMPONENT_REAL, 4 }, // QUATERNION
	{ COMPONENT_REAL, 6 }, // AABB
	{ COMPONENT_REAL, 9 }, // BASIS
	{ COMPONENT_REAL, 12 }, // TRANSFORM3D
	{ COMPONENT_REAL, 16 }, // PROJECTION
	{ COMPONENT_FLOAT32, 4 }, // COLOR
	{ COMPONENT_NONE, 0 }, // STRING_NAME
	{ COMPONENT_NONE, 0 }, // NODE_PATH
	{ COMPONENT_NONE, 0 }, // RID
	{ COMPONENT_NONE, 0 }, // OBJECT
	{ COMPONENT_NONE, 0 }, // CALLABLE
	{ COMPONENT_NONE, 0 }, // SIGNAL
	{ COMPONENT_NONE, 0 }, // DICTIONARY
	{ COMPONENT_NONE, 0 }, // ARRAY
	{ COMPONENT_NONE, 0 }, // PACKED_BYTE_ARRAY
	{ COMPONENT_INT32, 1 }, // PACKED_INT32_ARRAY (per element)
	{ COMPONENT_NONE, 0 }, // PACKED_INT64_ARRAY
	{ COMPONENT_FLOAT32, 1 }, // PACKED_FLOAT32_ARRAY (per element)
	{ COMPONENT_NONE, 0 }, // PACKED_FLOAT64_ARRAY
	{ COMPONENT_NONE, 0 }, // PACKED_STRING_ARRAY
	{ COMPONENT_REAL, 2 }, // PACKED_VECTOR2_ARRAY (per element)
	{ COMPONENT_REAL, 3 }, // PACKED_VECTOR3_ARRAY (per element)
	{ COMPONENT_FLOAT32, 4 }, // PACKED_COLOR_ARRAY (per element)
	{ COMPONENT_REAL, 4 }, // PACKED_VECTOR4_ARRAY (per element)
};

/// Zero bytes that follow `p_len` bytes up to the next multiple of 4.
_FORCE_INLINE_ int padding_of(int64_t p_len) { return int((4 - (p_len & 3)) & 3); }

/// The class name written for object element types when objects are not sent in full.
const StringName &encoded_object_class_name();

/// Whether a script path may travel in the marshalling ("res://...").
bool is_transferable_script_path(const String &p_path);

} // namespace marshalls_format
