// Gettext catalogues through `TranslationLoaderPO`: PO text and MO binary
// files with contexts and plurals, the header's locale and plural rule, and
// the refusals of malformed files (never a read past the end of an MO file).

#include "core/io/translation_loader_po.h"
#include "core/report_capture.h"
#include "core/string/translation_po.h"
#include "drivers/unix/file_test_env.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using TranslationLoaderPOTest = FileTest;

const char *const HEADER = "Language: de-DE\nPlural-Forms: nplurals=2; plural=(n != 1);\n";

/// An MO file of the given (id, translation) pairs, little-endian, ids in the
/// given order. Ids hold "context\x04id" and "id\0plural"; plural
/// translations hold the forms separated by zero bytes.
std::string make_mo(const std::vector<std::pair<std::string, std::string>> &p_entries) {
	std::string out;
	auto put32 = [&out](uint32_t p_value) {
		for (int i = 0; i < 4; i++) {
			out.push_back(char((p_value >> (8 * i)) & 0xff));
		}
	};
	const uint32_t n = uint32_t(p_entries.size());
	const uint32_t ids_at = 28;
	const uint32_t texts_at = ids_at + 8 * n;
	uint32_t data_at = texts_at + 8 * n;
	put32(0x950412de);
	put32(0); // version 0.0
	put32(n);
	put32(ids_at);
	put32(texts_at);
	put32(0); // no hash table
	put32(0);
	std::string data;
	std::vector<uint32_t> offsets;
	for (const auto &entry : p_entries) {
		offsets.push_back(data_at + uint32_t(data.size()));
		data += entry.first + std::string(1, '\0');
	}
	for (const auto &entry : p_entries) {
		offsets.push_back(data_at + uint32_t(data.size()));
		data += entry.second + std::string(1, '\0');
	}
	for (uint32_t i = 0; i < n; i++) {
		put32(uint32_t(p_entries[i].first.size()));
		put32(offsets[i]);
	}
	for (uint32_t i = 0; i < n; i++) {
		put32(uint32_t(p_entries[i].second.size()));
		put32(offsets[n + i]);
	}
	return out + data;
}

Ref<TranslationPO> load(const String &p_path, Error &r_error) {
	Ref<TranslationLoaderPO> loader;
	loader.instantiate();
	return loader->load(p_path, String(), &r_error);
}

TEST_F(TranslationLoaderPOTest, PoWithContextsPluralsAndFuzzy) {
	write_raw("de.po",
			"# a comment\n"
			"msgid \"\"\n"
			"msgstr \"\"\n"
			"\"Language: de-DE\\n\"\n"
			"\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n"
			"\n"
			"msgid \"Hello\"\n"
			"msgstr \"Hallo \\\"Welt\\\"\"\n"
			"\n"
			"msgctxt \"menu\"\n"
			"msgid \"Open\"\n"
			"msgstr \"Öffnen\"\n"
			"\n"
			"#, fuzzy\n"
			"msgid \"Maybe\"\n"
			"msgstr \"Vielleicht\"\n"
			"\n"
			"msgid \"%d apple\"\n"
			"msgid_plural \"%d apples\"\n"
			"msgstr[0] \"%d Apfel\"\n"
			"msgstr[1] \"%d Äpfel\"\n");
	Error err = FAILED;
	Ref<TranslationPO> t = load(path("de.po"), err);
	ASSERT_TRUE(t.is_valid());
	EXPECT_EQ(err, OK);
	EXPECT_EQ(t->get_locale(), String("de_DE"));
	EXPECT_EQ(t->get_plural_forms(), 2);
	EXPECT_EQ(String(t->get_message("Hello")), String("Hallo \"Welt\""));
	EXPECT_EQ(String(t->get_message("Open", "menu")), String::utf8("Öffnen"));
	EXPECT_EQ(String(t->get_message("Open")), String());
	EXPECT_EQ(String(t->get_message("Maybe")), String()); // fuzzy entries are skipped
	EXPECT_EQ(String(t->get_plural_message("%d apple", "%d apples", 1)), String("%d Apfel"));
	EXPECT_EQ(String(t->get_plural_message("%d apple", "%d apples", 5)), String::utf8("%d Äpfel"));
}

TEST_F(TranslationLoaderPOTest, MoWithContextsAndPlurals) {
	write_raw("fr.mo", make_mo({
							   { "", std::string("Language: fr\nPlural-Forms: nplurals=2; plural=(n > 1);\n") },
							   { "Hello", "Bonjour" },
							   { std::string("menu\x04Open"), "Ouvrir" },
							   { std::string("file\0files", 10), std::string("fichier\0fichiers", 16) },
					   }));
	Error err = FAILED;
	Ref<TranslationPO> t = load(path("fr.mo"), err);
	ASSERT_TRUE(t.is_valid());
	EXPECT_EQ(err, OK);
	EXPECT_EQ(t->get_locale(), String("fr"));
	EXPECT_EQ(String(t->get_message("Hello")), String("Bonjour"));
	EXPECT_EQ(String(t->get_message("Open", "menu")), String("Ouvrir"));
	EXPECT_EQ(String(t->get_plural_message("file", "files", 1)), String("fichier"));
	EXPECT_EQ(String(t->get_plural_message("file", "files", 2)), String("fichiers"));
}

TEST_F(TranslationLoaderPOTest, MsgfmtCatalogueMatchesItsSource) {
	// ru.mo is msgfmt's compilation of ru.po: both must read the same.
	for (const char *name : { "ru.po", "ru.mo" }) {
		Error err = FAILED;
		Ref<TranslationPO> t = load(String(ORMEL_TEST_DATA_DIR) + "/translation/" + name, err);
		ASSERT_TRUE(t.is_valid()) << name;
		EXPECT_EQ(err, OK);
		EXPECT_EQ(t->get_locale(), String("ru")) << name;
		EXPECT_EQ(t->get_plural_forms(), 3) << name;
		EXPECT_EQ(String(t->get_message("Hello")), String::utf8("Привет")) << name;
		EXPECT_EQ(String(t->get_message("File", "menu")), String::utf8("Файл")) << name;
		const struct {
			int n;
			const char *text;
		} plurals[] = { { 1, "%d файл" }, { 3, "%d файла" }, { 5, "%d файлов" }, { 11, "%d файлов" }, { 21, "%d файл" }, { 22, "%d файла" } };
		for (const auto &p : plurals) {
			EXPECT_EQ(String(t->get_plural_message("%d file", "%d files", p.n)), String::utf8(p.text)) << name << " n=" << p.n;
		}
	}
}

TEST_F(TranslationLoaderPOTest, MalformedFilesAreCorrupt) {
	const std::string good = make_mo({ { "", HEADER }, { "a", "b" } });
	std::string past_end = good;
	past_end[28 + 8 + 4] = char(0xf0); // offset of the second id far beyond the file
	std::string huge_length = good;
	for (int i = 0; i < 4; i++) {
		huge_length[28 + 8 + i] = char(0xff); // length 0xFFFFFFFF
	}
	std::string huge_count = good;
	huge_count[8] = char(0xff);
	huge_count[11] = char(0x7f);
	struct Case {
		const char *name;
		std::string bytes;
		const char *message;
	};
	const std::vector<Case> cases = {
		{ "empty.po", "", "No config found in file: '" },
		{ "ctx.po", "msgctxt \"x\"\nmsgid \"a\"\nmsgstr \"b\"\n", "Unexpected 'msgctxt', was expecting 'msgid_plural' or 'msgstr' before 'msgctxt' while parsing: " },
		{ "eof.po", "msgid \"\"\nmsgstr \"Language: de\\n\"\nmsgid \"a\"\n\n", "Unexpected EOF while reading PO file at: " },
		{ "noplural.po", "msgid \"\"\nmsgstr \"Language: de\\n\"\nmsgid \"a\"\nmsgid_plural \"b\"\n", "PO file uses 'msgid_plural' but 'Plural-Forms' is invalid or missing in header: " },
		{ "quote.po", "msgid \"\"\nmsgstr \"x\\\"\n", "Expected '\"' at end of message while parsing: " },
		{ "junk.po", "hello\n", "Invalid line 'hello' while parsing: " },
		{ "zero.mo", make_mo({}), "No config found in file: '" },
		{ "past_end.mo", past_end, "Corrupt MO file " },
		{ "huge_length.mo", huge_length, "Corrupt MO file " },
		{ "huge_count.mo", huge_count, "Corrupt MO file " },
		{ "version.mo", std::string("\xde\x12\x04\x95\x02\x00\x00\x00", 8), "Unsupported MO file " },
	};
	for (const Case &c : cases) {
		write_raw(c.name, c.bytes);
		ReportCapture capture;
		Error err = OK;
		EXPECT_TRUE(load(path(c.name), err).is_null()) << c.name;
		EXPECT_EQ(err, ERR_FILE_CORRUPT) << c.name;
		ASSERT_FALSE(capture.errors.empty()) << c.name;
		EXPECT_NE(capture.errors.back().find(c.message), std::string::npos) << c.name << ": " << capture.errors.back();
	}
	ReportCapture capture;
	Error err = OK;
	EXPECT_TRUE(load(path("missing.po"), err).is_null());
	EXPECT_EQ(err, ERR_CANT_OPEN);
}

TEST_F(TranslationLoaderPOTest, FormatAnswers) {
	Ref<TranslationLoaderPO> loader;
	loader.instantiate();
	EXPECT_EQ(loader->get_resource_type("a/b.PO"), String("Translation"));
	EXPECT_EQ(loader->get_resource_type("a/b.Mo"), String("Translation"));
	EXPECT_EQ(loader->get_resource_type("a/po"), String());
	EXPECT_EQ(loader->get_resource_type("a/b.po.bak"), String());
	EXPECT_TRUE(loader->handles_type("TranslationPO"));
	EXPECT_FALSE(loader->handles_type("Resource"));
}

} // namespace
