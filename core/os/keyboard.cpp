#include "core/os/keyboard.h"

#include "core/error/error_macros.h"
#include "core/string/ustring.h"

#include <atomic>

namespace {

struct KeyName {
	uint32_t key;
	const char *name;
};

#define KEY_NAME(m_key, m_name) KeyName{ m_key, m_name },

constexpr KeyName key_names[] = {
#include "core/os/keyboard_names.inc"
};

#undef KEY_NAME

constexpr int KEY_NAME_COUNT = int(sizeof(key_names) / sizeof(key_names[0]));
static_assert(KEY_NAME_COUNT == 192, "The key-name table has 192 rows.");

std::atomic<KeyboardFeatureQuery> feature_query{ nullptr };

bool host_has_feature(const char *p_feature) {
	const KeyboardFeatureQuery query = feature_query.load(std::memory_order_acquire);
	return query != nullptr && query(String(p_feature));
}

// Modifier names come from the table so they always match the key names.
void append_modifier(String &r_text, Key p_key) {
	r_text += find_keycode_name(p_key);
	r_text += "+";
}

} // namespace

void keyboard_set_feature_query(KeyboardFeatureQuery p_query) {
	feature_query.store(p_query, std::memory_order_release);
}

String key_code_to_text(Key p_code) {
	const uint32_t code = uint32_t(p_code);
	String text;
	if (code & uint32_t(KeyModifierMask::SHIFT)) {
		append_modifier(text, Key::SHIFT);
	}
	if (code & uint32_t(KeyModifierMask::ALT)) {
		append_modifier(text, Key::ALT);
	}
	if (code & uint32_t(KeyModifierMask::CMD_OR_CTRL)) {
		const bool command_is_meta = host_has_feature("macos") || host_has_feature("web_macos") || host_has_feature("web_ios");
		append_modifier(text, command_is_meta ? Key::META : Key::CTRL);
	}
	if (code & uint32_t(KeyModifierMask::CTRL)) {
		append_modifier(text, Key::CTRL);
	}
	if (code & uint32_t(KeyModifierMask::META)) {
		append_modifier(text, Key::META);
	}

	const uint32_t key = code & uint32_t(KeyModifierMask::CODE_MASK);
	if (key == 0) {
		return text;
	}
	const char *name = find_keycode_name(Key(key));
	if (name != nullptr) {
		text += name;
	} else if (key > 0x10FFFF || (key >= 0xD800 && key <= 0xDFFF)) {
		// Not a character (an unnamed special key or a surrogate): show the
		// replacement character without the text layer's repair report.
		text += char32_t(0xFFFD);
	} else {
		text += char32_t(key);
	}
	return text;
}

String keycode_get_string(Key p_code) {
	return key_code_to_text(p_code);
}

Key find_keycode(const String &p_name) {
	for (const KeyName &row : key_names) {
		if (p_name.nocasecmp_to(String(row.name)) == 0) {
			return Key(row.key);
		}
	}
	return Key::NONE;
}

const char *find_keycode_name(Key p_key) {
	const uint32_t key = uint32_t(p_key) & uint32_t(KeyModifierMask::CODE_MASK);
	for (const KeyName &row : key_names) {
		if (row.key == key) {
			return row.name;
		}
	}
	return nullptr;
}

bool keycode_has_unicode(Key p_key) {
	const uint32_t code = uint32_t(p_key);
	const bool special = (code >= 0x400001 && code <= 0x40003E) || code == 0x400042 || code == 0x400043 || code == 0x400045 ||
			(code >= 0x400048 && code <= 0x40004E) || (code >= 0x400054 && code <= 0x400073);
	return !special;
}

int keycode_get_count() {
	return KEY_NAME_COUNT;
}

uint32_t keycode_get_value_by_index(int p_index) {
	ERR_FAIL_INDEX_V(p_index, KEY_NAME_COUNT, 0);
	return key_names[p_index].key;
}

const char *keycode_get_name_by_index(int p_index) {
	ERR_FAIL_INDEX_V(p_index, KEY_NAME_COUNT, nullptr);
	return key_names[p_index].name;
}
