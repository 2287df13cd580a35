#include "core/crypto/entropy_source.h"

#include "core/error/error_macros.h"

#include <unistd.h>

namespace entropy_source_detail {

/// The piece source; `::getentropy` unless a test replaced it.
int (*getentropy)(void *r_buffer, size_t p_bytes) = &::getentropy;

} // namespace entropy_source_detail

void set_os_entropy_piece_source_for_tests(int (*p_source)(void *r_buffer, size_t p_bytes)) {
	entropy_source_detail::getentropy = p_source != nullptr ? p_source : &::getentropy;
}

Error get_os_entropy(uint8_t *r_buffer, size_t p_bytes) {
	using entropy_source_detail::getentropy;
	// getentropy refuses requests above 256 bytes.
	constexpr size_t PIECE = 256;
	for (size_t ofs = 0; ofs < p_bytes; ofs += PIECE) {
		const size_t chunk = p_bytes - ofs < PIECE ? p_bytes - ofs : PIECE;
		ERR_FAIL_COND_V(getentropy(r_buffer + ofs, chunk), FAILED);
	}
	return OK;
}
