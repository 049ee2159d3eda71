# Writes a bundle's Contents/Resources: the editor snapshots of every audio module class and
# moduleinfo.json (the bundle described by a fresh query of its factory, made last so that it
# lists the snapshots). Run by the build (target bundle_resources) after the module and the
# tool are linked; does nothing when everything is newer than both.
#   cmake -DTOOL=<tovrin-host> [-DEMULATOR=<runner>] -DBUNDLE=<tovrin.vst3> -DBINARY=<module>
#         -DXVFB=<scripts/with-xvfb> | -DSNAPSHOT_SOURCE=<Snapshots folder of another bundle>
#         -P make_bundle_resources.cmake
# With XVFB the snapshots are drawn by `TOOL snapshot` on a private virtual screen, at the
# editor's default size and twice that; with SNAPSHOT_SOURCE (the Windows bundle, whose
# pictures are the Linux bundle's) they are copied from there, with a warning when absent.
cmake_minimum_required(VERSION 3.25)

set(resources ${BUNDLE}/Contents/Resources)
set(snapshots ${resources}/Snapshots)
set(info ${resources}/moduleinfo.json)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc)
    message(FATAL_ERROR "bundle resources: `${ARGN}` failed (${rc}): ${err}${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

# Up to date: the description is newer than the module and the tool, and every snapshot
# source is older than the description.
set(stale FALSE)
foreach(input ${BINARY} ${TOOL})
  if(NOT EXISTS ${info} OR ${input} IS_NEWER_THAN ${info})
    set(stale TRUE)
  endif()
endforeach()
if(SNAPSHOT_SOURCE)
  file(GLOB sources ${SNAPSHOT_SOURCE}/*.png)
  foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME)
    if(NOT EXISTS ${snapshots}/${name} OR ${source} IS_NEWER_THAN ${info})
      set(stale TRUE)
    endif()
  endforeach()
endif()
if(NOT stale)
  return()
endif()

# The audio module classes, from the description before the pictures exist.
file(MAKE_DIRECTORY ${snapshots})
file(REMOVE ${info})
run(${EMULATOR} ${TOOL} moduleinfo ${BUNDLE} ${info}.tmp)
file(READ ${info}.tmp json)
file(REMOVE ${info}.tmp)
string(JSON count LENGTH "${json}" Classes)
set(cids)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON category GET "${json}" Classes ${i} Category)
  if(category STREQUAL "Audio Module Class")
    string(JSON cid GET "${json}" Classes ${i} CID)
    list(APPEND cids ${cid})
  endif()
endforeach()

foreach(cid IN LISTS cids)
  foreach(picture "${cid}_snapshot.png;1" "${cid}_snapshot_2.0x.png;2")
    list(GET picture 0 name)
    list(GET picture 1 scale)
    if(XVFB)
      # A machine busy with other work may keep the first paint waiting beyond the tool's
      # limit: two more tries before the build fails.
      foreach(try 1 2 3)
        # No value readout may show in them, wherever the pointer rests.
        execute_process(COMMAND ${CMAKE_COMMAND} -E env TOVRIN_EDITOR_OVERLAYS=off
                                ${XVFB} ${TOOL} snapshot ${BUNDLE} ${snapshots}/${name}
                                --scale ${scale}
                        RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
        if(NOT rc)
          break()
        endif()
      endforeach()
      if(rc)
        message(FATAL_ERROR "bundle resources: the snapshot ${name} failed (${rc}): ${err}")
      endif()
    elseif(EXISTS ${SNAPSHOT_SOURCE}/${name})
      file(COPY_FILE ${SNAPSHOT_SOURCE}/${name} ${snapshots}/${name} ONLY_IF_DIFFERENT)
    else()
      message(WARNING "bundle resources: ${SNAPSHOT_SOURCE}/${name} is missing: build the "
                      "Linux target first (scripts/build linux win); ${BUNDLE} has no snapshots")
    endif()
  endforeach()
endforeach()

run(${EMULATOR} ${TOOL} moduleinfo ${BUNDLE} ${info})
