#include "drivers/png/png_driver_common.h"

#include "core/error/error_macros.h"
#include "core/io/image_internal.h"
#include "drivers/png/png_deinterlace.h"

#include <png.h>

#include <cstring>

namespace PNGDriverCommon {

namespace {

// libpng's own message is passed on as a warning; the caller reports the failure.
void check_error(const png_image &p_image) {
	if (PNG_IMAGE_FAILED(p_image)) {
		WARN_PRINT(String::utf8(p_image.message));
	}
}

} // namespace

Error png_to_image(const uint8_t *p_source, size_t p_size, bool p_force_linear, const Ref<Image> &p_image) {
	ERR_FAIL_COND_V(p_image == nullptr, ERR_INVALID_PARAMETER);
	if (is_interlaced_16bit(p_source, p_size)) {
		// libpng's simplified reader misplaces interlaced rows when it reduces 16-bit samples.
		Vector<uint8_t> flat;
		const Error err = deinterlace_png(p_source, p_size, flat);
		if (err != OK) {
			ERR_FAIL_V_MSG(err, "Corrupt interlaced 16-bit PNG.");
		}
		return png_to_image(flat.ptr(), size_t(flat.size()), p_force_linear, p_image);
	}
	if (p_source != nullptr && p_size >= 8 && !png_chunk_lengths_fit(p_source, p_size, false)) {
		ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, "PNG chunk longer than the data that follows it.");
	}
	png_image record;
	memset(&record, 0, sizeof(record));
	record.version = PNG_IMAGE_VERSION;

	bool success = png_image_begin_read_from_memory(&record, p_source, p_size);
	check_error(record);
	ERR_FAIL_COND_V(!success, ERR_FILE_CORRUPT);

	// Ask for 8-bit channels in grey, grey-alpha, RGB or RGBA order.
	record.format &= ~(PNG_FORMAT_FLAG_LINEAR | PNG_FORMAT_FLAG_COLORMAP | PNG_FORMAT_FLAG_BGR | PNG_FORMAT_FLAG_AFIRST);
	Image::Format format;
	switch (record.format) {
		case PNG_FORMAT_GRAY: format = Image::FORMAT_L8; break;
		case PNG_FORMAT_GA: format = Image::FORMAT_LA8; break;
		case PNG_FORMAT_RGB: format = Image::FORMAT_RGB8; break;
		case PNG_FORMAT_RGBA: format = Image::FORMAT_RGBA8; break;
		default:
			png_image_free(&record);
			ERR_FAIL_V_MSG(ERR_UNAVAILABLE, "Unsupported png format.");
	}
	if (!p_force_linear) {
		record.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
	}

	// Sizes are checked in 64 bits: a forged header must not wrap the buffer
	// size below what libpng will write.
	const uint64_t stride = uint64_t(PNG_IMAGE_SAMPLE_CHANNELS(record.format)) * record.width;
	const uint64_t size = stride * record.height;
	if (record.width == 0 || record.height == 0 || record.width > uint32_t(Image::MAX_WIDTH) ||
			record.height > uint32_t(Image::MAX_HEIGHT) ||
			uint64_t(record.width) * record.height > uint64_t(Image::MAX_PIXELS)) {
		png_image_free(&record);
		ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, image_message("PNG size %ux%u is outside the image limits.", record.width, record.height));
	}
	Vector<uint8_t> buffer;
	const Error err = buffer.resize_uninitialized(int64_t(size));
	if (err != OK) {
		png_image_free(&record);
		return err;
	}

	success = png_image_finish_read(&record, nullptr, buffer.ptrw(), png_int_32(stride), nullptr);
	check_error(record);
	ERR_FAIL_COND_V(!success, ERR_FILE_CORRUPT);

	p_image->initialize_data(int(record.width), int(record.height), false, format, buffer);
	return OK;
}

Error image_to_png(const Ref<Image> &p_image, Vector<uint8_t> &r_buffer) {
	ERR_FAIL_COND_V(p_image == nullptr || p_image->is_empty(), ERR_INVALID_PARAMETER);
	Ref<Image> source = p_image->duplicate();
	if (source->is_compressed()) {
		source->decompress();
		ERR_FAIL_COND_V(source->is_compressed(), FAILED);
	}

	png_image record;
	memset(&record, 0, sizeof(record));
	record.version = PNG_IMAGE_VERSION;
	record.width = uint32_t(source->get_width());
	record.height = uint32_t(source->get_height());
	switch (source->get_format()) {
		case Image::FORMAT_L8: record.format = PNG_FORMAT_GRAY; break;
		case Image::FORMAT_LA8: record.format = PNG_FORMAT_GA; break;
		case Image::FORMAT_RGB8: record.format = PNG_FORMAT_RGB; break;
		case Image::FORMAT_RGBA8: record.format = PNG_FORMAT_RGBA; break;
		default:
			if (source->detect_alpha() != Image::ALPHA_NONE) {
				source->convert(Image::FORMAT_RGBA8);
				record.format = PNG_FORMAT_RGBA;
			} else {
				source->convert(Image::FORMAT_RGB8);
				record.format = PNG_FORMAT_RGB;
			}
	}

	const Vector<uint8_t> pixels = source->get_data();
	const int64_t stride = int64_t(PNG_IMAGE_SAMPLE_CHANNELS(record.format)) * record.width;
	ERR_FAIL_COND_V(stride > INT32_MAX, ERR_INVALID_PARAMETER);
	const int64_t start = r_buffer.size();

	// Sized from libpng's upper bound, so the common case writes once.
	png_alloc_size_t compressed_size = PNG_IMAGE_PNG_SIZE_MAX(record);
	Error err = r_buffer.resize(start + int64_t(compressed_size));
	ERR_FAIL_COND_V(err != OK, err);
	bool success = png_image_write_to_memory(&record, r_buffer.ptrw() + start, &compressed_size, 0, pixels.ptr(),
			png_int_32(stride), nullptr);
	if (!success && compressed_size > png_alloc_size_t(r_buffer.size() - start)) {
		// The bound was too small: grow to what libpng asked for and write again.
		err = r_buffer.resize(start + int64_t(compressed_size));
		ERR_FAIL_COND_V(err != OK, err);
		success = png_image_write_to_memory(&record, r_buffer.ptrw() + start, &compressed_size, 0, pixels.ptr(),
				png_int_32(stride), nullptr);
	}
	if (!success) {
		check_error(record);
		r_buffer.resize(start);
		ERR_FAIL_V(FAILED);
	}
	r_buffer.resize(start + int64_t(compressed_size));
	return OK;
}

} // namespace PNGDriverCommon
