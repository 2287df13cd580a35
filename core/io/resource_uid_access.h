#pragma once

// The two identifier-table queries the loader needs. The identifier table
// (`ResourceUID`) is built elsewhere; until it installs itself here, every
// "uid://" text counts as unknown.

#include "core/io/resource_uid_id.h"
#include "core/string/ustring.h"

/// The table's entry points, installed by the identifier table.
struct ResourceUIDAccess {
	/// "uid://…" text → identifier, or `INVALID_ID`.
	int64_t (*text_to_id)(const String &p_text) = nullptr;
	/// Identifier → registered path, or "".
	String (*get_id_path)(int64_t p_id) = nullptr;
};

/// The installed entry points (null until installed).
ResourceUIDAccess &resource_uid_access();

/// `text_to_id` through the installed table; `INVALID_ID` without one.
int64_t resource_uid_text_to_id(const String &p_text);
/// `get_id_path` through the installed table; "" without one.
String resource_uid_get_id_path(int64_t p_id);
