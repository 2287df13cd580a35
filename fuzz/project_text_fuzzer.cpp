// Fuzz target: the text project settings reader ("project.ormel" and
// override files) over arbitrary bytes, into a fresh settings store.
//
// Properties: nothing crashes, leaks or reads out of bounds.

#include "core/config/project_settings.h"
#include "core/error/error_macros.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/variant/variant_registration.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		set_print_error_enabled(false);
		set_print_line_enabled(false);
		StringName::setup();
		register_variant_tables();
		return true;
	}();
	(void)ready;
	if (p_size > 16384) {
		return 0;
	}
	Vector<uint8_t> bytes;
	bytes.resize(int64_t(p_size));
	if (p_size > 0) {
		memcpy(bytes.ptrw(), p_data, p_size);
	}
	ProjectSettings *settings = memnew(ProjectSettings);
	settings->_load_settings_text_from_bytes("fuzz.ormel", bytes);
	memdelete(settings);
	return 0;
}
