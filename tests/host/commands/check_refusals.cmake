# Refusals through the real executable: an output that would replace an input, however its
# path is spelled, exits 2 with one line on stderr before any work (the bundle is never
# loaded) and leaves every file as it was.
#   cmake -DTOOL=<tovrin-host> [-DEMULATOR=<runner>] -DSCRATCH=<folder> [-DDRIVE_C=<folder>]
#         -P check_refusals.cmake
# DRIVE_C: the folder Wine shows as drive C: (Windows builds), for spellings across drives.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/sub)
file(WRITE ${SCRATCH}/in.wav "recording")
file(WRITE ${SCRATCH}/ref.wav "reference")
file(WRITE ${SCRATCH}/snare.wav "snare")
file(WRITE ${SCRATCH}/in.vstpreset "notes, not a preset")
file(CREATE_LINK ${SCRATCH}/in.wav ${SCRATCH}/hard.wav)
file(CREATE_LINK ${SCRATCH}/in.wav ${SCRATCH}/soft.wav SYMBOLIC)

# Each case: a name, then the arguments, separated by "|".
set(cases
  "same name|render|none.vst3|in.wav|in.wav"
  "dot|render|none.vst3|in.wav|./in.wav"
  "parent|render|none.vst3|in.wav|sub/../in.wav"
  "absolute|render|none.vst3|${SCRATCH}/in.wav|in.wav"
  "hard link|render|none.vst3|in.wav|hard.wav"
  "symbolic link|render|none.vst3|in.wav|soft.wav"
  "align one track|align|ref.wav|in.wav|--render|./ref.wav"
  "align into the session folder|align|ref.wav|in.wav|snare.wav|--render|."
  "preset over a recording|render|none.vst3|in.wav|out.wav|--save-preset|ref.wav"
  "presets over another file|align|ref.wav|in.wav|snare.wav|--presets|sub/..|--json|-"
  "report over a track|align|ref.wav|in.wav|snare.wav|--json|snare.wav")
if(DRIVE_C)
  # Wine: the Unix root as drive Z:, letter case, backslashes, and drive C: seen through Z:.
  file(MAKE_DIRECTORY ${DRIVE_C}/tovrin-refusals)
  file(WRITE ${DRIVE_C}/tovrin-refusals/c.wav "on drive C")
  list(APPEND cases
    "drive Z:|render|none.vst3|in.wav|Z:${SCRATCH}/in.wav"
    "letter case|render|none.vst3|in.wav|IN.WAV"
    "backslashes|render|none.vst3|in.wav|sub\\..\\in.wav"
    "drive C: through Z:|render|none.vst3|C:\\tovrin-refusals\\c.wav|Z:${DRIVE_C}/tovrin-refusals/c.wav")
endif()

# Controls: files that are not inputs pass the check (and the run then fails on the fake files).
set(controls "another existing file|render|none.vst3|in.wav|snare.wav")
if(DRIVE_C)
  list(APPEND controls "other file on drive C:|render|none.vst3|in.wav|C:\\tovrin-refusals\\c.wav")
endif()

function(state out)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true ${SCRATCH}/*)
  set(text "")
  foreach(entry IN LISTS entries)
    string(APPEND text "${entry}")
    if(NOT IS_DIRECTORY ${entry} AND NOT IS_SYMLINK ${entry})
      file(SHA256 ${entry} hash)
      string(APPEND text " ${hash}")
    endif()
    string(APPEND text "\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" args "${case}")
  list(POP_FRONT args name)
  state(before)
  execute_process(COMMAND ${EMULATOR} ${TOOL} ${args} WORKING_DIRECTORY ${SCRATCH}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  state(after)
  string(STRIP "${err}" line)
  if(NOT rc EQUAL 2)
    string(APPEND failures "${name}: exit ${rc}, not 2: ${err}\n")
  elseif(line MATCHES "\n" OR NOT line MATCHES "^tovrin-host: ")
    string(APPEND failures "${name}: not one line on stderr: ${err}\n")
  elseif(NOT before STREQUAL after)
    string(APPEND failures "${name}: files changed:\n${before}--- after:\n${after}\n")
  endif()
endforeach()
foreach(case IN LISTS controls)
  string(REPLACE "|" ";" args "${case}")
  list(POP_FRONT args name)
  execute_process(COMMAND ${EMULATOR} ${TOOL} ${args} WORKING_DIRECTORY ${SCRATCH}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 1)
    string(APPEND failures "${name}: exit ${rc}, not 1 (past the check): ${err}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
