#pragma once

// The binary value codec that "project.binary" stores values with: the
// engine's Variant marshalling, behind one small seam.

#include "core/error/error_list.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

namespace ProjectSettingsCodec {

/// Whether values can be encoded and decoded at all.
bool is_available();
/// Appends the marshalled bytes of `p_value` to `r_bytes`.
Error encode(const Variant &p_value, bool p_full_objects, Vector<uint8_t> &r_bytes);
/// Decodes one value from `p_len` bytes (bytes after it are ignored).
Error decode(const uint8_t *p_bytes, int p_len, bool p_allow_objects, Variant &r_value);

} // namespace ProjectSettingsCodec
