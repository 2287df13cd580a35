#include "core/os/time_format.h"

String time_format_zero_padded(int64_t p_value, int p_width) {
	const bool negative = p_value < 0;
	// The magnitude is taken in unsigned arithmetic so INT64_MIN has one.
	const uint64_t magnitude = negative ? (~static_cast<uint64_t>(p_value) + 1u) : static_cast<uint64_t>(p_value);
	String digits = String::num_uint64(magnitude);
	const int pad_to = negative ? p_width - 1 : p_width;
	if (digits.length() < pad_to) {
		digits = digits.lpad(pad_to, "0");
	}
	return negative ? "-" + digits : digits;
}
