#pragma once

// PNG encoding and decoding over libpng's simplified interface.

#include "core/error/error_list.h"
#include "core/io/image.h"
#include "core/templates/vector.h"

namespace PNGDriverCommon {

/// Decodes the PNG in `p_source` (`p_size` bytes) into `p_image`, which is
/// changed only on success. The result is FORMAT_L8, FORMAT_LA8, FORMAT_RGB8 or
/// FORMAT_RGBA8 at 8 bits per channel. 16-bit samples without gamma
/// information are taken as sRGB unless `p_force_linear` is set.
/// Returns OK, ERR_FILE_CORRUPT (any malformed or truncated input),
/// ERR_UNAVAILABLE (a layout that maps to no format) or an allocation error.
Error png_to_image(const uint8_t *p_source, size_t p_size, bool p_force_linear, const Ref<Image> &p_image);

/// Appends the PNG encoding of `p_image` (8 bits per channel) to `r_buffer`.
/// The image itself is never changed; other formats are converted on a copy
/// (to RGBA8 when they have alpha, else RGB8), compressed ones decompressed first.
Error image_to_png(const Ref<Image> &p_image, Vector<uint8_t> &r_buffer);

} // namespace PNGDriverCommon
