// The core's resource formats through the loader and saver front ends on
// disk: wrapped images (".image"), gettext catalogues (".po") and the
// refusals of files they do not recognise.

#include "core/io/image.h"
#include "core/io/register_core_resource_classes.h"
#include "core/io/register_resource_loader_types.h"
#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/object/object_test_classes.h"
#include "core/object/worker_thread_pool.h"
#include "core/report_capture.h"
#include "core/string/translation_po.h"
#include "drivers/png/image_loader_png.h"
#include "drivers/unix/file_test_env.h"

#include <gtest/gtest.h>

namespace {

class CoreResourceFormatsTest : public FileTest {
protected:
	void SetUp() override {
		FileTest::SetUp();
		register_object_test_classes();
		ClassDB::register_class<Resource>();
		register_resource_loader_types();
		if (WorkerThreadPool::get_singleton() == nullptr) {
			ClassDB::register_class<WorkerThreadPool>();
			WorkerThreadPool *pool = memnew(WorkerThreadPool);
			pool->init(4);
		}
		register_core_resource_classes();
		register_png_driver();
	}
	void TearDown() override {
		unregister_png_driver();
		unregister_core_resource_classes();
		FileTest::TearDown();
	}

	/// "QXIM", the extension as a length-prefixed string, then the payload.
	static std::string wrap(const std::string &p_extension, const std::string &p_payload) {
		std::string out = "QXIM";
		const uint32_t length = uint32_t(p_extension.size());
		for (int i = 0; i < 4; i++) {
			out.push_back(char((length >> (8 * i)) & 0xff));
		}
		return out + p_extension + p_payload;
	}
};

TEST_F(CoreResourceFormatsTest, WrappedImageLoadsThroughTheResourceLoader) {
	Ref<Image> source = Image::create_empty(3, 2, false, Image::FORMAT_RGBA8);
	source->fill(Color(1, 0, 0, 1));
	source->set_pixel(2, 1, Color(0, 0, 1, 1));
	const Vector<uint8_t> png = source->save_png_to_buffer();
	ASSERT_FALSE(png.is_empty());
	// The stored extension is matched without regard to case.
	write_raw("pic.image", wrap("PNG", std::string(reinterpret_cast<const char *>(png.ptr()), size_t(png.size()))));

	Error err = FAILED;
	Ref<Image> loaded = ResourceLoader::load("res://pic.image", "", ResourceFormatLoader::CACHE_MODE_IGNORE, &err);
	ASSERT_TRUE(loaded.is_valid());
	EXPECT_EQ(err, OK);
	EXPECT_EQ(loaded->get_width(), 3);
	EXPECT_EQ(loaded->get_height(), 2);
	EXPECT_EQ(loaded->get_pixel(2, 1), Color(0, 0, 1, 1));
	EXPECT_EQ(ResourceLoader::get_resource_type("res://pic.image"), String("Image"));
}

TEST_F(CoreResourceFormatsTest, WrappedImageRefusals) {
	struct Case {
		const char *name;
		std::string bytes;
		Error error;
	};
	const Case cases[] = {
		{ "short.image", "QX", ERR_FILE_UNRECOGNIZED },
		{ "magic.image", "QXIN\x03\x00\x00\x00png", ERR_FILE_UNRECOGNIZED },
		{ "codec.image", wrap("tiff", "data"), ERR_FILE_UNRECOGNIZED },
		{ "broken.image", wrap("png", "not a png"), ERR_FILE_CORRUPT },
	};
	for (const Case &c : cases) {
		write_raw(c.name, c.bytes);
		ReportCapture capture;
		Error err = OK;
		Ref<Resource> loaded = ResourceLoader::load(String("res://") + c.name, "", ResourceFormatLoader::CACHE_MODE_IGNORE, &err);
		EXPECT_TRUE(loaded.is_null()) << c.name;
		EXPECT_NE(err, OK) << c.name;
		EXPECT_GE(capture.count(), 1u) << c.name;
	}
}

TEST_F(CoreResourceFormatsTest, CatalogueLoadsThroughTheResourceLoader) {
	write_raw("es.po", "msgid \"\"\nmsgstr \"Language: es\\n\"\n\nmsgid \"Yes\"\nmsgstr \"Sí\"\n");
	Error err = FAILED;
	Ref<TranslationPO> loaded = ResourceLoader::load("res://es.po", "", ResourceFormatLoader::CACHE_MODE_IGNORE, &err);
	ASSERT_TRUE(loaded.is_valid());
	EXPECT_EQ(err, OK);
	EXPECT_EQ(loaded->get_locale(), String("es"));
	EXPECT_EQ(String(loaded->get_message("Yes")), String::utf8("Sí"));
	EXPECT_EQ(String(loaded->call("get_message", Variant(StringName("Yes")))), String::utf8("Sí"));
	EXPECT_EQ(static_cast<int64_t>(loaded->call("get_message_count")), 1);
}

} // namespace
