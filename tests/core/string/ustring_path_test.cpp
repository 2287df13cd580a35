#include "core/string/ustring.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
	const char *input;
	const char *expected;
};

std::string text(const String &p_str) {
	return p_str.utf8().get_data();
}

struct OperationTable {
	const char *name;
	String (String::*operation)() const;
	std::vector<PathCase> cases;
};

const OperationTable PATH_OPERATIONS[] = {
	{ "simplify_path",
			&String::simplify_path,
			{
					{ "res://a/./b/../c", "res://a/c" },
					{ "a//b\\c", "a/b/c" },
					{ "/../a", "/../a" },
					{ "a/..", "" },
					{ "../../a", "../../a" },
					{ "a/../../b", "../b" },
					{ "./a/./", "a" },
					{ ".", "" },
					{ "C:/x/../y", "C:/y" },
					{ "C:\\x\\..\\y", "C:/y" }, // No "/": "C:" is an ordinary piece.
					// Drive before the first "/": its separator is normalised too, or
					// simplifying the result again would read "C:" as a piece.
					{ "C:\\x/..\\y", "C:/y" },
					{ "C:\\x/y", "C:/x/y" },
					{ "a\\b:\\../d", "a\\b:/../d" },
					{ ":\\x/..\\y", ":/y" },
					{ "+x://a/b", "+x:/a/b" },
					{ "res://", "res://" },
					{ "res:///a//b/", "res://a/b" },
					{ "user://save/../cfg", "user://cfg" },
					{ "uid://abc123", "uid://abc123" },
					{ "//server/share/../x", "//server/x" },
					{ "\\\\server\\a\\.\\b", "\\\\server/a/b" },
					{ "\\a", "\\a" },
					{ "/", "/" },
					{ "a/b:/c/..", "a/b:" },
					{ "", "" },
			} },
	{ "get_base_dir",
			&String::get_base_dir,
			{
					{ "res://a/b.png", "res://a" },
					{ "res://b.png", "res://" },
					{ "/a", "/" },
					{ "/a/b", "/a" },
					{ "abc", "" },
					{ "a/b\\c", "a/b" },
					{ "C:\\a\\b", "C:\\a" },
					{ "C:/a", "C:/" },
					{ "//server/share/dir/file", "//server/share/dir" },
					{ "//server/share", "//server" },
					{ "user://x/y/z.cfg", "user://x/y" },
					{ "", "" },
			} },
	{ "get_file",
			&String::get_file,
			{
					{ "a/b\\c", "c" },
					{ "res://x/y.png", "y.png" },
					{ "name", "name" },
					{ "dir/", "" },
			} },
	{ "get_basename",
			&String::get_basename,
			{
					{ ".profile", "" },
					{ "dir.d/file", "dir.d/file" },
					{ "res://a/b.tar.gz", "res://a/b.tar" },
					{ "a\\b.c\\d", "a\\b.c\\d" },
					{ "x.", "x" },
			} },
	{ "get_extension",
			&String::get_extension,
			{
					{ ".profile", "profile" },
					{ "dir.d/file", "" },
					{ "res://a/b.tar.gz", "gz" },
					{ "a\\b.c\\d", "" },
					{ "x.", "" },
			} },
};

TEST(StringPath, OperationTables) {
	for (const OperationTable &table : PATH_OPERATIONS) {
		for (const PathCase &c : table.cases) {
			EXPECT_EQ(text((String::utf8(c.input).*table.operation)()), c.expected) << table.name << " of '" << c.input << "'";
		}
	}
}

TEST(StringPath, SimplifyIsIdempotentOnTheTable) {
	for (const PathCase &c : PATH_OPERATIONS[0].cases) {
		const String once = String(c.input).simplify_path();
		EXPECT_EQ(text(once.simplify_path()), text(once)) << c.input;
	}
}

TEST(StringPath, UnchangedResultsShareTheBuffer) {
	const String simple = "res://a/b.png";
	EXPECT_EQ(simple.simplify_path().ptr(), simple.ptr());
	EXPECT_NE(String("res://a/../b.png").simplify_path().ptr(), simple.ptr());
	const String file = "b.png";
	EXPECT_EQ(file.get_file().ptr(), file.ptr());
	const String no_dot = "dir/file";
	EXPECT_EQ(no_dot.get_basename().ptr(), no_dot.ptr());
}

TEST(StringPath, AbsoluteAndRelative) {
	struct Case {
		const char *path;
		bool absolute;
	};
	const Case cases[] = {
		{ "/", true },
		{ "\\", true },
		{ "res://a", true },
		{ "user://a", true },
		{ "C:/a", true },
		{ "C:\\a", true },
		{ "\\\\share\\x", true },
		{ "a/b", false },
		{ "", false },
		{ "a", false },
		{ "../a", false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(String(c.path).is_absolute_path(), c.absolute) << c.path;
		EXPECT_EQ(String(c.path).is_relative_path(), !c.absolute) << c.path;
	}
}

TEST(StringPath, ResourceFileAndValidFilename) {
	EXPECT_TRUE(String("res://a.qxres").is_resource_file());
	EXPECT_FALSE(String("res://a.qxres::1").is_resource_file());
	EXPECT_FALSE(String("user://a.qxres").is_resource_file());

	EXPECT_TRUE(String("a.txt").is_valid_filename());
	for (const char *bad : { "", " a.txt", "a.txt\t", "a?.txt", "a%b", "a:b", "a/b", "a\\b", "a*", "\"a\"", "a|b", "<a>" }) {
		EXPECT_FALSE(String(bad).is_valid_filename()) << bad;
	}
}

TEST(StringPath, PathJoin) {
	struct Case {
		const char *dir;
		const char *file;
		const char *expected;
	};
	const Case cases[] = {
		{ "a", "b", "a/b" },
		{ "a/", "b", "a/b" },
		{ "a", "/b", "a/b" },
		{ "", "b", "b" },
		{ "a/", "/b", "a//b" },
		{ "a", "", "a/" },
		{ "res://", "x.png", "res://x.png" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(String(c.dir).path_join(c.file), c.expected) << c.dir << " + " << c.file;
	}
}

TEST(StringPath, RelativePathToFile) {
	struct Case {
		const char *dir;
		const char *file;
		const char *expected;
	};
	const Case cases[] = {
		{ "res://a/", "res://a/b/c.png", "b/c.png" },
		{ "res://a/b/", "res://a/c.png", "../c.png" },
		{ "res://a/", "res://a/c.png", "./c.png" },
		{ "res://a", "res://a/c.png", "./c.png" },
		{ "C:/x/", "D:/y/z.png", "D:/y/z.png" },
		{ "C:\\x\\", "C:/y/z.png", "../y/z.png" },
		{ "/home/u/", "/home/v/w.txt", "../v/w.txt" },
		{ "user://a/b/", "user://c/d.cfg", "../../c/d.cfg" },
		{ "/x/", "res://a.png", "res://a.png" },
		// The root directory has no pieces of its own.
		{ "res://", "res://a/c.png", "a/c.png" },
		{ "res://a/", "res://c.png", "../c.png" },
		{ "res://", "res://c.png", "./c.png" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text(String(c.dir).relative_path_to_file(c.file)), c.expected) << c.dir << " -> " << c.file;
	}
}

} // namespace
