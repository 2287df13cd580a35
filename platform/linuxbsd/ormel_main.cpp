// Process entry of the Linux build.

#include "core/error/error_macros.h"
#include "main/main.h"
#include "platform/linuxbsd/os_linuxbsd.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char *argv[]) {
	// First of all: every message and report from here on goes through it.
	OS_LinuxBSD os;

	setlocale(LC_CTYPE, "");

	if (Main::arguments_request_unit_tests(argc, argv)) {
		ERR_PRINT("`--test` was specified on the command line, but this Ormel binary was compiled without support for unit tests. Aborting.\n"
				  "To be able to run unit tests, use the `tests=yes` SCons option when compiling Ormel.\n");
		return 1;
	}

	char *cwd = static_cast<char *>(malloc(4096));
	ERR_FAIL_NULL_V(cwd, ERR_OUT_OF_MEMORY);
	const bool have_cwd = getcwd(cwd, 4096) != nullptr;

	const Error setup_error = Main::setup(argv[0], argc - 1, &argv[1]);
	if (setup_error != OK) {
		free(cwd);
		return setup_error == ERR_HELP ? 0 : 1;
	}

	if (!Main::start()) {
		os.set_exit_status(1);
	}
	// The frame loop runs here once the OS object has one.
	Main::cleanup();

	if (have_cwd && chdir(cwd) != 0) {
		ERR_PRINT("Couldn't return to previous working directory.");
	}
	free(cwd);
	return os.get_exit_status();
}
