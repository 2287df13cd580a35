// Loading from encoded bytes and saving through the codec slots. The image
// reads and writes no file format itself: the PNG driver and the format
// modules fill the slots at start-up.

#include "core/error/error_macros.h"
#include "core/io/image.h"
#include "core/io/image_internal.h"
#include "core/io/image_loader.h"

Image::ImageMemLoadFunc Image::_png_mem_loader_func = nullptr;
Image::ImageMemLoadFunc Image::_png_mem_unpacker_func = nullptr;
Image::UnpackFunc Image::_png_unpacker_func = nullptr;
Image::PackFunc Image::_png_packer_func = nullptr;
Image::ImageMemLoadFunc Image::_jpg_mem_loader_func = nullptr;
Image::ImageMemLoadFunc Image::_webp_mem_loader_func = nullptr;
Image::ImageMemLoadFunc Image::_tga_mem_loader_func = nullptr;
Image::ImageMemLoadFunc Image::_bmp_mem_loader_func = nullptr;
Image::ImageMemLoadFunc Image::_ktx_mem_loader_func = nullptr;
Image::ImageMemLoadFunc Image::_dds_mem_loader_func = nullptr;
Image::ScalableImageMemLoadFunc Image::_svg_scalable_mem_loader_func = nullptr;

Image::SavePNGFunc Image::_png_saver_func = nullptr;
Image::SavePNGBufferFunc Image::_png_buffer_saver_func = nullptr;
Image::SaveJPGFunc Image::_jpg_saver_func = nullptr;
Image::SaveJPGBufferFunc Image::_jpg_buffer_saver_func = nullptr;
Image::SaveWebPFunc Image::_webp_saver_func = nullptr;
Image::SaveWebPBufferFunc Image::_webp_buffer_saver_func = nullptr;
Image::SaveDDSFunc Image::_dds_saver_func = nullptr;
Image::SaveDDSBufferFunc Image::_dds_buffer_saver_func = nullptr;

// Loading ---------------------------------------------------------------------------

Image::Image(const uint8_t *p_mem_png_jpg, int p_len) {
	// Tried in order; the first decoder that returns an image wins.
	const ImageMemLoadFunc decoders[] = { _png_mem_loader_func, _jpg_mem_loader_func, _webp_mem_loader_func };
	if (p_mem_png_jpg == nullptr || p_len <= 0) {
		return;
	}
	for (ImageMemLoadFunc decoder : decoders) {
		if (decoder == nullptr) {
			continue;
		}
		const Ref<Image> decoded = decoder(p_mem_png_jpg, p_len);
		if (decoded != nullptr) {
			_copy_internals_from(*decoded);
			return;
		}
	}
}

Error Image::_load_from_buffer(const Vector<uint8_t> &p_array, ImageMemLoadFunc p_loader) {
	// Buffers past 2 GiB do not fit the slots' 32-bit size and are refused, not truncated.
	const int64_t buffer_size = p_array.size() > INT32_MAX ? -1 : p_array.size();
	ERR_FAIL_COND_V(buffer_size == 0, ERR_INVALID_PARAMETER);
	ERR_FAIL_COND_V(buffer_size < 0, ERR_INVALID_PARAMETER);
	ERR_FAIL_NULL_V(p_loader, ERR_INVALID_PARAMETER);
	const Ref<Image> image = p_loader(p_array.ptr(), int(buffer_size));
	ERR_FAIL_COND_V(image == nullptr, ERR_PARSE_ERROR);
	_copy_internals_from(*image);
	return OK;
}

Error Image::load_png_from_buffer(const Vector<uint8_t> &p_array) {
	return _load_from_buffer(p_array, _png_mem_loader_func);
}

Error Image::load_jpg_from_buffer(const Vector<uint8_t> &p_array) {
	return _load_from_buffer(p_array, _jpg_mem_loader_func);
}

Error Image::load_webp_from_buffer(const Vector<uint8_t> &p_array) {
	return _load_from_buffer(p_array, _webp_mem_loader_func);
}

#define MODULE_MESSAGE(m_name, m_option)                                                                     \
	"The " m_name " module isn't enabled. Recompile the Ormel editor or export template binary with the `" m_option \
	"=yes` SCons option."

Error Image::load_tga_from_buffer(const Vector<uint8_t> &p_array) {
	ERR_FAIL_NULL_V_MSG(_tga_mem_loader_func, ERR_UNAVAILABLE, MODULE_MESSAGE("TGA", "module_tga_enabled"));
	return _load_from_buffer(p_array, _tga_mem_loader_func);
}

Error Image::load_bmp_from_buffer(const Vector<uint8_t> &p_array) {
	ERR_FAIL_NULL_V_MSG(_bmp_mem_loader_func, ERR_UNAVAILABLE, MODULE_MESSAGE("BMP", "module_bmp_enabled"));
	return _load_from_buffer(p_array, _bmp_mem_loader_func);
}

Error Image::load_ktx_from_buffer(const Vector<uint8_t> &p_array) {
	ERR_FAIL_NULL_V_MSG(_ktx_mem_loader_func, ERR_UNAVAILABLE, MODULE_MESSAGE("KTX", "module_ktx_enabled"));
	return _load_from_buffer(p_array, _ktx_mem_loader_func);
}

Error Image::load_dds_from_buffer(const Vector<uint8_t> &p_array) {
	ERR_FAIL_NULL_V_MSG(_dds_mem_loader_func, ERR_UNAVAILABLE, MODULE_MESSAGE("DDS", "module_dds_enabled"));
	return _load_from_buffer(p_array, _dds_mem_loader_func);
}

Error Image::load_svg_from_buffer(const Vector<uint8_t> &p_array, float p_scale) {
	ERR_FAIL_NULL_V_MSG(_svg_scalable_mem_loader_func, ERR_UNAVAILABLE, MODULE_MESSAGE("SVG", "module_svg_enabled"));
	const int64_t buffer_size = p_array.size() > INT32_MAX ? -1 : p_array.size();
	ERR_FAIL_COND_V(buffer_size == 0, ERR_INVALID_PARAMETER);
	ERR_FAIL_COND_V(buffer_size < 0, ERR_INVALID_PARAMETER);
	const Ref<Image> image = _svg_scalable_mem_loader_func(p_array.ptr(), int(buffer_size), p_scale);
	ERR_FAIL_COND_V(image == nullptr, ERR_PARSE_ERROR);
	_copy_internals_from(*image);
	return OK;
}

Error Image::load_svg_from_string(const String &p_svg_str, float p_scale) {
	return load_svg_from_buffer(p_svg_str.to_utf8_buffer(), p_scale);
}

#undef MODULE_MESSAGE

Ref<Image> Image::load_from_file(const String &p_path) {
	Ref<Image> image = Ref<Image>(memnew(Image));
	const Error err = ImageLoader::load_image(p_path, image);
	if (err != OK) {
		ERR_FAIL_V_MSG(Ref<Image>(), image_message("Failed to load image. Error %d", int(err)));
	}
	return image;
}

// Saving -----------------------------------------------------------------------------
// The savers receive a handle of this image; it shares the pixel buffer, so no copy is made.

Error Image::save_png(const String &p_path) const {
	if (_png_saver_func == nullptr) {
		return ERR_UNAVAILABLE;
	}
	return _png_saver_func(p_path, duplicate());
}

Vector<uint8_t> Image::save_png_to_buffer() const {
	if (_png_buffer_saver_func == nullptr) {
		return Vector<uint8_t>();
	}
	return _png_buffer_saver_func(duplicate());
}

Error Image::save_jpg(const String &p_path, float p_quality) const {
	if (_jpg_saver_func == nullptr) {
		return ERR_UNAVAILABLE;
	}
	return _jpg_saver_func(p_path, duplicate(), p_quality);
}

Vector<uint8_t> Image::save_jpg_to_buffer(float p_quality) const {
	if (_jpg_buffer_saver_func == nullptr) {
		return Vector<uint8_t>();
	}
	return _jpg_buffer_saver_func(duplicate(), p_quality);
}

Error Image::save_exr(const String &p_path, bool p_grayscale) const {
	(void)p_path;
	(void)p_grayscale;
	return ERR_UNAVAILABLE; // No EXR encoder in this runtime.
}

Vector<uint8_t> Image::save_exr_to_buffer(bool p_grayscale) const {
	(void)p_grayscale;
	return Vector<uint8_t>();
}

Error Image::save_webp(const String &p_path, bool p_lossy, float p_quality) const {
	if (_webp_saver_func == nullptr) {
		return ERR_UNAVAILABLE;
	}
	ERR_FAIL_COND_V_MSG(p_lossy && !(0.0f <= p_quality && p_quality <= 1.0f), ERR_INVALID_PARAMETER,
			image_message("The WebP lossy quality was set to %f, which is not valid. WebP lossy quality must be between 0.0 and 1.0 (inclusive).",
					double(p_quality)));
	return _webp_saver_func(p_path, duplicate(), p_lossy, p_quality);
}

Vector<uint8_t> Image::save_webp_to_buffer(bool p_lossy, float p_quality) const {
	if (_webp_buffer_saver_func == nullptr) {
		return Vector<uint8_t>();
	}
	ERR_FAIL_COND_V_MSG(p_lossy && !(0.0f <= p_quality && p_quality <= 1.0f), Vector<uint8_t>(),
			image_message("The WebP lossy quality was set to %f, which is not valid. WebP lossy quality must be between 0.0 and 1.0 (inclusive).",
					double(p_quality)));
	return _webp_buffer_saver_func(duplicate(), p_lossy, p_quality);
}

Error Image::save_dds(const String &p_path) const {
	if (_dds_saver_func == nullptr) {
		return ERR_UNAVAILABLE;
	}
	return _dds_saver_func(p_path, duplicate());
}

Vector<uint8_t> Image::save_dds_to_buffer() const {
	if (_dds_buffer_saver_func == nullptr) {
		return Vector<uint8_t>();
	}
	return _dds_buffer_saver_func(duplicate());
}
