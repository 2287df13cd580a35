#include "core/math/vector4.h"

#include "core/math/vector4i.h"

Vector4::operator Vector4i() const {
	return Vector4i(Math::to_int32(x), Math::to_int32(y), Math::to_int32(z), Math::to_int32(w));
}
