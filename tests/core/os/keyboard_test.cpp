#include "core/os/keyboard.h"
#include "core/string/ustring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string std_str(const String &p_str) {
	return std::string(p_str.utf8().get_data());
}

TEST(Keyboard, KeyCodeText) {
	const uint32_t SHIFT = uint32_t(KeyModifierMask::SHIFT);
	const uint32_t ALT = uint32_t(KeyModifierMask::ALT);
	const uint32_t CMD = uint32_t(KeyModifierMask::CMD_OR_CTRL);
	const uint32_t CTRL = uint32_t(KeyModifierMask::CTRL);
	const uint32_t META = uint32_t(KeyModifierMask::META);
	struct Case {
		uint32_t code;
		const char *text;
	};
	const Case cases[] = {
		{ SHIFT | CTRL | 0x41, "Shift+Ctrl+A" },
		{ CMD | CTRL | 0x41, "Ctrl+Ctrl+A" },
		{ META | CTRL | ALT | SHIFT | CMD | 0x400001, "Shift+Alt+Ctrl+Ctrl+Meta+Escape" },
		{ 0xE9, "\xC3\xA9" }, // No row: the character itself.
		{ SHIFT | ALT, "Shift+Alt+" },
		{ 0, "" },
		{ 0x7FFFFF, "Unknown" },
		{ 0x400016, "Ctrl" },
		{ 0x400071, "On-screen keyboard" },
		{ 0x40003E, "F35" },
		{ 0x40008F, "Kp 9" },
		{ 0x20, "Space" },
		{ 0x5C, "BackSlash" },
		{ 0xA7, "Section" },
		{ 0x61, "a" }, // Lower-case letters have no row.
		{ 0x400000, "\xEF\xBF\xBD" }, // Unnamed special key: U+FFFD, no report.
		{ 0xD800, "\xEF\xBF\xBD" },
		{ uint32_t(KeyModifierMask::KPAD) | 0x31, "1" }, // Other modifier bits print nothing.
	};
	for (const Case &c : cases) {
		EXPECT_EQ(std_str(key_code_to_text(Key(c.code))), c.text) << std::hex << c.code;
		EXPECT_EQ(std_str(keycode_get_string(Key(c.code))), c.text);
	}
	EXPECT_EQ(std_str(key_code_to_text(Key::A | KeyModifierMask::SHIFT)), "Shift+A");
}

TEST(Keyboard, CommandIsMetaOnMacHosts) {
	keyboard_set_feature_query([](const String &p_feature) { return p_feature == "web_macos"; });
	EXPECT_EQ(std_str(key_code_to_text(Key::A | KeyModifierMask::CMD_OR_CTRL)), "Meta+A");
	keyboard_set_feature_query(nullptr);
	EXPECT_EQ(std_str(key_code_to_text(Key::A | KeyModifierMask::CMD_OR_CTRL)), "Ctrl+A");
}

TEST(Keyboard, Table) {
	ASSERT_EQ(keycode_get_count(), 192);
	EXPECT_EQ(keycode_get_value_by_index(0), 0x400001u);
	EXPECT_STREQ(keycode_get_name_by_index(0), "Escape");
	EXPECT_EQ(keycode_get_value_by_index(191), 0xA7u);
	EXPECT_STREQ(keycode_get_name_by_index(191), "Section");
	EXPECT_EQ(keycode_get_name_by_index(192), nullptr);
	// Values are unique except for the second Ctrl row; every name finds its own row's key.
	for (int i = 0; i < keycode_get_count(); i++) {
		EXPECT_EQ(uint32_t(find_keycode(keycode_get_name_by_index(i))), keycode_get_value_by_index(i)) << i;
		EXPECT_STREQ(find_keycode_name(Key(keycode_get_value_by_index(i))), keycode_get_name_by_index(i));
	}
}

TEST(Keyboard, FindKeycodeIgnoresCase) {
	struct Case {
		const char *name;
		uint32_t key;
	};
	const Case cases[] = {
		{ "escape", 0x400001 },
		{ "ESCAPE", 0x400001 },
		{ "kp enter", 0x400006 },
		{ "ctrl", 0x400016 },
		{ "a", 0x41 },
		{ "on-screen KEYBOARD", 0x400071 },
		{ "", 0 },
		{ "Esc", 0 },
		{ "Kp  Enter", 0 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(uint32_t(find_keycode(c.name)), c.key) << c.name;
	}
}

TEST(Keyboard, HasUnicode) {
	const uint32_t special[] = { 0x400001, 0x40003E, 0x400042, 0x400043, 0x400045, 0x400048, 0x40004E, 0x400054, 0x400073 };
	const uint32_t printable[] = { 0x41, 0x400000, 0x400044, 0x40004F, 0x400074, 0x400086, 0x7FFFFF,
		0x400001 | uint32_t(KeyModifierMask::SHIFT) };
	for (uint32_t code : special) {
		EXPECT_FALSE(keycode_has_unicode(Key(code))) << std::hex << code;
	}
	for (uint32_t code : printable) {
		EXPECT_TRUE(keycode_has_unicode(Key(code))) << std::hex << code;
	}
}

} // namespace
