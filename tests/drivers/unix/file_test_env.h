#pragma once

// Test helpers for the Unix file back ends: an OS object whose temporary
// and user data folders lie inside a fresh folder that is removed afterwards.

#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/string/name_table_environment.h"
#include "drivers/unix/file_access_registration.h"
#include "drivers/unix/os_unix.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

/// An OS object for tests: temporary files go to `temp`, user data to `user`.
class FolderOS : public OS_Unix {
public:
	String temp;
	String user;

	void initialize() override {}
	String get_name() const override { return "TestUnix"; }
	bool check_platform_feature(const String &p_feature) const override { return false; }
	String get_temp_path() const override { return temp; }
	String get_user_data_dir() const override { return user; }
};

/// Gives each test its own folder (with "temp" and "user" inside) and an OS
/// object pointing at them; restores the resource path afterwards.
class FileTest : public testing::Test {
protected:
	std::string root;
	FolderOS *os = nullptr;
	String saved_resource_path;

	void SetUp() override {
		char name[] = "/tmp/ormel_file_test_XXXXXX";
		ASSERT_NE(mkdtemp(name), nullptr);
		root = name;
		mkdir((root + "/temp").c_str(), 0700);
		mkdir((root + "/user").c_str(), 0700);
		os = new FolderOS;
		os->temp = String::utf8((root + "/temp").c_str());
		os->user = String::utf8((root + "/user").c_str());
		UnixFileAccess::register_defaults();
		saved_resource_path = FileAccess::get_resource_path();
		FileAccess::set_resource_path(path(""));
		FileAccess::set_backup_save(false);
	}

	void TearDown() override {
		FileAccess::set_resource_path(saved_resource_path);
		FileAccess::set_backup_save(false);
		delete os;
		nftw(root.c_str(), [](const char *p_path, const struct stat *, int, struct FTW *) { return ::remove(p_path); }, 16,
				FTW_DEPTH | FTW_PHYS);
	}

	/// The native path of `p_relative` inside the test folder.
	String path(const std::string &p_relative) const {
		return String::utf8(p_relative.empty() ? root.c_str() : (root + "/" + p_relative).c_str());
	}

	void write_raw(const std::string &p_relative, const std::string &p_bytes) const {
		std::ofstream out(root + "/" + p_relative, std::ios::binary);
		out << p_bytes;
	}

	std::string read_raw(const std::string &p_relative) const {
		std::ifstream in(root + "/" + p_relative, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	bool exists_raw(const std::string &p_relative) const {
		struct stat st = {};
		return lstat((root + "/" + p_relative).c_str(), &st) == 0;
	}
};

inline std::string text(const String &p_string) {
	return p_string.utf8().get_data();
}
