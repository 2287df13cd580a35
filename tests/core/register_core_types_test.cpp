// Core registration: the registration kinds of the class table, resource
// base extensions, native structures, the common-name table, the singletons
// published at start-up and the resource leak report at shut-down.

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/core_bind.h"
#include "core/core_string_names.h"
#include "core/io/resource.h"
#include "core/io/resource_cache.h"
#include "core/io/resource_uid.h"
#include "core/object/class_db.h"
#include "core/object/worker_thread_pool.h"
#include "core/os/process_diagnostics.h"
#include "core/os/time.h"
#include "core/register_core_types.h"
#include "core/string/name_table_environment.h"

#include "tests/core/error_capture.h"
#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

void ensure_core_classes() {
	ensure_variant_tables();
	register_core_classes();
}

} // namespace

TEST(RegisterCoreTypes, RegistrationKinds) {
	ensure_core_classes();
	struct Row {
		const char *name;
		bool can_instantiate;
		bool is_virtual;
	};
	const Row rows[] = {
		{ "Object", true, false },
		{ "Script", false, false },
		{ "ScriptLanguage", false, false },
		{ "RefCounted", true, false },
		{ "Resource", true, false },
		{ "MissingResource", true, true },
		{ "StreamPeer", false, false },
		{ "StreamPeerBuffer", true, false },
		{ "StreamPeerTCP", true, false },
		{ "TCPServer", true, false },
		{ "PacketPeer", false, false },
		{ "TLSOptions", false, false },
		{ "FileAccess", false, false },
		{ "Thread", true, false },
		{ "Mutex", true, false },
		{ "Semaphore", true, false },
		{ "ConfigFile", true, false },
		{ "EncodedObjectAsID", true, false },
		{ "Image", true, false },
		{ "ImageFormatLoader", false, false },
		{ "ImageFormatLoaderExtension", true, false },
		{ "ResourceImporter", false, false },
	};
	// (Abstract rows that other topics' own registration helpers register as
	// creatable are left out: an abstract registration never clears a creator.)
	for (const Row &row : rows) {
		ASSERT_TRUE(ClassDB::class_exists(row.name)) << row.name;
		EXPECT_TRUE(ClassDB::is_class_exposed(row.name)) << row.name;
		EXPECT_EQ(ClassDB::can_instantiate(row.name), row.can_instantiate) << row.name;
		EXPECT_EQ(ClassDB::is_virtual(row.name), row.is_virtual) << row.name;
		EXPECT_EQ(ClassDB::get_api_type(row.name), ClassDB::API_CORE) << row.name;
	}
	// Custom-instance classes create through their own factory.
	EXPECT_TRUE(ClassDB::can_instantiate("Crypto"));
	EXPECT_TRUE(ClassDB::can_instantiate("HTTPClient"));
	// Classes of subsystems that do not exist yet are not stood in for.
	EXPECT_FALSE(ClassDB::class_exists("QXExtension"));
	EXPECT_FALSE(ClassDB::class_exists("QXExtensionManager"));
}

TEST(RegisterCoreTypes, RegistrationIsRepeatable) {
	ensure_core_classes();
	List<StringName> before;
	ClassDB::get_class_list(&before);
	register_core_classes();
	List<StringName> after;
	ClassDB::get_class_list(&after);
	EXPECT_EQ(before.size(), after.size());
	// Repeating the list keeps every kind.
	EXPECT_FALSE(ClassDB::can_instantiate("StreamPeer"));
	EXPECT_TRUE(ClassDB::is_virtual("MissingResource"));
}

TEST(RegisterCoreTypes, ResourceBaseExtensions) {
	ensure_core_classes();
	EXPECT_EQ(ClassDB::get_resource_base_extension_class("res"), StringName("Resource"));
	EXPECT_EQ(ClassDB::get_resource_base_extension_class("translation"), StringName("Translation"));
	EXPECT_TRUE(ClassDB::is_resource_extension("res"));
	EXPECT_FALSE(ClassDB::is_resource_extension("tres"));
	// The first mapping of an extension stays.
	ClassDB::add_resource_base_extension("res", "MissingResource");
	EXPECT_EQ(ClassDB::get_resource_base_extension_class("res"), StringName("Resource"));
	List<String> for_translation;
	ClassDB::get_extensions_for_type("OptimizedTranslation", &for_translation);
	EXPECT_TRUE(for_translation.find("translation") != nullptr);
	// A translation is a resource too, so "res" applies as well.
	EXPECT_TRUE(for_translation.find("res") != nullptr);
	List<String> for_resource;
	ClassDB::get_extensions_for_type("MissingResource", &for_resource);
	EXPECT_TRUE(for_resource.find("res") != nullptr);
	EXPECT_TRUE(for_resource.find("translation") == nullptr);
	List<String> for_ref_counted_only;
	ClassDB::get_extensions_for_type("ConfigFile", &for_ref_counted_only);
	EXPECT_TRUE(for_ref_counted_only.is_empty());
}

TEST(RegisterCoreTypes, NativeStructures) {
	ensure_core_classes();
	register_core_native_structs();
	List<StringName> names;
	ClassDB::get_native_struct_list(&names);
	ASSERT_GE(names.size(), 3);
	EXPECT_EQ(ClassDB::get_native_struct_code("ObjectID"), String("uint64_t id = 0"));
	EXPECT_EQ(ClassDB::get_native_struct_size("ObjectID"), 8u);
	EXPECT_EQ(ClassDB::get_native_struct_code("AudioFrame"), String("float left;float right"));
	EXPECT_EQ(ClassDB::get_native_struct_size("AudioFrame"), 8u);
	EXPECT_EQ(ClassDB::get_native_struct_size("ScriptLanguageExtensionProfilingInfo"), 40u);
	EXPECT_EQ(ClassDB::get_native_struct_size("NoSuchStruct"), 0u);
}

TEST(RegisterCoreTypes, CommonNames) {
	const bool created_here = CoreNames::get_singleton() == nullptr;
	if (created_here) {
		CoreNames::create();
	}
	ASSERT_NE(CoreNames_, nullptr);
	EXPECT_EQ(CoreNames_->free_, StringName("free"));
	EXPECT_EQ(CoreNames_->_iter_init, StringName("_iter_init"));
	EXPECT_EQ(CoreNames_->property_list_changed, StringName("property_list_changed"));
	EXPECT_EQ(CoreNames_->a8, StringName("a8"));
	if (created_here) {
		CoreNames::free();
		EXPECT_EQ(CoreNames::get_singleton(), nullptr);
	}
}

TEST(RegisterCoreTypes, SingletonsArePublishedUnderTheirNames) {
	ensure_core_classes();
	ASSERT_EQ(Engine::get_singleton(), nullptr) << "another test left an Engine behind";
	Engine engine;
	CoreBind::Geometry2D geometry_2d;
	CoreBind::Geometry3D geometry_3d;
	CoreBind::ResourceLoader resource_loader;
	CoreBind::ResourceSaver resource_saver;
	CoreBind::OS os_wrapper;
	CoreBind::Engine engine_wrapper;
	CoreBind::ClassDB class_db_wrapper;
	CoreBind::Marshalls marshalls;
	std::unique_ptr<Time> time;
	if (Time::get_singleton() == nullptr) {
		time = std::make_unique<Time>();
	}
	std::unique_ptr<ResourceUID> uid;
	if (ResourceUID::get_singleton() == nullptr) {
		uid = std::make_unique<ResourceUID>();
	}

	register_base_singletons();
	// The base stage publishes only the four base singletons (those that exist).
	EXPECT_TRUE(engine.has_singleton("Engine"));
	EXPECT_TRUE(engine.has_singleton("OS"));
	EXPECT_TRUE(engine.has_singleton("Time"));
	EXPECT_FALSE(engine.has_singleton("Geometry2D"));

	register_core_singletons();
	// Scripts get the wrappers, not the engine's own objects.
	EXPECT_EQ(engine.get_singleton_object("OS"), &os_wrapper);
	EXPECT_EQ(engine.get_singleton_object("Engine"), &engine_wrapper);
	EXPECT_EQ(engine.get_singleton_object("ClassDB"), &class_db_wrapper);
	EXPECT_EQ(engine.get_singleton_object("Geometry2D"), &geometry_2d);
	EXPECT_EQ(engine.get_singleton_object("Geometry3D"), &geometry_3d);
	EXPECT_EQ(engine.get_singleton_object("ResourceLoader"), &resource_loader);
	EXPECT_EQ(engine.get_singleton_object("ResourceSaver"), &resource_saver);
	EXPECT_EQ(engine.get_singleton_object("Marshalls"), &marshalls);
	EXPECT_EQ(engine.get_singleton_object("ResourceUID"), ResourceUID::get_singleton());
	EXPECT_EQ(String(os_wrapper.get_class_name()), String("OS"));
	EXPECT_TRUE(ClassDB::class_exists("Geometry2D"));
	EXPECT_TRUE(ClassDB::class_exists("Expression"));

	// A second publication keeps the first object and reports.
	ErrorCapture capture;
	register_core_singletons();
	EXPECT_EQ(engine.get_singleton_object("OS"), &os_wrapper);
	EXPECT_TRUE(capture.has("Can't register singleton 'Geometry2D' because it already exists."));
}

TEST(RegisterCoreTypes, ResourcesInUseAreReportedAndForgotten) {
	ensure_core_classes();
	ASSERT_EQ(ResourceCache::get_cached_resource_count(), 0);
	Ref<Resource> a;
	a.instantiate();
	a->set_path("res://leak_report/a.tres");
	Ref<Resource> b;
	b.instantiate();
	b->set_path("res://leak_report/b.tres");
	ASSERT_EQ(ResourceCache::get_cached_resource_count(), 2);
	{
		ErrorCapture capture;
		report_resources_in_use_and_clear_cache();
		EXPECT_TRUE(capture.has("2 resources still in use at exit (run with --verbose for details)."));
	}
	EXPECT_EQ(ResourceCache::get_cached_resource_count(), 0);
	// The resources themselves are untouched.
	EXPECT_EQ(a->get_path(), String("res://leak_report/a.tres"));

	// Nothing cached: nothing reported.
	ErrorCapture quiet;
	report_resources_in_use_and_clear_cache();
	EXPECT_TRUE(quiet.reports.empty());
}

TEST(RegisterCoreTypes, ResourcesInUseVerboseWording) {
	ensure_core_classes();
	ASSERT_EQ(ResourceCache::get_cached_resource_count(), 0);
	Ref<Resource> a;
	a.instantiate();
	a->set_path("res://leak_report/verbose.tres");
	const bool was_verbose = is_verbose_output();
	set_verbose_output(true);
	ErrorCapture capture;
	report_resources_in_use_and_clear_cache();
	set_verbose_output(was_verbose);
	EXPECT_TRUE(capture.has("1 resources still in use at exit."));
}

TEST(RegisterCoreTypes, CoreSettingsAreDefinedOnceTheSettingsExist) {
	ensure_core_classes();
	register_core_settings(); // No settings object yet: nothing to do, no report.

	ProjectSettings *settings = memnew(ProjectSettings);
	register_core_settings();
	struct Row {
		const char *name;
		int64_t value;
		const char *hint;
	};
	const Row rows[] = {
		{ "network/limits/tcp/connect_timeout_seconds", 30, "1,1800,1" },
		{ "network/limits/packet_peer_stream/max_buffer_po2", 16, "8,64,1,or_greater" },
	};
	List<PropertyInfo> listed;
	settings->get_property_list(&listed);
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		ASSERT_TRUE(settings->has_setting(row.name));
		EXPECT_EQ(int64_t(settings->get_setting(row.name)), row.value);
		String hint = "(not listed)";
		for (const PropertyInfo &info : listed) {
			if (info.name == row.name) {
				hint = info.hint_string;
			}
		}
		EXPECT_EQ(hint, row.hint);
	}
	memdelete(settings);
}
