// Mounting arbitrary bytes as a resource pack, then walking what was
// registered: every input is either mounted with all its records inside the
// input, or refused with the registry left empty; never a crash, an
// over-read or an allocation beyond the input's size.

#include "core/io/dir_access_pack.h"
#include "core/io/file_access_memory.h"
#include "core/io/pack_source_qxpc.h"
#include "core/io/packed_data.h"
#include "core/string/string_name.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

/// Visits every directory below the accessor's current one; returns the file count.
int walk(DirAccessPack &p_dir, int p_depth) {
	if (p_depth > 64) {
		__builtin_trap(); // the tree cannot be deeper than an entry path is long
	}
	int files = 0;
	std::vector<String> subdirs;
	p_dir.list_dir_begin();
	for (String name = p_dir.get_next(); !name.is_empty(); name = p_dir.get_next()) {
		if (p_dir.current_is_dir()) {
			subdirs.push_back(name);
		} else {
			files++;
		}
	}
	for (const String &name : subdirs) {
		if (p_dir.change_dir(name) != OK) {
			__builtin_trap();
		}
		files += walk(p_dir, p_depth + 1);
		p_dir.change_dir("..");
	}
	return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		StringName::setup();
		return true;
	}();
	(void)ready;

	std::vector<uint8_t> bytes(p_data, p_data + p_size);
	PackedData registry;
	Ref<FileAccessMemory> file = memnew(FileAccessMemory);
	file->open_custom(bytes.data(), bytes.size());
	PackedSourcePCK source;
	const Error err = source.mount_file(file, "res://fuzz.pck", (p_size & 1) != 0, 0);
	if (err != OK) {
		if (registry.get_file_count() != 0) {
			__builtin_trap(); // a refused pack registers nothing
		}
		return 0;
	}
	DirAccessPack dir;
	const int walked = walk(dir, 0);
	// Every registered name is in the tree exactly once.
	if (walked != registry.get_file_count()) {
		__builtin_trap();
	}
	return 0;
}
