// The script-facing registration of FileAccess and DirAccess: methods exist
// with their kinds and defaults, the property and the enumerations.

#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/string/name_table_environment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void register_file_classes() {
	ClassDB::register_class<Object>();
	ClassDB::register_class<RefCounted>();
	ClassDB::register_abstract_class<FileAccess>();
	ClassDB::register_abstract_class<DirAccess>();
}

struct MethodCase {
	const char *name;
	bool is_static;
	bool is_const;
	int argument_count;
	int default_count;
};

void check_methods(const char *p_class, const MethodCase *p_cases, size_t p_count) {
	for (size_t i = 0; i < p_count; i++) {
		const MethodCase &c = p_cases[i];
		MethodBind *bind = ClassDB::get_method(p_class, c.name);
		ASSERT_NE(bind, nullptr) << p_class << "." << c.name;
		EXPECT_EQ(bind->is_static(), c.is_static) << c.name;
		EXPECT_EQ(bind->is_const(), c.is_const) << c.name;
		EXPECT_EQ(bind->get_argument_count(), c.argument_count) << c.name;
		EXPECT_EQ(bind->get_default_argument_count(), c.default_count) << c.name;
	}
}

} // namespace

TEST(FileAccessBind, MethodsWithKindsAndArgumentCounts) {
	register_file_classes();
	static const MethodCase cases[] = {
		{ "open", true, false, 2, 0 },
		{ "open_encrypted", true, false, 4, 1 },
		{ "open_encrypted_with_pass", true, false, 3, 0 },
		{ "open_compressed", true, false, 3, 1 },
		{ "get_open_error", true, false, 0, 0 },
		{ "create_temp", true, false, 4, 3 },
		{ "get_file_as_bytes", true, false, 1, 0 },
		{ "get_file_as_string", true, false, 1, 0 },
		{ "resize", false, false, 1, 0 },
		{ "flush", false, false, 0, 0 },
		{ "get_path", false, true, 0, 0 },
		{ "get_path_absolute", false, true, 0, 0 },
		{ "is_open", false, true, 0, 0 },
		{ "seek", false, false, 1, 0 },
		{ "seek_end", false, false, 1, 1 },
		{ "get_position", false, true, 0, 0 },
		{ "get_length", false, true, 0, 0 },
		{ "eof_reached", false, true, 0, 0 },
		{ "get_8", false, true, 0, 0 },
		{ "get_16", false, true, 0, 0 },
		{ "get_32", false, true, 0, 0 },
		{ "get_64", false, true, 0, 0 },
		{ "get_half", false, true, 0, 0 },
		{ "get_float", false, true, 0, 0 },
		{ "get_double", false, true, 0, 0 },
		{ "get_real", false, true, 0, 0 },
		{ "get_buffer", false, true, 1, 0 },
		{ "get_line", false, true, 0, 0 },
		{ "get_csv_line", false, true, 1, 1 },
		{ "get_as_text", false, true, 1, 1 },
		{ "get_md5", true, false, 1, 0 },
		{ "get_sha256", true, false, 1, 0 },
		{ "is_big_endian", false, true, 0, 0 },
		{ "set_big_endian", false, false, 1, 0 },
		{ "get_error", false, true, 0, 0 },
		{ "store_8", false, false, 1, 0 },
		{ "store_16", false, false, 1, 0 },
		{ "store_32", false, false, 1, 0 },
		{ "store_64", false, false, 1, 0 },
		{ "store_half", false, false, 1, 0 },
		{ "store_float", false, false, 1, 0 },
		{ "store_double", false, false, 1, 0 },
		{ "store_real", false, false, 1, 0 },
		{ "store_buffer", false, false, 1, 0 },
		{ "store_line", false, false, 1, 0 },
		{ "store_csv_line", false, false, 2, 1 },
		{ "store_string", false, false, 1, 0 },
		{ "store_pascal_string", false, false, 1, 0 },
		{ "get_pascal_string", false, false, 0, 0 },
		{ "close", false, false, 0, 0 },
		{ "file_exists", true, false, 1, 0 },
		{ "get_modified_time", true, false, 1, 0 },
		{ "get_access_time", true, false, 1, 0 },
		{ "get_size", true, false, 1, 0 },
		{ "get_unix_permissions", true, false, 1, 0 },
		{ "set_unix_permissions", true, false, 2, 0 },
		{ "get_hidden_attribute", true, false, 1, 0 },
		{ "set_hidden_attribute", true, false, 2, 0 },
		{ "set_read_only_attribute", true, false, 2, 0 },
		{ "get_read_only_attribute", true, false, 1, 0 },
	};
	check_methods("FileAccess", cases, std::size(cases));
	EXPECT_FALSE(ClassDB::can_instantiate("FileAccess"));
	EXPECT_TRUE(ClassDB::is_parent_class("FileAccess", "RefCounted"));
}

TEST(FileAccessBind, DefaultValues) {
	register_file_classes();
	EXPECT_EQ(String(ClassDB::get_method("FileAccess", "get_csv_line")->get_default_argument(0)), String(","));
	EXPECT_EQ(String(ClassDB::get_method("FileAccess", "store_csv_line")->get_default_argument(1)), String(","));
	EXPECT_EQ(int64_t(ClassDB::get_method("FileAccess", "seek_end")->get_default_argument(0)), 0);
	EXPECT_EQ(bool(ClassDB::get_method("FileAccess", "get_as_text")->get_default_argument(0)), false);
	EXPECT_EQ(int64_t(ClassDB::get_method("FileAccess", "open_compressed")->get_default_argument(2)), 0);
	MethodBind *create_temp = ClassDB::get_method("FileAccess", "create_temp");
	EXPECT_EQ(String(create_temp->get_default_argument(1)), String());
	EXPECT_EQ(String(create_temp->get_default_argument(2)), String());
	EXPECT_EQ(bool(create_temp->get_default_argument(3)), false);
	EXPECT_EQ(ClassDB::get_method("FileAccess", "open_encrypted")->get_default_argument(3).get_type(), Variant::PACKED_BYTE_ARRAY);
}

TEST(FileAccessBind, EnumerationsPropertyAndTypeNames) {
	register_file_classes();
	struct Constant {
		const char *name;
		int64_t value;
		const char *enumeration;
	};
	const Constant constants[] = {
		{ "READ", 1, "ModeFlags" },
		{ "WRITE", 2, "ModeFlags" },
		{ "READ_WRITE", 3, "ModeFlags" },
		{ "WRITE_READ", 7, "ModeFlags" },
		{ "COMPRESSION_FASTLZ", 0, "CompressionMode" },
		{ "COMPRESSION_BROTLI", 4, "CompressionMode" },
		{ "UNIX_READ_OWNER", 256, "UnixPermissionFlags" },
		{ "UNIX_EXECUTE_OTHER", 1, "UnixPermissionFlags" },
		{ "UNIX_SET_USER_ID", 2048, "UnixPermissionFlags" },
		{ "UNIX_RESTRICTED_DELETE", 512, "UnixPermissionFlags" },
	};
	for (const Constant &c : constants) {
		bool found = false;
		EXPECT_EQ(ClassDB::get_integer_constant("FileAccess", c.name, &found), c.value) << c.name;
		EXPECT_TRUE(found) << c.name;
		EXPECT_EQ(ClassDB::get_integer_constant_enum("FileAccess", c.name, true), StringName(c.enumeration)) << c.name;
	}
	EXPECT_FALSE(ClassDB::has_integer_constant("FileAccess", "SKIP_PACK"));
	EXPECT_TRUE(ClassDB::is_enum_bitfield("FileAccess", "UnixPermissionFlags"));
	EXPECT_FALSE(ClassDB::is_enum_bitfield("FileAccess", "ModeFlags"));
	EXPECT_EQ(FileAccess::UNIX_READ_OWNER | FileAccess::UNIX_WRITE_OWNER | FileAccess::UNIX_READ_GROUP | FileAccess::UNIX_READ_OTHER, 420);

	EXPECT_TRUE(ClassDB::has_property("FileAccess", "big_endian"));
	EXPECT_EQ(ClassDB::get_property_setter("FileAccess", "big_endian"), StringName("set_big_endian"));
	EXPECT_EQ(ClassDB::get_property_getter("FileAccess", "big_endian"), StringName("is_big_endian"));

	// Enumeration arguments carry their qualified names.
	const PropertyInfo mode = ClassDB::get_method("FileAccess", "open")->get_argument_info(1);
	EXPECT_EQ(mode.class_name, StringName("FileAccess.ModeFlags"));
	EXPECT_TRUE(mode.usage & PROPERTY_USAGE_CLASS_IS_ENUM);
	const PropertyInfo permissions = ClassDB::get_method("FileAccess", "get_unix_permissions")->get_return_info();
	EXPECT_EQ(permissions.class_name, StringName("FileAccess.UnixPermissionFlags"));
	EXPECT_TRUE(permissions.usage & PROPERTY_USAGE_CLASS_IS_BITFIELD);
}

TEST(FileAccessBind, EarlierSignaturesAreKept) {
	register_file_classes();
	const char *names[] = { "open_encrypted", "store_8", "store_16", "store_32", "store_64", "store_half", "store_float",
		"store_double", "store_real", "store_buffer", "store_line", "store_csv_line", "store_string", "store_pascal_string" };
	for (const char *name : names) {
		const Vector<MethodBind *> compat = ClassDB::get_method_compatibility_binds("FileAccess", name);
		ASSERT_EQ(compat.size(), 1) << name;
		if (std::string(name) != "open_encrypted") {
			EXPECT_FALSE(compat[0]->has_return()) << name;
		} else {
			EXPECT_EQ(compat[0]->get_argument_count(), 3);
			EXPECT_TRUE(compat[0]->is_static());
		}
	}
}

TEST(DirAccessBind, MethodsWithKindsAndDefaults) {
	register_file_classes();
	static const MethodCase cases[] = {
		{ "open", true, false, 1, 0 },
		{ "get_open_error", true, false, 0, 0 },
		{ "create_temp", true, false, 2, 2 },
		{ "list_dir_begin", false, false, 0, 0 },
		{ "get_next", false, false, 0, 0 },
		{ "current_is_dir", false, true, 0, 0 },
		{ "list_dir_end", false, false, 0, 0 },
		{ "get_files", false, false, 0, 0 },
		{ "get_files_at", true, false, 1, 0 },
		{ "get_directories", false, false, 0, 0 },
		{ "get_directories_at", true, false, 1, 0 },
		{ "get_drive_count", true, false, 0, 0 },
		{ "get_drive_name", true, false, 1, 0 },
		{ "get_current_drive", false, false, 0, 0 },
		{ "change_dir", false, false, 1, 0 },
		{ "get_current_dir", false, true, 1, 1 },
		{ "make_dir", false, false, 1, 0 },
		{ "make_dir_absolute", true, false, 1, 0 },
		{ "make_dir_recursive", false, false, 1, 0 },
		{ "make_dir_recursive_absolute", true, false, 1, 0 },
		{ "file_exists", false, false, 1, 0 },
		{ "dir_exists", false, false, 1, 0 },
		{ "dir_exists_absolute", true, false, 1, 0 },
		{ "get_space_left", false, false, 0, 0 },
		{ "copy", false, false, 3, 1 },
		{ "copy_absolute", true, false, 3, 1 },
		{ "rename", false, false, 2, 0 },
		{ "rename_absolute", true, false, 2, 0 },
		{ "remove", false, false, 1, 0 },
		{ "remove_absolute", true, false, 1, 0 },
		{ "is_link", false, false, 1, 0 },
		{ "read_link", false, false, 1, 0 },
		{ "create_link", false, false, 2, 0 },
		{ "is_bundle", false, true, 1, 0 },
		{ "set_include_navigational", false, false, 1, 0 },
		{ "get_include_navigational", false, true, 0, 0 },
		{ "set_include_hidden", false, false, 1, 0 },
		{ "get_include_hidden", false, true, 0, 0 },
		{ "get_filesystem_type", false, true, 0, 0 },
		{ "is_case_sensitive", false, true, 1, 0 },
		{ "is_equivalent", false, true, 2, 0 },
	};
	check_methods("DirAccess", cases, std::size(cases));
	EXPECT_EQ(bool(ClassDB::get_method("DirAccess", "get_current_dir")->get_default_argument(0)), true);
	EXPECT_EQ(int64_t(ClassDB::get_method("DirAccess", "copy")->get_default_argument(2)), -1);
	EXPECT_TRUE(ClassDB::has_property("DirAccess", "include_navigational"));
	EXPECT_TRUE(ClassDB::has_property("DirAccess", "include_hidden"));
	EXPECT_FALSE(ClassDB::can_instantiate("DirAccess"));
}
