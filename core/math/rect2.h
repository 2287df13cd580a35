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

	/// Width and height both positive.
	bool has_area() const { return size.x > 0.0f && size.y > 0.0f; }
	/// Left and top edges are inside, right and bottom edges outside.
	bool has_point(const Point2 &p_point) const {
		if (p_point.x < position.x || p_point.y < position.y) {
			return false;
		}
		if (p_point.x >= position.x + size.x || p_point.y >= position.y + size.y) {
			return false;
		}
		return true;
	}
	/// Overlap test. With `p_include_borders`, rectangles that only touch (edge or
	/// corner) count as overlapping; without, they do not.
	bool intersects(const Rect2 &p_rect, bool p_include_borders = false) const {
		if (p_include_borders) {
			return !(position.x > p_rect.position.x + p_rect.size.x || p_rect.position.x > position.x + size.x ||
					position.y > p_rect.position.y + p_rect.size.y || p_rect.position.y > position.y + size.y);
		}
		return !(position.x >= p_rect.position.x + p_rect.size.x || p_rect.position.x >= position.x + size.x ||
				position.y >= p_rect.position.y + p_rect.size.y || p_rect.position.y >= position.y + size.y);
	}
	/// True when `p_rect` lies wholly inside (edges may coincide); any NaN gives false.
	bool encloses(const Rect2 &p_rect) const {
		return p_rect.position.x >= position.x && p_rect.position.y >= position.y &&
				p_rect.position.x + p_rect.size.x <= position.x + size.x && p_rect.position.y + p_rect.size.y <= position.y + size.y;
	}
	/// The overlapping part; all zero when the rectangles do not overlap (touching is not overlapping).
	Rect2 intersection(const Rect2 &p_rect) const {
		if (!intersects(p_rect)) {
			return Rect2();
		}
		const Point2 begin = position.max(p_rect.position);
		const Point2 end = get_end().min(p_rect.get_end());
		return Rect2(begin, end - begin);
	}
	/// The smallest rectangle holding both.
	Rect2 merge(const Rect2 &p_rect) const {
		const Point2 begin = position.min(p_rect.position);
		return Rect2(begin, get_end().max(p_rect.get_end()) - begin);
	}
	/// The smallest rectangle holding this one and `p_point`.
	Rect2 expand(const Point2 &p_point) const {
		const Point2 end = get_end();
		const Point2 begin(p_point.x < position.x ? p_point.x : position.x, p_point.y < position.y ? p_point.y : position.y);
		const Point2 new_end(p_point.x > end.x ? p_point.x : end.x, p_point.y > end.y ? p_point.y : end.y);
		return Rect2(begin, new_end - begin);
	}
	void expand_to(const Point2 &p_point) { *this = expand(p_point); }
	/// The corner furthest along `p_direction` (the position for a zero direction).
	Point2 get_support(const Vector2 &p_direction) const {
		return Point2(position.x + (p_direction.x > 0.0f ? size.x : 0.0f), position.y + (p_direction.y > 0.0f ? size.y : 0.0f));
	}
	/// Every side moved outward by `p_amount`.
	Rect2 grow(real_t p_amount) const { return grow_individual(p_amount, p_amount, p_amount, p_amount); }
	/// One side (`Side`) moved outward by `p_amount`; an unknown side changes nothing.
	Rect2 grow_side(int p_side, real_t p_amount) const {
		switch (p_side) {
			case SIDE_LEFT:
				return grow_individual(p_amount, 0, 0, 0);
			case SIDE_TOP:
				return grow_individual(0, p_amount, 0, 0);
			case SIDE_RIGHT:
				return grow_individual(0, 0, p_amount, 0);
			case SIDE_BOTTOM:
				return grow_individual(0, 0, 0, p_amount);
			default:
				return *this;
		}
	}
	/// Left, top, right and bottom moved outward by their own amounts.
	Rect2 grow_individual(real_t p_left, real_t p_top, real_t p_right, real_t p_bottom) const {
		return Rect2(position.x - p_left, position.y - p_top, (p_left + p_right) + size.x, (p_top + p_bottom) + size.y);
	}
	/// The same area with a non-negative size.
	Rect2 abs() const {
		return Rect2(position.x + (size.x < 0.0f ? size.x : 0.0f), position.y + (size.y < 0.0f ? size.y : 0.0f), Math::abs(size.x),
				Math::abs(size.y));
	}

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
