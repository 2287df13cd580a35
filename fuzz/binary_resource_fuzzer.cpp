// Fuzz target: the binary resource reader on arbitrary bytes, through a
// memory file. Properties: nothing crashes, reads out of bounds or reserves
// more memory than the input could describe; every failure is an error code.

#include "core/error/error_macros.h"
#include "core/io/file_access_memory.h"
#include "core/io/register_resource_types.h"
#include "core/io/resource_format_binary.h"
#include "core/object/class_db.h"
#include "core/object/property_info.h"
#include "core/string/print_string.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_registration.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

/// Accepts every property, so the values the reader decodes are assigned.
class BinaryTestResource : public Resource {
	ORMCLASS(BinaryTestResource, Resource);

	Dictionary values;

protected:
	static void _bind_methods() {}
	bool _set(const StringName &p_name, const Variant &p_value) {
		values[p_name] = p_value;
		return true;
	}
	bool _get(const StringName &p_name, Variant &r_ret) const {
		if (!values.has(p_name)) {
			return false;
		}
		r_ret = values[p_name];
		return true;
	}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static bool initialized = false;
	if (!initialized) {
		initialized = true;
		set_print_error_enabled(false);
		register_variant_tables();
		ClassDB::register_class<Object>();
		ClassDB::register_class<RefCounted>();
		register_resource_types();
		ClassDB::register_class<BinaryTestResource>();
		ResourceLoader::set_abort_on_missing_resources(false);
	}
	std::vector<uint8_t> bytes(p_data, p_data + p_size);
	Ref<FileAccessMemory> file;
	file.instantiate();
	file->open_custom(bytes.data(), bytes.size());
	BinaryResourceReader reader;
	reader.local_path = "res://fuzz.res";
	reader.cache_mode = ResourceFormatLoader::CACHE_MODE_IGNORE;
	reader.external_cache_mode = ResourceFormatLoader::CACHE_MODE_IGNORE;
	reader.open(file);
	if (reader.error == OK) {
		// Dependencies are not followed: no other file exists here.
		reader.external_resources.clear();
		reader.load();
	}
	return 0;
}
