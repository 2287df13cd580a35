// The translation classes' script interface through `Object::call`: a
// catalogue, a domain and the server, and the stored "messages" property.

#include "core/string/translation_test_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(TranslationBind, CatalogueDomainAndServerThroughCall) {
	ScopedTranslationServer server;
	Ref<Translation> catalogue = make_catalogue("fr", "Yes", "Oui");
	EXPECT_EQ(String(catalogue->call("get_locale")), String("fr"));
	catalogue->call("add_message", Variant(StringName("No")), Variant(StringName("Non")));
	EXPECT_EQ(static_cast<int64_t>(catalogue->call("get_message_count")), 2);
	EXPECT_EQ(String(catalogue->call("get_message", Variant(StringName("No")))), String("Non"));
	const Dictionary stored = catalogue->get("messages");
	EXPECT_EQ(stored.size(), 2);

	Ref<TranslationDomain> domain;
	domain.instantiate();
	domain->call("add_translation", Variant(static_cast<const Object *>(catalogue.ptr())));
	domain->set("pseudolocalization_prefix", Variant("<<"));
	EXPECT_EQ(domain->get_pseudolocalization_prefix(), String("<<"));
	EXPECT_TRUE(bool(domain->call("is_enabled")));

	server->call("set_locale", Variant("fr"));
	server->call("add_translation", Variant(static_cast<const Object *>(catalogue.ptr())));
	EXPECT_EQ(String(server->call("translate", Variant(StringName("Yes")))), String("Oui"));
	EXPECT_EQ(String(server->call("standardize_locale", Variant("en-US"))), String("en_US"));
	EXPECT_TRUE(bool(server->call("has_domain", Variant(StringName()))));
}

} // namespace
