#include "core/math/vector2.h"

#include "core/math/vector2i.h"

Vector2::operator Vector2i() const {
	return Vector2i(Math::to_int32(x), Math::to_int32(y));
}
