// Core registration and teardown: the order of the core resource formats,
// the class default-value cache and its clean-up, the path part of leak
// lines, and what `unregister_core_types` releases.

#include "core/config/engine.h"
#include "core/input/register_input_types.h"
#include "core/io/core_resource_formats.h"
#include "core/io/file_access_encrypted.h"
#include "core/io/file_access_memory.h"
#include "core/io/resource.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_saver.h"
#include "core/object/class_db.h"
#include "core/object/class_db_bind.h"
#include "core/object/object_db.h"
#include "core/register_core_types.h"
#include "core/string/name_table_environment.h"

#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void ensure_core_classes() {
	ensure_variant_tables();
	register_core_classes();
}

void ensure_core_and_input_classes() {
	ensure_core_classes();
	register_input_types();
}

/// A class whose construction is counted, with two stored properties and
/// one that is only shown.
class DefaultsProbe : public RefCounted {
	ORMCLASS(DefaultsProbe, RefCounted);

public:
	static inline int constructed = 0;
	int speed = 3;
	String label = "made";
	int shown = 8;

	DefaultsProbe() { constructed++; }
	void set_speed(int p_value) { speed = p_value; }
	int get_speed() const { return speed; }
	void set_label(const String &p_value) { label = p_value; }
	String get_label() const { return label; }
	void set_shown(int p_value) { shown = p_value; }
	int get_shown() const { return shown; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_speed", &DefaultsProbe::set_speed);
		ClassDB::bind_method("get_speed", &DefaultsProbe::get_speed);
		ClassDB::bind_method("set_label", &DefaultsProbe::set_label);
		ClassDB::bind_method("get_label", &DefaultsProbe::get_label);
		ClassDB::bind_method("set_shown", &DefaultsProbe::set_shown);
		ClassDB::bind_method("get_shown", &DefaultsProbe::get_shown);
		ADD_PROPERTY(PropertyInfo(Variant::INT, "speed"), "set_speed", "get_speed");
		ADD_PROPERTY(PropertyInfo(Variant::STRING, "label"), "set_label", "get_label");
		ADD_PROPERTY(PropertyInfo(Variant::INT, "shown", PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_EDITOR), "set_shown", "get_shown");
	}
};

std::vector<std::string> loader_classes() {
	std::vector<std::string> names;
	for (int i = 0; i < ResourceLoader::get_loader_count(); i++) {
		names.push_back(String(ResourceLoader::get_loader(i)->get_class_name()).utf8().get_data());
	}
	return names;
}

} // namespace

TEST(ClassDefaultValues, ComputedOnceFromAFreshInstance) {
	ensure_core_and_input_classes();
	ClassDB::register_class<DefaultsProbe>();
	ClassDB::store_property_default("DefaultsProbe", "label", "declared");
	ClassDB::cleanup_defaults();
	const int before = DefaultsProbe::constructed;

	struct Case {
		const char *class_name;
		const char *property;
		bool valid;
		Variant expected;
	};
	const Case cases[] = {
		{ "DefaultsProbe", "speed", true, 3 },
		// A declared default wins over the instance's value.
		{ "DefaultsProbe", "label", true, "declared" },
		// Not stored: not a default.
		{ "DefaultsProbe", "shown", false, Variant() },
		{ "DefaultsProbe", "missing", false, Variant() },
		{ "InputEventAction", "strength", true, 1.0 },
		{ "InputEventAction", "event_index", true, int64_t(-1) },
		{ "InputEventMagnifyGesture", "factor", true, 1.0 },
		// Abstract or unknown: nothing to instantiate.
		{ "InputEvent", "device", false, Variant() },
		{ "NoSuchClass", "device", false, Variant() },
	};
	for (const Case &c : cases) {
		bool valid = !c.valid;
		const Variant value = ClassDB::class_get_property_default_value(c.class_name, c.property, &valid);
		EXPECT_EQ(valid, c.valid) << c.class_name << "." << c.property;
		EXPECT_EQ(value.get_type(), c.expected.get_type()) << c.class_name << "." << c.property;
		EXPECT_TRUE(value.hash_compare(c.expected)) << c.class_name << "." << c.property;
	}
	EXPECT_EQ(DefaultsProbe::constructed, before + 1);

	// Emptied at teardown: the next question instantiates again.
	ClassDB::cleanup_defaults();
	EXPECT_EQ(int(ClassDB::class_get_property_default_value("DefaultsProbe", "speed")), 3);
	EXPECT_EQ(DefaultsProbe::constructed, before + 2);
}

TEST(ClassDefaultValues, PublishedSingletonClassesAreNotInstantiated) {
	ensure_core_classes();
	ClassDB::register_class<DefaultsProbe>();
	ClassDB::cleanup_defaults();
	ASSERT_EQ(Engine::get_singleton(), nullptr) << "another test left an Engine behind";
	{
		Engine engine;
		Ref<DefaultsProbe> published;
		published.instantiate();
		engine.add_singleton(Engine::Singleton("DefaultsProbe", published.ptr()));
		const int before = DefaultsProbe::constructed;
		bool valid = true;
		EXPECT_EQ(ClassDB::class_get_property_default_value("DefaultsProbe", "speed", &valid).get_type(), Variant::NIL);
		EXPECT_FALSE(valid);
		EXPECT_EQ(DefaultsProbe::constructed, before);
		engine.remove_singleton("DefaultsProbe");
	}
	ClassDB::cleanup_defaults();
}

TEST(LeakReport, ResourcesAreNamedByPath) {
	ensure_core_classes();
	Ref<Resource> resource;
	resource.instantiate();
	resource->set_path("res://leaked.tres");
	MethodBind *resource_get_path = ClassDB::get_method("Resource", "get_path");
	ASSERT_NE(resource_get_path, nullptr);
	EXPECT_EQ(ObjectDB::_leaked_instance_path(resource.ptr(), nullptr, resource_get_path), " - Resource path: res://leaked.tres");
	// Without the bind (no such class registered) nothing is added.
	EXPECT_EQ(ObjectDB::_leaked_instance_path(resource.ptr(), nullptr, nullptr), "");
	Object *plain = memnew(Object);
	EXPECT_EQ(ObjectDB::_leaked_instance_path(plain, resource_get_path, resource_get_path), "");
	memdelete(plain);
}

TEST(CoreResourceFormats, InstalledInLoaderOrder) {
	ensure_core_classes();
	RUN_ISOLATED([](ChildChecks &checks) {
		// Start from empty lists, as at start-up.
		while (ResourceLoader::get_loader_count() > 0) {
			ResourceLoader::remove_resource_format_loader(ResourceLoader::get_loader(ResourceLoader::get_loader_count() - 1));
		}
		const int savers_before = ResourceSaver::get_saver_count();
		install_core_resource_formats_first();
		install_core_resource_formats_second();
		checks.check(loader_classes() ==
						std::vector<std::string>({ "TranslationLoaderPO", "ResourceFormatLoaderBinary", "ResourceFormatImporter",
								"ResourceFormatLoaderImage", "ResourceFormatLoaderCrypto", "ResourceFormatLoaderJSON" }),
				"loader order");
		checks.check_eq(ResourceSaver::get_saver_count(), savers_before + 4, "savers added");
		// A second installation adds nothing.
		install_core_resource_formats_first();
		install_core_resource_formats_second();
		checks.check_eq(ResourceLoader::get_loader_count(), 6, "installed once");
		uninstall_core_resource_formats();
		checks.check_eq(ResourceLoader::get_loader_count(), 0, "loaders removed");
		checks.check_eq(ResourceSaver::get_saver_count(), savers_before, "savers removed");
	});
}

TEST(CoreTeardown, ReleasesTheEncryptedFilesRandomGenerator) {
	ensure_core_classes();
	RUN_ISOLATED([](ChildChecks &checks) {
		{
			static uint8_t buffer[256];
			Ref<FileAccessMemory> memory(memnew(FileAccessMemory));
			memory->open_custom(buffer, sizeof(buffer));
			Vector<uint8_t> key;
			key.resize(32);
			key.fill(7);
			Ref<FileAccessEncrypted> encrypted(memnew(FileAccessEncrypted));
			// Writing without a given IV draws one from the shared generator.
			checks.check_eq(encrypted->open_and_parse(memory, key, FileAccessEncrypted::MODE_WRITE), OK, "open for writing");
			encrypted->close();
		}
		checks.check(FileAccessEncrypted::has_shared_random_generator(), "generator made on first use");
		unregister_core_types();
		checks.check(!FileAccessEncrypted::has_shared_random_generator(), "generator released");
		checks.check(!StringName::is_configured(), "name table closed");
	});
}
