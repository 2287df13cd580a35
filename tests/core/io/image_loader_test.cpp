// Image loader registry: order, case-insensitive extensions, fall-through on
// ERR_FILE_UNRECOGNIZED only, every loader reading the file from its start.

#include "core/io/file_access_memory.h"
#include "core/io/image_loader.h"

#include "core/report_capture.h"

#include <gtest/gtest.h>

namespace {

class RecordingLoader : public ImageFormatLoader {
public:
	Error result;
	uint64_t first_position = 99;
	uint8_t first_byte = 0;
	int calls = 0;
	explicit RecordingLoader(Error p_result) : result(p_result) {}
	Error load_image(const Ref<Image> &p_image, const Ref<FileAccess> &p_file, uint32_t, float) override {
		calls++;
		first_position = p_file->get_position();
		p_file->get_buffer(&first_byte, 1);
		uint8_t rest[8];
		p_file->get_buffer(rest, 8); // Consumes bytes, as a real decoder would.
		if (result == OK) {
			p_image->initialize_data(1, 1, false, Image::FORMAT_L8);
		}
		return result;
	}
	void get_recognized_extensions(Vector<String> &r_extensions) const override { r_extensions.push_back("png"); }
};

TEST(ImageLoader, FallsThroughOnUnrecognizedAndRewinds) {
	auto first = Ref<RecordingLoader>(memnew(RecordingLoader(ERR_FILE_UNRECOGNIZED)));
	auto second = Ref<RecordingLoader>(memnew(RecordingLoader(OK)));
	ImageLoader::add_image_format_loader(first);
	ImageLoader::add_image_format_loader(second);
	uint8_t bytes[] = { 42, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
	Ref<FileAccessMemory> file;
	file.instantiate();
	ASSERT_EQ(file->open_custom(bytes, sizeof(bytes)), OK);
	Ref<Image> image = Ref<Image>(memnew(Image));
	ReportCapture capture;
	EXPECT_EQ(ImageLoader::load_image("a/b.PNG", image, file), OK);
	EXPECT_EQ(first->calls, 1);
	EXPECT_EQ(second->calls, 1);
	EXPECT_EQ(second->first_position, 0u);
	EXPECT_EQ(second->first_byte, 42);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Error loading image: 'a/b.PNG'.");

	first->result = ERR_FILE_CORRUPT;
	second->calls = 0;
	EXPECT_EQ(ImageLoader::load_image("a/b.png", image, file), ERR_FILE_CORRUPT);
	EXPECT_EQ(second->calls, 0);

	const size_t reports = capture.errors.size();
	EXPECT_EQ(ImageLoader::load_image("dir.png/file", image, file), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(capture.errors.size(), reports);
	ImageLoader::remove_image_format_loader(first);
	ImageLoader::remove_image_format_loader(second);
}

TEST(ImageLoader, RegistrationCountsAndRemoval) {
	const int base = ImageLoader::get_loader_count();
	auto loader = Ref<RecordingLoader>(memnew(RecordingLoader(OK)));
	ImageLoader::add_image_format_loader(loader);
	ImageLoader::add_image_format_loader(loader);
	EXPECT_EQ(ImageLoader::get_loader_count(), base + 2);
	ImageLoader::remove_image_format_loader(loader);
	EXPECT_EQ(ImageLoader::get_loader_count(), base + 1);
	ImageLoader::remove_image_format_loader(Ref<RecordingLoader>(memnew(RecordingLoader(OK))));
	EXPECT_EQ(ImageLoader::get_loader_count(), base + 1);
	ImageLoader::remove_image_format_loader(loader);
	EXPECT_EQ(ImageLoader::get_loader_count(), base);
}

TEST(ImageLoader, RefusalsAndMissingFile) {
	ReportCapture capture;
	EXPECT_EQ(ImageLoader::load_image("x.png", nullptr), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.errors.back(), "Can't load an image: invalid Image object.");
	// A missing file on disk: tests/drivers/unix/file_access_unix_test.cpp (needs the file back end).
}

} // namespace
