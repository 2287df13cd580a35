// Fuzz target: mounting an arbitrary ZIP archive as a pack, then opening,
// reading and seeking every entry it registered. Each input is written to a
// temporary file (archives are read through FileAccess by path) and mounted
// in a fresh archive table.

#include "core/io/file_access_zip.h"
#include "core/string/print_string.h"
#include "drivers/unix/file_access_registration.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const std::string archive = "/tmp/ormel_zip_fuzz_" + std::to_string(getpid()) + ".zip";
	static const bool set_up = [] {
		set_print_error_enabled(false);
		UnixFileAccess::register_defaults();
		return true;
	}();
	(void)set_up;
	if (p_size > (1 << 20)) {
		return 0;
	}
	FILE *out = fopen(archive.c_str(), "wb");
	if (out == nullptr) {
		return 0;
	}
	fwrite(p_data, 1, p_size, out);
	fclose(out);

	ZipArchive *zip = ZipArchive::get_singleton();
	if (zip->try_open_pack(String::utf8(archive.c_str()), false, 0)) {
		std::vector<uint8_t> buf(4096);
		const Vector<String> names = zip->get_file_paths();
		for (int64_t e = 0; e < names.size() && e < 64; e++) {
			Ref<FileAccess> f = zip->get_file(names[e]);
			uint64_t total = 0;
			for (int i = 0; i < 256; i++) {
				const int64_t n = f->get_buffer(buf.data(), buf.size());
				if (n <= 0) {
					break;
				}
				total += uint64_t(n);
			}
			f->seek(total / 2);
			f->get_buffer(buf.data(), 16);
			f->seek(1);
			f->get_buffer(buf.data(), 16);
		}
	}
	memdelete(zip); // A fresh table for the next input.
	return 0;
}
