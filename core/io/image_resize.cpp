// Resizing: the nearest, bilinear, trilinear, cubic and Lanczos kernels over
// 8-bit, float and half-float components. The arithmetic of each kernel is
// fixed (results are compared byte for byte), so it is written out step by
// step rather than simplified.

#include "core/error/error_macros.h"
#include "core/io/image.h"
#include "core/io/image_internal.h"
#include "core/os/memory.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>
#include <cstring>

using namespace ImagePixel;

namespace {

// Component access: 8-bit integers, floats, and halves widened to floats.
struct Comp8 {
	typedef uint8_t Stored;
};
struct CompF {
	typedef float Stored;
};
struct CompH {
	typedef uint16_t Stored;
};

template <typename K>
_FORCE_INLINE_ float load_float(const typename K::Stored *p_ptr) {
	if constexpr (std::is_same_v<K, CompH>) {
		return half_to_float(*p_ptr);
	} else {
		return float(*p_ptr);
	}
}

_FORCE_INLINE_ uint8_t round_clamp_byte(float p_value) {
	// Ties to even (the default rounding mode), then limited to the byte range.
	const float r = std::nearbyint(p_value);
	return uint8_t(r < 0.0f ? 0.0f : (r > 255.0f ? 255.0f : r));
}

template <typename K>
_FORCE_INLINE_ void store_float(typename K::Stored *p_ptr, float p_value) {
	if constexpr (std::is_same_v<K, CompH>) {
		*p_ptr = float_to_half(p_value);
	} else if constexpr (std::is_same_v<K, Comp8>) {
		*p_ptr = round_clamp_byte(p_value);
	} else {
		*p_ptr = p_value;
	}
}

// Nearest ---------------------------------------------------------------------------

template <typename K, int C>
void resample_nearest(const uint8_t *p_src, uint8_t *p_dst, uint32_t p_src_width, uint32_t p_src_height,
		uint32_t p_dst_width, uint32_t p_dst_height) {
	typedef typename K::Stored T;
	const T *src = reinterpret_cast<const T *>(p_src);
	T *dst = reinterpret_cast<T *>(p_dst);
	for (uint32_t y = 0; y < p_dst_height; y++) {
		const uint32_t sy = uint32_t(((y + 0.5) * p_src_height) / p_dst_height);
		for (uint32_t x = 0; x < p_dst_width; x++) {
			const uint32_t sx = uint32_t(((x + 0.5) * p_src_width) / p_dst_width);
			const T *s = src + (size_t(sy) * p_src_width + sx) * C;
			T *d = dst + (size_t(y) * p_dst_width + x) * C;
			for (int c = 0; c < C; c++) {
				d[c] = s[c];
			}
		}
	}
}

// Bilinear (8 fraction bits) ------------------------------------------------------------

struct BilinearTap {
	uint32_t lo;
	uint32_t hi;
	int32_t frac;
};

_FORCE_INLINE_ BilinearTap bilinear_tap(uint32_t p_dst, uint32_t p_src_size, uint32_t p_dst_size) {
	const uint32_t p = uint32_t(((p_dst + 0.5) * p_src_size * 256) / p_dst_size);
	BilinearTap tap;
	tap.lo = p >= 128 ? (p - 128) >> 8 : 0;
	tap.hi = std::min((p + 128) >> 8, p_src_size - 1);
	const int32_t f = int32_t(p % 256);
	tap.frac = f >= 128 ? f - 128 : f + 128;
	return tap;
}

template <typename K, int C>
void resample_bilinear(const uint8_t *p_src, uint8_t *p_dst, uint32_t p_src_width, uint32_t p_src_height,
		uint32_t p_dst_width, uint32_t p_dst_height) {
	typedef typename K::Stored T;
	const T *src = reinterpret_cast<const T *>(p_src);
	T *dst = reinterpret_cast<T *>(p_dst);
	for (uint32_t y = 0; y < p_dst_height; y++) {
		const BilinearTap ty = bilinear_tap(y, p_src_height, p_dst_height);
		const T *row_top = src + size_t(ty.lo) * p_src_width * C;
		const T *row_bottom = src + size_t(ty.hi) * p_src_width * C;
		for (uint32_t x = 0; x < p_dst_width; x++) {
			const BilinearTap tx = bilinear_tap(x, p_src_width, p_dst_width);
			T *d = dst + (size_t(y) * p_dst_width + x) * C;
			for (int c = 0; c < C; c++) {
				const T *p00 = row_top + size_t(tx.lo) * C + c;
				const T *p10 = row_top + size_t(tx.hi) * C + c;
				const T *p01 = row_bottom + size_t(tx.lo) * C + c;
				const T *p11 = row_bottom + size_t(tx.hi) * C + c;
				if constexpr (std::is_same_v<K, Comp8>) {
					const int32_t q00 = int32_t(*p00) << 8;
					const int32_t q10 = int32_t(*p10) << 8;
					const int32_t q01 = int32_t(*p01) << 8;
					const int32_t q11 = int32_t(*p11) << 8;
					const int32_t up = q00 + (((q10 - q00) * tx.frac) >> 8);
					const int32_t down = q01 + (((q11 - q01) * tx.frac) >> 8);
					const int32_t v = up + (((down - up) * ty.frac) >> 8);
					d[c] = uint8_t(v >> 8);
				} else {
					const float gx = tx.frac * 0.00390625f;
					const float gy = ty.frac * 0.00390625f;
					const float f00 = load_float<K>(p00);
					const float f10 = load_float<K>(p10);
					const float f01 = load_float<K>(p01);
					const float f11 = load_float<K>(p11);
					const float up = f00 + (f10 - f00) * gx;
					const float down = f01 + (f11 - f01) * gx;
					store_float<K>(d + c, up + (down - up) * gy);
				}
			}
		}
	}
}

// Cubic (Keys, a = −0.5) ------------------------------------------------------------------

double cubic_weight(double p_t) {
	const double s = std::fabs(p_t);
	if (s <= 1.0) {
		return (1.5 * s - 2.5) * s * s + 1.0;
	}
	if (s < 2.0) {
		return ((-0.5 * s + 2.5) * s - 4.0) * s + 2.0;
	}
	return 0.0;
}

template <typename K, int C>
void resample_cubic(const uint8_t *p_src, uint8_t *p_dst, uint32_t p_src_width, uint32_t p_src_height,
		uint32_t p_dst_width, uint32_t p_dst_height) {
	typedef typename K::Stored T;
	const T *src = reinterpret_cast<const T *>(p_src);
	T *dst = reinterpret_cast<T *>(p_dst);
	const double xf = double(p_src_width) / double(p_dst_width);
	const double yf = double(p_src_height) / double(p_dst_height);
	const int64_t max_x = int64_t(p_src_width) - 1;
	const int64_t max_y = int64_t(p_src_height) - 1;
	// Column taps depend only on x: source columns and cubic_weight(m − dx), once per column.
	std::vector<int64_t> columns(size_t(p_dst_width) * 4);
	std::vector<double> column_weights(size_t(p_dst_width) * 4);
	for (uint32_t x = 0; x < p_dst_width; x++) {
		const double ox = (x + 0.5) * xf - 0.5;
		const int64_t ox1 = int64_t(ox); // toward zero: −0.5 … 0 gives 0
		const double dx = ox - double(ox1);
		for (int m = -1; m <= 2; m++) {
			columns[x * 4 + (m + 1)] = std::clamp(ox1 + m, int64_t(0), max_x) * C;
			column_weights[x * 4 + (m + 1)] = cubic_weight(m - dx);
		}
	}
	for (uint32_t y = 0; y < p_dst_height; y++) {
		const double oy = (y + 0.5) * yf - 0.5;
		const int64_t oy1 = int64_t(oy);
		const double dy = oy - double(oy1);
		double row_weights[4];
		const T *rows[4];
		for (int n = -1; n <= 2; n++) {
			row_weights[n + 1] = cubic_weight(dy - n);
			rows[n + 1] = src + std::clamp(oy1 + n, int64_t(0), max_y) * int64_t(p_src_width) * C;
		}
		for (uint32_t x = 0; x < p_dst_width; x++) {
			const int64_t *cols = &columns[x * 4];
			const double *cw = &column_weights[x * 4];
			double sum[C] = {};
			for (int n = 0; n < 4; n++) {
				const double ky = row_weights[n];
				const T *row = rows[n];
				for (int m = 0; m < 4; m++) {
					const double k = ky * cw[m];
					const T *s = row + cols[m];
					for (int c = 0; c < C; c++) {
						sum[c] += double(load_float<K>(s + c)) * k;
					}
				}
			}
			T *d = dst + (size_t(y) * p_dst_width + x) * C;
			for (int c = 0; c < C; c++) {
				store_float<K>(d + c, float(sum[c]));
			}
		}
	}
}

// Lanczos (a = 3), separable -------------------------------------------------------------------

float lanczos_weight(float p_t) {
	if (std::fabs(p_t) >= 3.0f) {
		return 0.0f;
	}
	constexpr float pi = 3.1415927f;
	const float x1 = p_t * pi;
	const float s1 = x1 == 0.0f ? 1.0f : std::sin(x1) / x1;
	const float x2 = (p_t / 3.0f) * pi;
	const float s2 = x2 == 0.0f ? 1.0f : std::sin(x2) / x2;
	return s1 * s2;
}

struct LanczosAxis {
	float factor;
	int32_t radius;
	float stretch;
};

LanczosAxis lanczos_axis(uint32_t p_src_size, uint32_t p_dst_size) {
	LanczosAxis axis;
	axis.factor = float(p_src_size) / float(p_dst_size);
	if (axis.factor > 1.0f) {
		axis.radius = int32_t(3.0f * axis.factor);
		axis.stretch = axis.factor;
	} else {
		axis.radius = 3;
		axis.stretch = 1.0f;
	}
	return axis;
}

// Taps of one destination position: [r_start, r_end] and their weights.
_FORCE_INLINE_ void lanczos_taps(const LanczosAxis &p_axis, uint32_t p_dst, uint32_t p_src_size, float *r_weights,
		int32_t &r_start, int32_t &r_end) {
	const float centre = (p_dst + 0.5f) * p_axis.factor;
	r_start = std::max(int32_t(centre) - p_axis.radius + 1, int32_t(0));
	r_end = std::min(int32_t(centre) + p_axis.radius, int32_t(p_src_size) - 1);
	for (int32_t i = r_start; i <= r_end; i++) {
		r_weights[i - r_start] = lanczos_weight((i + 0.5f - centre) / p_axis.stretch);
	}
}

// Window and weights of every destination position of one axis.
struct LanczosTable {
	std::vector<int32_t> start;
	std::vector<int32_t> count;
	std::vector<float> weights; // `stride` per position
	std::vector<float> totals;
	int32_t stride = 0;
};

LanczosTable lanczos_table(uint32_t p_src_size, uint32_t p_dst_size) {
	const LanczosAxis axis = lanczos_axis(p_src_size, p_dst_size);
	LanczosTable table;
	table.stride = 2 * axis.radius + 2;
	table.start.resize(p_dst_size);
	table.count.resize(p_dst_size);
	table.weights.assign(size_t(p_dst_size) * table.stride, 0.0f);
	table.totals.resize(p_dst_size);
	for (uint32_t i = 0; i < p_dst_size; i++) {
		int32_t start, end;
		float *w = &table.weights[size_t(i) * table.stride];
		lanczos_taps(axis, i, p_src_size, w, start, end);
		table.start[i] = start;
		table.count[i] = end - start + 1;
		float total = 0.0f;
		for (int32_t k = 0; k < table.count[i]; k++) {
			total += w[k];
		}
		table.totals[i] = total;
	}
	return table;
}

template <typename K, int C>
void resample_lanczos(const uint8_t *p_src, uint8_t *p_dst, uint32_t p_src_width, uint32_t p_src_height,
		uint32_t p_dst_width, uint32_t p_dst_height) {
	typedef typename K::Stored T;
	const T *src = reinterpret_cast<const T *>(p_src);
	T *dst = reinterpret_cast<T *>(p_dst);

	const LanczosTable tx = lanczos_table(p_src_width, p_dst_width);
	const LanczosTable ty = lanczos_table(p_src_height, p_dst_height);
	float *scratch = (float *)Memory::alloc_static(sizeof(float) * size_t(p_src_height) * p_dst_width * C);
	ERR_FAIL_NULL(scratch);
	// One source row widened to floats, and one destination row of running sums.
	std::vector<float> row(size_t(std::max(p_src_width, p_dst_width)) * C);

	// Horizontal pass: each source row into the scratch buffer.
	for (uint32_t r = 0; r < p_src_height; r++) {
		const T *s = src + size_t(r) * p_src_width * C;
		for (size_t i = 0; i < size_t(p_src_width) * C; i++) {
			row[i] = load_float<K>(s + i);
		}
		float *out = scratch + size_t(r) * p_dst_width * C;
		for (uint32_t x = 0; x < p_dst_width; x++) {
			const float *w = &tx.weights[size_t(x) * tx.stride];
			const float *in = &row[size_t(tx.start[x]) * C];
			float sum[C] = {};
			for (int32_t k = 0; k < tx.count[x]; k++) {
				for (int c = 0; c < C; c++) {
					sum[c] += w[k] * in[size_t(k) * C + c];
				}
			}
			for (int c = 0; c < C; c++) {
				out[size_t(x) * C + c] = sum[c] / tx.totals[x];
			}
		}
	}

	// Vertical pass: whole scratch rows are accumulated in tap order, so every
	// output still sums its taps in the same order.
	const size_t row_size = size_t(p_dst_width) * C;
	for (uint32_t y = 0; y < p_dst_height; y++) {
		const float *w = &ty.weights[size_t(y) * ty.stride];
		std::fill(row.begin(), row.begin() + row_size, 0.0f);
		for (int32_t k = 0; k < ty.count[y]; k++) {
			const float *s = scratch + size_t(ty.start[y] + k) * row_size;
			const float wk = w[k];
			for (size_t i = 0; i < row_size; i++) {
				row[i] += wk * s[i];
			}
		}
		T *d = dst + size_t(y) * row_size;
		const float total = ty.totals[y];
		for (size_t i = 0; i < row_size; i++) {
			store_float<K>(d + i, row[i] / total);
		}
	}
	Memory::free_static(scratch);
}

// Level blend of the trilinear mode -------------------------------------------------------------

template <typename K>
void blend_levels(const uint8_t *p_first, uint8_t *p_second, float p_weight, int64_t p_components) {
	typedef typename K::Stored T;
	const T *first = reinterpret_cast<const T *>(p_first);
	T *second = reinterpret_cast<T *>(p_second);
	const uint32_t a = std::min(uint32_t(uint16_t(p_weight * 256.0f)), 256u);
	for (int64_t i = 0; i < p_components; i++) {
		if constexpr (std::is_same_v<K, Comp8>) {
			second[i] = uint8_t((second[i] * (256 - a) + first[i] * a) >> 8);
		} else {
			const float s = load_float<K>(second + i);
			const float f = load_float<K>(first + i);
			const float v = (s * float(256 - a) + f * float(a)) / 256.0f;
			if constexpr (std::is_same_v<K, CompH>) {
				second[i] = float_to_half(v);
			} else {
				second[i] = v;
			}
		}
	}
}

// Dispatch ------------------------------------------------------------------------------------

typedef void (*Kernel)(const uint8_t *, uint8_t *, uint32_t, uint32_t, uint32_t, uint32_t);

enum KernelKind {
	KERNEL_NEAREST,
	KERNEL_BILINEAR,
	KERNEL_CUBIC,
	KERNEL_LANCZOS,
};

template <typename K, int C>
constexpr Kernel kernel_for(KernelKind p_kind) {
	switch (p_kind) {
		case KERNEL_NEAREST: return &resample_nearest<K, C>;
		case KERNEL_BILINEAR: return &resample_bilinear<K, C>;
		case KERNEL_CUBIC: return &resample_cubic<K, C>;
		default: return &resample_lanczos<K, C>;
	}
}

template <typename K>
Kernel kernel_for_count(KernelKind p_kind, int p_components) {
	switch (p_components) {
		case 1: return kernel_for<K, 1>(p_kind);
		case 2: return kernel_for<K, 2>(p_kind);
		case 3: return kernel_for<K, 3>(p_kind);
		default: return kernel_for<K, 4>(p_kind);
	}
}

// Component family of a format: 0 for 8-bit, 1 for float, 2 for half, −1 for none.
int component_family(Image::Format p_format) {
	if (p_format <= Image::FORMAT_RGBA8) {
		return 0;
	}
	if (p_format >= Image::FORMAT_RF && p_format <= Image::FORMAT_RGBAF) {
		return 1;
	}
	if (p_format >= Image::FORMAT_RH && p_format <= Image::FORMAT_RGBAH) {
		return 2;
	}
	return -1;
}

Kernel select_kernel(Image::Format p_format, KernelKind p_kind) {
	const int pixel_size = Image::get_format_pixel_size(p_format);
	switch (component_family(p_format)) {
		case 0: return kernel_for_count<Comp8>(p_kind, pixel_size);
		case 1: return kernel_for_count<CompF>(p_kind, pixel_size / 4);
		case 2: return kernel_for_count<CompH>(p_kind, pixel_size / 2);
		default: return nullptr;
	}
}

// The packed formats have no kernel of their own; they are resampled through
// the nearest wider format and converted back.
Image::Format resample_stand_in(Image::Format p_format) {
	switch (p_format) {
		case Image::FORMAT_RGBA4444: return Image::FORMAT_RGBA8;
		case Image::FORMAT_RGB565: return Image::FORMAT_RGB8;
		case Image::FORMAT_RGBE9995: return Image::FORMAT_RGBF;
		default: return p_format;
	}
}

} // namespace

void Image::resize(int p_width, int p_height, Interpolation p_interpolation) {
	ERR_FAIL_COND_MSG(data.is_empty(), "Cannot resize image before creating it, use set_data() first.");
	ERR_FAIL_COND_MSG(is_compressed(), "Cannot resize in compressed image formats.");
	ERR_FAIL_COND_MSG(p_width <= 0, "Image width must be greater than 0.");
	ERR_FAIL_COND_MSG(p_height <= 0, "Image height must be greater than 0.");
	ERR_FAIL_COND_MSG(p_width > MAX_WIDTH, image_message("Image width cannot be greater than %d pixels.", MAX_WIDTH));
	ERR_FAIL_COND_MSG(p_height > MAX_HEIGHT, image_message("Image height cannot be greater than %d pixels.", MAX_HEIGHT));
	ERR_FAIL_COND_MSG(int64_t(p_width) * int64_t(p_height) > MAX_PIXELS,
			image_message("Too many pixels for image, maximum is %d pixels.", int(MAX_PIXELS)));
	// An unknown mode would otherwise leave a zeroed image of the new size.
	ERR_FAIL_INDEX_MSG(int(p_interpolation), int(INTERPOLATE_LANCZOS) + 1, "Invalid interpolation mode.");

	if (p_width == width && p_height == height) {
		return;
	}

	const Format stand_in = resample_stand_in(format);
	if (stand_in != format) {
		// Resample the packed formats through a wider copy instead of producing zero pixels.
		const Format original = format;
		Image wide;
		wide._copy_internals_from(*this);
		wide.convert(stand_in);
		wide.resize(p_width, p_height, p_interpolation);
		wide.clear_mipmaps();
		wide.convert(original);
		if (mipmaps) {
			wide.generate_mipmaps();
		}
		_copy_internals_from(wide);
		return;
	}

	const bool had_mipmaps = mipmaps;
	Image dst(p_width, p_height, false, format);
	ERR_FAIL_COND(dst.data.is_empty());
	const uint8_t *src = data.ptr();

	KernelKind kind = KERNEL_BILINEAR;
	switch (p_interpolation) {
		case INTERPOLATE_NEAREST: kind = KERNEL_NEAREST; break;
		case INTERPOLATE_CUBIC: kind = KERNEL_CUBIC; break;
		case INTERPOLATE_LANCZOS: kind = KERNEL_LANCZOS; break;
		default: kind = KERNEL_BILINEAR; break;
	}

	if (p_interpolation != INTERPOLATE_TRILINEAR) {
		select_kernel(format, kind)(src, dst.data.ptrw(), width, height, p_width, p_height);
	} else {
		const Kernel bilinear = select_kernel(format, KERNEL_BILINEAR);
		const float scale = (float(p_width) / float(width) + float(p_height) / float(height)) * 0.5f;
		if (scale >= 1.0f) {
			bilinear(src, dst.data.ptrw(), width, height, p_width, p_height);
		} else {
			const float level = std::log(1.0f / scale) / 0.6931472f;
			const int count = get_mipmap_count();
			const int first = std::clamp(int(std::floor(level)), 0, count);
			const int second = std::clamp(int(std::ceil(level)), 0, count);
			const float weight = 1.0f - (level - float(first));

			int64_t ofs, size;
			int lw, lh;
			get_mipmap_offset_size_and_dimensions(first, ofs, size, lw, lh);
			bilinear(src + ofs, dst.data.ptrw(), lw, lh, p_width, p_height);
			if (second != first) {
				Image dst2(p_width, p_height, false, format);
				ERR_FAIL_COND(dst2.data.is_empty());
				get_mipmap_offset_size_and_dimensions(second, ofs, size, lw, lh);
				bilinear(src + ofs, dst2.data.ptrw(), lw, lh, p_width, p_height);
				const int64_t components = dst2.data.size() /
						(component_family(format) == 0 ? 1 : (component_family(format) == 1 ? 4 : 2));
				switch (component_family(format)) {
					case 0: blend_levels<Comp8>(dst.data.ptr(), dst2.data.ptrw(), weight, components); break;
					case 1: blend_levels<CompF>(dst.data.ptr(), dst2.data.ptrw(), weight, components); break;
					default: blend_levels<CompH>(dst.data.ptr(), dst2.data.ptrw(), weight, components); break;
				}
				dst._copy_internals_from(dst2);
			}
		}
	}

	if (had_mipmaps) {
		dst.generate_mipmaps();
	}
	_copy_internals_from(dst);
}

void Image::resize_to_po2(bool p_square, Interpolation p_interpolation) {
	ERR_FAIL_COND_MSG(is_compressed(), "Cannot resize in compressed image formats.");
	int w = int(next_power_of_2(uint32_t(width)));
	int h = int(next_power_of_2(uint32_t(height)));
	if (p_square) {
		w = h = std::max(w, h);
	}
	if (w == width && h == height) {
		return;
	}
	resize(w, h, p_interpolation);
}
