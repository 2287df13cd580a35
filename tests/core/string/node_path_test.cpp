// Node paths: parsing, access, equality, hash, text form and path arithmetic.

#include "core/string/node_path.h"

#include "tests/core/report_capture.h"
#include "tests/core/string/name_table_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string text_of(const NodePath &p_path) {
	return String(p_path).utf8().get_data();
}

std::vector<std::string> names_of(const Vector<StringName> &p_names) {
	std::vector<std::string> result;
	for (const StringName &name : p_names) {
		result.push_back(String(name).utf8().get_data());
	}
	return result;
}

} // namespace

TEST(NodePath, ParsingTable) {
	struct Case {
		const char *text;
		bool empty;
		bool absolute;
		std::vector<std::string> names;
		std::vector<std::string> subnames;
		const char *rendered;
	};
	const Case cases[] = {
		{ "", true, false, {}, {}, "" },
		{ "/", false, true, {}, {}, "/" },
		{ "a//b/", false, false, { "a", "b" }, {}, "a/b" },
		{ "a/b:c:d", false, false, { "a", "b" }, { "c", "d" }, "a/b:c:d" },
		{ "a/b:", false, false, { "a", "b" }, {}, "a/b" },
		{ ":x", false, false, {}, { "x" }, ":x" },
		{ ":", true, false, {}, {}, "" },
		{ "../x/./y", false, false, { "..", "x", ".", "y" }, {}, "../x/./y" },
		{ "/root/a", false, true, { "root", "a" }, {}, "/root/a" },
		{ "//root", false, true, { "root" }, {}, "/root" },
		{ "Sprite/Child:position:x", false, false, { "Sprite", "Child" }, { "position", "x" }, "Sprite/Child:position:x" },
		{ "a:b:", false, false, { "a" }, { "b" }, "a:b" },
		{ "a:b/c", false, false, { "a" }, { "b/c" }, "a:b/c" }, // "/" after ":" is part of the sub-name.
		{ "%Unique/na me", false, false, { "%Unique", "na me" }, {}, "%Unique/na me" },
	};
	for (const Case &c : cases) {
		ReportCapture capture;
		const NodePath path(c.text);
		EXPECT_EQ(path.is_empty(), c.empty) << c.text;
		EXPECT_EQ(path.is_absolute(), c.absolute) << c.text;
		EXPECT_EQ(names_of(path.get_names()), c.names) << c.text;
		EXPECT_EQ(names_of(path.get_subnames()), c.subnames) << c.text;
		EXPECT_EQ(path.get_name_count(), int(c.names.size())) << c.text;
		EXPECT_EQ(path.get_subname_count(), int(c.subnames.size())) << c.text;
		EXPECT_EQ(text_of(path), c.rendered) << c.text;
		EXPECT_EQ(capture.count(), 0u) << c.text;
	}
	EXPECT_EQ(NodePath("a/b:"), NodePath("a/b"));
}

TEST(NodePath, InvalidSubNamePartIsReportedAndGivesTheEmptyPath) {
	const char *const invalid[] = { "a::b", "::", "a::", ":a::", "a:b::c" };
	for (const char *text : invalid) {
		ReportCapture capture;
		const NodePath path(text);
		EXPECT_TRUE(path.is_empty()) << text;
		ASSERT_EQ(capture.errors.size(), 1u) << text;
		EXPECT_EQ(capture.errors[0], std::string("Invalid NodePath '") + text + "'.");
		EXPECT_EQ(capture.functions[0], "NodePath");
	}
}

TEST(NodePath, IndexedAccessAndItsReports) {
	const NodePath path("a/b:c");
	EXPECT_EQ(path.get_name(0), StringName("a"));
	EXPECT_EQ(path.get_name(1), StringName("b"));
	EXPECT_EQ(path.get_subname(0), StringName("c"));

	struct Bad {
		bool sub;
		int index;
		const char *report;
	};
	const Bad bad[] = {
		{ false, 2, "Index p_idx = 2 is out of bounds (data->path.size() = 2)." },
		{ false, -1, "Index p_idx = -1 is out of bounds (data->path.size() = 2)." },
		{ true, 1, "Index p_idx = 1 is out of bounds (data->subpath.size() = 1)." },
	};
	for (const Bad &b : bad) {
		ReportCapture capture;
		const StringName name = b.sub ? path.get_subname(b.index) : path.get_name(b.index);
		EXPECT_TRUE(name.is_empty());
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0], b.report);
		EXPECT_EQ(capture.functions[0], b.sub ? "get_subname" : "get_name");
	}

	ReportCapture capture;
	const NodePath empty;
	EXPECT_TRUE(empty.get_name(0).is_empty());
	EXPECT_TRUE(empty.get_subname(0).is_empty());
	EXPECT_TRUE(empty.get_concatenated_names().is_empty());
	EXPECT_TRUE(empty.get_concatenated_subnames().is_empty());
	const std::vector<std::string> expected(4, "Parameter \"data\" is null.");
	EXPECT_EQ(capture.errors, expected);
	const std::vector<std::string> functions = { "get_name", "get_subname", "get_concatenated_names",
		"get_concatenated_subnames" };
	EXPECT_EQ(capture.functions, functions);
	EXPECT_EQ(empty.get_name_count(), 0);
	EXPECT_EQ(empty.get_subname_count(), 0);
	EXPECT_FALSE(empty.is_absolute());
	EXPECT_TRUE(empty.is_empty());
}

TEST(NodePath, Equality) {
	struct Case {
		const char *a;
		const char *b;
		bool equal;
	};
	const Case cases[] = {
		{ "a/b", "/a/b", false }, // Absolute flag.
		{ "a/b", "a/b:c", false }, // Sub-name count.
		{ "a/b", "a/c", false },
		{ "a/b", "a", false },
		{ "a/b:c", "a/b:d", false },
		{ "a/b:c", "a/b:c", true }, // Separate records.
		{ "", "", true },
		{ "", "a", false },
		{ "a", "", false },
		{ "/", "/", true },
		{ "a/b", "a//b/", true },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(NodePath(c.a) == NodePath(c.b), c.equal) << c.a << " vs " << c.b;
		EXPECT_EQ(NodePath(c.a) != NodePath(c.b), !c.equal) << c.a << " vs " << c.b;
	}
	// Filled caches play no part.
	const NodePath cached("a/b:c");
	cached.hash();
	cached.get_concatenated_names();
	cached.get_concatenated_subnames();
	EXPECT_EQ(cached, NodePath("a/b:c"));
	const NodePath copy = cached;
	EXPECT_EQ(copy, cached);
}

TEST(NodePath, HashGoldenValues) {
	// djb2("a") = 177670, djb2("b") = 177671, djb2("c") = 177672.
	struct Case {
		const char *text;
		uint32_t hash;
	};
	const Case cases[] = {
		{ "", 0u },
		{ "/", 1u },
		{ "a", 177670u },
		{ "/a", 177671u }, // Differs from "a" only in the lowest bit.
		{ "a/b", 177670u ^ 177671u },
		{ "b/a", 177670u ^ 177671u }, // XOR does not see order.
		{ "a:c", 177670u ^ 177672u },
		{ "a/b:c", 177670u ^ 177671u ^ 177672u },
		{ "abc", 193485963u },
	};
	for (const Case &c : cases) {
		const NodePath path(c.text);
		EXPECT_EQ(path.hash(), c.hash) << c.text;
		EXPECT_EQ(path.hash(), c.hash) << c.text << " (cached)";
	}
	// Names built as empty count as the hash of the empty text.
	const Vector<StringName> with_empty = { StringName(), StringName("a") };
	EXPECT_EQ(NodePath(with_empty, false).hash(), 5381u ^ 177670u);
}

TEST(NodePath, ConcatenatedNamesAreCachedPerRecord) {
	const NodePath path("/a/b:c:d");
	const StringName names = path.get_concatenated_names();
	EXPECT_EQ(names, StringName("a/b"));
	EXPECT_EQ(path.get_concatenated_subnames(), StringName("c:d"));
	const NodePath copy = path;
	EXPECT_EQ(copy.get_concatenated_names().data_unique_pointer(), names.data_unique_pointer());
	EXPECT_TRUE(NodePath(":x").get_concatenated_names().is_empty());
	EXPECT_EQ(NodePath("a").get_concatenated_subnames(), StringName());
}

TEST(NodePath, RelativePathTo) {
	struct Case {
		const char *from;
		const char *to;
		const char *expected;
	};
	const Case cases[] = {
		{ "/root/a/b", "/root/c", "../../c" },
		{ "/root/a", "/root/a", "." },
		{ "/root", "/root/a/b", "a/b" },
		{ "/root/a", "/root/b:x:y", "../b:x:y" },
		{ "/", "/a", "a" },
		{ "/a", "/", ".." },
		{ "/x/y", "/a/b", "../../a/b" },
	};
	for (const Case &c : cases) {
		const NodePath result = NodePath(c.from).rel_path_to(NodePath(c.to));
		EXPECT_EQ(text_of(result), c.expected) << c.from << " -> " << c.to;
		EXPECT_FALSE(result.is_absolute());
	}

	struct Bad {
		const char *from;
		const char *to;
		const char *report;
	};
	const Bad bad[] = {
		{ "a/b", "/c", "Condition \"!is_absolute()\" is true. Returning: NodePath()" },
		{ "", "/c", "Condition \"!is_absolute()\" is true. Returning: NodePath()" },
		{ "/a", "c", "Condition \"!p_np.is_absolute()\" is true. Returning: NodePath()" },
		{ "/a", "", "Condition \"!p_np.is_absolute()\" is true. Returning: NodePath()" },
	};
	for (const Bad &b : bad) {
		ReportCapture capture;
		EXPECT_TRUE(NodePath(b.from).rel_path_to(NodePath(b.to)).is_empty());
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0], b.report);
	}
}

TEST(NodePath, PropertyPath) {
	const NodePath property = NodePath("A/B:c").get_as_property_path();
	EXPECT_EQ(property.get_name_count(), 0);
	EXPECT_EQ(names_of(property.get_subnames()), (std::vector<std::string>{ "A/B", "c" }));
	EXPECT_FALSE(property.is_absolute());
	EXPECT_EQ(text_of(property), ":A/B:c");
	EXPECT_EQ(text_of(NodePath("/A/B").get_as_property_path()), ":A/B");

	// Without names the path itself comes back (same record).
	const NodePath only_subnames(":x:y");
	const NodePath same = only_subnames.get_as_property_path();
	EXPECT_EQ(same, only_subnames);
	EXPECT_EQ(only_subnames.get_reference_count(), 2u);
	EXPECT_TRUE(NodePath().get_as_property_path().is_empty());
}

TEST(NodePath, Slice) {
	struct Case {
		const char *text;
		int begin;
		int end;
		const char *expected;
		bool empty;
	};
	const Case cases[] = {
		{ "a/b/c:d", 1, 3, "b/c", false },
		{ "a/b/c:d", -1, 4, ":d", false },
		{ "a/b/c:d", 0, INT32_MAX, "a/b/c:d", false },
		{ "a/b/c:d", 1, -1, "b/c", false },
		{ "a/b/c:d", 2, 4, "c:d", false },
		{ "a/b/c:d", -100, 100, "a/b/c:d", false },
		{ "/a/b", 0, 1, "/a", false },
		{ "/a/b", 1, 2, "b", false },
		{ "/a/b", 0, 0, "/", false }, // An absolute empty selection keeps the root.
		{ "a/b", 1, 1, "", true },
		{ "", 0, 5, "", true },
	};
	for (const Case &c : cases) {
		ReportCapture capture;
		const NodePath result = NodePath(c.text).slice(c.begin, c.end);
		EXPECT_EQ(text_of(result), c.expected) << c.text << " [" << c.begin << ", " << c.end << ")";
		EXPECT_EQ(result.is_empty(), c.empty) << c.text;
		EXPECT_EQ(capture.count(), 0u) << c.text;
	}

	ReportCapture capture;
	EXPECT_TRUE(NodePath("a/b/c").slice(2, 1).is_empty());
	ASSERT_EQ(capture.errors.size(), 1u); // Only the names are concerned.
	EXPECT_EQ(capture.errors[0], "Condition \"begin > end\" is true. Returning: result");
}

TEST(NodePath, NormalizeNames) {
	struct Case {
		const char *text;
		const char *expected;
	};
	const Case cases[] = {
		{ "a/./b", "a/b" },
		{ "a/../b", "b" },
		{ "a/..", "." },
		{ "../a", "../a" },
		{ ".", "." },
		{ "./.", "." },
		{ "../../a/..", "../.." },
		{ "a/b/../../c", "c" },
		{ "a/./b:c:.", "a/b:c:." }, // Sub-names untouched.
		{ "/a/../b", "/b" },
		{ "", "" },
	};
	for (const Case &c : cases) {
		const NodePath original(c.text);
		const NodePath copy = original;
		const NodePath result = original.normalized();
		EXPECT_EQ(text_of(result), c.expected) << c.text;
		EXPECT_EQ(result.hash(), NodePath(c.expected).hash()) << c.text;
		EXPECT_EQ(result, NodePath(c.expected)) << c.text;
		EXPECT_EQ(text_of(original), c.text) << c.text;

		NodePath in_place(c.text);
		const NodePath shared = in_place;
		in_place.simplify();
		EXPECT_EQ(text_of(in_place), c.expected) << c.text;
		EXPECT_EQ(text_of(shared), c.text) << "other copies keep their names: " << c.text;
	}
	// The caches of a normalized path describe the new names.
	NodePath cached("a/./b");
	EXPECT_EQ(cached.get_concatenated_names(), StringName("a/./b"));
	cached.normalize_names();
	EXPECT_EQ(cached.get_concatenated_names(), StringName("a/b"));
}

TEST(NodePath, SharingCopiesAndAssignment) {
	NodePath path("a/b");
	EXPECT_EQ(path.get_reference_count(), 1u);
	{
		NodePath copy = path;
		EXPECT_EQ(path.get_reference_count(), 2u);
		NodePath &alias = copy;
		copy = alias; // Self-assignment.
		EXPECT_EQ(path.get_reference_count(), 2u);
		copy = NodePath();
		EXPECT_TRUE(copy.is_empty());
		EXPECT_EQ(path.get_reference_count(), 1u);
		copy = path;
		NodePath moved = std::move(copy);
		EXPECT_TRUE(copy.is_empty());
		EXPECT_EQ(path.get_reference_count(), 2u);
	}
	EXPECT_EQ(path.get_reference_count(), 1u);
}

TEST(NodePath, BuiltFromNameLists) {
	const Vector<StringName> none;
	EXPECT_TRUE(NodePath(none, false).is_empty());
	EXPECT_TRUE(NodePath(none, none, false).is_empty());
	const NodePath root(none, true);
	EXPECT_FALSE(root.is_empty());
	EXPECT_EQ(text_of(root), "/");
	const Vector<StringName> names = { StringName("a"), StringName("b") };
	const Vector<StringName> subnames = { StringName("c") };
	EXPECT_EQ(NodePath(names, subnames, true), NodePath("/a/b:c"));
	EXPECT_EQ(NodePath(none, subnames, false), NodePath(":c"));
}
