#pragma once

// Layout enumerations shared by controls, text and drawing. Scripts see
// them among the global constants, so the numbers are fixed.

/// The corners of a rectangle, clockwise from the top left.
enum Corner {
	CORNER_TOP_LEFT = 0,
	CORNER_TOP_RIGHT = 1,
	CORNER_BOTTOM_RIGHT = 2,
	CORNER_BOTTOM_LEFT = 3,
};

/// Layout direction of boxes, sliders and separators.
enum Orientation {
	HORIZONTAL = 0,
	VERTICAL = 1,
};

/// Horizontal placement of text and content within its box.
enum HorizontalAlignment {
	HORIZONTAL_ALIGNMENT_LEFT = 0,
	HORIZONTAL_ALIGNMENT_CENTER = 1,
	HORIZONTAL_ALIGNMENT_RIGHT = 2,
	HORIZONTAL_ALIGNMENT_FILL = 3,
};

/// Vertical placement of text and content within its box.
enum VerticalAlignment {
	VERTICAL_ALIGNMENT_TOP = 0,
	VERTICAL_ALIGNMENT_CENTER = 1,
	VERTICAL_ALIGNMENT_BOTTOM = 2,
	VERTICAL_ALIGNMENT_FILL = 3,
};

/// Placement of an inline object against a line of text: the low two bits
/// pick the object's reference point, the next two the line's; the
/// combined values align like points with like.
enum InlineAlignment {
	// Reference point of the inline object.
	INLINE_ALIGNMENT_TOP_TO = 0b0000,
	INLINE_ALIGNMENT_CENTER_TO = 0b0001,
	INLINE_ALIGNMENT_BASELINE_TO = 0b0011,
	INLINE_ALIGNMENT_BOTTOM_TO = 0b0010,
	// Reference point of the text line.
	INLINE_ALIGNMENT_TO_TOP = 0b0000,
	INLINE_ALIGNMENT_TO_CENTER = 0b0100,
	INLINE_ALIGNMENT_TO_BASELINE = 0b1000,
	INLINE_ALIGNMENT_TO_BOTTOM = 0b1100,
	// Like with like.
	INLINE_ALIGNMENT_TOP = INLINE_ALIGNMENT_TOP_TO | INLINE_ALIGNMENT_TO_TOP,
	INLINE_ALIGNMENT_CENTER = INLINE_ALIGNMENT_CENTER_TO | INLINE_ALIGNMENT_TO_CENTER,
	INLINE_ALIGNMENT_BOTTOM = INLINE_ALIGNMENT_BOTTOM_TO | INLINE_ALIGNMENT_TO_BOTTOM,
	// Masks of the two halves.
	INLINE_ALIGNMENT_IMAGE_MASK = 0b0011,
	INLINE_ALIGNMENT_TEXT_MASK = 0b1100,
};
