// The pull XML parser on small documents.

#include "core/io/xml_parser.h"

#include "core/object/class_db.h"
#include "core/report_capture.h"
#include "core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using NodeType = XMLParser::NodeType;

struct Node {
	NodeType type;
	std::string text; ///< Name, or the data of a text node.
	bool empty = false;
	std::vector<std::pair<std::string, std::string>> attributes = {};

	bool operator==(const Node &p_other) const {
		return type == p_other.type && text == p_other.text && empty == p_other.empty && attributes == p_other.attributes;
	}
};

std::ostream &operator<<(std::ostream &r_out, const Node &p_node) {
	r_out << "{" << int(p_node.type) << " '" << p_node.text << "'" << (p_node.empty ? " empty" : "");
	for (const auto &attribute : p_node.attributes) {
		r_out << " " << attribute.first << "='" << attribute.second << "'";
	}
	return r_out << "}";
}

std::string utf8(const String &p_text) {
	return p_text.utf8().get_data();
}

Ref<XMLParser> parser_over(const std::string &p_document) {
	Ref<XMLParser> parser = memnew(XMLParser);
	Vector<uint8_t> bytes;
	for (char c : p_document) {
		bytes.push_back(uint8_t(c));
	}
	EXPECT_EQ(parser->open_buffer(bytes), OK);
	return parser;
}

Node current(const Ref<XMLParser> &p_parser) {
	Node node{ p_parser->get_node_type(), "", p_parser->is_empty() };
	node.text = utf8(node.type == XMLParser::NODE_TEXT ? p_parser->get_node_data() : p_parser->get_node_name());
	for (int i = 0; i < p_parser->get_attribute_count(); i++) {
		node.attributes.emplace_back(utf8(p_parser->get_attribute_name(i)), utf8(p_parser->get_attribute_value(i)));
	}
	return node;
}

/// Every node up to ERR_FILE_EOF (bounded, so a parser that stops advancing fails the test).
std::vector<Node> all_nodes(const std::string &p_document) {
	Ref<XMLParser> parser = parser_over(p_document);
	std::vector<Node> nodes;
	for (int i = 0; i < 100 && parser->read() == OK; i++) {
		nodes.push_back(current(parser));
	}
	return nodes;
}

class XMLParserTest : public testing::Test {
protected:
	void SetUp() override {
		ensure_variant_tables();
		ClassDB::register_class<Object>();
		ClassDB::register_class<RefCounted>();
		register_xml_parser_types();
	}
};

TEST_F(XMLParserTest, Documents) {
	using P = std::vector<std::pair<std::string, std::string>>;
	const NodeType E = XMLParser::NODE_ELEMENT;
	const NodeType END = XMLParser::NODE_ELEMENT_END;
	const NodeType T = XMLParser::NODE_TEXT;
	struct Row {
		std::string document;
		std::vector<Node> nodes;
	};
	const Row rows[] = {
		{ "<a>x</a>", { { E, "a" }, { T, "x" }, { END, "a" } } },
		// Three bytes of whitespace are a text node; one space is dropped.
		{ "<a>\n  <b/>", { { E, "a" }, { T, "\n  " }, { E, "b", true } } },
		{ "<a> <b/>", { { E, "a" }, { E, "b", true } } },
		{ "<p a = \"1\" b='x&amp;y'>", { { E, "p", false, P{ { "a", "1" }, { "b", "x&y" } } } } },
		{ "<p a b=\"1\">", { { E, "p", false, P{ { "a", "1" } } } } },
		{ "<p a=\"1\"/>", { { E, "p", true, P{ { "a", "1" } } } } },
		{ "<p/><br/>", { { E, "p", true }, { E, "br", true } } },
		// A text node leaves the flag and the attributes of the element before it.
		{ "<p / x=\"1\">", { { E, "p", true }, { T, "x=\"1\">", true } } },
		{ "<a k='v'>t&lt;&#65;</a>", { { E, "a", false, P{ { "k", "v" } } }, { T, "t<A", false, P{ { "k", "v" } } }, { END, "a" } } },
		{ "<![CDATA[a<b]]>", { { XMLParser::NODE_CDATA, "a<b" } } },
		{ "<![XYZAB[q]]>", { { XMLParser::NODE_CDATA, "q" } } },
		{ "<!-- c -->", { { XMLParser::NODE_COMMENT, " c " } } },
		{ "<!DOCTYPE x [<!ENTITY y \"z\">]>", { { XMLParser::NODE_COMMENT, "DOCTYPE x [<!ENTITY y \"z\">]" } } },
		{ "<?xml version=\"1.0\"?>", { { XMLParser::NODE_UNKNOWN, "?xml version=\"1.0\"?" } } },
		{ "<r>\xC3\xA9</r>", { { E, "r" }, { T, "\xC3\xA9" }, { END, "r" } } },
		// Truncated documents: every construct ends at the end of the data.
		{ "<a", { { E, "a" } } },
		{ "<a b=\"1", { { E, "a", false, P{ { "b", "1" } } } } },
		{ "<a b=", { { E, "a" } } },
		{ "<a b", { { E, "a" } } },
		{ "<!-- open", { { XMLParser::NODE_COMMENT, " open" } } },
		{ "<![CDATA[ab", { { XMLParser::NODE_CDATA, "ab" } } },
		{ "<![CDA", { { XMLParser::NODE_CDATA, "" } } },
		{ "<!DOCTYPE <x>", { { XMLParser::NODE_COMMENT, "DOCTYPE <x>" } } },
		{ "</a", { { END, "a" } } },
		{ "<?pi", { { XMLParser::NODE_UNKNOWN, "?pi" } } },
		{ "x<", { { T, "x" } } },
		{ std::string("<a>\0<b>", 7), { { E, "a" } } }, // A zero byte ends the document for the scanner.
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.document);
		EXPECT_EQ(all_nodes(row.document), row.nodes);
	}
}

TEST_F(XMLParserTest, TrailingBytes) {
	// The read at the final two bytes returns OK and keeps the previous node.
	Ref<XMLParser> parser = parser_over("<a></a>\r\n");
	ASSERT_EQ(parser->read(), OK);
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(parser->read(), OK);
	EXPECT_EQ(parser->get_node_type(), XMLParser::NODE_ELEMENT_END);
	EXPECT_EQ(parser->get_node_offset(), 7u);
	EXPECT_EQ(parser->read(), ERR_FILE_EOF);

	parser = parser_over("<a></a>\n");
	ASSERT_EQ(parser->read(), OK);
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(parser->read(), ERR_FILE_EOF);
}

TEST_F(XMLParserTest, LinesAndOffsets) {
	Ref<XMLParser> parser = parser_over("<a>\n\n<b><!--\n--><c/>");
	ASSERT_EQ(parser->read(), OK);
	ASSERT_EQ(parser->read(), OK); // The two line feeds form no node: "b" comes at once.
	EXPECT_EQ(utf8(parser->get_node_name()), "b");
	EXPECT_EQ(parser->get_node_offset(), 3u);
	EXPECT_EQ(parser->get_current_line(), 2);
	ASSERT_EQ(parser->read(), OK); // Lines inside a comment are not counted.
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(parser->get_current_line(), 2);
}

TEST_F(XMLParserTest, SkipSectionAndSeek) {
	Ref<XMLParser> parser = parser_over("<a><b><c/><d>t</d></b><e/></a>");
	ASSERT_EQ(parser->read(), OK);
	ASSERT_EQ(parser->read(), OK); // b
	parser->skip_section();
	EXPECT_EQ(parser->get_node_type(), XMLParser::NODE_ELEMENT_END);
	EXPECT_EQ(utf8(parser->get_node_name()), "b");
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(utf8(parser->get_node_name()), "e");
	parser->skip_section(); // An empty element has nothing to skip.
	EXPECT_EQ(utf8(parser->get_node_name()), "e");

	// Seeking inside a tag reads from there as if text began.
	ASSERT_EQ(parser->seek(1), OK);
	EXPECT_EQ(parser->get_node_type(), XMLParser::NODE_TEXT);
	EXPECT_EQ(utf8(parser->get_node_data()), "a>");
	ReportCapture capture;
	EXPECT_EQ(parser->seek(1000), ERR_FILE_EOF);
	Ref<XMLParser> empty = memnew(XMLParser);
	EXPECT_EQ(empty->seek(0), ERR_FILE_EOF);
	EXPECT_EQ(empty->read(), ERR_FILE_EOF);
	EXPECT_EQ(capture.errors.size(), 2u);
}

TEST_F(XMLParserTest, AccessorMisuseIsReported) {
	Ref<XMLParser> parser = parser_over("<a k=\"v\">text</a>");
	ASSERT_EQ(parser->read(), OK);
	ReportCapture capture;
	EXPECT_EQ(parser->get_node_data(), String());
	EXPECT_EQ(parser->get_attribute_name(-1), String());
	EXPECT_EQ(parser->get_attribute_name(1), String());
	EXPECT_EQ(parser->get_attribute_value(1), String());
	EXPECT_TRUE(parser->has_attribute("k"));
	EXPECT_FALSE(parser->has_attribute("K"));
	EXPECT_EQ(parser->get_named_attribute_value("k"), String("v"));
	EXPECT_EQ(parser->get_named_attribute_value_safe("missing"), String());
	EXPECT_EQ(capture.errors.size(), 4u);
	EXPECT_EQ(parser->get_named_attribute_value("missing"), String());
	EXPECT_EQ(capture.errors.back(), "Attribute not found: 'missing'.");
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(parser->get_node_name(), String());
	EXPECT_EQ(capture.errors.size(), 6u);
}

TEST_F(XMLParserTest, LoadingKeepsTheNodeState) {
	Ref<XMLParser> parser = parser_over("<old/>");
	ASSERT_EQ(parser->read(), OK);
	ReportCapture capture;
	EXPECT_EQ(parser->open_buffer(Vector<uint8_t>()), ERR_INVALID_DATA);
	EXPECT_NE(parser->open(String("/nonexistent/file.xml")), OK);
	EXPECT_EQ(parser->open_buffer(Vector<uint8_t>({ '<', 'n', '/', '>' })), OK);
	EXPECT_EQ(utf8(parser->get_node_name()), "old");
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(utf8(parser->get_node_name()), "n");

	// A one-byte document loads but holds no node.
	EXPECT_EQ(parser->open_buffer(Vector<uint8_t>({ 'x' })), OK);
	EXPECT_EQ(parser->read(), ERR_FILE_EOF);
}

} // namespace
