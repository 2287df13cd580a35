#pragma once

// A named collection of catalogues that translates for a locale: it scores
// every catalogue's locale against the wanted one, asks the best ones, falls
// back to the server's fallback locale, and finally answers the message
// itself. Each domain has its own switch, an optional locale override and
// the pseudolocalization settings used to test layouts with altered texts.

#include "core/object/ref_counted.h"
#include "core/string/translation.h"
#include "core/templates/hash_set.h"

/// Hashes catalogue references by object address.
struct TranslationRefHasher {
	static uint32_t hash(const Ref<Translation> &p_ref) { return HashMapHasherDefault::hash(static_cast<const void *>(p_ref.ptr())); }
};

/// A set of catalogues and the rules to pick among them. Takes no lock: use
/// from one thread at a time (the main thread, in the engine).
class TranslationDomain : public RefCounted {
	ORMCLASS(TranslationDomain, RefCounted);

	bool enabled = true;
	String locale_override;
	HashSet<Ref<Translation>, TranslationRefHasher> translations;

	bool pseudolocalization_enabled = false;
	bool pseudolocalization_accents_enabled = true;
	bool pseudolocalization_double_vowels_enabled = false;
	bool pseudolocalization_fake_bidi_enabled = false;
	bool pseudolocalization_override_enabled = false;
	bool pseudolocalization_skip_placeholders_enabled = true;
	float pseudolocalization_expansion_ratio = 0.0f;
	String pseudolocalization_prefix = "[";
	String pseudolocalization_suffix = "]";

	/// The best answer of the catalogues for `p_locale`, or the empty name.
	StringName _lookup(const String &p_locale, const StringName &p_message, const StringName &p_plural, int p_n, bool p_is_plural, const StringName &p_context) const;
	/// The locale lookups are made for: the override, else the server's.
	String _get_wanted_locale() const;

protected:
	static void _bind_methods();

public:
	/// The best-scoring catalogue for `p_locale` (later ones win ties), or null.
	Ref<Translation> get_translation_object(const String &p_locale) const;
	/// Adds a catalogue; adding one twice changes nothing.
	void add_translation(const Ref<Translation> &p_translation);
	void remove_translation(const Ref<Translation> &p_translation);
	/// Drops every catalogue.
	void clear();
	/// The distinct locales of the catalogues, in first-seen order.
	Vector<String> get_loaded_locales() const;
	/// The catalogues, in set order.
	const HashSet<Ref<Translation>, TranslationRefHasher> &get_translations() const { return translations; }

	/// The message in the wanted locale, else the fallback locale, else
	/// itself; pseudolocalized when that is on. A disabled domain answers the
	/// message unchanged.
	StringName translate(const StringName &p_message, const StringName &p_context = StringName()) const;
	/// As `translate` for a count: without a translation, the message when
	/// `p_n` is 1 and the plural message otherwise. Never pseudolocalized.
	StringName translate_plural(const StringName &p_message, const StringName &p_message_plural, int p_n, const StringName &p_context = StringName()) const;

	/// The message altered with this domain's pseudolocalization settings
	/// (whatever `pseudolocalization_enabled` says).
	StringName pseudolocalize(const StringName &p_message) const;

	/// Locale used instead of the server's when not empty; stored standardized.
	void set_locale_override(const String &p_locale);
	const String &get_locale_override() const { return locale_override; }

	void set_enabled(bool p_enabled) { enabled = p_enabled; }
	bool is_enabled() const { return enabled; }

	void set_pseudolocalization_enabled(bool p_enabled) { pseudolocalization_enabled = p_enabled; }
	bool is_pseudolocalization_enabled() const { return pseudolocalization_enabled; }
	void set_pseudolocalization_accents_enabled(bool p_enabled) { pseudolocalization_accents_enabled = p_enabled; }
	bool is_pseudolocalization_accents_enabled() const { return pseudolocalization_accents_enabled; }
	void set_pseudolocalization_double_vowels_enabled(bool p_enabled) { pseudolocalization_double_vowels_enabled = p_enabled; }
	bool is_pseudolocalization_double_vowels_enabled() const { return pseudolocalization_double_vowels_enabled; }
	void set_pseudolocalization_fake_bidi_enabled(bool p_enabled) { pseudolocalization_fake_bidi_enabled = p_enabled; }
	bool is_pseudolocalization_fake_bidi_enabled() const { return pseudolocalization_fake_bidi_enabled; }
	void set_pseudolocalization_override_enabled(bool p_enabled) { pseudolocalization_override_enabled = p_enabled; }
	bool is_pseudolocalization_override_enabled() const { return pseudolocalization_override_enabled; }
	void set_pseudolocalization_skip_placeholders_enabled(bool p_enabled) { pseudolocalization_skip_placeholders_enabled = p_enabled; }
	bool is_pseudolocalization_skip_placeholders_enabled() const { return pseudolocalization_skip_placeholders_enabled; }
	/// Share of the message length added as underscores, half on each side.
	void set_pseudolocalization_expansion_ratio(float p_ratio) { pseudolocalization_expansion_ratio = p_ratio; }
	float get_pseudolocalization_expansion_ratio() const { return pseudolocalization_expansion_ratio; }
	void set_pseudolocalization_prefix(const String &p_prefix) { pseudolocalization_prefix = p_prefix; }
	const String &get_pseudolocalization_prefix() const { return pseudolocalization_prefix; }
	void set_pseudolocalization_suffix(const String &p_suffix) { pseudolocalization_suffix = p_suffix; }
	const String &get_pseudolocalization_suffix() const { return pseudolocalization_suffix; }

	TranslationDomain() {}
};
