// Image operations: conversion, resizing, mipmaps, rotation, blit, blend,
// fill, used rectangle, colour adjustment, compression hooks and metrics.

#include "core/io/image.h"

#include "core/report_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

Ref<Image> make(int p_w, int p_h, Image::Format p_format, std::vector<uint8_t> p_bytes, bool p_mipmaps = false) {
	Vector<uint8_t> data;
	data.resize(int64_t(p_bytes.size()));
	if (!p_bytes.empty()) {
		memcpy(data.ptrw(), p_bytes.data(), p_bytes.size());
	}
	Ref<Image> image = Image::create_from_data(p_w, p_h, p_mipmaps, p_format, data);
	EXPECT_FALSE(image->is_empty());
	return image;
}

std::vector<uint8_t> bytes(const Ref<Image> &p_image) {
	const Vector<uint8_t> data = p_image->get_data();
	return std::vector<uint8_t>(data.ptr(), data.ptr() + data.size());
}

std::vector<float> floats(const Ref<Image> &p_image) {
	const Vector<uint8_t> data = p_image->get_data();
	std::vector<float> out(size_t(data.size() / 4));
	memcpy(out.data(), data.ptr(), out.size() * 4);
	return out;
}

Ref<Image> make_floats(int p_w, int p_h, Image::Format p_format, std::vector<float> p_values) {
	std::vector<uint8_t> raw(p_values.size() * 4);
	memcpy(raw.data(), p_values.data(), raw.size());
	return make(p_w, p_h, p_format, raw);
}

// Conversion ---------------------------------------------------------------------------

TEST(ImageConvert, EightBitFastPath) {
	struct Case {
		Image::Format from;
		std::vector<uint8_t> in;
		Image::Format to;
		std::vector<uint8_t> out;
	};
	const Case cases[] = {
		{ Image::FORMAT_RGBA8, { 255, 0, 0, 128 }, Image::FORMAT_L8, { 54 } },
		{ Image::FORMAT_RGBA8, { 255, 0, 0, 128 }, Image::FORMAT_LA8, { 54, 128 } },
		{ Image::FORMAT_RGBA8, { 0, 255, 0, 7 }, Image::FORMAT_L8, { 182 } },
		{ Image::FORMAT_RGBA8, { 0, 0, 255, 7 }, Image::FORMAT_L8, { 18 } },
		{ Image::FORMAT_RGBA8, { 51, 204, 25, 255 }, Image::FORMAT_L8, { 159 } },
		{ Image::FORMAT_L8, { 100 }, Image::FORMAT_RGBA8, { 100, 100, 100, 255 } },
		{ Image::FORMAT_R8, { 200 }, Image::FORMAT_RGB8, { 200, 0, 0 } },
		{ Image::FORMAT_R8, { 200 }, Image::FORMAT_L8, { uint8_t((13938 * 200 + 32768) >> 16) } },
		{ Image::FORMAT_LA8, { 9, 77 }, Image::FORMAT_L8, { 9 } },
		{ Image::FORMAT_L8, { 9 }, Image::FORMAT_LA8, { 9, 255 } },
		{ Image::FORMAT_RGBA8, { 1, 2, 3, 4 }, Image::FORMAT_RG8, { 1, 2 } },
		{ Image::FORMAT_RG8, { 1, 2 }, Image::FORMAT_RGBA8, { 1, 2, 0, 255 } },
	};
	for (const Case &c : cases) {
		Ref<Image> image = make(1, 1, c.from, c.in);
		image->convert(c.to);
		EXPECT_EQ(image->get_format(), c.to);
		EXPECT_EQ(bytes(image), c.out) << c.from << " -> " << c.to;
	}
}

TEST(ImageConvert, FloatAndHalfFamilies) {
	Ref<Image> rgf = make_floats(1, 1, Image::FORMAT_RGF, { 0.5f, 2.0f });
	rgf->convert(Image::FORMAT_RGBAF);
	EXPECT_EQ(floats(rgf), (std::vector<float>{ 0.5f, 2.0f, 0.0f, 1.0f }));
	Ref<Image> rgbah = make(1, 1, Image::FORMAT_RGBAH, { 0x01, 0x7E, 2, 3, 4, 5, 6, 7 }); // red is a NaN pattern
	rgbah->convert(Image::FORMAT_RH);
	EXPECT_EQ(bytes(rgbah), (std::vector<uint8_t>{ 0x01, 0x7E }));
	Ref<Image> rh = make(1, 1, Image::FORMAT_RH, { 0x00, 0x3C });
	rh->convert(Image::FORMAT_RGBAH);
	EXPECT_EQ(bytes(rh), (std::vector<uint8_t>{ 0x00, 0x3C, 0, 0, 0, 0, 0x00, 0x3C }));
}

TEST(ImageConvert, GeneralPath) {
	Ref<Image> image = make(1, 1, Image::FORMAT_RGBA8, { 0, 51, 255, 102 });
	image->convert(Image::FORMAT_RGBAF);
	EXPECT_EQ(floats(image), (std::vector<float>{ 0.0f, 0.2f, 1.0f, 0.4f }));
	Ref<Image> grey = make_floats(1, 1, Image::FORMAT_RGBAF, { 0.2f, 0.8f, 0.1f, 1.0f });
	grey->convert(Image::FORMAT_L8);
	EXPECT_EQ(bytes(grey), std::vector<uint8_t>{ 204 });
	Ref<Image> packed = make(1, 1, Image::FORMAT_RGBA8, { 255, 255, 0, 255 });
	packed->convert(Image::FORMAT_RGB565);
	EXPECT_EQ(bytes(packed), (std::vector<uint8_t>{ 0xE0, 0xFF }));
}

TEST(ImageConvert, MipmapsAndRefusals) {
	Ref<Image> image = Image::create_empty(4, 4, true, Image::FORMAT_RGBA8);
	image->fill(Color(1, 0, 0, 1));
	image->generate_mipmaps();
	image->convert(Image::FORMAT_RGBF);
	EXPECT_TRUE(image->has_mipmaps());
	EXPECT_EQ(image->get_data_size(), 21 * 12);
	EXPECT_EQ(floats(image).back(), 0.0f);
	EXPECT_EQ(floats(image)[floats(image).size() - 3], 1.0f);

	ReportCapture capture;
	Image empty;
	empty.convert(Image::FORMAT_RGBA8);
	image->convert(Image::FORMAT_RGBF);
	EXPECT_EQ(capture.errors.size(), 0u);
	image->convert(Image::Format(39));
	EXPECT_EQ(capture.errors.back(), "The Image format specified (39) is out of range. See Image's Format enum.");
	image->convert(Image::FORMAT_DXT1);
	EXPECT_EQ(capture.errors.back(), "Cannot convert to (or from) compressed formats. Use compress() and decompress() instead.");
	EXPECT_EQ(image->get_format(), Image::FORMAT_RGBF);
}

TEST(ImageConvert, SRGBTables) {
	std::vector<uint8_t> ramp(256 * 3);
	for (int i = 0; i < 256; i++) {
		ramp[i * 3] = ramp[i * 3 + 1] = ramp[i * 3 + 2] = uint8_t(i);
	}
	Ref<Image> image = make(256, 1, Image::FORMAT_RGB8, ramp);
	image->srgb_to_linear();
	const std::vector<uint8_t> linear = bytes(image);
	for (int i = 0; i <= 12; i++) {
		EXPECT_EQ(linear[i * 3], 0);
	}
	EXPECT_EQ(linear[13 * 3], 1);
	EXPECT_EQ(linear[22 * 3], 2);
	EXPECT_EQ(linear[128 * 3], 55);
	EXPECT_EQ(linear[255 * 3], 255);
	image = make(256, 1, Image::FORMAT_RGB8, ramp);
	image->linear_to_srgb();
	const std::vector<uint8_t> srgb = bytes(image);
	EXPECT_EQ(srgb[0], 0);
	EXPECT_EQ(srgb[1 * 3], 12);
	EXPECT_EQ(srgb[2 * 3], 21);
	EXPECT_EQ(srgb[3 * 3], 28);
	EXPECT_EQ(srgb[128 * 3], 187);
	EXPECT_EQ(srgb[255 * 3], 255);
	Ref<Image> rgba = make(1, 1, Image::FORMAT_RGBA8, { 128, 128, 128, 128 });
	rgba->srgb_to_linear();
	EXPECT_EQ(bytes(rgba), (std::vector<uint8_t>{ 55, 55, 55, 128 }));
	ReportCapture capture;
	make(1, 1, Image::FORMAT_L8, { 1 })->srgb_to_linear();
	EXPECT_EQ(capture.errors.back(), "Condition \"format != FORMAT_RGB8 && format != FORMAT_RGBA8\" is true.");
}

TEST(ImageConvert, ChannelOperations) {
	Ref<Image> image = make(3, 1, Image::FORMAT_RGBA8, { 200, 100, 50, 128, 9, 9, 9, 255, 9, 9, 9, 0 });
	image->premultiply_alpha();
	EXPECT_EQ(bytes(image), (std::vector<uint8_t>{ 100, 50, 25, 128, 9, 9, 9, 255, 0, 0, 0, 0 }));
	Ref<Image> ra = make(1, 1, Image::FORMAT_RGBA8, { 10, 20, 30, 40 });
	ra->convert_ra_rgba8_to_rg();
	EXPECT_EQ(bytes(ra), (std::vector<uint8_t>{ 10, 40, 0, 255 }));
	Ref<Image> normal = make(1, 1, Image::FORMAT_RGB8, { 10, 20, 30 });
	normal->normal_map_to_xy();
	EXPECT_EQ(normal->get_format(), Image::FORMAT_LA8);
	EXPECT_EQ(bytes(normal), (std::vector<uint8_t>{ 20, 10 }));
	Ref<Image> bump = make(1, 1, Image::FORMAT_L8, { 77 });
	bump->bump_map_to_normal_map(3.0f);
	EXPECT_EQ(bump->get_format(), Image::FORMAT_RGBA8);
	EXPECT_EQ(bytes(bump), (std::vector<uint8_t>{ 127, 127, 255, 255 }));
	Ref<Image> rgbe = Image::create_empty(2, 1, false, Image::FORMAT_RGBE9995);
	// The single-precision encoding of 1.0 lands just below 1 (254); 2.0 saturates.
	rgbe->set_pixel(0, 0, Color(2, 0.5f, 0));
	rgbe->set_pixel(1, 0, Color(1, 0, 0));
	Ref<Image> srgb = rgbe->rgbe_to_srgb();
	ASSERT_NE(srgb, nullptr);
	EXPECT_EQ(srgb->get_format(), Image::FORMAT_RGB8);
	EXPECT_EQ(bytes(srgb)[0], 255);
	EXPECT_EQ(bytes(srgb)[1], 187);
	EXPECT_EQ(bytes(srgb)[3], 254);
	ReportCapture capture;
	EXPECT_EQ(make(1, 1, Image::FORMAT_L8, { 1 })->rgbe_to_srgb(), nullptr);
	EXPECT_EQ(capture.errors.back(), "Condition \"format != FORMAT_RGBE9995\" is true. Returning: Ref<Image>()");
}

TEST(ImageConvert, FixAlphaEdges) {
	Ref<Image> image = make(3, 1, Image::FORMAT_RGBA8, { 1, 2, 3, 19, 50, 60, 70, 255, 7, 7, 7, 20 });
	image->fix_alpha_edges();
	EXPECT_EQ(bytes(image), (std::vector<uint8_t>{ 50, 60, 70, 19, 50, 60, 70, 255, 7, 7, 7, 20 }));
}

// Resize ------------------------------------------------------------------------------------

struct ResizeCase {
	std::vector<uint8_t> in;
	int from_w, to_w;
	Image::Interpolation interpolation;
	std::vector<uint8_t> out;
};

TEST(ImageResize, GoldenRows) {
	const ResizeCase cases[] = {
		{ { 10, 20, 30, 40 }, 4, 2, Image::INTERPOLATE_NEAREST, { 20, 40 } },
		{ { 10, 20 }, 2, 3, Image::INTERPOLATE_NEAREST, { 10, 20, 20 } },
		{ { 0, 255 }, 2, 4, Image::INTERPOLATE_BILINEAR, { 0, 63, 191, 255 } },
		{ { 0, 255 }, 2, 4, Image::INTERPOLATE_CUBIC, { 0, 52, 203, 255 } },
		{ { 0, 255 }, 2, 4, Image::INTERPOLATE_LANCZOS, { 0, 59, 196, 255 } },
		{ { 100, 100 }, 2, 8, Image::INTERPOLATE_CUBIC, { 104, 101, 100, 100, 100, 100, 100, 100 } },
		{ { 100, 100 }, 2, 7, Image::INTERPOLATE_LANCZOS, { 100, 100, 100, 100, 100, 100, 100 } },
		{ { 100 }, 1, 5, Image::INTERPOLATE_BILINEAR, { 100, 100, 100, 100, 100 } },
		{ { 0, 255 }, 2, 4, Image::INTERPOLATE_TRILINEAR, { 0, 63, 191, 255 } },
	};
	for (const ResizeCase &c : cases) {
		Ref<Image> image = make(c.from_w, 1, Image::FORMAT_L8, c.in);
		image->resize(c.to_w, 1, c.interpolation);
		EXPECT_EQ(bytes(image), c.out) << "mode " << c.interpolation << " to " << c.to_w;
	}
}

TEST(ImageResize, FloatAndHalfKernels) {
	Ref<Image> f = make_floats(2, 1, Image::FORMAT_RF, { 0.0f, 1.0f });
	f->resize(4, 1, Image::INTERPOLATE_BILINEAR);
	EXPECT_EQ(floats(f), (std::vector<float>{ 0.0f, 0.25f, 0.75f, 1.0f }));
	Ref<Image> overshoot = make_floats(2, 1, Image::FORMAT_RF, { 0.0f, 1.0f });
	overshoot->resize(8, 1, Image::INTERPOLATE_CUBIC);
	EXPECT_LT(floats(overshoot)[0], 0.0f) << "float results keep the overshoot";
	// Half: −0 survives nearest but becomes +0 through an interpolating kernel.
	Ref<Image> h = make(2, 1, Image::FORMAT_RH, { 0x00, 0x80, 0x00, 0x80 });
	Ref<Image> h2 = h->duplicate();
	h->resize(4, 1, Image::INTERPOLATE_NEAREST);
	EXPECT_EQ(bytes(h), (std::vector<uint8_t>{ 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80 }));
	h2->resize(4, 1, Image::INTERPOLATE_BILINEAR);
	EXPECT_EQ(bytes(h2), std::vector<uint8_t>(8, 0));
}

TEST(ImageResize, TrilinearUsesMipmapLevels) {
	Ref<Image> image = Image::create_empty(8, 8, false, Image::FORMAT_L8);
	for (int y = 0; y < 8; y++) {
		for (int x = 0; x < 8; x++) {
			image->set_pixel(x, y, Color(((x * 37 + y * 11) % 256) / 255.0f, 0, 0));
		}
	}
	image->generate_mipmaps();
	Ref<Image> level = image->get_image_from_mipmap(1);
	Ref<Image> tri = image->duplicate();
	tri->resize(4, 4, Image::INTERPOLATE_TRILINEAR);
	EXPECT_TRUE(tri->has_mipmaps());
	Ref<Image> base_only = tri->get_image_from_mipmap(0);
	EXPECT_EQ(bytes(base_only), bytes(level));

	// Between levels 1 and 2: the finer level's share is trunc(weight × 256).
	Ref<Image> between = image->duplicate();
	between->resize(3, 3, Image::INTERPOLATE_TRILINEAR);
	const float lvl = std::log(1.0f / 0.375f) / 0.6931472f;
	const uint32_t a = uint32_t(uint16_t((1.0f - (lvl - 1.0f)) * 256.0f));
	Ref<Image> fine = image->get_image_from_mipmap(1);
	fine->resize(3, 3, Image::INTERPOLATE_BILINEAR);
	Ref<Image> coarse = image->get_image_from_mipmap(2);
	coarse->resize(3, 3, Image::INTERPOLATE_BILINEAR);
	const std::vector<uint8_t> fb = bytes(fine), cb = bytes(coarse);
	const std::vector<uint8_t> got = bytes(between->get_image_from_mipmap(0));
	for (size_t i = 0; i < got.size(); i++) {
		EXPECT_EQ(got[i], (cb[i] * (256 - a) + fb[i] * a) >> 8);
	}
}

TEST(ImageResize, ChecksAndSpecialCases) {
	ReportCapture capture;
	Image empty;
	empty.resize(2, 2);
	EXPECT_EQ(capture.errors.back(), "Cannot resize image before creating it, use set_data() first.");
	Ref<Image> image = Image::create_empty(4, 4, true, Image::FORMAT_RGBA8);
	image->resize(65536, 65536);
	EXPECT_EQ(capture.errors.back(), "Too many pixels for image, maximum is 268435456 pixels.");
	image->resize(0, 4);
	EXPECT_EQ(capture.errors.back(), "Image width must be greater than 0.");
	const size_t reports = capture.errors.size();
	const uint8_t *before = image->get_data().ptr();
	image->resize(4, 4, Image::INTERPOLATE_TRILINEAR);
	EXPECT_EQ(image->get_data().ptr(), before);
	EXPECT_EQ(capture.errors.size(), reports);
	image->resize(3, 5, Image::INTERPOLATE_CUBIC);
	EXPECT_TRUE(image->has_mipmaps());
	EXPECT_EQ(image->get_data_size(), Image::get_image_data_size(3, 5, Image::FORMAT_RGBA8, true));

	Ref<Image> po2 = Image::create_empty(3, 5, false, Image::FORMAT_L8);
	po2->resize_to_po2();
	EXPECT_EQ(po2->get_size(), Size2i(4, 8));
	po2->resize_to_po2(true);
	EXPECT_EQ(po2->get_size(), Size2i(8, 8));

	// Packed formats are resampled through a wider format instead of coming out blank.
	Ref<Image> packed = Image::create_empty(2, 2, false, Image::FORMAT_RGB565);
	packed->fill(Color(1, 0, 1));
	packed->resize(4, 4, Image::INTERPOLATE_BILINEAR);
	EXPECT_EQ(packed->get_pixel(3, 3), Color(1, 0, 1));

	Ref<Image> cropped = make(2, 2, Image::FORMAT_L8, { 1, 2, 3, 4 });
	cropped->crop(3, 1);
	EXPECT_EQ(bytes(cropped), (std::vector<uint8_t>{ 1, 2, 0 }));
	Ref<Image> cleared = Image::create_empty(4, 4, true, Image::FORMAT_L8);
	cleared->clear_mipmaps();
	EXPECT_FALSE(cleared->has_mipmaps());
	EXPECT_EQ(cleared->get_data_size(), 16);
}

// Mipmaps ------------------------------------------------------------------------------------

TEST(ImageMipmaps, Reductions) {
	Ref<Image> row = make(4, 1, Image::FORMAT_L8, { 0, 1, 2, 3 });
	EXPECT_EQ(row->generate_mipmaps(), OK);
	EXPECT_EQ(bytes(row), (std::vector<uint8_t>{ 0, 1, 2, 3, 1, 3, 2 }));
	Ref<Image> odd = make(3, 3, Image::FORMAT_L8, { 0, 4, 100, 8, 12, 100, 100, 100, 100 });
	odd->generate_mipmaps();
	EXPECT_EQ(bytes(odd).back(), 6);
	Ref<Image> one = make(1, 1, Image::FORMAT_L8, { 5 });
	EXPECT_EQ(one->generate_mipmaps(), OK);
	EXPECT_TRUE(one->has_mipmaps());
	EXPECT_EQ(one->get_data_size(), 1);
}

TEST(ImageMipmaps, Renormalise) {
	struct Case {
		uint8_t in;
		uint8_t out;
	};
	const Case cases[] = { { 0, 53 }, { 255, 201 } };
	for (const Case &c : cases) {
		Ref<Image> image = make(2, 2, Image::FORMAT_RGB8, std::vector<uint8_t>(12, c.in));
		image->generate_mipmaps(true);
		EXPECT_EQ(bytes(image).back(), c.out);
	}
	Ref<Image> wide = make(2, 1, Image::FORMAT_RGB8, { 128, 128, 255, 128, 128, 255 });
	wide->generate_mipmaps(true);
	const std::vector<uint8_t> wb = bytes(wide);
	EXPECT_EQ(std::vector<uint8_t>(wb.end() - 3, wb.end()), (std::vector<uint8_t>{ 127, 127, 254 }));
	Ref<Image> f = make_floats(2, 1, Image::FORMAT_RGBF, { 3, 0, 4, 3, 0, 4 });
	f->generate_mipmaps(true);
	const std::vector<float> fv = floats(f);
	EXPECT_FLOAT_EQ(fv[6], 0.6f);
	EXPECT_FLOAT_EQ(fv[8], 0.8f);
	Ref<Image> zero = make_floats(2, 1, Image::FORMAT_RGBF, { 0, 0, 0, 0, 0, 0 });
	zero->generate_mipmaps(true);
	EXPECT_EQ(floats(zero)[6], 0.0f);
}

TEST(ImageMipmaps, EveryKernelFormatIsIdempotentAndRefusals) {
	for (int f = 0; f <= Image::FORMAT_RGBE9995; f++) {
		if (f == Image::FORMAT_RGBA4444) {
			continue;
		}
		Ref<Image> image = Image::create_empty(5, 3, false, Image::Format(f));
		for (int y = 0; y < 3; y++) {
			for (int x = 0; x < 5; x++) {
				image->set_pixel(x, y, Color(x * 0.2f, y * 0.3f, 0.5f, 0.75f));
			}
		}
		ASSERT_EQ(image->generate_mipmaps(), OK);
		const std::vector<uint8_t> once = bytes(image);
		image->generate_mipmaps();
		EXPECT_EQ(bytes(image), once) << f;
	}
	ReportCapture capture;
	EXPECT_EQ(Image::create_empty(2, 2, false, Image::FORMAT_RGBA4444)->generate_mipmaps(), ERR_UNAVAILABLE);
	EXPECT_EQ(capture.errors.back(), "Cannot generate mipmaps from RGBA4444 format.");
	EXPECT_EQ(Image::create_empty(4, 4, false, Image::FORMAT_DXT1)->generate_mipmaps(), ERR_UNAVAILABLE);
	EXPECT_EQ(Image().generate_mipmaps(), ERR_UNCONFIGURED);
	// Half results below 2^-14 become +0.
	Ref<Image> h = make(2, 1, Image::FORMAT_RH, { 0x00, 0x04, 0x00, 0x00 });
	h->generate_mipmaps();
	EXPECT_EQ(bytes(h)[4] | (bytes(h)[5] << 8), 0);
}

// Rotation and flipping -----------------------------------------------------------------

TEST(ImageRotate, QuarterTurns) {
	// Rows A B C / D E F.
	const std::vector<uint8_t> abc = { 'A', 'B', 'C', 'D', 'E', 'F' };
	Ref<Image> cw = make(3, 2, Image::FORMAT_L8, abc);
	cw->rotate_90(CLOCKWISE);
	EXPECT_EQ(cw->get_size(), Size2i(2, 3));
	EXPECT_EQ(bytes(cw), (std::vector<uint8_t>{ 'D', 'A', 'E', 'B', 'F', 'C' }));
	Ref<Image> ccw = make(3, 2, Image::FORMAT_L8, abc);
	ccw->rotate_90(COUNTERCLOCKWISE);
	EXPECT_EQ(bytes(ccw), (std::vector<uint8_t>{ 'C', 'F', 'B', 'E', 'A', 'D' }));
	// Against a reference copy, for many shapes and both directions.
	for (int w = 1; w <= 7; w++) {
		for (int h = 1; h <= 7; h++) {
			std::vector<uint8_t> in(size_t(w * h) * 3);
			for (size_t i = 0; i < in.size(); i++) {
				in[i] = uint8_t(i * 7 + 1);
			}
			for (int dir = 0; dir < 2; dir++) {
				Ref<Image> image = make(w, h, Image::FORMAT_RGB8, in);
				image->rotate_90(ClockDirection(dir));
				std::vector<uint8_t> expected(in.size());
				for (int y = 0; y < w; y++) {
					for (int x = 0; x < h; x++) {
						const int ox = dir == 0 ? y : w - 1 - y;
						const int oy = dir == 0 ? h - 1 - x : x;
						memcpy(&expected[(y * h + x) * 3], &in[(oy * w + ox) * 3], 3);
					}
				}
				EXPECT_EQ(bytes(image), expected) << w << "x" << h << " dir " << dir;
			}
		}
	}
	Ref<Image> square = make(2, 2, Image::FORMAT_L8, { 1, 2, 3, 4 });
	for (int i = 0; i < 4; i++) {
		square->rotate_90(CLOCKWISE);
	}
	EXPECT_EQ(bytes(square), (std::vector<uint8_t>{ 1, 2, 3, 4 }));
}

TEST(ImageRotate, HalfTurnAndFlips) {
	Ref<Image> image = make(3, 2, Image::FORMAT_L8, { 1, 2, 3, 4, 5, 6 });
	image->rotate_180();
	EXPECT_EQ(bytes(image), (std::vector<uint8_t>{ 6, 5, 4, 3, 2, 1 }));
	image->flip_x();
	EXPECT_EQ(bytes(image), (std::vector<uint8_t>{ 4, 5, 6, 1, 2, 3 }));
	image->flip_y();
	EXPECT_EQ(bytes(image), (std::vector<uint8_t>{ 1, 2, 3, 4, 5, 6 }));
	// Mipmaps are rebuilt from the flipped base.
	Ref<Image> mipmapped = make(2, 2, Image::FORMAT_RGBA8, { 0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 9, 9, 9, 9 }, true);
	mipmapped->flip_x();
	EXPECT_TRUE(mipmapped->has_mipmaps());
	EXPECT_EQ(bytes(mipmapped)[16], (0 + 4 + 8 + 12 + 2) >> 2);
	// Float pixels move intact, NaNs included.
	Ref<Image> nan = make(1, 2, Image::FORMAT_RGBAF, { 0x01, 0x00, 0xC0, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
			0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
	nan->flip_y();
	EXPECT_EQ(bytes(nan)[16], 0x01);
	EXPECT_EQ(bytes(nan)[19], 0x7F);
	ReportCapture capture;
	Ref<Image> packed = Image::create_empty(2, 2, true, Image::FORMAT_RGBA4444);
	packed->rotate_180();
	EXPECT_FALSE(packed->has_mipmaps());
	EXPECT_EQ(capture.errors.back(), "Cannot generate mipmaps from RGBA4444 format.");
}

// Blit, blend, fill, used rectangle ---------------------------------------------------------------

std::vector<uint8_t> grid(int p_w, int p_h) {
	std::vector<uint8_t> out(size_t(p_w * p_h));
	for (size_t i = 0; i < out.size(); i++) {
		out[i] = uint8_t(i + 1);
	}
	return out;
}

TEST(ImageBlit, Clipping) {
	Ref<Image> src = make(4, 4, Image::FORMAT_L8, grid(4, 4));
	Ref<Image> dst = Image::create_empty(5, 5, false, Image::FORMAT_L8);
	dst->blit_rect(src, Rect2i(-2, 0, 4, 4), Point2i(1, 1));
	const std::vector<uint8_t> d = bytes(dst);
	EXPECT_EQ(d[1 * 5 + 3], 1);
	EXPECT_EQ(d[1 * 5 + 4], 2);
	EXPECT_EQ(d[1 * 5 + 2], 0);
	Ref<Image> dst2 = Image::create_empty(3, 3, false, Image::FORMAT_L8);
	dst2->blit_rect(src, Rect2i(0, 0, 3, 3), Point2i(-1, -1));
	EXPECT_EQ(bytes(dst2), (std::vector<uint8_t>{ 6, 7, 0, 10, 11, 0, 0, 0, 0 }));
	ReportCapture capture;
	dst2->blit_rect(src, Rect2i(10, 10, 3, 3), Point2i(0, 0));
	dst2->blit_rect(src, Rect2i(0, 0, -3, 3), Point2i(0, 0));
	EXPECT_EQ(capture.errors.size(), 0u);
	dst2->blit_rect(nullptr, Rect2i(0, 0, 1, 1), Point2i());
	EXPECT_EQ(capture.errors.back(), "Cannot blit_rect an image: invalid source Image object.");
	dst2->blit_rect(Image::create_empty(2, 2, false, Image::FORMAT_RGB8), Rect2i(0, 0, 1, 1), Point2i());
	EXPECT_EQ(capture.errors.back(), "Condition \"format != p_src->format\" is true.");
}

TEST(ImageBlit, Masks) {
	Ref<Image> src = make(2, 1, Image::FORMAT_L8, { 7, 8 });
	Ref<Image> mask = make(2, 1, Image::FORMAT_RGBA8, { 0, 0, 0, 1, 0, 0, 0, 0 });
	Ref<Image> dst = Image::create_empty(2, 1, false, Image::FORMAT_L8);
	dst->blit_rect_mask(src, mask, Rect2i(0, 0, 2, 1), Point2i());
	EXPECT_EQ(bytes(dst), (std::vector<uint8_t>{ 7, 0 }));
	Ref<Image> rgb_mask = make(2, 1, Image::FORMAT_RGB8, { 0, 0, 0, 0, 0, 0 });
	dst->blit_rect_mask(src, rgb_mask, Rect2i(0, 0, 2, 1), Point2i());
	EXPECT_EQ(bytes(dst), (std::vector<uint8_t>{ 7, 8 }));
}

TEST(ImageBlend, Composite) {
	Ref<Image> src = Image::create_empty(1, 1, false, Image::FORMAT_RGBAF);
	src->set_pixel(0, 0, Color(1, 0, 0, 0.5f));
	Ref<Image> opaque = Image::create_empty(1, 1, false, Image::FORMAT_RGBAF);
	opaque->set_pixel(0, 0, Color(0, 0, 1, 1));
	opaque->blend_rect(src, Rect2i(0, 0, 1, 1), Point2i());
	EXPECT_EQ(opaque->get_pixel(0, 0), Color(0.5f, 0, 0.5f, 1));
	Ref<Image> clear = Image::create_empty(1, 1, false, Image::FORMAT_RGBAF);
	clear->set_pixel(0, 0, Color(0, 0, 1, 0));
	clear->blend_rect(src, Rect2i(0, 0, 1, 1), Point2i());
	EXPECT_EQ(clear->get_pixel(0, 0), Color(1, 0, 0, 0.5f));
	Ref<Image> mask = make(1, 1, Image::FORMAT_LA8, { 255, 0 });
	Ref<Image> masked = Image::create_empty(1, 1, false, Image::FORMAT_RGBAF);
	masked->blend_rect_mask(src, mask, Rect2i(0, 0, 1, 1), Point2i());
	EXPECT_EQ(masked->get_pixel(0, 0), Color(0, 0, 0, 0));
}

TEST(ImageFill, WholeAndRect) {
	Ref<Image> image = Image::create_empty(3, 3, true, Image::FORMAT_RGBA8);
	image->fill(Color(1, 0, 0, 1));
	const std::vector<uint8_t> b = bytes(image);
	for (int i = 0; i < 9; i++) {
		EXPECT_EQ(b[i * 4], 255);
	}
	EXPECT_EQ(b[36], 0) << "the mipmap level is left as it was";
	Ref<Image> ten = Image::create_empty(10, 10, false, Image::FORMAT_L8);
	ten->fill_rect(Rect2i(5, 5, -3, -3), Color(1, 1, 1));
	for (int y = 0; y < 10; y++) {
		for (int x = 0; x < 10; x++) {
			EXPECT_EQ(bytes(ten)[y * 10 + x], (x >= 2 && x <= 4 && y >= 2 && y <= 4) ? 255 : 0) << x << "," << y;
		}
	}
	Ref<Image> rows = Image::create_empty(4, 3, false, Image::FORMAT_L8);
	rows->fill_rect(Rect2i(-5, 1, 100, 100), Color(0.5f, 0, 0));
	EXPECT_EQ(bytes(rows), (std::vector<uint8_t>{ 0, 0, 0, 0, 127, 127, 127, 127, 127, 127, 127, 127 }));
	ReportCapture capture;
	Image().fill(Color());
	EXPECT_EQ(capture.errors.size(), 0u);
	Image::create_empty(4, 4, false, Image::FORMAT_DXT1)->fill(Color());
	EXPECT_EQ(capture.errors.back(), "Cannot fill in compressed image formats.");
}

TEST(ImageUsedRect, Cases) {
	Ref<Image> image = Image::create_empty(6, 8, false, Image::FORMAT_RGBA8);
	EXPECT_EQ(image->get_used_rect(), Rect2i());
	image->set_pixel(3, 5, Color(0, 0, 0, 0.01f));
	EXPECT_EQ(image->get_used_rect(), Rect2i(3, 5, 1, 1));
	image->set_pixel(1, 6, Color(0, 0, 0, 1));
	EXPECT_EQ(image->get_used_rect(), Rect2i(1, 5, 3, 2));
	EXPECT_EQ(Image::create_empty(6, 8, false, Image::FORMAT_RGB8)->get_used_rect(), Rect2i(0, 0, 6, 8));
	EXPECT_EQ(Image::create_empty(6, 8, false, Image::FORMAT_RGB565)->get_used_rect(), Rect2i(0, 0, 6, 8));
}

// Colour adjustment -------------------------------------------------------------------------------

TEST(ImageAdjust, Goldens) {
	std::vector<uint8_t> ramp(256);
	for (int i = 0; i < 256; i++) {
		ramp[i] = uint8_t(i);
	}
	Ref<Image> neutral = make(256, 1, Image::FORMAT_L8, ramp);
	neutral->adjust_bcs(1, 1, 1);
	const std::vector<uint8_t> n = bytes(neutral);
	for (int i = 0; i < 256; i++) {
		EXPECT_EQ(n[i], (i >= 1 && i <= 63) ? i - 1 : i) << i;
	}
	Ref<Image> bright = make(4, 1, Image::FORMAT_L8, { 1, 2, 100, 128 });
	bright->adjust_bcs(2, 1, 1);
	EXPECT_EQ(bytes(bright), (std::vector<uint8_t>{ 1, 3, 200, 255 }));
	Ref<Image> red = make(1, 1, Image::FORMAT_R8, { 255 });
	red->adjust_bcs(1, 1, 0);
	EXPECT_EQ(bytes(red), std::vector<uint8_t>{ 85 });
	Ref<Image> flat = make(1, 1, Image::FORMAT_RGBA8, { 10, 200, 30, 77 }, false);
	flat->adjust_bcs(1, 0, 1);
	EXPECT_EQ(bytes(flat), (std::vector<uint8_t>{ 127, 127, 127, 77 }));
	Ref<Image> mip = make(2, 1, Image::FORMAT_L8, { 100, 100, 100 }, true);
	mip->adjust_bcs(2, 1, 1);
	EXPECT_EQ(bytes(mip), (std::vector<uint8_t>{ 200, 200, 200 }));
}

// Compression hooks, channels, metrics -------------------------------------------------------------

void fake_decompress(Image *p_image) {
	p_image->initialize_data(p_image->get_width(), p_image->get_height(), false, Image::FORMAT_RGBA8);
}

TEST(ImageCompress, SlotsAndRefusals) {
	Ref<Image> image = Image::create_empty(4, 4, false, Image::FORMAT_RGBA8);
	ReportCapture capture;
	EXPECT_EQ(image->compress(Image::COMPRESS_S3TC), ERR_UNAVAILABLE);
	EXPECT_EQ(capture.errors.back(), "Parameter \"_image_compress_bc_func\" is null.");
	EXPECT_EQ(image->compress(Image::CompressMode(5)), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.errors.back(), "Invalid compress mode.");
	const size_t reports = capture.errors.size();
	EXPECT_EQ(image->decompress(), ERR_UNAVAILABLE);
	EXPECT_EQ(capture.errors.size(), reports);
	Ref<Image> dxt = Image::create_empty(4, 4, false, Image::FORMAT_DXT1);
	EXPECT_EQ(dxt->decompress(), ERR_UNAVAILABLE);
	Image::_image_decompress_bc_func = &fake_decompress;
	EXPECT_EQ(dxt->decompress(), OK);
	EXPECT_FALSE(dxt->is_compressed());
	Image::_image_decompress_bc_func = nullptr;
}

TEST(ImageCompress, UsedChannelsAlphaAndVisibility) {
	const auto rgb = [](uint8_t r, uint8_t g, uint8_t b) { return make(1, 1, Image::FORMAT_RGB8, { r, g, b }); };
	EXPECT_EQ(rgb(0, 0, 200)->detect_used_channels(), Image::USED_CHANNELS_RGB);
	EXPECT_EQ(rgb(0, 200, 0)->detect_used_channels(), Image::USED_CHANNELS_RG);
	EXPECT_EQ(rgb(0, 200, 0)->detect_used_channels(Image::COMPRESS_SOURCE_SRGB), Image::USED_CHANNELS_RGB);
	EXPECT_EQ(rgb(90, 90, 90)->detect_used_channels(), Image::USED_CHANNELS_L);
	EXPECT_EQ(rgb(90, 9, 90)->detect_used_channels(Image::COMPRESS_SOURCE_NORMAL), Image::USED_CHANNELS_RG);
	EXPECT_EQ(make(1, 1, Image::FORMAT_RGBA8, { 5, 5, 5, 100 })->detect_used_channels(), Image::USED_CHANNELS_LA);

	EXPECT_EQ(make(2, 1, Image::FORMAT_RGBA8, { 0, 0, 0, 254, 0, 0, 0, 255 })->detect_alpha(), Image::ALPHA_NONE);
	EXPECT_EQ(make(2, 1, Image::FORMAT_RGBA8, { 0, 0, 0, 1, 0, 0, 0, 255 })->detect_alpha(), Image::ALPHA_BIT);
	EXPECT_EQ(make(2, 1, Image::FORMAT_RGBA8, { 0, 0, 0, 1, 0, 0, 0, 128 })->detect_alpha(), Image::ALPHA_BLEND);

	EXPECT_TRUE(make(1, 1, Image::FORMAT_RGBA8, { 9, 9, 9, 0 })->is_invisible());
	EXPECT_FALSE(make(1, 1, Image::FORMAT_RGBA8, { 9, 9, 9, 1 })->is_invisible());
	EXPECT_FALSE(make(1, 1, Image::FORMAT_RGB8, { 0, 0, 0 })->is_invisible());
	EXPECT_TRUE(Image().is_invisible());
	EXPECT_TRUE(make(1, 1, Image::FORMAT_RGBAH, { 9, 9, 9, 9, 9, 9, 0x00, 0x80 })->is_invisible());
}

TEST(ImageCompress, Metrics) {
	Ref<Image> a = make(1, 1, Image::FORMAT_RGBA8, { 255, 0, 0, 255 });
	Ref<Image> b = make(1, 1, Image::FORMAT_RGBA8, { 0, 0, 0, 255 });
	const Image::Metrics same = a->compute_image_metrics(a->duplicate(), false);
	EXPECT_EQ(same.max, 0.0f);
	EXPECT_EQ(same.mean, 0.0f);
	EXPECT_EQ(same.peak_snr, 1e10f);
	const Image::Metrics m = a->compute_image_metrics(b, false);
	EXPECT_EQ(m.max, 255.0f);
	EXPECT_FLOAT_EQ(m.mean, 63.75f);
	EXPECT_FLOAT_EQ(m.mean_squared, 16256.25f);
	EXPECT_FLOAT_EQ(m.root_mean_squared, 127.5f);
	EXPECT_NEAR(m.peak_snr, 6.0206f, 1e-3);
	ReportCapture capture;
	Ref<Image> hdr = Image::create_empty(1, 1, false, Image::FORMAT_RGBAF);
	hdr->set_pixel(0, 0, Color(1.5f, 0, 0, 1));
	EXPECT_FALSE(hdr->compute_image_metrics(hdr->duplicate(), false).valid);
	EXPECT_EQ(capture.errors.back(), "Can't compare HDR colors.");
	const Image::Metrics refused = a->compute_image_metrics(nullptr, false);
	EXPECT_TRUE(std::isinf(refused.max));
}

// Codec slots ------------------------------------------------------------------------------------------

Ref<Image> fake_tga(const uint8_t *p_data, int p_size) {
	if (p_size != 3) {
		return Ref<Image>();
	}
	return Image::create_from_data(1, 1, false, Image::FORMAT_RGB8, Vector<uint8_t>({ p_data[0], p_data[1], p_data[2] }));
}

TEST(ImageCodecs, LoaderSlots) {
	Image image;
	ReportCapture capture;
	EXPECT_EQ(image.load_tga_from_buffer(Vector<uint8_t>({ 1, 2, 3 })), ERR_UNAVAILABLE);
	EXPECT_EQ(capture.errors.back(),
			"The TGA module isn't enabled. Recompile the Ormel editor or export template binary with the `module_tga_enabled=yes` SCons option.");
	Image::_tga_mem_loader_func = &fake_tga;
	EXPECT_EQ(image.load_tga_from_buffer(Vector<uint8_t>()), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.errors.back(), "Condition \"buffer_size == 0\" is true. Returning: ERR_INVALID_PARAMETER");
	EXPECT_EQ(image.load_tga_from_buffer(Vector<uint8_t>({ 1, 2 })), ERR_PARSE_ERROR);
	EXPECT_TRUE(image.is_empty());
	EXPECT_EQ(image.load_tga_from_buffer(Vector<uint8_t>({ 1, 2, 3 })), OK);
	EXPECT_EQ(image.get_format(), Image::FORMAT_RGB8);
	Image::_tga_mem_loader_func = nullptr;
	EXPECT_EQ(image.save_exr("x.exr"), ERR_UNAVAILABLE);
	EXPECT_EQ(image.save_webp("x.webp", true, 1.5f), ERR_UNAVAILABLE);
}

} // namespace

namespace {

TEST(ImageConvert, EightBitToFloatMatchesPixelPath) {
	for (int from = Image::FORMAT_L8; from <= Image::FORMAT_RGBA8; from++) {
		for (int to = Image::FORMAT_RF; to <= Image::FORMAT_RGBAF; to++) {
			const int pixel = Image::get_format_pixel_size(Image::Format(from));
			std::vector<uint8_t> in(size_t(256 * pixel));
			for (size_t i = 0; i < in.size(); i++) {
				in[i] = uint8_t(i * 13 + i / 7);
			}
			Ref<Image> image = make(256, 1, Image::Format(from), in);
			Ref<Image> expected = Image::create_empty(256, 1, false, Image::Format(to));
			for (int x = 0; x < 256; x++) {
				expected->set_pixel(x, 0, image->get_pixel(x, 0));
			}
			image->convert(Image::Format(to));
			EXPECT_EQ(bytes(image), bytes(expected)) << from << " -> " << to;
		}
	}
}

} // namespace
