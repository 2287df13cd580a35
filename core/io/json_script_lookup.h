#pragma once
// What the JSON native conversion needs of the resource loader: whether a
// script exists at a "res://" path, and loading it.
//
// The resource loader is not part of this tree yet; until it is, these
// answer "no script" and "nothing loaded", so tagged objects that name a
// script fail with "Invalid script path" instead of loading it.

#include "core/string/ustring.h"
#include "core/variant/variant.h"

/// True when a script resource exists at `p_path` (type hint "Script").
bool json_script_exists(const String &p_path);
/// The script at `p_path` as an object value (reusing a cached load), or nil.
Variant json_load_script(const String &p_path);
