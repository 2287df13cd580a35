// Pointer destructors: release what a raw value (held outside a `Variant`)
// refers to. Each entry runs the type's own destructor in place; the raw
// value's storage stays the caller's. Types whose raw values own nothing
// have no entry.

#include "core/error/error_macros.h"
#include "core/variant/variant_setget.h"

namespace {

// Written once at start-up; read-only after.
Variant::PtrDestructor ptr_destructors[Variant::VARIANT_MAX] = {};

/// Runs `T`'s destructor on a raw value. String, NodePath, Callable, Array
/// and packed arrays drop one reference to their shared data (atomically;
/// the last one frees it); a StringName or Signal name leaves the name
/// table alone once the table is shut down.
template <class T>
void destroy_raw(void *p_base) {
	static_cast<T *>(p_base)->~T();
}

/// A Dictionary without shared data is a damaged raw value: reported once,
/// otherwise left alone.
struct DictionaryRelease {
	static void _unref(void *p_base) {
		Dictionary *dictionary = static_cast<Dictionary *>(p_base);
		const void *_p = dictionary->id();
		ERR_FAIL_NULL(_p);
		dictionary->~Dictionary();
	}
};

} // namespace

void register_ptr_destructors() {
	ptr_destructors[Variant::STRING] = &destroy_raw<String>;
	ptr_destructors[Variant::STRING_NAME] = &destroy_raw<StringName>;
	ptr_destructors[Variant::NODE_PATH] = &destroy_raw<NodePath>;
	ptr_destructors[Variant::CALLABLE] = &destroy_raw<Callable>;
	ptr_destructors[Variant::SIGNAL] = &destroy_raw<Signal>;
	ptr_destructors[Variant::DICTIONARY] = &DictionaryRelease::_unref;
	ptr_destructors[Variant::ARRAY] = &destroy_raw<Array>;
	ptr_destructors[Variant::PACKED_BYTE_ARRAY] = &destroy_raw<PackedByteArray>;
	ptr_destructors[Variant::PACKED_INT32_ARRAY] = &destroy_raw<PackedInt32Array>;
	ptr_destructors[Variant::PACKED_INT64_ARRAY] = &destroy_raw<PackedInt64Array>;
	ptr_destructors[Variant::PACKED_FLOAT32_ARRAY] = &destroy_raw<PackedFloat32Array>;
	ptr_destructors[Variant::PACKED_FLOAT64_ARRAY] = &destroy_raw<PackedFloat64Array>;
	ptr_destructors[Variant::PACKED_STRING_ARRAY] = &destroy_raw<PackedStringArray>;
	ptr_destructors[Variant::PACKED_VECTOR2_ARRAY] = &destroy_raw<PackedVector2Array>;
	ptr_destructors[Variant::PACKED_VECTOR3_ARRAY] = &destroy_raw<PackedVector3Array>;
	ptr_destructors[Variant::PACKED_COLOR_ARRAY] = &destroy_raw<PackedColorArray>;
	ptr_destructors[Variant::PACKED_VECTOR4_ARRAY] = &destroy_raw<PackedVector4Array>;
}

Variant::PtrDestructor Variant::get_ptr_destructor(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return ptr_destructors[p_type];
}
