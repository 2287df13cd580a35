// The out-of-line parts of the operator rules: the bounded Array order, the
// Array join, the object member test, text containment, formatting and the
// transform products too long to inline.

#include "core/variant/variant_op_special.h"

#include "core/error/error_macros.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/object/script_instance.h"
#include "core/string/vformat.h"
#include "core/templates/list.h"

namespace {

/// Nesting depth past which comparisons stop (as the container equality
/// and hashing do).
constexpr int MAX_RECURSION = 100;

/// The three-way order of two arrays, or ABORT past the depth limit.
enum class ArrayOrder {
	BEFORE,
	AFTER,
	TIE,
	ABORT,
};

ArrayOrder array_compare(const Array &p_a, const Array &p_b, int p_depth);

ArrayOrder element_compare(const Variant &p_a, const Variant &p_b, int p_depth) {
	if (p_a.get_type() != p_b.get_type()) {
		return p_a.get_type() < p_b.get_type() ? ArrayOrder::BEFORE : ArrayOrder::AFTER;
	}
	if (p_a.get_type() == Variant::ARRAY) {
		// Nested arrays stay on this walk, compared once each way, so the
		// depth limit holds through any number of levels.
		return array_compare(VariantTraits<Array>::get(p_a), VariantTraits<Array>::get(p_b), p_depth + 1);
	}
	Variant result;
	bool valid = false;
	Variant::evaluate(Variant::OP_LESS, p_a, p_b, result, valid);
	if (valid && result.booleanize()) {
		return ArrayOrder::BEFORE;
	}
	Variant::evaluate(Variant::OP_LESS, p_b, p_a, result, valid);
	if (valid && result.booleanize()) {
		return ArrayOrder::AFTER;
	}
	return ArrayOrder::TIE;
}

ArrayOrder array_compare(const Array &p_a, const Array &p_b, int p_depth) {
	if (p_a.id() == p_b.id()) {
		return ArrayOrder::TIE;
	}
	if (p_depth > MAX_RECURSION) {
		ERR_PRINT("Max recursion reached");
		return ArrayOrder::ABORT;
	}
	const int64_t a_size = p_a.size();
	const int64_t b_size = p_b.size();
	const int64_t common = a_size < b_size ? a_size : b_size;
	for (int64_t i = 0; i < common; i++) {
		const ArrayOrder order = element_compare(p_a[i], p_b[i], p_depth);
		if (order != ArrayOrder::TIE) {
			return order;
		}
	}
	if (a_size == b_size) {
		return ArrayOrder::TIE;
	}
	return a_size < b_size ? ArrayOrder::BEFORE : ArrayOrder::AFTER;
}

} // namespace

namespace op_services {

bool array_less(const Array &p_a, const Array &p_b, int p_depth) {
	// Past the depth limit nothing is known: neither array is before the other.
	return array_compare(p_a, p_b, p_depth) == ArrayOrder::BEFORE;
}

bool object_has_member(Object *p_object, const StringName &p_name) {
	static const StringName free_name("free");
	static const StringName script_name("script");
	if (p_name == free_name || p_name == script_name) {
		return true;
	}
	const StringName class_name = p_object->get_class_name();
	if (ClassDB::has_property(class_name, p_name) || ClassDB::has_method(class_name, p_name) ||
			ClassDB::has_signal(class_name, p_name) || ClassDB::has_integer_constant(class_name, p_name)) {
		return true;
	}
	if (p_object->has_meta(p_name)) {
		return true;
	}
	if (ScriptInstance *script = p_object->get_script_instance()) {
		if (script->has_method(p_name)) {
			return true;
		}
	}
	// Names a class answers through its own hooks appear in its property
	// list; reading the list runs no getter.
	List<PropertyInfo> properties;
	p_object->get_property_list(&properties);
	for (const PropertyInfo &property : properties) {
		if (property.name == p_name) {
			return true;
		}
	}
	return false;
}

bool text_contains(const String &p_what, const String &p_in) {
	return p_in.find(p_what) != -1;
}

String format(const String &p_pattern, const Array &p_values, bool &r_error) {
	r_error = false;
	return p_pattern.sprintf(p_values, &r_error);
}

void report_format_error(const String &p_error_text) {
	report_error("validated_evaluate", __FILE__, __LINE__, "Method/function failed.",
			vformat(String("String formatting error: %s."), p_error_text));
}

void report_invalid_in_base() {
	report_error("validated_evaluate", __FILE__, __LINE__, "Method/function failed.", "Invalid base object for 'in'.");
}

} // namespace op_services

namespace op_rules {

Array array_join(const Array &p_a, const Array &p_b) {
	Array out;
	if (p_a.is_typed() && p_a.is_same_typed(p_b)) {
		out.set_typed(p_a.get_typed_builtin(), p_a.get_typed_class_name(), p_a.get_typed_script());
	}
	const int64_t a_size = p_a.size();
	const int64_t b_size = p_b.size();
	if (out.resize(a_size + b_size) != OK) {
		return out;
	}
	// Elements are shared as values: nested containers and objects are the
	// operands' own, not duplicates.
	for (int64_t i = 0; i < a_size; i++) {
		out[i] = p_a[i];
	}
	for (int64_t i = 0; i < b_size; i++) {
		out[a_size + i] = p_b[i];
	}
	return out;
}

namespace xf {

Transform2D compose2(const Transform2D &p_a, const Transform2D &p_b) {
	const Vector2 &Xa = p_a.columns[0];
	const Vector2 &Ya = p_a.columns[1];
	Transform2D r;
	for (int k = 0; k < 2; k++) {
		const Vector2 &c = p_b.columns[k];
		r.columns[k] = Vector2(Xa.x * c.x + Ya.x * c.y, Xa.y * c.x + Ya.y * c.y);
	}
	r.columns[2] = point2(p_a, p_b.columns[2]);
	return r;
}

Transform3D compose3(const Transform3D &p_a, const Transform3D &p_b) {
	Transform3D r;
	r.basis = basis_product(p_a.basis, p_b.basis);
	r.origin = point3(p_a, p_b.origin);
	return r;
}

namespace {

/// Grows a box (position, size as arrays of N floats) by a point, strict
/// comparisons so ties and NaN coordinates leave the bounds alone.
template <int N>
void grow(float *r_position, float *r_size, const float *p_point) {
	for (int i = 0; i < N; i++) {
		float begin = r_position[i];
		float end = r_position[i] + r_size[i];
		if (p_point[i] < begin) {
			begin = p_point[i];
		}
		if (p_point[i] > end) {
			end = p_point[i];
		}
		r_position[i] = begin;
		r_size[i] = end - begin;
	}
}

Rect2 rect_from_points(const Vector2 *p_points, int p_count) {
	float position[2] = { p_points[0].x, p_points[0].y };
	float size[2] = { 0.0f, 0.0f };
	for (int k = 1; k < p_count; k++) {
		const float point[2] = { p_points[k].x, p_points[k].y };
		grow<2>(position, size, point);
	}
	return Rect2(position[0], position[1], size[0], size[1]);
}

::AABB box_from_points(const Vector3 *p_points, int p_count) {
	float position[3] = { p_points[0].x, p_points[0].y, p_points[0].z };
	float size[3] = { 0.0f, 0.0f, 0.0f };
	for (int k = 1; k < p_count; k++) {
		const float point[3] = { p_points[k].x, p_points[k].y, p_points[k].z };
		grow<3>(position, size, point);
	}
	return ::AABB(Vector3(position[0], position[1], position[2]), Vector3(size[0], size[1], size[2]));
}

/// The plane's normal scaled to unit length by three divisions; a zero
/// length gives the zero normal.
Vector3 normalized_normal(const Vector3 &p_n) {
	const float s = (p_n.x * p_n.x + p_n.y * p_n.y) + p_n.z * p_n.z;
	if (s == 0.0f) {
		return Vector3(0, 0, 0);
	}
	const float root = std::sqrt(s);
	return Vector3(p_n.x / root, p_n.y / root, p_n.z / root);
}

float dot3(const Vector3 &p_a, const Vector3 &p_b) {
	return (p_a.x * p_b.x + p_a.y * p_b.y) + p_a.z * p_b.z;
}

} // namespace

Rect2 rect_forward(const Transform2D &p_t, const Rect2 &p_r) {
	const Vector2 &X = p_t.columns[0];
	const Vector2 &Y = p_t.columns[1];
	Vector2 p[4];
	p[0] = point2(p_t, p_r.position);
	p[1] = Vector2(X.x * p_r.size.x + p[0].x, X.y * p_r.size.x + p[0].y);
	p[2] = Vector2(p[0].x + Y.x * p_r.size.y, p[0].y + Y.y * p_r.size.y);
	p[3] = Vector2(p[1].x + Y.x * p_r.size.y, p[1].y + Y.y * p_r.size.y);
	return rect_from_points(p, 4);
}

Rect2 rect_transposed(const Rect2 &p_r, const Transform2D &p_t) {
	const Vector2 &pos = p_r.position;
	const Vector2 end(pos.x + p_r.size.x, pos.y + p_r.size.y);
	const Vector2 corners[4] = { pos, Vector2(pos.x, end.y), end, Vector2(end.x, pos.y) };
	Vector2 p[4];
	for (int k = 0; k < 4; k++) {
		p[k] = point2_transposed(corners[k], p_t);
	}
	return rect_from_points(p, 4);
}

::AABB box_by_extents(const Transform3D &p_t, const ::AABB &p_box) {
	const Vector3 lo = p_box.position;
	const Vector3 hi(lo.x + p_box.size.x, lo.y + p_box.size.y, lo.z + p_box.size.z);
	float min[3];
	float max[3];
	for (int i = 0; i < 3; i++) {
		min[i] = max[i] = p_t.origin[i];
		for (int j = 0; j < 3; j++) {
			const float a = p_t.basis.rows[i][j] * lo[j];
			const float b = p_t.basis.rows[i][j] * hi[j];
			if (a < b) {
				min[i] += a;
				max[i] += b;
			} else {
				min[i] += b;
				max[i] += a;
			}
		}
	}
	return ::AABB(Vector3(min[0], min[1], min[2]), Vector3(max[0] - min[0], max[1] - min[1], max[2] - min[2]));
}

::AABB box_by_corners(const ::AABB &p_box, const Transform3D &p_t) {
	const Vector3 lo = p_box.position;
	const Vector3 hi(lo.x + p_box.size.x, lo.y + p_box.size.y, lo.z + p_box.size.z);
	Vector3 p[8];
	for (int k = 0; k < 8; k++) {
		const int bits = 7 - k;
		const Vector3 corner((bits & 4) ? hi.x : lo.x, (bits & 2) ? hi.y : lo.y, (bits & 1) ? hi.z : lo.z);
		p[k] = point3_transposed(corner, p_t);
	}
	return box_from_points(p, 8);
}

Plane plane_forward(const Transform3D &p_t, const Plane &p_p) {
	const Basis m = p_t.basis.inverse();
	Vector3 n;
	for (int i = 0; i < 3; i++) {
		n[i] = (p_p.normal.x * m.rows[0][i] + p_p.normal.y * m.rows[1][i]) + p_p.normal.z * m.rows[2][i];
	}
	n = normalized_normal(n);
	const Vector3 q(p_p.d * p_p.normal.x, p_p.d * p_p.normal.y, p_p.d * p_p.normal.z);
	const Vector3 moved = point3(p_t, q);
	return Plane(n, dot3(moved, n));
}

Plane plane_inverse(const Plane &p_p, const Transform3D &p_t) {
	const Basis &b = p_t.basis;
	const Basis m = b.inverse();
	const Vector3 neg(-p_t.origin.x, -p_t.origin.y, -p_t.origin.z);
	Vector3 o;
	for (int i = 0; i < 3; i++) {
		o[i] = (m.rows[i][0] * neg.x + m.rows[i][1] * neg.y) + m.rows[i][2] * neg.z;
	}
	Vector3 n;
	for (int i = 0; i < 3; i++) {
		n[i] = (p_p.normal.x * b.rows[0][i] + p_p.normal.y * b.rows[1][i]) + p_p.normal.z * b.rows[2][i];
	}
	n = normalized_normal(n);
	const Vector3 q(p_p.d * p_p.normal.x, p_p.d * p_p.normal.y, p_p.d * p_p.normal.z);
	Vector3 moved;
	for (int i = 0; i < 3; i++) {
		moved[i] = ((m.rows[i][0] * q.x + m.rows[i][1] * q.y) + m.rows[i][2] * q.z) + o[i];
	}
	return Plane(n, dot3(moved, n));
}

Vector4 projection_vector(const Projection &p_p, const Vector4 &p_v) {
	Vector4 r;
	for (int i = 0; i < 4; i++) {
		r[i] = ((p_p.columns[0][i] * p_v.x + p_p.columns[1][i] * p_v.y) + p_p.columns[2][i] * p_v.z) + p_p.columns[3][i] * p_v.w;
	}
	return r;
}

Vector4 vector_projection(const Vector4 &p_v, const Projection &p_p) {
	Vector4 r;
	for (int j = 0; j < 4; j++) {
		const Vector4 &c = p_p.columns[j];
		r[j] = ((c[0] * p_v.x + c[1] * p_v.y) + c[2] * p_v.z) + c[3] * p_v.w;
	}
	return r;
}

Projection projection_product(const Projection &p_a, const Projection &p_b) {
	Projection r;
	for (int j = 0; j < 4; j++) {
		for (int i = 0; i < 4; i++) {
			// Accumulated from +0 so that a first term of -0 gives +0.
			float sum = 0.0f;
			for (int k = 0; k < 4; k++) {
				sum = sum + p_a.columns[k][i] * p_b.columns[j][k];
			}
			r.columns[j][i] = sum;
		}
	}
	return r;
}

} // namespace xf

} // namespace op_rules
