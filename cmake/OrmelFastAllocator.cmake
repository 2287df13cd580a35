# The general allocator behind `Memory` (core/os/memory.cpp).
#
# With ORMEL_FAST_ALLOCATOR, engine allocations are served by mimalloc
# (Debian libmimalloc-dev), called by name through `mi_malloc`/`mi_free`. The
# library is opened at run time with local symbol scope rather than linked:
# Debian's build also defines `malloc` and `free`, and linking it would
# replace the C allocator of the whole process, third-party libraries
# included. When the library is missing (at configure time or at run time)
# the engine keeps the C allocator.
#
# Sanitizer and fuzz builds always keep the C allocator, so that
# AddressSanitizer sees every engine allocation.

if(ORMEL_SANITIZE OR ORMEL_FUZZ)
	set(ORMEL_FAST_ALLOCATOR OFF CACHE BOOL "Serve the engine allocator from mimalloc when it is installed (never in sanitizer or fuzz builds)" FORCE)
endif()

if(ORMEL_FAST_ALLOCATOR)
	find_path(MIMALLOC_INCLUDE_DIR mimalloc.h)
	find_library(MIMALLOC_LIBRARY mimalloc)
	# The header (declarations only) lives in the system include folder.
	if(MIMALLOC_INCLUDE_DIR AND MIMALLOC_LIBRARY)
		# Open the library by its run-time name (the development link points
		# at it), so that only the run-time package is needed to run.
		set(ORMEL_MIMALLOC_RUNTIME_NAME "${MIMALLOC_LIBRARY}")
		if(IS_SYMLINK "${MIMALLOC_LIBRARY}")
			file(READ_SYMLINK "${MIMALLOC_LIBRARY}" ORMEL_MIMALLOC_LINK)
			get_filename_component(ORMEL_MIMALLOC_RUNTIME_NAME "${ORMEL_MIMALLOC_LINK}" NAME)
		endif()
		set_source_files_properties(${CMAKE_SOURCE_DIR}/core/os/memory.cpp PROPERTIES
			COMPILE_DEFINITIONS "ORMEL_FAST_ALLOCATOR_LIBRARY=\"${ORMEL_MIMALLOC_RUNTIME_NAME}\"")
		message(STATUS "Engine allocator: mimalloc (${ORMEL_MIMALLOC_RUNTIME_NAME})")
	else()
		message(STATUS "Engine allocator: C library (libmimalloc-dev not found)")
	endif()
else()
	message(STATUS "Engine allocator: C library")
endif()
