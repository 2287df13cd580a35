# Third-party libraries, all from Debian 12 packages (scripts/install-deps.sh
# installs them). Each is found once here and handed to the layer that uses it.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

set(ORMEL_CORE_DEPENDENCIES Threads::Threads ${CMAKE_DL_LIBS})

# Mbed TLS (Debian libmbedtls-dev, 2.28 API): the digests of the core's text
# operations need only its crypto library. Debian ships no pkg-config file or
# CMake package for it, so the library and header are looked up directly.
if(NOT TARGET MbedTLS::mbedcrypto)
	find_path(MBEDTLS_INCLUDE_DIR mbedtls/md5.h REQUIRED)
	find_library(MBEDCRYPTO_LIBRARY mbedcrypto REQUIRED)
	add_library(MbedTLS::mbedcrypto UNKNOWN IMPORTED)
	set_target_properties(MbedTLS::mbedcrypto PROPERTIES
		IMPORTED_LOCATION "${MBEDCRYPTO_LIBRARY}"
		INTERFACE_INCLUDE_DIRECTORIES "${MBEDTLS_INCLUDE_DIR}")
endif()
list(APPEND ORMEL_CORE_DEPENDENCIES MbedTLS::mbedcrypto)

# The Mbed TLS module also needs the certificate library (X.509 parsing and
# writing); mbedx509 sits on top of mbedcrypto.
if(NOT TARGET MbedTLS::mbedx509)
	find_library(MBEDX509_LIBRARY mbedx509 REQUIRED)
	add_library(MbedTLS::mbedx509 UNKNOWN IMPORTED)
	set_target_properties(MbedTLS::mbedx509 PROPERTIES
		IMPORTED_LOCATION "${MBEDX509_LIBRARY}"
		INTERFACE_INCLUDE_DIRECTORIES "${MBEDTLS_INCLUDE_DIR}"
		INTERFACE_LINK_LIBRARIES MbedTLS::mbedcrypto)
endif()
# Extra libraries of a module: ORMEL_MODULE_<folder name>_DEPENDENCIES.
set(ORMEL_MODULE_mbedtls_DEPENDENCIES MbedTLS::mbedx509 MbedTLS::mbedcrypto)

# Clipper (Debian libpolyclipping-dev): polygon boolean operations and offsetting of Geometry2D.
pkg_check_modules(POLYCLIPPING REQUIRED IMPORTED_TARGET polyclipping)
list(APPEND ORMEL_CORE_DEPENDENCIES PkgConfig::POLYCLIPPING)

# Compression codecs (Debian zlib1g-dev, libzstd-dev, libbrotli-dev): zlib for
# DEFLATE and GZIP, Zstandard, and the Brotli decoder only (the engine never
# writes Brotli).
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(ZSTD REQUIRED IMPORTED_TARGET libzstd)
pkg_check_modules(BROTLIDEC REQUIRED IMPORTED_TARGET libbrotlidec)
list(APPEND ORMEL_CORE_DEPENDENCIES PkgConfig::ZLIB PkgConfig::ZSTD PkgConfig::BROTLIDEC)

# libpng (Debian libpng-dev): the built-in PNG codec of the drivers layer,
# through libpng's simplified read and write interface.
find_package(PNG REQUIRED)
set(ORMEL_DRIVERS_DEPENDENCIES PNG::PNG)

# minizip (Debian libminizip-dev): reads ZIP archives mounted as resource
# packs, and reads and writes archives for scripts, through the engine's
# FileAccess (core/io/zip_io, core/io/file_access_zip).
# Its headers are included as <minizip/...> from the system include folder,
# so only the library is needed.
if(NOT TARGET Minizip::minizip)
	find_path(MINIZIP_INCLUDE_DIR minizip/unzip.h REQUIRED)
	find_library(MINIZIP_LIBRARY minizip REQUIRED)
	add_library(Minizip::minizip UNKNOWN IMPORTED)
	set_target_properties(Minizip::minizip PROPERTIES IMPORTED_LOCATION "${MINIZIP_LIBRARY}")
endif()
list(APPEND ORMEL_CORE_DEPENDENCIES Minizip::minizip)
