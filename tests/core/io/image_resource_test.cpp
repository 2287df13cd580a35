// `Image` as a resource: the stored "data" dictionary (round trip and
// refusals that leave the image unchanged), its script interface through
// `Object::call`, and the wrapped-image format's answers.

#include "core/io/file_access_memory.h"
#include "core/io/image.h"
#include "core/io/image_format_loader_extension.h"
#include "core/io/register_core_resource_classes.h"
#include "core/io/resource_format_loader_image.h"
#include "core/report_capture.h"
#include "core/io/resource_test_classes.h"

#include <gtest/gtest.h>

namespace {

class ImageResourceTest : public testing::Test {
protected:
	void SetUp() override {
		ensure_resource_test_types();
		register_core_resource_classes();
	}
};

Ref<Image> make_image() {
	Vector<uint8_t> bytes;
	for (int i = 0; i < 4 * 4 * 4 + 2 * 2 * 4 + 4; i++) {
		bytes.push_back(uint8_t(i * 7));
	}
	return Image::create_from_data(4, 4, true, Image::FORMAT_RGBA8, bytes);
}

TEST_F(ImageResourceTest, DataDictionaryRoundTrip) {
	Ref<Image> image = make_image();
	ASSERT_FALSE(image->is_empty());
	const Dictionary d = image->_get_data();
	EXPECT_EQ(static_cast<int64_t>(d[Variant("width")]), 4);
	EXPECT_EQ(static_cast<int64_t>(d[Variant("height")]), 4);
	EXPECT_EQ(String(d[Variant("format")]), String("RGBA8"));
	EXPECT_TRUE(bool(d[Variant("mipmaps")]));

	Ref<Image> copy = Ref<Image>(memnew(Image));
	copy->_set_data(d);
	EXPECT_EQ(copy->get_width(), 4);
	EXPECT_EQ(copy->get_format(), Image::FORMAT_RGBA8);
	EXPECT_TRUE(copy->has_mipmaps());
	EXPECT_EQ(copy->get_data(), image->get_data());

	// The stored property goes through the same pair.
	Ref<Image> by_property = Ref<Image>(memnew(Image));
	by_property->set("data", Variant(d));
	EXPECT_EQ(by_property->get_data(), image->get_data());

	// An integer mipmaps flag counts as on.
	Dictionary d2 = d.duplicate();
	d2[Variant("mipmaps")] = Variant(int64_t(1));
	Ref<Image> third = Ref<Image>(memnew(Image));
	third->_set_data(d2);
	EXPECT_TRUE(third->has_mipmaps());
}

TEST_F(ImageResourceTest, SetDataRefusalsLeaveTheImageUnchanged) {
	const Ref<Image> original = make_image();
	struct Case {
		const char *key;
		Variant value; // Nil: the key is erased
		const char *report;
	};
	const Case cases[] = {
		{ "width", Variant(), "Condition \"!p_data.has(\"width\")\" is true." },
		{ "data", Variant(), "Condition \"!p_data.has(\"data\")\" is true." },
		{ "format", Variant("RGB565"), "Condition \"ddformat == FORMAT_MAX\" is true." },
		{ "data", Variant(Vector<uint8_t>({ 1, 2, 3 })), "Expected Image data size of 4x4x4 (RGBA8 with 2 mipmaps) = 84 bytes, got 3 bytes instead." },
		{ "width", Variant(int64_t(1) << 30), nullptr },
	};
	for (const Case &c : cases) {
		Ref<Image> image = make_image();
		Dictionary d = image->_get_data();
		if (c.value.get_type() == Variant::NIL) {
			d.erase(Variant(c.key));
		} else {
			d[Variant(c.key)] = c.value;
		}
		ReportCapture capture;
		image->_set_data(d);
		EXPECT_GE(capture.count(), 1u) << c.key;
		if (c.report != nullptr && !capture.errors.empty()) {
			EXPECT_NE(capture.errors.back().find(c.report), std::string::npos) << capture.errors.back();
		}
		EXPECT_EQ(image->get_width(), 4) << c.key;
		EXPECT_EQ(image->get_data(), original->get_data()) << c.key;
	}
	// The display name, not the enumerator name, identifies a format.
	Ref<Image> packed = Ref<Image>(memnew(Image));
	Dictionary d;
	d[Variant("width")] = Variant(int64_t(1));
	d[Variant("height")] = Variant(int64_t(1));
	d[Variant("format")] = Variant("RGBA5551");
	d[Variant("mipmaps")] = Variant(false);
	d[Variant("data")] = Variant(Vector<uint8_t>({ 1, 2 }));
	packed->_set_data(d);
	EXPECT_EQ(packed->get_format(), Image::FORMAT_RGB565);
}

TEST_F(ImageResourceTest, ScriptInterfaceThroughCall) {
	Ref<Image> image = make_image();
	EXPECT_EQ(static_cast<int64_t>(image->call("get_width")), 4);
	EXPECT_EQ(static_cast<int64_t>(image->call("get_format")), int64_t(Image::FORMAT_RGBA8));
	EXPECT_EQ(static_cast<int64_t>(image->call("get_data_size")), 84);
	image->call("clear_mipmaps");
	EXPECT_FALSE(image->has_mipmaps());
	image->call("convert", Variant(int64_t(Image::FORMAT_L8)));
	EXPECT_EQ(image->get_format(), Image::FORMAT_L8);
	image->call("resize", Variant(int64_t(2)), Variant(int64_t(2)));
	EXPECT_EQ(image->get_width(), 2);

	Ref<Image> created = Ref<Image>(image->call("get_region", Variant(Rect2i(0, 0, 1, 2))));
	ASSERT_TRUE(created.is_valid());
	EXPECT_EQ(created->get_height(), 2);

	EXPECT_TRUE(ClassDB::has_method("Image", "create_empty"));
	EXPECT_TRUE(ClassDB::has_method("Image", "load_svg_from_string"));
	EXPECT_TRUE(ClassDB::is_parent_class("Image", "Resource"));
	bool valid = false;
	EXPECT_EQ(ClassDB::get_integer_constant("Image", "MAX_WIDTH", &valid), 16777216);
	EXPECT_TRUE(valid);
	EXPECT_EQ(ClassDB::get_integer_constant("Image", "FORMAT_ASTC_8x8_HDR", &valid), 38);
}

TEST_F(ImageResourceTest, DuplicateSharesNothingObservable) {
	Ref<Image> image = make_image();
	Ref<Resource> copy = image->Resource::duplicate(true);
	Ref<Image> as_image = copy;
	ASSERT_TRUE(as_image.is_valid());
	EXPECT_NE(as_image.ptr(), image.ptr());
	EXPECT_EQ(as_image->get_data(), image->get_data());
	as_image->set_pixel(0, 0, Color(1, 1, 1, 1));
	EXPECT_NE(as_image->get_data(), image->get_data());
}

TEST_F(ImageResourceTest, WrappedImageFormatAnswers) {
	Ref<ResourceFormatLoaderImage> loader;
	loader.instantiate();
	EXPECT_TRUE(loader->handles_type("Image"));
	EXPECT_FALSE(loader->handles_type("Resource"));
	EXPECT_EQ(loader->get_resource_type("a/b.IMAGE"), String("Image"));
	EXPECT_EQ(loader->get_resource_type("a/b.png"), String());
	EXPECT_TRUE(loader->recognize_path("x/y.Image"));
}

TEST_F(ImageResourceTest, ScriptCodecWithoutScript) {
	Ref<ImageFormatLoaderExtension> codec;
	codec.instantiate();
	Vector<String> extensions;
	codec->get_recognized_extensions(extensions);
	EXPECT_TRUE(extensions.is_empty());
	uint8_t bytes[] = { 1, 2, 3 };
	Ref<FileAccessMemory> file;
	file.instantiate();
	ASSERT_EQ(file->open_custom(bytes, sizeof(bytes)), OK);
	EXPECT_EQ(codec->load_image(Ref<Image>(memnew(Image)), file, ImageFormatLoader::FLAG_NONE, 1.0f), ERR_UNAVAILABLE);

	// Added twice, it is registered twice; one removal takes only the first.
	const int base = ImageLoader::get_loader_count();
	codec->call("add_format_loader");
	codec->add_format_loader();
	EXPECT_EQ(ImageLoader::get_loader_count(), base + 2);
	codec->call("remove_format_loader");
	EXPECT_EQ(ImageLoader::get_loader_count(), base + 1);
	codec->remove_format_loader();
	EXPECT_EQ(ImageLoader::get_loader_count(), base);
	EXPECT_EQ(ClassDB::get_integer_constant("ImageFormatLoader", "FLAG_CONVERT_COLORS"), 2);
}

} // namespace
