// Arbitrary UTF-8 text through the path operations. Property: simplify_path
// is idempotent (a simplified path is its own simplification), and no path
// operation crashes or trips a sanitizer. A line feed splits the input into
// a directory and a file for relative_path_to_file.

#include "core/string/print_string.h"
#include "core/string/ustring.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool quiet = (set_print_error_enabled(false), true); // Repaired UTF-8 is expected here.
	(void)quiet;

	String path;
	path.parse_utf8(reinterpret_cast<const char *>(p_data), int(p_size));

	const String once = path.simplify_path();
	if (once.simplify_path() != once) {
		abort();
	}
	(void)path.get_base_dir();
	(void)path.get_file();
	(void)path.get_basename();
	(void)path.get_extension();
	(void)path.is_absolute_path();
	(void)path.is_valid_filename();

	const char32_t *str = path.get_data();
	int split = 0;
	while (split < path.length() && str[split] != '\n') {
		split++;
	}
	const String dir(str, split);
	const String file = split < path.length() ? String(str + split + 1, path.length() - split - 1) : String();
	(void)dir.relative_path_to_file(file);
	(void)dir.path_join(file);
	return 0;
}
