// Every truncation and many single-byte corruptions of a valid MO and PO
// catalogue: the loader either builds a translation or refuses the file as
// corrupt, and never reads past the end of the bytes it was given.

#include "core/io/file_access_memory.h"
#include "core/io/resource_test_classes.h"
#include "core/io/translation_loader_po.h"
#include "core/report_capture.h"
#include "core/string/translation_po.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> sample_mo() {
	// Header, a message, a message with a context and a plural message.
	const std::vector<std::pair<std::string, std::string>> entries = {
		{ "", "Language: fr\nPlural-Forms: nplurals=2; plural=(n > 1);\n" },
		{ "Hello", "Bonjour" },
		{ std::string("menu\x04Open"), "Ouvrir" },
		{ std::string("file\0files", 10), std::string("fichier\0fichiers", 16) },
	};
	std::vector<uint8_t> out;
	auto put32 = [&out](uint32_t p_value) {
		for (int i = 0; i < 4; i++) {
			out.push_back(uint8_t(p_value >> (8 * i)));
		}
	};
	const uint32_t n = uint32_t(entries.size());
	const uint32_t data_at = 28 + 16 * n;
	std::string data;
	std::vector<uint32_t> offsets;
	for (const auto &e : entries) {
		offsets.push_back(data_at + uint32_t(data.size()));
		data += e.first + std::string(1, '\0');
	}
	for (const auto &e : entries) {
		offsets.push_back(data_at + uint32_t(data.size()));
		data += e.second + std::string(1, '\0');
	}
	put32(0x950412de);
	put32(0);
	put32(n);
	put32(28);
	put32(28 + 8 * n);
	put32(0);
	put32(0);
	for (uint32_t i = 0; i < n; i++) {
		put32(uint32_t(entries[i].first.size()));
		put32(offsets[i]);
	}
	for (uint32_t i = 0; i < n; i++) {
		put32(uint32_t(entries[i].second.size()));
		put32(offsets[n + i]);
	}
	out.insert(out.end(), data.begin(), data.end());
	return out;
}

std::vector<uint8_t> sample_po() {
	const std::string text =
			"msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n"
			"msgctxt \"m\"\nmsgid \"a\"\nmsgstr \"b\"\n\nmsgid \"x\"\nmsgid_plural \"xs\"\nmsgstr[0] \"y\"\nmsgstr[1] \"ys\"\n";
	return std::vector<uint8_t>(text.begin(), text.end());
}

/// Loads `p_bytes` from an exact-size heap copy; checks the result's shape.
void load_checked(const std::vector<uint8_t> &p_bytes, const std::string &p_what) {
	std::vector<uint8_t> copy(p_bytes);
	Ref<FileAccessMemory> file;
	file.instantiate();
	ASSERT_EQ(file->open_custom(copy.data(), copy.size()), OK);
	Error err = OK;
	const Ref<Resource> result = TranslationLoaderPO::load_translation(file, &err);
	EXPECT_EQ(err == OK, result.is_valid()) << p_what;
	EXPECT_TRUE(err == OK || err == ERR_FILE_CORRUPT) << p_what << " gave " << int(err);
}

class TranslationLoaderRobustnessTest : public testing::Test {
protected:
	void SetUp() override {
		ensure_resource_test_types();
		ClassDB::register_class<Translation>();
		ClassDB::register_class<TranslationPO>();
	}
};

TEST_F(TranslationLoaderRobustnessTest, IntactSamplesLoad) {
	for (const auto &bytes : { sample_mo(), sample_po() }) {
		std::vector<uint8_t> copy(bytes);
		Ref<FileAccessMemory> file;
		file.instantiate();
		ASSERT_EQ(file->open_custom(copy.data(), copy.size()), OK);
		Error err = FAILED;
		Ref<TranslationPO> t = TranslationLoaderPO::load_translation(file, &err);
		ASSERT_TRUE(t.is_valid());
		EXPECT_EQ(err, OK);
		EXPECT_EQ(t->get_plural_forms(), 2);
	}
}

TEST_F(TranslationLoaderRobustnessTest, TruncationsAndCorruptionsNeverOverRead) {
	ReportCapture capture; // refusals are expected
	for (const auto &sample : { sample_mo(), sample_po() }) {
		for (size_t length = 0; length < sample.size(); length++) {
			load_checked(std::vector<uint8_t>(sample.begin(), sample.begin() + length), "truncated to " + std::to_string(length));
		}
		const uint8_t replacements[] = { 0x00, 0x04, 0x7f, 0xff, '"', '\\', '\n' };
		for (size_t at = 0; at < sample.size(); at++) {
			for (uint8_t value : replacements) {
				std::vector<uint8_t> bytes(sample);
				bytes[at] = value;
				load_checked(bytes, "byte " + std::to_string(at) + " set to " + std::to_string(value));
			}
		}
	}
}

} // namespace
