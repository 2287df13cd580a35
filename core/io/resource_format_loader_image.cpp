#include "core/io/resource_format_loader_image.h"

#include "core/error/error_macros.h"
#include "core/io/file_access.h"
#include "core/io/image_loader.h"

Ref<Resource> ResourceFormatLoaderImage::load(const String &p_path, const String &p_original_path, Error *r_error,
		bool p_use_sub_threads, float *r_progress, CacheMode p_cache_mode) {
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	if (f.is_null()) {
		if (r_error != nullptr) {
			*r_error = ERR_CANT_OPEN;
		}
		return Ref<Resource>();
	}
	uint8_t header[4] = { 0, 0, 0, 0 };
	f->get_buffer(header, 4);
	const bool unrecognized = header[0] != 'Q' || header[1] != 'X' || header[2] != 'I' || header[3] != 'M';
	if (unrecognized) {
		if (r_error != nullptr) {
			*r_error = ERR_FILE_UNRECOGNIZED;
		}
		ERR_FAIL_V(Ref<Resource>());
	}
	const String extension = f->get_pascal_string();

	for (int i = 0; i < ImageLoader::get_loader_count(); i++) {
		const Ref<ImageFormatLoader> codec = ImageLoader::get_loader(i);
		Vector<String> extensions;
		codec->get_recognized_extensions(extensions);
		bool matches = false;
		for (const String &candidate : extensions) {
			if (candidate.nocasecmp_to(extension) == 0) {
				matches = true;
				break;
			}
		}
		if (!matches) {
			continue;
		}
		// The codec reads the payload from here: everything after the extension string.
		Ref<Image> image = Ref<Image>(memnew(Image));
		const Error err = codec->load_image(image, f, ImageFormatLoader::FLAG_NONE, 1.0f);
		if (r_error != nullptr) {
			*r_error = err;
		}
		return err == OK ? Ref<Resource>(image) : Ref<Resource>();
	}
	if (r_error != nullptr) {
		*r_error = ERR_FILE_UNRECOGNIZED;
	}
	ERR_FAIL_V(Ref<Resource>());
}

void ResourceFormatLoaderImage::get_recognized_extensions(List<String> *r_extensions) const {
	r_extensions->push_back("image");
}

bool ResourceFormatLoaderImage::handles_type(const String &p_type) const {
	return p_type == "Image";
}

String ResourceFormatLoaderImage::get_resource_type(const String &p_path) const {
	return p_path.get_extension().to_lower() == "image" ? String("Image") : String();
}
