#include "core/io/image.h"

#include "core/error/error_macros.h"
#include "core/io/image_internal.h"

#include <algorithm>
#include <cstring>

// Format table ------------------------------------------------------------------

namespace {

struct FormatInfo {
	const char *name;
	uint8_t pixel_size; // P: bytes per pixel (1 for block formats, scaled by the shift)
	uint8_t rshift; // S: right shift of a level's byte count
	uint8_t block; // B: block edge, also the smallest level edge
};

// One row per Image::Format, in enumeration order.
constexpr FormatInfo format_info[Image::FORMAT_MAX] = {
	{ "Lum8", 1, 0, 1 },
	{ "LumAlpha8", 2, 0, 1 },
	{ "Red8", 1, 0, 1 },
	{ "RedGreen", 2, 0, 1 },
	{ "RGB8", 3, 0, 1 },
	{ "RGBA8", 4, 0, 1 },
	{ "RGBA4444", 2, 0, 1 },
	{ "RGBA5551", 2, 0, 1 },
	{ "RFloat", 4, 0, 1 },
	{ "RGFloat", 8, 0, 1 },
	{ "RGBFloat", 12, 0, 1 },
	{ "RGBAFloat", 16, 0, 1 },
	{ "RHalf", 2, 0, 1 },
	{ "RGHalf", 4, 0, 1 },
	{ "RGBHalf", 6, 0, 1 },
	{ "RGBAHalf", 8, 0, 1 },
	{ "RGBE9995", 4, 0, 1 },
	{ "DXT1 RGB8", 1, 1, 4 },
	{ "DXT3 RGBA8", 1, 0, 4 },
	{ "DXT5 RGBA8", 1, 0, 4 },
	{ "RGTC Red8", 1, 1, 4 },
	{ "RGTC RedGreen8", 1, 0, 4 },
	{ "BPTC_RGBA", 1, 0, 4 },
	{ "BPTC_RGBF", 1, 0, 4 },
	{ "BPTC_RGBFU", 1, 0, 4 },
	{ "ETC", 1, 1, 4 },
	{ "ETC2_R11", 1, 1, 4 },
	{ "ETC2_R11S", 1, 1, 4 },
	{ "ETC2_RG11", 1, 0, 4 },
	{ "ETC2_RG11S", 1, 0, 4 },
	{ "ETC2_RGB8", 1, 1, 4 },
	{ "ETC2_RGBA8", 1, 0, 4 },
	{ "ETC2_RGB8A1", 1, 1, 4 },
	{ "ETC2_RA_AS_RG", 1, 0, 4 },
	{ "FORMAT_DXT5_RA_AS_RG", 1, 0, 4 },
	{ "ASTC_4x4", 1, 0, 4 },
	{ "ASTC_4x4_HDR", 1, 0, 4 },
	{ "ASTC_8x8", 1, 2, 8 },
	// Sized at one byte per texel of the block-aligned level, as every other user of the format sizes it.
	{ "ASTC_8x8_HDR", 1, 0, 8 },
};

_FORCE_INLINE_ bool format_in_range(Image::Format p_format) {
	return uint32_t(p_format) < uint32_t(Image::FORMAT_MAX);
}

} // namespace

String Image::get_format_name(Format p_format) {
	ERR_FAIL_INDEX_V(p_format, FORMAT_MAX, String());
	return String(format_info[p_format].name);
}

int Image::get_format_pixel_size(Format p_format) {
	return format_in_range(p_format) ? format_info[p_format].pixel_size : 0;
}

int Image::get_format_pixel_rshift(Format p_format) {
	return format_in_range(p_format) ? format_info[p_format].rshift : 0;
}

int Image::get_format_block_size(Format p_format) {
	return format_in_range(p_format) ? format_info[p_format].block : 1;
}

void Image::get_format_min_pixel_size(Format p_format, int &r_w, int &r_h) {
	r_w = r_h = get_format_block_size(p_format);
}

// Sizes and levels -----------------------------------------------------------------

int64_t Image::get_level_byte_size(int p_width, int p_height, Format p_format) {
	const int64_t block = get_format_block_size(p_format);
	int64_t w = p_width;
	int64_t h = p_height;
	if (w % block != 0) {
		w += block - w % block;
	}
	if (h % block != 0) {
		h += block - h % block;
	}
	// 64-bit throughout: MAX_PIXELS pixels of 16 bytes do not fit in 32 bits.
	return (w * h * int64_t(get_format_pixel_size(p_format))) >> get_format_pixel_rshift(p_format);
}

int64_t Image::compute_data_size(int p_width, int p_height, Format p_format, int &r_mipmaps, int p_mipmaps,
		int *r_mm_width, int *r_mm_height) {
	int w = p_width;
	int h = p_height;
	int64_t size = 0;
	int count = 0;
	while (true) {
		size += get_level_byte_size(w, h, p_format);
		if (p_mipmaps < 0) {
			if (w == 1 && h == 1) {
				break;
			}
		}
		w = std::max(1, w >> 1);
		h = std::max(1, h >> 1);
		if (r_mm_width) {
			*r_mm_width = w;
		}
		if (r_mm_height) {
			*r_mm_height = h;
		}
		if (p_mipmaps >= 0 && count == p_mipmaps) {
			break;
		}
		count++;
		if (p_mipmaps < 0 && w <= 0) {
			break; // Never loops on a non-positive size.
		}
	}
	r_mipmaps = count;
	return size;
}

int64_t Image::get_image_data_size(int p_width, int p_height, Format p_format, bool p_mipmaps) {
	int mm;
	return compute_data_size(p_width, p_height, p_format, mm, p_mipmaps ? -1 : 0);
}

int Image::get_image_required_mipmaps(int p_width, int p_height, Format p_format) {
	int mm = 0;
	if (p_width <= 0 || p_height <= 0) {
		return 0;
	}
	compute_data_size(p_width, p_height, p_format, mm, -1);
	return mm;
}

int Image::get_mipmap_count() const {
	if (!mipmaps) {
		return 0;
	}
	return get_image_required_mipmaps(width, height, format);
}

void Image::_get_mipmap_offset_and_size(int p_mipmap, int64_t &r_offset, int &r_width, int &r_height) const {
	const int block = get_format_block_size(format);
	int w = width;
	int h = height;
	int64_t offset = 0;
	for (int i = 0; i < p_mipmap; i++) {
		offset += get_level_byte_size(w, h, format);
		w = std::max(block, w >> 1);
		h = std::max(block, h >> 1);
	}
	r_offset = offset;
	r_width = w;
	r_height = h;
}

int64_t Image::get_mipmap_offset(int p_mipmap) const {
	ERR_FAIL_INDEX_V(p_mipmap, get_mipmap_count() + 1, -1);
	int64_t offset;
	int w, h;
	_get_mipmap_offset_and_size(p_mipmap, offset, w, h);
	return offset;
}

void Image::get_mipmap_offset_and_size(int p_mipmap, int64_t &r_ofs, int64_t &r_size) const {
	int w, h;
	get_mipmap_offset_size_and_dimensions(p_mipmap, r_ofs, r_size, w, h);
}

void Image::get_mipmap_offset_size_and_dimensions(int p_mipmap, int64_t &r_ofs, int64_t &r_size, int &r_w,
		int &r_h) const {
	_get_mipmap_offset_and_size(p_mipmap, r_ofs, r_w, r_h);
	r_size = get_level_byte_size(r_w, r_h, format);
}

// Creation -------------------------------------------------------------------------

// The size checks shared by both initialisers; the condition texts name the
// parameters, as the reports do.
#define IMAGE_CHECK_SIZE_AND_FORMAT(p_width, p_height, p_format)                                                       \
	ERR_FAIL_COND_MSG(p_width <= 0,                                                                                   \
			image_message("The Image width specified (%d pixels) must be greater than 0 pixels.", p_width));          \
	ERR_FAIL_COND_MSG(p_height <= 0,                                                                                  \
			image_message("The Image height specified (%d pixels) must be greater than 0 pixels.", p_height));        \
	ERR_FAIL_COND_MSG(p_width > MAX_WIDTH,                                                                            \
			image_message("The Image width specified (%d pixels) cannot be greater than %d pixels.", p_width,         \
					MAX_WIDTH));                                                                                      \
	ERR_FAIL_COND_MSG(p_height > MAX_HEIGHT,                                                                          \
			image_message("The Image height specified (%d pixels) cannot be greater than %d pixels.", p_height,       \
					MAX_HEIGHT));                                                                                     \
	ERR_FAIL_COND_MSG(int64_t(p_width) * int64_t(p_height) > MAX_PIXELS,                                              \
			image_message("Too many pixels for Image. Maximum is %dx%d = %d pixels.", MAX_WIDTH, MAX_HEIGHT,          \
					int(MAX_PIXELS)));                                                                                \
	ERR_FAIL_INDEX_MSG(p_format, FORMAT_MAX,                                                                          \
			image_message("The Image format specified (%d) is out of range. See Image's Format enum.", int(p_format)))

Image::Image(int p_width, int p_height, bool p_use_mipmaps, Format p_format) {
	initialize_data(p_width, p_height, p_use_mipmaps, p_format);
}

Image::Image(int p_width, int p_height, bool p_mipmaps, Format p_format, const Vector<uint8_t> &p_data) {
	initialize_data(p_width, p_height, p_mipmaps, p_format, p_data);
}

void Image::initialize_data(int p_width, int p_height, bool p_use_mipmaps, Format p_format) {
	IMAGE_CHECK_SIZE_AND_FORMAT(p_width, p_height, p_format);
	int mm = 0;
	const int64_t size = compute_data_size(p_width, p_height, p_format, mm, p_use_mipmaps ? -1 : 0);
	Vector<uint8_t> new_data;
	ERR_FAIL_COND(new_data.resize(size) != OK); // Zero bytes; the old content stays on failure.
	data = new_data;
	width = p_width;
	height = p_height;
	mipmaps = p_use_mipmaps;
	format = p_format;
}

void Image::initialize_data(int p_width, int p_height, bool p_use_mipmaps, Format p_format,
		const Vector<uint8_t> &p_data) {
	IMAGE_CHECK_SIZE_AND_FORMAT(p_width, p_height, p_format);
	int mm = 0;
	const int64_t size = compute_data_size(p_width, p_height, p_format, mm, p_use_mipmaps ? -1 : 0);
	if (unlikely(p_data.size() != size)) {
		String description = get_format_name(p_format) + " ";
		if (p_use_mipmaps) {
			const int count = get_image_required_mipmaps(p_width, p_height, p_format);
			if (count == 1) {
				description += "with 1 mipmap";
			} else {
				description += image_message("with %d mipmaps", count);
			}
		} else {
			description += "without mipmaps";
		}
		const String full = image_message("%dx%dx%d (", p_width, p_height, get_format_pixel_size(p_format)) +
				description + ")";
		ERR_FAIL_MSG(image_message("Expected Image data size of %s = %lld bytes, got %lld bytes instead.",
				full.utf8().get_data(), (long long)size, (long long)p_data.size()));
	}
	data = p_data;
	width = p_width;
	height = p_height;
	mipmaps = p_use_mipmaps;
	format = p_format;
}

#undef IMAGE_CHECK_SIZE_AND_FORMAT

Ref<Image> Image::create_empty(int p_width, int p_height, bool p_use_mipmaps, Format p_format) {
	Ref<Image> image = Ref<Image>(memnew(Image));
	image->initialize_data(p_width, p_height, p_use_mipmaps, p_format);
	return image;
}

Ref<Image> Image::create_from_data(int p_width, int p_height, bool p_use_mipmaps, Format p_format,
		const Vector<uint8_t> &p_data) {
	Ref<Image> image = Ref<Image>(memnew(Image));
	image->initialize_data(p_width, p_height, p_use_mipmaps, p_format, p_data);
	return image;
}

Ref<Image> Image::get_region(const Rect2i &p_area) const {
	Ref<Image> image = Ref<Image>(memnew(Image(p_area.size.x, p_area.size.y, mipmaps, format)));
	// The source is shared for the blit only; the copy keeps this image read-only.
	image->blit_rect(duplicate(), p_area, Point2i(0, 0));
	return image;
}

void Image::_copy_internals_from(const Image &p_image) {
	format = p_image.format;
	width = p_image.width;
	height = p_image.height;
	mipmaps = p_image.mipmaps;
	data = p_image.data;
}

void Image::copy_from(const Ref<Image> &p_src) {
	ERR_FAIL_COND_MSG(p_src == nullptr, "Cannot copy image internals: invalid Image object.");
	_copy_internals_from(*p_src);
}

void Image::copy_internals_from(const Ref<Image> &p_image) {
	ERR_FAIL_COND_MSG(p_image == nullptr, "Cannot copy image internals: invalid Image object.");
	_copy_internals_from(*p_image);
}

Ref<Image> Image::duplicate(bool p_deep) const {
	(void)p_deep; // Pixel data are shared copy-on-write; there is nothing deeper to copy.
	Ref<Image> copy = Ref<Image>(memnew(Image));
	copy->_copy_internals_from(*this);
	return copy;
}

Ref<Image> Image::get_image_from_mipmap(int p_mipmap) const {
	ERR_FAIL_INDEX_V(p_mipmap, get_mipmap_count() + 1, Ref<Image>());
	int64_t offset, size;
	int w, h;
	get_mipmap_offset_size_and_dimensions(p_mipmap, offset, size, w, h);
	Vector<uint8_t> level;
	ERR_FAIL_COND_V(offset + size > data.size(), Ref<Image>());
	if (level.resize(size) == OK && size > 0) {
		memcpy(level.ptrw(), data.ptr() + offset, size);
	}
	return create_from_data(w, h, false, format, level);
}

Image::Image3DValidateError Image::validate_3d_image(Format p_format, int p_width, int p_height, int p_depth,
		bool p_mipmaps, const Vector<Ref<Image>> &p_images) {
	int w = p_width;
	int h = p_height;
	int d = p_depth;
	int64_t next = 0;
	const int64_t count = p_images.size();
	while (true) {
		for (int64_t i = next; i < next + d; i++) {
			if (i >= count) {
				return VALIDATE_3D_ERR_MISSING_IMAGES;
			}
			const Ref<Image> &image = p_images[i];
			if (image == nullptr || image->is_empty()) {
				return VALIDATE_3D_ERR_EMPTY_IMAGE;
			}
			if (image->get_format() != p_format) {
				return VALIDATE_3D_ERR_FORMAT_MISMATCH;
			}
			if (image->get_width() != w || image->get_height() != h) {
				return VALIDATE_3D_ERR_SIZE_MISMATCH;
			}
			if (image->has_mipmaps()) {
				return VALIDATE_3D_ERR_HAS_MIPMAPS;
			}
		}
		next += d;
		if (!p_mipmaps || (w == 1 && h == 1 && d == 1)) {
			break;
		}
		w = std::max(1, w >> 1);
		h = std::max(1, h >> 1);
		d = std::max(1, d >> 1);
	}
	return next == count ? VALIDATE_3D_OK : VALIDATE_3D_ERR_TOO_MANY_IMAGES;
}

String Image::get_3d_image_validation_error_text(Image3DValidateError p_error) {
	static const char *const texts[] = { "Ok", "Empty Image found", "Missing Images", "Too many Images",
		"Image size mismatch", "Image format mismatch", "Image has included mipmaps" };
	if (uint32_t(p_error) >= sizeof(texts) / sizeof(texts[0])) {
		return String();
	}
	return String(texts[p_error]);
}

// Cropping and mipmap dropping -------------------------------------------------------

void Image::clear_mipmaps() {
	if (!mipmaps || data.is_empty()) {
		return;
	}
	data.resize(get_level_byte_size(width, height, format));
	mipmaps = false;
}

void Image::crop_from_point(int p_x, int p_y, int p_width, int p_height) {
	ERR_FAIL_COND_MSG(is_compressed(), "Cannot crop in compressed image formats.");
	ERR_FAIL_COND_MSG(p_x < 0, "Start x position cannot be smaller than 0.");
	ERR_FAIL_COND_MSG(p_y < 0, "Start y position cannot be smaller than 0.");
	ERR_FAIL_COND_MSG(p_width <= 0, "Width of image must be greater than 0.");
	ERR_FAIL_COND_MSG(p_height <= 0, "Height of image must be greater than 0.");
	ERR_FAIL_COND_MSG(p_width > MAX_WIDTH, image_message("Width of image must be at most %d pixels.", MAX_WIDTH));
	ERR_FAIL_COND_MSG(p_height > MAX_HEIGHT, image_message("Height of image must be at most %d pixels.", MAX_HEIGHT));
	ERR_FAIL_COND_MSG(int64_t(p_width) * int64_t(p_height) > MAX_PIXELS,
			image_message("Too many pixels for image, maximum is %d pixels.", int(MAX_PIXELS)));
	ERR_FAIL_COND(data.is_empty());
	if (p_x == 0 && p_y == 0 && p_width == width && p_height == height) {
		return;
	}
	const bool had_mipmaps = mipmaps;
	Image dst(p_width, p_height, false, format);
	const int pixel_size = get_format_pixel_size(format);
	const uint8_t *src = data.ptr();
	uint8_t *dst_ptr = dst.data.ptrw();
	// Rows and columns beyond the source stay zero.
	const int64_t copy_w = std::max(0, std::min(p_width, width - p_x));
	const int64_t copy_h = std::max(0, std::min(p_height, height - p_y));
	for (int64_t y = 0; y < copy_h; y++) {
		memcpy(dst_ptr + y * p_width * pixel_size, src + ((p_y + y) * int64_t(width) + p_x) * pixel_size,
				copy_w * pixel_size);
	}
	if (had_mipmaps) {
		dst.generate_mipmaps();
	}
	_copy_internals_from(dst);
}

void Image::crop(int p_width, int p_height) {
	crop_from_point(0, 0, p_width, p_height);
}
