// Adapter from the project file to the Variant marshalling.

#include "core/config/project_settings_codec.h"

#include "core/io/marshalls.h"

namespace ProjectSettingsCodec {

bool is_available() {
	return true;
}

Error encode(const Variant &p_value, bool p_full_objects, Vector<uint8_t> &r_bytes) {
	return encode_variant_to(p_value, r_bytes, p_full_objects);
}

Error decode(const uint8_t *p_bytes, int p_len, bool p_allow_objects, Variant &r_value) {
	return decode_variant(r_value, p_bytes, p_len, nullptr, p_allow_objects);
}

} // namespace ProjectSettingsCodec
