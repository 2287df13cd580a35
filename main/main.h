#pragma once

#include "core/error/error_list.h"

#include <string>

/// The engine's start-up, frame loop and shut-down stages.
///
/// `main` (platform/linuxbsd/ormel_main.cpp) calls `setup`, then `start`,
/// then the OS object's run loop, which calls `iteration` once per frame,
/// and finally `cleanup`. Everything here runs on the main thread.
class Main {
public:
	/// First start-up stage: parses the command line and loads the project.
	/// Returns ERR_HELP after "--help" or "--version" (the process then
	/// exits with 0), another error when the engine cannot start.
	static Error setup(const char *p_execpath, int p_argc, char *p_argv[]);

	/// Builds the main loop and loads the main scene. Returns false on failure.
	static bool start();

	/// Tears down everything `setup` and `start` created, in reverse order.
	static void cleanup();

	/// Prints the start-up header; `p_rich` selects the coloured form.
	static void print_header(bool p_rich);

	/// Prints the command-line usage text to standard output.
	static void print_help(const char *p_binary);

	/// Scans the raw process arguments for "--test", stopping at the user
	/// argument separators "--" and "++". True when the scan found it.
	static bool arguments_request_unit_tests(int p_argc, char *p_argv[]);
};

/// The version text printed by "--version" and shown in the header: the
/// full build name, then "." and the first nine digits of the source
/// revision hash when the build carries one.
std::string build_version_string();

/// Same as `build_version_string`, for an explicit revision hash.
std::string build_version_string(const char *p_full_build, const char *p_hash);
