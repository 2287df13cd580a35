// Tool-text translation hook.

#include "core/string/tool_text.h"

#include "core/string/ustring.h"

namespace {
ToolTextTranslator tool_text_translator = nullptr;
} // namespace

void set_tool_text_translator(ToolTextTranslator p_translator) {
	tool_text_translator = p_translator;
}

String translate_tool_text(const String &p_message, const String &p_context) {
	if (tool_text_translator == nullptr) {
		return p_message;
	}
	return tool_text_translator(p_message, p_context);
}
