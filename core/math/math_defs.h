#pragma once

// Scalar type and constants shared by every math value type.
//
// The engine builds in single precision: every component of the value types is
// a 32-bit IEEE-754 float and every intermediate result is rounded to float,
// except where a function documents a double-precision step.

#include <cfloat>

/// The real number type of the value types (single precision).
typedef float real_t;

/// Tolerance of approximate equality and of the zero tests. Approximate
/// equality scales it by the first argument's magnitude but never goes below it.
constexpr float CMP_TOLERANCE = 0.00001f;
/// Older name of `CMP_TOLERANCE`, kept for code that thinks of it as an epsilon.
constexpr float CMP_EPSILON = CMP_TOLERANCE;
/// Tolerance of the unit-length tests, applied to the squared length.
constexpr float UNIT_TOLERANCE = 0.001f;
/// The largest finite float; |x| above it (or NaN) is not finite.
constexpr float FLOAT_MAX = FLT_MAX;

/// Pi and friends, rounded to the nearest float.
constexpr float Math_PI = 3.1415927f;
constexpr float Math_TAU = 6.2831855f;
constexpr float Math_HALF_PI = 1.5707964f;
/// Square root of one half (0.70710677).
constexpr float Math_SQRT12 = 0.70710677f;
/// Square root of three (1.7320509).
constexpr float Math_SQRT3 = 1.7320509f;
/// Radians to degrees (57.295776) and back (0.017453292).
constexpr float Math_RAD_TO_DEG = 57.295776f;
constexpr float Math_DEG_TO_RAD = 0.017453292f;

/// Pi at double precision for the few steps that are computed in double.
constexpr double Math_PI_DOUBLE = 3.14159265358979323846;

/// Euler rotation orders: the letters name the matrix product of the
/// elementary rotations (XYZ means X·Y·Z). Scripts see these numbers.
enum class EulerOrder : int {
	XYZ = 0,
	XZY = 1,
	YXZ = 2,
	YZX = 3,
	ZXY = 4,
	ZYX = 5,
};

/// The axis indices of vectors.
enum Vector3Axis {
	AXIS_X = 0,
	AXIS_Y = 1,
	AXIS_Z = 2,
	AXIS_W = 3,
};
