# The product's one version: the project version of the top-level CMakeLists.txt. Everything
# that shows a version (the factory's class infos, the Windows version resource, moduleinfo.json,
# `tovrin-host --version`, package and file names) takes it from here.
#
# Target tovrin_version: an interface library whose users include "tovrin_version.h".
set(TOVRIN_VERSION ${PROJECT_VERSION})
set(TOVRIN_VERSION_COMMAS
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${PROJECT_VERSION_TWEAK}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/tovrin_version.h.in
               ${CMAKE_BINARY_DIR}/generated/tovrin_version.h @ONLY)
add_library(tovrin_version INTERFACE)
target_include_directories(tovrin_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
include(TovrinVersionResource)
