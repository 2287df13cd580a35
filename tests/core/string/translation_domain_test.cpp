// Translation domains and the server: locale scoring, fallback,
// pseudolocalization, locale switching, named domains and the object hooks.

#include "core/report_capture.h"
#include "core/string/tool_text.h"
#include "core/string/translation_test_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(TranslationDomain, BestScoringCatalogueAnswersThenWeakerOnes) {
	ScopedTranslationServer server;
	server->set_locale("fr_CA");
	Ref<TranslationDomain> domain = server->get_or_add_domain("test.scoring");
	Ref<Translation> fr = make_catalogue("fr", "Hello", "Bonjour");
	fr->add_message("Car", "Voiture");
	Ref<Translation> fr_ca = make_catalogue("fr_CA", "Hello", "Allô");
	domain->add_translation(fr);
	domain->add_translation(fr_ca);
	domain->add_translation(fr_ca);
	EXPECT_EQ(String(domain->translate("Hello")), String::utf8("Allô"));
	EXPECT_EQ(String(domain->translate("Car")), "Voiture");
	EXPECT_EQ(domain->get_translation_object("fr_CA"), fr_ca);
	EXPECT_EQ(domain->get_translation_object("de"), Ref<Translation>());
	EXPECT_EQ(domain->get_loaded_locales().size(), 2);

	// Equal scores: the later catalogue in the set wins.
	Ref<Translation> fr_again = make_catalogue("fr", "Car", "Auto");
	domain->add_translation(fr_again);
	EXPECT_EQ(String(domain->translate("Car")), "Auto");
	EXPECT_EQ(domain->get_loaded_locales().size(), 2);

	domain->set_enabled(false);
	domain->set_pseudolocalization_enabled(true);
	EXPECT_EQ(String(domain->translate("Hello")), "Hello");
	EXPECT_EQ(String(domain->translate_plural("file", "files", 2)), "files");
}

TEST(TranslationDomain, FallbackLocaleAndUntranslatedMessages) {
	ScopedTranslationServer server;
	server->set_locale("de");
	server->set_fallback_locale("en");
	server->add_translation(make_catalogue("en", "greeting_id", "Hello"));
	EXPECT_EQ(String(server->translate("greeting_id")), "Hello");
	server->set_fallback_locale("e");
	EXPECT_EQ(String(server->translate("greeting_id")), "greeting_id");
	EXPECT_EQ(String(server->translate_plural("file", "files", 1)), "file");
	EXPECT_EQ(String(server->translate_plural("file", "files", 0)), "files");
	EXPECT_EQ(server->get_tool_locale(), "e");
}

TEST(TranslationDomain, PluralLookupGoesThroughTheCatalogues) {
	ScopedTranslationServer server;
	server->set_locale("pl");
	Ref<TranslationPO> po;
	po.instantiate();
	po->set_locale("pl");
	po->set_plural_rule("nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);");
	Vector<String> texts;
	texts.push_back("plik");
	texts.push_back("pliki");
	texts.push_back(String::utf8("plików"));
	po->add_plural_message("file", texts);
	server->add_translation(po);
	EXPECT_EQ(String(server->translate_plural("file", "files", 3)), "pliki");
	EXPECT_EQ(String(server->translate_plural("file", "files", 5)), String::utf8("plików"));
}

TEST(TranslationDomain, PseudolocalizationSettings) {
	ensure_translation_classes();
	Ref<TranslationDomain> domain;
	domain.instantiate();
	EXPECT_EQ(String(domain->pseudolocalize("Hello")), String::utf8("[Ĥéłłô]"));
	EXPECT_EQ(String(domain->pseudolocalize(StringName())), "");
	// Placeholders stay as they are.
	EXPECT_EQ(String(domain->pseudolocalize("%s a")), String::utf8("[%s á]"));

	domain->set_pseudolocalization_accents_enabled(false);
	domain->set_pseudolocalization_double_vowels_enabled(true);
	domain->set_pseudolocalization_expansion_ratio(1.0f);
	domain->set_pseudolocalization_prefix("<");
	domain->set_pseudolocalization_suffix(">");
	EXPECT_EQ(String(domain->pseudolocalize("Idea")), "<__IIdeeaa__>");

	domain->set_pseudolocalization_double_vowels_enabled(false);
	domain->set_pseudolocalization_expansion_ratio(0.0f);
	domain->set_pseudolocalization_override_enabled(true);
	EXPECT_EQ(String(domain->pseudolocalize("ab %d")), "<***%d>");

	domain->set_pseudolocalization_override_enabled(false);
	domain->set_pseudolocalization_fake_bidi_enabled(true);
	EXPECT_EQ(String(domain->pseudolocalize("a\nb%s")), String(U"<\u202Ea\u202C\n\u202Eb\u202C%s\u202E\u202C>"));

	domain->set_locale_override("pt-BR");
	EXPECT_EQ(domain->get_locale_override(), "pt_BR");
	domain->set_locale_override("");
	EXPECT_EQ(domain->get_locale_override(), "");
}

int translation_changes = 0;
void count_translation_change() {
	translation_changes++;
}

TEST(TranslationServer, LocaleSwitchingNotifiesOnlyOnChange) {
	ScopedTranslationServer server;
	server->set_translation_changed_callback(&count_translation_change);
	translation_changes = 0;
	EXPECT_EQ(server->get_locale(), "en");
	server->set_locale("de-AT");
	EXPECT_EQ(server->get_locale(), "de_AT");
	EXPECT_EQ(translation_changes, 1);
	server->set_locale("de_AT");
	EXPECT_EQ(translation_changes, 1);
	server->set_pseudolocalization_enabled(false);
	server->set_pseudolocalization_enabled(false);
	EXPECT_EQ(translation_changes, 3);

	server->add_translation(make_catalogue("de", "Hello", "Hallo"));
	server->add_translation(make_catalogue("de_AT", "Hello", "Servus"));
	EXPECT_EQ(String(server->translate("Hello")), "Servus");
	server->set_locale("de_DE");
	EXPECT_EQ(String(server->translate("Hello")), "Hallo");
	EXPECT_EQ(server->get_tool_locale(), "de");

	TranslationServerSettings settings;
	settings.test_locale = "  fr  ";
	settings.use_pseudolocalization = true;
	settings.prefix = "{";
	server->setup(settings);
	EXPECT_EQ(server->get_locale(), "fr");
	EXPECT_EQ(server->get_fallback_locale(), "en");
	EXPECT_TRUE(server->is_pseudolocalization_enabled());
	EXPECT_EQ(String(server->translate("Hi")), String::utf8("{Ĥí]"));
	settings.prefix = "[";
	server->reload_pseudolocalization(settings);
	EXPECT_EQ(String(server->pseudolocalize("Hi")), String::utf8("[Ĥí]"));

	EXPECT_EQ(server->compare_locales("fr_CA", "fr"), 5);
	EXPECT_EQ(server->compare_locales("pt_BR", "pt_PT"), 4);
	EXPECT_EQ(server->get_locale_name("de_AT"), "German, Austria");
}

TEST(TranslationServer, NamedDomains) {
	ScopedTranslationServer server;
	EXPECT_TRUE(server->has_domain(StringName()));
	EXPECT_TRUE(server->has_domain("ormel.editor"));
	EXPECT_TRUE(server->has_domain("ormel.properties"));
	EXPECT_TRUE(server->has_domain("ormel.documentation"));
	EXPECT_FALSE(server->has_domain("game.dialogue"));
	Ref<TranslationDomain> dialogue = server->get_or_add_domain("game.dialogue");
	EXPECT_TRUE(server->has_domain("game.dialogue"));
	EXPECT_EQ(server->get_or_add_domain("game.dialogue"), dialogue);
	server->remove_domain("game.dialogue");
	EXPECT_FALSE(server->has_domain("game.dialogue"));

	ReportCapture capture;
	server->remove_domain(StringName());
	EXPECT_EQ(count_reports(capture, "Cannot remove main translation domain."), 1);
	EXPECT_TRUE(server->get_or_add_domain(StringName()).is_valid());
}

TEST(TranslationServer, ObjectsTranslateThroughTheirDomain) {
	Object plain;
	EXPECT_EQ(plain.tr("Hello"), "Hello");
	EXPECT_EQ(plain.tr_n("file", "files", 3), "files");

	ScopedTranslationServer server;
	server->set_locale("fr");
	server->add_translation(make_catalogue("fr", "Hello", "Bonjour"));
	Object object;
	EXPECT_EQ(object.tr("Hello"), "Bonjour");
	object.set_message_translation(false);
	EXPECT_EQ(object.tr("Hello"), "Hello");
	object.set_message_translation(true);

	object.set_translation_domain("game.new");
	EXPECT_EQ(object.tr("Hello"), "Hello");
	EXPECT_TRUE(server->has_domain("game.new"));
	EXPECT_EQ(object.tr_n("file", "files", 1), "file");
}

TEST(TranslationServer, ToolTextsUseTheEditorDomainThenTheMainOne) {
	{
		ScopedTranslationServer server;
		server->set_locale("fr");
		server->get_editor_domain()->add_translation(make_catalogue("fr", "KiB", "Kio"));
		server->add_translation(make_catalogue("fr", "B", "o"));
		EXPECT_EQ(translate_tool_text("KiB", String()), "Kio");
		EXPECT_EQ(translate_tool_text("B", String()), "o");
		EXPECT_EQ(translate_tool_text("MiB", String()), "MiB");
	}
	// Without a server the hook is gone and texts come back unchanged.
	EXPECT_EQ(translate_tool_text("KiB", String()), "KiB");
}

} // namespace
