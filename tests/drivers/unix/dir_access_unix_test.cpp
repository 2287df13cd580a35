// DirAccess over the Unix back end, in a temporary folder: listing,
// creation, copying, renaming, removal, links, confinement, temporary
// directories and the error texts.

#include "core/report_capture.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/variant/callable.h"
#include "drivers/unix/dir_access_unix.h"
#include "drivers/unix/file_test_env.h"

using DirAccessUnixTest = FileTest;

namespace {

std::vector<std::string> texts(const Vector<String> &p_names) {
	std::vector<std::string> result;
	for (const String &name : p_names) {
		result.push_back(text(name));
	}
	return result;
}

/// Exposes the path mapping of a directory accessor of a given kind.
class MappingDir : public DirAccessUnix {
public:
	String map(AccessType p_kind, const String &p_path) {
		set_access_type(p_kind);
		return fix_path(p_path);
	}
};

} // namespace

TEST_F(DirAccessUnixTest, SortedListingsWithHiddenAndNavigational) {
	for (const char *name : { "c.txt", "B.txt", "a.txt", ".hidden" }) {
		write_raw(name, "x");
	}
	mkdir((root + "/sub").c_str(), 0755);
	mkdir((root + "/sub2").c_str(), 0755);
	ASSERT_EQ(symlink("sub", (root + "/link_to_dir").c_str()), 0);
	ASSERT_EQ(symlink("nowhere", (root + "/dangling").c_str()), 0);

	Ref<DirAccess> da = DirAccess::open(path(""));
	ASSERT_TRUE(da.is_valid());
	EXPECT_EQ(texts(da->get_files()), (std::vector<std::string>{ "B.txt", "a.txt", "c.txt", "dangling" }));
	EXPECT_EQ(texts(da->get_directories()), (std::vector<std::string>{ "link_to_dir", "sub", "sub2", "temp", "user" }));

	da->set_include_hidden(true);
	EXPECT_EQ(texts(da->get_files()), (std::vector<std::string>{ ".hidden", "B.txt", "a.txt", "c.txt", "dangling" }));
	da->set_include_navigational(true);
	EXPECT_EQ(texts(da->get_directories()), (std::vector<std::string>{ ".", "..", "link_to_dir", "sub", "sub2", "temp", "user" }));

	EXPECT_EQ(texts(DirAccess::get_files_at(path("sub"))), std::vector<std::string>{});
	ReportCapture capture;
	EXPECT_EQ(DirAccess::get_files_at(path("missing")).size(), 0);
	EXPECT_EQ(DirAccess::get_directories_at(path("missing")).size(), 0);
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[0], "Couldn't open directory at path \"" + text(path("missing")) + "\".");
}

TEST_F(DirAccessUnixTest, ChangeDirAndCurrentDir) {
	mkdir((root + "/sub").c_str(), 0755);
	Ref<DirAccess> da = DirAccess::open(path(""));
	EXPECT_EQ(da->change_dir("sub"), OK);
	EXPECT_EQ(da->get_current_dir(), path("sub"));
	EXPECT_EQ(da->change_dir(".."), OK);
	EXPECT_EQ(da->get_current_dir(), path(""));
	EXPECT_EQ(da->change_dir("missing"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(da->get_current_dir(), path(""));
	write_raw("file", "f");
	EXPECT_EQ(da->change_dir("file"), ERR_INVALID_PARAMETER);

	// A resource accessor is confined to the resource folder.
	Ref<DirAccess> res = DirAccess::create(DirAccess::ACCESS_RESOURCES);
	ASSERT_TRUE(res.is_valid());
	EXPECT_EQ(text(res->get_current_dir()), "res://");
	EXPECT_EQ(res->change_dir("sub"), OK);
	EXPECT_EQ(text(res->get_current_dir()), "res://sub");
	EXPECT_EQ(res->change_dir("../.."), OK);
	EXPECT_EQ(text(res->get_current_dir()), "res://sub");
	EXPECT_EQ(res->change_dir("res://"), OK);
	EXPECT_EQ(res->change_dir(".."), OK);
	EXPECT_EQ(text(res->get_current_dir()), "res://");

	Ref<DirAccess> user = DirAccess::create_for_path("user://");
	EXPECT_EQ(text(user->get_current_dir()), "user://");
	EXPECT_TRUE(DirAccess::exists("user://"));
	EXPECT_FALSE(DirAccess::exists(path("missing")));
}

TEST_F(DirAccessUnixTest, MakeDirAndRecursive) {
	Ref<DirAccess> da = DirAccess::open(path(""));
	EXPECT_EQ(da->make_dir("one"), OK);
	EXPECT_EQ(da->make_dir("one"), ERR_ALREADY_EXISTS);
	EXPECT_EQ(da->make_dir("no/parent"), ERR_CANT_CREATE);

	EXPECT_EQ(da->make_dir_recursive("one/two/three"), OK);
	EXPECT_TRUE(da->dir_exists("one/two/three"));
	EXPECT_EQ(DirAccess::make_dir_recursive_absolute(path("abs/x/y")), OK);
	EXPECT_TRUE(DirAccess::dir_exists_absolute(path("abs/x/y")));
	EXPECT_EQ(DirAccess::make_dir_recursive_absolute("res://r/s"), OK);
	EXPECT_TRUE(exists_raw("r/s"));
	EXPECT_EQ(DirAccess::make_dir_recursive_absolute("user://saves/slot"), OK);
	EXPECT_TRUE(exists_raw("user/saves/slot"));
	EXPECT_EQ(da->make_dir_recursive(""), OK);

	ReportCapture capture;
	EXPECT_EQ(da->make_dir_recursive("//server"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.errors[0], "Condition \"pos < 0\" is true. Returning: ERR_INVALID_PARAMETER");
	write_raw("blocker", "b");
	EXPECT_EQ(da->make_dir_recursive("blocker/sub"), ERR_CANT_CREATE);
	EXPECT_EQ(capture.errors.back(), "Could not create directory: '" + text(path("blocker/sub")) + "'.");
}

TEST_F(DirAccessUnixTest, CopyRenameRemove) {
	write_raw("src.txt", std::string(100000, 'z'));
	Ref<DirAccess> da = DirAccess::open(path(""));
	EXPECT_EQ(da->copy(path("src.txt"), path("dst.txt")), OK);
	EXPECT_EQ(read_raw("dst.txt"), read_raw("src.txt"));
	EXPECT_EQ(da->copy(path("src.txt"), path("perm.txt"), 0600), OK);
	EXPECT_EQ(FileAccess::get_unix_permissions(path("perm.txt")), 0600);

	write_raw("empty.txt", "");
	EXPECT_EQ(DirAccess::copy_absolute(path("empty.txt"), path("empty_copy.txt")), OK);
	EXPECT_TRUE(exists_raw("empty_copy.txt"));

	{
		ReportCapture capture;
		EXPECT_EQ(da->copy(path("src.txt"), path("src.txt")), ERR_INVALID_PARAMETER);
		EXPECT_EQ(capture.errors[0], "Source and destination path are equal.");
		EXPECT_EQ(da->copy(path("missing"), path("x")), ERR_FILE_NOT_FOUND);
		EXPECT_EQ(capture.errors[1], "Failed to open '" + text(path("missing")) + "'.");
	}

	EXPECT_EQ(da->rename("dst.txt", "moved.txt"), OK);
	EXPECT_FALSE(exists_raw("dst.txt"));
	EXPECT_TRUE(da->file_exists("moved.txt"));
	EXPECT_EQ(DirAccess::rename_absolute("res://moved.txt", "res://moved2.txt"), OK);
	EXPECT_TRUE(exists_raw("moved2.txt"));
	EXPECT_EQ(da->rename("missing", "x"), FAILED);

	EXPECT_EQ(da->remove("moved2.txt"), OK);
	EXPECT_FALSE(exists_raw("moved2.txt"));
	EXPECT_EQ(da->remove("moved2.txt"), FAILED);
	mkdir((root + "/emptydir").c_str(), 0755);
	EXPECT_EQ(da->remove("emptydir/"), OK);
	EXPECT_FALSE(exists_raw("emptydir"));
}

TEST_F(DirAccessUnixTest, LinksAndQueries) {
	mkdir((root + "/dir").c_str(), 0755);
	write_raw("dir/inner", "i");
	Ref<DirAccess> da = DirAccess::open(path(""));
	EXPECT_EQ(da->create_link("dir", "dirlink"), OK);
	EXPECT_TRUE(da->is_link("dirlink"));
	EXPECT_TRUE(da->is_link("dirlink/"));
	EXPECT_EQ(text(da->read_link("dirlink")), "dir");
	EXPECT_EQ(text(da->read_link("dir/inner")), "");
	EXPECT_TRUE(da->is_equivalent(path("dir"), path("dirlink")));
	EXPECT_FALSE(da->is_equivalent(path("dir"), path("dir/inner")));
	EXPECT_TRUE(da->is_equivalent("no-such-a", "no-such-a"));
	// Removing the link keeps the directory.
	EXPECT_EQ(da->remove("dirlink"), OK);
	EXPECT_TRUE(exists_raw("dir/inner"));

	EXPECT_TRUE(da->is_case_sensitive("missing"));
	EXPECT_TRUE(da->is_readable("dir"));
	EXPECT_TRUE(da->is_writable("dir"));
	EXPECT_GT(da->get_space_left(), 0u);
	EXPECT_FALSE(da->is_bundle("dir"));
	EXPECT_FALSE(text(da->get_filesystem_type()).empty());
	EXPECT_GE(da->get_drive_count(), 1);
	EXPECT_EQ(text(da->get_drive(0)), "/");
	ReportCapture capture;
	EXPECT_EQ(text(da->get_drive(99)), "");
	EXPECT_EQ(capture.errors.size(), 1u);
}

TEST_F(DirAccessUnixTest, EraseContentsDoesNotFollowLinks) {
	mkdir((root + "/victim").c_str(), 0755);
	mkdir((root + "/victim/deep").c_str(), 0755);
	write_raw("victim/deep/f", "f");
	write_raw("victim/.hidden", "h");
	mkdir((root + "/keep").c_str(), 0755);
	write_raw("keep/precious", "p");
	ASSERT_EQ(symlink((root + "/keep").c_str(), (root + "/victim/link").c_str()), 0);

	Ref<DirAccess> da = DirAccess::open(path("victim"));
	EXPECT_EQ(da->erase_contents_recursive(), OK);
	EXPECT_TRUE(exists_raw("victim"));
	EXPECT_FALSE(exists_raw("victim/deep"));
	EXPECT_FALSE(exists_raw("victim/link"));
	EXPECT_TRUE(exists_raw("keep/precious"));
}

TEST_F(DirAccessUnixTest, TemporaryDirectories) {
	String temp_path;
	{
		Ref<DirAccess> da = DirAccess::create_temp();
		ASSERT_TRUE(da.is_valid());
		EXPECT_EQ(DirAccess::get_open_error(), OK);
		temp_path = da->get_current_dir();
		EXPECT_EQ(temp_path.get_base_dir(), os->temp);
		EXPECT_EQ(da->make_dir_recursive("a/b"), OK);
		Ref<FileAccess> f = FileAccess::open(temp_path.path_join("a/b/file"), FileAccess::WRITE);
		ASSERT_TRUE(f.is_valid());
	}
	EXPECT_FALSE(DirAccess::exists(temp_path)); // erased with everything inside

	{
		Ref<DirAccess> da = DirAccess::create_temp("log", true);
		ASSERT_TRUE(da.is_valid());
		temp_path = da->get_current_dir();
		EXPECT_TRUE(temp_path.get_file().begins_with("log-"));
	}
	EXPECT_TRUE(DirAccess::exists(temp_path));

	ReportCapture capture;
	EXPECT_TRUE(DirAccess::create_temp("a/b").is_null());
	EXPECT_EQ(DirAccess::get_open_error(), ERR_FILE_BAD_PATH);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Error while creating temporary directory: \"a/b\" is not a valid prefix.");
}

TEST_F(DirAccessUnixTest, ScriptOpenRecordsTheError) {
	ClassDB::register_class<Object>();
	ClassDB::register_class<RefCounted>();
	ClassDB::register_abstract_class<DirAccess>();
	MethodBind *open = ClassDB::get_method("DirAccess", "open");
	const Variant missing = path("missing");
	const Variant *args[] = { &missing };
	CallError ce;
	EXPECT_EQ(open->call(nullptr, args, 1, ce).get_validated_object(), nullptr);
	EXPECT_EQ(DirAccess::get_open_error(), ERR_INVALID_PARAMETER);
	const Variant present = path("");
	const Variant *present_args[] = { &present };
	EXPECT_NE(open->call(nullptr, present_args, 1, ce).get_validated_object(), nullptr);
	EXPECT_EQ(DirAccess::get_open_error(), OK);
}

TEST_F(DirAccessUnixTest, PathMappingByKind) {
	Ref<MappingDir> da = memnew(MappingDir);
	FileAccess::set_resource_path("/game");
	EXPECT_EQ(text(da->map(DirAccess::ACCESS_RESOURCES, "res://a/b")), "/game/a/b");
	EXPECT_EQ(text(da->map(DirAccess::ACCESS_USERDATA, "user://saves/1.dat")), text(os->user) + "/saves/1.dat");
	EXPECT_EQ(text(da->map(DirAccess::ACCESS_FILESYSTEM, "user://saves/1.dat")), "user://saves/1.dat");
	// Backslashes stay as they are for directories.
	EXPECT_EQ(text(da->map(DirAccess::ACCESS_FILESYSTEM, "a\\b")), "a\\b");
	FileAccess::set_resource_path("");
	EXPECT_EQ(text(da->map(DirAccess::ACCESS_RESOURCES, "res://a/b")), "a/b");
}
