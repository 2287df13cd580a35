#include "core/string/locale_rules.h"

#include "core/string/locale_tables.h"

namespace {

bool is_ascii_upper(char32_t p_c) {
	return p_c >= 'A' && p_c <= 'Z';
}

bool is_ascii_lower(char32_t p_c) {
	return p_c >= 'a' && p_c <= 'z';
}

// Whether `p_candidate` (already lower case) is a variant of `p_language`.
bool is_variant_of(const String &p_candidate, const String &p_language) {
	const String *language = LocaleTables::get_variants().getptr(p_candidate);
	return language != nullptr && *language == p_language;
}

// "@" modifiers: the first script word wins and ends the list.
void apply_modifiers(const String &p_modifiers, LocaleParts &r_parts) {
	const Vector<String> modifiers = p_modifiers.split(";");
	for (const String &modifier : modifiers) {
		const String lower = modifier.to_lower();
		if (lower == "cyrillic") {
			r_parts.script = "Cyrl";
			return;
		}
		if (lower == "latin") {
			r_parts.script = "Latn";
			return;
		}
		if (lower == "devanagari") {
			r_parts.script = "Deva";
			return;
		}
		if (is_variant_of(lower, r_parts.language)) {
			r_parts.variant = lower;
		}
	}
}

void replace_obsolete_codes(LocaleParts &r_parts) {
	if (const String *current = LocaleTables::get_language_renames().getptr(r_parts.language)) {
		r_parts.language = *current;
	}
	if (const String *current = LocaleTables::get_country_renames().getptr(r_parts.country)) {
		r_parts.country = *current;
	}
	if (!r_parts.script.is_empty() && !LocaleTables::get_script_names().has(r_parts.script)) {
		r_parts.script = String();
	}
}

void add_defaults(LocaleParts &r_parts) {
	const Vector<LocaleScriptRecord> &records = LocaleTables::get_locale_scripts();
	if (r_parts.script.is_empty()) {
		for (const LocaleScriptRecord &record : records) {
			if (record.language == r_parts.language && (r_parts.country.is_empty() || record.supported_countries.has(r_parts.country))) {
				r_parts.script = record.script;
				break;
			}
		}
	}
	if (r_parts.script.is_empty()) {
		return;
	}
	if (r_parts.country.is_empty()) {
		for (const LocaleScriptRecord &record : records) {
			if (record.language == r_parts.language && record.script == r_parts.script) {
				r_parts.country = record.default_country;
				break;
			}
		}
	}
}

String join_parts(const LocaleParts &p_parts) {
	String result = p_parts.language;
	for (const String *part : { &p_parts.script, &p_parts.country, &p_parts.variant }) {
		if (!part->is_empty()) {
			result += "_";
			result += *part;
		}
	}
	return result;
}

String name_or_code(const HashMap<String, String> &p_names, const String &p_code) {
	const String *name = p_names.getptr(p_code);
	return name != nullptr ? *name : p_code;
}

Vector<String> keys_of(const HashMap<String, String> &p_table) {
	Vector<String> keys;
	keys.resize(p_table.size());
	int i = 0;
	for (const KeyValue<String, String> &entry : p_table) {
		keys.write[i++] = entry.key;
	}
	return keys;
}

} // namespace

bool LocaleRules::is_script_form(const String &p_element) {
	return p_element.length() == 4 && is_ascii_upper(p_element[0]) && is_ascii_lower(p_element[1]) && is_ascii_lower(p_element[2]) && is_ascii_lower(p_element[3]);
}

bool LocaleRules::is_country_form(const String &p_element) {
	return p_element.length() == 2 && is_ascii_upper(p_element[0]) && is_ascii_upper(p_element[1]);
}

LocaleParts LocaleRules::parse_locale(const String &p_locale, bool p_add_defaults) {
	LocaleParts parts;
	const String univ = p_locale.replace("-", "_");
	const int at = univ.find("@");
	const String body = at < 0 ? univ : univ.left(at);
	const Vector<String> elements = body.split("_");

	if (elements.size() >= 1) {
		parts.language = elements[0];
	}
	if (elements.size() >= 2) {
		if (is_script_form(elements[1])) {
			parts.script = elements[1];
		} else if (is_country_form(elements[1])) {
			parts.country = elements[1];
		}
	}
	if (elements.size() >= 3) {
		const String lower = elements[2].to_lower();
		if (is_country_form(elements[2])) {
			parts.country = elements[2];
		} else if (is_variant_of(lower, parts.language)) {
			parts.variant = lower;
		}
	}
	if (elements.size() >= 4) {
		const String lower = elements[3].to_lower();
		if (is_variant_of(lower, parts.language)) {
			parts.variant = lower;
		}
	}
	if (at >= 0) {
		const String after = univ.substr(at + 1);
		const int second_at = after.find("@");
		apply_modifiers(second_at < 0 ? after : after.left(second_at), parts);
	}

	replace_obsolete_codes(parts);
	if (p_add_defaults) {
		add_defaults(parts);
	}
	return parts;
}

String LocaleRules::standardize_locale(const String &p_locale, bool p_add_defaults) {
	return join_parts(parse_locale(p_locale, p_add_defaults));
}

int LocaleRules::score_locales(const String &p_a, const String &p_b) {
	if (p_a == p_b) {
		return 10;
	}
	const LocaleParts a = parse_locale(p_a, true);
	const LocaleParts b = parse_locale(p_b, true);
	if (a.language != b.language) {
		return 0;
	}
	if (a.script == b.script && a.country == b.country && a.variant == b.variant) {
		return 10;
	}
	int score = 5;
	const String *pairs[3][2] = { { &a.script, &b.script }, { &a.country, &b.country }, { &a.variant, &b.variant } };
	for (const auto &pair : pairs) {
		if (pair[0]->is_empty() || pair[1]->is_empty()) {
			continue;
		}
		score += *pair[0] == *pair[1] ? 1 : -1;
	}
	return score;
}

String LocaleRules::get_language_code(const String &p_locale) {
	return parse_locale(p_locale, false).language;
}

String LocaleRules::get_locale_name(const String &p_locale) {
	const Vector<String> elements = standardize_locale(p_locale, false).split("_");
	if (elements.is_empty()) {
		return String();
	}
	String script;
	String country;
	if (elements.size() >= 2) {
		if (is_script_form(elements[1])) {
			script = elements[1];
		} else if (is_country_form(elements[1])) {
			country = elements[1];
		}
	}
	if (elements.size() >= 3 && is_country_form(elements[2])) {
		country = elements[2];
	}

	String name = get_language_name(elements[0]);
	if (!script.is_empty()) {
		name += " (" + get_script_name(script) + ")";
	}
	if (!country.is_empty()) {
		name += ", " + get_country_name(country);
	}
	return name;
}

Vector<String> LocaleRules::get_all_languages() {
	return keys_of(LocaleTables::get_language_names());
}

Vector<String> LocaleRules::get_all_scripts() {
	return keys_of(LocaleTables::get_script_names());
}

Vector<String> LocaleRules::get_all_countries() {
	return keys_of(LocaleTables::get_country_names());
}

String LocaleRules::get_language_name(const String &p_language) {
	return name_or_code(LocaleTables::get_language_names(), p_language);
}

String LocaleRules::get_script_name(const String &p_script) {
	return name_or_code(LocaleTables::get_script_names(), p_script);
}

String LocaleRules::get_country_name(const String &p_country) {
	return name_or_code(LocaleTables::get_country_names(), p_country);
}

String LocaleRules::choose_startup_locale(const String &p_test_setting, const String &p_os_locale) {
	const String test_locale = p_test_setting.strip_edges();
	return test_locale.is_empty() ? p_os_locale : test_locale;
}

int LocaleComparisonCache::compare_locales(const String &p_a, const String &p_b) {
	if (p_a == p_b) {
		return 10;
	}
	const String key = p_a + "|" + p_b;
	{
		MutexLock lock(mutex);
		if (const int *cached = scores.getptr(key)) {
			return *cached;
		}
	}
	// Computed outside the lock: two threads may both score a new pair, and
	// both store the same value.
	const int score = LocaleRules::score_locales(p_a, p_b);
	MutexLock lock(mutex);
	scores.insert(key, score);
	return score;
}

int LocaleComparisonCache::get_cached_count() const {
	MutexLock lock(mutex);
	return int(scores.size());
}

void LocaleComparisonCache::clear() {
	MutexLock lock(mutex);
	scores.clear();
}
