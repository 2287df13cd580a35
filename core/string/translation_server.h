#pragma once

// The singleton through which the engine translates: the current and
// fallback locales, the main domain (the empty domain name) and the named
// domains, and the locale operations of `LocaleRules` with a comparison
// cache. The server takes no lock of its own: locale and domains belong to
// the main thread. Only `compare_locales` is also called from resource
// loading threads; its cache guards itself.

#include "core/object/object.h"
#include "core/string/locale_rules.h"
#include "core/string/translation_domain.h"

/// The internationalization settings the server reads once at start-up.
/// The caller (start-up code, which owns the project settings) fills it;
/// the defaults are those of the settings.
struct TranslationServerSettings {
	/// "internationalization/locale/test".
	String test_locale;
	/// The operating system's locale, used when `test_locale` is blank.
	String os_locale = "en";
	/// "internationalization/locale/fallback".
	String fallback_locale = "en";
	/// "internationalization/pseudolocalization/use_pseudolocalization".
	bool use_pseudolocalization = false;
	/// "internationalization/pseudolocalization/replace_with_accents".
	bool replace_with_accents = true;
	/// "internationalization/pseudolocalization/double_vowels".
	bool double_vowels = false;
	/// "internationalization/pseudolocalization/fake_bidi".
	bool fake_bidi = false;
	/// "internationalization/pseudolocalization/override".
	bool override_characters = false;
	/// "internationalization/pseudolocalization/expansion_ratio".
	float expansion_ratio = 0.0f;
	/// "internationalization/pseudolocalization/prefix".
	String prefix = "[";
	/// "internationalization/pseudolocalization/suffix".
	String suffix = "]";
	/// "internationalization/pseudolocalization/skip_placeholders".
	bool skip_placeholders = true;
};

/// The translation singleton. Create one with `memnew` at start-up; it
/// becomes the singleton and builds the locale tables.
class TranslationServer : public Object {
	ORMCLASS(TranslationServer, Object);

public:
	/// Called after the locale or the pseudolocalization settings change:
	/// start-up wires it to the resource loader's remap reload and the main
	/// loop's NOTIFICATION_TRANSLATION_CHANGED (2010).
	typedef void (*TranslationChangedCallback)();

	/// Notification the main loop receives after a locale change.
	static constexpr int NOTIFICATION_TRANSLATION_CHANGED = 2010;

private:
	static TranslationServer *singleton;

	String locale = "en";
	String fallback;
	Ref<TranslationDomain> main_domain;
	Ref<TranslationDomain> editor_domain;
	Ref<TranslationDomain> property_domain;
	Ref<TranslationDomain> doc_domain;
	HashMap<StringName, Ref<TranslationDomain>> custom_domains;
	LocaleComparisonCache locale_compare_cache;
	TranslationChangedCallback translation_changed = nullptr;

	void _translation_changed();
	void _apply_pseudolocalization(const TranslationServerSettings &p_settings);

protected:
	static void _bind_methods();

public:
	/// The server, or null before it is created and after it is gone.
	static TranslationServer *get_singleton() { return singleton; }

	/// Reads the start-up settings: locale (test setting, else the system's),
	/// fallback (unchanged), and the main domain's pseudolocalization.
	void setup(const TranslationServerSettings &p_settings);
	/// Re-reads the pseudolocalization settings except the switch, then
	/// reloads and notifies.
	void reload_pseudolocalization(const TranslationServerSettings &p_settings);
	void set_translation_changed_callback(TranslationChangedCallback p_callback) { translation_changed = p_callback; }

	/// Stores the standardized locale; a change reloads and notifies.
	void set_locale(const String &p_locale);
	const String &get_locale() const { return locale; }
	/// Locale tried when the current one has no translation (if ≥ 2 characters).
	void set_fallback_locale(const String &p_locale) { fallback = p_locale; }
	const String &get_fallback_locale() const { return fallback; }
	/// The locale of the main domain's best catalogue, else the fallback.
	String get_tool_locale() const;

	/// 0..10 similarity of two locales, cached; safe from any thread.
	int compare_locales(const String &p_locale_a, const String &p_locale_b);
	String standardize_locale(const String &p_locale, bool p_add_defaults = false) const { return LocaleRules::standardize_locale(p_locale, p_add_defaults); }
	String get_locale_name(const String &p_locale) const { return LocaleRules::get_locale_name(p_locale); }
	Vector<String> get_all_languages() const { return LocaleRules::get_all_languages(); }
	Vector<String> get_all_scripts() const { return LocaleRules::get_all_scripts(); }
	Vector<String> get_all_countries() const { return LocaleRules::get_all_countries(); }
	String get_language_name(const String &p_language) const { return LocaleRules::get_language_name(p_language); }
	String get_script_name(const String &p_script) const { return LocaleRules::get_script_name(p_script); }
	String get_country_name(const String &p_country) const { return LocaleRules::get_country_name(p_country); }

	/// The main domain's translation.
	StringName translate(const StringName &p_message, const StringName &p_context = StringName()) const;
	StringName translate_plural(const StringName &p_message, const StringName &p_message_plural, int p_n, const StringName &p_context = StringName()) const;
	void add_translation(const Ref<Translation> &p_translation);
	void remove_translation(const Ref<Translation> &p_translation);
	Ref<Translation> get_translation_object(const String &p_locale);
	/// Empties the main domain.
	void clear();
	Vector<String> get_loaded_locales() const;

	/// True for the empty name (the main domain) and every named domain.
	bool has_domain(const StringName &p_domain) const;
	/// The named domain, created with defaults on first use; the empty name
	/// gives the main domain.
	Ref<TranslationDomain> get_or_add_domain(const StringName &p_domain);
	/// Forgets a named domain; the main domain cannot be removed.
	void remove_domain(const StringName &p_domain);
	/// The domain for the engine's own tool texts ("ormel.editor").
	const Ref<TranslationDomain> &get_editor_domain() const { return editor_domain; }

	bool is_pseudolocalization_enabled() const;
	/// Sets the main domain's switch, then reloads and notifies (always).
	void set_pseudolocalization_enabled(bool p_enabled);
	StringName pseudolocalize(const StringName &p_message) const;

	/// Tool-text translation: the editor domain's answer, or the main
	/// domain's when that is empty or the message itself.
	String translate_tool_text(const String &p_message, const String &p_context);

	TranslationServer();
	~TranslationServer() override;
};
