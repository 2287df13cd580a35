// Shortcut resource: event list, matching and text.

#include "core/input/input_event_shortcut.h"
#include "core/input/shortcut.h"
#include "core/error_capture.h"
#include "input_test_environment.h"

#include <gtest/gtest.h>

namespace {

class ShortcutTest : public ::testing::Test {
protected:
	void SetUp() override { ensure_input_test_types(); }
};

std::string text(const String &p_string) {
	return p_string.utf8().get_data();
}

TEST_F(ShortcutTest, EmptyOrInvalidEvents) {
	Ref<Shortcut> shortcut = make_event<Shortcut>();
	EXPECT_FALSE(shortcut->matches_event(make_key(Key::A)));
	EXPECT_EQ(text(shortcut->get_as_text()), "None");
	EXPECT_FALSE(shortcut->has_valid_event());

	Array junk;
	junk.push_back(Variant());
	Object *plain = memnew(Object);
	junk.push_back(Variant(plain));
	shortcut->set_events(junk);
	EXPECT_FALSE(shortcut->matches_event(make_key(Key::A)));
	EXPECT_EQ(text(shortcut->get_as_text()), "None");
	EXPECT_FALSE(shortcut->has_valid_event());
	memdelete(plain);

	// A freed element is skipped; the live key after it describes the shortcut.
	Array mixed;
	Object *gone = memnew(Object);
	mixed.push_back(Variant(gone));
	memdelete(gone);
	mixed.push_back(as_variant(make_key(Key::A, true, false, true)));
	shortcut->set_events(mixed);
	EXPECT_TRUE(shortcut->has_valid_event());
	EXPECT_EQ(text(shortcut->get_as_text()), "Ctrl+A");
}

TEST_F(ShortcutTest, MatchesExactlyAndByIdentity) {
	Ref<Shortcut> shortcut = make_event<Shortcut>();
	Array events;
	events.push_back(as_variant(make_key(Key::A, true, false, true)));
	shortcut->set_events(events);
	EXPECT_TRUE(shortcut->matches_event(make_key(Key::A, true, false, true)));
	EXPECT_FALSE(shortcut->matches_event(make_key(Key::A, true, true, true))); // exact modifiers
	EXPECT_FALSE(shortcut->matches_event(Ref<InputEvent>()));

	Ref<InputEventShortcut> trigger = make_event<InputEventShortcut>();
	trigger->set_shortcut(shortcut);
	EXPECT_TRUE(shortcut->matches_event(trigger));
	Ref<Shortcut> twin = make_event<Shortcut>();
	twin->set_events(events);
	Ref<InputEventShortcut> twin_trigger = make_event<InputEventShortcut>();
	twin_trigger->set_shortcut(twin);
	EXPECT_FALSE(shortcut->matches_event(twin_trigger)); // identity, not equal contents
	EXPECT_EQ(text(trigger->as_text()), "Input Event with Shortcut=Ctrl+A");
	EXPECT_EQ(text(trigger->to_string()), "InputEventShortcut: shortcut=Ctrl+A");
}

TEST_F(ShortcutTest, ShortcutEventsAreRefusedAndTheOldListKept) {
	Ref<Shortcut> shortcut = make_event<Shortcut>();
	Array first;
	first.push_back(as_variant(make_key(Key::A)));
	shortcut->set_events(first);
	InputChangeCounter counter;
	counter.watch(shortcut.ptr());

	Array bad;
	bad.push_back(as_variant(make_key(Key::B)));
	bad.push_back(as_variant(make_event<InputEventShortcut>()));
	ErrorCapture capture;
	shortcut->set_events(bad);
	EXPECT_EQ(capture.reports.size(), 1u);
	EXPECT_TRUE(capture.has("Cannot set a shortcut event to an instance of InputEventShortcut."));
	EXPECT_EQ(shortcut->get_events().size(), 1);
	EXPECT_EQ(counter.count, 0);

	Array good;
	good.push_back(as_variant(make_key(Key::C)));
	shortcut->set_events(good);
	EXPECT_EQ(counter.count, 1);
	// Shared, not copied.
	good.push_back(as_variant(make_key(Key::D)));
	EXPECT_EQ(shortcut->get_events().size(), 2);
}

TEST_F(ShortcutTest, EventsPropertyHint) {
	List<PropertyInfo> list;
	make_event<Shortcut>()->get_property_list(&list);
	bool found = false;
	for (const PropertyInfo &info : list) {
		if (info.name == "events") {
			found = true;
			EXPECT_EQ(info.hint, PROPERTY_HINT_ARRAY_TYPE);
			EXPECT_EQ(text(info.hint_string), "24/17:InputEvent");
		}
	}
	EXPECT_TRUE(found);
}

} // namespace
