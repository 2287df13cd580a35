#pragma once

// The message catalogue of one locale: a plain map from source message to
// translated message, without contexts or plural forms. Catalogues with
// contexts and plurals (`TranslationPO`) and the compact read-only form
// (`OptimizedTranslation`) derive from it; translation domains and the
// server only ever call the virtual interface declared here.
//
// A catalogue is a resource, saved under the class "Translation" with the
// extension "translation".

#include "core/io/resource.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"
#include "core/variant/dictionary.h"

/// Translated messages of one locale. Not synchronised: build it on one
/// thread, then read it from any.
class Translation : public Resource {
	ORMCLASS(Translation, Resource);

	String locale = "en";
	HashMap<StringName, StringName> translation_map;

protected:
	static void _bind_methods();

	/// Asks a script override of `_get_message` / `_get_plural_message`.
	/// True (and `r_result` set) when the attached script answered.
	bool _script_get_message(const StringName &p_src_text, const StringName &p_context, StringName &r_result) const;
	bool _script_get_plural_message(const StringName &p_src_text, const StringName &p_plural_text, int p_n, const StringName &p_context, StringName &r_result) const;

public:
	/// Catalogues of every kind are saved under the class "Translation".
	String get_save_class() const override { return "Translation"; }
	/// The resource extension of catalogues ("res" for other resources).
	virtual String get_base_extension() const { return "translation"; }
	String get_resource_extension() const override { return get_base_extension(); }

	/// Stores the locale in standard form (without defaults): "en-US" → "en_US".
	void set_locale(const String &p_locale);
	/// The locale of the messages, standard form; "en" for a new catalogue.
	const String &get_locale() const { return locale; }

	/// The source messages, in map order (script form of `get_message_list`).
	virtual Vector<String> get_message_list() const;
	/// The stored form of the messages: source name → translated name.
	virtual Dictionary _get_messages() const;
	/// Loads the stored form: each key and value becomes a name (a `String`
	/// is interned, any other type gives the empty name). Entries absent from
	/// the dictionary stay.
	virtual void _set_messages(const Dictionary &p_messages);

	/// Sets the translation of `p_src_text`, replacing an earlier one. The
	/// base catalogue ignores the context.
	virtual void add_message(const StringName &p_src_text, const StringName &p_xlated_text, const StringName &p_context = StringName());
	/// The base catalogue has no plural forms: warns, then stores the first form.
	virtual void add_plural_message(const StringName &p_src_text, const Vector<String> &p_plural_xlated_texts, const StringName &p_context = StringName());
	/// The translation of `p_src_text`, or the empty name. A script's
	/// `_get_message` decides when present; the context is never used here.
	virtual StringName get_message(const StringName &p_src_text, const StringName &p_context = StringName()) const;
	/// The base catalogue answers a plural lookup with the singular one (after a warning).
	virtual StringName get_plural_message(const StringName &p_src_text, const StringName &p_plural_text, int p_n, const StringName &p_context = StringName()) const;
	/// Removes the translation of `p_src_text`, if any.
	virtual void erase_message(const StringName &p_src_text, const StringName &p_context = StringName());
	/// Appends the source messages to `r_messages`, in map order.
	virtual void get_message_list(List<StringName> *r_messages) const;
	/// Number of stored messages.
	virtual int get_message_count() const;
	/// The translated messages, in map order.
	virtual Vector<String> get_translated_message_list() const;

	Translation() {}
};

/// Turns a stored key or value into a name: a name stays, a `String` is
/// interned, any other type gives the empty name.
StringName translation_variant_to_name(const Variant &p_value);
