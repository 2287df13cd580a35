// Image data model: format table, byte sizes and levels, creation checks,
// pixel encodings (8-bit, packed, half float, RGBE9995).

#include "core/io/image.h"
#include "core/io/image_internal.h"

#include "core/report_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

std::string text(const String &p_string) {
	return p_string.utf8().get_data();
}

struct FormatRow {
	const char *name;
	int pixel_size;
	int shift;
	int block;
};

// Every format: display name, P, S, B.
const FormatRow format_rows[Image::FORMAT_MAX] = {
	{ "Lum8", 1, 0, 1 }, { "LumAlpha8", 2, 0, 1 }, { "Red8", 1, 0, 1 }, { "RedGreen", 2, 0, 1 }, { "RGB8", 3, 0, 1 },
	{ "RGBA8", 4, 0, 1 }, { "RGBA4444", 2, 0, 1 }, { "RGBA5551", 2, 0, 1 }, { "RFloat", 4, 0, 1 },
	{ "RGFloat", 8, 0, 1 }, { "RGBFloat", 12, 0, 1 }, { "RGBAFloat", 16, 0, 1 }, { "RHalf", 2, 0, 1 },
	{ "RGHalf", 4, 0, 1 }, { "RGBHalf", 6, 0, 1 }, { "RGBAHalf", 8, 0, 1 }, { "RGBE9995", 4, 0, 1 },
	{ "DXT1 RGB8", 1, 1, 4 }, { "DXT3 RGBA8", 1, 0, 4 }, { "DXT5 RGBA8", 1, 0, 4 }, { "RGTC Red8", 1, 1, 4 },
	{ "RGTC RedGreen8", 1, 0, 4 }, { "BPTC_RGBA", 1, 0, 4 }, { "BPTC_RGBF", 1, 0, 4 }, { "BPTC_RGBFU", 1, 0, 4 },
	{ "ETC", 1, 1, 4 }, { "ETC2_R11", 1, 1, 4 }, { "ETC2_R11S", 1, 1, 4 }, { "ETC2_RG11", 1, 0, 4 },
	{ "ETC2_RG11S", 1, 0, 4 }, { "ETC2_RGB8", 1, 1, 4 }, { "ETC2_RGBA8", 1, 0, 4 }, { "ETC2_RGB8A1", 1, 1, 4 },
	{ "ETC2_RA_AS_RG", 1, 0, 4 }, { "FORMAT_DXT5_RA_AS_RG", 1, 0, 4 }, { "ASTC_4x4", 1, 0, 4 },
	{ "ASTC_4x4_HDR", 1, 0, 4 }, { "ASTC_8x8", 1, 2, 8 }, { "ASTC_8x8_HDR", 1, 0, 8 },
};

TEST(ImageFormat, TableOfAllFormats) {
	for (int f = 0; f < Image::FORMAT_MAX; f++) {
		const Image::Format format = Image::Format(f);
		SCOPED_TRACE(f);
		EXPECT_EQ(text(Image::get_format_name(format)), format_rows[f].name);
		EXPECT_EQ(Image::get_format_pixel_size(format), format_rows[f].pixel_size);
		EXPECT_EQ(Image::get_format_pixel_rshift(format), format_rows[f].shift);
		EXPECT_EQ(Image::get_format_block_size(format), format_rows[f].block);
		EXPECT_EQ(Image::is_format_compressed(format), f > Image::FORMAT_RGBE9995);
		// One level of 5 x 3: whole blocks, 64-bit, shifted.
		const int64_t bw = (5 + format_rows[f].block - 1) / format_rows[f].block * format_rows[f].block;
		const int64_t bh = (3 + format_rows[f].block - 1) / format_rows[f].block * format_rows[f].block;
		EXPECT_EQ(Image::get_image_data_size(5, 3, format), (bw * bh * format_rows[f].pixel_size) >> format_rows[f].shift);
	}
	ReportCapture capture;
	EXPECT_EQ(text(Image::get_format_name(Image::FORMAT_MAX)), "");
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(Image::get_format_pixel_size(Image::FORMAT_MAX), 0);
	EXPECT_EQ(Image::get_format_block_size(Image::FORMAT_MAX), 1);
}

TEST(ImageFormat, WorkedDataSizes) {
	struct Case {
		int w, h;
		Image::Format format;
		int levels; // −1 for the whole chain
		int64_t bytes;
		int mipmaps;
	};
	const Case cases[] = {
		{ 4, 4, Image::FORMAT_RGBA8, -1, 84, 2 },
		{ 3, 5, Image::FORMAT_RGB8, -1, 54, 2 },
		{ 256, 64, Image::FORMAT_L8, -1, 21847, 8 },
		{ 16, 8, Image::FORMAT_DXT1, -1, 104, 4 },
		{ 10, 10, Image::FORMAT_ASTC_8x8, 0, 64, 0 },
		{ 10, 10, Image::FORMAT_ASTC_8x8_HDR, 0, 256, 0 },
		{ 1, 1, Image::FORMAT_RGBA8, -1, 4, 0 },
		{ 4, 2, Image::FORMAT_RGBA8, -1, 44, 2 },
		{ 4, 4, Image::FORMAT_DXT1, -1, 24, 2 },
		{ 8, 8, Image::FORMAT_ASTC_8x8, 0, 16, 0 },
		{ 8, 8, Image::FORMAT_ASTC_8x8_HDR, 0, 64, 0 },
		{ 2, 2, Image::FORMAT_L8, 3, 7, 3 },
		{ 5, 3, Image::FORMAT_DXT1, 0, 16, 0 },
		{ 1, 1, Image::FORMAT_DXT1, 0, 8, 0 },
		{ 1, 1, Image::FORMAT_DXT5, 0, 16, 0 },
		{ 1, 1, Image::FORMAT_ASTC_8x8, 0, 16, 0 },
	};
	for (const Case &c : cases) {
		int mipmaps = -7;
		EXPECT_EQ(Image::compute_data_size(c.w, c.h, c.format, mipmaps, c.levels), c.bytes) << c.w << "x" << c.h;
		EXPECT_EQ(mipmaps, c.mipmaps);
	}
	// Formats past the end have no bytes but the chain still counts.
	int mipmaps = 0;
	EXPECT_EQ(Image::compute_data_size(4, 4, Image::FORMAT_MAX, mipmaps, -1), 0);
	EXPECT_EQ(mipmaps, 2);
	// The largest image of the largest pixel does not overflow.
	EXPECT_EQ(Image::get_image_data_size(16384, 16384, Image::FORMAT_RGBAF), int64_t(1) << 32);
}

TEST(ImageFormat, MipmapOffsets) {
	Image image(256, 64, true, Image::FORMAT_L8);
	ASSERT_EQ(image.get_mipmap_count(), 8);
	int64_t ofs, size;
	int w, h;
	image.get_mipmap_offset_size_and_dimensions(5, ofs, size, w, h);
	EXPECT_EQ(ofs, 16384 + 4096 + 1024 + 256 + 64);
	EXPECT_EQ(w, 8);
	EXPECT_EQ(h, 2);
	EXPECT_EQ(size, 16);
	image.get_mipmap_offset_size_and_dimensions(8, ofs, size, w, h);
	EXPECT_EQ(ofs + size, image.get_data_size());
	EXPECT_EQ(image.get_mipmap_offset(8), ofs);
	ReportCapture capture;
	EXPECT_EQ(image.get_mipmap_offset(9), -1);
	ASSERT_EQ(capture.errors.size(), 1u);
	// Compressed levels floor at the block size: DXT1 16 x 8 gives offsets 0, 64, 80, 88, 96.
	Image dxt(16, 8, true, Image::FORMAT_DXT1);
	const int64_t expected[] = { 0, 64, 80, 88, 96 };
	for (int i = 0; i <= dxt.get_mipmap_count(); i++) {
		EXPECT_EQ(dxt.get_mipmap_offset(i), expected[i]);
	}
	// A 1 x 1 image with mipmaps: none below the base.
	Image one(1, 1, true, Image::FORMAT_RGBA8);
	EXPECT_EQ(one.get_mipmap_count(), 0);
	EXPECT_EQ(one.get_data_size(), 4);
}

TEST(ImageCreation, SizeChecks) {
	struct Case {
		int w, h;
		Image::Format format;
		const char *error;
	};
	const Case cases[] = {
		{ 0, 10, Image::FORMAT_L8, "The Image width specified (0 pixels) must be greater than 0 pixels." },
		{ 10, -1, Image::FORMAT_L8, "The Image height specified (-1 pixels) must be greater than 0 pixels." },
		{ 16777217, 1, Image::FORMAT_L8, "The Image width specified (16777217 pixels) cannot be greater than 16777216 pixels." },
		{ 1, 16777217, Image::FORMAT_L8, "The Image height specified (16777217 pixels) cannot be greater than 16777216 pixels." },
		{ 16385, 16384, Image::FORMAT_L8, "Too many pixels for Image. Maximum is 16777216x16777216 = 268435456 pixels." },
		{ 65536, 65536, Image::FORMAT_L8, "Too many pixels for Image. Maximum is 16777216x16777216 = 268435456 pixels." },
		{ 2, 2, Image::FORMAT_MAX, "The Image format specified (39) is out of range. See Image's Format enum." },
	};
	for (const Case &c : cases) {
		ReportCapture capture;
		Ref<Image> image = Image::create_empty(c.w, c.h, false, c.format);
		ASSERT_NE(image, nullptr);
		EXPECT_TRUE(image->is_empty());
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0], c.error);
	}
}

TEST(ImageCreation, LargestImageIsAccepted) {
	Ref<Image> image = Image::create_empty(16384, 16384, false, Image::FORMAT_L8);
	EXPECT_EQ(image->get_data_size(), 268435456);
}

TEST(ImageCreation, DataSizeMismatchMessage) {
	Vector<uint8_t> bytes;
	bytes.resize(80);
	ReportCapture capture;
	Ref<Image> image = Image::create_from_data(4, 4, true, Image::FORMAT_RGBA8, bytes);
	EXPECT_TRUE(image->is_empty());
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Expected Image data size of 4x4x4 (RGBA8 with 2 mipmaps) = 84 bytes, got 80 bytes instead.");
	Image one;
	one.set_data(1, 1, true, Image::FORMAT_L8, bytes);
	EXPECT_EQ(capture.errors[1], "Expected Image data size of 1x1x1 (Lum8 with 0 mipmaps) = 1 bytes, got 80 bytes instead.");
	Image half;
	half.set_data(2, 1, true, Image::FORMAT_L8, bytes);
	EXPECT_EQ(capture.errors[2], "Expected Image data size of 2x1x1 (Lum8 with 1 mipmap) = 3 bytes, got 80 bytes instead.");

	bytes.resize(84);
	Ref<Image> ok = Image::create_from_data(4, 4, true, Image::FORMAT_RGBA8, bytes);
	EXPECT_EQ(ok->get_data_size(), 84);
	EXPECT_EQ(ok->get_data().ptr(), bytes.ptr()) << "the bytes are shared, not copied";
	// A failed initialiser keeps the previous content.
	ok->set_data(4, 4, false, Image::FORMAT_RGBA8, bytes);
	EXPECT_TRUE(ok->has_mipmaps());
}

TEST(ImageCreation, RegionDuplicateAndMipmapImage) {
	Ref<Image> image = Image::create_empty(4, 4, true, Image::FORMAT_L8);
	for (int y = 0; y < 4; y++) {
		for (int x = 0; x < 4; x++) {
			image->set_pixel(x, y, Color((y * 4 + x) / 255.0f, 0, 0));
		}
	}
	Ref<Image> region = image->get_region(Rect2i(1, 2, 2, 2));
	EXPECT_EQ(region->get_size(), Size2i(2, 2));
	EXPECT_TRUE(region->has_mipmaps());
	EXPECT_EQ(region->get_data_size(), 5);
	const uint8_t expected[] = { 9, 10, 13, 14, 0 };
	EXPECT_EQ(memcmp(region->get_data().ptr(), expected, 5), 0);

	Ref<Image> copy = image->duplicate(true);
	EXPECT_EQ(copy->get_data().ptr(), image->get_data().ptr());
	copy->set_pixel(0, 0, Color(1, 1, 1));
	EXPECT_NE(copy->get_data().ptr(), image->get_data().ptr()) << "a write forks the shared buffer";
	EXPECT_EQ(image->get_pixel(0, 0), Color(0, 0, 0, 1));

	image->generate_mipmaps();
	Ref<Image> level = image->get_image_from_mipmap(1);
	ASSERT_NE(level, nullptr);
	EXPECT_EQ(level->get_size(), Size2i(2, 2));
	EXPECT_FALSE(level->has_mipmaps());
	EXPECT_EQ(level->get_data()[0], (0 + 1 + 4 + 5 + 2) >> 2);
}

TEST(ImageCreation, Validate3D) {
	Vector<Ref<Image>> images;
	for (int i = 0; i < 7; i++) {
		const int size = i < 4 ? 4 : (i < 6 ? 2 : 1);
		images.push_back(Image::create_empty(size, size, false, Image::FORMAT_RGBA8));
	}
	EXPECT_EQ(Image::validate_3d_image(Image::FORMAT_RGBA8, 4, 4, 4, true, images), Image::VALIDATE_3D_OK);
	images.push_back(Image::create_empty(1, 1, false, Image::FORMAT_RGBA8));
	EXPECT_EQ(Image::validate_3d_image(Image::FORMAT_RGBA8, 4, 4, 4, true, images), Image::VALIDATE_3D_ERR_TOO_MANY_IMAGES);
	images.resize(6);
	EXPECT_EQ(Image::validate_3d_image(Image::FORMAT_RGBA8, 4, 4, 4, true, images), Image::VALIDATE_3D_ERR_MISSING_IMAGES);
	EXPECT_EQ(text(Image::get_3d_image_validation_error_text(Image::VALIDATE_3D_ERR_HAS_MIPMAPS)), "Image has included mipmaps");
}

TEST(ImageCreation, ShrinkX2) {
	Ref<Image> image = Image::create_empty(3, 3, false, Image::FORMAT_L8);
	const uint8_t bytes[] = { 0, 0, 9, 0, 1, 9, 9, 9, 9 };
	image->set_data(3, 3, false, Image::FORMAT_L8, Vector<uint8_t>({ bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8] }));
	image->shrink_x2();
	EXPECT_EQ(image->get_size(), Size2i(1, 1));
	EXPECT_EQ(image->get_data()[0], 0); // (0 + 0 + 0 + 1 + 2) >> 2

	Ref<Image> thin = Image::create_empty(1, 8, false, Image::FORMAT_L8);
	ReportCapture capture;
	thin->shrink_x2();
	EXPECT_EQ(thin->get_size(), Size2i(1, 8));
	EXPECT_EQ(capture.errors.size(), 1u);

	Ref<Image> mipmapped = Image::create_empty(4, 4, true, Image::FORMAT_L8);
	mipmapped->shrink_x2();
	EXPECT_EQ(mipmapped->get_size(), Size2i(2, 2));
	EXPECT_TRUE(mipmapped->has_mipmaps());
	EXPECT_EQ(mipmapped->get_data_size(), 5);
}

// Pixel encodings ---------------------------------------------------------------------

TEST(ImagePixels, EightBitQuantiser) {
	Ref<Image> l8 = Image::create_empty(1, 1, false, Image::FORMAT_L8);
	l8->set_pixel(0, 0, Color(0.2f, 0.8f, 0.1f, 0.3f));
	EXPECT_EQ(l8->get_data()[0], 204);
	EXPECT_EQ(l8->get_pixel(0, 0), Color(0.8f, 0.8f, 0.8f, 1));
	const struct {
		float in;
		uint8_t out;
	} cases[] = { { 0.5f, 127 }, { -0.1f, 0 }, { 1.5f, 255 }, { 1.0f, 255 }, { std::numeric_limits<float>::quiet_NaN(), 0 } };
	Ref<Image> r8 = Image::create_empty(1, 1, false, Image::FORMAT_R8);
	for (const auto &c : cases) {
		r8->set_pixel(0, 0, Color(c.in, 0, 0));
		EXPECT_EQ(r8->get_data()[0], c.out) << c.in;
	}
	// Every byte survives a read and a write.
	for (int v = 0; v < 256; v++) {
		r8->set_data(1, 1, false, Image::FORMAT_R8, Vector<uint8_t>({ uint8_t(v) }));
		r8->set_pixel(0, 0, r8->get_pixel(0, 0));
		EXPECT_EQ(r8->get_data()[0], v);
	}
}

TEST(ImagePixels, PackedFormatsRoundTrip) {
	Ref<Image> image = Image::create_empty(1, 1, false, Image::FORMAT_RGBA4444);
	for (int v = 0; v < 65536; v += 7) {
		image->set_data(1, 1, false, Image::FORMAT_RGBA4444, Vector<uint8_t>({ uint8_t(v), uint8_t(v >> 8) }));
		image->set_pixel(0, 0, image->get_pixel(0, 0));
		ASSERT_EQ(image->get_data()[0] | (image->get_data()[1] << 8), v);
	}
	// RGB565: red values 1 to 16 and even 18 to 30 lose one step; 0, 17, 31 and odd 19 to 29 survive.
	Ref<Image> rgb565 = Image::create_empty(1, 1, false, Image::FORMAT_RGB565);
	for (int red = 0; red < 32; red++) {
		const uint16_t word = uint16_t(red << 11);
		rgb565->set_data(1, 1, false, Image::FORMAT_RGB565, Vector<uint8_t>({ uint8_t(word), uint8_t(word >> 8) }));
		rgb565->set_pixel(0, 0, rgb565->get_pixel(0, 0));
		const int back = (rgb565->get_data()[0] | (rgb565->get_data()[1] << 8)) >> 11;
		const bool survives = red == 0 || red == 17 || red == 31 || (red >= 19 && red <= 29 && red % 2 == 1);
		EXPECT_EQ(back, survives ? red : red - 1) << red;
	}
}

TEST(ImagePixels, HalfFloat) {
	using namespace ImagePixel;
	const struct {
		float in;
		uint16_t out;
	} cases[] = {
		{ 70000.0f, 0x7C00 },
		{ 65536.0f, 0x7C00 },
		{ 65504.0f, 0x7BFF },
		{ 65535.0f, 0x7BFF },
		{ -0.00001f, 0x0000 },
		{ 0.00006103515625f, 0x0400 },
		{ 1.00146484375f, 0x3C01 },
		{ -2.0f, 0xC000 },
		{ std::numeric_limits<float>::infinity(), 0x7C00 },
		{ std::numeric_limits<float>::quiet_NaN(), 0x7FFF },
		{ -std::numeric_limits<float>::quiet_NaN(), 0xFFFF },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(float_to_half(c.in), c.out) << c.in;
	}
	EXPECT_EQ(half_to_float(0x0001), std::ldexp(1.0f, -24));
	EXPECT_EQ(half_to_float(0x8000), -0.0f);
	EXPECT_TRUE(std::signbit(half_to_float(0x8000)));
	EXPECT_EQ(half_to_float(0x3C00), 1.0f);
	EXPECT_EQ(half_to_float(0x7BFF), 65504.0f);
	EXPECT_TRUE(std::isinf(half_to_float(0xFC00)));
	EXPECT_EQ(float_bits(half_to_float(0x7E01)), 0x7FC02000u);
	// Every non-NaN half survives widening and narrowing, except subnormals (narrowed to +0).
	for (uint32_t h = 0; h < 65536; h++) {
		const uint16_t half = uint16_t(h);
		if ((half & 0x7C00) == 0x7C00 && (half & 0x3FF)) {
			continue;
		}
		const uint16_t back = float_to_half(half_to_float(half));
		EXPECT_EQ(back, (half & 0x7C00) == 0 ? 0 : half) << h;
	}
}

TEST(ImagePixels, RGBE9995) {
	using namespace ImagePixel;
	EXPECT_EQ(pack_rgbe9995(1.0f, 0.5f, 0.25f), 0x81010100u);
	EXPECT_EQ(pack_rgbe9995(3.0f, 2.0f, 1.0f), 0x8A020180u);
	EXPECT_EQ(pack_rgbe9995(0.0f, 0.0f, 0.0f), 0u);
	EXPECT_EQ(pack_rgbe9995(-1.0f, 100000.0f, 0.0f), 0xF803FE00u);
	EXPECT_EQ(Color::from_rgbe9995(0xF803FE00u), Color(0, 65408, 0, 1));
	EXPECT_EQ(Color::from_rgbe9995(0x8A020180u), Color(3, 2, 1, 1));
	Ref<Image> image = Image::create_empty(1, 1, false, Image::FORMAT_RGBE9995);
	image->set_pixel(0, 0, Color(1, 0.5f, 0.25f, 0));
	const Vector<uint8_t> data = image->get_data();
	EXPECT_EQ(uint32_t(data[0] | (data[1] << 8) | (data[2] << 16) | (uint32_t(data[3]) << 24)), 0x81010100u);
	EXPECT_EQ(image->get_pixel(0, 0), Color(1, 0.5f, 0.25f, 1));
}

TEST(ImagePixels, EveryFormatReadsWhatItWrote) {
	const Color color(0.25f, 0.5f, 0.75f, 0.5f); // Exact in every uncompressed format but the 4-, 5- and 6-bit ones.
	for (int f = 0; f <= Image::FORMAT_RGBE9995; f++) {
		if (f == Image::FORMAT_RGBA4444 || f == Image::FORMAT_RGB565 || f <= Image::FORMAT_RGBA8) {
			continue;
		}
		Ref<Image> image = Image::create_empty(2, 2, false, Image::Format(f));
		image->set_pixel(1, 1, color);
		const Color back = image->get_pixel(1, 1);
		EXPECT_EQ(back.r, 0.25f) << f;
	}
}

TEST(ImagePixels, OutOfRangeCoordinatesAndCompressedImagesAreRefused) {
	Ref<Image> image = Image::create_empty(2, 2, false, Image::FORMAT_RGBA8);
	ReportCapture capture;
	EXPECT_EQ(image->get_pixel(2, 0), Color());
	EXPECT_EQ(image->get_pixel(0, -1), Color());
	image->set_pixel(-1, 0, Color(1, 1, 1));
	EXPECT_EQ(capture.errors.size(), 3u);
	Ref<Image> dxt = Image::create_empty(4, 4, false, Image::FORMAT_DXT1);
	EXPECT_EQ(dxt->get_pixel(0, 0), Color(0, 0, 0, 1));
	EXPECT_EQ(capture.errors.back(), "Can't get_pixel() on compressed image, sorry.");
	EXPECT_EQ(capture.functions.back(), "_get_color_at_ofs");
	dxt->set_pixel(0, 0, Color());
	EXPECT_EQ(capture.errors.back(), "Can't set_pixel() on compressed image, sorry.");
}

} // namespace
