// Format conversion and the colour-space and channel operations beside it.

#include "core/error/error_macros.h"
#include "core/io/image.h"
#include "core/io/image_internal.h"

#include <cmath>
#include <cstring>

using namespace ImagePixel;

namespace {

// 8-bit family: widen to (r, g, b, a), narrow to the target. -----------------------

_FORCE_INLINE_ uint8_t luminance(uint32_t p_r, uint32_t p_g, uint32_t p_b) {
	// 0.2126, 0.7152 and 0.0722 in 16-bit fixed point; they sum to 65536, so grey stays grey.
	return uint8_t((13938u * p_r + 46869u * p_g + 4729u * p_b + 32768u) >> 16);
}

template <int SRC, int DST>
void convert_8bit_level(const uint8_t *p_src, uint8_t *p_dst, int64_t p_pixels) {
	constexpr int src_size[6] = { 1, 2, 1, 2, 3, 4 };
	constexpr int dst_size[6] = { 1, 2, 1, 2, 3, 4 };
	for (int64_t i = 0; i < p_pixels; i++) {
		const uint8_t *s = p_src + i * src_size[SRC];
		uint8_t *d = p_dst + i * dst_size[DST];
		uint8_t r, g, b, a;
		switch (SRC) {
			case Image::FORMAT_L8: r = g = b = s[0], a = 255; break;
			case Image::FORMAT_LA8: r = g = b = s[0], a = s[1]; break;
			case Image::FORMAT_R8: r = s[0], g = 0, b = 0, a = 255; break;
			case Image::FORMAT_RG8: r = s[0], g = s[1], b = 0, a = 255; break;
			case Image::FORMAT_RGB8: r = s[0], g = s[1], b = s[2], a = 255; break;
			default: r = s[0], g = s[1], b = s[2], a = s[3]; break;
		}
		switch (DST) {
			case Image::FORMAT_L8: d[0] = luminance(r, g, b); break;
			case Image::FORMAT_LA8: d[0] = luminance(r, g, b), d[1] = a; break;
			case Image::FORMAT_R8: d[0] = r; break;
			case Image::FORMAT_RG8: d[0] = r, d[1] = g; break;
			case Image::FORMAT_RGB8: d[0] = r, d[1] = g, d[2] = b; break;
			default: d[0] = r, d[1] = g, d[2] = b, d[3] = a; break;
		}
	}
}

typedef void (*LevelConverter)(const uint8_t *, uint8_t *, int64_t);

template <int SRC, int... DST>
constexpr void fill_8bit_row(LevelConverter *p_row, std::integer_sequence<int, DST...>) {
	((p_row[DST] = &convert_8bit_level<SRC, DST>), ...);
}

struct Table8 {
	LevelConverter table[6][6] = {};
	constexpr Table8() {
		fill_8bit_row<0>(table[0], std::make_integer_sequence<int, 6>());
		fill_8bit_row<1>(table[1], std::make_integer_sequence<int, 6>());
		fill_8bit_row<2>(table[2], std::make_integer_sequence<int, 6>());
		fill_8bit_row<3>(table[3], std::make_integer_sequence<int, 6>());
		fill_8bit_row<4>(table[4], std::make_integer_sequence<int, 6>());
		fill_8bit_row<5>(table[5], std::make_integer_sequence<int, 6>());
	}
};
constexpr Table8 table_8bit;

// Float and half families: copy the shared channels bit for bit, pad colour
// with zero and alpha with one. ---------------------------------------------------

template <typename T, int SC, int DC>
void convert_channels_level(const uint8_t *p_src, uint8_t *p_dst, int64_t p_pixels) {
	T one; // 1.0 as float bits or as a half
	if constexpr (sizeof(T) == 4) {
		one = T(0x3F800000u);
	} else {
		one = T(0x3C00u);
	}
	for (int64_t i = 0; i < p_pixels; i++) {
		T s[4];
		memcpy(s, p_src + i * SC * sizeof(T), SC * sizeof(T));
		T d[4];
		for (int c = 0; c < DC; c++) {
			d[c] = c < SC ? s[c] : (c == 3 ? one : T(0));
		}
		memcpy(p_dst + i * DC * sizeof(T), d, DC * sizeof(T));
	}
}

template <typename T, int SC, int... DC>
constexpr void fill_channel_row(LevelConverter *p_row, std::integer_sequence<int, DC...>) {
	((p_row[DC] = &convert_channels_level<T, SC, DC + 1>), ...);
}

template <typename T>
struct TableChannels {
	LevelConverter table[4][4] = {};
	constexpr TableChannels() {
		fill_channel_row<T, 1>(table[0], std::make_integer_sequence<int, 4>());
		fill_channel_row<T, 2>(table[1], std::make_integer_sequence<int, 4>());
		fill_channel_row<T, 3>(table[2], std::make_integer_sequence<int, 4>());
		fill_channel_row<T, 4>(table[3], std::make_integer_sequence<int, 4>());
	}
};
constexpr TableChannels<uint32_t> table_float;

// 8-bit to float formats: the colour each 8-bit format reads (k ÷ 255 in
// double, rounded to float; missing colour 0, missing alpha 1), stored as the
// float format stores it. The same values as the per-pixel Color path.
template <int SRC, int DC>
void convert_8bit_to_float_level(const uint8_t *p_src, uint8_t *p_dst, int64_t p_pixels) {
	static const struct Table {
		float value[256];
		Table() {
			for (int i = 0; i < 256; i++) {
				value[i] = ImagePixel::dequantize(uint32_t(i), 255);
			}
		}
	} table;
	constexpr int src_size[6] = { 1, 2, 1, 2, 3, 4 };
	for (int64_t i = 0; i < p_pixels; i++) {
		const uint8_t *s = p_src + i * src_size[SRC];
		float c[4];
		switch (SRC) {
			case Image::FORMAT_L8: c[0] = c[1] = c[2] = table.value[s[0]], c[3] = 1.0f; break;
			case Image::FORMAT_LA8: c[0] = c[1] = c[2] = table.value[s[0]], c[3] = table.value[s[1]]; break;
			case Image::FORMAT_R8: c[0] = table.value[s[0]], c[1] = c[2] = 0.0f, c[3] = 1.0f; break;
			case Image::FORMAT_RG8: c[0] = table.value[s[0]], c[1] = table.value[s[1]], c[2] = 0.0f, c[3] = 1.0f; break;
			case Image::FORMAT_RGB8: c[0] = table.value[s[0]], c[1] = table.value[s[1]], c[2] = table.value[s[2]], c[3] = 1.0f; break;
			default: c[0] = table.value[s[0]], c[1] = table.value[s[1]], c[2] = table.value[s[2]], c[3] = table.value[s[3]]; break;
		}
		memcpy(p_dst + i * DC * 4, c, DC * 4);
	}
}

template <int SRC, int... DC>
constexpr void fill_8bit_float_row(LevelConverter *p_row, std::integer_sequence<int, DC...>) {
	((p_row[DC] = &convert_8bit_to_float_level<SRC, DC + 1>), ...);
}

struct Table8ToFloat {
	LevelConverter table[6][4] = {};
	constexpr Table8ToFloat() {
		fill_8bit_float_row<0>(table[0], std::make_integer_sequence<int, 4>());
		fill_8bit_float_row<1>(table[1], std::make_integer_sequence<int, 4>());
		fill_8bit_float_row<2>(table[2], std::make_integer_sequence<int, 4>());
		fill_8bit_float_row<3>(table[3], std::make_integer_sequence<int, 4>());
		fill_8bit_float_row<4>(table[4], std::make_integer_sequence<int, 4>());
		fill_8bit_float_row<5>(table[5], std::make_integer_sequence<int, 4>());
	}
};
constexpr Table8ToFloat table_8bit_float;
constexpr TableChannels<uint16_t> table_half;

// sRGB tables: entry i is floor(255 × f(i / 255)) of the exact transfer
// function. The tiny bias keeps the exact integers 0 and 255 from falling to
// the integer below through rounding of the double evaluation.
struct SRGBTables {
	uint8_t to_linear[256];
	uint8_t to_srgb[256];
	SRGBTables() {
		for (int i = 0; i < 256; i++) {
			const double c = i / 255.0;
			const double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
			const double srgb = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
			to_linear[i] = uint8_t(std::min(255.0, std::floor(255.0 * linear + 1e-9)));
			to_srgb[i] = uint8_t(std::min(255.0, std::floor(255.0 * srgb + 1e-9)));
		}
	}
};

const SRGBTables &srgb_tables() {
	static const SRGBTables tables;
	return tables;
}

} // namespace

void Image::convert(Format p_new_format) {
	ERR_FAIL_INDEX_MSG(p_new_format, FORMAT_MAX,
			image_message("The Image format specified (%d) is out of range. See Image's Format enum.", int(p_new_format)));
	if (data.is_empty() || p_new_format == format) {
		return;
	}
	ERR_FAIL_COND_MSG(Image::is_format_compressed(format) || Image::is_format_compressed(p_new_format),
			"Cannot convert to (or from) compressed formats. Use compress() and decompress() instead.");

	Image target(width, height, mipmaps, p_new_format);
	ERR_FAIL_COND(target.data.is_empty());
	const int levels = mipmaps ? get_image_required_mipmaps(width, height, format) : 0;

	LevelConverter fast = nullptr;
	if (format <= FORMAT_RGBA8 && p_new_format <= FORMAT_RGBA8) {
		fast = table_8bit.table[format][p_new_format];
	} else if (format >= FORMAT_RF && format <= FORMAT_RGBAF && p_new_format >= FORMAT_RF && p_new_format <= FORMAT_RGBAF) {
		fast = table_float.table[format - FORMAT_RF][p_new_format - FORMAT_RF];
	} else if (format >= FORMAT_RH && format <= FORMAT_RGBAH && p_new_format >= FORMAT_RH && p_new_format <= FORMAT_RGBAH) {
		fast = table_half.table[format - FORMAT_RH][p_new_format - FORMAT_RH];
	} else if (format <= FORMAT_RGBA8 && p_new_format >= FORMAT_RF && p_new_format <= FORMAT_RGBAF) {
		fast = table_8bit_float.table[format][p_new_format - FORMAT_RF];
	}

	const uint8_t *src = data.ptr();
	uint8_t *dst = target.data.ptrw();
	for (int level = 0; level <= levels; level++) {
		int64_t src_ofs, src_size;
		int w, h;
		get_mipmap_offset_size_and_dimensions(level, src_ofs, src_size, w, h);
		int64_t dst_ofs, dst_size;
		target.get_mipmap_offset_and_size(level, dst_ofs, dst_size);
		const int64_t pixels = int64_t(w) * h;
		if (fast) {
			fast(src + src_ofs, dst + dst_ofs, pixels);
		} else {
			for (int64_t i = 0; i < pixels; i++) {
				target._set_color_at_ofs(dst + dst_ofs, uint32_t(i), _get_color_at_ofs(src + src_ofs, uint32_t(i)));
			}
		}
	}
	format = p_new_format;
	data = target.data;
}

void Image::srgb_to_linear() {
	if (data.is_empty()) {
		return;
	}
	ERR_FAIL_COND(format != FORMAT_RGB8 && format != FORMAT_RGBA8);
	const uint8_t *table = srgb_tables().to_linear;
	uint8_t *p = data.ptrw();
	const int64_t size = data.size();
	if (format == FORMAT_RGB8) {
		for (int64_t i = 0; i < size; i++) {
			p[i] = table[p[i]];
		}
	} else {
		for (int64_t i = 0; i + 3 < size; i += 4) {
			p[i + 0] = table[p[i + 0]];
			p[i + 1] = table[p[i + 1]];
			p[i + 2] = table[p[i + 2]];
		}
	}
}

void Image::linear_to_srgb() {
	if (data.is_empty()) {
		return;
	}
	ERR_FAIL_COND(format != FORMAT_RGB8 && format != FORMAT_RGBA8);
	const uint8_t *table = srgb_tables().to_srgb;
	uint8_t *p = data.ptrw();
	const int64_t size = data.size();
	if (format == FORMAT_RGB8) {
		for (int64_t i = 0; i < size; i++) {
			p[i] = table[p[i]];
		}
	} else {
		for (int64_t i = 0; i + 3 < size; i += 4) {
			p[i + 0] = table[p[i + 0]];
			p[i + 1] = table[p[i + 1]];
			p[i + 2] = table[p[i + 2]];
		}
	}
}

Ref<Image> Image::rgbe_to_srgb() const {
	if (data.is_empty()) {
		return Ref<Image>();
	}
	ERR_FAIL_COND_V(format != FORMAT_RGBE9995, Ref<Image>());
	Ref<Image> target = create_empty(width, height, false, FORMAT_RGB8);
	ERR_FAIL_COND_V(target->is_empty(), Ref<Image>());
	const uint8_t *src = data.ptr();
	uint8_t *dst = target->data.ptrw();
	const auto encode = [](float c) {
		return c < 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
	};
	const int64_t pixels = int64_t(width) * height;
	for (int64_t i = 0; i < pixels; i++) {
		const Color c = _get_color_at_ofs(src, uint32_t(i));
		target->_set_color_at_ofs(dst, uint32_t(i), Color(encode(c.r), encode(c.g), encode(c.b), c.a));
	}
	if (mipmaps) {
		target->generate_mipmaps(false);
	}
	return target;
}

void Image::premultiply_alpha() {
	if (data.is_empty() || format != FORMAT_RGBA8) {
		return;
	}
	uint8_t *p = data.ptrw();
	const int64_t pixels = int64_t(width) * height;
	for (int64_t i = 0; i < pixels; i++) {
		uint8_t *px = p + i * 4;
		const uint32_t a = px[3];
		px[0] = uint8_t((px[0] * a + 255) >> 8);
		px[1] = uint8_t((px[1] * a + 255) >> 8);
		px[2] = uint8_t((px[2] * a + 255) >> 8);
	}
}

void Image::convert_ra_rgba8_to_rg() {
	ERR_FAIL_COND(format != FORMAT_RGBA8);
	ERR_FAIL_COND(data.is_empty());
	uint8_t *p = data.ptrw();
	const int64_t size = data.size();
	for (int64_t i = 0; i + 3 < size; i += 4) {
		p[i + 1] = p[i + 3];
		p[i + 2] = 0;
		p[i + 3] = 255;
	}
}

void Image::normal_map_to_xy() {
	convert(FORMAT_RGBA8);
	if (format != FORMAT_RGBA8 || data.is_empty()) {
		return; // Refused by the conversion (which reported), or nothing to do.
	}
	uint8_t *p = data.ptrw();
	const int64_t size = data.size();
	for (int64_t i = 0; i + 3 < size; i += 4) {
		const uint8_t x = p[i + 0];
		const uint8_t y = p[i + 1];
		p[i + 0] = y;
		p[i + 1] = y;
		p[i + 2] = y;
		p[i + 3] = x;
	}
	convert(FORMAT_LA8);
}

void Image::bump_map_to_normal_map(float p_bump_scale) {
	ERR_FAIL_COND(is_compressed());
	clear_mipmaps();
	convert(FORMAT_RF);
	Vector<uint8_t> result;
	const int64_t pixels = int64_t(width) * height;
	const uint8_t *rp = data.is_empty() ? nullptr : data.ptr();
	ERR_FAIL_NULL(rp);
	ERR_FAIL_COND(result.resize(pixels * 4) != OK);
	uint8_t *w = result.ptrw();
	const auto height_at = [&](int x, int y) {
		float v;
		memcpy(&v, rp + (int64_t(y) * width + x) * 4, 4);
		return v;
	};
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			const float here = height_at(x, y);
			const float right = height_at(x + 1 < width ? x + 1 : 0, y);
			const float below = height_at(x, y + 1 < height ? y + 1 : 0);
			const float nx = (here - right) * p_bump_scale;
			const float ny = (below - here) * p_bump_scale;
			const float length = std::sqrt(nx * nx + ny * ny + 1.0f);
			uint8_t *px = w + (int64_t(y) * width + x) * 4;
			px[0] = uint8_t(double(nx / length) * 127.5 + 127.5);
			px[1] = uint8_t(double(ny / length) * 127.5 + 127.5);
			px[2] = uint8_t(double(1.0f / length) * 127.5 + 127.5);
			px[3] = 255;
		}
	}
	format = FORMAT_RGBA8;
	data = result;
}

void Image::fix_alpha_edges() {
	if (data.is_empty() || format != FORMAT_RGBA8) {
		return;
	}
	const Vector<uint8_t> original = data;
	const uint8_t *src = original.ptr();
	uint8_t *dst = data.ptrw();
	constexpr int alpha_threshold = 20;
	constexpr int radius = 4;
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			const int64_t ofs = (int64_t(y) * width + x) * 4;
			if (src[ofs + 3] >= alpha_threshold) {
				continue;
			}
			int best_distance = INT32_MAX;
			int64_t best = -1;
			for (int ky = std::max(0, y - radius); ky <= std::min(height - 1, y + radius); ky++) {
				for (int kx = std::max(0, x - radius); kx <= std::min(width - 1, x + radius); kx++) {
					const int64_t kofs = (int64_t(ky) * width + kx) * 4;
					if (src[kofs + 3] < alpha_threshold) {
						continue;
					}
					const int distance = (kx - x) * (kx - x) + (ky - y) * (ky - y);
					if (distance < best_distance) {
						best_distance = distance;
						best = kofs;
					}
				}
			}
			if (best >= 0) {
				dst[ofs + 0] = src[best + 0];
				dst[ofs + 1] = src[best + 1];
				dst[ofs + 2] = src[best + 2];
			}
		}
	}
}
