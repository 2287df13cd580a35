// ProjectSettings: defaults, assignment and its derived registries (feature
// variants, autoloads, global groups), metadata, the text project file with
// sections and override files, the binary "ECFG" file (golden bytes and
// corrupt lengths), saving, start-up search and the property list.

#include "core/config/project_settings.h"
#include "core/config/project_settings_codec.h"
#include "core/io/config_file.h"
#include "core/report_capture.h"
#include "core/variant/variant_tables_environment.h"
#include "drivers/unix/file_test_env.h"

#include <fstream>

namespace {

std::string golden(const char *p_name) {
	std::ifstream in(std::string(ORMEL_TEST_DATA_DIR) + "/project_settings/" + p_name, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ProjectSettingsTest : public FileTest {
protected:
	ProjectSettings *ps = nullptr;

	void SetUp() override {
		FileTest::SetUp();
		ensure_variant_tables();
		ps = memnew(ProjectSettings);
	}
	void TearDown() override {
		memdelete(ps);
		FileTest::TearDown();
	}
	/// Makes `p_tags` active through the project's custom features.
	void activate(const char *p_tags) { ps->set("_custom_features", p_tags); }
};

} // namespace

TEST_F(ProjectSettingsTest, BuiltinDefaultsOrdersAndFlags) {
	EXPECT_EQ(int(ps->get_setting("display/window/size/viewport_width")), 1152);
	EXPECT_EQ(ps->get_order("display/window/size/viewport_width"), 19);
	EXPECT_EQ(ps->get_order("application/config/name"), 0);
	EXPECT_TRUE(ps->is_builtin_setting("application/config/tags"));
	EXPECT_EQ(ps->get_setting("application/config/tags").get_type(), Variant::PACKED_STRING_ARRAY);
	EXPECT_EQ(text(ps->get_setting("application/run/main_loop_type")), "SceneTree");
	EXPECT_FALSE(ps->has_setting("display/window/handheld/orientation"));
	EXPECT_EQ(ps->get_project_data_path(), String("res://"));
}

TEST_F(ProjectSettingsTest, FeatureOverridesFirstSetWins) {
	ps->set("a", 1);
	ps->set("a.mobile", 2);
	ps->set("a.pc", 3);
	EXPECT_EQ(int(ps->get_setting_with_override("a")), 1);
	activate("pc");
	EXPECT_EQ(int(ps->get_setting_with_override("a")), 3);
	activate("mobile");
	EXPECT_EQ(int(ps->get_setting_with_override("a")), 2);
	ps->clear("a.mobile");
	EXPECT_EQ(int(ps->get_setting_with_override("a")), 3);

	Vector<String> upper;
	upper.push_back("PC");
	Vector<String> lower;
	lower.push_back("pc");
	ReportCapture capture;
	EXPECT_EQ(int(ps->get_setting_with_override_and_custom_features("a", upper)), 1);
	EXPECT_EQ(int(ps->get_setting_with_override_and_custom_features("a", lower)), 3);
	EXPECT_EQ(ps->get_setting_with_override("missing").get_type(), Variant::NIL);
	ASSERT_FALSE(capture.errors.empty());
	EXPECT_EQ(capture.errors.back(), "Property not found: 'missing'.");
}

TEST_F(ProjectSettingsTest, AssignmentKeepsOrderAndDotsMakePairs) {
	ps->set("x.y.z", 1);
	activate("z");
	EXPECT_EQ(int(ps->get_setting_with_override("x")), 1); // base missing, variant z active
	ps->set("new/setting", 5);
	const int order = ps->get_order("new/setting");
	EXPECT_GE(order, ProjectSettings::NO_BUILTIN_ORDER_BASE);
	ps->set("new/setting", 6);
	EXPECT_EQ(ps->get_order("new/setting"), order);
	ReportCapture capture;
	EXPECT_EQ(ps->get_order("unknown"), -1);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Request for nonexistent project setting: 'unknown'.");
}

TEST_F(ProjectSettingsTest, AutoloadsAndGlobalGroupsFollowTheirSettings) {
	ps->set("autoload/Game", "*res://game/../game.qxscn");
	ps->set("autoload/Hud", "res://hud.qxscn");
	ASSERT_TRUE(ps->has_autoload("Game"));
	EXPECT_TRUE(ps->get_autoload("Game").is_singleton);
	EXPECT_EQ(text(ps->get_autoload("Game").path), "res://game.qxscn");
	EXPECT_FALSE(ps->get_autoload("Hud").is_singleton);
	ps->set("autoload/Game", Variant());
	EXPECT_FALSE(ps->has_autoload("Game"));
	EXPECT_FALSE(ps->has_setting("autoload/Game"));

	ps->set("global_group/enemies", "Things that hurt");
	ASSERT_TRUE(ps->has_global_group("enemies"));
	EXPECT_EQ(text(ps->get_global_groups_list()["enemies"]), "Things that hurt");
	ps->set("global_group/enemies", Variant());
	EXPECT_FALSE(ps->has_global_group("enemies"));

	ReportCapture capture;
	ps->set("autoload/", "res://x.qxscn");
	EXPECT_TRUE(ps->has_setting("autoload/"));
	const ProjectSettings::AutoloadInfo none = ps->get_autoload("Nobody");
	EXPECT_FALSE(none.is_singleton);
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[0], "Trying to add autoload with no name.");
	EXPECT_EQ(capture.errors[1], "Trying to get non-existent autoload.");
}

TEST_F(ProjectSettingsTest, DefineKeepsLoadedValueAndBuiltinOrder) {
	ps->set("my/setting", 9);
	const Variant value = define_project_setting("my/setting", 1);
	EXPECT_EQ(int(value), 9);
	EXPECT_LT(ps->get_order("my/setting"), ProjectSettings::NO_BUILTIN_ORDER_BASE);
	EXPECT_TRUE(ps->property_can_revert("my/setting"));
	ps->set("editor_overrides/x", 1);
	EXPECT_FALSE(ps->property_can_revert("editor_overrides/x"));
	// Saving leaves out values equal to their default.
	ps->set("my/setting", 1);
	ASSERT_EQ(ps->save_custom(path("project.ormel")), OK);
	EXPECT_EQ(read_raw("project.ormel").find("my/setting"), std::string::npos);
}

TEST_F(ProjectSettingsTest, TextFileSectionsOverridesAndErrors) {
	write_raw("project.ormel",
			"; comment\nconfig_version=5\ntop=1\n\n[application]\n\nconfig/name=\"Demo\"\n[a/b]\nc=2\n"
			"[audio]\ngeneral/default_playback_type.pc=7\n");
	ASSERT_EQ(ps->_load_settings_text(path("project.ormel")), OK);
	EXPECT_EQ(int(ps->get_setting("top")), 1);
	EXPECT_EQ(text(ps->get_setting("application/config/name")), "Demo");
	EXPECT_EQ(int(ps->get_setting("a/b/c")), 2);
	activate("pc");
	EXPECT_EQ(int(ps->get_setting_with_override("audio/general/default_playback_type")), 7);
	EXPECT_FALSE(ps->has_setting("config_version"));

	struct Case {
		const char *text;
		Error error;
		const char *message_start;
	};
	const Case cases[] = {
		{ "config_version=6\n", ERR_FILE_CANT_OPEN, "Can't open project at '" },
		{ "a=1\nb=2\nc=@\n", ERR_PARSE_ERROR, "Error parsing '" },
	};
	for (const Case &c : cases) {
		write_raw("bad.ormel", c.text);
		ReportCapture capture;
		EXPECT_EQ(ps->_load_settings_text(path("bad.ormel")), c.error) << c.text;
		ASSERT_EQ(capture.errors.size(), 1u);
		EXPECT_EQ(capture.errors[0].rfind(c.message_start, 0), 0u) << capture.errors[0];
	}
	EXPECT_EQ(ps->_load_settings_text(path("missing.ormel")), ERR_FILE_NOT_FOUND);

	write_raw("inner.ormel", "[application]\nconfig_version=9\n");
	EXPECT_EQ(ps->_load_settings_text(path("inner.ormel")), OK);
	EXPECT_EQ(int(ps->get_setting("application/config_version")), 9);
}

TEST_F(ProjectSettingsTest, OldTextFilesConvertInputActions) {
	Array events;
	events.push_back(1);
	ps->set("input/jump", events);
	write_raw("override.cfg", "; no version\nother=1\n");
	ASSERT_EQ(ps->_load_settings_text(path("override.cfg")), OK);
	const Variant converted = ps->get_setting("input/jump");
	ASSERT_EQ(converted.get_type(), Variant::DICTIONARY);
	EXPECT_EQ(double(Dictionary(converted)["deadzone"]), 0.5);
	EXPECT_EQ(Array(Dictionary(converted)["events"]).size(), 1);
}

TEST_F(ProjectSettingsTest, SetupSearchesUpwardsAndAppliesOverrides) {
	mkdir((root + "/game").c_str(), 0700);
	mkdir((root + "/game/a").c_str(), 0700);
	mkdir((root + "/game/a/b").c_str(), 0700);
	write_raw("game/project.ormel", "config_version=5\n[application]\nconfig/name=\"FromProject\"\nconfig/use_hidden_project_data_directory=false\n");
	write_raw("game/override.cfg", "[application]\nconfig/name=\"FromOverride\"\nconfig/project_settings_override=\"res://custom.cfg\"\n");
	write_raw("game/custom.cfg", "[application]\nconfig/version=\"2.0\"\n");
	mkdir((root + "/game/ormel").c_str(), 0700);
	write_raw("game/ormel/scene_groups_cache.cfg", "[res://main.qxscn]\ngroups=[&\"enemies\", \"items\", 3]\n");
	FileAccess::set_resource_path(String());

	EXPECT_EQ(ps->setup(path("game/a/b"), "", false), ERR_FILE_NOT_FOUND);
	EXPECT_FALSE(ps->is_project_loaded());
	// A failed search leaves "res://" on the last directory tried; start again from nothing.
	ps->set_resource_path(String());
	ASSERT_EQ(ps->setup(path("game/a/b"), "", true), OK);
	EXPECT_TRUE(ps->is_project_loaded());
	EXPECT_EQ(text(ps->get_resource_path()), text(path("game")));
	EXPECT_EQ(text(ps->get_setting("application/config/name")), "FromOverride");
	EXPECT_EQ(text(ps->get_setting("application/config/version")), "2.0");
	EXPECT_EQ(text(ps->get_project_data_path()), "res://ormel");
	const HashSet<StringName> groups = ps->get_scene_groups_cache("res://main.qxscn");
	EXPECT_EQ(groups.size(), 3u);
	EXPECT_TRUE(groups.has(StringName("enemies")));
	EXPECT_TRUE(groups.has(StringName()));
	EXPECT_EQ(text(ps->localize_path(path("game/a/b"))), "res://a/b/");
	EXPECT_EQ(text(ps->localize_path(path("game/a/file.txt"))), "res://a/file.txt");
	EXPECT_EQ(text(ps->localize_path("user://x")), "user://x");
	EXPECT_EQ(text(ps->globalize_path("res://a/x")), text(path("game/a/x")));
}

TEST_F(ProjectSettingsTest, SaveTextGolden) {
	ps->set("a", 1);
	ps->set("b/c", 2);
	ps->set("b/d/e", "x");
	ps->set("b/my key", true);
	ps->set("display/window/size/viewport_width", 1280);
	ASSERT_EQ(ps->save_custom(path("project.ormel")), OK);
	const std::string expected =
			"; Engine configuration file.\n"
			"; It's best edited using the editor UI and not directly,\n"
			"; since the parameters that go here are not all obvious.\n"
			";\n"
			"; Format:\n"
			";   [section] ; section goes between []\n"
			";   param=value ; assign values to parameters\n"
			"\n"
			"config_version=5\n"
			"\n"
			"a=1\n"
			"\n"
			"[b]\n"
			"\n"
			"c=2\n"
			"d/e=\"x\"\n"
			"\"my key\"=true\n"
			"\n"
			"[display]\n"
			"\n"
			"window/size/viewport_width=1280\n";
	EXPECT_EQ(read_raw("project.ormel"), expected);

	// And back: a fresh store reads the same values.
	memdelete(ps);
	ps = memnew(ProjectSettings);
	ASSERT_EQ(ps->_load_settings_text(path("project.ormel")), OK);
	EXPECT_TRUE(bool(ps->get_setting("b/my key")));
	EXPECT_EQ(int(ps->get_setting("display/window/size/viewport_width")), 1280);

	ps->set("display/window/size/viewport_width", 1152);
	Vector<String> features;
	features.push_back(" de\"mo ");
	ASSERT_EQ(ps->save_custom(path("override.cfg"), HashMap<String, Variant>(), features), OK);
	const std::string saved = read_raw("override.cfg");
	EXPECT_NE(saved.find("config_version=5\ncustom_features=\"demo\"\n"), std::string::npos);
	EXPECT_EQ(saved.find("viewport_width"), std::string::npos);

	ReportCapture capture;
	EXPECT_EQ(ps->save_custom(path("x.cfg")), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(ps->save_custom(""), ERR_INVALID_PARAMETER);
}

TEST_F(ProjectSettingsTest, BinaryWithNothingToSaveIsEightBytes) {
	ASSERT_EQ(ps->save_custom(path("project.binary")), OK);
	EXPECT_EQ(read_raw("project.binary"), std::string("ECFG\0\0\0\0", 8));
	EXPECT_EQ(ps->_load_settings_binary(path("project.binary")), OK);
}

TEST_F(ProjectSettingsTest, BinaryCorruptLengthsAreRefused) {
	struct Case {
		const char *file;
		Error error;
	};
	const Case cases[] = {
		{ "bad_magic.binary", ERR_FILE_CORRUPT },
		{ "huge_count.binary", ERR_FILE_CORRUPT },
		{ "long_name.binary", ERR_FILE_CORRUPT },
		{ "long_value.binary", ERR_FILE_CORRUPT },
		{ "empty.binary", OK },
	};
	for (const Case &c : cases) {
		write_raw("p.binary", golden(c.file));
		ReportCapture capture;
		EXPECT_EQ(ps->_load_settings_binary(path("p.binary")), c.error) << c.file;
		if (c.error != OK) {
			EXPECT_EQ(capture.errors.size(), 1u) << c.file;
		}
	}
	write_raw("p.binary", golden("bad_magic.binary"));
	write_raw("p.ormel", "fallback=1\n");
	ReportCapture capture;
	EXPECT_EQ(ps->_load_settings_text_or_binary(path("p.ormel"), path("p.binary")), OK);
	EXPECT_EQ(int(ps->get_setting("fallback")), 1);
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[1], "Couldn't load file '" + text(path("p.binary")) + "', error code 16.");
}

TEST_F(ProjectSettingsTest, BinaryGoldenReadAndWrite) {
	if (!ProjectSettingsCodec::is_available()) {
		GTEST_SKIP() << "Variant marshalling not built in yet";
	}
	write_raw("project.binary", golden("project_features.binary"));
	ASSERT_EQ(ps->_load_settings_binary(path("project.binary")), OK);
	EXPECT_TRUE(ps->has_custom_feature("pc"));
	EXPECT_TRUE(ps->has_custom_feature("x11"));
	EXPECT_FALSE(ps->has_setting("_custom_features"));
	EXPECT_EQ(text(ps->get_setting("application/config/name")), "Demo");
	EXPECT_EQ(int(ps->get_setting("display/window/size/viewport_width")), 1280);

	Vector<String> features;
	features.push_back(" pc");
	features.push_back("x11");
	ASSERT_EQ(ps->save_custom(path("out.binary"), HashMap<String, Variant>(), features), OK);
	EXPECT_EQ(read_raw("out.binary"), golden("project_features.binary"));

	write_raw("bad.binary", golden("bad_value.binary"));
	ReportCapture capture;
	EXPECT_EQ(ps->_load_settings_binary(path("bad.binary")), OK);
	EXPECT_TRUE(bool(ps->get_setting("a")));
	EXPECT_FALSE(ps->has_setting("b"));
	EXPECT_EQ(int(ps->get_setting(String::utf8("caf\xC3\xA9/x"))), 7);
	// The decoder may add its own report first.
	ASSERT_FALSE(capture.errors.empty());
	EXPECT_EQ(capture.errors.back(), "Error decoding property: 'b'.");
}

TEST_F(ProjectSettingsTest, GlobalClassCacheReportsOnceWhenMissing) {
	ReportCapture capture;
	EXPECT_EQ(ps->get_global_class_list().size(), 0);
	EXPECT_EQ(ps->get_global_class_list().size(), 0);
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Could not load global script cache.");
}

TEST_F(ProjectSettingsTest, PropertyListOrderUsageAndVariants) {
	List<PropertyInfo> list;
	ps->get_property_list(&list);
	std::vector<const PropertyInfo *> settings;
	for (const PropertyInfo &info : list) {
		if (info.name.find("/") != -1) {
			settings.push_back(&info);
		}
	}
	ASSERT_GT(settings.size(), 10u);
	EXPECT_EQ(text(settings[0]->name), "application/config/name");
	EXPECT_EQ(settings[0]->usage, uint32_t(PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_EDITOR_BASIC_SETTING));
	EXPECT_EQ(settings[1]->hint, PROPERTY_HINT_LOCALIZABLE_STRING);
	for (size_t i = 0; i < settings.size(); i++) {
		const String name = settings[i]->name;
		if (name == "application/config/tags") {
			EXPECT_EQ(settings[i]->usage, uint32_t(PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_INTERNAL));
			EXPECT_EQ(settings[i]->type, Variant::STRING);
		}
		if (name == "audio/general/default_playback_type") {
			ASSERT_LT(i + 1, settings.size());
			EXPECT_EQ(text(settings[i + 1]->name), "audio/general/default_playback_type.web");
			EXPECT_EQ(settings[i + 1]->hint, PROPERTY_HINT_ENUM);
		}
		if (name == "debug/settings/profiler/max_timestamp_query_elements") {
			EXPECT_NE(settings[i]->usage & PROPERTY_USAGE_RESTART_IF_CHANGED, 0u);
		}
	}
}

TEST(ProjectSettingsConfigFile, ConfigCacheFileParsesAsConfigFile) {
	ensure_variant_tables();
	Ref<ConfigFile> cf;
	cf.instantiate();
	ASSERT_EQ(cf->parse("list=[{\n\"base\": &\"Node\",\n\"class\": &\"Player\",\n\"is_abstract\": false,\n\"is_tool\": false,\n\"language\": &\"Script\",\n\"path\": \"res://player.qx\"\n}]\n"), OK);
	EXPECT_EQ(Array(cf->get_value("", "list")).size(), 1);
}
