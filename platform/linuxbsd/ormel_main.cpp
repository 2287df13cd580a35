// Process entry of the Linux build.

#include "main/main.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char *argv[]) {
	setlocale(LC_CTYPE, "");

	if (Main::arguments_request_unit_tests(argc, argv)) {
		fputs("`--test` was specified on the command line, but this Ormel binary was compiled without support for unit tests. Aborting.\n"
			  "To be able to run unit tests, use the `tests=yes` SCons option when compiling Ormel.\n",
				stderr);
		return 1;
	}

	char *cwd = static_cast<char *>(malloc(4096));
	if (cwd == nullptr) {
		fputs("ERROR: Parameter \"cwd\" is null.\n", stderr);
		return 6; // ERR_OUT_OF_MEMORY
	}
	const bool have_cwd = getcwd(cwd, 4096) != nullptr;

	const Error setup_error = Main::setup(argv[0], argc - 1, &argv[1]);
	if (setup_error != OK) {
		free(cwd);
		return setup_error == ERR_HELP ? 0 : 1;
	}

	int exit_code = 0;
	if (!Main::start()) {
		exit_code = 1;
	}
	Main::cleanup();

	if (have_cwd && chdir(cwd) != 0) {
		fputs("ERROR: Couldn't return to previous working directory.\n", stderr);
	}
	free(cwd);
	return exit_code;
}
