# Compiler flags shared by every target of the engine.
#
# The math must give the same bits on every build: no fused multiply-add
# contraction and no fast-math.

# Report paths relative to the source root ("core/os/memory.cpp"), whatever the
# checkout folder. (With a ccache base folder the compiler sees paths relative
# to the build folder instead; the error printer drops their leading "../".)
set(ORMEL_COMMON_FLAGS -Wall -Wextra -Wno-unused-parameter -ffp-contract=off -fno-fast-math
	-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
set(ORMEL_COMMON_DEFINITIONS)

if(ORMEL_GUARD_CHECKS)
	list(APPEND ORMEL_COMMON_DEFINITIONS ORMEL_GUARD_CHECKS=1)
endif()

set(ORMEL_SANITIZER_FLAGS)
if(ORMEL_SANITIZE)
	list(APPEND ORMEL_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
endif()
if(ORMEL_FUZZ)
	# The engine itself is instrumented for coverage; only the fuzz targets link the fuzzer's main.
	list(APPEND ORMEL_SANITIZER_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
endif()

# Applies the engine's flags to one target.
function(ormel_apply_flags target)
	target_compile_options(${target} PRIVATE ${ORMEL_COMMON_FLAGS} ${ORMEL_SANITIZER_FLAGS})
	target_compile_definitions(${target} PRIVATE ${ORMEL_COMMON_DEFINITIONS})
	target_link_options(${target} PRIVATE ${ORMEL_SANITIZER_FLAGS})
endfunction()
