#pragma once

// The catalogue built from gettext PO and MO files: messages grouped by
// context, each with its translated forms (one for an ordinary message, one
// per plural form for a plural message), and the plural rule of the file's
// "Plural-Forms" header that chooses a form for a count n.
//
// The plural rule comes from a data file, so it is evaluated by
// `PluralExpression`, which knows only n, integers and the C operators: a
// catalogue can never make the engine call anything.

#include "core/string/plural_expression.h"
#include "core/string/translation.h"

/// Messages by context with plural forms. Not synchronised: the plural
/// lookup updates a one-entry cache, so one catalogue must not be looked up
/// from two threads at once.
class TranslationPO : public Translation {
	ORMCLASS(TranslationPO, Translation);

public:
	/// One node of the plural-rule tree: a condition with the trees for its
	/// true and false outcomes, or (both branches null) a leaf whose value is
	/// the form index. Each node's text is parsed once, when the rule is set.
	class EQNode : public RefCounted {
		ORMCLASS(EQNode, RefCounted);

	public:
		/// The condition in front of a "?", or a leaf's whole expression.
		String expression;
		/// The text parsed; invalid when `expression` does not parse.
		PluralExpression parsed;
		Ref<EQNode> if_true;
		Ref<EQNode> if_false;
	};

	/// Deepest chain of conditionals split into tree nodes; a deeper rest
	/// stays one leaf, which the expression evaluator handles on its own.
	static constexpr int MAX_TREE_DEPTH = 64;

private:
	HashMap<StringName, HashMap<StringName, Vector<StringName>>> translation_map;
	int plural_forms = 0;
	String plural_rule;
	Ref<EQNode> plural_tree;

	// The last successful plural lookup. Dropped by every change of the
	// messages or the rule, and checked against the stored forms on a hit.
	mutable StringName cached_plural_source;
	mutable StringName cached_plural_context;
	mutable int cached_plural_n = -1;
	mutable int cached_plural_index = 0;

	void _invalidate_plural_cache() { cached_plural_n = -1; }
	Ref<EQNode> _build_tree(const String &p_rule, int p_depth) const;
	int _eq_test(const Ref<EQNode> &p_node, int64_t p_value, int64_t p_n) const;

protected:
	static void _bind_methods();

public:
	Vector<String> get_message_list() const override;
	Dictionary _get_messages() const override;
	/// Replaces the messages of every context named in `p_messages`
	/// (context → (source → forms)); other contexts keep theirs.
	void _set_messages(const Dictionary &p_messages) override;

	void add_message(const StringName &p_src_text, const StringName &p_xlated_text, const StringName &p_context = StringName()) override;
	/// Stores exactly `get_plural_forms()` forms for `p_src_text`, replacing earlier ones.
	void add_plural_message(const StringName &p_src_text, const Vector<String> &p_plural_xlated_texts, const StringName &p_context = StringName()) override;
	StringName get_message(const StringName &p_src_text, const StringName &p_context = StringName()) const override;
	/// The form the plural rule picks for `p_n` (form 0 when no rule is set),
	/// or the empty name when the message is missing.
	StringName get_plural_message(const StringName &p_src_text, const StringName &p_plural_text, int p_n, const StringName &p_context = StringName()) const override;
	void erase_message(const StringName &p_src_text, const StringName &p_context = StringName()) override;
	/// The sources of the empty context only.
	void get_message_list(List<StringName> *r_messages) const override;
	/// Messages of every context.
	int get_message_count() const override;
	/// Every form of every message of the empty context.
	Vector<String> get_translated_message_list() const override;

	/// Reads a "Plural-Forms" header value ("nplurals=2; plural=(n != 1);",
	/// optionally with the entry's label in front) into the form count, the
	/// rule and its tree.
	void set_plural_rule(const String &p_plural_rule);
	/// Number of plural forms; 0 until a rule is set.
	int get_plural_forms() const { return plural_forms; }
	/// The rule expression, e.g. "(n != 1)".
	const String &get_plural_rule() const { return plural_rule; }
	/// Root of the rule tree (null until a rule is set); for inspection.
	Ref<EQNode> get_plural_tree() const { return plural_tree; }

	TranslationPO() {}
};
