#include "core/core_string_names.h"

#include "core/error/error_macros.h"
#include "core/os/memory.h"

CoreNames *CoreNames::singleton = nullptr;

// Members are destroyed in reverse declaration order, so the names are
// released last-first.
static_assert(sizeof(CoreNames) == CoreNames::NAME_COUNT * sizeof(StringName), "the table holds exactly its names");

void CoreNames::create() {
	ERR_FAIL_COND(singleton != nullptr);
	singleton = memnew(CoreNames);
}

void CoreNames::free() {
	if (singleton != nullptr) {
		memdelete(singleton);
		singleton = nullptr;
	}
}
