// Image resampling, mipmaps, conversion and PNG decoding against libswscale
// and plain libpng, all on one thread.

#include "core/io/image.h"
#include "drivers/png/image_loader_png.h"
#include "drivers/png/png_driver_common.h"

#include <benchmark/benchmark.h>
#include <png.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <cstring>
#include <vector>

namespace {

constexpr int SIZE = 4096;
constexpr int HALF = SIZE / 2;

Ref<Image> make_source() {
	static Ref<Image> source;
	if (source.is_null()) {
		Vector<uint8_t> data;
		data.resize(int64_t(SIZE) * SIZE * 4);
		uint8_t *p = data.ptrw();
		uint32_t state = 12345;
		for (int64_t i = 0; i < data.size(); i++) {
			state = state * 1664525u + 1013904223u;
			p[i] = uint8_t(((i / 4 % SIZE) + (i / 4 / SIZE)) / 32 + (state >> 28)); // gradient with noise
		}
		source = Image::create_from_data(SIZE, SIZE, false, Image::FORMAT_RGBA8, data);
	}
	return source;
}

void BM_ImageResize(benchmark::State &state) {
	const Image::Interpolation mode = Image::Interpolation(state.range(0));
	const Ref<Image> source = make_source();
	for (auto _ : state) {
		Ref<Image> image = source->duplicate();
		image->resize(HALF, HALF, mode);
		benchmark::DoNotOptimize(image->get_data().ptr());
	}
	state.SetItemsProcessed(state.iterations() * int64_t(SIZE) * SIZE);
}
BENCHMARK(BM_ImageResize)->Arg(Image::INTERPOLATE_BILINEAR)->Arg(Image::INTERPOLATE_CUBIC)->Arg(Image::INTERPOLATE_LANCZOS)->Unit(benchmark::kMillisecond);

void BM_SwscaleResize(benchmark::State &state) {
	const int flags = int(state.range(0));
	const Ref<Image> source = make_source();
	SwsContext *context = sws_getContext(SIZE, SIZE, AV_PIX_FMT_RGBA, HALF, HALF, AV_PIX_FMT_RGBA, flags, nullptr, nullptr, nullptr);
	std::vector<uint8_t> out(size_t(HALF) * HALF * 4);
	const uint8_t *src_planes[1] = { source->get_data().ptr() };
	const int src_stride[1] = { SIZE * 4 };
	uint8_t *dst_planes[1] = { out.data() };
	const int dst_stride[1] = { HALF * 4 };
	for (auto _ : state) {
		sws_scale(context, src_planes, src_stride, 0, SIZE, dst_planes, dst_stride);
		benchmark::DoNotOptimize(out.data());
	}
	sws_freeContext(context);
	state.SetItemsProcessed(state.iterations() * int64_t(SIZE) * SIZE);
}
BENCHMARK(BM_SwscaleResize)->Arg(SWS_BILINEAR)->Arg(SWS_BICUBIC)->Arg(SWS_LANCZOS)->Unit(benchmark::kMillisecond);

void BM_ImageGenerateMipmaps(benchmark::State &state) {
	const Ref<Image> source = make_source();
	for (auto _ : state) {
		Ref<Image> image = source->duplicate();
		image->generate_mipmaps();
		benchmark::DoNotOptimize(image->get_data().ptr());
	}
}
BENCHMARK(BM_ImageGenerateMipmaps)->Unit(benchmark::kMillisecond);

// The same chain with swscale: each level scaled from the one above (area filter).
void BM_SwscaleMipmapChain(benchmark::State &state) {
	const Ref<Image> source = make_source();
	std::vector<std::vector<uint8_t>> levels;
	std::vector<SwsContext *> contexts;
	for (int size = HALF; size >= 1; size /= 2) {
		levels.emplace_back(size_t(size) * size * 4);
		contexts.push_back(sws_getContext(size * 2, size * 2, AV_PIX_FMT_RGBA, size, size, AV_PIX_FMT_RGBA, SWS_AREA, nullptr, nullptr, nullptr));
	}
	for (auto _ : state) {
		const uint8_t *previous = source->get_data().ptr();
		int size = HALF;
		for (size_t i = 0; i < levels.size(); i++, size /= 2) {
			const uint8_t *src_planes[1] = { previous };
			const int src_stride[1] = { size * 2 * 4 };
			uint8_t *dst_planes[1] = { levels[i].data() };
			const int dst_stride[1] = { size * 4 };
			sws_scale(contexts[i], src_planes, src_stride, 0, size * 2, dst_planes, dst_stride);
			previous = levels[i].data();
		}
		benchmark::DoNotOptimize(levels.back().data());
	}
	for (SwsContext *context : contexts) {
		sws_freeContext(context);
	}
}
BENCHMARK(BM_SwscaleMipmapChain)->Unit(benchmark::kMillisecond);

void BM_ImageConvertRGBA8ToRGBF(benchmark::State &state) {
	const Ref<Image> source = make_source();
	for (auto _ : state) {
		Ref<Image> image = source->duplicate();
		image->convert(Image::FORMAT_RGBF);
		benchmark::DoNotOptimize(image->get_data().ptr());
	}
	state.SetBytesProcessed(state.iterations() * int64_t(SIZE) * SIZE * 4);
}
BENCHMARK(BM_ImageConvertRGBA8ToRGBF)->Unit(benchmark::kMillisecond);

const Vector<uint8_t> &png_file() {
	static Vector<uint8_t> png;
	if (png.is_empty()) {
		Ref<Image> image = make_source()->duplicate();
		image->resize(1024, 1024, Image::INTERPOLATE_NEAREST);
		PNGDriverCommon::image_to_png(image, png);
	}
	return png;
}

void BM_ImagePNGDecode(benchmark::State &state) {
	const Vector<uint8_t> &png = png_file();
	for (auto _ : state) {
		Ref<Image> image = Ref<Image>(memnew(Image));
		PNGDriverCommon::png_to_image(png.ptr(), size_t(png.size()), false, image);
		benchmark::DoNotOptimize(image->get_data().ptr());
	}
	state.SetBytesProcessed(state.iterations() * png.size());
}
BENCHMARK(BM_ImagePNGDecode)->Unit(benchmark::kMillisecond);

void BM_LibpngDecode(benchmark::State &state) {
	const Vector<uint8_t> &png = png_file();
	for (auto _ : state) {
		png_image record;
		memset(&record, 0, sizeof(record));
		record.version = PNG_IMAGE_VERSION;
		png_image_begin_read_from_memory(&record, png.ptr(), size_t(png.size()));
		record.format = PNG_FORMAT_RGBA;
		std::vector<uint8_t> out(PNG_IMAGE_SIZE(record));
		png_image_finish_read(&record, nullptr, out.data(), 0, nullptr);
		benchmark::DoNotOptimize(out.data());
	}
	state.SetBytesProcessed(state.iterations() * png.size());
}
BENCHMARK(BM_LibpngDecode)->Unit(benchmark::kMillisecond);

} // namespace
