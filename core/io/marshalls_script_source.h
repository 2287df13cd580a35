#pragma once

// Where the marshalling reader finds scripts named by "res://" paths.
//
// The reader needs only two questions of the resource loader: does a script
// exist at a path, and load it (reusing the cache). The resource loader is
// not part of this library layer, so it installs these two functions when
// it starts; until then no script path is accepted and a value that names
// one is refused as invalid data.

#include "core/object/ref_counted.h"
#include "core/object/script.h"
#include "core/string/ustring.h"

/// The two resource-loader questions the marshalling reader asks.
struct MarshallsScriptSource {
	/// True when a resource of type "Script" exists at the path.
	bool (*exists)(const String &p_path) = nullptr;
	/// The script at the path, loaded with cache reuse; null on failure.
	Ref<Script> (*load)(const String &p_path) = nullptr;
};

/// Installs the script source (null members: no scripts). Call at start-up,
/// before values are decoded on other threads; the record is read unguarded.
void marshalls_set_script_source(const MarshallsScriptSource &p_source);
/// True when the installed source knows a script at `p_path`.
bool marshalls_script_exists(const String &p_path);
/// The script at `p_path` through the installed source, or null.
Ref<Script> marshalls_load_script(const String &p_path);
