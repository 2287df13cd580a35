// The compact catalogue: FNV-1 hashes, raw and Smaz texts, tables built from
// a plain catalogue by a test-side builder, and damaged tables.

#include "core/string/optimized_translation.h"
#include "core/string/smaz.h"
#include "core/string/translation_test_helpers.h"
#include "core/variant/variant.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool set_property(Object *p_object, const char *p_name, const Variant &p_value) {
	bool valid = false;
	p_object->set(StringName(p_name), p_value, &valid);
	return valid;
}

uint32_t hash_text(uint32_t p_seed, const String &p_text) {
	const CharString bytes = p_text.utf8();
	return OptimizedTranslation::hash(p_seed, reinterpret_cast<const uint8_t *>(bytes.get_data()), bytes.length());
}

// Builds the three tables from a plain catalogue, the way an export tool
// would: one slot per message, bucket seeds searched until the keys of each
// bucket are unique, texts stored raw (or as given in `p_compressed`).
struct BuiltTables {
	PackedInt32Array hash_table;
	PackedInt32Array bucket_table;
	PackedByteArray strings;
};

BuiltTables build_tables(const Ref<Translation> &p_from) {
	List<StringName> sources;
	p_from->get_message_list(&sources);
	const int slots = sources.size() > 0 ? int(sources.size()) : 1;
	std::vector<std::vector<String>> by_slot(slots);
	for (const StringName &source : sources) {
		by_slot[hash_text(0, source) % uint32_t(slots)].push_back(source);
	}
	BuiltTables tables;
	for (int slot = 0; slot < slots; slot++) {
		if (by_slot[slot].empty()) {
			tables.hash_table.push_back(-1);
			continue;
		}
		uint32_t seed = 1;
		for (;; seed++) {
			std::vector<uint32_t> keys;
			bool unique = true;
			for (const String &source : by_slot[slot]) {
				const uint32_t key = hash_text(seed, source);
				for (uint32_t other : keys) {
					unique = unique && other != key;
				}
				keys.push_back(key);
			}
			if (unique) {
				break;
			}
		}
		tables.hash_table.push_back(int32_t(tables.bucket_table.size()));
		tables.bucket_table.push_back(int32_t(by_slot[slot].size()));
		tables.bucket_table.push_back(int32_t(seed));
		for (const String &source : by_slot[slot]) {
			const CharString text = String(p_from->get_message(source)).utf8();
			tables.bucket_table.push_back(int32_t(hash_text(seed, source)));
			tables.bucket_table.push_back(int32_t(tables.strings.size()));
			tables.bucket_table.push_back(text.length());
			tables.bucket_table.push_back(text.length());
			for (int i = 0; i < text.length(); i++) {
				tables.strings.push_back(uint8_t(text.get_data()[i]));
			}
		}
	}
	return tables;
}

Ref<OptimizedTranslation> load(const BuiltTables &p_tables) {
	Ref<OptimizedTranslation> compact;
	compact.instantiate();
	EXPECT_TRUE(set_property(compact.ptr(), "hash_table", p_tables.hash_table));
	EXPECT_TRUE(set_property(compact.ptr(), "bucket_table", p_tables.bucket_table));
	EXPECT_TRUE(set_property(compact.ptr(), "strings", p_tables.strings));
	return compact;
}

// One-slot table holding `p_source` → the element fields given.
BuiltTables single_element(const String &p_source, const std::vector<uint8_t> &p_strings, int32_t p_offset, int32_t p_stored, int32_t p_length) {
	BuiltTables tables;
	tables.hash_table.push_back(0);
	tables.bucket_table.push_back(1);
	tables.bucket_table.push_back(0);
	tables.bucket_table.push_back(int32_t(hash_text(0, p_source)));
	tables.bucket_table.push_back(p_offset);
	tables.bucket_table.push_back(p_stored);
	tables.bucket_table.push_back(p_length);
	for (uint8_t b : p_strings) {
		tables.strings.push_back(b);
	}
	return tables;
}

TEST(OptimizedTranslation, HashIsFnv1WithThePrimeAsDefaultSeed) {
	EXPECT_EQ(hash_text(0, "a"), 0x26027A08u);
	EXPECT_EQ(hash_text(0, ""), 0x1000193u);
	EXPECT_EQ(hash_text(0x1000193, "a"), hash_text(0, "a"));
}

TEST(OptimizedTranslation, BuiltFromACatalogueAndLookedUp) {
	ensure_translation_classes();
	Ref<Translation> plain;
	plain.instantiate();
	const char *pairs[][2] = {
		{ "Hello", "Bonjour" }, { "Goodbye", "Au revoir" }, { "Yes", "Oui" }, { "No", "Non" },
		{ "File", "Fichier" }, { "Edit", "Édition" }, { "Cancel", "Annuler" }, { "Open", "Ouvrir" },
	};
	for (const auto &pair : pairs) {
		plain->add_message(StringName(String::utf8(pair[0])), StringName(String::utf8(pair[1])));
	}
	Ref<OptimizedTranslation> compact = load(build_tables(plain));
	for (const auto &pair : pairs) {
		EXPECT_EQ(String(compact->get_message(StringName(pair[0]), "any context")), String::utf8(pair[1])) << pair[0];
		EXPECT_EQ(String(compact->get_plural_message(StringName(pair[0]), "plural", 5)), String::utf8(pair[1]));
	}
	EXPECT_EQ(compact->get_translated_message_list().size(), 8);
	// No source texts are kept: the message map of the base stays empty.
	EXPECT_EQ(compact->get_message_count(), 0);
	EXPECT_TRUE(compact->get_message_list().is_empty());

	// `generate` builds nothing and leaves the tables as they are.
	const int64_t words = compact->get_bucket_table().size();
	compact->generate(plain);
	EXPECT_TRUE(set_property(compact.ptr(), "load_from", Variant(plain.ptr())));
	EXPECT_EQ(compact->get_bucket_table().size(), words);

	bool valid = false;
	const Variant table = compact->get("hash_table", &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(table.get_type(), Variant::PACKED_INT32_ARRAY);
	compact->get("load_from", &valid);
	EXPECT_FALSE(valid);
}

TEST(OptimizedTranslation, RawAndSmazTexts) {
	ensure_translation_classes();
	const std::vector<uint8_t> raw = { 'B', 'o', 'n', 'j', 'o', 'u', 'r' };
	EXPECT_EQ(String(load(single_element("Hello", raw, 0, 7, 7))->get_message("Hello")), "Bonjour");

	const std::vector<uint8_t> smaz = { 254, 0x42, 255, 1, 0x6F, 0x6E };
	EXPECT_EQ(String(load(single_element("Hello", smaz, 0, 6, 3))->get_message("Hello")), "Bon");

	// Codebook entries: 1 is "the", 0 is " ".
	const std::vector<uint8_t> codes = { 1, 0, 254, 'x' };
	EXPECT_EQ(String(load(single_element("Hello", codes, 0, 4, 5))->get_message("Hello")), "the x");
	// Output room ends the expansion: only what fits stands.
	const std::vector<uint8_t> longer = { 1, 0, 0, 254, 'x' };
	EXPECT_EQ(String(load(single_element("Hello", longer, 0, 5, 4))->get_message("Hello")), "the ");
}

TEST(OptimizedTranslation, EmptyAndDamagedTablesAnswerNotFound) {
	ensure_translation_classes();
	Ref<OptimizedTranslation> empty;
	empty.instantiate();
	EXPECT_EQ(empty->get_message("Hello"), StringName());

	BuiltTables empty_slot;
	empty_slot.hash_table.push_back(-1);
	EXPECT_EQ(load(empty_slot)->get_message("Hello"), StringName());

	const std::vector<uint8_t> raw = { 'B', 'o', 'n' };
	struct Damage {
		const char *what;
		BuiltTables tables;
	};
	std::vector<Damage> damaged;
	{
		BuiltTables t = single_element("Hello", raw, 0, 3, 3);
		t.hash_table.write[0] = 1000; // Bucket beyond the bucket table.
		damaged.push_back({ "bucket position", t });
	}
	{
		BuiltTables t = single_element("Hello", raw, 0, 3, 3);
		t.hash_table.write[0] = -7;
		damaged.push_back({ "negative bucket position", t });
	}
	{
		BuiltTables t = single_element("Hello", raw, 0, 3, 3);
		t.bucket_table.write[0] = 0x7FFFFFFF; // Count beyond the table; the key is not the first.
		t.bucket_table.write[2] = 0;
		damaged.push_back({ "element count", t });
	}
	{
		BuiltTables t = single_element("Hello", raw, 0, 3, 3);
		t.bucket_table.resize(5); // Element cut short.
		damaged.push_back({ "truncated element", t });
	}
	damaged.push_back({ "text offset", single_element("Hello", raw, 2, 3, 3) });
	damaged.push_back({ "huge offset", single_element("Hello", raw, -1, 3, 3) });
	damaged.push_back({ "stored length", single_element("Hello", raw, 0, 300, 300) });
	damaged.push_back({ "compressed length", single_element("Hello", raw, 0, 40, 3) });
	for (const Damage &d : damaged) {
		Ref<OptimizedTranslation> compact = load(d.tables);
		EXPECT_EQ(compact->get_message("Hello"), StringName()) << d.what;
		compact->get_translated_message_list();
	}

	// Compressed input ending inside a piece: the pieces before it stand.
	const std::vector<uint8_t> cut = { 1, 255, 9, 'a' };
	EXPECT_EQ(String(load(single_element("Hello", cut, 0, 4, 20))->get_message("Hello")), "the");
	const std::vector<uint8_t> cut_single = { 1, 254 };
	EXPECT_EQ(String(load(single_element("Hello", cut_single, 0, 2, 20))->get_message("Hello")), "the");
}

TEST(Smaz, CodebookHas254EntriesInOrder) {
	int length = 0;
	EXPECT_STREQ(Smaz::get_entry(0, &length), " ");
	EXPECT_STREQ(Smaz::get_entry(1, &length), "the");
	EXPECT_EQ(length, 3);
	EXPECT_NE(Smaz::get_entry(253, &length), nullptr);
	EXPECT_EQ(Smaz::get_entry(254, &length), nullptr);
}

} // namespace
