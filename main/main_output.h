#pragma once

// Console output and driver listings used by the start-up code.

#include <span>
#include <string>
#include <vector>

/// Writes text to standard output as it is (no line end added).
void main_print(const std::string &p_text);

/// One display driver as listed by the usage text: its name and the
/// rendering drivers it supports.
struct DisplayDriverHelpEntry {
	std::string name;
	std::vector<std::string> rendering_drivers;
};

/// Names of the registered audio drivers, in registration order.
std::vector<std::string> registered_audio_driver_names();

/// The registered display drivers, in registration order.
std::vector<DisplayDriverHelpEntry> registered_display_drivers();

/// Pads an option text to 32 characters and colours its "[…]" and "<…>" parts.
std::string format_option_text(const std::string &p_option);

/// Prints one option line; an empty option prints a grey continuation line.
void print_option_line(const std::string &p_option, const std::string &p_description);

/// The usage text with explicit driver lists (the registries' lists in `Main::print_help`).
void print_help_with_drivers(const char *p_binary, std::span<const std::string> p_audio_drivers,
		std::span<const DisplayDriverHelpEntry> p_display_drivers);
