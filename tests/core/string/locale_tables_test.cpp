#include "core/string/locale_tables.h"

#include "core/string/locale_rules.h"

#include "string_ops_test_helpers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class LocaleTablesTest : public testing::Test {
protected:
	static void SetUpTestSuite() { LocaleTables::init(); }
};

template <typename Row>
int count_rows(const Row *p_rows) {
	int count = 0;
	while (p_rows[count].first != nullptr) {
		count++;
	}
	return count;
}

std::string value_of(const HashMap<String, String> &p_map, const char *p_key) {
	const String *value = p_map.getptr(String(p_key));
	return value != nullptr ? std_str(*value) : std::string("<missing>");
}

std::string first_key(const HashMap<String, String> &p_map) {
	return std_str(p_map.begin()->key);
}

std::string last_key(const HashMap<String, String> &p_map) {
	return std_str(p_map.last()->key);
}

TEST_F(LocaleTablesTest, SourceListsHaveTheirRowCounts) {
	EXPECT_EQ(count_rows(LocaleTables::get_language_rows()), 618);
	EXPECT_EQ(count_rows(LocaleTables::get_script_rows()), 191);
	EXPECT_EQ(count_rows(LocaleTables::get_country_rows()), 261);
	int script_records = 0;
	while (LocaleTables::get_locale_script_rows()[script_records].language != nullptr) {
		script_records++;
	}
	EXPECT_EQ(script_records, 18);
}

TEST_F(LocaleTablesTest, TablesHoldOneEntryPerDistinctKey) {
	EXPECT_EQ(LocaleTables::get_language_names().size(), 615u);
	EXPECT_EQ(LocaleTables::get_script_names().size(), 191u);
	EXPECT_EQ(LocaleTables::get_country_names().size(), 261u);
	EXPECT_EQ(LocaleTables::get_language_renames().size(), 4u);
	EXPECT_EQ(LocaleTables::get_country_renames().size(), 4u);
	EXPECT_EQ(LocaleTables::get_variants().size(), 4u);
	EXPECT_EQ(LocaleTables::get_locale_scripts().size(), 18);
}

TEST_F(LocaleTablesTest, TablesKeepSourceOrderFromFirstToLastRow) {
	const HashMap<String, String> &languages = LocaleTables::get_language_names();
	EXPECT_EQ(first_key(languages), "aa");
	EXPECT_EQ(last_key(languages), "zza");
	EXPECT_EQ(first_key(LocaleTables::get_script_names()), "Adlm");
	EXPECT_EQ(last_key(LocaleTables::get_script_names()), "Zanb");
	EXPECT_EQ(first_key(LocaleTables::get_country_names()), "AC");
	EXPECT_EQ(last_key(LocaleTables::get_country_names()), "ZW");

	// The first and last source rows of each name list.
	const LocaleNameRow *language_rows = LocaleTables::get_language_rows();
	EXPECT_STREQ(language_rows[0].first, "aa");
	EXPECT_STREQ(language_rows[0].second, "Afar");
	EXPECT_STREQ(language_rows[617].first, "zza");
	EXPECT_STREQ(language_rows[617].second, "Zaza");
	const LocaleNameRow *script_rows = LocaleTables::get_script_rows();
	EXPECT_STREQ(script_rows[0].first, "Adlam");
	EXPECT_STREQ(script_rows[0].second, "Adlm");
	EXPECT_STREQ(script_rows[190].first, "Zanabazar Square");
	EXPECT_STREQ(script_rows[190].second, "Zanb");
	const LocaleNameRow *country_rows = LocaleTables::get_country_rows();
	EXPECT_STREQ(country_rows[0].first, "AC");
	EXPECT_STREQ(country_rows[0].second, "Ascension Island");
	EXPECT_STREQ(country_rows[260].first, "ZW");
	EXPECT_STREQ(country_rows[260].second, "Zimbabwe");
}

TEST_F(LocaleTablesTest, RepeatedLanguageRowsKeepTheirFirstPosition) {
	// csb, lag and nan are listed twice: one entry each, placed where the
	// code first appeared.
	Vector<String> keys;
	for (const KeyValue<String, String> &entry : LocaleTables::get_language_names()) {
		keys.push_back(entry.key);
	}
	const struct {
		const char *code;
		const char *name;
		const char *previous;
		const char *next;
	} repeated[] = {
		{ "csb", "Kashubian", "ckb", "cmn" },
		{ "lag", "Langi", "ky", "la" },
		{ "nan", "Min Nan Chinese", "nah", "nap" },
	};
	for (const auto &row : repeated) {
		SCOPED_TRACE(row.code);
		const int64_t at = keys.find(String(row.code));
		ASSERT_GT(at, 0);
		EXPECT_EQ(std_str(keys[at - 1]), row.previous);
		EXPECT_EQ(std_str(keys[at + 1]), row.next);
		EXPECT_EQ(value_of(LocaleTables::get_language_names(), row.code), row.name);
	}
	// The list is in code order apart from a handful of rows; "la" follows the
	// first "lag", and the second "lag" does not move it.
	EXPECT_EQ(keys.find(String("la")), keys.find(String("lag")) + 1);
}

TEST_F(LocaleTablesTest, ScottishGaelicAndGrenadaRowsArePresent) {
	// Both two-letter codes sit in their alphabetical place in the lists.
	EXPECT_EQ(value_of(LocaleTables::get_language_names(), "gd"), "Scottish Gaelic");
	EXPECT_EQ(value_of(LocaleTables::get_country_names(), "GD"), "Grenada");
	const LocaleNameRow *language_rows = LocaleTables::get_language_rows();
	int gd_row = -1;
	for (int i = 0; language_rows[i].first != nullptr; i++) {
		if (std::strcmp(language_rows[i].first, "gd") == 0) {
			gd_row = i;
		}
	}
	ASSERT_GT(gd_row, 0);
	EXPECT_STREQ(language_rows[gd_row - 1].first, "gbz");
	EXPECT_STREQ(language_rows[gd_row + 1].first, "gez");
	const LocaleNameRow *country_rows = LocaleTables::get_country_rows();
	int grenada_row = -1;
	for (int i = 0; country_rows[i].first != nullptr; i++) {
		if (std::strcmp(country_rows[i].first, "GD") == 0) {
			grenada_row = i;
		}
	}
	ASSERT_GT(grenada_row, 0);
	EXPECT_STREQ(country_rows[grenada_row - 1].first, "GB");
	EXPECT_STREQ(country_rows[grenada_row + 1].first, "GE");
}

TEST_F(LocaleTablesTest, NamedRowsAndUtf8Names) {
	const struct {
		const HashMap<String, String> &table;
		const char *key;
		const char *value;
	} rows[] = {
		{ LocaleTables::get_language_names(), "en", "English" },
		{ LocaleTables::get_language_names(), "fil", "Filipino" },
		{ LocaleTables::get_language_names(), "km", "Central Khmer" },
		{ LocaleTables::get_language_names(), "ky", "Kirghiz" },
		{ LocaleTables::get_language_names(), "my", "Burmese" },
		{ LocaleTables::get_language_names(), "nb", "Norwegian Bokmål" },
		{ LocaleTables::get_language_names(), "mi", "Māori" },
		{ LocaleTables::get_language_names(), "or", "Odia" },
		{ LocaleTables::get_language_names(), "pr", "Pirate" },
		{ LocaleTables::get_language_names(), "sh", "Serbo-Croatian" },
		{ LocaleTables::get_language_names(), "tl", "Tagalog" },
		{ LocaleTables::get_language_names(), "tlh", "Klingon" },
		{ LocaleTables::get_language_names(), "zh", "Chinese" },
		{ LocaleTables::get_language_names(), "zu", "Zulu" },
		{ LocaleTables::get_script_names(), "Cans", "Unified Canadian Aboriginal" },
		{ LocaleTables::get_script_names(), "Hans", "Simplified Han" },
		{ LocaleTables::get_script_names(), "Hant", "Traditional Han" },
		{ LocaleTables::get_script_names(), "Latn", "Latin" },
		{ LocaleTables::get_script_names(), "Cyrl", "Cyrillic" },
		{ LocaleTables::get_script_names(), "Deva", "Devanagari" },
		{ LocaleTables::get_script_names(), "Mymr", "Myanmar / Burmese" },
		{ LocaleTables::get_script_names(), "Piqd", "Klingon" },
		{ LocaleTables::get_script_names(), "Plrd", "Miao" },
		{ LocaleTables::get_script_names(), "Nshu", "Nüshu" },
		{ LocaleTables::get_country_names(), "AX", "Åland Islands" },
		{ LocaleTables::get_country_names(), "CI", "Côte d'Ivoire" },
		{ LocaleTables::get_country_names(), "CD", "Congo - Kinshasa" },
		{ LocaleTables::get_country_names(), "CG", "Congo - Brazzaville" },
		{ LocaleTables::get_country_names(), "CQ", "Island of Sark" },
		{ LocaleTables::get_country_names(), "EZ", "Eurozone" },
		{ LocaleTables::get_country_names(), "FX", "France, Metropolitan" },
		{ LocaleTables::get_country_names(), "GB", "United Kingdom" },
		{ LocaleTables::get_country_names(), "UM", "U.S. Outlying Islands" },
		{ LocaleTables::get_country_names(), "US", "United States of America" },
		{ LocaleTables::get_country_names(), "VN", "Viet Nam" },
		{ LocaleTables::get_country_names(), "XK", "Kosovo" },
		{ LocaleTables::get_language_renames(), "in", "id" },
		{ LocaleTables::get_language_renames(), "iw", "he" },
		{ LocaleTables::get_language_renames(), "no", "nb" },
		{ LocaleTables::get_language_renames(), "C", "en" },
		{ LocaleTables::get_country_renames(), "BU", "MM" },
		{ LocaleTables::get_country_renames(), "KV", "XK" },
		{ LocaleTables::get_country_renames(), "TP", "TL" },
		{ LocaleTables::get_country_renames(), "UK", "GB" },
		{ LocaleTables::get_variants(), "valencia", "ca" },
		{ LocaleTables::get_variants(), "iqtelif", "tt" },
		{ LocaleTables::get_variants(), "saaho", "aa" },
		{ LocaleTables::get_variants(), "tradnl", "es" },
	};
	for (const auto &row : rows) {
		EXPECT_EQ(value_of(row.table, row.key), row.value) << "key " << row.key;
	}
	// Codes are keys as written: no case folding.
	EXPECT_FALSE(LocaleTables::get_script_names().has(String("latn")));
	EXPECT_FALSE(LocaleTables::get_country_names().has(String("gb")));
}

TEST_F(LocaleTablesTest, LocaleScriptRecords) {
	const Vector<LocaleScriptRecord> &records = LocaleTables::get_locale_scripts();
	ASSERT_EQ(records.size(), 18);
	EXPECT_EQ(std_str(records[0].language), "az");
	EXPECT_EQ(std_str(records[0].script), "Latn");
	EXPECT_EQ(std_str(records[17].language), "zh");
	EXPECT_EQ(std_str(records[17].script), "Hant");
	EXPECT_EQ(std_str(records[17].default_country), "TW");

	bool saw_sr_cyrl = false;
	for (const LocaleScriptRecord &record : records) {
		if (record.language == "sr" && record.script == "Cyrl") {
			saw_sr_cyrl = true;
			EXPECT_TRUE(record.default_country.is_empty());
			EXPECT_EQ(record.supported_countries.size(), 3u);
			for (const char *country : { "BA", "RS", "XK" }) {
				EXPECT_TRUE(record.supported_countries.has(String(country))) << country;
			}
		}
		if (record.language == "ff") {
			EXPECT_EQ(record.supported_countries.size(), 12u);
			EXPECT_TRUE(record.supported_countries.has(String("SN")));
		}
	}
	EXPECT_TRUE(saw_sr_cyrl);
}

TEST_F(LocaleTablesTest, InitTwiceKeepsTheSameTables) {
	const HashMap<String, String> *languages = &LocaleTables::get_language_names();
	const String *english = languages->getptr(String("en"));
	LocaleTables::init();
	EXPECT_TRUE(LocaleTables::is_initialized());
	EXPECT_EQ(LocaleTables::get_language_names().size(), 615u);
	// The entries did not move: a reader holding one is not left dangling.
	EXPECT_EQ(LocaleTables::get_language_names().getptr(String("en")), english);
}

TEST_F(LocaleTablesTest, FinishEmptiesAndInitRefills) {
	LocaleTables::finish();
	EXPECT_FALSE(LocaleTables::is_initialized());
	EXPECT_EQ(LocaleTables::get_language_names().size(), 0u);
	EXPECT_EQ(LocaleTables::get_locale_scripts().size(), 0);
	// Without tables every code is its own name and nothing is renamed.
	EXPECT_EQ(std_str(LocaleRules::get_language_name(String("en"))), "en");
	EXPECT_EQ(std_str(LocaleRules::standardize_locale(String("iw_IL"), true)), "iw_IL");
	LocaleTables::init();
	EXPECT_EQ(LocaleTables::get_language_names().size(), 615u);
	EXPECT_EQ(LocaleTables::get_country_names().size(), 261u);
	EXPECT_EQ(LocaleTables::get_locale_scripts().size(), 18);
}

} // namespace
