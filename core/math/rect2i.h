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

	bool operator==(const Rect2i &p_rect) const { return position == p_rect.position && size == p_rect.size; }
	bool operator!=(const Rect2i &p_rect) const { return !(*this == p_rect); }

	/// Each component converted to float.
	operator Rect2() const { return Rect2(Point2(position), Size2(size)); }

	// Text form -----------------------------------------------------------------

	/// The display text: "[P: position, S: size]", both as `Vector2i` text (body in math_text.cpp).
	operator String() const;
};
