// Adapter from the project file to the Variant marshalling.

#include "core/config/project_settings_codec.h"

#include "core/io/marshalls.h"

namespace ProjectSettingsCodec {

bool is_available() {
	return true;
}

Error encode(const Variant &p_value, bool p_full_objects, Vector<uint8_t> &r_bytes) {
	int len = 0;
	Error err = encode_variant(p_value, nullptr, len, p_full_objects);
	if (err != OK) {
		return err;
	}
	const int64_t start = r_bytes.size();
	r_bytes.resize(start + len);
	err = encode_variant(p_value, r_bytes.ptrw() + start, len, p_full_objects);
	if (err != OK) {
		r_bytes.resize(start);
	}
	return err;
}

Error decode(const uint8_t *p_bytes, int p_len, bool p_allow_objects, Variant &r_value) {
	return decode_variant(r_value, p_bytes, p_len, nullptr, p_allow_objects);
}

} // namespace ProjectSettingsCodec
