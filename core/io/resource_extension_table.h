#pragma once

// The table of resource file extensions and the base class each one holds
// (for example "res" → "Resource"). Kept here until the class database
// carries it; the binary resource format asks it which extensions it reads.

#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"

/// Process-wide table, guarded by its own mutex; any thread may read it.
class ResourceExtensionTable {
public:
	/// Records that files with extension `p_extension` hold `p_class` resources.
	static void add(const String &p_extension, const StringName &p_class);
	/// Forgets an extension.
	static void remove(const String &p_extension);
	/// Whether the extension is recorded (exact text).
	static bool has(const String &p_extension);
	/// Appends every (extension, class) pair, extensions in ascending code-point order.
	static void get_all(List<String> *r_extensions, List<StringName> *r_classes);
};
