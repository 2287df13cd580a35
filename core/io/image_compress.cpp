// Block compression dispatch through the codec slots, the analyses that feed
// it (used channels, alpha mode, invisibility) and the image comparison metrics.

#include "core/error/error_macros.h"
#include "core/io/image.h"
#include "core/io/image_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

Image::CompressFunc Image::_image_compress_bc_func = nullptr;
Image::CompressFunc Image::_image_compress_etc1_func = nullptr;
Image::CompressFunc Image::_image_compress_etc2_func = nullptr;
Image::CompressFunc Image::_image_compress_bptc_func = nullptr;
Image::CompressFunc Image::_image_compress_astc_func = nullptr;
Image::DecompressFunc Image::_image_decompress_bc_func = nullptr;
Image::DecompressFunc Image::_image_decompress_bptc_func = nullptr;
Image::DecompressFunc Image::_image_decompress_etc1_func = nullptr;
Image::DecompressFunc Image::_image_decompress_etc2_func = nullptr;
Image::DecompressFunc Image::_image_decompress_astc_func = nullptr;

Error Image::compress(CompressMode p_mode, CompressSource p_source, ASTCFormat p_astc_format) {
	ERR_FAIL_INDEX_V_MSG(p_mode, COMPRESS_MAX, ERR_INVALID_PARAMETER, "Invalid compress mode.");
	ERR_FAIL_INDEX_V_MSG(p_source, COMPRESS_SOURCE_MAX, ERR_INVALID_PARAMETER, "Invalid compress source.");
	return compress_from_channels(p_mode, detect_used_channels(p_source), p_astc_format);
}

Error Image::compress_from_channels(CompressMode p_mode, UsedChannels p_channels, ASTCFormat p_astc_format) {
	ERR_FAIL_COND_V(data.is_empty(), ERR_INVALID_DATA);
	switch (p_mode) {
		case COMPRESS_S3TC:
			ERR_FAIL_NULL_V(_image_compress_bc_func, ERR_UNAVAILABLE);
			return _image_compress_bc_func(this, p_channels, p_astc_format);
		case COMPRESS_ETC:
			ERR_FAIL_NULL_V(_image_compress_etc1_func, ERR_UNAVAILABLE);
			return _image_compress_etc1_func(this, p_channels, p_astc_format);
		case COMPRESS_ETC2:
			ERR_FAIL_NULL_V(_image_compress_etc2_func, ERR_UNAVAILABLE);
			return _image_compress_etc2_func(this, p_channels, p_astc_format);
		case COMPRESS_BPTC:
			ERR_FAIL_NULL_V(_image_compress_bptc_func, ERR_UNAVAILABLE);
			return _image_compress_bptc_func(this, p_channels, p_astc_format);
		case COMPRESS_ASTC:
			ERR_FAIL_NULL_V(_image_compress_astc_func, ERR_UNAVAILABLE);
			return _image_compress_astc_func(this, p_channels, p_astc_format);
		case COMPRESS_MAX:
			ERR_FAIL_V(ERR_INVALID_PARAMETER);
	}
	// Not a mode at all: refused rather than reported as done.
	ERR_FAIL_V_MSG(ERR_INVALID_PARAMETER, "Invalid compress mode.");
}

Error Image::decompress() {
	DecompressFunc decoder = nullptr;
	if ((format >= FORMAT_DXT1 && format <= FORMAT_RGTC_RG) || format == FORMAT_DXT5_RA_AS_RG) {
		decoder = _image_decompress_bc_func;
	} else if (format >= FORMAT_BPTC_RGBA && format <= FORMAT_BPTC_RGBFU) {
		decoder = _image_decompress_bptc_func;
	} else if (format == FORMAT_ETC) {
		decoder = _image_decompress_etc1_func;
	} else if (format >= FORMAT_ETC2_R11 && format <= FORMAT_ETC2_RA_AS_RG) {
		decoder = _image_decompress_etc2_func;
	} else if (format >= FORMAT_ASTC_4x4 && format <= FORMAT_ASTC_8x8_HDR) {
		decoder = _image_decompress_astc_func;
	}
	if (decoder == nullptr) {
		return ERR_UNAVAILABLE;
	}
	decoder(this);
	return OK;
}

Image::UsedChannels Image::detect_used_channels(CompressSource p_source) const {
	ERR_FAIL_COND_V(data.is_empty(), USED_CHANNELS_RGBA);
	ERR_FAIL_COND_V(is_compressed(), USED_CHANNELS_RGBA);
	if (p_source == COMPRESS_SOURCE_NORMAL) {
		return USED_CHANNELS_RG;
	}
	if (format == FORMAT_L8) {
		return USED_CHANNELS_L;
	}
	if (format == FORMAT_R8 || format == FORMAT_RF || format == FORMAT_RH) {
		return USED_CHANNELS_R;
	}
	const bool own_alpha = format == FORMAT_RGBA8 || format == FORMAT_RGBA4444 || format == FORMAT_RGBAF ||
			format == FORMAT_RGBAH;
	bool r = false, g = false, b = false, a = false, c = false;
	const uint8_t *src = data.ptr();
	const int64_t pixels = int64_t(width) * height;
	for (int64_t i = 0; i < pixels; i++) {
		const Color col = _get_color_at_ofs(src, uint32_t(i));
		r = r || double(col.r) > 0.001;
		g = g || double(col.g) > 0.001;
		b = b || double(col.b) > 0.001;
		a = a || double(col.a) < 0.999;
		c = c || col.r != col.g || col.g != col.b;
		if (r && g && b && c && (!own_alpha || a)) {
			break;
		}
	}
	UsedChannels used;
	if (!c) {
		used = a ? USED_CHANNELS_LA : USED_CHANNELS_L;
	} else if (a) {
		used = USED_CHANNELS_RGBA;
	} else if (b) {
		used = USED_CHANNELS_RGB;
	} else if (g) {
		used = USED_CHANNELS_RG;
	} else {
		used = USED_CHANNELS_R;
	}
	if (p_source == COMPRESS_SOURCE_SRGB && (used == USED_CHANNELS_R || used == USED_CHANNELS_RG)) {
		used = USED_CHANNELS_RGB;
	}
	return used;
}

Image::AlphaMode Image::detect_alpha() const {
	if (data.is_empty()) {
		return ALPHA_NONE;
	}
	if (format == FORMAT_LA8 || format == FORMAT_RGBA8) {
		const int pixel_size = get_format_pixel_size(format);
		const uint8_t *src = data.ptr();
		const int64_t pixels = int64_t(width) * height;
		bool bit = false;
		for (int64_t i = 0; i < pixels; i++) {
			const uint8_t alpha = src[i * pixel_size + pixel_size - 1];
			if (alpha >= 2 && alpha <= 253) {
				return ALPHA_BLEND;
			}
			if (alpha <= 1) {
				bit = true;
			}
		}
		return bit ? ALPHA_BIT : ALPHA_NONE;
	}
	if (format == FORMAT_DXT3 || format == FORMAT_DXT5) {
		return ALPHA_BLEND;
	}
	return ALPHA_NONE;
}

bool Image::is_invisible() const {
	if (data.is_empty() || width == 0 || height == 0 || uint32_t(format) >= uint32_t(FORMAT_MAX)) {
		return true;
	}
	const uint8_t *src = data.ptr();
	const int64_t pixels = int64_t(width) * height;
	switch (format) {
		case FORMAT_LA8:
			for (int64_t i = 0; i < pixels; i++) {
				if (src[i * 2 + 1] != 0) {
					return false;
				}
			}
			return true;
		case FORMAT_RGBA8:
			for (int64_t i = 0; i < pixels; i++) {
				if (src[i * 4 + 3] != 0) {
					return false;
				}
			}
			return true;
		case FORMAT_RGBA4444:
			for (int64_t i = 0; i < pixels; i++) {
				if ((src[i * 2] & 0x0F) != 0) { // Little-endian: the low byte holds the alpha nibble.
					return false;
				}
			}
			return true;
		case FORMAT_RGBAF:
			for (int64_t i = 0; i < pixels; i++) {
				uint32_t bits;
				memcpy(&bits, src + i * 16 + 12, 4);
				if ((bits & 0x7FFFFFFFu) != 0) {
					return false;
				}
			}
			return true;
		case FORMAT_RGBAH:
			for (int64_t i = 0; i < pixels; i++) {
				const uint16_t half = uint16_t(src[i * 8 + 6] | (src[i * 8 + 7] << 8));
				if ((half & 0x7FFFu) != 0) {
					return false;
				}
			}
			return true;
		default:
			return false;
	}
}

Image::Metrics Image::compute_image_metrics(const Ref<Image> &p_compared_image, bool p_luma_metric) const {
	const Metrics start;
	ERR_FAIL_COND_V(p_compared_image == nullptr, start);

	// Named as the engine's reports name them: this image's copy is "compared_image".
	Ref<Image> compared_image = duplicate(true);
	if (compared_image->is_compressed()) {
		const Error err = compared_image->decompress();
		ERR_FAIL_COND_V(err != OK, start);
	}
	Ref<Image> source_image = p_compared_image->duplicate(true);
	if (source_image->is_compressed()) {
		const Error err = source_image->decompress();
		ERR_FAIL_COND_V(err != OK, start);
	}
	ERR_FAIL_COND_V_MSG((compared_image->get_format() >= Image::FORMAT_RH) &&
					(compared_image->get_format() <= Image::FORMAT_RGBE9995),
			start, "Metrics on HDR images are not supported.");
	ERR_FAIL_COND_V_MSG((source_image->get_format() >= Image::FORMAT_RH) &&
					(source_image->get_format() <= Image::FORMAT_RGBE9995),
			start, "Metrics on HDR images are not supported.");

	Metrics invalid;
	invalid.valid = false;

	const int w = std::min(compared_image->width, source_image->width);
	const int h = std::min(compared_image->height, source_image->height);
	double histogram[256] = {};
	const auto to_byte = [](float p_channel) {
		const double v = std::round(double(p_channel) * 255.0);
		return int(v < 0.0 ? 0.0 : (v > 255.0 ? 255.0 : v));
	};
	const uint8_t *a_data = compared_image->data.ptr();
	const uint8_t *b_data = source_image->data.ptr();
	for (int y = 0; y < h; y++) {
		for (int x = 0; x < w; x++) {
			const Color color_a = compared_image->_get_color_at_ofs(a_data, uint32_t(int64_t(y) * compared_image->width + x));
			const Color color_b = source_image->_get_color_at_ofs(b_data, uint32_t(int64_t(y) * source_image->width + x));
			if (!p_luma_metric) {
				ERR_FAIL_COND_V_MSG(color_a.r > 1.0f, invalid, "Can't compare HDR colors.");
				ERR_FAIL_COND_V_MSG(color_b.r > 1.0f, invalid, "Can't compare HDR colors.");
				ERR_FAIL_COND_V_MSG(color_a.g > 1.0f, invalid, "Can't compare HDR colors.");
				ERR_FAIL_COND_V_MSG(color_b.g > 1.0f, invalid, "Can't compare HDR colors.");
				ERR_FAIL_COND_V_MSG(color_a.b > 1.0f, invalid, "Can't compare HDR colors.");
				ERR_FAIL_COND_V_MSG(color_b.b > 1.0f, invalid, "Can't compare HDR colors.");
				ERR_FAIL_COND_V_MSG(color_a.a > 1.0f, invalid, "Can't compare HDR colors.");
				ERR_FAIL_COND_V_MSG(color_b.a > 1.0f, invalid, "Can't compare HDR colors.");
				for (int c = 0; c < 4; c++) {
					histogram[std::abs(to_byte(color_a[c]) - to_byte(color_b[c]))] += 1.0;
				}
			} else {
				ERR_FAIL_COND_V_MSG(color_a.r > 1.0f, invalid, "Can't compare HDR colors.");
				ERR_FAIL_COND_V_MSG(color_b.r > 1.0f, invalid, "Can't compare HDR colors.");
				const auto luma = [&](const Color &p_c) {
					return int((13938u * uint32_t(to_byte(p_c.r)) + 46869u * uint32_t(to_byte(p_c.g)) +
									   4729u * uint32_t(to_byte(p_c.b)) + 32768u) >>
							16);
				};
				histogram[std::abs(luma(color_a) - luma(color_b))] += 1.0;
			}
		}
	}

	double max = 0.0, sum = 0.0, sum2 = 0.0;
	for (int i = 0; i < 256; i++) {
		const double n = histogram[i];
		if (n > 0.0) {
			max = i;
			sum += n * i;
			sum2 += n * i * i;
		}
	}
	const double total = double(w) * h * 4;
	Metrics result;
	result.max = float(max);
	const double mean = total > 0 ? std::clamp(sum / total, 0.0, 255.0) : 0.0;
	const double mean_squared = total > 0 ? std::clamp(sum2 / total, 0.0, 65025.0) : 0.0;
	const double rms = std::sqrt(mean_squared);
	result.mean = float(mean);
	result.mean_squared = float(mean_squared);
	result.root_mean_squared = float(rms);
	result.peak_snr = rms == 0.0 ? 1e10f : float(std::clamp(20.0 * std::log10(255.0 / rms), 0.0, 500.0));
	return result;
}
