#pragma once

#include "core/math/vector2.h"

class String;

struct Transform2D;

/// Axis-aligned 2D rectangle: `position` and `size`. A negative size is not
/// normalised by these operations.
struct [[nodiscard]] Rect2 {
	Point2 position;
	Size2 size;

	constexpr Rect2() {}
	constexpr Rect2(real_t p_x, real_t p_y, real_t p_width, real_t p_height) :
			position(p_x, p_y), size(p_width, p_height) {}
	constexpr Rect2(const Point2 &p_position, const Size2 &p_size) :
			position(p_position), size(p_size) {}

	Point2 get_end() const { return position + size; }
	Point2 get_center() const { return position + size * 0.5f; }
	real_t get_area() const { return size.width * size.height; }

	bool is_equal_approx(const Rect2 &p_rect) const { return position.is_equal_approx(p_rect.position) && size.is_equal_approx(p_rect.size); }
	bool is_finite() const { return position.is_finite() && size.is_finite(); }

	/// Slab test of the segment p_from → p_to. On a hit fills the entry point and
	/// the normal of the entry face ((0, 0) when the segment starts inside).
	bool intersects_segment(const Point2 &p_from, const Point2 &p_to, Point2 *r_position = nullptr, Point2 *r_normal = nullptr) const;
	/// Separating-axis test against p_rect mapped by p_xform. Touching this
	/// rectangle's own edges counts as separate, touching along p_xform's axes as intersecting.
	bool intersects_transformed(const Transform2D &p_xform, const Rect2 &p_rect) const;

	bool operator==(const Rect2 &p_rect) const { return position == p_rect.position && size == p_rect.size; }
	bool operator!=(const Rect2 &p_rect) const { return !(*this == p_rect); }

	// Text form -----------------------------------------------------------------

	/// The display text: "[P: position, S: size]", both as `Vector2` text (body in math_text.cpp).
	operator String() const;
};
