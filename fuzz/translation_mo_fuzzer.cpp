// Fuzz target: gettext catalogues read by `TranslationLoaderPO` from memory.
// Inputs that start with the MO magic go to the binary reader, the rest to
// the PO text reader.
//
// Properties: no crash and no sanitizer report (in particular no read past
// the end of an MO file, whatever its offsets and lengths say); a failure
// is ERR_FILE_CORRUPT with no translation; a success is a translation.

#include "core/io/file_access_memory.h"
#include "core/io/register_resource_types.h"
#include "core/io/translation_loader_po.h"
#include "core/object/class_db.h"
#include "core/string/locale_tables.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/string/translation_po.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		set_print_error_enabled(false); // Refusals of malformed files are expected here.
		if (!StringName::is_configured()) {
			StringName::setup();
		}
		LocaleTables::init();
		ClassDB::register_class<Object>();
		ClassDB::register_class<RefCounted>();
		register_resource_types();
		ClassDB::register_class<Translation>();
		ClassDB::register_class<TranslationPO>();
		ClassDB::register_class<TranslationPO::EQNode>();
		return true;
	}();
	(void)ready;
	if (p_size > (1 << 16)) {
		return 0;
	}
	// An exact-size copy, so the sanitizer sees any read past the end.
	std::vector<uint8_t> bytes(p_data, p_data + p_size);
	Ref<FileAccessMemory> file;
	file.instantiate();
	if (file->open_custom(bytes.data(), bytes.size()) != OK) {
		return 0;
	}
	Error err = OK;
	const Ref<Resource> result = TranslationLoaderPO::load_translation(file, &err);
	if ((err == OK) != result.is_valid() || (err != OK && err != ERR_FILE_CORRUPT)) {
		__builtin_trap();
	}
	return 0;
}
