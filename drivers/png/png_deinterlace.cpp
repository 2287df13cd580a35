#include "drivers/png/png_deinterlace.h"

#include "core/io/image.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace PNGDriverCommon {

namespace {

constexpr uint8_t signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };

uint32_t read_be32(const uint8_t *p) {
	return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void append_be32(std::vector<uint8_t> &r_out, uint32_t p_value) {
	r_out.push_back(uint8_t(p_value >> 24));
	r_out.push_back(uint8_t(p_value >> 16));
	r_out.push_back(uint8_t(p_value >> 8));
	r_out.push_back(uint8_t(p_value));
}

void append_chunk(std::vector<uint8_t> &r_out, const char *p_type, const uint8_t *p_payload, uint32_t p_length) {
	append_be32(r_out, p_length);
	const size_t body = r_out.size();
	r_out.insert(r_out.end(), p_type, p_type + 4);
	if (p_length > 0) {
		r_out.insert(r_out.end(), p_payload, p_payload + p_length);
	}
	append_be32(r_out, uint32_t(crc32(0, r_out.data() + body, uInt(p_length + 4))));
}

struct MemoryReader {
	const uint8_t *data;
	size_t size;
	size_t position;
};

void read_from_memory(png_structp p_png, png_bytep p_out, size_t p_length) {
	MemoryReader *reader = static_cast<MemoryReader *>(png_get_io_ptr(p_png));
	if (reader->size - reader->position < p_length) {
		png_error(p_png, "Read past the end of the PNG data.");
	}
	memcpy(p_out, reader->data + reader->position, p_length);
	reader->position += p_length;
}

void silent_warning(png_structp, png_const_charp) {}

// Raw 16-bit rows of the image, deinterlaced by libpng. Kept outside the
// function that calls setjmp so that no object with a destructor lives there.
bool read_rows(const uint8_t *p_source, size_t p_size, std::vector<uint8_t> &r_pixels, size_t &r_row_bytes,
		uint32_t &r_height) {
	png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, silent_warning);
	if (png == nullptr) {
		return false;
	}
	png_infop info = png_create_info_struct(png);
	if (info == nullptr) {
		png_destroy_read_struct(&png, nullptr, nullptr);
		return false;
	}
	MemoryReader reader = { p_source, p_size, 0 };
	std::vector<png_bytep> *rows = new std::vector<png_bytep>();
	if (setjmp(png_jmpbuf(png))) {
		delete rows;
		png_destroy_read_struct(&png, &info, nullptr);
		return false;
	}
	png_set_read_fn(png, &reader, read_from_memory);
	// A chunk may claim any length; ancillary chunks never need more than a
	// few megabytes, so refuse bigger ones instead of allocating them.
	png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
	png_set_chunk_cache_max(png, 1000);
	png_read_info(png, info);
	png_set_interlace_handling(png);
	png_read_update_info(png, info);
	r_height = png_get_image_height(png, info);
	r_row_bytes = png_get_rowbytes(png, info);
	r_pixels.assign(r_row_bytes * r_height, 0);
	rows->resize(r_height);
	for (uint32_t y = 0; y < r_height; y++) {
		(*rows)[y] = r_pixels.data() + y * r_row_bytes;
	}
	png_read_image(png, rows->data());
	delete rows;
	png_destroy_read_struct(&png, &info, nullptr);
	return true;
}

} // namespace

bool is_interlaced_16bit(const uint8_t *p_source, size_t p_size) {
	// Signature, IHDR length and tag, width, height, depth, colour type, compression, filter, interlace.
	return p_source != nullptr && p_size >= 33 && memcmp(p_source, signature, 8) == 0 &&
			memcmp(p_source + 12, "IHDR", 4) == 0 && p_source[24] == 16 && p_source[28] == 1;
}

bool png_chunk_lengths_fit(const uint8_t *p_source, size_t p_size, bool p_require_end) {
	size_t pos = 8; // The signature.
	while (pos + 8 <= p_size) {
		const uint32_t length = (uint32_t(p_source[pos]) << 24) | (uint32_t(p_source[pos + 1]) << 16) |
				(uint32_t(p_source[pos + 2]) << 8) | uint32_t(p_source[pos + 3]);
		if (size_t(length) + 12 > p_size - pos) {
			return false;
		}
		if (memcmp(p_source + pos + 4, "IEND", 4) == 0) {
			return true;
		}
		pos += size_t(length) + 12;
	}
	return !p_require_end;
}

Error deinterlace_png(const uint8_t *p_source, size_t p_size, Vector<uint8_t> &r_png) {
	if (p_size < 8 || !png_chunk_lengths_fit(p_source, p_size, true)) {
		return ERR_FILE_CORRUPT;
	}
	if (!is_interlaced_16bit(p_source, p_size)) {
		return ERR_FILE_CORRUPT;
	}
	// The rows are held whole: refuse sizes beyond the image limits before allocating.
	const uint64_t width = read_be32(p_source + 16);
	const uint64_t height_declared = read_be32(p_source + 20);
	if (width == 0 || height_declared == 0 || width > uint64_t(Image::MAX_WIDTH) ||
			height_declared > uint64_t(Image::MAX_HEIGHT) || width * height_declared > uint64_t(Image::MAX_PIXELS)) {
		return ERR_FILE_CORRUPT;
	}
	std::vector<uint8_t> pixels;
	size_t row_bytes = 0;
	uint32_t height = 0;
	if (!read_rows(p_source, p_size, pixels, row_bytes, height)) {
		return ERR_FILE_CORRUPT;
	}

	// Filter type 0 before every row, then one zlib stream.
	std::vector<uint8_t> raw;
	raw.reserve((row_bytes + 1) * height);
	for (uint32_t y = 0; y < height; y++) {
		raw.push_back(0);
		raw.insert(raw.end(), pixels.begin() + y * row_bytes, pixels.begin() + (y + 1) * row_bytes);
	}
	uLongf compressed_size = compressBound(uLong(raw.size()));
	std::vector<uint8_t> compressed(compressed_size);
	if (compress2(compressed.data(), &compressed_size, raw.data(), uLong(raw.size()), 1) != Z_OK) {
		return ERR_FILE_CORRUPT;
	}

	std::vector<uint8_t> out(signature, signature + 8);
	uint8_t header[13];
	memcpy(header, p_source + 16, 13);
	header[12] = 0; // No interlacing.
	append_chunk(out, "IHDR", header, 13);
	// Copy the ancillary chunks (gamma, colour space, transparency, ...) up to the first IDAT.
	// The source was fully read by libpng above, so the chunk lengths are sound.
	size_t position = 8 + 25;
	while (position + 12 <= p_size) {
		const uint32_t length = read_be32(p_source + position);
		const uint8_t *type = p_source + position + 4;
		if (memcmp(type, "IDAT", 4) == 0 || memcmp(type, "IEND", 4) == 0 || size_t(length) + 12 > p_size - position) {
			break;
		}
		out.insert(out.end(), p_source + position, p_source + position + length + 12);
		position += size_t(length) + 12;
	}
	append_chunk(out, "IDAT", compressed.data(), uint32_t(compressed_size));
	append_chunk(out, "IEND", nullptr, 0);

	if (r_png.resize(int64_t(out.size())) != OK) {
		return ERR_OUT_OF_MEMORY;
	}
	memcpy(r_png.ptrw(), out.data(), out.size());
	return OK;
}

} // namespace PNGDriverCommon
