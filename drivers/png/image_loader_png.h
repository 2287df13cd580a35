#pragma once

// The built-in PNG codec: the "png" format loader, the in-memory loaders and
// the lossless "PNG " framing used inside compressed textures, and the PNG
// savers. `register_png_driver` fills the image's PNG slots; the core
// start-up calls it right after the core types, before any module.

#include "core/io/image_loader.h"

/// Format loader for "png" files. Stateless; safe on several threads at once.
class ImageLoaderPNG : public ImageFormatLoader {
public:
	/// Installs the four PNG loader slots of Image.
	ImageLoaderPNG();

	Error load_image(const Ref<Image> &p_image, const Ref<FileAccess> &p_file, uint32_t p_flags, float p_scale) override;
	void get_recognized_extensions(Vector<String> &r_extensions) const override;

	/// Decodes a PNG in memory; null after a report on failure.
	static Ref<Image> load_mem_png(const uint8_t *p_png, int p_size);
	/// Decodes "PNG " followed by a PNG; null after a report on failure.
	static Ref<Image> unpack_mem_png(const uint8_t *p_png, int p_size);
	static Ref<Image> unpack_vector_png(const Vector<uint8_t> &p_data);
	/// "PNG " followed by the PNG encoding of the image; empty after a report on failure.
	static Vector<uint8_t> lossless_pack_png(const Ref<Image> &p_image);
};

/// The PNG savers behind Image::save_png and Image::save_png_to_buffer.
/// (The resource saver for textures joins them once ImageTexture exists.)
namespace ResourceSaverPNG {
/// Writes the PNG encoding of the image to `p_path`.
Error save_image(const String &p_path, const Ref<Image> &p_image);
/// The PNG encoding of the image; empty after a report on failure.
Vector<uint8_t> save_image_to_buffer(const Ref<Image> &p_image);
} // namespace ResourceSaverPNG

/// Creates the PNG loader (registered with ImageLoader) and installs the saver slots.
void register_png_driver();
/// Removes the PNG loader from ImageLoader and drops it.
void unregister_png_driver();
