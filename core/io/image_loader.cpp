#include "core/io/image_loader.h"

#include "core/error/error_macros.h"
#include "core/io/image_internal.h"
#include "core/object/class_db_bind.h"

namespace {

Vector<ImageFormatLoaderRef> &loaders() {
	static Vector<ImageFormatLoaderRef> list;
	return list;
}

} // namespace

void ImageLoader::add_image_format_loader(const ImageFormatLoaderRef &p_loader) {
	loaders().push_back(p_loader);
}

void ImageLoader::remove_image_format_loader(const ImageFormatLoaderRef &p_loader) {
	Vector<ImageFormatLoaderRef> &list = loaders();
	for (int64_t i = 0; i < list.size(); i++) {
		if (list[i] == p_loader) {
			list.remove_at(i);
			return;
		}
	}
}

int ImageLoader::get_loader_count() {
	return int(loaders().size());
}

void ImageLoader::cleanup() {
	loaders().clear();
}

Error ImageLoader::load_image(const String &p_path, const Ref<Image> &p_image, const Ref<FileAccess> &p_custom_file,
		uint32_t p_flags) {
	ERR_FAIL_COND_V_MSG(p_image == nullptr, ERR_INVALID_PARAMETER, "Can't load an image: invalid Image object.");
	// "uid://" paths are resolved through ResourceUID once that is in the core;
	// until then the path is used as given.
	const String path = p_path;

	Ref<FileAccess> f = p_custom_file;
	if (f.is_null()) {
		Error err = OK;
		f = FileAccess::open(path, FileAccess::READ, &err);
		ERR_FAIL_COND_V_MSG(f.is_null(), err, image_message("Error opening file '%s'.", path.utf8().get_data()));
	}

	const String extension = path.get_extension();
	// A copy of the list: a loader may register or remove loaders while it runs.
	const Vector<ImageFormatLoaderRef> list = loaders();
	for (int64_t i = 0; i < list.size(); i++) {
		Vector<String> extensions;
		list[i]->get_recognized_extensions(extensions);
		bool accepted = false;
		for (int64_t e = 0; e < extensions.size() && !accepted; e++) {
			accepted = extensions[e].nocasecmp_to(extension) == 0;
		}
		if (!accepted) {
			continue;
		}
		// Every loader sees the whole file, whatever an earlier one consumed.
		f->seek(0);
		const Error err = list[i]->load_image(p_image, f, p_flags, 1.0f);
		if (err == OK) {
			return OK;
		}
		ERR_PRINT(image_message("Error loading image: '%s'.", path.utf8().get_data()));
		if (err != ERR_FILE_UNRECOGNIZED) {
			return err;
		}
	}
	return ERR_FILE_UNRECOGNIZED;
}

void ImageFormatLoader::_bind_methods() {
	BIND_BITFIELD_FLAG(FLAG_NONE);
	BIND_BITFIELD_FLAG(FLAG_FORCE_LINEAR);
	BIND_BITFIELD_FLAG(FLAG_CONVERT_COLORS);
}

Ref<ImageFormatLoader> ImageLoader::get_loader(int p_index) {
	const Vector<ImageFormatLoaderRef> &list = loaders();
	return p_index >= 0 && p_index < list.size() ? list[p_index] : Ref<ImageFormatLoader>();
}
