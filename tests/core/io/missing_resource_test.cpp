#include "core/io/missing_resource.h"

#include "core/io/resource_test_classes.h"

#include <gtest/gtest.h>

namespace {

TEST(MissingResourceTest, RecordsThenOnlyReplaces) {
	ensure_resource_test_types();
	Ref<MissingResource> m;
	m.instantiate();
	m->set_original_class("VanishedTexture");
	bool valid = true;
	m->set("width", 4, &valid);
	EXPECT_FALSE(valid); // not recording: unknown names are refused

	m->set_recording_properties(true);
	m->set("width", 4, &valid);
	EXPECT_TRUE(valid);
	m->set("label", "x", &valid);
	m->set_recording_properties(false);
	m->set("width", 8, &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(int64_t(m->get("width")), 8);
	m->set("height", 2, &valid);
	EXPECT_FALSE(valid);

	List<PropertyInfo> list;
	m->get_property_list(&list);
	std::vector<std::string> held;
	std::vector<Variant::Type> types;
	bool after_own = false;
	for (const PropertyInfo &p : list) {
		if (p.name == StringName("recording_properties")) {
			after_own = true;
			continue;
		}
		if (after_own && p.name != StringName("script")) {
			held.push_back(String(p.name).utf8().get_data());
			types.push_back(p.type);
			EXPECT_EQ(p.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
		}
	}
	ASSERT_EQ(held.size(), 2u);
	EXPECT_EQ(list.back()->get().name, StringName("script")); // after everything the class lists
	EXPECT_EQ(held[0], "width");
	EXPECT_EQ(held[1], "label");
	EXPECT_EQ(types[0], Variant::INT);
	EXPECT_EQ(types[1], Variant::STRING);

	EXPECT_EQ(m->get_save_class(), String("VanishedTexture"));
	EXPECT_TRUE(m->is_class("MissingResource"));
	EXPECT_TRUE(m->is_class("Resource"));
}

} // namespace
