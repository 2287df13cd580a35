#pragma once

// A forward-only ("pull") XML reader: the document is held in memory and
// each `read` advances over one node.

#include "core/error/error_list.h"
#include "core/object/bind_arg.h"
#include "core/object/ref_counted.h"
#include "core/string/ustring.h"
#include "core/templates/local_vector.h"
#include "core/templates/vector.h"

#include <cstdint>

/// Pull parser over a whole document in memory. Each `read` scans one node
/// (element start or end, text, comment, CDATA section, or other markup such
/// as a processing instruction) and leaves its type, name or text and
/// attributes for the accessors. No tree, no validation, no namespaces; text
/// and attribute values are unescaped, everything else is taken as written.
/// Malformed input is never reported: every construct ends at the end of the
/// document, and the scanner never reads past it. Used from one thread at a time.
class XMLParser : public RefCounted {
	ORMCLASS(XMLParser, RefCounted);

public:
	/// Kinds of node.
	enum NodeType {
		NODE_NONE,
		NODE_ELEMENT,
		NODE_ELEMENT_END,
		NODE_TEXT,
		NODE_COMMENT,
		NODE_CDATA,
		NODE_UNKNOWN,
	};

private:
	struct Attribute {
		String name;
		String value;
	};

	/// The document followed by one zero byte, which ends every scan loop.
	LocalVector<char> buffer_copy;
	/// Start of the document and scan position (into `buffer_copy`), null before the first load.
	const char *data = nullptr;
	const char *cursor = nullptr;
	/// Document length without the added zero byte.
	uint64_t length = 0;
	/// Line feeds passed by the scanner since the document was loaded.
	uint64_t current_line = 0;
	/// Element name, or the text of a text, comment, CDATA or other node.
	String node_name;
	bool self_closing = false;
	NodeType node_type = NODE_NONE;
	/// Byte offset at which the current node's scan began.
	uint64_t node_offset = 0;
	/// Attributes of the current element, in document order.
	Vector<Attribute> attributes;

	/// Advances one byte, counting the line feed being left.
	void step();
	void parse_current_node();
	void parse_closing_element();
	void parse_other_markup();
	/// The node name is everything up to ">" (or the end); the cursor ends past the ">".
	void read_name_to_tag_end();
	void parse_cdata();
	void parse_comment();
	void parse_opening_element();
	/// Replaces the document with a copy of `p_bytes` plus the terminator.
	Error load(const uint8_t *p_bytes, uint64_t p_length);

protected:
	static void _bind_methods();

public:
	/// Scans the next node. ERR_FILE_EOF (nothing changed) without a document
	/// or at its end.
	Error read();
	NodeType get_node_type() const { return node_type; }
	/// The element name (or other node's content); reported and "" for a text node.
	String get_node_name() const;
	/// The text of a text node; reported and "" for any other node.
	String get_node_data() const;
	uint64_t get_node_offset() const { return node_offset; }
	int get_attribute_count() const { return attributes.size(); }
	/// Name of the attribute at `p_idx`; reported and "" out of range.
	String get_attribute_name(int p_idx) const;
	/// Value of the attribute at `p_idx`; reported and "" out of range.
	String get_attribute_value(int p_idx) const;
	/// Whether an attribute has exactly this (case-sensitive) name.
	bool has_attribute(const String &p_name) const;
	/// Value of the first attribute named `p_name`; reported and "" when absent.
	String get_named_attribute_value(const String &p_name) const;
	/// As `get_named_attribute_value`, without a report.
	String get_named_attribute_value_safe(const String &p_name) const;
	/// Whether the current element closes itself ("<a/>").
	bool is_empty() const { return self_closing; }
	/// Line feeds passed so far (0 on the first line).
	int get_current_line() const { return int(current_line); }
	/// Reads on to the end of the current element (nothing for an empty one).
	void skip_section();
	/// Moves the scan position to byte `p_pos` and reads from there.
	Error seek(uint64_t p_pos);
	/// Loads a whole file. ERR_FILE_CORRUPT for an empty file; on any failure
	/// the previous document stays. The node state is kept until the next `read`.
	Error open(const String &p_path);
	/// Loads a copy of `p_buffer`. ERR_INVALID_DATA when it is empty.
	Error open_buffer(const Vector<uint8_t> &p_buffer);
};

VARIANT_ENUM_CAST(XMLParser::NodeType)

/// Registers `XMLParser` (idempotent).
void register_xml_parser_types();
