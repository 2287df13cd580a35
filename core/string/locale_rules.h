#pragma once

// Locale codes: parsing, the standard form, similarity scores and display
// names, over the built-in locale tables (core/string/locale_tables.h).
//
// The standard form is the language, then "_" and the script (4 letters,
// capitalised), "_" and the country (2 capitals), "_" and the variant (lower
// case), each part only when present. "-" is accepted for "_", obsolete codes
// are replaced by their current form, and "@" modifiers ("@latin",
// "@valencia") select a script or a variant.
//
// Everything here is a pure function of its arguments and the tables, except
// `LocaleComparisonCache`, which memoises scores under its own lock. All of it
// may be called from any thread once `LocaleTables::init` has run.

#include "core/os/mutex.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"

/// The four parts of a parsed locale; an absent part is empty.
struct LocaleParts {
	String language;
	/// ISO 15924 code, for example "Latn"; only codes of the script table survive parsing.
	String script;
	/// Two capitals, for example "US".
	String country;
	/// Lower case, for example "valencia"; only variants of the locale's language survive.
	String variant;
};

/// The locale operations of the translation server that need no object,
/// resource or project setting: all static.
class LocaleRules {
public:
	/// Splits a locale into its parts. "-" is read as "_"; a second element
	/// of script form is the script and one of country form the country; a
	/// third element of country form is the country, else a variant of the
	/// language; a fourth is a variant. Text after "@" (up to a second "@")
	/// is a ";"-separated list of modifiers: "cyrillic", "latin" and
	/// "devanagari" set the script and end the list, a variant of the language
	/// sets the variant. Obsolete language and country codes are then
	/// replaced and an unknown script is dropped. With `p_add_defaults`, a
	/// missing script is taken from the language's script record for the
	/// country (or its first record), then a missing country from the default
	/// country of the language and script.
	static LocaleParts parse_locale(const String &p_locale, bool p_add_defaults);

	/// The standard form of a locale: its parts (see `parse_locale`) joined
	/// by "_", absent parts left out. "en-US" → "en_US", "sr@latin" →
	/// "sr_Latn", "zh_TW" with defaults → "zh_Hant_TW".
	static String standardize_locale(const String &p_locale, bool p_add_defaults = false);

	/// How well two locales match, 0 to 10, without any cache: 10 for the
	/// same text or the same four parts (parsed with defaults), 0 for
	/// different languages, else 5 plus 1 for each of script, country and
	/// variant present in both and equal, minus 1 for each present in both
	/// and different (so 2 to 7).
	static int score_locales(const String &p_a, const String &p_b);

	/// The language part of the locale's standard form (obsolete codes replaced).
	static String get_language_code(const String &p_locale);

	/// English display text of a locale: "German, Austria", "Serbian (Latin),
	/// Serbia". The variant is not named; unknown codes appear as themselves.
	static String get_locale_name(const String &p_locale);

	/// The codes of the language, script and country tables, in table order.
	static Vector<String> get_all_languages();
	static Vector<String> get_all_scripts();
	static Vector<String> get_all_countries();

	/// The English name of a code, or the code itself when the table lacks it.
	static String get_language_name(const String &p_language);
	static String get_script_name(const String &p_script);
	static String get_country_name(const String &p_country);

	/// Whether a locale element has the form of a script code: one ASCII
	/// capital then three ASCII small letters.
	static bool is_script_form(const String &p_element);
	/// Whether a locale element has the form of a country code: two ASCII capitals.
	static bool is_country_form(const String &p_element);

	/// The locale the server starts with, from the "internationalization/
	/// locale/test" setting (passed in by the caller, which owns the settings)
	/// and the operating system's locale: the setting stripped of surrounding
	/// blanks when that leaves text, else the system locale. Not yet
	/// standardized: the caller passes it to its `set_locale`.
	static String choose_startup_locale(const String &p_test_setting, const String &p_os_locale);
};

/// `compare_locales` with memoised scores, as the translation server holds
/// it. Scores are keyed by first locale + "|" + second locale and never
/// evicted. Safe to call from several threads at once (the resource loader
/// compares locales on its loading threads): the map is guarded by a lock
/// held only for the look-up and the store, never while a score is computed.
class LocaleComparisonCache {
	mutable BinaryMutex mutex;
	HashMap<String, int> scores;

public:
	/// The score of `LocaleRules::score_locales`, from the cache when it is
	/// there; identical texts score 10 without touching the cache.
	int compare_locales(const String &p_a, const String &p_b);
	/// Number of cached pairs.
	int get_cached_count() const;
	/// Forgets every score (the tables never change, so this is only for tests
	/// and shut-down).
	void clear();
};
