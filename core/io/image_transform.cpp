// In-place rotation and flipping (raw pixel moves, one pixel of temporary
// storage) and the brightness, contrast and saturation adjustment.

#include "core/error/error_macros.h"
#include "core/io/image.h"
#include "core/io/image_internal.h"

#include <cstring>

namespace {

constexpr int MAX_PIXEL_SIZE = 16;

_FORCE_INLINE_ void swap_pixels(uint8_t *p_a, uint8_t *p_b, int p_pixel_size) {
	uint8_t temp[MAX_PIXEL_SIZE];
	memcpy(temp, p_a, p_pixel_size);
	memcpy(p_a, p_b, p_pixel_size);
	memcpy(p_b, temp, p_pixel_size);
}

// Old linear index of the pixel that lands at new index p_i after a quarter turn
// of a p_w × p_h image (the new image is p_h wide).
_FORCE_INLINE_ int64_t rotation_source(int64_t p_i, int64_t p_w, int64_t p_h, bool p_clockwise) {
	const int64_t row = p_i / p_h; // new y
	const int64_t column = p_i % p_h; // new x
	return p_clockwise ? row + p_w * (p_h - 1 - column) : p_w * column + (p_w - 1 - row);
}

} // namespace

void Image::rotate_90(ClockDirection p_direction) {
	ERR_FAIL_COND_MSG(is_compressed(), "Cannot rotate in compressed image formats.");
	ERR_FAIL_COND_MSG(width <= 0, image_message("The Image width specified (%d pixels) must be greater than 0 pixels.", width));
	ERR_FAIL_COND_MSG(height <= 0, image_message("The Image height specified (%d pixels) must be greater than 0 pixels.", height));
	const bool had_mipmaps = mipmaps;
	if (had_mipmaps) {
		clear_mipmaps();
	}
	const bool clockwise = p_direction == CLOCKWISE;
	const int pixel_size = get_format_pixel_size(format);
	uint8_t *p = data.ptrw();
	const int64_t w = width, h = height;
	uint8_t saved[MAX_PIXEL_SIZE];

	// Both cases follow each permutation cycle once, from its smallest index,
	// with one saved pixel: no second buffer for large images.
	const int64_t total = w * h;
	if (w == h) {
		for (int64_t y = 0; y < w / 2; y++) {
			for (int64_t x = 0; x < (w + 1) / 2; x++) {
				int64_t current = y * w + x;
				memcpy(saved, p + current * pixel_size, pixel_size);
				for (int k = 0; k < 3; k++) {
					const int64_t source = rotation_source(current, w, h, clockwise);
					memcpy(p + current * pixel_size, p + source * pixel_size, pixel_size);
					current = source;
				}
				memcpy(p + current * pixel_size, saved, pixel_size);
			}
		}
	} else {
		int64_t moved = 0;
		for (int64_t i = 0; i < total && moved < total; i++) {
			int64_t source = rotation_source(i, w, h, clockwise);
			if (source == i) {
				moved++;
				continue;
			}
			// Is i the smallest index of its cycle?
			while (source > i) {
				source = rotation_source(source, w, h, clockwise);
			}
			if (source != i) {
				continue;
			}
			int64_t current = i;
			memcpy(saved, p + current * pixel_size, pixel_size);
			int64_t length = 1;
			while (true) {
				const int64_t next = rotation_source(current, w, h, clockwise);
				if (next == i) {
					break;
				}
				memcpy(p + current * pixel_size, p + next * pixel_size, pixel_size);
				current = next;
				length++;
			}
			memcpy(p + current * pixel_size, saved, pixel_size);
			moved += length;
		}
	}
	std::swap(width, height);
	if (had_mipmaps) {
		generate_mipmaps(false);
	}
}

void Image::rotate_180() {
	ERR_FAIL_COND_MSG(is_compressed(), "Cannot rotate in compressed image formats.");
	ERR_FAIL_COND_MSG(width <= 0, image_message("The Image width specified (%d pixels) must be greater than 0 pixels.", width));
	ERR_FAIL_COND_MSG(height <= 0, image_message("The Image height specified (%d pixels) must be greater than 0 pixels.", height));
	const bool had_mipmaps = mipmaps;
	if (had_mipmaps) {
		clear_mipmaps();
	}
	const int pixel_size = get_format_pixel_size(format);
	uint8_t *p = data.ptrw();
	int64_t a = 0;
	int64_t b = int64_t(width) * height - 1;
	while (a < b) {
		swap_pixels(p + a * pixel_size, p + b * pixel_size, pixel_size);
		a++;
		b--;
	}
	if (had_mipmaps) {
		generate_mipmaps(false);
	}
}

void Image::flip_x() {
	ERR_FAIL_COND_MSG(is_compressed(), "Cannot flip_x in compressed image formats.");
	if (data.is_empty()) {
		return;
	}
	const bool had_mipmaps = mipmaps;
	if (had_mipmaps) {
		clear_mipmaps();
	}
	const int pixel_size = get_format_pixel_size(format);
	uint8_t *p = data.ptrw();
	for (int64_t y = 0; y < height; y++) {
		uint8_t *row = p + y * width * pixel_size;
		for (int64_t x = 0; x < width / 2; x++) {
			swap_pixels(row + x * pixel_size, row + (width - 1 - x) * pixel_size, pixel_size);
		}
	}
	if (had_mipmaps) {
		generate_mipmaps(false);
	}
}

void Image::flip_y() {
	ERR_FAIL_COND_MSG(is_compressed(), "Cannot flip_y in compressed image formats.");
	if (data.is_empty()) {
		return;
	}
	const bool had_mipmaps = mipmaps;
	if (had_mipmaps) {
		clear_mipmaps();
	}
	const int pixel_size = get_format_pixel_size(format);
	uint8_t *p = data.ptrw();
	for (int64_t y = 0; y < height / 2; y++) {
		uint8_t *top = p + y * width * pixel_size;
		uint8_t *bottom = p + (height - 1 - y) * width * pixel_size;
		for (int64_t x = 0; x < width; x++) {
			swap_pixels(top + x * pixel_size, bottom + x * pixel_size, pixel_size);
		}
	}
	if (had_mipmaps) {
		generate_mipmaps(false);
	}
}

void Image::adjust_bcs(float p_brightness, float p_contrast, float p_saturation) {
	ERR_FAIL_COND_MSG(is_compressed(), "Cannot adjust_bcs in compressed image formats.");
	if (data.is_empty()) {
		return;
	}
	uint8_t *p = data.ptrw();
	const int64_t pixels = data.size() / get_format_pixel_size(format);
	for (int64_t i = 0; i < pixels; i++) {
		Color c = _get_color_at_ofs(p, uint32_t(i));
		for (int k = 0; k < 3; k++) {
			c[k] = ((c[k] * p_brightness) - 0.5f) * p_contrast + 0.5f;
		}
		const float centre = ((c.r + c.g) + c.b) / 3.0f;
		for (int k = 0; k < 3; k++) {
			c[k] = ((c[k] - centre) * p_saturation) + centre;
		}
		_set_color_at_ofs(p, uint32_t(i), c);
	}
}
