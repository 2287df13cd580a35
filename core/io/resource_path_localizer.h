#pragma once

// The least of the project settings' path localisation that the resource
// loader and saver need, until they can call `ProjectSettings` directly.

#include "core/string/ustring.h"

/// Turns `p_path` into a "res://" path when it is inside the project
/// directory (the file layer's resource path); keeps "res://" paths
/// (simplified) and any other path unchanged.
String localize_resource_path(const String &p_path);
