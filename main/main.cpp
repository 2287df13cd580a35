// Start-up and shut-down stages of the engine.
//
// This is the first slice of the entry sequence: the command line is
// scanned for the options that stand on their own (help, version, the
// project path) and the project folder is located. The later stages grow
// here as the subsystems they create land.

#include "main/main.h"

#include "main/main_output.h"

#include "core/config/engine.h"
#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/register_core_types.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

/// Options gathered by `Main::setup` for the later stages.
struct StartupOptions {
	std::string project_path = ".";
	bool print_header = true;
};

StartupOptions startup_options;

/// The engine object, created first in `Main::setup` and deleted last in `Main::cleanup`.
Engine *engine = nullptr;

/// Undoes the core part of `Main::setup`: on its failure paths and at shut-down.
void teardown_core() {
	if (engine == nullptr) {
		return;
	}
	unregister_core_types();
	memdelete(engine);
	engine = nullptr;
}

/// `Main::setup`'s way out after the core exists: what it built goes again.
Error fail_setup(Error p_error) {
	teardown_core();
	return p_error;
}

bool file_exists(const std::string &p_path) {
	struct stat info = {};
	return stat(p_path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

void main_print(const std::string &p_text) {
	OS *os = OS::get_singleton();
	if (os != nullptr) {
		os->print("%s", p_text.c_str());
	} else {
		// Without an OS object (unit tests of the usage text) write directly.
		fwrite(p_text.data(), 1, p_text.size(), stdout);
	}
}

std::vector<std::string> registered_audio_driver_names() {
	// No audio driver is registered yet: the audio layer fills this list.
	return {};
}

std::vector<DisplayDriverHelpEntry> registered_display_drivers() {
	// No display server is registered yet: the display layer fills this list.
	return {};
}

bool Main::arguments_request_unit_tests(int p_argc, char *p_argv[]) {
	for (int i = 0; i < p_argc; i++) {
		const char *arg = p_argv[i];
		if (strcmp(arg, "--") == 0 || strcmp(arg, "++") == 0) {
			return false;
		}
		if (strcmp(arg, "--test") == 0) {
			return true;
		}
	}
	return false;
}

Error Main::setup(const char *p_execpath, int p_argc, char *p_argv[]) {
	startup_options = StartupOptions();

	// The core comes first: everything after it creates objects and names.
	engine = memnew(Engine);
	register_core_types();

	// The OS object keeps the engine arguments and, separately, those after
	// the user-argument separator.
	OS *os = OS::get_singleton();
	if (os != nullptr) {
		Vector<String> args;
		Vector<String> user_args;
		bool after_separator = false;
		for (int i = 0; i < p_argc; i++) {
			const String arg = String::utf8(p_argv[i]);
			if (!after_separator && (arg == "--" || arg == "++")) {
				after_separator = true;
				continue;
			}
			(after_separator ? user_args : args).push_back(arg);
		}
		os->set_command_line(p_execpath, args, user_args);
	}

	for (int i = 0; i < p_argc; i++) {
		const std::string arg = p_argv[i];
		if (arg == "--" || arg == "++") {
			break; // Everything after the separator belongs to the game.
		}
		if (arg == "-h" || arg == "--help" || arg == "/?") {
			print_help(p_execpath);
			return fail_setup(ERR_HELP);
		}
		if (arg == "--version") {
			main_print(build_version_string() + "\n");
			return fail_setup(ERR_HELP);
		}
		if (arg == "--no-header") {
			startup_options.print_header = false;
		} else if (arg == "--path") {
			if (i + 1 >= p_argc) {
				main_print("Missing relative or absolute path, aborting.\n");
				return fail_setup(ERR_INVALID_PARAMETER);
			}
			startup_options.project_path = p_argv[++i];
		} else if (arg.size() >= 13 && arg.ends_with("project.ormel")) {
			// A positional path to the project file names the project folder.
			const size_t slash = arg.find_last_of('/');
			startup_options.project_path = slash == std::string::npos ? "." : arg.substr(0, slash);
		}
	}

	if (!file_exists(startup_options.project_path + "/project.ormel")) {
		main_print("Error: Couldn't load project data at path \"" + startup_options.project_path +
				"\". Is the .pck file missing?\nIf you've renamed the executable, the associated .pck file should also be "
				"renamed to match the executable's name (without the extension).\n");
		return fail_setup(ERR_INVALID_PARAMETER);
	}

	if (startup_options.print_header) {
		print_header(false);
	}
	// The project settings do not exist yet; the base singletons that do are
	// published now, the others once the servers exist.
	register_core_settings();
	register_base_singletons();
	register_core_singletons();
	return OK;
}

bool Main::start() {
	// No main loop exists yet: the run ends after start-up.
	return true;
}

void Main::cleanup() {
	teardown_core();
}
