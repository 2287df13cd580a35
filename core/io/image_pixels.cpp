// Reading a Color from one pixel and writing one into it, per uncompressed format.
// Every per-pixel operation of the image goes through this pair, so a value
// written by any of them reads back identically through get_pixel.

#include "core/error/error_macros.h"
#include "core/io/image.h"
#include "core/io/image_internal.h"

#include <cstring>

using namespace ImagePixel;

namespace {

_FORCE_INLINE_ float read_float(const uint8_t *p_ptr) {
	float value;
	memcpy(&value, p_ptr, 4);
	return value;
}

_FORCE_INLINE_ void write_float(uint8_t *p_ptr, float p_value) {
	memcpy(p_ptr, &p_value, 4);
}

_FORCE_INLINE_ uint16_t read_u16(const uint8_t *p_ptr) {
	return uint16_t(p_ptr[0] | (p_ptr[1] << 8));
}

_FORCE_INLINE_ void write_u16(uint8_t *p_ptr, uint16_t p_value) {
	p_ptr[0] = uint8_t(p_value & 0xFF);
	p_ptr[1] = uint8_t(p_value >> 8);
}

_FORCE_INLINE_ uint32_t read_u32(const uint8_t *p_ptr) {
	return uint32_t(p_ptr[0]) | (uint32_t(p_ptr[1]) << 8) | (uint32_t(p_ptr[2]) << 16) | (uint32_t(p_ptr[3]) << 24);
}

_FORCE_INLINE_ void write_u32(uint8_t *p_ptr, uint32_t p_value) {
	p_ptr[0] = uint8_t(p_value);
	p_ptr[1] = uint8_t(p_value >> 8);
	p_ptr[2] = uint8_t(p_value >> 16);
	p_ptr[3] = uint8_t(p_value >> 24);
}

_FORCE_INLINE_ float byte_channel(uint8_t p_value) {
	return dequantize(p_value, 255);
}

_FORCE_INLINE_ uint8_t channel_byte(float p_value) {
	return uint8_t(quantize(p_value, 255));
}

_FORCE_INLINE_ float largest_rgb(const Color &p_color) {
	float v = p_color.r > p_color.g ? p_color.r : p_color.g;
	return v > p_color.b ? v : p_color.b;
}

} // namespace

Color Image::_get_color_at_ofs(const uint8_t *p_ptr, uint32_t p_ofs) const {
	switch (format) {
		case FORMAT_L8: {
			const float l = byte_channel(p_ptr[p_ofs]);
			return Color(l, l, l, 1);
		}
		case FORMAT_LA8: {
			const float l = byte_channel(p_ptr[p_ofs * 2 + 0]);
			const float a = byte_channel(p_ptr[p_ofs * 2 + 1]);
			return Color(l, l, l, a);
		}
		case FORMAT_R8:
			return Color(byte_channel(p_ptr[p_ofs]), 0, 0, 1);
		case FORMAT_RG8:
			return Color(byte_channel(p_ptr[p_ofs * 2 + 0]), byte_channel(p_ptr[p_ofs * 2 + 1]), 0, 1);
		case FORMAT_RGB8: {
			const uint8_t *p = p_ptr + size_t(p_ofs) * 3;
			return Color(byte_channel(p[0]), byte_channel(p[1]), byte_channel(p[2]), 1);
		}
		case FORMAT_RGBA8: {
			const uint8_t *p = p_ptr + size_t(p_ofs) * 4;
			return Color(byte_channel(p[0]), byte_channel(p[1]), byte_channel(p[2]), byte_channel(p[3]));
		}
		case FORMAT_RGBA4444: {
			const uint16_t w = read_u16(p_ptr + size_t(p_ofs) * 2);
			return Color(dequantize(w >> 12, 15), dequantize((w >> 8) & 15, 15), dequantize((w >> 4) & 15, 15),
					dequantize(w & 15, 15));
		}
		case FORMAT_RGB565: {
			const uint16_t w = read_u16(p_ptr + size_t(p_ofs) * 2);
			return Color(dequantize(w >> 11, 31), dequantize((w >> 5) & 63, 63), dequantize(w & 31, 31), 1);
		}
		case FORMAT_RF:
			return Color(read_float(p_ptr + size_t(p_ofs) * 4), 0, 0, 1);
		case FORMAT_RGF: {
			const uint8_t *p = p_ptr + size_t(p_ofs) * 8;
			return Color(read_float(p), read_float(p + 4), 0, 1);
		}
		case FORMAT_RGBF: {
			const uint8_t *p = p_ptr + size_t(p_ofs) * 12;
			return Color(read_float(p), read_float(p + 4), read_float(p + 8), 1);
		}
		case FORMAT_RGBAF: {
			const uint8_t *p = p_ptr + size_t(p_ofs) * 16;
			return Color(read_float(p), read_float(p + 4), read_float(p + 8), read_float(p + 12));
		}
		case FORMAT_RH:
			return Color(half_to_float(read_u16(p_ptr + size_t(p_ofs) * 2)), 0, 0, 1);
		case FORMAT_RGH: {
			const uint8_t *p = p_ptr + size_t(p_ofs) * 4;
			return Color(half_to_float(read_u16(p)), half_to_float(read_u16(p + 2)), 0, 1);
		}
		case FORMAT_RGBH: {
			const uint8_t *p = p_ptr + size_t(p_ofs) * 6;
			return Color(half_to_float(read_u16(p)), half_to_float(read_u16(p + 2)), half_to_float(read_u16(p + 4)), 1);
		}
		case FORMAT_RGBAH: {
			const uint8_t *p = p_ptr + size_t(p_ofs) * 8;
			return Color(half_to_float(read_u16(p)), half_to_float(read_u16(p + 2)), half_to_float(read_u16(p + 4)),
					half_to_float(read_u16(p + 6)));
		}
		case FORMAT_RGBE9995:
			return Color::from_rgbe9995(read_u32(p_ptr + size_t(p_ofs) * 4));
		default:
			ERR_FAIL_V_MSG(Color(), "Can't get_pixel() on compressed image, sorry.");
	}
}

void Image::_set_color_at_ofs(uint8_t *p_ptr, uint32_t p_ofs, const Color &p_color) {
	switch (format) {
		case FORMAT_L8:
			p_ptr[p_ofs] = channel_byte(largest_rgb(p_color));
			break;
		case FORMAT_LA8:
			p_ptr[p_ofs * 2 + 0] = channel_byte(largest_rgb(p_color));
			p_ptr[p_ofs * 2 + 1] = channel_byte(p_color.a);
			break;
		case FORMAT_R8:
			p_ptr[p_ofs] = channel_byte(p_color.r);
			break;
		case FORMAT_RG8:
			p_ptr[p_ofs * 2 + 0] = channel_byte(p_color.r);
			p_ptr[p_ofs * 2 + 1] = channel_byte(p_color.g);
			break;
		case FORMAT_RGB8: {
			uint8_t *p = p_ptr + size_t(p_ofs) * 3;
			p[0] = channel_byte(p_color.r);
			p[1] = channel_byte(p_color.g);
			p[2] = channel_byte(p_color.b);
		} break;
		case FORMAT_RGBA8: {
			uint8_t *p = p_ptr + size_t(p_ofs) * 4;
			p[0] = channel_byte(p_color.r);
			p[1] = channel_byte(p_color.g);
			p[2] = channel_byte(p_color.b);
			p[3] = channel_byte(p_color.a);
		} break;
		case FORMAT_RGBA4444: {
			const uint32_t w = (quantize(p_color.r, 15) << 12) | (quantize(p_color.g, 15) << 8) |
					(quantize(p_color.b, 15) << 4) | quantize(p_color.a, 15);
			write_u16(p_ptr + size_t(p_ofs) * 2, uint16_t(w));
		} break;
		case FORMAT_RGB565: {
			const uint32_t w = (quantize(p_color.r, 31) << 11) | (quantize(p_color.g, 63) << 5) | quantize(p_color.b, 31);
			write_u16(p_ptr + size_t(p_ofs) * 2, uint16_t(w));
		} break;
		case FORMAT_RF:
			write_float(p_ptr + size_t(p_ofs) * 4, p_color.r);
			break;
		case FORMAT_RGF: {
			uint8_t *p = p_ptr + size_t(p_ofs) * 8;
			write_float(p, p_color.r);
			write_float(p + 4, p_color.g);
		} break;
		case FORMAT_RGBF: {
			uint8_t *p = p_ptr + size_t(p_ofs) * 12;
			write_float(p, p_color.r);
			write_float(p + 4, p_color.g);
			write_float(p + 8, p_color.b);
		} break;
		case FORMAT_RGBAF: {
			uint8_t *p = p_ptr + size_t(p_ofs) * 16;
			write_float(p, p_color.r);
			write_float(p + 4, p_color.g);
			write_float(p + 8, p_color.b);
			write_float(p + 12, p_color.a);
		} break;
		case FORMAT_RH:
			write_u16(p_ptr + size_t(p_ofs) * 2, float_to_half(p_color.r));
			break;
		case FORMAT_RGH: {
			uint8_t *p = p_ptr + size_t(p_ofs) * 4;
			write_u16(p, float_to_half(p_color.r));
			write_u16(p + 2, float_to_half(p_color.g));
		} break;
		case FORMAT_RGBH: {
			uint8_t *p = p_ptr + size_t(p_ofs) * 6;
			write_u16(p, float_to_half(p_color.r));
			write_u16(p + 2, float_to_half(p_color.g));
			write_u16(p + 4, float_to_half(p_color.b));
		} break;
		case FORMAT_RGBAH: {
			uint8_t *p = p_ptr + size_t(p_ofs) * 8;
			write_u16(p, float_to_half(p_color.r));
			write_u16(p + 2, float_to_half(p_color.g));
			write_u16(p + 4, float_to_half(p_color.b));
			write_u16(p + 6, float_to_half(p_color.a));
		} break;
		case FORMAT_RGBE9995:
			write_u32(p_ptr + size_t(p_ofs) * 4, pack_rgbe9995(p_color.r, p_color.g, p_color.b));
			break;
		default:
			ERR_FAIL_MSG("Can't set_pixel() on compressed image, sorry.");
	}
}

// The pixel index is never formed outside the base level: a coordinate outside
// the image (or an image without data) is refused instead of reaching past
// the byte vector.
Color Image::get_pixel(int p_x, int p_y) const {
	ERR_FAIL_COND_V_MSG(p_x < 0 || p_y < 0 || p_x >= width || p_y >= height || data.is_empty(), Color(),
			image_message("Pixel (%d, %d) is outside the %dx%d image.", p_x, p_y, width, height));
	return _get_color_at_ofs(data.ptr(), uint32_t(int64_t(p_y) * width + p_x));
}

void Image::set_pixel(int p_x, int p_y, const Color &p_color) {
	ERR_FAIL_COND_MSG(p_x < 0 || p_y < 0 || p_x >= width || p_y >= height || data.is_empty(),
			image_message("Pixel (%d, %d) is outside the %dx%d image.", p_x, p_y, width, height));
	_set_color_at_ofs(data.ptrw(), uint32_t(int64_t(p_y) * width + p_x), p_color);
}
