// Reading a file out of a mounted resource pack against reading the same
// bytes straight from disk with the Unix file accessor, in 64 KiB reads.

#include "core/io/file_access.h"
#include "core/io/packed_data.h"
#include "core/io/pck_packer.h"
#include "core/string/string_name.h"
#include "drivers/unix/file_access_registration.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int64_t FILE_SIZE = 8 << 20;
constexpr uint64_t READ_SIZE = 64 * 1024;

/// A folder with data.bin (8 MiB) and game.pck holding it (after a small
/// file, so the data does not start at the pack's data base), mounted.
struct PackFixture {
	String plain_path;
	PackedData *registry = nullptr;

	PackFixture() {
		if (!StringName::is_configured()) {
			StringName::setup();
		}
		UnixFileAccess::register_defaults();
		char name[] = "/tmp/ormel_pack_bench_XXXXXX";
		const std::string folder = mkdtemp(name);
		plain_path = String::utf8((folder + "/data.bin").c_str());
		const String small_path = String::utf8((folder + "/small.txt").c_str());
		const String pack_path = String::utf8((folder + "/game.pck").c_str());
		{
			Ref<FileAccess> f = FileAccess::open(plain_path, FileAccess::WRITE);
			std::vector<uint8_t> bytes(FILE_SIZE);
			for (size_t i = 0; i < bytes.size(); i++) {
				bytes[i] = uint8_t(i * 2654435761u >> 24);
			}
			f->store_buffer(bytes.data(), bytes.size());
			Ref<FileAccess> s = FileAccess::open(small_path, FileAccess::WRITE);
			s->store_string("small");
		}
		Ref<PCKPacker> packer = memnew(PCKPacker);
		packer->pck_start(pack_path, 32);
		packer->add_file("res://small.txt", small_path);
		packer->add_file("res://data.bin", plain_path);
		packer->flush();
		registry = new PackedData;
		registry->add_pack(pack_path, false, 0);
		PackedData::install_file_access_hooks();
	}
};

PackFixture &fixture() {
	static PackFixture instance;
	return instance;
}

void read_whole(benchmark::State &p_state, const String &p_path) {
	std::vector<uint8_t> buffer(READ_SIZE);
	for (auto _ : p_state) {
		Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
		int64_t total = 0;
		for (int64_t got = f->get_buffer(buffer.data(), READ_SIZE); got > 0; got = f->get_buffer(buffer.data(), READ_SIZE)) {
			total += got;
		}
		benchmark::DoNotOptimize(total);
		if (total != FILE_SIZE) {
			p_state.SkipWithError("short read");
		}
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * FILE_SIZE);
}

void BM_PackRead64K(benchmark::State &p_state) {
	fixture();
	read_whole(p_state, "res://data.bin");
}
BENCHMARK(BM_PackRead64K);

void BM_UnixRead64K(benchmark::State &p_state) {
	const String path = fixture().plain_path;
	read_whole(p_state, path);
}
BENCHMARK(BM_UnixRead64K);

} // namespace
