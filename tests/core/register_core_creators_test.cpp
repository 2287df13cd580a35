// Objects created by class name start in the state their classes define:
// the input events (only a shortcut event starts pressed), images, missing
// resources and script extensions.

#include "core/input/input_event.h"
#include "core/input/register_input_types.h"
#include "core/io/image.h"
#include "core/io/missing_resource.h"
#include "core/object/class_db.h"
#include "core/object/script_extension.h"
#include "core/register_core_types.h"

#include "tests/core/variant/variant_tables_environment.h"

#include <gtest/gtest.h>

namespace {

void ensure_creator_classes() {
	ensure_variant_tables();
	register_core_classes();
	register_input_types();
}

/// Holds a counted object made by name.
template <class T>
Ref<T> make(const char *p_class) {
	Object *object = ClassDB::instantiate(p_class);
	EXPECT_NE(object, nullptr) << p_class;
	Ref<T> ref(Object::cast_to<T>(object));
	EXPECT_TRUE(ref.is_valid()) << p_class;
	return ref;
}

} // namespace

TEST(CoreInstanceCreators, OnlyTheShortcutEventStartsPressed) {
	ensure_creator_classes();
	const char *classes[] = { "InputEventKey", "InputEventShortcut", "InputEventMouseButton", "InputEventMouseMotion", "InputEventJoypadButton",
		"InputEventJoypadMotion", "InputEventScreenDrag", "InputEventScreenTouch", "InputEventAction", "InputEventMagnifyGesture",
		"InputEventPanGesture", "InputEventMIDI" };
	for (const char *name : classes) {
		Ref<InputEvent> event = make<InputEvent>(name);
		ASSERT_TRUE(event.is_valid()) << name;
		EXPECT_EQ(event->is_pressed(), String(name) == "InputEventShortcut") << name;
		EXPECT_FALSE(event->is_canceled()) << name;
		EXPECT_EQ(event->get_device(), 0) << name;
	}
}

TEST(CoreInstanceCreators, ResourcesAndScriptsStartEmpty) {
	ensure_creator_classes();
	Ref<Image> image = make<Image>("Image");
	EXPECT_EQ(image->get_format(), Image::FORMAT_L8);
	EXPECT_EQ(image->get_width(), 0);
	EXPECT_EQ(image->get_height(), 0);
	EXPECT_FALSE(image->has_mipmaps());
	EXPECT_TRUE(image->is_empty());

	Ref<MissingResource> missing = make<MissingResource>("MissingResource");
	EXPECT_EQ(missing->get_original_class(), "");
	EXPECT_FALSE(missing->is_recording_properties());

	Ref<ScriptExtension> script = make<ScriptExtension>("ScriptExtension");
	for (int i = 0; i < ScriptExtension::VIRTUAL_COUNT; i++) {
		EXPECT_EQ(script->_get_virtual_cache(i), 0u) << i;
	}
	EXPECT_EQ(script->get_path(), "");
}
