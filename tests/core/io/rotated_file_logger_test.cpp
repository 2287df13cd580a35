// The rotating log file: rotation on construction, backups, stripping of
// colour sequences, long messages and the switches.

#include "core/io/rotated_file_logger.h"
#include "core/string/print_string.h"

#include "core/os/test_os.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <dirent.h>
#include <unistd.h>

namespace {

/// A fresh folder under the system's temporary directory, removed afterwards.
class TempFolder {
public:
	std::string path;
	TempFolder() {
		char pattern[] = "/tmp/ormel_logger_XXXXXX";
		path = mkdtemp(pattern);
	}
	~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }

	void write(const std::string &p_name, const std::string &p_text) const {
		std::ofstream(path + "/" + p_name) << p_text;
	}
	std::string read(const std::string &p_name) const {
		std::ifstream in(path + "/" + p_name);
		std::stringstream text;
		text << in.rdbuf();
		return text.str();
	}
	/// Entry names, sorted.
	std::vector<std::string> list(const std::string &p_sub = "") const {
		std::vector<std::string> names;
		DIR *dir = opendir((path + "/" + p_sub).c_str());
		while (const dirent *entry = readdir(dir)) {
			const std::string name = entry->d_name;
			if (name != "." && name != "..") {
				names.push_back(name);
			}
		}
		closedir(dir);
		std::sort(names.begin(), names.end());
		return names;
	}
};

String path_string(const std::string &p_path) {
	return String(p_path.c_str());
}

/// Names that look like backups made at start-up: stem + time stamp + ext.
bool is_backup_of(const std::string &p_name, const std::string &p_stem, const std::string &p_ext) {
	const size_t stamp = 19; // "YYYY-MM-DDTHH.MM.SS"
	return p_name.size() == p_stem.size() + stamp + p_ext.size() && p_name.starts_with(p_stem) &&
			p_name.ends_with(p_ext) && p_name[p_stem.size() + 10] == 'T';
}

} // namespace

TEST(RotatedFileLogger, CreatesMissingFoldersAndWritesMessages) {
	TempFolder folder;
	{
		RotatedFileLogger logger(path_string(folder.path + "/logs/deeper/game.log"), 5);
		log_message(logger, false, "hello %d\n", 42);
		log_message(logger, true, "oops\n");
	}
	EXPECT_EQ(folder.read("logs/deeper/game.log"), "hello 42\noops\n");
}

TEST(RotatedFileLogger, KeepsMaxFilesMinusOneBackupsOldestGo) {
	TempFolder folder;
	folder.write("game2001-01-01T00.00.00.log", "oldest");
	folder.write("game2002-01-01T00.00.00.log", "older");
	folder.write("game2003-01-01T00.00.00.log", "newest earlier");
	folder.write("game.log", "previous run");
	{ RotatedFileLogger logger(path_string(folder.path + "/game.log"), 3); }

	const std::vector<std::string> names = folder.list();
	ASSERT_EQ(names.size(), 3u);
	EXPECT_EQ(names[0], "game.log");
	EXPECT_EQ(names[1], "game2003-01-01T00.00.00.log");
	EXPECT_TRUE(is_backup_of(names[2], "game", ".log")) << names[2];
	EXPECT_EQ(folder.read(names[2]), "previous run");
	EXPECT_EQ(folder.read("game.log"), ""); // truncated for the new run
}

TEST(RotatedFileLogger, OnlyTimeStampedBackupsAreEverDeleted) {
	TempFolder folder;
	folder.write("game2001-01-01T00.00.00.txt", "other extension");
	mkdir((folder.path + "/game2001-01-01T00.00.00.log").c_str(), 0755);
	folder.write("gameplay.log", "same start, same extension");
	folder.write("game.log", "previous run");
	{ RotatedFileLogger logger(path_string(folder.path + "/game.log"), 2); }

	const std::vector<std::string> names = folder.list();
	EXPECT_NE(std::find(names.begin(), names.end(), "game2001-01-01T00.00.00.txt"), names.end());
	EXPECT_NE(std::find(names.begin(), names.end(), "game2001-01-01T00.00.00.log"), names.end());
	EXPECT_NE(std::find(names.begin(), names.end(), "game.log"), names.end());
	// gameplay.log shares the start and extension but carries no time stamp:
	// it is not a backup and stays; the one backup kept is the new one.
	EXPECT_NE(std::find(names.begin(), names.end(), "gameplay.log"), names.end());
	EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string &n) { return is_backup_of(n, "game", ".log"); }), 2);
	EXPECT_EQ(names.size(), 5u);
}

TEST(RotatedFileLogger, MaxFilesOneOrLessTruncatesWithoutBackup) {
	for (int max_files : { 1, 0, -3 }) {
		TempFolder folder;
		folder.write("game.log", "previous run");
		{ RotatedFileLogger logger(path_string(folder.path + "/game.log"), max_files); }
		EXPECT_EQ(folder.list(), std::vector<std::string>{ "game.log" }) << max_files;
		EXPECT_EQ(folder.read("game.log"), "") << max_files;
	}
}

TEST(RotatedFileLogger, LogWithoutExtensionGetsBackupsWithoutExtensionAndRotatesThem) {
	TempFolder folder;
	folder.write("log2001-01-01T00.00.00", "oldest");
	folder.write("log2002-01-01T00.00.00", "older");
	folder.write("logbook", "not a backup");
	folder.write("log", "previous run");
	{ RotatedFileLogger logger(path_string(folder.path + "/log"), 3); }

	const std::vector<std::string> names = folder.list();
	ASSERT_EQ(names.size(), 4u);
	EXPECT_EQ(names[0], "log");
	EXPECT_EQ(names[1], "log2002-01-01T00.00.00");
	EXPECT_TRUE(is_backup_of(names[2], "log", "")) << names[2];
	EXPECT_EQ(folder.read(names[2]), "previous run");
	EXPECT_EQ(names[3], "logbook");
}

TEST(RotatedFileLogger, ColourSequencesAreStripped) {
	struct Case {
		const char *in;
		const char *out;
	};
	const Case cases[] = {
		{ "\033[1;31mError\033[0m", "Error" },
		{ "a\033[mb", "ab" },
		{ "\033[38;5;208mx", "x" },
		{ "\033[1;3", "\033[1;3" }, // no final letter
		{ "\033[1!m", "\033[1!m" }, // not a digit or ";"
		{ "\033x", "\033x" },
		{ "caf\xC3\xA9\033[0m", "caf\xC3\xA9" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(RotatedFileLogger::strip_ansi(c.in), c.out) << c.in;
	}

	TempFolder folder;
	{
		RotatedFileLogger logger(path_string(folder.path + "/game.log"), 1);
		log_message(logger, true, "%s\n", "\033[1;31mError\033[0m");
	}
	EXPECT_EQ(folder.read("game.log"), "Error\n");
}

TEST(RotatedFileLogger, LongMessagesAreWrittenWhole) {
	TempFolder folder;
	const std::string fits(511, 'a');
	const std::string exact(512, 'b');
	const std::string longer(5000, 'c');
	{
		RotatedFileLogger logger(path_string(folder.path + "/game.log"), 1);
		for (const std::string *text : { &fits, &exact, &longer }) {
			log_message(logger, false, "%s", text->c_str());
		}
	}
	EXPECT_EQ(folder.read("game.log"), fits + exact + longer);
}

TEST(RotatedFileLogger, QuietDropsOutputButKeepsErrors) {
	TempFolder folder;
	{
		RotatedFileLogger logger(path_string(folder.path + "/game.log"), 1);
		set_print_line_enabled(false);
		log_message(logger, false, "hidden\n");
		log_message(logger, true, "error\n");
		set_print_line_enabled(true);
		set_print_error_enabled(false);
		log_message(logger, true, "hidden error\n");
		set_print_error_enabled(true);
	}
	EXPECT_EQ(folder.read("game.log"), "error\n");
}

TEST(RotatedFileLogger, UnopenableLogStaysSilent) {
	TempFolder folder;
	folder.write("blocker", "a file where a folder should be");
	RotatedFileLogger logger(path_string(folder.path + "/blocker/game.log"), 3);
	log_message(logger, true, "nowhere\n");
	EXPECT_EQ(folder.list(), std::vector<std::string>{ "blocker" });
}
