# Writes the generated version source (run by the ormel_version_stamp target).
# The revision hash and the build time come from the checked-out commit, so
# that two builds of one commit are identical.

set(hash "")
set(epoch 0)
find_package(Git QUIET)
if(GIT_FOUND)
	execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse HEAD
		OUTPUT_VARIABLE hash OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
	if(NOT rc EQUAL 0)
		set(hash "")
	endif()
	execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} log -1 --format=%ct
		OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
	if(NOT rc EQUAL 0 OR epoch STREQUAL "")
		set(epoch 0)
	endif()
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND epoch EQUAL 0)
	set(epoch $ENV{SOURCE_DATE_EPOCH})
endif()

set(content "// Generated at build time; do not edit.\n#include \"core/version.h\"\n\n")
string(APPEND content "const char *const ORMEL_VERSION_HASH = \"${hash}\";\n")
string(APPEND content "const long long ORMEL_VERSION_TIMESTAMP = ${epoch}LL;\n")

if(EXISTS ${OUTPUT})
	file(READ ${OUTPUT} old)
else()
	set(old "")
endif()
if(NOT old STREQUAL content)
	file(WRITE ${OUTPUT} "${content}")
endif()
