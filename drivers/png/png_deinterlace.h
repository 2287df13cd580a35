#pragma once

// Work-around for libpng's simplified reader, which places the rows of later
// interlace passes wrongly when it reduces 16-bit samples to 8 bits (seen
// with libpng 1.6.39). Such an image is first rewritten as the same PNG
// without interlacing, keeping every other chunk, and then decoded as usual.

#include "core/error/error_list.h"
#include "core/templates/vector.h"

#include <cstddef>
#include <cstdint>

namespace PNGDriverCommon {

/// True when the PNG header declares 16-bit samples and Adam7 interlacing.
bool is_interlaced_16bit(const uint8_t *p_source, size_t p_size);

/// True when no chunk of the PNG in `p_source` declares more bytes than
/// follow it (and, with `p_require_end`, an IEND chunk is reached). libpng
/// allocates a chunk's declared length before reading it, so a lying length
/// would be an allocation bomb: check before handing bytes to libpng.
bool png_chunk_lengths_fit(const uint8_t *p_source, size_t p_size, bool p_require_end);

/// Rewrites an interlaced PNG without interlacing into `r_png`: the header
/// with interlace method 0, every ancillary chunk before the image data
/// copied unchanged, one IDAT of unfiltered rows and IEND. ERR_FILE_CORRUPT
/// when libpng cannot read the source.
Error deinterlace_png(const uint8_t *p_source, size_t p_size, Vector<uint8_t> &r_png);

} // namespace PNGDriverCommon
