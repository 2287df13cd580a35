#pragma once

// Finding the pack stored in a section of an executable (ELF64,
// little-endian): an exported game can be a single file whose "pck"
// section holds its resource pack.

#include "core/io/file_access.h"

#include <cstdint>

namespace PackEmbeddedSection {

/// File offset of the section named `p_name` in the ELF64 little-endian
/// image read through `p_file`; 0 when the file is no such image, has no
/// such section, or its tables do not fit the file (every table read is
/// bounded by the file's length). The position of `p_file` is changed.
uint64_t find_section_offset(const Ref<FileAccess> &p_file, const char *p_name = "pck");

} // namespace PackEmbeddedSection
