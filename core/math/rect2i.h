#pragma once

#include "core/math/rect2.h"
#include "core/math/vector2i.h"

class String;

/// Axis-aligned integer rectangle: `position` and `size`.
struct [[nodiscard]] Rect2i {
	Point2i position;
	Size2i size;

	constexpr Rect2i() {}
	constexpr Rect2i(int32_t p_x, int32_t p_y, int32_t p_width, int32_t p_height) :
			position(p_x, p_y), size(p_width, p_height) {}
	constexpr Rect2i(const Point2i &p_position, const Size2i &p_size) :
			position(p_position), size(p_size) {}

	Point2i get_end() const { return position + size; }
	/// Area in 64 bits, so large rectangles do not overflow.
	int64_t get_area() const { return (int64_t)size.width * (int64_t)size.height; }

	/// position + size / 2, the division truncating toward zero.
	Point2i get_center() const { return position + size / 2; }
	/// Width and height both positive.
	bool has_area() const { return size.x > 0 && size.y > 0; }
	/// Left and top edges are inside, right and bottom edges outside.
	bool has_point(const Point2i &p_point) const {
		const Point2i end = get_end();
		return p_point.x >= position.x && p_point.y >= position.y && p_point.x < end.x && p_point.y < end.y;
	}
	/// Overlap test; rectangles that only touch do not overlap.
	bool intersects(const Rect2i &p_rect) const {
		const Point2i end = get_end();
		const Point2i other_end = p_rect.get_end();
		if (position.x >= other_end.x || p_rect.position.x >= end.x) {
			return false;
		}
		return position.y < other_end.y && p_rect.position.y < end.y;
	}
	/// True when `p_rect` lies wholly inside (edges may coincide).
	bool encloses(const Rect2i &p_rect) const {
		const Point2i end = get_end();
		const Point2i other_end = p_rect.get_end();
		return p_rect.position.x >= position.x && p_rect.position.y >= position.y && end.x >= other_end.x && end.y >= other_end.y;
	}
	/// The overlapping part; all zero when the rectangles do not overlap.
	Rect2i intersection(const Rect2i &p_rect) const {
		if (!intersects(p_rect)) {
			return Rect2i();
		}
		const Point2i begin = position.max(p_rect.position);
		return Rect2i(begin, get_end().min(p_rect.get_end()) - begin);
	}
	/// The smallest rectangle holding both.
	Rect2i merge(const Rect2i &p_rect) const {
		const Point2i begin = position.min(p_rect.position);
		return Rect2i(begin, get_end().max(p_rect.get_end()) - begin);
	}
	/// The smallest rectangle holding this one and `p_point`.
	Rect2i expand(const Point2i &p_point) const {
		const Point2i begin = position.min(p_point);
		return Rect2i(begin, get_end().max(p_point) - begin);
	}
	void expand_to(const Point2i &p_point) { *this = expand(p_point); }
	/// Every side moved outward by `p_amount`.
	Rect2i grow(int32_t p_amount) const { return grow_individual(p_amount, p_amount, p_amount, p_amount); }
	/// One side (`Side`) moved outward by `p_amount`; an unknown side changes nothing.
	Rect2i grow_side(int p_side, int32_t p_amount) const {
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
	/// Left, top, right and bottom moved outward by their own amounts (wrapping arithmetic).
	Rect2i grow_individual(int32_t p_left, int32_t p_top, int32_t p_right, int32_t p_bottom) const {
		return Rect2i(position - Point2i(p_left, p_top), size + Point2i(p_left, p_top) + Point2i(p_right, p_bottom));
	}
	/// The same area with a non-negative size (the most negative size stays as it is).
	Rect2i abs() const {
		const Point2i shift(size.x < 0 ? size.x : 0, size.y < 0 ? size.y : 0);
		return Rect2i(position + shift, size.abs());
	}

	bool operator==(const Rect2i &p_rect) const { return position == p_rect.position && size == p_rect.size; }
	bool operator!=(const Rect2i &p_rect) const { return !(*this == p_rect); }

	/// Each component converted to float.
	operator Rect2() const { return Rect2(Point2(position), Size2(size)); }

	// Text form -----------------------------------------------------------------

	/// The display text: "[P: position, S: size]", both as `Vector2i` text (body in math_text.cpp).
	operator String() const;
};
