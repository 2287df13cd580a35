// Object properties by name: the provider chain, metadata and the class
// hooks the class macro chains.

#include "core/object/class_db_bind.h"
#include "core/object/object_extension.h"
#include "core/os/memory.h"
#include "core/templates/list.h"
#include "core/object/object_test_classes.h"
#include "core/report_capture.h"

#include <gtest/gtest.h>

namespace {

class Knobs : public Object {
	ORMCLASS(Knobs, Object);

public:
	int64_t level = 0;
	int64_t hooked = 0;
	void set_level(int64_t p_level) { level = p_level; }
	int64_t get_level() const { return level; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_level", &Knobs::set_level);
		ClassDB::bind_method("get_level", &Knobs::get_level);
		ADD_PROPERTY(PropertyInfo(Variant::INT, "level"), "set_level", "get_level");
	}
	bool _set(const StringName &p_name, const Variant &p_value) {
		if (p_name == StringName("hooked")) {
			hooked = int64_t(p_value);
			return true;
		}
		return false;
	}
	bool _get(const StringName &p_name, Variant &r_ret) const {
		if (p_name == StringName("hooked")) {
			r_ret = hooked;
			return true;
		}
		return false;
	}
	void _get_property_list(List<PropertyInfo> *p_list) const { p_list->push_back(PropertyInfo(Variant::INT, "hooked")); }
};

class FineKnobs : public Knobs {
	ORMCLASS(FineKnobs, Knobs);

protected:
	bool _set(const StringName &p_name, const Variant &p_value) {
		// The subclass is asked first and may take a name over.
		if (p_name == StringName("hooked")) {
			hooked = int64_t(p_value) * 10;
			return true;
		}
		return false;
	}
	void _get_property_list(List<PropertyInfo> *p_list) const { p_list->push_back(PropertyInfo(Variant::BOOL, "fine")); }
};

void register_knobs() {
	register_object_test_classes();
	ClassDB::register_class<Knobs>();
	ClassDB::register_class<FineKnobs>();
}

TEST(ObjectProperties, ProvidersInOrder) {
	register_knobs();
	Knobs *knobs = memnew(Knobs);
	bool valid = false;
	knobs->set("level", Variant(3), &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(knobs->level, 3);
	EXPECT_EQ(int64_t(knobs->get("level", &valid)), 3);
	EXPECT_TRUE(valid);

	knobs->set("hooked", Variant(5), &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(int64_t(knobs->get("hooked")), 5);

	knobs->set("nothing", Variant(1), &valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(knobs->get("nothing", &valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);

	EXPECT_EQ(int64_t(knobs->getvar(Variant("level"), &valid)), 3);
	EXPECT_TRUE(valid);
	knobs->getvar(Variant(1), &valid);
	EXPECT_FALSE(valid);
	memdelete(knobs);

	FineKnobs *fine = memnew(FineKnobs);
	fine->set("hooked", Variant(2));
	EXPECT_EQ(fine->hooked, 20);
	List<PropertyInfo> list;
	fine->get_property_list(&list);
	// Per class, parents first: heading, registered entries, then what the hook adds.
	struct Entry {
		const char *name;
		uint32_t usage;
	};
	const Entry expected[] = { { "Knobs", PROPERTY_USAGE_CATEGORY }, { "level", PROPERTY_USAGE_DEFAULT }, { "hooked", PROPERTY_USAGE_DEFAULT },
		{ "FineKnobs", PROPERTY_USAGE_CATEGORY }, { "fine", PROPERTY_USAGE_DEFAULT },
		{ "script", PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NEVER_DUPLICATE } };
	ASSERT_EQ(list.size(), 6);
	int i = 0;
	for (const PropertyInfo &info : list) {
		EXPECT_EQ(info.name, String(expected[i].name));
		EXPECT_EQ(info.usage, expected[i].usage);
		i++;
	}
	// Built in reverse, the most derived class comes first.
	List<PropertyInfo> reversed;
	fine->get_property_list(&reversed, true);
	ASSERT_EQ(reversed.size(), 6);
	EXPECT_EQ(reversed.front()->get().name, String("fine"));
	memdelete(fine);
}

TEST(ObjectProperties, Metadata) {
	register_knobs();
	Object *object = memnew(Object);
	object->set_meta("a", Variant(1));
	EXPECT_EQ(object->_get_property_list_changed_count(), 1u);
	EXPECT_EQ(int64_t(object->get("metadata/a")), 1);
	object->set("metadata/a", Variant(2));
	EXPECT_EQ(int64_t(object->get_meta("a")), 2);
	EXPECT_EQ(object->_get_property_list_changed_count(), 1u); // value changes announce nothing
	object->set("metadata/b", Variant(3));
	EXPECT_TRUE(object->has_meta("b"));
	EXPECT_EQ(object->_get_property_list_changed_count(), 2u);

	object->set_meta("_hidden", Variant(4));
	EXPECT_EQ(object->_get_property_list_changed_count(), 2u);
	object->remove_meta("a");
	EXPECT_FALSE(object->has_meta("a"));
	EXPECT_EQ(object->_get_property_list_changed_count(), 3u);
	bool valid = true;
	object->get("metadata/a", &valid);
	EXPECT_FALSE(valid);

	List<StringName> names;
	object->get_meta_list(&names);
	ASSERT_EQ(names.size(), 2);
	EXPECT_EQ(names.front()->get(), StringName("b"));

	ReportCapture capture;
	object->set_meta("1bad", Variant(1));
	object->set_meta("with-hyphen", Variant(1));
	EXPECT_EQ(object->get_meta("missing").get_type(), Variant::NIL);
	EXPECT_EQ(int64_t(object->get_meta("missing", Variant(9))), 9);
	ASSERT_EQ(capture.errors.size(), 3u);
	EXPECT_EQ(capture.errors[0], "Invalid metadata identifier: '1bad'.");
	EXPECT_EQ(capture.errors[1], "Invalid metadata identifier: 'with-hyphen'.");
	EXPECT_EQ(capture.errors[2], "The object does not have any 'meta' values with the key 'missing'.");
	memdelete(object);
}

TEST(ObjectProperties, ScriptValue) {
	register_knobs();
	Object *object = memnew(Object);
	object->set("script", Variant("not a script object"));
	EXPECT_EQ(object->get_script().get_type(), Variant::STRING);
	const uint32_t announced = object->_get_property_list_changed_count();
	object->set_script(Variant("not a script object"));
	EXPECT_EQ(object->_get_property_list_changed_count(), announced); // same value: nothing happens

	Object *other = memnew(Object);
	ReportCapture capture;
	object->set_script(Variant(other));
	ASSERT_EQ(capture.errors.size(), 1u);
	EXPECT_EQ(capture.errors[0], "Cannot set object script. Parameter should be null or a reference to a valid script.");
	EXPECT_EQ(object->get_script().get_type(), Variant::STRING);
	memdelete(other);
	memdelete(object);
}

} // namespace

namespace {

/// An extension class that lists one property and counts how its array comes back.
struct ListingExtension {
	ObjectExtension record;
	StringName property_name;
	String hint_string = "hint";
	ExtensionPropertyRecord listed[1];
	int freed_with_count = 0;
	int freed_without_count = 0;

	ListingExtension(const char *p_class, const char *p_property) :
			property_name(p_property) {
		record.class_name = p_class;
		listed[0].type = Variant::FLOAT;
		listed[0].name = &property_name;
		listed[0].hint_string = &hint_string;
		listed[0].usage = PROPERTY_USAGE_STORAGE;
	}
};

/// The instance data handed to the callbacks: both levels' records.
struct ListingInstance {
	ListingExtension *levels[2];
};

ListingExtension *level_of(void *p_instance, const ExtensionPropertyRecord *p_list) {
	for (ListingExtension *level : static_cast<ListingInstance *>(p_instance)->levels) {
		if (level->listed == p_list) {
			return level;
		}
	}
	return nullptr;
}

} // namespace

TEST(ObjectProperties, ExtensionClassesListBeforeTheEngineChain) {
	register_knobs();
	ListingExtension parent("ParentExt", "parent_value");
	ListingExtension child("ChildExt", "child_value");
	child.record.parent = &parent.record;
	ListingInstance instance{ { &child, &parent } };
	// The child lists its own entry; the parent lists its own.
	child.record.get_property_list = [](void *p_instance, uint32_t *r_count) -> const ExtensionPropertyRecord * {
		*r_count = 1;
		return static_cast<ListingInstance *>(p_instance)->levels[0]->listed;
	};
	parent.record.get_property_list = [](void *p_instance, uint32_t *r_count) -> const ExtensionPropertyRecord * {
		*r_count = 1;
		return static_cast<ListingInstance *>(p_instance)->levels[1]->listed;
	};
	// The child has both ways of taking the array back; only the newer one is used.
	child.record.free_property_list2 = [](void *p_instance, const ExtensionPropertyRecord *p_list, uint32_t p_count) {
		level_of(p_instance, p_list)->freed_with_count += int(p_count);
	};
	child.record.free_property_list = [](void *p_instance, const ExtensionPropertyRecord *p_list) {
		level_of(p_instance, p_list)->freed_without_count++;
	};
	parent.record.free_property_list = child.record.free_property_list;

	Knobs *knobs = memnew(Knobs);
	knobs->_set_extension(&child.record, &instance);
	List<PropertyInfo> list;
	knobs->get_property_list(&list);
	knobs->_set_extension(nullptr, nullptr);
	memdelete(knobs);

	const char *expected[] = { "ChildExt", "child_value", "ParentExt", "parent_value", "Knobs", "level", "hooked", "script" };
	ASSERT_EQ(list.size(), int(std::size(expected)));
	int i = 0;
	for (const PropertyInfo &info : list) {
		EXPECT_EQ(info.name, String(expected[i]));
		i++;
	}
	const PropertyInfo &listed = list.front()->next()->get();
	EXPECT_EQ(listed.type, Variant::FLOAT);
	EXPECT_EQ(listed.hint_string, "hint");
	EXPECT_EQ(listed.usage, uint32_t(PROPERTY_USAGE_STORAGE));
	EXPECT_EQ(list.front()->get().usage, uint32_t(PROPERTY_USAGE_CATEGORY));
	EXPECT_EQ(child.freed_with_count, 1);
	EXPECT_EQ(child.freed_without_count, 0);
	EXPECT_EQ(parent.freed_without_count, 1);
}
