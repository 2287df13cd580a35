// Rectangle operations on the base level: blit and blend (with or without a
// mask), fill, and the used rectangle. Mipmap levels are left as they were.

#include "core/error/error_macros.h"
#include "core/io/image.h"
#include "core/io/image_internal.h"

#include <algorithm>
#include <cstring>

namespace {

// The clipped copy: `rows` × `columns` pixels from (src_x, src_y) to (dst_x, dst_y).
struct ClippedRect {
	int src_x, src_y, dst_x, dst_y, rows, columns;
};

// Clips a source rectangle and destination point against both images; false
// when nothing is left.
bool clip_rect(const Rect2i &p_src_rect, const Point2i &p_dest, int p_src_width, int p_src_height, int p_dst_width,
		int p_dst_height, ClippedRect &r_clip) {
	int64_t sx = p_src_rect.position.x, sy = p_src_rect.position.y;
	int64_t w = p_src_rect.size.x, h = p_src_rect.size.y;
	int64_t dx = p_dest.x, dy = p_dest.y;
	if (sx < 0) {
		dx -= sx;
		w += sx;
		sx = 0;
	}
	if (sy < 0) {
		dy -= sy;
		h += sy;
		sy = 0;
	}
	if (dx < 0) {
		sx -= dx;
		w += dx;
		dx = 0;
	}
	if (dy < 0) {
		sy -= dy;
		h += dy;
		dy = 0;
	}
	const int64_t rows = std::min({ int64_t(p_src_height) - sy, int64_t(p_dst_height) - dy, h });
	if (rows < 1) {
		return false;
	}
	const int64_t columns = std::min({ int64_t(p_src_width) - sx, int64_t(p_dst_width) - dx, w });
	if (columns < 1) {
		return false;
	}
	r_clip = { int(sx), int(sy), int(dx), int(dy), int(rows), int(columns) };
	return true;
}

} // namespace

void Image::blit_rect(const Ref<Image> &p_src, const Rect2i &p_src_rect, const Point2i &p_dest) {
	IMAGE_FAIL_NULL_REF_MSG(p_src, "Cannot blit_rect an image: invalid source Image object.");
	const int64_t dsize = data.size();
	const int64_t srcdsize = p_src->data.size();
	ERR_FAIL_COND(dsize == 0);
	ERR_FAIL_COND(srcdsize == 0);
	ERR_FAIL_COND(format != p_src->format);
	ERR_FAIL_COND_MSG(is_compressed(), "Cannot blit_rect in compressed image formats.");

	ClippedRect clip;
	if (!clip_rect(p_src_rect, p_dest, p_src->width, p_src->height, width, height, clip)) {
		return;
	}
	const int pixel_size = get_format_pixel_size(format);
	uint8_t *dst = data.ptrw();
	const uint8_t *src = p_src->data.ptr(); // After the fork: the same buffer when blitting from itself.
	for (int i = 0; i < clip.rows; i++) {
		for (int j = 0; j < clip.columns; j++) {
			const int64_t src_ofs = (int64_t(clip.src_y + i) * p_src->width + clip.src_x + j) * pixel_size;
			const int64_t dst_ofs = (int64_t(clip.dst_y + i) * width + clip.dst_x + j) * pixel_size;
			memmove(dst + dst_ofs, src + src_ofs, pixel_size);
		}
	}
}

void Image::blit_rect_mask(const Ref<Image> &p_src, const Ref<Image> &p_mask, const Rect2i &p_src_rect,
		const Point2i &p_dest) {
	IMAGE_FAIL_NULL_REF_MSG(p_src, "Cannot blit_rect_mask an image: invalid source Image object.");
	IMAGE_FAIL_NULL_REF_MSG(p_mask, "Cannot blit_rect_mask an image: invalid mask Image object.");
	const int64_t dsize = data.size();
	const int64_t srcdsize = p_src->data.size();
	const int64_t maskdsize = p_mask->data.size();
	ERR_FAIL_COND(dsize == 0);
	ERR_FAIL_COND(srcdsize == 0);
	ERR_FAIL_COND(maskdsize == 0);
	ERR_FAIL_COND_MSG(p_src->width != p_mask->width, "Source image width is different from mask width.");
	ERR_FAIL_COND_MSG(p_src->height != p_mask->height, "Source image height is different from mask height.");
	ERR_FAIL_COND(format != p_src->format);
	ERR_FAIL_COND(is_compressed());

	ClippedRect clip;
	if (!clip_rect(p_src_rect, p_dest, p_src->width, p_src->height, width, height, clip)) {
		return;
	}
	const int pixel_size = get_format_pixel_size(format);
	uint8_t *dst = data.ptrw();
	const uint8_t *src = p_src->data.ptr();
	const uint8_t *mask = p_mask->data.ptr();
	for (int i = 0; i < clip.rows; i++) {
		for (int j = 0; j < clip.columns; j++) {
			const int sx = clip.src_x + j;
			const int sy = clip.src_y + i;
			if (p_mask->_get_color_at_ofs(mask, uint32_t(int64_t(sy) * p_mask->width + sx)).a == 0.0f) {
				continue;
			}
			const int64_t src_ofs = (int64_t(sy) * p_src->width + sx) * pixel_size;
			const int64_t dst_ofs = (int64_t(clip.dst_y + i) * width + clip.dst_x + j) * pixel_size;
			memmove(dst + dst_ofs, src + src_ofs, pixel_size);
		}
	}
}

namespace {

_FORCE_INLINE_ Color blend_over(const Color &p_dst, const Color &p_src) {
	const float k = 1.0f - p_src.a;
	Color out;
	out.a = p_dst.a * k + p_src.a;
	if (out.a == 0.0f) {
		return Color(0, 0, 0, 0);
	}
	out.r = (p_dst.r * p_dst.a * k + p_src.r * p_src.a) / out.a;
	out.g = (p_dst.g * p_dst.a * k + p_src.g * p_src.a) / out.a;
	out.b = (p_dst.b * p_dst.a * k + p_src.b * p_src.a) / out.a;
	return out;
}

} // namespace

void Image::blend_rect(const Ref<Image> &p_src, const Rect2i &p_src_rect, const Point2i &p_dest) {
	IMAGE_FAIL_NULL_REF_MSG(p_src, "Cannot blend_rect an image: invalid source Image object.");
	const int64_t dsize = data.size();
	const int64_t srcdsize = p_src->data.size();
	ERR_FAIL_COND(dsize == 0);
	ERR_FAIL_COND(srcdsize == 0);
	ERR_FAIL_COND(format != p_src->format);

	ClippedRect clip;
	if (!clip_rect(p_src_rect, p_dest, p_src->width, p_src->height, width, height, clip)) {
		return;
	}
	uint8_t *dst = data.ptrw();
	const uint8_t *src = p_src->data.ptr();
	for (int i = 0; i < clip.rows; i++) {
		for (int j = 0; j < clip.columns; j++) {
			const Color s = p_src->_get_color_at_ofs(src, uint32_t(int64_t(clip.src_y + i) * p_src->width + clip.src_x + j));
			if (s.a == 0.0f) {
				continue;
			}
			const uint32_t dst_index = uint32_t(int64_t(clip.dst_y + i) * width + clip.dst_x + j);
			_set_color_at_ofs(dst, dst_index, blend_over(_get_color_at_ofs(dst, dst_index), s));
		}
	}
}

void Image::blend_rect_mask(const Ref<Image> &p_src, const Ref<Image> &p_mask, const Rect2i &p_src_rect,
		const Point2i &p_dest) {
	IMAGE_FAIL_NULL_REF_MSG(p_src, "Cannot blend_rect_mask an image: invalid source Image object.");
	IMAGE_FAIL_NULL_REF_MSG(p_mask, "Cannot blend_rect_mask an image: invalid mask Image object.");
	const int64_t dsize = data.size();
	const int64_t srcdsize = p_src->data.size();
	const int64_t maskdsize = p_mask->data.size();
	ERR_FAIL_COND(dsize == 0);
	ERR_FAIL_COND(srcdsize == 0);
	ERR_FAIL_COND(maskdsize == 0);
	ERR_FAIL_COND_MSG(p_src->width != p_mask->width, "Source image width is different from mask width.");
	ERR_FAIL_COND_MSG(p_src->height != p_mask->height, "Source image height is different from mask height.");
	ERR_FAIL_COND(format != p_src->format);

	ClippedRect clip;
	if (!clip_rect(p_src_rect, p_dest, p_src->width, p_src->height, width, height, clip)) {
		return;
	}
	uint8_t *dst = data.ptrw();
	const uint8_t *src = p_src->data.ptr();
	const uint8_t *mask = p_mask->data.ptr();
	for (int i = 0; i < clip.rows; i++) {
		for (int j = 0; j < clip.columns; j++) {
			const uint32_t src_index = uint32_t(int64_t(clip.src_y + i) * p_src->width + clip.src_x + j);
			if (p_mask->_get_color_at_ofs(mask, src_index).a == 0.0f) {
				continue;
			}
			const Color s = p_src->_get_color_at_ofs(src, src_index);
			if (s.a == 0.0f) {
				continue;
			}
			const uint32_t dst_index = uint32_t(int64_t(clip.dst_y + i) * width + clip.dst_x + j);
			_set_color_at_ofs(dst, dst_index, blend_over(_get_color_at_ofs(dst, dst_index), s));
		}
	}
}

void Image::_repeat_pixel_over(uint8_t *p_base, int p_pixel_size, int64_t p_count) {
	// Doubling copies: 1 pixel, then 2, 4, ... while they fit, then the rest.
	int64_t filled = 1;
	while (filled * 2 <= p_count) {
		memcpy(p_base + filled * p_pixel_size, p_base, filled * p_pixel_size);
		filled *= 2;
	}
	if (filled < p_count) {
		memcpy(p_base + filled * p_pixel_size, p_base, (p_count - filled) * p_pixel_size);
	}
}

void Image::fill(const Color &p_color) {
	if (data.is_empty()) {
		return;
	}
	ERR_FAIL_COND_MSG(is_compressed(), "Cannot fill in compressed image formats.");
	uint8_t *dst = data.ptrw();
	_set_color_at_ofs(dst, 0, p_color);
	_repeat_pixel_over(dst, get_format_pixel_size(format), int64_t(width) * height);
}

void Image::fill_rect(const Rect2i &p_rect, const Color &p_color) {
	if (data.is_empty()) {
		return;
	}
	ERR_FAIL_COND_MSG(is_compressed(), "Cannot fill rect in compressed image formats.");
	// Negative sizes move the position and take the absolute size; then clip to the image (64-bit, no wrap).
	int64_t x = p_rect.position.x, y = p_rect.position.y;
	int64_t w = p_rect.size.x, h = p_rect.size.y;
	if (w < 0) {
		x += w;
		w = -w;
	}
	if (h < 0) {
		y += h;
		h = -h;
	}
	const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
	const int64_t x1 = std::min<int64_t>(x + w, width), y1 = std::min<int64_t>(y + h, height);
	if (x1 <= x0 || y1 <= y0) {
		return;
	}
	const int pixel_size = get_format_pixel_size(format);
	uint8_t *dst = data.ptrw();
	uint8_t *first = dst + (y0 * width + x0) * pixel_size;
	_set_color_at_ofs(first, 0, p_color);
	const int64_t cw = x1 - x0, rows = y1 - y0;
	if (cw == width) {
		_repeat_pixel_over(first, pixel_size, cw * rows);
	} else {
		_repeat_pixel_over(first, pixel_size, cw);
		for (int64_t r = 1; r < rows; r++) {
			memcpy(first + r * width * pixel_size, first, cw * pixel_size);
		}
	}
}

Rect2i Image::get_used_rect() const {
	if (format != FORMAT_LA8 && format != FORMAT_RGBA8 && format != FORMAT_RGBA4444 && format != FORMAT_RGB565 &&
			format != FORMAT_RGBAF && format != FORMAT_RGBAH) {
		return Rect2i(0, 0, width, height);
	}
	if (data.is_empty() || height <= 0) {
		return Rect2i();
	}
	const uint8_t *src = data.ptr();
	int min_x = width, min_y = height, max_x = -1, max_y = -1;
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			if (!(_get_color_at_ofs(src, uint32_t(int64_t(y) * width + x)).a > 0.0f)) {
				continue;
			}
			min_x = std::min(min_x, x);
			max_x = std::max(max_x, x);
			min_y = std::min(min_y, y);
			max_y = std::max(max_y, y);
		}
	}
	if (max_x < 0) {
		return Rect2i();
	}
	return Rect2i(min_x, min_y, max_x - min_x + 1, max_y - min_y + 1);
}
