#include "core/io/json_script_lookup.h"

// LOADER-PENDING: route through ResourceLoader::exists / ResourceLoader::load
// with the type hint "Script" and CACHE_MODE_REUSE once the loader is merged.

bool json_script_exists(const String &p_path) {
	(void)p_path;
	return false;
}

Variant json_load_script(const String &p_path) {
	(void)p_path;
	return Variant();
}
