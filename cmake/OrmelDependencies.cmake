# Third-party libraries, all from Debian 12 packages (scripts/install-deps.sh
# installs them). Each is found once here and handed to the layer that uses it.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

set(ORMEL_CORE_DEPENDENCIES Threads::Threads ${CMAKE_DL_LIBS})
