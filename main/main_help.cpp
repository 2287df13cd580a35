// The start-up header and the command-line usage text.
//
// The option table is data: one row per option, grouped by section, with
// its description and any continuation lines. `Main::print_help` walks it.

#include "core/version.h"
#include "main/main.h"
#include "main/main_output.h"

#include <ctime>
#include <span>
#include <string>
#include <vector>

namespace {

/// One row of the usage text.
struct HelpOption {
	const char *option; ///< Option text with its argument legend, e.g. "--path <directory>".
	const char *description; ///< First description line, ending in "\n"; null when built at run time.
	std::vector<const char *> continuation = {}; ///< Further description lines, each ending in "\n".
};

/// One titled group of options.
struct HelpSection {
	const char *title;
	std::vector<HelpOption> options;
};

// Descriptions built at run time from the registered drivers.
constexpr const char *AUDIO_DRIVER_OPTION = "--audio-driver <driver>";
constexpr const char *DISPLAY_DRIVER_OPTION = "--display-driver <driver>";

const std::vector<HelpSection> &help_sections() {
	static const std::vector<HelpSection> sections = {
		{ "General options",
				{
						{ "-h, --help", "Display this help message.\n" },
						{ "--version", "Display the version string.\n" },
						{ "-v, --verbose", "Use verbose stdout mode.\n" },
						{ "--quiet", "Quiet mode, silences stdout messages. Errors are still displayed.\n" },
						{ "--no-header", "Do not print engine version and rendering method header on startup.\n" },
				} },
		{ "Run options",
				{
						{ "--, ++", "Separator for user-provided arguments. Following arguments are not used by the engine, but can be read from `OS.get_cmdline_user_args()`.\n" },
						{ "--quit", "Quit after the first iteration.\n" },
						{ "--quit-after <int>", "Quit after the given number of iterations. Set to 0 to disable.\n" },
						{ "-l, --language <locale>", "Use a specific locale (<locale> being a two-letter code).\n" },
						{ "--path <directory>", "Path to a project (<directory> must contain a \"project.ormel\" file).\n" },
						{ "--scene <path>", "Path or UID of a scene in the project that should be started.\n" },
						{ "-u, --upwards", "Scan folders upwards for project.ormel file.\n" },
						{ "--main-pack <file>", "Path to a pack (.pck) file to load.\n" },
						{ "--render-thread <mode>", "Render thread mode (\"unsafe\" [deprecated], \"safe\", \"separate\").\n" },
						{ "--remote-fs <address>", "Remote filesystem (<host/IP>[:<port>] address).\n" },
						{ "--remote-fs-password <password>", "Password for remote filesystem.\n" },
						{ AUDIO_DRIVER_OPTION, nullptr },
						{ DISPLAY_DRIVER_OPTION, nullptr },
						{ "--audio-output-latency <ms>", "Override audio output latency in milliseconds (default is 15 ms).\n",
								{ "Lower values make sound playback more reactive but increase CPU usage, and may result in audio cracking if the CPU can't keep up.\n" } },
						{ "--rendering-method <renderer>", "Renderer name. Requires driver support.\n" },
						{ "--rendering-driver <driver>", "Rendering driver (depends on display driver).\n" },
						{ "--gpu-index <device_index>", "Use a specific GPU (run with --verbose to get a list of available devices).\n" },
						{ "--text-driver <driver>", "Text driver (used for font rendering, bidirectional support and shaping).\n" },
						{ "--tablet-driver <driver>", "Pen tablet input driver.\n" },
						{ "--headless", "Enable headless mode (--display-driver headless --audio-driver Dummy). Useful for servers and with --script.\n" },
						{ "--log-file <file>", "Write output/error log to the specified path instead of the default location defined by the project.\n",
								{ "<file> path should be absolute or relative to the project directory.\n" } },
						{ "--write-movie <file>", "Write a video to the specified path (usually with .avi or .png extension).\n",
								{ "--fixed-fps is forced when enabled, but it can be used to change movie FPS.\n",
										"--disable-vsync can speed up movie writing but makes interaction more difficult.\n",
										"--quit-after can be used to specify the number of frames to write.\n" } },
				} },
		{ "Display options",
				{
						{ "-f, --fullscreen", "Request fullscreen mode.\n" },
						{ "-m, --maximized", "Request a maximized window.\n" },
						{ "-w, --windowed", "Request windowed mode.\n" },
						{ "-t, --always-on-top", "Request an always-on-top window.\n" },
						{ "--resolution <W>x<H>", "Request window resolution.\n" },
						{ "--position <X>,<Y>", "Request window position.\n" },
						{ "--screen <N>", "Request window screen.\n" },
						{ "--single-window", "Use a single window (no separate subwindows).\n" },
						{ "--xr-mode <mode>", "Select XR (Extended Reality) mode [\"default\", \"off\", \"on\"].\n" },
						{ "--wid <window_id>", "Request parented to window.\n" },
						{ "--accessibility <mode>", "Select accessibility mode ['auto' (when screen reader is running, default), 'always', 'disabled'].\n" },
				} },
		{ "Debug options",
				{
						{ "-d, --debug", "Debug (local stdout debugger).\n" },
						{ "-b, --breakpoints", "Breakpoint list as source::line comma-separated pairs, no spaces (use %%20 instead).\n" },
						{ "--ignore-error-breaks", "If debugger is connected, prevents sending error breakpoints.\n" },
						{ "--profiling", "Enable profiling in the script debugger.\n" },
						{ "--gpu-profile", "Show a GPU profile of the tasks that took the most time during frame rendering.\n" },
						{ "--gpu-validation", "Enable graphics API validation layers for debugging.\n" },
						{ "--generate-spirv-debug-info", "Generate SPIR-V debug information. This allows source-level shader debugging with RenderDoc.\n" },
						{ "--remote-debug <uri>", "Remote debug (<protocol>://<host/IP>[:<port>], e.g. tcp://127.0.0.1:6007).\n" },
						{ "--single-threaded-scene", "Force scene tree to run in single-threaded mode. Sub-thread groups are disabled and run on the main thread.\n" },
						{ "--max-fps <fps>", "Set a maximum number of frames per second rendered (can be used to limit power usage). A value of 0 results in unlimited framerate.\n" },
						{ "--frame-delay <ms>", "Simulate high CPU load (delay each frame by <ms> milliseconds). Do not use as a FPS limiter; use --max-fps instead.\n" },
						{ "--time-scale <scale>", "Force time scale (higher values are faster, 1.0 is normal speed).\n" },
						{ "--disable-vsync", "Forces disabling of vertical synchronization, even if enabled in the project settings. Does not override driver-level V-Sync enforcement.\n" },
						{ "--disable-render-loop", "Disable render loop so rendering only occurs when called explicitly from script.\n" },
						{ "--disable-crash-handler", "Disable crash handler when supported by the platform code.\n" },
						{ "--fixed-fps <fps>", "Force a fixed number of frames per second. This setting disables real-time synchronization.\n" },
						{ "--delta-smoothing <enable>", "Enable or disable frame delta smoothing [\"enable\", \"disable\"].\n" },
						{ "--print-fps", "Print the frames per second to the stdout.\n" },
				} },
		{ "Standalone tools",
				{
						{ "-s, --script <script>", "Run a script.\n" },
						{ "--main-loop <main_loop_name>", "Run a MainLoop specified by its global class name.\n" },
						{ "--check-only", "Only parse for errors and quit (use with --script).\n" },
				} },
	};
	return sections;
}

void replace_all(std::string &r_text, const std::string &p_key, const std::string &p_with) {
	size_t pos = 0;
	while ((pos = r_text.find(p_key, pos)) != std::string::npos) {
		r_text.replace(pos, p_key.size(), p_with);
		pos += p_with.size();
	}
}

/// Quotes each name as "\"name\"" and joins them with ", ".
std::string quoted_list(std::span<const std::string> p_names) {
	std::string list;
	for (size_t i = 0; i < p_names.size(); i++) {
		if (i > 0) {
			list += ", ";
		}
		list += "\"" + p_names[i] + "\"";
	}
	return list;
}

std::string format_build_time(long long p_unix_time) {
	const time_t t = static_cast<time_t>(p_unix_time);
	struct tm parts = {};
	gmtime_r(&t, &parts);
	char text[32];
	strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &parts);
	return text;
}

} // namespace

std::string format_option_text(const std::string &p_option) {
	std::string text = p_option;
	if (text.size() < 32) {
		text.append(32 - text.size(), ' ');
	}
	replace_all(text, "[", "\033[96m[");
	replace_all(text, "]", "]\033[0m");
	replace_all(text, "<", "\033[95m<");
	replace_all(text, ">", ">\033[0m");
	return text;
}

void print_option_line(const std::string &p_option, const std::string &p_description) {
	if (!p_option.empty()) {
		main_print("  \033[92m" + format_option_text(p_option) + "  \033[1;92mR\033[0m  " + p_description);
	} else {
		main_print("  \033[92m" + format_option_text(p_option) + "   \033[0m  \033[90m" + p_description);
	}
}

void Main::print_header(bool p_rich) {
	const std::string version = build_version_string();
	const std::string when = format_build_time(ORMEL_VERSION_TIMESTAMP);
	if (p_rich) {
		// Printed as a rich line: the line printer closes every style at its end.
		main_print(std::string("\033[38;5;39m") + ORMEL_VERSION_NAME + "\033[0m v" + version + " (" + when +
				" UTC) - \033[4m" + ORMEL_VERSION_WEBSITE + "\033[0m\n");
	} else {
		main_print(std::string(ORMEL_VERSION_NAME) + " v" + version + " (" + when + " UTC) - " + ORMEL_VERSION_WEBSITE + "\n");
	}
}

void Main::print_help(const char *p_binary) {
	print_help_with_drivers(p_binary, registered_audio_driver_names(), registered_display_drivers());
}

void print_help_with_drivers(const char *p_binary, std::span<const std::string> p_audio_drivers,
		std::span<const DisplayDriverHelpEntry> p_display_drivers) {
	Main::print_header(true);
	main_print("\033[90mFree and open source software under the terms of the MIT license.\033[0m\n");
	main_print("\033[90m(c) 2026-present Ormel Engine contributors.\033[0m\n");

	auto heading = [](const char *p_title) { main_print(std::string("\n\033[1;93m") + p_title + ":\033[0m\n"); };

	heading("Usage");
	main_print(std::string("  ") + p_binary + " \033[96m[options] [path to \"project.ormel\" file]\033[0m\n");

	heading("Option legend (this build = release export template)");
	main_print("  \033[1;92mR\033[0m  Available in editor builds, debug export templates and release export templates.\n");

	for (const HelpSection &section : help_sections()) {
		heading(section.title);
		for (const HelpOption &option : section.options) {
			std::string description;
			if (option.option == AUDIO_DRIVER_OPTION) {
				description = "Audio driver [" + quoted_list(p_audio_drivers) + "].\n";
			} else if (option.option == DISPLAY_DRIVER_OPTION) {
				description = "Display driver (and rendering driver) [";
				for (size_t i = 0; i < p_display_drivers.size(); i++) {
					if (i > 0) {
						description += ", ";
					}
					description += "\"" + p_display_drivers[i].name + "\" (" + quoted_list(p_display_drivers[i].rendering_drivers) + ")";
				}
				description += "].\n";
			} else {
				description = option.description;
			}
			print_option_line(option.option, description);
			for (const char *line : option.continuation) {
				print_option_line("", line);
			}
		}
	}
	main_print("\n");
}
