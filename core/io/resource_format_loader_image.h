#pragma once

// The resource format of wrapped image files (".image"): the magic "QXIM",
// a length-prefixed format extension, then an image file of that format,
// decoded by the first registered image codec for the extension.

#include "core/io/resource_format_loader.h"

/// Loads ".image" files as `Image` resources. Stateless.
class ResourceFormatLoaderImage : public ResourceFormatLoader {
	ORMCLASS(ResourceFormatLoaderImage, ResourceFormatLoader);

protected:
	static void _bind_methods() {}

public:
	/// `ERR_CANT_OPEN` for a missing file, `ERR_FILE_UNRECOGNIZED` (with a
	/// report) for a wrong magic or an extension no codec knows, else the
	/// codec's own error. Only `p_path` and `r_error` are used.
	Ref<Resource> load(const String &p_path, const String &p_original_path = String(), Error *r_error = nullptr,
			bool p_use_sub_threads = false, float *r_progress = nullptr, CacheMode p_cache_mode = CACHE_MODE_REUSE) override;
	/// Appends "image".
	void get_recognized_extensions(List<String> *r_extensions) const override;
	/// True only for "Image".
	bool handles_type(const String &p_type) const override;
	/// "Image" for the extension "image" (any letter case), else "".
	String get_resource_type(const String &p_path) const override;
};
