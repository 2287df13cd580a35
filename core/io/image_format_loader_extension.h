#pragma once

// An image codec written in a script: `load_image` and
// `get_recognized_extensions` call the script's "_load_image" and
// "_get_recognized_extensions", and the object adds itself to (or removes
// itself from) the image loader registry.

#include "core/io/image_loader.h"

/// Image codec implemented by an attached script. Without a script method the
/// codec recognises nothing and every load answers `ERR_UNAVAILABLE`.
class ImageFormatLoaderExtension : public ImageFormatLoader {
	ORMCLASS(ImageFormatLoaderExtension, ImageFormatLoader);

protected:
	static void _bind_methods();

public:
	/// "_load_image"(image, file, flags, scale) of the script; its integer
	/// result is the error. `ERR_UNAVAILABLE` (no report) without one.
	Error load_image(const Ref<Image> &p_image, const Ref<FileAccess> &p_file, uint32_t p_flags, float p_scale) override;
	/// Appends the elements of the script's "_get_recognized_extensions", in order.
	void get_recognized_extensions(Vector<String> &r_extensions) const override;

	/// Appends this codec to the end of the image loader registry (twice when called twice).
	void add_format_loader();
	/// Removes this codec's first entry from the registry.
	void remove_format_loader();
};
