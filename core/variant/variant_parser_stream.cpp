// Character sources of the text value reader.

#include "core/error/error_macros.h"
#include "core/variant/variant_parser.h"

#include <cstring>

char32_t VariantParser::Stream::_refill() {
	readahead_count = _read_buffer(readahead, readahead_on ? READAHEAD_SIZE : 1);
	readahead_pos = 1;
	if (readahead_count > 0) {
		return readahead[0];
	}
	exhausted = true;
	return 0;
}

uint32_t VariantParser::StreamString::_read_buffer(char32_t *p_buffer, uint32_t p_num_chars) {
	ERR_FAIL_COND_V(!p_num_chars, 0);
	ERR_FAIL_NULL_V(p_buffer, 0);
	const int32_t length = text.length();
	const int64_t available = length > pos ? int64_t(length - pos) : 0;
	if (available < int64_t(p_num_chars)) {
		if (available > 0) {
			memcpy(p_buffer, text.get_data() + pos, size_t(available) * sizeof(char32_t));
			pos += int32_t(available);
		}
		// A short read is terminated (there is room: available < count).
		p_buffer[available] = 0;
		return uint32_t(available);
	}
	memcpy(p_buffer, text.get_data() + pos, size_t(p_num_chars) * sizeof(char32_t));
	pos += int32_t(p_num_chars);
	return p_num_chars;
}

bool VariantParser::StreamString::_at_source_end() const {
	return pos > text.length();
}

void VariantParser::StreamString::set_text(const String &p_text) {
	text = p_text;
	pos = 0;
}

uint32_t VariantParser::StreamBuffer::_read_buffer(char32_t *p_buffer, uint32_t p_num_chars) {
	ERR_FAIL_COND_V(!p_num_chars, 0);
	ERR_FAIL_NULL_V(p_buffer, 0);
	const int64_t available = data.size() > pos ? data.size() - pos : 0;
	const uint32_t count = available < int64_t(p_num_chars) ? uint32_t(available) : p_num_chars;
	const uint8_t *bytes = data.ptr() + pos;
	for (uint32_t i = 0; i < count; i++) {
		p_buffer[i] = char32_t(bytes[i]);
	}
	pos += count;
	return count;
}

bool VariantParser::StreamBuffer::_at_source_end() const {
	return pos >= data.size();
}
