// Feeds arbitrary bytes to the UID cache-file reader: every count and length
// must be checked against the bytes left (no over-read, no huge allocation).

#include "core/io/resource_uid.h"
#include "core/os/memory.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static ResourceUID *uid = ResourceUID::get_singleton() != nullptr ? ResourceUID::get_singleton() : memnew(ResourceUID);
	uid->load_from_buffer(p_data, p_size, true);
	// What was read must write back as a readable cache.
	const Vector<uint8_t> saved = uid->save_to_buffer();
	const int count = uid->get_id_count();
	uid->load_from_buffer(saved.ptr(), uint64_t(saved.size()), true);
	if (uid->get_id_count() != count) {
		__builtin_trap();
	}
	return 0;
}
