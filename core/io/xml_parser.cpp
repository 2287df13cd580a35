#include "core/io/xml_parser.h"

#include "core/error/error_macros.h"
#include "core/io/file_access.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/string/vformat.h"

#include <cstring>

namespace {

bool is_xml_whitespace(char p_char) {
	return p_char == ' ' || p_char == '\t' || p_char == '\n' || p_char == '\r';
}

String decode(const char *p_from, const char *p_to) {
	String text;
	if (p_to > p_from) {
		text.parse_utf8(p_from, int(p_to - p_from));
	}
	return text;
}

} // namespace

void XMLParser::step() {
	if (*cursor == '\n') {
		current_line++;
	}
	cursor++;
}

Error XMLParser::read() {
	// The final byte alone never starts a node (a trailing line feed is not text).
	if (data != nullptr && uint64_t(cursor - data) + 1 < length && *cursor != 0) {
		parse_current_node();
		return OK;
	}
	return ERR_FILE_EOF;
}

void XMLParser::parse_current_node() {
	node_offset = uint64_t(cursor - data);

	if (*cursor != '<' && *cursor != 0) {
		const char *text_start = cursor;
		while (*cursor != '<' && *cursor != 0) {
			step();
		}
		const int64_t text_length = cursor - text_start;
		bool only_whitespace = true;
		for (const char *c = text_start; c < cursor; c++) {
			only_whitespace = only_whitespace && is_xml_whitespace(*c);
		}
		// One or two bytes of whitespace between tags are not worth a node.
		if (text_length >= 3 || !only_whitespace) {
			node_name = decode(text_start, cursor).xml_unescape();
			node_type = NODE_TEXT;
			return;
		}
		if (*cursor == 0) {
			return;
		}
	}

	step(); // Past "<".
	switch (*cursor) {
		case '/':
			parse_closing_element();
			break;
		case '?':
			parse_other_markup();
			break;
		case '!':
			if (cursor[1] == '[') {
				parse_cdata();
			} else {
				parse_comment();
			}
			break;
		default:
			parse_opening_element();
			break;
	}
}

void XMLParser::parse_closing_element() {
	node_type = NODE_ELEMENT_END;
	self_closing = false;
	attributes.clear();
	step(); // Past "/".
	read_name_to_tag_end();
}

void XMLParser::parse_other_markup() {
	node_type = NODE_UNKNOWN;
	read_name_to_tag_end();
}

void XMLParser::read_name_to_tag_end() {
	const char *start = cursor;
	while (*cursor != '>' && *cursor != 0) {
		step();
	}
	node_name = decode(start, cursor);
	if (*cursor != 0) {
		step();
	}
}

void XMLParser::parse_cdata() {
	node_type = NODE_CDATA;
	// Over "![CDATA[" (the six letters are not checked).
	for (int i = 0; i < 8; i++) {
		if (*cursor == 0) {
			node_name = String();
			return;
		}
		step();
	}
	const char *content_start = cursor;
	const char *content_end = nullptr;
	while (*cursor != 0) {
		if (*cursor == '>' && cursor - content_start >= 2 && cursor[-1] == ']' && cursor[-2] == ']') {
			content_end = cursor - 2;
			step();
			break;
		}
		step();
	}
	if (content_end == nullptr) {
		content_end = cursor; // Unterminated: the content runs to the end.
	}
	node_name = decode(content_start, content_end);
}

void XMLParser::parse_comment() {
	node_type = NODE_COMMENT;
	step(); // Past "!".
	const char *end = data + length;
	const char *text_start = cursor;
	const char *text_end = nullptr;
	if (cursor + 1 < end && cursor[0] == '-' && cursor[1] == '-') {
		// Lines inside a "--" comment are not counted.
		text_start = cursor + 2;
		for (const char *p = text_start; p + 3 <= end; p++) {
			if (p[0] == '-' && p[1] == '-' && p[2] == '>') {
				text_end = p;
				cursor = p + 3;
				break;
			}
		}
		if (text_end == nullptr) {
			text_end = end;
			cursor = end;
		}
	} else {
		// A declaration such as "<!DOCTYPE ...>": brackets nest.
		int depth = 1;
		while (*cursor != 0) {
			if (*cursor == '<') {
				depth++;
			} else if (*cursor == '>') {
				depth--;
				if (depth == 0) {
					text_end = cursor;
					step();
					break;
				}
			}
			step();
		}
		if (text_end == nullptr) {
			text_end = cursor;
		}
	}
	node_name = decode(text_start, text_end);
}

void XMLParser::parse_opening_element() {
	node_type = NODE_ELEMENT;
	self_closing = false;
	attributes.clear();

	const char *name_start = cursor;
	while (!is_xml_whitespace(*cursor) && *cursor != '>' && *cursor != 0) {
		step();
	}
	const char *name_end = cursor;

	bool walking = true;
	while (walking && *cursor != '>' && *cursor != 0) {
		if (is_xml_whitespace(*cursor)) {
			step();
			continue;
		}
		if (*cursor == '/') {
			self_closing = true;
			step();
			break;
		}
		const char *attribute_start = cursor;
		while (*cursor != '=' && !is_xml_whitespace(*cursor)) {
			if (*cursor == 0) {
				walking = false;
				break;
			}
			step();
		}
		if (!walking) {
			break;
		}
		const char *attribute_end = cursor;
		step(); // Past "=" or the whitespace after the name.
		while (*cursor != '"' && *cursor != '\'') {
			if (*cursor == 0) {
				walking = false;
				break;
			}
			step();
		}
		if (!walking) {
			break;
		}
		const char quote = *cursor;
		step();
		const char *value_start = cursor;
		while (*cursor != quote && *cursor != 0) {
			step();
		}
		const char *value_end = cursor;
		if (*cursor == quote) {
			step();
		}
		attributes.push_back({ decode(attribute_start, attribute_end), decode(value_start, value_end).xml_unescape() });
	}

	if (name_end > name_start && name_end[-1] == '/') {
		self_closing = true; // "<br/>"
		name_end--;
	}
	node_name = decode(name_start, name_end);
	if (*cursor != 0) {
		step();
	}
}

String XMLParser::get_node_name() const {
	ERR_FAIL_COND_V(node_type == NODE_TEXT, "");
	return node_name;
}

String XMLParser::get_node_data() const {
	ERR_FAIL_COND_V(node_type != NODE_TEXT, "");
	return node_name;
}

String XMLParser::get_attribute_name(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, attributes.size(), "");
	return attributes[p_idx].name;
}

String XMLParser::get_attribute_value(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, attributes.size(), "");
	return attributes[p_idx].value;
}

bool XMLParser::has_attribute(const String &p_name) const {
	for (const Attribute &attribute : attributes) {
		if (attribute.name == p_name) {
			return true;
		}
	}
	return false;
}

String XMLParser::get_named_attribute_value(const String &p_name) const {
	int idx = -1;
	for (int i = 0; i < attributes.size(); i++) {
		if (attributes[i].name == p_name) {
			idx = i;
			break;
		}
	}
	ERR_FAIL_COND_V_MSG(idx < 0, "", vformat("Attribute not found: '%s'.", p_name));
	return attributes[idx].value;
}

String XMLParser::get_named_attribute_value_safe(const String &p_name) const {
	for (const Attribute &attribute : attributes) {
		if (attribute.name == p_name) {
			return attribute.value;
		}
	}
	return String();
}

void XMLParser::skip_section() {
	if (self_closing) {
		return;
	}
	int depth = 1;
	while (depth > 0 && read() == OK) {
		if (node_type == NODE_ELEMENT && !self_closing) {
			depth++;
		} else if (node_type == NODE_ELEMENT_END) {
			depth--;
		}
	}
}

Error XMLParser::seek(uint64_t p_pos) {
	ERR_FAIL_NULL_V(data, ERR_FILE_EOF);
	ERR_FAIL_COND_V(p_pos >= length, ERR_FILE_EOF);
	cursor = data + p_pos;
	return read();
}

Error XMLParser::load(const uint8_t *p_bytes, uint64_t p_length) {
	LocalVector<char> copy;
	ERR_FAIL_COND_V_MSG(p_length >= uint64_t(INT32_MAX), ERR_OUT_OF_MEMORY, "XML documents are limited to 2 GiB.");
	copy.resize(uint32_t(p_length + 1));
	std::memcpy(copy.ptr(), p_bytes, size_t(p_length));
	copy[uint32_t(p_length)] = 0;
	buffer_copy = std::move(copy);
	length = p_length;
	data = buffer_copy.ptr();
	cursor = data;
	current_line = 0;
	return OK;
}

Error XMLParser::open(const String &p_path) {
	Error err = OK;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ, &err);
	ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Cannot open file '%s'.", p_path));
	ERR_FAIL_COND_V_MSG(file.is_null(), ERR_FILE_CANT_OPEN, vformat("Cannot open file '%s'.", p_path));
	const uint64_t file_length = file->get_length();
	ERR_FAIL_COND_V(file_length < 1, ERR_FILE_CORRUPT);
	ERR_FAIL_COND_V_MSG(file_length >= uint64_t(INT32_MAX), ERR_OUT_OF_MEMORY, "XML documents are limited to 2 GiB.");
	LocalVector<uint8_t> bytes;
	bytes.resize(uint32_t(file_length));
	const int64_t got = file->get_buffer(bytes.ptr(), file_length);
	// A file that shrank while being read loads what was there.
	return load(bytes.ptr(), got > 0 ? uint64_t(got) : 0);
}

Error XMLParser::open_buffer(const Vector<uint8_t> &p_buffer) {
	ERR_FAIL_COND_V(p_buffer.is_empty(), ERR_INVALID_DATA);
	return load(p_buffer.ptr(), uint64_t(p_buffer.size()));
}

void XMLParser::_bind_methods() {
	ClassDB::bind_method("read", &XMLParser::read);
	ClassDB::bind_method("get_node_type", &XMLParser::get_node_type);
	ClassDB::bind_method("get_node_name", &XMLParser::get_node_name);
	ClassDB::bind_method("get_node_data", &XMLParser::get_node_data);
	ClassDB::bind_method("get_node_offset", &XMLParser::get_node_offset);
	ClassDB::bind_method("get_attribute_count", &XMLParser::get_attribute_count);
	ClassDB::bind_method("get_attribute_name", &XMLParser::get_attribute_name);
	ClassDB::bind_method("get_attribute_value", &XMLParser::get_attribute_value);
	ClassDB::bind_method("has_attribute", &XMLParser::has_attribute);
	ClassDB::bind_method("get_named_attribute_value", &XMLParser::get_named_attribute_value);
	ClassDB::bind_method("get_named_attribute_value_safe", &XMLParser::get_named_attribute_value_safe);
	ClassDB::bind_method("is_empty", &XMLParser::is_empty);
	ClassDB::bind_method("get_current_line", &XMLParser::get_current_line);
	ClassDB::bind_method("skip_section", &XMLParser::skip_section);
	ClassDB::bind_method("seek", &XMLParser::seek);
	ClassDB::bind_method("open", &XMLParser::open);
	ClassDB::bind_method("open_buffer", &XMLParser::open_buffer);

	BIND_ENUM_CONSTANT(NODE_NONE);
	BIND_ENUM_CONSTANT(NODE_ELEMENT);
	BIND_ENUM_CONSTANT(NODE_ELEMENT_END);
	BIND_ENUM_CONSTANT(NODE_TEXT);
	BIND_ENUM_CONSTANT(NODE_COMMENT);
	BIND_ENUM_CONSTANT(NODE_CDATA);
	BIND_ENUM_CONSTANT(NODE_UNKNOWN);
}

void register_xml_parser_types() {
	if (!ClassDB::class_exists(XMLParser::get_class_static())) {
		ClassDB::register_class<XMLParser>();
	}
}
