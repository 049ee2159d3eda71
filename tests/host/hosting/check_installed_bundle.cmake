# The tool finds the installed plug-in as a user's install leaves it, through the real
# executable copied into the install's layout: the Debian package's (/usr/bin beside
# /usr/lib/vst3) and a ~/.vst3 under a temporary HOME on Linux, the installer's (Program Files\
# Quorbel\Tovrin beside Common Files\VST3) on Windows, under Wine. A bundle named tovrin.vst3
# that holds another plug-in does not count, and when nothing is found the message lists where
# the tool looked.
#   cmake -DTOOL=<tovrin-host> [-DEMULATOR=<runner>] -DBUNDLE=<tovrin.vst3> -DWINDOWS=ON|OFF
#         -DBUILD_DIR=<build tree> -DSCRATCH=<folder> -P check_installed_bundle.cmake
cmake_minimum_required(VERSION 3.25)

function(fail message)
  message(FATAL_ERROR "${message}")
endfunction()

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
get_filename_component(tool_name ${TOOL} NAME)
if(WINDOWS)
  set(tool_folder "${SCRATCH}/root/Program Files/Quorbel/Tovrin")
  set(vst3_folder "${SCRATCH}/root/Program Files/Common Files/VST3")
  set(separator ";")
else()
  set(tool_folder "${SCRATCH}/root/usr/bin")
  set(vst3_folder "${SCRATCH}/root/usr/lib/vst3")
  set(separator ":")
endif()
set(installed_tool "${tool_folder}/${tool_name}")
file(COPY ${TOOL} DESTINATION "${tool_folder}")
file(COPY ${BUNDLE} DESTINATION "${vst3_folder}")

# Two recordings that align clearly: the demo's click track and its render 3.3 ms later.
execute_process(COMMAND ${EMULATOR} ${TOOL} demo ${BUNDLE} --dir ${SCRATCH}/audio
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc)
  fail("the demo failed (${rc}): ${out}${err}")
endif()
set(align align ${SCRATCH}/audio/click.wav ${SCRATCH}/audio/click-rendered.wav --no-progress)

# Runs the installed tool with TOVRIN_VST3_PATH set to `folders` (a list, joined with the
# platform's separator); sets rc and text in the caller.
function(run_installed folders)
  list(JOIN folders "${separator}" joined)
  set(ENV{TOVRIN_VST3_PATH} "${joined}")
  execute_process(COMMAND ${EMULATOR} ${installed_tool} ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(rc ${code} PARENT_SCOPE)
  set(text "${out}${err}" PARENT_SCOPE)
endfunction()

# The install's own folder, named as a packager would through the variable.
run_installed("${SCRATCH}/elsewhere;${vst3_folder}" ${align} --save-preset ${SCRATCH}/found.vstpreset)
if(NOT rc EQUAL 0 OR NOT EXISTS ${SCRATCH}/found.vstpreset)
  fail("the installed bundle in ${vst3_folder} was not used (${rc}): ${text}")
endif()

# A tovrin.vst3 of another plug-in first in the list is passed over.
set(other "${SCRATCH}/other/tovrin.vst3")
file(COPY ${BUNDLE}/ DESTINATION ${other})
file(READ ${other}/Contents/Resources/moduleinfo.json json)
string(REPLACE "E17D4779550E4A5B9B35DC45D320595F" "00000000000000000000000000000001" json "${json}")
file(WRITE ${other}/Contents/Resources/moduleinfo.json "${json}")
run_installed("${SCRATCH}/other;${vst3_folder}" ${align}
              --save-preset ${SCRATCH}/past-other.vstpreset)
if(NOT rc EQUAL 0 OR NOT EXISTS ${SCRATCH}/past-other.vstpreset)
  fail("another plug-in's tovrin.vst3 stopped the search (${rc}): ${text}")
endif()

# Nothing found: one line naming every folder looked in, the input error status, no preset.
run_installed("${SCRATCH}/other;${SCRATCH}/empty" ${align} --save-preset ${SCRATCH}/none.vstpreset)
string(FIND "${text}" "${SCRATCH}/empty" named_empty)
string(FIND "${text}" "another plug-in's tovrin.vst3" named_other)
if(NOT rc EQUAL 1 OR named_empty LESS 0 OR named_other LESS 0 OR
   EXISTS ${SCRATCH}/none.vstpreset)
  fail("without a bundle: status ${rc}, message: ${text}")
endif()

if(WINDOWS)
  # Without the variable: the installer's own folder, the system's Common Files\VST3, in the
  # Wine prefix the tool runs in; taken away again whatever the outcome.
  if(DEFINED ENV{TOVRIN_WINE_BUILD_DIR})
    set(prefix $ENV{TOVRIN_WINE_BUILD_DIR}/wineprefix)
  else()
    set(prefix ${BUILD_DIR}/wineprefix)
  endif()
  set(common "${prefix}/drive_c/Program Files/Common Files/VST3")
  if(EXISTS "${common}/tovrin.vst3")
    fail("${common}/tovrin.vst3 is there already: remove it")
  endif()
  file(COPY ${BUNDLE} DESTINATION "${common}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=TOVRIN_VST3_PATH ${EMULATOR}
                  ${installed_tool} ${align} --save-preset ${SCRATCH}/common.vstpreset
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(REMOVE_RECURSE "${common}/tovrin.vst3")
  if(NOT rc EQUAL 0 OR NOT EXISTS ${SCRATCH}/common.vstpreset)
    fail("the bundle in Common Files\\VST3 was not used (${rc}): ${out}${err}")
  endif()
else()
  # The tarball's steps: the bundle copied to ~/.vst3, found without the variable; without
  # moduleinfo.json the module itself is asked.
  file(COPY ${BUNDLE} DESTINATION ${SCRATCH}/home/.vst3)
  file(REMOVE ${SCRATCH}/home/.vst3/tovrin.vst3/Contents/Resources/moduleinfo.json)
  set(ENV{HOME} ${SCRATCH}/home)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=TOVRIN_VST3_PATH ${installed_tool}
                  ${align} --save-preset ${SCRATCH}/home.vstpreset
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(text "${out}${err}")
  if(NOT rc EQUAL 0 OR NOT EXISTS ${SCRATCH}/home.vstpreset)
    fail("the bundle in ~/.vst3 was not used (${rc}): ${text}")
  endif()
endif()
