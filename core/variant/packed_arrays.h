#pragma once

// The packed array types: plain copy-on-write vectors of one element type,
// the compact form in which values carry bulk data.

#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <cstdint>

/// Bytes.
typedef Vector<uint8_t> PackedByteArray;
/// Signed 32-bit integers.
typedef Vector<int32_t> PackedInt32Array;
/// Signed 64-bit integers.
typedef Vector<int64_t> PackedInt64Array;
/// 32-bit floats.
typedef Vector<float> PackedFloat32Array;
/// 64-bit floats.
typedef Vector<double> PackedFloat64Array;
/// Strings.
typedef Vector<String> PackedStringArray;
/// 2D vectors.
typedef Vector<Vector2> PackedVector2Array;
/// 3D vectors.
typedef Vector<Vector3> PackedVector3Array;
/// Colours.
typedef Vector<Color> PackedColorArray;
/// 4D vectors.
typedef Vector<Vector4> PackedVector4Array;
