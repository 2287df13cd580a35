#pragma once

// The resource identifier type, apart from the `ResourceUID` class so that
// headers that only pass identifiers around stay light.

#include <cstdint>

namespace ResourceUIDConstants {
/// A resource identifier: valid ones are 0 .. 2^63 − 1.
using ID = int64_t;
/// "No identifier".
inline constexpr ID INVALID_ID = -1;
} // namespace ResourceUIDConstants
