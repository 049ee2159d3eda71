# Registered from host/CMakeLists.txt (tests/ is added before host/). The folders mirror the
# tool's rooms; the tests include their shared headers by room ("audio/audio_fixture.h").
set(_tests ${PROJECT_SOURCE_DIR}/tests/host)

tovrin_add_test(NAME host_unit_test
  SOURCES ${_tests}/audio/wav_file_test.cpp ${_tests}/cli/command_line_test.cpp
  ${_tests}/hosting/preset_file_test.cpp ${_tests}/commands/align_test.cpp
  ${_tests}/console/quantity_text_test.cpp ${_tests}/console/parameter_input_test.cpp
  LIBS tovrin_host_core tovrin_align_signals)
target_include_directories(host_unit_test PRIVATE ${_tests})

# The command line itself: bad input is one line on stderr and a non-zero exit.
add_test(NAME host_cli_missing_bundle COMMAND tovrin-host info no-such-bundle.vst3)
add_test(NAME host_cli_bad_option COMMAND tovrin-host render a b c --block 0)
add_test(NAME host_cli_align_missing_file COMMAND tovrin-host align no-such.wav no-such-either.wav)
set_tests_properties(host_cli_missing_bundle host_cli_bad_option host_cli_align_missing_file
  PROPERTIES WILL_FAIL TRUE)

# A third-party bundle from Debian (Linux only): the host is not tied to our plug-in.
set(TOVRIN_THIRD_PARTY_BUNDLE /usr/lib/vst3/ZamDelay.vst3 CACHE PATH
    "A third-party VST 3 bundle the host's tests load")
if(NOT WIN32)
  tovrin_add_test(NAME host_third_party_test SOURCES ${_tests}/commands/third_party_test.cpp
    LIBS tovrin_host_core)
  target_include_directories(host_third_party_test PRIVATE ${_tests})
  target_compile_definitions(host_third_party_test PRIVATE
    THIRD_PARTY_BUNDLE="${TOVRIN_THIRD_PARTY_BUNDLE}")
  add_test(NAME host_cli_info_third_party COMMAND tovrin-host info ${TOVRIN_THIRD_PARTY_BUNDLE})
  set_tests_properties(host_cli_info_third_party PROPERTIES
    PASS_REGULAR_EXPRESSION "audio effect: \"ZamDelay\".*parameters: [1-9]")
endif()

# End to end through our own bundle, once it is part of the build.
if(TARGET tovrin_vst3)
  foreach(name e2e preset)
    set(_sources ${_tests}/commands/tovrin_${name}_test.cpp)
    if(name STREQUAL "e2e")
      list(APPEND _sources ${_tests}/commands/align_e2e_test.cpp)
    endif()
    tovrin_add_test(NAME host_tovrin_${name}_test SOURCES ${_sources}
      LIBS tovrin_host_core tovrin_align_signals)
    target_include_directories(host_tovrin_${name}_test PRIVATE ${_tests})
    target_compile_definitions(host_tovrin_${name}_test PRIVATE
      TOVRIN_BINARY="$<TARGET_FILE:tovrin_vst3>")
    # Under Wine the test's files live in the build tree's drive mapping like everything else.
    add_dependencies(host_tovrin_${name}_test tovrin_vst3)
  endforeach()
  if(NOT WIN32)
    # The Windows build of the same sources, under Wine, must produce the same samples.
    set(TOVRIN_WIN_BUILD_DIR ${PROJECT_SOURCE_DIR}/build/win CACHE PATH
        "Build tree of the Windows target, for the cross-platform comparison")
    target_compile_definitions(host_tovrin_e2e_test PRIVATE
      WIN_BUILD_DIR="${TOVRIN_WIN_BUILD_DIR}"
      WINE_RUN="${PROJECT_SOURCE_DIR}/scripts/wine-run")
  endif()
endif()

# The editor in a real window of the host tool through the bundle, under a private display
# (Xvfb; under Wine the one scripts/wine-run-display starts), driven by XTest as a user's hand
# would; compared with the same tree drawn offscreen in the test.
if(TARGET tovrin_vst3 AND TARGET tovrin_editor)
  if(WIN32)
    add_executable(host_editor_e2e_test
      ${_tests}/hosting/editor_e2e_test.cpp ${_tests}/hosting/editor_e2e_platform_win32.cpp)
    # Under Wine the test's pointer is the X server's, moved by this program of the build host.
    find_program(TOVRIN_XDOTOOL xdotool REQUIRED)
    target_compile_definitions(host_editor_e2e_test PRIVATE TOVRIN_XDOTOOL="${TOVRIN_XDOTOOL}")
  else()
    pkg_check_modules(TOVRIN_E2E_XCB REQUIRED IMPORTED_TARGET xcb xcb-xtest)
    add_executable(host_editor_e2e_test
      ${_tests}/hosting/editor_e2e_test.cpp ${_tests}/hosting/editor_e2e_platform_linux.cpp
      ${PROJECT_SOURCE_DIR}/tests/toolkit/platform/linux/fake_input.cpp)
    target_link_libraries(host_editor_e2e_test PRIVATE PkgConfig::TOVRIN_E2E_XCB)
  endif()
  tovrin_warnings(host_editor_e2e_test)
  target_link_libraries(host_editor_e2e_test PRIVATE
    tovrin_host_core tovrin_editor tovrin_toolkit_headless tovrin_gtest_main)
  target_include_directories(host_editor_e2e_test PRIVATE
    ${_tests} ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/toolkit)
  target_compile_definitions(host_editor_e2e_test PRIVATE TOVRIN_BUNDLE="${TOVRIN_BUNDLE_DIR}")
  add_dependencies(host_editor_e2e_test tovrin_vst3)
  if(WIN32)
    add_test(NAME host_editor_e2e_test COMMAND host_editor_e2e_test)
    tovrin_on_wine_display(host_editor_e2e_test)
    set_tests_properties(host_editor_e2e_test PROPERTIES TIMEOUT 600)
  else()
    add_test(NAME host_editor_e2e_test
      COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xvfb $<TARGET_FILE:host_editor_e2e_test>)
    set_tests_properties(host_editor_e2e_test PROPERTIES TIMEOUT 600)
    # The open and close cycles under a memory checker: no leak, no use after close.
    find_program(TOVRIN_VALGRIND valgrind REQUIRED)
    add_test(NAME host_editor_memory_test
      COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xvfb ${TOVRIN_VALGRIND} -q --leak-check=full
              --errors-for-leak-kinds=definite,indirect --error-exitcode=1
              $<TARGET_FILE:host_editor_e2e_test> --gtest_filter=*Hundred*)
    set_tests_properties(host_editor_memory_test PROPERTIES TIMEOUT 1800)
  endif()
endif()

# The bundle's moduleinfo.json and snapshots, which the build writes (target bundle_resources).
if(TARGET bundle_resources)
  add_test(NAME host_moduleinfo_test
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:tovrin-host> -DBUNDLE=${TOVRIN_BUNDLE_DIR}
            -DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR} -DVERSION=${TOVRIN_VERSION}
            -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/moduleinfo_test
            -P ${_tests}/commands/check_moduleinfo.cmake)
endif()
