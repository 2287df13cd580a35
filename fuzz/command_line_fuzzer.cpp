// Feeds arbitrary argument lists to the command-line scan of the process
// entry: arguments are the input split at NUL bytes.

#include "main/main.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	std::vector<std::string> args(1);
	for (size_t i = 0; i < p_size; i++) {
		if (p_data[i] == 0) {
			args.emplace_back();
		} else {
			args.back().push_back(static_cast<char>(p_data[i]));
		}
	}
	std::vector<char *> argv;
	for (std::string &arg : args) {
		argv.push_back(arg.data());
	}
	Main::arguments_request_unit_tests(static_cast<int>(argv.size()), argv.data());
	return 0;
}
