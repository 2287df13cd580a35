// Mipmap generation and halving: the 2 × 2 box reduction per component type,
// with optional renormalisation of normal maps.

#include "core/error/error_macros.h"
#include "core/io/image.h"
#include "core/io/image_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace ImagePixel;

namespace {

struct Avg8 {
	typedef uint8_t T;
	static _FORCE_INLINE_ T average(T a, T b, T c, T d) { return T((uint32_t(a) + b + c + d + 2) >> 2); }
	static void renormalize(T *p) {
		float n[3];
		for (int i = 0; i < 3; i++) {
			n[i] = float(double(p[i]) / 255.0) * 2.0f - 1.0f;
		}
		const float len2 = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
		if (len2 == 0.0f) {
			p[0] = p[1] = p[2] = 127;
			return;
		}
		const float len = std::sqrt(len2);
		for (int i = 0; i < 3; i++) {
			const float v = ((n[i] / len) + 1.0f) * 0.5f * 255.0f;
			const int iv = int(v);
			p[i] = uint8_t(iv < 0 ? 0 : (iv > 255 ? 255 : iv));
		}
	}
};

struct AvgF {
	typedef float T;
	static _FORCE_INLINE_ T average(T a, T b, T c, T d) { return (((a + b) + c) + d) * 0.25f; }
	static void renormalize(T *p) {
		const float len2 = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
		if (len2 == 0.0f) {
			p[0] = p[1] = p[2] = 0.0f;
			return;
		}
		const float len = std::sqrt(len2);
		p[0] /= len;
		p[1] /= len;
		p[2] /= len;
	}
};

struct AvgH {
	typedef uint16_t T;
	static _FORCE_INLINE_ T average(T a, T b, T c, T d) {
		return float_to_half((((half_to_float(a) + half_to_float(b)) + half_to_float(c)) + half_to_float(d)) * 0.25f);
	}
	static void renormalize(T *p) {
		float f[3] = { half_to_float(p[0]), half_to_float(p[1]), half_to_float(p[2]) };
		AvgF::renormalize(f);
		p[0] = float_to_half(f[0]);
		p[1] = float_to_half(f[1]);
		p[2] = float_to_half(f[2]);
	}
};

struct AvgRGBE {
	typedef uint32_t T;
	static _FORCE_INLINE_ T average(T a, T b, T c, T d) {
		const Color ca = Color::from_rgbe9995(a);
		const Color cb = Color::from_rgbe9995(b);
		const Color cc = Color::from_rgbe9995(c);
		const Color cd = Color::from_rgbe9995(d);
		return pack_rgbe9995((((ca.r + cb.r) + cc.r) + cd.r) * 0.25f, (((ca.g + cb.g) + cc.g) + cd.g) * 0.25f,
				(((ca.b + cb.b) + cc.b) + cd.b) * 0.25f);
	}
	static void renormalize(T *) {}
};

// Reduces a p_src_width × p_src_height level into the next one. With an edge
// of 1 the single row or column is used twice; an odd edge drops its last one.
template <typename A, int C, bool RENORMALIZE>
void reduce_level(const uint8_t *p_src, uint8_t *p_dst, int p_src_width, int p_src_height) {
	typedef typename A::T T;
	const T *src = reinterpret_cast<const T *>(p_src);
	T *dst = reinterpret_cast<T *>(p_dst);
	const int dst_width = std::max(1, p_src_width >> 1);
	const int dst_height = std::max(1, p_src_height >> 1);
	const size_t right = p_src_width == 1 ? 0 : C;
	const size_t down = p_src_height == 1 ? 0 : size_t(p_src_width) * C;
	for (int y = 0; y < dst_height; y++) {
		const T *row = src + size_t(y) * 2 * p_src_width * C;
		T *out = dst + size_t(y) * dst_width * C;
		for (int x = 0; x < dst_width; x++) {
			const T *tl = row + size_t(x) * 2 * C;
			for (int c = 0; c < C; c++) {
				out[c] = A::average(tl[c], tl[right + c], tl[down + c], tl[down + right + c]);
			}
			if constexpr (RENORMALIZE) {
				A::renormalize(out);
			}
			out += C;
		}
	}
}

typedef void (*Reducer)(const uint8_t *, uint8_t *, int, int);

template <typename A>
Reducer reducer_for(int p_components, bool p_renormalize) {
	switch (p_components) {
		case 1: return &reduce_level<A, 1, false>;
		case 2: return &reduce_level<A, 2, false>;
		case 3: return p_renormalize ? &reduce_level<A, 3, true> : &reduce_level<A, 3, false>;
		default: return p_renormalize ? &reduce_level<A, 4, true> : &reduce_level<A, 4, false>;
	}
}

// The reduction of a format, or null when it has none.
Reducer select_reducer(Image::Format p_format, bool p_renormalize) {
	const int pixel_size = Image::get_format_pixel_size(p_format);
	if (p_format <= Image::FORMAT_RGBA8) {
		return reducer_for<Avg8>(pixel_size, p_renormalize);
	}
	if (p_format >= Image::FORMAT_RF && p_format <= Image::FORMAT_RGBAF) {
		return reducer_for<AvgF>(pixel_size / 4, p_renormalize);
	}
	if (p_format >= Image::FORMAT_RH && p_format <= Image::FORMAT_RGBAH) {
		return reducer_for<AvgH>(pixel_size / 2, p_renormalize);
	}
	if (p_format == Image::FORMAT_RGBE9995) {
		return &reduce_level<AvgRGBE, 1, false>;
	}
	return nullptr;
}

} // namespace

Error Image::generate_mipmaps(bool p_renormalize) {
	ERR_FAIL_COND_V_MSG(is_compressed(), ERR_UNAVAILABLE, "Cannot generate mipmaps from compressed image formats.");
	ERR_FAIL_COND_V_MSG(format == FORMAT_RGBA4444, ERR_UNAVAILABLE, "Cannot generate mipmaps from RGBA4444 format.");
	ERR_FAIL_COND_V_MSG(width == 0 || height == 0, ERR_UNCONFIGURED,
			"Cannot generate mipmaps with width or height equal to 0.");

	int levels = 0;
	const int64_t size = compute_data_size(width, height, format, levels, -1);
	const Error err = data.resize(size);
	ERR_FAIL_COND_V(err != OK, err);
	uint8_t *w = data.ptrw();

	const Reducer reducer = select_reducer(format, p_renormalize);
	mipmaps = true;
	for (int i = 1; i <= levels; i++) {
		int64_t src_ofs, src_size, dst_ofs, dst_size;
		int sw, sh, dw, dh;
		get_mipmap_offset_size_and_dimensions(i - 1, src_ofs, src_size, sw, sh);
		get_mipmap_offset_size_and_dimensions(i, dst_ofs, dst_size, dw, dh);
		if (reducer) {
			reducer(w + src_ofs, w + dst_ofs, sw, sh);
		} else {
			// RGB565: no averaging rule of its own; each level takes the nearest
			// pixel of the level above instead of keeping unset bytes.
			const int pixel_size = get_format_pixel_size(format);
			for (int y = 0; y < dh; y++) {
				for (int x = 0; x < dw; x++) {
					memcpy(w + dst_ofs + (int64_t(y) * dw + x) * pixel_size,
							w + src_ofs + (int64_t(std::min(y * 2, sh - 1)) * sw + std::min(x * 2, sw - 1)) * pixel_size,
							pixel_size);
				}
			}
		}
	}
	return OK;
}

void Image::shrink_x2() {
	ERR_FAIL_COND(data.is_empty());
	if (mipmaps) {
		const int64_t ofs = get_mipmap_offset(1);
		ERR_FAIL_COND(ofs < 0);
		Vector<uint8_t> new_data = data.slice(ofs);
		ERR_FAIL_COND(new_data.is_empty());
		data = new_data;
	} else {
		ERR_FAIL_COND(is_compressed());
		const int pixel_size = get_format_pixel_size(format);
		Vector<uint8_t> new_data;
		const int64_t count = int64_t(width / 2) * (height / 2) * pixel_size;
		if (count > 0) {
			new_data.resize(count);
		}
		ERR_FAIL_COND(data.is_empty() || new_data.is_empty());
		const Reducer reducer = select_reducer(format, false);
		if (reducer) {
			// Both edges are at least 2 here, so this is the 2 × 2 average; an odd last row or column is dropped.
			reducer(data.ptr(), new_data.ptrw(), width, height);
		} else {
			// RGBA4444 and RGB565: per-channel average through the colour encoding.
			Image half(width / 2, height / 2, false, format);
			for (int y = 0; y < height / 2; y++) {
				for (int x = 0; x < width / 2; x++) {
					const Color a = get_pixel(x * 2, y * 2);
					const Color b = get_pixel(x * 2 + 1, y * 2);
					const Color c = get_pixel(x * 2, y * 2 + 1);
					const Color d = get_pixel(x * 2 + 1, y * 2 + 1);
					half.set_pixel(x, y, (((a + b) + c) + d) * 0.25f);
				}
			}
			new_data = half.data;
		}
		data = new_data;
	}
	width = std::max(width / 2, 1);
	height = std::max(height / 2, 1);
}
