#pragma once

// Translation of the engine's own tool texts (unit names, labels of
// built-in tools).
//
// The translation server plugs its editor-domain lookup in through
// `set_tool_text_translator`; until it does, texts come back unchanged.

class String;

/// Translates a tool text for `p_context` (empty: no context).
typedef String (*ToolTextTranslator)(const String &p_message, const String &p_context);

/// Installs the translator (null restores the identity). Call during
/// start-up or shut-down only: the hook is read without a lock.
void set_tool_text_translator(ToolTextTranslator p_translator);

/// The message translated for tool texts; unchanged when no translator is installed.
String translate_tool_text(const String &p_message, const String &p_context);
