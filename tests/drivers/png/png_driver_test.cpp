// PNG driver: conformance images in every colour type, bit depth and
// interlace mode decode to the expected pixels; corrupt and truncated input
// is refused without an image; save and load round trips.

#include "core/io/image.h"
#include "core/io/image_loader.h"
#include "drivers/png/image_loader_png.h"
#include "drivers/png/png_driver_common.h"
#include "drivers/unix/file_access_registration.h"

#include "core/report_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string data_path(const std::string &p_name) {
	return std::string(ORMEL_TEST_DATA_DIR) + "/png/" + p_name;
}

Vector<uint8_t> read_file(const std::string &p_path) {
	std::ifstream in(p_path, std::ios::binary);
	std::stringstream ss;
	ss << in.rdbuf();
	const std::string s = ss.str();
	Vector<uint8_t> bytes;
	bytes.resize(int64_t(s.size()));
	if (!s.empty()) {
		memcpy(bytes.ptrw(), s.data(), s.size());
	}
	return bytes;
}

class PNGDriverTest : public ::testing::Test {
protected:
	void SetUp() override {
		UnixFileAccess::register_defaults(); // files are read and written through FileAccess
		register_png_driver();
	}
	void TearDown() override { unregister_png_driver(); }
};

struct Conformance {
	const char *name;
};

class PNGConformanceTest : public PNGDriverTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(PNGConformanceTest, DecodesToExpectedPixels) {
	const std::string name = GetParam();
	const Vector<uint8_t> png = read_file(data_path(name + ".png"));
	ASSERT_FALSE(png.is_empty());
	std::ifstream expected_file(data_path(name + ".expected"), std::ios::binary);
	std::string format_name;
	int width = 0, height = 0;
	expected_file >> format_name >> width >> height;
	expected_file.get();
	const std::string expected((std::istreambuf_iterator<char>(expected_file)), std::istreambuf_iterator<char>());

	Ref<Image> image = ImageLoaderPNG::load_mem_png(png.ptr(), int(png.size()));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(std::string(Image::get_format_name(image->get_format()).utf8().get_data()),
			format_name == "L8" ? "Lum8" : (format_name == "LA8" ? "LumAlpha8" : format_name));
	EXPECT_EQ(image->get_width(), width);
	EXPECT_EQ(image->get_height(), height);
	const Vector<uint8_t> decoded = image->get_data();
	EXPECT_EQ(std::vector<uint8_t>(decoded.ptr(), decoded.ptr() + decoded.size()),
			std::vector<uint8_t>(expected.begin(), expected.end()));
}

INSTANTIATE_TEST_SUITE_P(AllTypes, PNGConformanceTest,
		::testing::Values("gray1", "gray2", "gray4", "gray8", "gray16", "gray1_i", "gray2_i", "gray4_i", "gray8_i",
				"gray16_i", "gray_alpha8", "gray_alpha16", "gray_alpha8_i", "gray_alpha16_i", "rgb8", "rgb16", "rgb8_i",
				"rgb16_i", "rgba8", "rgba16", "rgba8_i", "rgba16_i", "palette1", "palette2", "palette4", "palette8",
				"palette1_i", "palette2_i", "palette4_i", "palette8_i", "palette1_trns", "palette2_trns",
				"palette4_trns", "palette8_trns", "palette1_trns_i", "palette2_trns_i", "palette4_trns_i",
				"palette8_trns_i", "gray8_trns", "gray8_trns_i", "rgb8_trns", "rgb8_trns_i", "one_pixel_i"));

TEST_F(PNGDriverTest, SixteenBitDependsOnForceLinear) {
	const Vector<uint8_t> png = read_file(data_path("rgb16.png"));
	Ref<Image> srgb = Ref<Image>(memnew(Image));
	Ref<Image> linear = Ref<Image>(memnew(Image));
	ASSERT_EQ(PNGDriverCommon::png_to_image(png.ptr(), png.size(), false, srgb), OK);
	ASSERT_EQ(PNGDriverCommon::png_to_image(png.ptr(), png.size(), true, linear), OK);
	EXPECT_EQ(srgb->get_format(), Image::FORMAT_RGB8);
	EXPECT_NE(memcmp(srgb->get_data().ptr(), linear->get_data().ptr(), srgb->get_data_size()), 0);
}

TEST_F(PNGDriverTest, EmptyInputIsCorrupt) {
	ReportCapture capture;
	Ref<Image> image = Ref<Image>(memnew(Image));
	EXPECT_EQ(PNGDriverCommon::png_to_image(nullptr, 0, false, image), ERR_FILE_CORRUPT);
	EXPECT_TRUE(image->is_empty());
	ASSERT_GE(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[0], "png_image_begin_read_from_memory: invalid argument");
	EXPECT_EQ(ImageLoaderPNG::load_mem_png(nullptr, 0), nullptr);
}

TEST_F(PNGDriverTest, ChunkClaimingMoreBytesThanTheFileIsRefusedBeforeAllocating) {
	// An interlaced 16-bit file (the path through libpng's low-level reader)
	// with an ancillary chunk that declares about 1.4 GB.
	ReportCapture capture;
	const Vector<uint8_t> bytes = read_file(data_path("interlaced16_lying_chunk_length.png"));
	ASSERT_GT(bytes.size(), 0);
	Ref<Image> image = Ref<Image>(memnew(Image));
	EXPECT_NE(PNGDriverCommon::png_to_image(bytes.ptr(), size_t(bytes.size()), false, image), OK);
	EXPECT_TRUE(image->is_empty());
}

TEST_F(PNGDriverTest, AncillaryChunkClaimingMoreBytesThanTheFileIsRefusedOnTheSimplifiedPath) {
	// A 7×5 one-bit grey image whose second chunk ("eXIf") declares
	// 1,229,519,843 bytes in a file of 80: libpng would allocate the claim.
	static const uint8_t bytes[] = {
		0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
		0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x05, 0x01, 0x00, 0x00, 0x00, 0x01, 0xd6, 0xe6, 0xfb,
		0xe3, 0x49, 0x48, 0xfb, 0xe3, 0x65, 0x58, 0x49, 0x66, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63,
		0x60, 0x60, 0x64, 0x60, 0x80, 0xe1, 0x07, 0x8c, 0x0f, 0x80, 0x21, 0x78, 0x15, 0xc3, 0x2a, 0x00,
		0x15, 0x5a, 0x03, 0xfa, 0xf4, 0x02, 0x36, 0x7e, 0x00, 0x00, 0xae, 0x42
	};
	ReportCapture capture;
	Ref<Image> image = Ref<Image>(memnew(Image));
	EXPECT_EQ(PNGDriverCommon::png_to_image(bytes, sizeof(bytes), false, image), ERR_FILE_CORRUPT);
	EXPECT_TRUE(image->is_empty());
}

TEST_F(PNGDriverTest, TruncatedFilesFailAtEveryLength) {
	for (const char *name : { "rgba8_i.png", "rgba16_i.png", "palette4.png" }) {
	const Vector<uint8_t> png = read_file(data_path(name));
	ReportCapture capture;
	for (int64_t length = 0; length < png.size() - 12; length++) { // Without IEND: truncated image data.
		Ref<Image> image = Ref<Image>(memnew(Image(2, 2, false, Image::FORMAT_L8)));
		const Error err = PNGDriverCommon::png_to_image(png.ptr(), size_t(length), false, image);
		EXPECT_EQ(err, ERR_FILE_CORRUPT) << "length " << length;
		EXPECT_EQ(image->get_width(), 2) << "the target keeps its content";
	}
	}
}

TEST_F(PNGDriverTest, CorruptFilesFail) {
	const Vector<uint8_t> good = read_file(data_path("rgb8.png"));
	ReportCapture capture;
	struct Damage {
		const char *what;
		int64_t offset;
		uint8_t value;
	};
	const Damage damages[] = {
		{ "signature", 1, 'X' },
		{ "IHDR CRC", 29, 0x00 },
		{ "IHDR bit depth", 24, 3 },
		{ "IHDR colour type", 25, 5 },
		{ "IHDR width zero", 16, 0 },
		{ "IDAT data", 45, 0xFF },
	};
	for (const Damage &damage : damages) {
		Vector<uint8_t> bad = good;
		if (damage.offset == 16) {
			memset(bad.ptrw() + 16, 0, 4);
		} else {
			bad.ptrw()[damage.offset] ^= damage.value == 0 ? 0xFF : damage.value;
		}
		Ref<Image> image = Ref<Image>(memnew(Image));
		EXPECT_NE(PNGDriverCommon::png_to_image(bad.ptr(), bad.size(), false, image), OK) << damage.what;
		EXPECT_TRUE(image->is_empty()) << damage.what;
	}
}

TEST_F(PNGDriverTest, HugeDeclaredSizeIsRefusedBeforeAllocation) {
	// A header that claims 20000 x 20000 pixels (over the image pixel limit) with no data.
	Vector<uint8_t> png = read_file(data_path("gray8.png"));
	uint8_t *p = png.ptrw();
	const uint8_t size[4] = { 0x00, 0x00, 0x4E, 0x20 };
	memcpy(p + 16, size, 4);
	memcpy(p + 20, size, 4);
	ReportCapture capture;
	Ref<Image> image = Ref<Image>(memnew(Image));
	EXPECT_EQ(PNGDriverCommon::png_to_image(png.ptr(), png.size(), false, image), ERR_FILE_CORRUPT);
	EXPECT_TRUE(image->is_empty());
}

TEST_F(PNGDriverTest, UnpackChecksThePrefix) {
	ReportCapture capture;
	const uint8_t three[3] = { 'P', 'N', 'G' };
	EXPECT_EQ(ImageLoaderPNG::unpack_mem_png(three, 3), nullptr);
	const uint8_t wrong[5] = { 'P', 'N', 'G', '!', 0 };
	EXPECT_EQ(ImageLoaderPNG::unpack_mem_png(wrong, 5), nullptr);
	const uint8_t only_prefix[4] = { 'P', 'N', 'G', ' ' };
	EXPECT_EQ(ImageLoaderPNG::unpack_mem_png(only_prefix, 4), nullptr);
	EXPECT_EQ(ImageLoaderPNG::unpack_vector_png(Vector<uint8_t>()), nullptr);
	ASSERT_GE(capture.errors.size(), 3u);
	EXPECT_EQ(capture.errors[0], "Condition \"p_size < 4\" is true. Returning: Ref<Image>()");
}

TEST_F(PNGDriverTest, LosslessPackRoundTrip) {
	Ref<Image> image = Image::create_empty(5, 3, false, Image::FORMAT_RGBA8);
	for (int y = 0; y < 3; y++) {
		for (int x = 0; x < 5; x++) {
			image->set_pixel(x, y, Color(x / 4.0f, y / 2.0f, 0.5f, (x + y) % 2 ? 1.0f : 0.2f));
		}
	}
	const Vector<uint8_t> packed = ImageLoaderPNG::lossless_pack_png(image);
	ASSERT_GT(packed.size(), 12);
	EXPECT_EQ(memcmp(packed.ptr(), "PNG \x89PNG\r\n\x1a\n", 12), 0);
	Ref<Image> back = ImageLoaderPNG::unpack_vector_png(packed);
	ASSERT_NE(back, nullptr);
	EXPECT_EQ(back->get_format(), Image::FORMAT_RGBA8);
	EXPECT_EQ(back->get_data_size(), image->get_data_size());
	EXPECT_EQ(memcmp(back->get_data().ptr(), image->get_data().ptr(), image->get_data_size()), 0);
}

TEST_F(PNGDriverTest, SaveToBufferRoundTripsEveryFormat) {
	struct Case {
		Image::Format format;
		Image::Format loaded;
	};
	const Case cases[] = {
		{ Image::FORMAT_L8, Image::FORMAT_L8 },
		{ Image::FORMAT_LA8, Image::FORMAT_LA8 },
		{ Image::FORMAT_RGB8, Image::FORMAT_RGB8 },
		{ Image::FORMAT_RGBA8, Image::FORMAT_RGBA8 },
		{ Image::FORMAT_RGBAH, Image::FORMAT_RGB8 }, // No alpha is detected for half formats.
		{ Image::FORMAT_RG8, Image::FORMAT_RGB8 },
	};
	for (const Case &c : cases) {
		Ref<Image> image = Image::create_empty(9, 4, false, c.format);
		for (int y = 0; y < 4; y++) {
			for (int x = 0; x < 9; x++) {
				image->set_pixel(x, y, Color(x / 8.0f, y / 3.0f, 0.25f, 1.0f));
			}
		}
		const Vector<uint8_t> before = image->get_data();
		const Vector<uint8_t> png = image->save_png_to_buffer();
		ASSERT_FALSE(png.is_empty());
		EXPECT_EQ(image->get_format(), c.format) << "the caller's image is never changed";
		EXPECT_EQ(memcmp(image->get_data().ptr(), before.ptr(), before.size()), 0);
		Image loaded;
		ASSERT_EQ(loaded.load_png_from_buffer(png), OK);
		EXPECT_EQ(loaded.get_format(), c.loaded);
		Ref<Image> expected = image->duplicate();
		expected->convert(c.loaded);
		EXPECT_EQ(memcmp(loaded.get_data().ptr(), expected->get_data().ptr(), expected->get_data_size()), 0);
	}
}

TEST_F(PNGDriverTest, SaveAndLoadThroughFiles) {
	Ref<Image> image = Image::create_empty(4, 4, false, Image::FORMAT_RGB8);
	image->fill(Color(1, 0.5f, 0));
	const std::string path = ::testing::TempDir() + "ormel_png_round_trip.PNG";
	ASSERT_EQ(image->save_png(String::utf8(path.c_str())), OK);
	Ref<Image> loaded = Image::load_from_file(String::utf8(path.c_str())); // Extension matched without case.
	ASSERT_NE(loaded, nullptr);
	EXPECT_EQ(loaded->get_pixel(3, 3), image->get_pixel(3, 3));
	std::remove(path.c_str());

	ReportCapture capture;
	// The file layer's open error is passed through: a missing folder is "not found".
	EXPECT_EQ(image->save_png("/nonexistent-dir/x.png"), ERR_FILE_NOT_FOUND);
	EXPECT_EQ(capture.errors.back(), "Can't save PNG at path: '/nonexistent-dir/x.png'.");
	EXPECT_EQ(Image::load_from_file("/nonexistent-dir/x.png"), nullptr);
	EXPECT_EQ(capture.errors.back(), "Failed to load image. Error 7");
}

TEST_F(PNGDriverTest, SavingAnImageWithoutDecoderFails) {
	Ref<Image> image = Image::create_empty(4, 4, false, Image::FORMAT_DXT1);
	ReportCapture capture;
	EXPECT_TRUE(image->save_png_to_buffer().is_empty());
	EXPECT_EQ(capture.errors.back(), "Can't convert image to PNG.");
}

} // namespace
