#include "core/string/locale_tables.h"

#include <atomic>

namespace {

#include "core/string/locale_tables.inc"

template <typename Row>
constexpr int count_rows(const Row *p_rows) {
	int count = 0;
	while (p_rows[count].first != nullptr) {
		count++;
	}
	return count;
}

constexpr int count_script_rows(const LocaleScriptRow *p_rows) {
	int count = 0;
	while (p_rows[count].language != nullptr) {
		count++;
	}
	return count;
}

static_assert(count_rows(language_rows) == LocaleTables::LANGUAGE_ROW_COUNT);
static_assert(count_rows(script_rows) == LocaleTables::SCRIPT_ROW_COUNT);
static_assert(count_rows(country_rows) == LocaleTables::COUNTRY_ROW_COUNT);
static_assert(count_rows(language_rename_rows) == LocaleTables::LANGUAGE_RENAME_ROW_COUNT);
static_assert(count_rows(country_rename_rows) == LocaleTables::COUNTRY_RENAME_ROW_COUNT);
static_assert(count_rows(variant_rows) == LocaleTables::VARIANT_ROW_COUNT);
static_assert(count_script_rows(locale_script_rows) == LocaleTables::LOCALE_SCRIPT_ROW_COUNT);

// The maps start empty and allocate nothing until `init`, so they can be
// plain statics: reading them before `init` is well defined (every look-up misses).
HashMap<String, String> language_names;
HashMap<String, String> script_names;
HashMap<String, String> country_names;
HashMap<String, String> language_renames;
HashMap<String, String> country_renames;
HashMap<String, String> variants;
Vector<LocaleScriptRecord> locale_scripts;
std::atomic<bool> initialized{ false };

enum class NameColumn {
	FIRST,
	SECOND,
};

// Fills `r_map` in list order; the key is taken from `p_key_column` as plain
// 8-bit text and the value from the other column, decoded as UTF-8.
void fill_name_map(HashMap<String, String> &r_map, const LocaleNameRow *p_rows, NameColumn p_key_column) {
	r_map.clear();
	for (const LocaleNameRow *row = p_rows; row->first != nullptr; row++) {
		const bool key_first = p_key_column == NameColumn::FIRST;
		r_map.insert(String(key_first ? row->first : row->second), String::utf8(key_first ? row->second : row->first));
	}
}

// Renames and variants: plain codes on both sides. A rename without a
// replacement would blank codes out, so such a row is skipped.
void fill_code_map(HashMap<String, String> &r_map, const LocaleNameRow *p_rows, bool p_skip_empty_values) {
	r_map.clear();
	for (const LocaleNameRow *row = p_rows; row->first != nullptr; row++) {
		if (p_skip_empty_values && row->second[0] == '\0') {
			continue;
		}
		r_map.insert(String(row->first), String(row->second));
	}
}

void fill_locale_scripts() {
	locale_scripts.clear();
	for (const LocaleScriptRow *row = locale_script_rows; row->language != nullptr; row++) {
		LocaleScriptRecord record;
		record.language = String(row->language);
		record.script = String(row->script);
		record.default_country = String(row->default_country);
		const Vector<String> countries = String(row->countries).split(",", false);
		for (const String &country : countries) {
			record.supported_countries.insert(country);
		}
		locale_scripts.push_back(record);
	}
}

} // namespace

void LocaleTables::init() {
	if (initialized.load(std::memory_order_acquire)) {
		return;
	}
	// Same order as the tables are listed; each one is emptied first.
	fill_name_map(language_names, language_rows, NameColumn::FIRST);
	fill_locale_scripts();
	fill_name_map(script_names, script_rows, NameColumn::SECOND);
	fill_code_map(variants, variant_rows, false);
	fill_code_map(language_renames, language_rename_rows, true);
	fill_name_map(country_names, country_rows, NameColumn::FIRST);
	fill_code_map(country_renames, country_rename_rows, true);
	initialized.store(true, std::memory_order_release);
}

bool LocaleTables::is_initialized() {
	return initialized.load(std::memory_order_acquire);
}

void LocaleTables::finish() {
	initialized.store(false, std::memory_order_release);
	language_names = HashMap<String, String>();
	script_names = HashMap<String, String>();
	country_names = HashMap<String, String>();
	language_renames = HashMap<String, String>();
	country_renames = HashMap<String, String>();
	variants = HashMap<String, String>();
	locale_scripts = Vector<LocaleScriptRecord>();
}

const HashMap<String, String> &LocaleTables::get_language_names() {
	return language_names;
}

const HashMap<String, String> &LocaleTables::get_script_names() {
	return script_names;
}

const HashMap<String, String> &LocaleTables::get_country_names() {
	return country_names;
}

const HashMap<String, String> &LocaleTables::get_language_renames() {
	return language_renames;
}

const HashMap<String, String> &LocaleTables::get_country_renames() {
	return country_renames;
}

const HashMap<String, String> &LocaleTables::get_variants() {
	return variants;
}

const Vector<LocaleScriptRecord> &LocaleTables::get_locale_scripts() {
	return locale_scripts;
}

const LocaleNameRow *LocaleTables::get_language_rows() {
	return language_rows;
}

const LocaleNameRow *LocaleTables::get_script_rows() {
	return script_rows;
}

const LocaleNameRow *LocaleTables::get_country_rows() {
	return country_rows;
}

const LocaleScriptRow *LocaleTables::get_locale_script_rows() {
	return locale_script_rows;
}
