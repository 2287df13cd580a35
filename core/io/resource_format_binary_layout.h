#pragma once

// Constants of the binary resource file layout shared by its reader, its
// dependency renamer, its saver and its UID rewriter.

#include <cstdint>

namespace binary_resource {

/// Newest engine major version and file format version this build reads
/// and the ones it writes.
constexpr uint32_t ENGINE_MAJOR = 4;
constexpr uint32_t ENGINE_MINOR = 5;
constexpr uint32_t FORMAT_VERSION = 6;
/// Engine version text shown when a file is too new.
constexpr const char *ENGINE_VERSION_TEXT = "4.5";
/// Reserved header words after the UID (and script class).
constexpr int RESERVED_FIELDS = 11;
/// Block size of the compressed container the saver writes.
constexpr uint32_t COMPRESSED_BLOCK_SIZE = 4096;

/// Header flags.
enum Flags : uint32_t {
	FLAG_NAMED_SCENE_IDS = 1,
	FLAG_UIDS = 2,
	FLAG_REAL_T_IS_DOUBLE = 4,
	FLAG_HAS_SCRIPT_CLASS = 8,
};

/// Tags of the tagged value encoding.
enum Tag : uint32_t {
	TAG_NIL = 1,
	TAG_BOOL = 2,
	TAG_INT = 3,
	TAG_FLOAT = 4,
	TAG_STRING = 5,
	TAG_VECTOR2 = 10,
	TAG_RECT2 = 11,
	TAG_VECTOR3 = 12,
	TAG_PLANE = 13,
	TAG_QUATERNION = 14,
	TAG_AABB = 15,
	TAG_BASIS = 16,
	TAG_TRANSFORM3D = 17,
	TAG_TRANSFORM2D = 18,
	TAG_COLOR = 20,
	TAG_NODE_PATH = 22,
	TAG_RID = 23,
	TAG_OBJECT = 24,
	TAG_DICTIONARY = 26,
	TAG_ARRAY = 30,
	TAG_PACKED_BYTE_ARRAY = 31,
	TAG_PACKED_INT32_ARRAY = 32,
	TAG_PACKED_FLOAT32_ARRAY = 33,
	TAG_PACKED_STRING_ARRAY = 34,
	TAG_PACKED_VECTOR3_ARRAY = 35,
	TAG_PACKED_COLOR_ARRAY = 36,
	TAG_PACKED_VECTOR2_ARRAY = 37,
	TAG_INT64 = 40,
	TAG_DOUBLE = 41,
	TAG_CALLABLE = 42,
	TAG_SIGNAL = 43,
	TAG_STRING_NAME = 44,
	TAG_VECTOR2I = 45,
	TAG_RECT2I = 46,
	TAG_VECTOR3I = 47,
	TAG_PACKED_INT64_ARRAY = 48,
	TAG_PACKED_FLOAT64_ARRAY = 49,
	TAG_VECTOR4 = 50,
	TAG_VECTOR4I = 51,
	TAG_PROJECTION = 52,
	TAG_PACKED_VECTOR4_ARRAY = 53,
};

/// Kinds of object reference (tag 24).
enum ObjectKind : uint32_t {
	OBJECT_EMPTY = 0,
	OBJECT_EXTERNAL_RESOURCE = 1,
	OBJECT_INTERNAL_RESOURCE = 2,
	OBJECT_EXTERNAL_RESOURCE_INDEX = 3,
};

} // namespace binary_resource
