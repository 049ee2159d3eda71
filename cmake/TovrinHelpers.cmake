# Small helpers shared by every folder of the project.

# Adds every direct subfolder of DIR that has a CMakeLists.txt, in name order, so that a new
# component needs no edit of a shared file. A developer may configure a tree with only some
# components: -DTOVRIN_COMPONENTS="sdk;fx;processor" (empty: all).
function(tovrin_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt
       AND (NOT TOVRIN_COMPONENTS OR child IN_LIST TOVRIN_COMPONENTS))
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# Our own code builds warning-free with these.
function(tovrin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# tovrin_add_test(NAME name SOURCES a.cpp ... [LIBS lib ...] [LABELS label ...])
# One GoogleTest executable, registered as one CTest test. Under the mingw toolchain
# CTest runs it through Wine (the cross-compiling emulator).
function(tovrin_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  tovrin_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} tovrin_gtest_main)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# tovrin_on_wine_display(target)
# Under the mingw toolchain, runs the target's test (named like the target) through
# scripts/wine-run-display: Direct2D and windows under Wine need an X display of their own, and
# such tests run one at a time. Does nothing for native builds.
function(tovrin_on_wine_display target)
  if(WIN32)
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR
      "env;TOVRIN_WINE_BUILD_DIR=${CMAKE_BINARY_DIR}/wine-display;${PROJECT_SOURCE_DIR}/scripts/wine-run-display")
    set_tests_properties(${target} PROPERTIES RESOURCE_LOCK wine_display)
  endif()
endfunction()
