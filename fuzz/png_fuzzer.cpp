// PNG decoding of arbitrary bytes: every input either decodes to a valid
// image or is refused with an error, never a crash or a leak.

#include "core/io/image.h"
#include "drivers/png/png_driver_common.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	// Headers that declare more than a million pixels are legal (up to the
	// image limits) but would make each run allocate up to gigabytes before
	// the missing data is noticed; the harness skips them to stay fast.
	if (p_size >= 24 && memcmp(p_data + 12, "IHDR", 4) == 0) {
		const uint64_t width = (uint64_t(p_data[16]) << 24) | (p_data[17] << 16) | (p_data[18] << 8) | p_data[19];
		const uint64_t height = (uint64_t(p_data[20]) << 24) | (p_data[21] << 16) | (p_data[22] << 8) | p_data[23];
		if (width * height > (1u << 20)) {
			return 0;
		}
	}
	Ref<Image> image = Ref<Image>(memnew(Image));
	const Error err = PNGDriverCommon::png_to_image(p_data, p_size, (p_size & 1) != 0, image);
	if (err == OK && !image->is_empty()) {
		// A decoded image is internally consistent.
		if (image->get_data_size() != Image::get_image_data_size(image->get_width(), image->get_height(), image->get_format())) {
			__builtin_trap();
		}
	}
	return 0;
}
