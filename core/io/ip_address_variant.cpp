// The network-address conversion of script values: four numbers in a
// packed array are an IPv4 address, any other value is read from its text.

#include "core/io/ip_address_bind_arg.h"

IPAddress ip_address_from_variant(const Variant &p_value) {
	switch (p_value.get_type()) {
		case Variant::PACKED_BYTE_ARRAY:
		case Variant::PACKED_INT32_ARRAY:
		case Variant::PACKED_INT64_ARRAY:
		case Variant::PACKED_FLOAT32_ARRAY:
		case Variant::PACKED_FLOAT64_ARRAY: {
			const PackedInt32Array numbers = p_value.operator PackedInt32Array();
			if (numbers.size() == 4) {
				return IPAddress(uint32_t(numbers[0]), uint32_t(numbers[1]), uint32_t(numbers[2]), uint32_t(numbers[3]));
			}
		} break;
		default:
			break;
	}
	return IPAddress(p_value.stringify());
}

Variant::operator IPAddress() const {
	return ip_address_from_variant(*this);
}
