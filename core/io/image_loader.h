#pragma once

// The registry of image format loaders and the front that reads an image file
// through them. Format loaders are counted objects held as
// `Ref<ImageFormatLoader>`.

#include "core/error/error_list.h"
#include "core/io/image.h"
#include "core/io/file_access.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

/// Decodes one family of image files into an Image. Implementations must be
/// safe to call from several threads at once (threaded resource loading).
class ImageFormatLoader : public RefCounted {
	ORMCLASS(ImageFormatLoader, RefCounted);

protected:
	static void _bind_methods();

public:
	/// Bit flags handed through to every load.
	enum LoaderFlags {
		FLAG_NONE = 0,
		FLAG_FORCE_LINEAR = 1,
		FLAG_CONVERT_COLORS = 2,
	};

	/// Fills `p_image` from `p_file`, read from its current position (the registry rewinds it first).
	/// ERR_FILE_UNRECOGNIZED lets the next loader for the same extension try.
	virtual Error load_image(const Ref<Image> &p_image, const Ref<FileAccess> &p_file, uint32_t p_flags, float p_scale) = 0;
	/// Appends the file extensions (lower case, no dot) this loader accepts.
	virtual void get_recognized_extensions(Vector<String> &r_extensions) const = 0;
};

VARIANT_BITFIELD_CAST(ImageFormatLoader::LoaderFlags);

typedef Ref<ImageFormatLoader> ImageFormatLoaderRef;

/// Process-wide list of format loaders, in registration order. Registration
/// happens at start-up and shut-down only; loads read the list without a lock.
class ImageLoader {
public:
	/// Appends a loader (the same one may be registered twice; each entry holds a reference).
	static void add_image_format_loader(const ImageFormatLoaderRef &p_loader);
	/// Removes the first entry that refers to `p_loader`; nothing happens when there is none.
	static void remove_image_format_loader(const ImageFormatLoaderRef &p_loader);
	/// Number of registered entries.
	static int get_loader_count();
	/// Entry `p_index` in registration order (null outside the list).
	static Ref<ImageFormatLoader> get_loader(int p_index);
	/// Drops every registration (shut-down).
	static void cleanup();

	/// Loads the file at `p_path` (or `p_custom_file`, when given: the path then
	/// only picks the loader by extension and names the file in messages) into
	/// `p_image`. Each accepting loader reads the file from its start.
	static Error load_image(const String &p_path, const Ref<Image> &p_image, const Ref<FileAccess> &p_custom_file = Ref<FileAccess>(),
			uint32_t p_flags = ImageFormatLoader::FLAG_NONE);
};
