// The display texts of the math value types. They are meant for people
// (printing, debugger views, error messages), not for reading back: the
// text resource format has its own writer.
//
// Float components use `String::num_real`: whole numbers keep a ".0" so a
// float reads as one, except where the value types are conventionally shown
// bare (quaternions and a plane's distance). Colours show at most four
// decimals, which is finer than an 8-bit channel.

#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/string/ustring.h"

namespace {

/// "(" + the parts joined by ", " + ")".
String parenthesised(std::initializer_list<String> p_parts) {
	String text = "(";
	bool first = true;
	for (const String &part : p_parts) {
		if (!first) {
			text += ", ";
		}
		first = false;
		text += part;
	}
	return text + ")";
}

String float_text(real_t p_value) {
	return String::num_real(p_value, true);
}

String plain_float_text(real_t p_value) {
	return String::num_real(p_value, false);
}

String int_text(int64_t p_value) {
	return String::num_int64(p_value);
}

String channel_text(float p_value) {
	return String::num(double(p_value), 4);
}

} // namespace

Vector2::operator String() const {
	return parenthesised({ float_text(x), float_text(y) });
}

Vector2i::operator String() const {
	return parenthesised({ int_text(x), int_text(y) });
}

Vector3::operator String() const {
	return parenthesised({ float_text(x), float_text(y), float_text(z) });
}

Vector3i::operator String() const {
	return parenthesised({ int_text(x), int_text(y), int_text(z) });
}

Vector4::operator String() const {
	return parenthesised({ float_text(x), float_text(y), float_text(z), float_text(w) });
}

Vector4i::operator String() const {
	return parenthesised({ int_text(x), int_text(y), int_text(z), int_text(w) });
}

Rect2::operator String() const {
	return "[P: " + String(position) + ", S: " + String(size) + "]";
}

Rect2i::operator String() const {
	return "[P: " + String(position) + ", S: " + String(size) + "]";
}

Transform2D::operator String() const {
	return "[X: " + String(columns[0]) + ", Y: " + String(columns[1]) + ", O: " + String(columns[2]) + "]";
}

Basis::operator String() const {
	// Printed by columns: column j is (rows[0][j], rows[1][j], rows[2][j]).
	const Vector3 x(rows[0].x, rows[1].x, rows[2].x);
	const Vector3 y(rows[0].y, rows[1].y, rows[2].y);
	const Vector3 z(rows[0].z, rows[1].z, rows[2].z);
	return "[X: " + String(x) + ", Y: " + String(y) + ", Z: " + String(z) + "]";
}

Transform3D::operator String() const {
	const Vector3 x(basis.rows[0].x, basis.rows[1].x, basis.rows[2].x);
	const Vector3 y(basis.rows[0].y, basis.rows[1].y, basis.rows[2].y);
	const Vector3 z(basis.rows[0].z, basis.rows[1].z, basis.rows[2].z);
	return "[X: " + String(x) + ", Y: " + String(y) + ", Z: " + String(z) + ", O: " + String(origin) + "]";
}

Quaternion::operator String() const {
	return parenthesised({ plain_float_text(x), plain_float_text(y), plain_float_text(z), plain_float_text(w) });
}

AABB::operator String() const {
	return "[P: " + String(position) + ", S: " + String(size) + "]";
}

Plane::operator String() const {
	return "[N: " + String(normal) + ", D: " + plain_float_text(d) + "]";
}

Projection::operator String() const {
	return "[X: " + String(columns[0]) + ", Y: " + String(columns[1]) + ", Z: " + String(columns[2]) + ", W: " + String(columns[3]) + "]";
}

Color::operator String() const {
	return parenthesised({ channel_text(r), channel_text(g), channel_text(b), channel_text(a) });
}
