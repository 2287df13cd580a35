// Engine: timing setters with their limits, the singleton registry and the
// engine information dictionaries.

#include "core/config/engine.h"
#include "core/report_capture.h"
#include "core/variant/variant_tables_environment.h"

TEST(Engine, SettersClampOrRefuse) {
	Engine engine;
	ReportCapture capture;
	engine.set_max_fps(-5);
	EXPECT_EQ(engine.get_max_fps(), 0);
	engine.set_audio_latency(0);
	EXPECT_EQ(engine.get_audio_latency(), 1);
	engine.set_physics_ticks_per_second(0);
	EXPECT_EQ(engine.get_physics_ticks_per_second(), 60);
	engine.set_max_physics_steps_per_frame(-1);
	EXPECT_EQ(engine.get_max_physics_steps_per_frame(), 8);
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[0], "Engine iterations per second must be greater than 0.");
	EXPECT_EQ(capture.errors[1], "Maximum number of physics steps per frame must be greater than 0.");
}

TEST(Engine, SingletonRegistryKeepsFirstAndReportsUnknown) {
	Engine engine;
	EXPECT_EQ(Engine::get_singleton(), &engine);
	Object first;
	Object second;
	const Engine::Singleton fresh("X", &first);
	EXPECT_FALSE(fresh.user_created);
	EXPECT_FALSE(fresh.editor_only);
	EXPECT_EQ(fresh.class_name, StringName());
	engine.add_singleton(fresh);
	ReportCapture capture;
	engine.add_singleton(Engine::Singleton("X", &second));
	EXPECT_EQ(engine.get_singleton_object("X"), &first);
	EXPECT_TRUE(engine.has_singleton("X"));
	EXPECT_FALSE(engine.has_singleton("Y"));
	EXPECT_EQ(engine.get_singleton_object("Y"), nullptr);
	ASSERT_EQ(capture.errors.size(), 2u);
	EXPECT_EQ(capture.errors[0], "Can't register singleton 'X' because it already exists.");
	EXPECT_EQ(capture.errors[1], "Failed to retrieve non-existent singleton 'Y'.");
	EXPECT_EQ(engine.get_singletons().size(), 1);
	engine.remove_singleton("X");
	EXPECT_FALSE(engine.has_singleton("X"));
}

TEST(Engine, VersionAndCopyrightShapes) {
	ensure_variant_tables();
	Engine engine;
	const Dictionary version = engine.get_version_info();
	const int hex = int(version["major"]) * 65536 + int(version["minor"]) * 256 + int(version["patch"]);
	EXPECT_EQ(int(version["hex"]), hex);
	EXPECT_EQ(String(version["hash"]), String("unknown"));
	const String expected = String(version["major"]) + "." + String(version["minor"]) +
			(int(version["patch"]) != 0 ? "." + String(version["patch"]) : String()) + "-" + String(version["status"]) + " (" +
			String(version["build"]) + ")";
	EXPECT_EQ(String(version["string"]), expected);
	const Dictionary donors = engine.get_donor_info();
	EXPECT_EQ(donors.size(), 8);
	EXPECT_EQ(Array(donors["patrons"]).size(), 0);
	const TypedArray<Dictionary> copyright = engine.get_copyright_info();
	ASSERT_GE(copyright.size(), 1);
	EXPECT_EQ(Dictionary(copyright[0]).has("parts"), true);
}
