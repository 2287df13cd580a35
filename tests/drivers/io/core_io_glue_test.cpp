// The joints between files, packs, resources and project settings, with
// everything wired by `register_core_io_glue`: ".json" resources through the
// loader and saver, ".import" remaps, ZIP archives and encrypted engine packs
// mounted in the pack registry and read through `FileAccess`, a project
// started from a pack, and encrypted configuration files.

#include "core/config/project_settings.h"
#include "core/io/config_file.h"
#include "core/io/core_io_glue.h"
#include "core/io/json.h"
#include "core/io/json_resource_format.h"
#include "core/io/packed_data.h"
#include "core/io/pck_packer.h"
#include "core/io/register_resource_loader_types.h"
#include "core/io/register_resource_types.h"
#include "core/io/resource_importer.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_loader_hooks.h"
#include "core/io/resource_saver.h"
#include "core/io/resource_uid.h"
#include "core/object/class_db.h"
#include "core/object/object_test_classes.h"
#include "core/report_capture.h"
#include "core/variant/variant_tables_environment.h"
#include "drivers/unix/file_test_env.h"

#include <fstream>

namespace {

std::string glue_data(const std::string &p_name) {
	std::ifstream in(std::string(ORMEL_TEST_DATA_DIR) + "/core_io_glue/" + p_name, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool has_error_starting(const ReportCapture &p_capture, const std::string &p_prefix) {
	for (const std::string &e : p_capture.errors) {
		if (e.rfind(p_prefix, 0) == 0) {
			return true;
		}
	}
	return false;
}

/// The resource and settings classes registered, and the glue installed for
/// the test only (it creates the pack registry, which must not outlive it).
class GlueTest : public FileTest {
protected:
	void SetUp() override {
		FileTest::SetUp();
		ensure_variant_tables();
		register_object_test_classes();
		register_resource_types();
		register_json_types();
		register_resource_loader_types();
		register_core_io_glue();
	}
	void TearDown() override {
		unregister_core_io_glue();
		unregister_resource_types();
		FileTest::TearDown();
	}

	std::string read_res(const char *p_path) {
		Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
		if (f.is_null()) {
			return "<not found>";
		}
		std::string bytes(f->get_length(), '\0');
		const int64_t got = f->get_buffer(reinterpret_cast<uint8_t *>(bytes.data()), bytes.size());
		bytes.resize(got < 0 ? 0 : size_t(got));
		return bytes;
	}
	String copy_data(const std::string &p_name, const std::string &p_as) {
		write_raw(p_as, glue_data(p_name));
		return path(p_as);
	}
};

} // namespace

// JSON ----------------------------------------------------------------------

TEST_F(GlueTest, JsonLoadsThroughTheResourceLoader) {
	write_raw("list.json", "[1, \"two\", {\"k\": null}]");
	Error err = FAILED;
	Ref<JSON> json = ResourceLoader::load("res://list.json", "", ResourceFormatLoader::CACHE_MODE_IGNORE, &err);
	ASSERT_EQ(err, OK);
	ASSERT_TRUE(json.is_valid());
	EXPECT_EQ(json->get_path(), "res://list.json");
	EXPECT_EQ(text(JSON::stringify(json->get_data())), "[1.0,\"two\",{\"k\":null}]");
	EXPECT_TRUE(json->get_parsed_text().is_empty());
	EXPECT_EQ(ResourceLoader::get_resource_type("res://list.json"), "JSON");
	EXPECT_EQ(ResourceLoader::get_resource_type("res://LIST.JSON"), "JSON");
	EXPECT_EQ(ResourceLoader::get_resource_uid("res://list.json"), ResourceUIDConstants::INVALID_ID);
}

TEST_F(GlueTest, JsonParseErrorsAndMissingFiles) {
	write_raw("bad.json", "{\n\"a\": 1,\n\"b\" 2\n}");
	write_raw("empty.json", "");
	const struct {
		const char *path;
		Error error;
		const char *message; // prefix of the loader's report; null: none expected
	} cases[] = {
		{ "res://bad.json", ERR_PARSE_ERROR, "Error parsing JSON file at 'res://bad.json', on line 2: " },
		{ "res://empty.json", ERR_PARSE_ERROR, "Error parsing JSON file at 'res://empty.json', on line 0: Unknown error getting token" },
		{ "res://none.json", ERR_FILE_NOT_FOUND, nullptr },
	};
	Ref<ResourceFormatLoaderJSON> loader;
	loader.instantiate();
	for (const auto &c : cases) {
		ReportCapture capture;
		Error err = OK;
		EXPECT_TRUE(loader->load(c.path, "", &err).is_null()) << c.path;
		EXPECT_EQ(err, c.error) << c.path;
		if (c.message != nullptr) {
			EXPECT_TRUE(has_error_starting(capture, c.message)) << c.path;
		}
	}
}

TEST_F(GlueTest, JsonSavesThroughTheResourceSaver) {
	Ref<JSON> json;
	json.instantiate();
	Dictionary data;
	data["zeta"] = 0.1;
	Array alpha;
	alpha.push_back("x");
	data["alpha"] = alpha;
	json->set_data(data);
	ASSERT_EQ(ResourceSaver::save(json, "res://out.json"), OK);
	EXPECT_EQ(read_raw("out.json"), text(JSON::stringify(data, "\t", false, true)));
	EXPECT_NE(read_raw("out.json").find("\"zeta\""), std::string::npos);
	EXPECT_LT(read_raw("out.json").find("\"zeta\""), read_raw("out.json").find("\"alpha\"")); // insertion order

	// Kept source text is written unchanged.
	Ref<JSON> kept;
	kept.instantiate();
	ASSERT_EQ(kept->parse("{ \"b\":1,   \"a\":2 }", true), OK);
	ASSERT_EQ(ResourceSaver::save(kept, "res://kept.json"), OK);
	EXPECT_EQ(read_raw("kept.json"), "{ \"b\":1,   \"a\":2 }");

	// Anything that is not a JSON is refused by its saver.
	Ref<ResourceFormatSaverJSON> saver;
	saver.instantiate();
	Ref<Resource> other;
	other.instantiate();
	ReportCapture capture;
	EXPECT_EQ(saver->save(other, path("other.json")), ERR_INVALID_PARAMETER);
	EXPECT_FALSE(saver->recognize(other));
}

// Import remaps -------------------------------------------------------------

TEST_F(GlueTest, ImportRecordsRemapLoads) {
	mkdir((root + "/imported").c_str(), 0700);
	write_raw("imported/icon.json", "{\"w\": 16}");
	write_raw("icon.png.import",
			"[remap]\n\nimporter=\"texture\"\ntype=\"JSON\"\nuid=\"uid://b3k\"\npath=\"res://imported/icon.json\"\n"
			"metadata={\n\"size\": 16\n}\n\n[deps]\n\nsource_file=\"res://icon.png\"\n");
	Error err = FAILED;
	Ref<JSON> json = ResourceLoader::load("res://icon.png", "", ResourceFormatLoader::CACHE_MODE_IGNORE, &err);
	ASSERT_EQ(err, OK);
	ASSERT_TRUE(json.is_valid());
	EXPECT_EQ(text(JSON::stringify(json->get_data())), "{\"w\":16.0}");
	EXPECT_EQ(ResourceLoader::get_resource_type("res://icon.png"), "JSON");
	EXPECT_EQ(ResourceLoader::get_resource_uid("res://icon.png"), ResourceUID::text_to_id_static("uid://b3k"));
	EXPECT_EQ(ResourceLoader::resolve_import_path("res://icon.png"), "res://imported/icon.json");
	EXPECT_EQ(ResourceLoader::resolve_import_path("res://plain.txt"), "res://plain.txt");

	ResourceFormatImporter importer;
	EXPECT_TRUE(importer.import_file_valid("res://icon.png"));
	EXPECT_EQ(text(JSON::stringify(importer.get_import_metadata("res://icon.png"))), "{\"size\":16}");
	EXPECT_FALSE(importer.exists("res://nothing.png"));
	EXPECT_FALSE(importer.import_file_valid("res://nothing.png"));
	EXPECT_EQ(importer.get_resource_uid("res://nothing.png"), ResourceUIDConstants::INVALID_ID);
	EXPECT_EQ(importer.get_import_metadata("res://nothing.png").get_type(), Variant::NIL);

	// A new identifier written into the record reads back; the rest stays.
	ASSERT_EQ(ResourceSaver::set_uid("res://icon.png", 12345), OK);
	EXPECT_EQ(ResourceLoader::get_resource_uid("res://icon.png"), 12345);
	EXPECT_EQ(ResourceLoader::resolve_import_path("res://icon.png"), "res://imported/icon.json");
	EXPECT_NE(read_raw("icon.png.import").find("source_file"), std::string::npos);
}

TEST_F(GlueTest, ImportRecordChecks) {
	ResourceFormatImporter importer;
	const struct {
		const char *record;
		Error error;
		bool valid;
	} cases[] = {
		{ "[remap]\npath=\"res://x.res\"\n", OK, true }, // no type, but nothing follows the section
		{ "[remap]\npath=\"res://x.res\"\n[deps]\n", ERR_FILE_CORRUPT, true }, // no type before another section
		{ "[remap]\ntype=\"JSON\"\nimporter=\"unknown\"\n[deps]\n", ERR_FILE_CORRUPT, true }, // no path, unknown importer
		{ "[remap]\ntype=\"JSON\"\npath=\"res://x.res\"\nvalid=false\n[deps]\n", OK, false },
		{ "[remap]\npath=\"res://a.res\"\npath=\"res://b.res\"\ntype=\"JSON\"\n", OK, true }, // first path wins
		{ "[remap]\ntype=\"JSON\" = =\n", ERR_PARSE_ERROR, true },
	};
	for (const auto &c : cases) {
		write_raw("r.bin.import", c.record);
		ResourceFormatImporter::ImportTarget target;
		bool valid = true;
		ReportCapture capture;
		EXPECT_EQ(importer._get_path_and_type("res://r.bin", target, false, &valid), c.error) << c.record;
		EXPECT_EQ(valid, c.valid) << c.record;
		if (c.error == OK && std::string(c.record).find("a.res") != std::string::npos) {
			EXPECT_EQ(target.path, "res://a.res");
		}
	}
}

// Packs -----------------------------------------------------------------------

TEST_F(GlueTest, ZipArchivesAreReadThroughFileAccess) {
	PackedData *registry = PackedData::get_singleton();
	ASSERT_NE(registry, nullptr);
	{
		ReportCapture capture; // the two unsafe names are reported and skipped
		ASSERT_TRUE(registry->add_pack(copy_data("one.zip", "one.zip"), false, 0));
	}
	EXPECT_EQ(read_res("res://a.txt"), "alpha from one\n");
	std::string bravo;
	for (int i = 0; i < 200; i++) {
		bravo += "bravo ";
	}
	EXPECT_EQ(read_res("res://dir/b.txt"), bravo);
	EXPECT_EQ(read_res("res://./dir/../a.txt"), "alpha from one\n"); // found by its simplified path
	EXPECT_TRUE(registry->has_directory("res://dir"));
	EXPECT_FALSE(registry->has_path("res://dir")); // a directory record is not a file
	EXPECT_FALSE(registry->has_path("res://../evil.txt"));
	EXPECT_FALSE(registry->has_path("res://c:/drive.txt"));
	EXPECT_EQ(read_res("res://c:/drive.txt"), "<not found>");

	// Without replacing, the first archive's a.txt stays what is read.
	ASSERT_TRUE(registry->add_pack(copy_data("two.zip", "two.zip"), false, 0));
	EXPECT_EQ(read_res("res://a.txt"), "alpha from one\n");
	EXPECT_EQ(read_res("res://only.txt"), "only in two\n");
	// Replacing makes the later archive's entry the one read.
	ASSERT_TRUE(registry->add_pack(copy_data("two.zip", "three.zip"), true, 0));
	EXPECT_EQ(read_res("res://a.txt"), "alpha from two\n");
}

TEST_F(GlueTest, EncryptedPackEntriesAndDirectoryReadBack) {
	write_raw("secret.txt", "the secret payload\n");
	write_raw("plain.txt", "plain payload\n");
	Ref<PCKPacker> packer;
	packer.instantiate();
	ASSERT_EQ(packer->pck_start(path("enc.pck"), 32, PCKPacker::default_key(), true), OK);
	ASSERT_EQ(packer->add_file("res://secret.txt", path("secret.txt"), true), OK);
	ASSERT_EQ(packer->add_file("res://sub/plain.txt", path("plain.txt"), false), OK);
	ASSERT_EQ(packer->flush(), OK);
	EXPECT_EQ(read_raw("enc.pck").find("the secret payload"), std::string::npos);

	::remove((root + "/secret.txt").c_str()); // only the pack can answer now
	ASSERT_TRUE(PackedData::get_singleton()->add_pack(path("enc.pck"), false, 0));
	EXPECT_EQ(read_res("res://secret.txt"), "the secret payload\n");
	EXPECT_EQ(read_res("res://sub/plain.txt"), "plain payload\n");
	EXPECT_EQ(FileAccess::get_size("res://secret.txt"), 19);
}

TEST_F(GlueTest, ProjectStartsFromAMainPack) {
	write_raw("project.src", "config_version=5\n[application]\nconfig/name=\"Packed Game\"\n");
	write_raw("data.src", "[1, 2, 3]");
	Ref<PCKPacker> packer;
	packer.instantiate();
	ASSERT_EQ(packer->pck_start(path("game.pck")), OK);
	ASSERT_EQ(packer->add_file("res://project.ormel", path("project.src")), OK);
	ASSERT_EQ(packer->add_file("res://levels/data.json", path("data.src")), OK);
	ASSERT_EQ(packer->flush(), OK);

	ProjectSettings *settings = memnew(ProjectSettings);
	FileAccess::set_resource_path(String());
	EXPECT_EQ(settings->setup(path("nowhere"), path("game.pck")), OK);
	EXPECT_TRUE(settings->is_project_loaded());
	EXPECT_EQ(text(settings->get_setting("application/config/name")), "Packed Game");
	// Resources of the pack load, and "res://" directories are the pack's.
	Ref<JSON> level = ResourceLoader::load("res://levels/data.json", "", ResourceFormatLoader::CACHE_MODE_IGNORE);
	ASSERT_TRUE(level.is_valid());
	EXPECT_EQ(text(JSON::stringify(level->get_data())), "[1.0,2.0,3.0]");
	Ref<DirAccess> dir = DirAccess::open("res://levels");
	ASSERT_TRUE(dir.is_valid());
	EXPECT_TRUE(dir->file_exists("data.json"));
	// The identifier table asks the project for its data directory.
	EXPECT_EQ(text(ResourceUID::get_cache_file()).rfind("res://" + text(settings->get_project_data_dir_name()) + "/", 0), 0u);
	EXPECT_EQ(text(resource_uid_project_hooks().get_project_name()), "Packed Game");
	memdelete(settings);
}

TEST_F(GlueTest, MissingMainPackFailsToStart) {
	ProjectSettings *settings = memnew(ProjectSettings);
	{
		ReportCapture capture;
		EXPECT_EQ(settings->setup(path(""), path("absent.pck")), ERR_CANT_OPEN);
	}
	EXPECT_FALSE(settings->is_project_loaded());
	memdelete(settings);
}

// Encrypted configuration files ---------------------------------------------------

TEST_F(GlueTest, EncryptedConfigFileRoundTrip) {
	Vector<uint8_t> key;
	for (int i = 0; i < 32; i++) {
		key.push_back(uint8_t(i * 5 + 1));
	}
	Ref<ConfigFile> out;
	out.instantiate();
	out->set_value("player", "name", "Ada");
	Array scores;
	scores.push_back(3);
	scores.push_back(1);
	scores.push_back(4);
	out->set_value("player", "scores", scores);
	ASSERT_EQ(out->save_encrypted(path("save.cfg"), key), OK);
	EXPECT_EQ(read_raw("save.cfg").find("Ada"), std::string::npos);

	Ref<ConfigFile> in;
	in.instantiate();
	ASSERT_EQ(in->load_encrypted(path("save.cfg"), key), OK);
	EXPECT_EQ(text(in->get_value("player", "name")), "Ada");
	EXPECT_EQ(text(JSON::stringify(in->get_value("player", "scores"))), "[3,1,4]");

	Vector<uint8_t> wrong = key;
	wrong.write[0] ^= 0xFF;
	Ref<ConfigFile> refused;
	refused.instantiate();
	ReportCapture capture;
	EXPECT_NE(refused->load_encrypted(path("save.cfg"), wrong), OK);

	ASSERT_EQ(out->save_encrypted_pass(path("pass.cfg"), "hunter2"), OK);
	ASSERT_EQ(in->load_encrypted_pass(path("pass.cfg"), "hunter2"), OK);
	EXPECT_EQ(text(in->get_value("player", "name")), "Ada");
}
