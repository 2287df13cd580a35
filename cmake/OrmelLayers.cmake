# Helpers that turn the source tree into libraries.
#
# A layer is a folder whose .cpp files (recursively) form one static library
# named ormel_<layer>. Files are globbed with CONFIGURE_DEPENDS so that a new
# file is picked up by the next build without touching CMake.

# ormel_add_layer(<name> DIR <folder> [DEPS <libs...>] [EXCLUDE <regex>])
function(ormel_add_layer name)
	cmake_parse_arguments(ARG "" "DIR;EXCLUDE" "DEPS" ${ARGN})
	file(GLOB_RECURSE sources CONFIGURE_DEPENDS
		${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.cpp ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.c)
	if(ARG_EXCLUDE)
		list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
	endif()
	set(deps)
	foreach(dep IN LISTS ARG_DEPS)
		if(TARGET ormel_${dep})
			list(APPEND deps ormel_${dep})
		elseif(NOT dep MATCHES "^(core|servers|scene|drivers|platform|main)$")
			list(APPEND deps ${dep})
		endif()
	endforeach()
	if(sources)
		add_library(ormel_${name} STATIC ${sources})
		target_include_directories(ormel_${name} PUBLIC ${CMAKE_SOURCE_DIR})
		target_link_libraries(ormel_${name} PUBLIC ${deps})
		ormel_apply_flags(ormel_${name})
	else()
		# A layer without sources yet still forwards its dependencies.
		add_library(ormel_${name} INTERFACE)
		target_include_directories(ormel_${name} INTERFACE ${CMAKE_SOURCE_DIR})
		target_link_libraries(ormel_${name} INTERFACE ${deps})
	endif()
endfunction()

# Every folder under modules/ is one library, ormel_module_<name>.
function(ormel_add_modules)
	set(libs)
	file(GLOB module_dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/modules/*)
	foreach(dir IN LISTS module_dirs)
		if(IS_DIRECTORY ${dir})
			get_filename_component(module ${dir} NAME)
			ormel_add_layer(module_${module} DIR modules/${module} DEPS scene servers core ${ORMEL_MODULE_${module}_DEPENDENCIES})
			list(APPEND libs module_${module})
		endif()
	endforeach()
	set(ORMEL_MODULE_LIBRARIES ${libs} PARENT_SCOPE)
endfunction()

# The version record: fixed numbers from project(), and the source revision
# and its commit time read from git at build time (rewritten only when they
# change, so a commit does not force a rebuild of anything else).
function(ormel_add_version_info)
	set(out ${CMAKE_BINARY_DIR}/generated/core/version_generated.gen.cpp)
	add_custom_target(ormel_version_stamp
		COMMAND ${CMAKE_COMMAND}
			-DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${out}
			-DVERSION_MAJOR=${PROJECT_VERSION_MAJOR}
			-DVERSION_MINOR=${PROJECT_VERSION_MINOR}
			-DVERSION_PATCH=${PROJECT_VERSION_PATCH}
			-P ${CMAKE_SOURCE_DIR}/cmake/write_version.cmake
		BYPRODUCTS ${out}
		COMMENT "Checking the source revision")
	add_library(ormel_version STATIC ${out})
	add_dependencies(ormel_version ormel_version_stamp)
	target_include_directories(ormel_version PUBLIC ${CMAKE_SOURCE_DIR})
	ormel_apply_flags(ormel_version)
endfunction()
