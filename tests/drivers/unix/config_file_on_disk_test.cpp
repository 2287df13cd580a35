// ConfigFile: storage order, text round trips, parse errors and their lines,
// merging loads, header escaping, and saves that never leave half a file.

#include "core/io/config_file.h"
#include "core/report_capture.h"
#include "core/variant/variant_tables_environment.h"
#include "drivers/unix/file_test_env.h"

#include <csignal>
#include <sys/resource.h>

namespace {

Ref<ConfigFile> make_config() {
	ensure_variant_tables();
	return Ref<ConfigFile>(memnew(ConfigFile));
}

std::vector<std::string> strings(const Vector<String> &p_values) {
	std::vector<std::string> out;
	for (const String &s : p_values) {
		out.push_back(text(s));
	}
	return out;
}

} // namespace

using ConfigFileTest = FileTest;

TEST(ConfigFile, EmptySectionComesFirstAndSectionsKeepCreationOrder) {
	Ref<ConfigFile> cf = make_config();
	cf->set_value("z", "k", 1);
	cf->set_value("a", "k", 2);
	cf->set_value("m", "k", 3);
	cf->set_value("", "a", 1);
	EXPECT_EQ(strings(cf->get_sections()), (std::vector<std::string>{ "", "z", "a", "m" }));
	const std::string encoded = text(cf->encode_to_text());
	EXPECT_EQ(encoded.substr(0, 4), "a=1\n");
	EXPECT_EQ(encoded, "a=1\n\n[z]\n\nk=1\n\n[a]\n\nk=2\n\n[m]\n\nk=3\n");
}

TEST(ConfigFile, NilErasesAndEmptySectionsVanish) {
	Ref<ConfigFile> cf = make_config();
	cf->set_value("s", "a", 1);
	cf->set_value("s", "b", 2);
	cf->set_value("s", "c", 3);
	cf->set_value("s", "a", 10); // in place
	EXPECT_EQ(strings(cf->get_section_keys("s")), (std::vector<std::string>{ "a", "b", "c" }));
	cf->erase_section_key("s", "a");
	cf->set_value("s", "a", 1); // erased then set: goes to the end
	EXPECT_EQ(strings(cf->get_section_keys("s")), (std::vector<std::string>{ "b", "c", "a" }));
	cf->set_value("none", "x", Variant()); // no section: nothing, no message
	for (const char *key : { "a", "b", "c" }) {
		cf->set_value("s", key, Variant());
	}
	EXPECT_FALSE(cf->has_section("s"));
	EXPECT_TRUE(cf->get_sections().is_empty());
}

TEST(ConfigFile, MissingLookupsReport) {
	Ref<ConfigFile> cf = make_config();
	cf->set_value("s", "k", 1);
	ReportCapture capture;
	EXPECT_EQ(int(cf->get_value("s", "missing", 7)), 7);
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_EQ(cf->get_value("s", "missing").get_type(), Variant::NIL);
	EXPECT_TRUE(cf->get_section_keys("nope").is_empty());
	cf->erase_section("nope");
	cf->erase_section_key("nope", "k");
	cf->erase_section_key("s", "nope");
	ASSERT_EQ(capture.errors.size(), 5u);
	EXPECT_EQ(capture.errors[0], "Couldn't find the given section \"s\" and key \"missing\", and no default was given.");
	EXPECT_EQ(capture.errors[1], "Cannot get keys from nonexistent section \"nope\".");
	EXPECT_EQ(capture.errors[2], "Cannot erase nonexistent section \"nope\".");
	EXPECT_EQ(capture.errors[3], "Cannot erase key \"k\" from nonexistent section \"nope\".");
	EXPECT_EQ(capture.errors[4], "Cannot erase nonexistent key \"nope\" from section \"s\".");
}

TEST(ConfigFile, ParseReadsKeysSectionsCommentsAndQuotedKeys) {
	Ref<ConfigFile> cf = make_config();
	ASSERT_EQ(cf->parse("top=1 ; comment\n; whole line\n[sec]\n\"my key\"=\"v\"\nmy key=2\n[empty]\n[a\\]b]\nx=[1, 2]\n"), OK);
	EXPECT_EQ(int(cf->get_value("", "top")), 1);
	EXPECT_EQ(text(cf->get_value("sec", "my key")), "v");
	EXPECT_EQ(int(cf->get_value("sec", "mykey")), 2);
	EXPECT_FALSE(cf->has_section("empty"));
	EXPECT_TRUE(cf->has_section("a]b"));
	EXPECT_EQ(Array(cf->get_value("a]b", "x")).size(), 2);
}

TEST(ConfigFile, ParseMergesAndNullErases) {
	Ref<ConfigFile> cf = make_config();
	cf->set_value("s", "keep", 1);
	cf->set_value("s", "k", 2);
	ASSERT_EQ(cf->parse("[s]\nk=null\nnew=3\n"), OK);
	EXPECT_TRUE(cf->has_section_key("s", "keep"));
	EXPECT_FALSE(cf->has_section_key("s", "k"));
	EXPECT_EQ(int(cf->get_value("s", "new")), 3);
}

TEST(ConfigFile, ParseErrorNamesZeroBasedLineAndKeepsEarlierStatements) {
	struct Case {
		const char *text;
		int line;
	};
	const Case cases[] = {
		{ "a=1\nb=2\nc=Vector2(1,\n", 3 },
		{ "a=1\nb=2\nc=@\n", 2 },
		{ "a=@", 0 },
	};
	for (const Case &c : cases) {
		Ref<ConfigFile> cf = make_config();
		ReportCapture capture;
		EXPECT_NE(cf->parse(c.text), OK) << c.text;
		ASSERT_FALSE(capture.errors.empty());
		const std::string expected = "ConfigFile parse error at <string>:" + std::to_string(c.line) + ":";
		EXPECT_EQ(capture.errors.back().substr(0, expected.size()), expected) << capture.errors.back();
		if (c.line > 0) {
			EXPECT_EQ(int(cf->get_value("", "a")), 1);
		}
	}
}

TEST(ConfigFile, EmptyKeyIsStoredButNotReadBack) {
	Ref<ConfigFile> cf = make_config();
	cf->set_value("", "", 5);
	const String encoded = cf->encode_to_text();
	EXPECT_EQ(text(encoded), "=5\n");
	Ref<ConfigFile> back = make_config();
	EXPECT_EQ(back->parse(encoded), OK);
	EXPECT_TRUE(back->get_sections().is_empty());
}

TEST(ConfigFile, TextRoundTripKeepsValuesAndOrder) {
	Ref<ConfigFile> cf = make_config();
	cf->set_value("", "name", "demo \"quoted\"\nline");
	cf->set_value("numbers", "i", int64_t(-9000000000));
	cf->set_value("numbers", "f", 0.1);
	cf->set_value("numbers", "ninf", -INFINITY);
	cf->set_value("shapes", "v", Vector2(1.5, -2));
	Dictionary d;
	d["x"] = Array();
	cf->set_value("shapes", "odd key=;[]", d);
	const String encoded = cf->encode_to_text();
	EXPECT_NE(text(encoded).find("ninf=inf_neg\n"), std::string::npos);
	Ref<ConfigFile> back = make_config();
	ASSERT_EQ(back->parse(encoded), OK);
	EXPECT_EQ(text(back->encode_to_text()), text(encoded));
	EXPECT_EQ(int64_t(back->get_value("numbers", "i")), int64_t(-9000000000));
	EXPECT_EQ(double(back->get_value("numbers", "f")), 0.1);
	EXPECT_EQ(strings(back->get_section_keys("shapes")), (std::vector<std::string>{ "v", "odd key=;[]" }));
}

TEST_F(ConfigFileTest, SaveLoadEscapesBracketInHeaders) {
	Ref<ConfigFile> cf = make_config();
	cf->set_value("a]b", "k", 1);
	EXPECT_EQ(text(cf->encode_to_text()), "[a]b]\n\nk=1\n");
	ASSERT_EQ(cf->save(path("c.cfg")), OK);
	EXPECT_EQ(read_raw("c.cfg"), "[a\\]b]\n\nk=1\n");
	Ref<ConfigFile> back = make_config();
	ASSERT_EQ(back->load(path("c.cfg")), OK);
	EXPECT_EQ(int(back->get_value("a]b", "k")), 1);
}

TEST_F(ConfigFileTest, EmptyObjectSavesEmptyFileAndMissingFileFailsToLoad) {
	Ref<ConfigFile> cf = make_config();
	ASSERT_EQ(cf->save(path("empty.cfg")), OK);
	EXPECT_TRUE(exists_raw("empty.cfg"));
	EXPECT_EQ(read_raw("empty.cfg"), "");
	EXPECT_EQ(cf->load(path("missing.cfg")), ERR_FILE_NOT_FOUND);
	EXPECT_EQ(cf->save(path("no/such/dir/x.cfg")), ERR_FILE_NOT_FOUND);
}

TEST_F(ConfigFileTest, SaveReplacesWholeFileAndLeavesNoTemporary) {
	write_raw("c.cfg", "old content that is rather long\n");
	Ref<ConfigFile> cf = make_config();
	cf->set_value("s", "k", 1);
	ASSERT_EQ(cf->save(path("c.cfg")), OK);
	EXPECT_EQ(read_raw("c.cfg"), "[s]\n\nk=1\n");
	Ref<DirAccess> da = DirAccess::open(path(""));
	ASSERT_TRUE(da.is_valid());
	EXPECT_EQ(da->get_files().size(), 1);
}

TEST_F(ConfigFileTest, FailedWriteKeepsOldFile) {
	// A file-size limit makes the operating system refuse the bytes mid-way,
	// as a full disk would.
	write_raw("c.cfg", "[old]\n\nk=1\n");
	Ref<ConfigFile> cf = make_config();
	String big;
	for (int i = 0; i < 4096; i++) {
		big += "0123456789";
	}
	cf->set_value("s", "big", big);

	struct rlimit saved = {};
	getrlimit(RLIMIT_FSIZE, &saved);
	void (*saved_handler)(int) = signal(SIGXFSZ, SIG_IGN);
	struct rlimit limited = saved;
	limited.rlim_cur = 1024;
	setrlimit(RLIMIT_FSIZE, &limited);
	Error err;
	{
		ReportCapture capture;
		err = cf->save(path("c.cfg"));
	}
	setrlimit(RLIMIT_FSIZE, &saved);
	signal(SIGXFSZ, saved_handler);

	EXPECT_EQ(err, ERR_FILE_CANT_WRITE);
	EXPECT_EQ(read_raw("c.cfg"), "[old]\n\nk=1\n");
	Ref<DirAccess> da = DirAccess::open(path(""));
	ASSERT_TRUE(da.is_valid());
	EXPECT_EQ(da->get_files().size(), 1);
}

TEST_F(ConfigFileTest, RenameFailureOverDirectoryReportsAndCleansUp) {
	mkdir((root + "/dir.cfg").c_str(), 0700);
	mkdir((root + "/dir.cfg/inner").c_str(), 0700);
	Ref<ConfigFile> cf = make_config();
	cf->set_value("s", "k", 1);
	ReportCapture capture;
	EXPECT_NE(cf->save(path("dir.cfg")), OK);
	Ref<DirAccess> da = DirAccess::open(path(""));
	ASSERT_TRUE(da.is_valid());
	EXPECT_TRUE(da->get_files().is_empty());
}

TEST_F(ConfigFileTest, EncryptedWithoutContainerIsUnavailable) {
	if (FileAccess::get_container_hooks().open_encrypted != nullptr) {
		GTEST_SKIP() << "encrypted container installed; covered by the round trip";
	}
	Ref<ConfigFile> cf = make_config();
	cf->set_value("s", "k", 1);
	Vector<uint8_t> key;
	key.resize(32);
	EXPECT_EQ(cf->save_encrypted(path("e.cfg"), key), ERR_UNAVAILABLE);
	EXPECT_FALSE(exists_raw("e.cfg"));
}
