#include "core/io/image_format_loader_extension.h"

#include "core/object/call_error.h"
#include "core/object/class_db_bind.h"
#include "core/object/script_instance.h"
#include "core/variant/variant.h"

Error ImageFormatLoaderExtension::load_image(const Ref<Image> &p_image, const Ref<FileAccess> &p_file, uint32_t p_flags, float p_scale) {
	ScriptInstance *instance = get_script_instance();
	if (instance == nullptr) {
		return ERR_UNAVAILABLE;
	}
	static const StringName method_name("_load_image");
	const Variant image(static_cast<const Object *>(p_image.ptr()));
	const Variant file(static_cast<const Object *>(p_file.ptr()));
	const Variant flags = Variant(int64_t(p_flags));
	const Variant scale = Variant(double(p_scale));
	const Variant *args[4] = { &image, &file, &flags, &scale };
	CallError error;
	const Variant result = instance->callp(method_name, args, 4, error);
	if (error.error != CallError::CALL_OK) {
		return ERR_UNAVAILABLE;
	}
	return Error(static_cast<int64_t>(result));
}

void ImageFormatLoaderExtension::get_recognized_extensions(Vector<String> &r_extensions) const {
	ScriptInstance *instance = get_script_instance();
	if (instance == nullptr) {
		return;
	}
	static const StringName method_name("_get_recognized_extensions");
	CallError error;
	const Variant result = instance->callp(method_name, nullptr, 0, error);
	if (error.error != CallError::CALL_OK) {
		return;
	}
	const PackedStringArray extensions = result;
	for (const String &extension : extensions) {
		r_extensions.push_back(extension);
	}
}

void ImageFormatLoaderExtension::add_format_loader() {
	ImageLoader::add_image_format_loader(Ref<ImageFormatLoader>(this));
}

void ImageFormatLoaderExtension::remove_format_loader() {
	ImageLoader::remove_image_format_loader(Ref<ImageFormatLoader>(this));
}

void ImageFormatLoaderExtension::_bind_methods() {
	ClassDB::bind_method("add_format_loader", &ImageFormatLoaderExtension::add_format_loader);
	ClassDB::bind_method("remove_format_loader", &ImageFormatLoaderExtension::remove_format_loader);
}
