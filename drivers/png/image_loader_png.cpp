#include "drivers/png/image_loader_png.h"

#include "core/error/error_macros.h"
#include "core/io/image_internal.h"
#include "drivers/png/png_driver_common.h"

#include <cstring>

ImageLoaderPNG::ImageLoaderPNG() {
	Image::_png_mem_loader_func = &ImageLoaderPNG::load_mem_png;
	Image::_png_mem_unpacker_func = &ImageLoaderPNG::unpack_mem_png;
	Image::_png_unpacker_func = &ImageLoaderPNG::unpack_vector_png;
	Image::_png_packer_func = &ImageLoaderPNG::lossless_pack_png;
}

Error ImageLoaderPNG::load_image(const Ref<Image> &p_image, const Ref<FileAccess> &p_file, uint32_t p_flags, float p_scale) {
	(void)p_scale;
	const uint64_t position = p_file->get_position();
	const uint64_t file_length = p_file->get_length();
	const uint64_t length = file_length > position ? file_length - position : 0;
	Vector<uint8_t> file_buffer;
	const Error err = file_buffer.resize_uninitialized(int64_t(length));
	if (err != OK) {
		return err;
	}
	// Only the bytes actually read are decoded: a short read is a truncated file, not stale memory.
	const int64_t got = length > 0 ? p_file->get_buffer(file_buffer.ptrw(), length) : 0;
	const uint64_t read = got > 0 ? uint64_t(got) : 0;
	return PNGDriverCommon::png_to_image(file_buffer.ptr(), size_t(read),
			(p_flags & FLAG_FORCE_LINEAR) != 0, p_image);
}

void ImageLoaderPNG::get_recognized_extensions(Vector<String> &r_extensions) const {
	r_extensions.push_back("png");
}

Ref<Image> ImageLoaderPNG::load_mem_png(const uint8_t *p_png, int p_size) {
	Ref<Image> image = Ref<Image>(memnew(Image));
	const Error err = PNGDriverCommon::png_to_image(p_png, p_size < 0 ? 0 : size_t(p_size), false, image);
	ERR_FAIL_COND_V(err, Ref<Image>());
	return image;
}

Ref<Image> ImageLoaderPNG::unpack_mem_png(const uint8_t *p_png, int p_size) {
	ERR_FAIL_COND_V(p_size < 4, Ref<Image>());
	ERR_FAIL_COND_V(p_png[0] != 'P' || p_png[1] != 'N' || p_png[2] != 'G' || p_png[3] != ' ', Ref<Image>());
	return load_mem_png(p_png + 4, p_size - 4);
}

Ref<Image> ImageLoaderPNG::unpack_vector_png(const Vector<uint8_t> &p_data) {
	const int size = p_data.size() > INT32_MAX ? 0 : int(p_data.size());
	return unpack_mem_png(p_data.ptr(), size);
}

Vector<uint8_t> ImageLoaderPNG::lossless_pack_png(const Ref<Image> &p_image) {
	Vector<uint8_t> out;
	ERR_FAIL_COND_V(out.resize(4) != OK, Vector<uint8_t>());
	memcpy(out.ptrw(), "PNG ", 4);
	ERR_FAIL_COND_V(PNGDriverCommon::image_to_png(p_image, out) != OK, Vector<uint8_t>());
	return out;
}

Error ResourceSaverPNG::save_image(const String &p_path, const Ref<Image> &p_image) {
	Vector<uint8_t> buffer;
	Error err = PNGDriverCommon::image_to_png(p_image, buffer);
	ERR_FAIL_COND_V_MSG(err, err, "Can't convert image to PNG.");
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::WRITE, &err);
	ERR_FAIL_COND_V_MSG(file.is_null(), err,
			image_message("Can't save PNG at path: '%s'.", p_path.utf8().get_data()));
	const bool stored = file->store_buffer(buffer.ptr(), uint64_t(buffer.size()));
	file->flush();
	const Error file_error = file->get_error();
	const bool written = stored && (file_error == OK || file_error == ERR_FILE_EOF);
	file->close();
	return written ? OK : ERR_CANT_CREATE;
}

Vector<uint8_t> ResourceSaverPNG::save_image_to_buffer(const Ref<Image> &p_image) {
	Vector<uint8_t> buffer;
	const Error err = PNGDriverCommon::image_to_png(p_image, buffer);
	ERR_FAIL_COND_V_MSG(err, Vector<uint8_t>(), "Can't convert image to PNG.");
	return buffer;
}

namespace {
ImageFormatLoaderRef png_loader;
} // namespace

void register_png_driver() {
	png_loader = Ref<ImageFormatLoader>(memnew(ImageLoaderPNG));
	ImageLoader::add_image_format_loader(png_loader);
	Image::_png_saver_func = &ResourceSaverPNG::save_image;
	Image::_png_buffer_saver_func = &ResourceSaverPNG::save_image_to_buffer;
}

void unregister_png_driver() {
	ImageLoader::remove_image_format_loader(png_loader);
	png_loader.unref();
}
