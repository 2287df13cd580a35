#pragma once

// The built-in locale tables: display names of languages, scripts and
// countries, obsolete codes and their replacements, locale variants, and the
// scripts a language is written in per country.
//
// The tables are process-wide. `LocaleTables::init` builds them from constant
// source rows (core/string/locale_tables.inc); after that they are only read,
// from any thread, without a lock. Before `init` (and after `finish`) every
// table is empty, and the name look-ups built on them answer the code itself.

#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/vector.h"

/// One row of a two-column source list (code and name, or old and new code).
/// A row whose first column is null ends the list.
struct LocaleNameRow {
	const char *first;
	const char *second;
};

/// One row of the per-country script list. `countries` holds the supported
/// country codes separated by ","; `default_country` may be empty.
struct LocaleScriptRow {
	const char *language;
	const char *script;
	const char *default_country;
	const char *countries;
};

/// How one language is written in a set of countries: with `script`, and,
/// when a locale names the language and script but no country,
/// `default_country` (possibly empty).
struct LocaleScriptRecord {
	String language;
	/// Four-letter script code, capitalised (for example "Latn").
	String script;
	String default_country;
	HashSet<String> supported_countries;
};

/// The process-wide locale tables. Every map keeps the order of its source
/// list: a key listed twice keeps its first position and the value of its last
/// row. Keys and values are `String`s; the names are decoded from UTF-8.
class LocaleTables {
public:
	/// Source-list sizes, repeated rows included.
	static constexpr int LANGUAGE_ROW_COUNT = 618;
	static constexpr int SCRIPT_ROW_COUNT = 191;
	static constexpr int COUNTRY_ROW_COUNT = 261;
	static constexpr int LANGUAGE_RENAME_ROW_COUNT = 4;
	static constexpr int COUNTRY_RENAME_ROW_COUNT = 4;
	static constexpr int VARIANT_ROW_COUNT = 4;
	static constexpr int LOCALE_SCRIPT_ROW_COUNT = 18;

	/// Builds every table from its source rows. Call once at start-up, before
	/// any other thread reads a table; further calls do nothing, since the
	/// content could only be the same and rebuilding would pull the entries
	/// out from under lock-free readers.
	static void init();
	/// Whether `init` has built the tables (and `finish` has not run since).
	static bool is_initialized();
	/// Empties every table and frees its storage; for shut-down, when no
	/// other thread reads the tables any more. `init` may build them again.
	static void finish();

	/// Language code → English name (615 codes).
	static const HashMap<String, String> &get_language_names();
	/// ISO 15924 script code → English name (191 codes).
	static const HashMap<String, String> &get_script_names();
	/// Country or region code → English name (261 codes).
	static const HashMap<String, String> &get_country_names();
	/// Obsolete language code → current code ("iw" → "he", "C" → "en").
	static const HashMap<String, String> &get_language_renames();
	/// Obsolete country code → current code ("UK" → "GB").
	static const HashMap<String, String> &get_country_renames();
	/// Variant (lower case) → the only language it may follow ("valencia" → "ca").
	static const HashMap<String, String> &get_variants();
	/// Script records in source order; the first matching record wins.
	static const Vector<LocaleScriptRecord> &get_locale_scripts();

	/// The raw source lists, each ended by a row of nulls; for tools and tests.
	static const LocaleNameRow *get_language_rows();
	/// Script rows hold the name in `first` and the code in `second`.
	static const LocaleNameRow *get_script_rows();
	static const LocaleNameRow *get_country_rows();
	static const LocaleScriptRow *get_locale_script_rows();
};
