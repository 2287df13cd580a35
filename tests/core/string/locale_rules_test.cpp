#include "core/string/locale_rules.h"

#include "core/os/thread.h"
#include "core/string/locale_tables.h"
#include "string_ops_test_helpers.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

class LocaleRulesTest : public testing::Test {
protected:
	static void SetUpTestSuite() { LocaleTables::init(); }
};

struct StandardizeCase {
	const char *locale;
	bool add_defaults;
	const char *expected;
};

TEST_F(LocaleRulesTest, StandardizeLocale) {
	const StandardizeCase cases[] = {
		// "-" for "_", and capitalisation decides what an element is.
		{ "en-US", false, "en_US" },
		{ "en-us", false, "en" },
		{ "en_US.UTF-8", false, "en" },
		{ "en", false, "en" },
		{ "de_AT", false, "de_AT" },
		{ "sr_latn_RS", false, "sr_RS" },
		{ "sr-Latn-RS", false, "sr_Latn_RS" },
		{ "EN_us", false, "EN" },
		// Defaults: the script from the language's record for the country,
		// then the country from the record of the language and script.
		{ "zh_TW", true, "zh_Hant_TW" },
		{ "zh_HK", true, "zh_Hant_HK" },
		{ "zh_SG", true, "zh_Hans_SG" },
		{ "zh", true, "zh_Hans_CN" },
		{ "zh_Hant", true, "zh_Hant_TW" },
		{ "zh_Hant", false, "zh_Hant" },
		{ "sr", true, "sr_Cyrl" },
		{ "sr_ME", true, "sr_Latn_ME" },
		{ "pa", true, "pa_Arab_PK" },
		{ "pa_IN", true, "pa_Guru_IN" },
		{ "en", true, "en" },
		{ "en_US", true, "en_US" },
		{ "zh_FR", true, "zh_FR" },
		// "@" modifiers.
		{ "sr@latin", false, "sr_Latn" },
		{ "sr_RS@latin", false, "sr_Latn_RS" },
		{ "sr@Cyrillic", false, "sr_Cyrl" },
		{ "hi@devanagari", false, "hi_Deva" },
		{ "ca_ES@valencia", false, "ca_ES_valencia" },
		{ "es_ES@valencia", false, "es_ES" },
		{ "ca@valencia;latin", false, "ca_Latn_valencia" },
		{ "ca@latin;valencia", false, "ca_Latn" },
		{ "sr@latin@cyrillic", false, "sr_Latn" },
		// Obsolete codes replaced.
		{ "iw_IL", false, "he_IL" },
		{ "in", false, "id" },
		{ "no_NO", false, "nb_NO" },
		{ "C", false, "en" },
		{ "pt_BU", false, "pt_MM" },
		{ "en_UK", false, "en_GB" },
		{ "sq_KV", false, "sq_XK" },
		// Variants: only those of the locale's language, stored in lower case.
		{ "ca_ES_VALENCIA", false, "ca_ES_valencia" },
		{ "ca_ES_valencia", false, "ca_ES_valencia" },
		{ "es_ES_valencia", false, "es_ES" },
		{ "ca_Latn_ES_valencia", false, "ca_Latn_ES_valencia" },
		{ "es_Latn_ES_TRADNL", false, "es_Latn_ES_tradnl" },
		{ "ca_valencia", false, "ca" },
		{ "ca_ES_valencia", true, "ca_ES_valencia" },
		// Unknown scripts are dropped; unknown languages and countries kept.
		{ "en_Xxxx_US", false, "en_US" },
		{ "xx_YY", false, "xx_YY" },
		// Degenerate input.
		{ "", false, "" },
		{ "_", false, "" },
		{ "@", false, "" },
		{ "en__US", false, "en_US" },
	};
	for (const StandardizeCase &c : cases) {
		EXPECT_EQ(std_str(LocaleRules::standardize_locale(String(c.locale), c.add_defaults)), c.expected)
				<< "locale '" << c.locale << "' defaults " << c.add_defaults;
	}
}

TEST_F(LocaleRulesTest, ParseLocaleParts) {
	const LocaleParts parts = LocaleRules::parse_locale(String("ca-Latn-ES-Valencia"), false);
	EXPECT_EQ(std_str(parts.language), "ca");
	EXPECT_EQ(std_str(parts.script), "Latn");
	EXPECT_EQ(std_str(parts.country), "ES");
	EXPECT_EQ(std_str(parts.variant), "valencia");
	EXPECT_EQ(std_str(LocaleRules::get_language_code(String("iw-IL"))), "he");
	EXPECT_EQ(std_str(LocaleRules::get_language_code(String("pt_BR"))), "pt");
}

struct CompareCase {
	const char *a;
	const char *b;
	int score;
};

const CompareCase compare_cases[] = {
	{ "fr", "fr", 10 },
	{ "fr_CA", "fr", 5 },
	{ "fr", "fr_CA", 5 },
	{ "zh_TW", "zh", 3 },
	{ "en", "de", 0 },
	{ "pt_BR", "pt_PT", 4 },
	{ "en_US", "en_US", 10 },
	{ "en-US", "en_US", 10 },
	{ "zh", "zh_Hans_CN", 10 },
	{ "zh_TW", "zh_Hant", 10 },
	{ "zh_HK", "zh_TW", 5 },
	{ "sr_RS", "sr_ME", 3 },
	{ "ca_ES_valencia", "ca_ES", 6 },
	{ "ca_ES_valencia", "ca_FR_valencia", 5 },
	{ "iw", "he", 10 },
	{ "en_US", "EN_US", 0 },
	{ "", "", 10 },
	{ "", "en", 0 },
};

TEST_F(LocaleRulesTest, ScoreLocales) {
	for (const CompareCase &c : compare_cases) {
		EXPECT_EQ(LocaleRules::score_locales(String(c.a), String(c.b)), c.score) << c.a << " vs " << c.b;
	}
}

TEST_F(LocaleRulesTest, CacheGivesTheSameScoresAndStoresEachOrderedPairOnce) {
	LocaleComparisonCache cache;
	for (int pass = 0; pass < 2; pass++) {
		for (const CompareCase &c : compare_cases) {
			EXPECT_EQ(cache.compare_locales(String(c.a), String(c.b)), c.score) << c.a << " vs " << c.b << " pass " << pass;
		}
	}
	// Identical texts are answered without the cache; every other pair,
	// including the 0 and 10 results, is stored once.
	int distinct_text_pairs = 0;
	for (const CompareCase &c : compare_cases) {
		distinct_text_pairs += String(c.a) != String(c.b);
	}
	EXPECT_EQ(cache.get_cached_count(), distinct_text_pairs);
	cache.clear();
	EXPECT_EQ(cache.get_cached_count(), 0);
}

TEST_F(LocaleRulesTest, CacheKeyKeepsTheOrderOfTheLocales) {
	LocaleComparisonCache cache;
	cache.compare_locales(String("fr_CA"), String("fr"));
	cache.compare_locales(String("fr"), String("fr_CA"));
	EXPECT_EQ(cache.get_cached_count(), 2);
}

struct CacheWorker {
	LocaleComparisonCache *cache = nullptr;
	std::atomic<int> wrong{ 0 };
	int offset = 0;
};

void compare_many(void *p_userdata) {
	CacheWorker *worker = static_cast<CacheWorker *>(p_userdata);
	const char *languages[] = { "en", "fr", "de", "zh", "sr", "pt", "ca", "es" };
	const char *countries[] = { "", "_US", "_FR", "_TW", "_CN", "_RS", "_ES", "_BR" };
	for (int round = 0; round < 3; round++) {
		for (int i = 0; i < 64; i++) {
			const int k = (i + worker->offset) % 64;
			const String a = String(languages[k % 8]) + countries[k / 8];
			const String b = String(languages[(k / 8) % 8]) + countries[k % 8];
			if (worker->cache->compare_locales(a, b) != LocaleRules::score_locales(a, b)) {
				worker->wrong++;
			}
		}
	}
}

TEST_F(LocaleRulesTest, CacheFilledFromTwoThreadsAtOnce) {
	LocaleComparisonCache cache;
	CacheWorker workers[2];
	workers[0].cache = &cache;
	workers[1].cache = &cache;
	workers[1].offset = 32;
	Thread threads[2];
	threads[0].start(compare_many, &workers[0]);
	threads[1].start(compare_many, &workers[1]);
	threads[0].wait_to_finish();
	threads[1].wait_to_finish();
	EXPECT_EQ(workers[0].wrong.load(), 0);
	EXPECT_EQ(workers[1].wrong.load(), 0);
	// Each of the 64 pairs is stored once, whoever computed it first.
	int expected = 0;
	const char *languages[] = { "en", "fr", "de", "zh", "sr", "pt", "ca", "es" };
	const char *countries[] = { "", "_US", "_FR", "_TW", "_CN", "_RS", "_ES", "_BR" };
	for (int k = 0; k < 64; k++) {
		const String a = String(languages[k % 8]) + countries[k / 8];
		const String b = String(languages[(k / 8) % 8]) + countries[k % 8];
		expected += a != b;
	}
	EXPECT_EQ(cache.get_cached_count(), expected);
}

TEST_F(LocaleRulesTest, LocaleNames) {
	const struct {
		const char *locale;
		const char *name;
	} cases[] = {
		{ "de_AT", "German, Austria" },
		{ "sr_Latn_RS", "Serbian (Latin), Serbia" },
		{ "zh_Hant_TW", "Chinese (Traditional Han), Taiwan" },
		{ "ca_ES_valencia", "Catalan, Spain" },
		{ "xx_YY", "xx, YY" },
		{ "en", "English" },
		{ "en-GB", "English, United Kingdom" },
		{ "iw_IL", "Hebrew, Israel" },
		{ "sr@latin", "Serbian (Latin)" },
		{ "nb_NO", "Norwegian Bokmål, Norway" },
		{ "gd_GB", "Scottish Gaelic, United Kingdom" },
		{ "en_GD", "English, Grenada" },
		{ "", "" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(std_str(LocaleRules::get_locale_name(String(c.locale))), c.name) << c.locale;
	}
}

TEST_F(LocaleRulesTest, CodeNamesAndCodeLists) {
	EXPECT_EQ(std_str(LocaleRules::get_language_name(String("zu"))), "Zulu");
	EXPECT_EQ(std_str(LocaleRules::get_language_name(String("xx"))), "xx");
	EXPECT_EQ(std_str(LocaleRules::get_country_name(String("EZ"))), "Eurozone");
	EXPECT_EQ(std_str(LocaleRules::get_country_name(String("ez"))), "ez");
	EXPECT_EQ(std_str(LocaleRules::get_script_name(String("Latn"))), "Latin");
	EXPECT_EQ(std_str(LocaleRules::get_script_name(String(""))), "");

	const Vector<String> languages = LocaleRules::get_all_languages();
	ASSERT_EQ(languages.size(), 615);
	EXPECT_EQ(std_str(languages[0]), "aa");
	EXPECT_EQ(std_str(languages[614]), "zza");
	const Vector<String> scripts = LocaleRules::get_all_scripts();
	ASSERT_EQ(scripts.size(), 191);
	EXPECT_EQ(std_str(scripts[0]), "Adlm");
	EXPECT_EQ(std_str(scripts[190]), "Zanb");
	const Vector<String> countries = LocaleRules::get_all_countries();
	ASSERT_EQ(countries.size(), 261);
	EXPECT_EQ(std_str(countries[0]), "AC");
	EXPECT_EQ(std_str(countries[260]), "ZW");
}

TEST_F(LocaleRulesTest, ElementForms) {
	EXPECT_TRUE(LocaleRules::is_script_form(String("Latn")));
	EXPECT_FALSE(LocaleRules::is_script_form(String("LATN")));
	EXPECT_FALSE(LocaleRules::is_script_form(String("latn")));
	EXPECT_FALSE(LocaleRules::is_script_form(String("Lat")));
	EXPECT_TRUE(LocaleRules::is_country_form(String("US")));
	EXPECT_FALSE(LocaleRules::is_country_form(String("Us")));
	EXPECT_FALSE(LocaleRules::is_country_form(String("USA")));
	// Non-ASCII capitals do not count.
	EXPECT_FALSE(LocaleRules::is_country_form(u8s("ÅL")));
}

TEST_F(LocaleRulesTest, StartupLocaleChoice) {
	EXPECT_EQ(std_str(LocaleRules::choose_startup_locale(String("  fr_CA \t"), String("de_DE"))), "fr_CA");
	EXPECT_EQ(std_str(LocaleRules::choose_startup_locale(String(" \t "), String("de_DE"))), "de_DE");
	EXPECT_EQ(std_str(LocaleRules::choose_startup_locale(String(), String("de_DE"))), "de_DE");
}

} // namespace
