// The base catalogue and the gettext catalogue: contexts, plural rules of
// several languages, the one-entry plural cache and the stored forms.

#include "core/report_capture.h"
#include "core/string/translation_test_helpers.h"
#include "core/variant/variant.h"

#include <gtest/gtest.h>

namespace {

Vector<String> forms(std::initializer_list<const char *> p_texts) {
	Vector<String> result;
	for (const char *text : p_texts) {
		result.push_back(String(text));
	}
	return result;
}

TEST(Translation, BaseCatalogueIgnoresContextWithAWarning) {
	ensure_translation_classes();
	Ref<Translation> translation;
	translation.instantiate();
	EXPECT_EQ(translation->get_locale(), "en");
	EXPECT_EQ(translation->get_save_class(), "Translation");
	EXPECT_EQ(translation->get_base_extension(), "translation");
	translation->add_message("x", "y");
	ReportCapture capture;
	EXPECT_EQ(translation->get_message("x", "menu"), StringName("y"));
	EXPECT_EQ(count_reports(capture, "doesn't handle context"), 1);
	EXPECT_EQ(translation->get_message("missing"), StringName());
}

TEST(Translation, BasePluralMessagesKeepTheFirstForm) {
	ensure_translation_classes();
	Ref<Translation> translation;
	translation.instantiate();
	ReportCapture capture;
	translation->add_plural_message("apple", forms({ "pomme", "pommes" }));
	EXPECT_EQ(translation->get_message("apple"), StringName("pomme"));
	translation->add_plural_message("pear", Vector<String>());
	EXPECT_EQ(count_reports(capture, "p_plural_xlated_texts passed in is empty"), 1);
	EXPECT_EQ(count_reports(capture, "doesn't handle plural messages"), 2);
	EXPECT_EQ(translation->get_message_count(), 1);
	EXPECT_EQ(translation->get_plural_message("apple", "apples", 5), StringName("pomme"));
}

TEST(Translation, LocaleIsStandardizedAndMessagesRoundTrip) {
	ensure_translation_classes();
	Ref<Translation> translation;
	translation.instantiate();
	translation->set_locale("en-US");
	EXPECT_EQ(translation->get_locale(), "en_US");
	translation->set_locale("en-us");
	EXPECT_EQ(translation->get_locale(), "en");

	Dictionary stored;
	stored[String("hello")] = String("bonjour");
	stored[StringName("bye")] = StringName("au revoir");
	stored[int64_t(3)] = String("three");
	translation->_set_messages(stored);
	EXPECT_EQ(translation->get_message("hello"), StringName("bonjour"));
	EXPECT_EQ(translation->get_message(StringName()), StringName("three"));
	const Vector<String> list = translation->get_message_list();
	ASSERT_EQ(list.size(), 3);
	EXPECT_EQ(list[0], "hello");
	EXPECT_EQ(translation->get_translated_message_list()[1], "au revoir");
	const Dictionary back = translation->_get_messages();
	EXPECT_EQ(back.size(), 3);
	translation->erase_message("hello");
	EXPECT_EQ(translation->get_message_count(), 2);
}

TEST(TranslationPO, MessagesLiveUnderTheirContext) {
	ensure_translation_classes();
	Ref<TranslationPO> po;
	po.instantiate();
	po->add_message("Open", "Ouvrir");
	po->add_message("Open", "Ouvert", "state");
	EXPECT_EQ(po->get_message("Open"), StringName("Ouvrir"));
	EXPECT_EQ(po->get_message("Open", "state"), StringName("Ouvert"));
	EXPECT_EQ(po->get_message("Open", "other"), StringName());
	EXPECT_EQ(po->get_message("Close", "state"), StringName());
	EXPECT_EQ(po->get_message_count(), 2);
	// Lists hold the empty context only.
	EXPECT_EQ(po->get_message_list().size(), 1);
	EXPECT_EQ(po->get_translated_message_list().size(), 1);

	ReportCapture capture;
	po->add_message("Open", "Ouvre");
	EXPECT_EQ(count_reports(capture, "Double translations for \"Open\" under the same context \"\" for locale \"en\"."), 1);
	EXPECT_EQ(po->get_message("Open"), StringName("Ouvre"));
	po->erase_message("Open", "state");
	EXPECT_EQ(po->get_message("Open", "state"), StringName());
	EXPECT_EQ(po->get_message_count(), 1);
}

TEST(TranslationPO, PluralRuleHeaderIsSplitIntoATree) {
	ensure_translation_classes();
	Ref<TranslationPO> po;
	po.instantiate();
	po->set_plural_rule("Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n>=2 && n<=4 ? 1 : 2);");
	EXPECT_EQ(po->get_plural_forms(), 3);
	EXPECT_EQ(po->get_plural_rule(), "(n==1 ? 0 : n>=2 && n<=4 ? 1 : 2)");
	Ref<TranslationPO::EQNode> root = po->get_plural_tree();
	ASSERT_TRUE(root.is_valid());
	EXPECT_EQ(root->expression, "n==1");
	EXPECT_EQ(root->if_true->expression, "0");
	EXPECT_EQ(root->if_false->expression, "n>=2 && n<=4");
	EXPECT_EQ(root->if_false->if_false->expression, "2");

	po->set_plural_rule("nplurals=2; plural=(n != 1);");
	EXPECT_EQ(po->get_plural_forms(), 2);
	EXPECT_EQ(po->get_plural_tree()->expression, "n != 1");
	EXPECT_TRUE(po->get_plural_tree()->if_true.is_null());
}

struct PluralCase {
	const char *language;
	const char *header;
	int form_count;
	std::vector<std::pair<int, int>> n_to_form;
};

TEST(TranslationPO, PluralRulesOfSeveralLanguages) {
	ensure_translation_classes();
	const PluralCase cases[] = {
		{ "en", "nplurals=2; plural=(n != 1);", 2, { { 1, 0 }, { 0, 1 }, { 2, 1 } } },
		{ "ja", "nplurals=1; plural=0;", 1, { { 0, 0 }, { 1, 0 }, { 100, 0 } } },
		{ "fr", "nplurals=2; plural=(n > 1);", 2, { { 0, 0 }, { 1, 0 }, { 2, 1 } } },
		{ "pl", "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);", 3,
				{ { 1, 0 }, { 3, 1 }, { 12, 2 }, { 22, 1 }, { 5, 2 }, { 112, 2 } } },
		{ "ru", "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);", 3,
				{ { 1, 0 }, { 21, 0 }, { 11, 2 }, { 2, 1 }, { 14, 2 }, { 24, 1 }, { 0, 2 } } },
		{ "ar", "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5);", 6,
				{ { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 110, 3 }, { 11, 4 }, { 99, 4 }, { 100, 5 }, { 102, 5 } } },
	};
	for (const PluralCase &c : cases) {
		Ref<TranslationPO> po;
		po.instantiate();
		po->set_locale(c.language);
		po->set_plural_rule(c.header);
		ASSERT_EQ(po->get_plural_forms(), c.form_count) << c.language;
		Vector<String> texts;
		for (int i = 0; i < c.form_count; i++) {
			texts.push_back("form" + String::num_int64(i));
		}
		po->add_plural_message("file", texts);
		for (const std::pair<int, int> &pair : c.n_to_form) {
			EXPECT_EQ(String(po->get_plural_message("file", "files", pair.first)), "form" + String::num_int64(pair.second))
					<< c.language << " n = " << pair.first;
		}
	}
}

TEST(TranslationPO, WithoutARulePluralLookupPicksTheFirstForm) {
	ensure_translation_classes();
	Ref<TranslationPO> po;
	po.instantiate();
	// No rule: plural_forms is 0, so plural entries arrive through the stored form.
	Dictionary inner;
	inner[StringName("file")] = forms({ "fichier", "fichiers" });
	Dictionary stored;
	stored[StringName()] = inner;
	po->_set_messages(stored);
	for (int n : { 0, 1, 2, 7 }) {
		EXPECT_EQ(po->get_plural_message("file", "files", n), StringName("fichier"));
	}
}

TEST(TranslationPO, PluralFailuresReportAndAnswerEmpty) {
	ensure_translation_classes();
	Ref<TranslationPO> po;
	po.instantiate();
	po->set_plural_rule("nplurals=2; plural=n==1 ? 0 : 7;");
	ReportCapture capture;
	po->add_plural_message("file", forms({ "a" }));
	EXPECT_EQ(count_reports(capture, "don't match the required number of plural forms"), 1);
	EXPECT_EQ(po->get_message_count(), 0);
	po->add_plural_message("file", forms({ "file", "files" }));
	EXPECT_EQ(po->get_plural_message("file", "files", 1), StringName("file"));
	EXPECT_EQ(po->get_plural_message("file", "files", 3), StringName());
	EXPECT_EQ(count_reports(capture, "Plural index returned or number of plural translations is not valid"), 1);
	EXPECT_EQ(po->get_plural_message("file", "files", -1), StringName());
	EXPECT_EQ(count_reports(capture, "should not be negative"), 1);
	EXPECT_EQ(po->get_plural_message("nothing", "nothings", 1), StringName());

	// A rule the evaluator refuses selects form 0 after a report.
	po->set_plural_rule("nplurals=2; plural=n.size() ? 1 : 0;");
	EXPECT_EQ(po->get_plural_message("file", "files", 5), StringName("file"));
	EXPECT_EQ(count_reports(capture, "Cannot parse expression \"n.size()\""), 1);
	po->set_plural_rule("nplurals=2; plural=10 / (n - 2);");
	EXPECT_EQ(po->get_plural_message("file", "files", 2), StringName("file"));
	EXPECT_EQ(count_reports(capture, "Cannot evaluate expression"), 1);

	po->add_plural_message("file", forms({ "x", "y" }));
	EXPECT_EQ(count_reports(capture, "Double translations for \"file\" under the same context \"\" for locale en."), 1);
	EXPECT_EQ(po->get_message("file"), StringName("x"));
}

TEST(TranslationPO, PluralCacheIsDroppedByEveryChange) {
	ensure_translation_classes();
	Ref<TranslationPO> po;
	po.instantiate();
	po->set_plural_rule("nplurals=3; plural=n==1 ? 0 : n==2 ? 1 : 2;");
	po->add_plural_message("cat", forms({ "un chat", "deux chats", "des chats" }));
	EXPECT_EQ(po->get_plural_message("cat", "cats", 5), StringName("des chats"));

	// Same query after the forms are replaced: the new form, not a stale one.
	po->add_plural_message("cat", forms({ "a", "b", "c" }));
	EXPECT_EQ(po->get_plural_message("cat", "cats", 5), StringName("c"));

	// After erasure the remembered index must not be used.
	po->erase_message("cat");
	EXPECT_EQ(po->get_plural_message("cat", "cats", 5), StringName());

	// A shorter list through the stored form: the cached index 2 is out of range.
	po->add_plural_message("cat", forms({ "a", "b", "c" }));
	EXPECT_EQ(po->get_plural_message("cat", "cats", 5), StringName("c"));
	Dictionary inner;
	inner[StringName("cat")] = forms({ "only" });
	Dictionary stored;
	stored[StringName()] = inner;
	po->_set_messages(stored);
	ReportCapture capture;
	EXPECT_EQ(po->get_plural_message("cat", "cats", 5), StringName());
	EXPECT_EQ(count_reports(capture, "Plural index returned"), 1);

	// A new rule changes the answer for the same query.
	po->set_plural_rule("nplurals=1; plural=0;");
	EXPECT_EQ(po->get_plural_message("cat", "cats", 5), StringName("only"));
}

TEST(TranslationPO, StoredFormRoundTripsAndReplacesContexts) {
	ensure_translation_classes();
	Ref<TranslationPO> po;
	po.instantiate();
	po->add_message("a", "A");
	po->add_message("b", "B", "ctx");
	const Dictionary stored = po->_get_messages();
	Ref<TranslationPO> copy;
	copy.instantiate();
	copy->_set_messages(stored);
	EXPECT_EQ(copy->get_message("a"), StringName("A"));
	EXPECT_EQ(copy->get_message("b", "ctx"), StringName("B"));

	Dictionary replace;
	replace[StringName("ctx")] = int64_t(5); // Not a dictionary: the context is emptied.
	copy->_set_messages(replace);
	EXPECT_EQ(copy->get_message("b", "ctx"), StringName());
	EXPECT_EQ(copy->get_message("a"), StringName("A"));
}

} // namespace
