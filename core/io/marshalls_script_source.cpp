#include "core/io/marshalls_script_source.h"

namespace {
MarshallsScriptSource script_source;
} // namespace

void marshalls_set_script_source(const MarshallsScriptSource &p_source) {
	script_source = p_source;
}

bool marshalls_script_exists(const String &p_path) {
	return script_source.exists != nullptr && script_source.exists(p_path);
}

Ref<Script> marshalls_load_script(const String &p_path) {
	if (script_source.load == nullptr) {
		return Ref<Script>();
	}
	return script_source.load(p_path);
}
