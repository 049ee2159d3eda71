# tovrin_bundle_resources(): the target bundle_resources (part of ALL), which writes the
# snapshots and moduleinfo.json into the bundle built in this tree once the module and
# tovrin-host are linked (cmake/make_bundle_resources.cmake). The Linux tree draws the snapshots
# on a private virtual screen (scripts/with-xvfb); the Windows tree takes the same pictures
# from the Linux tree (TOVRIN_SNAPSHOT_SOURCE) and describes its bundle with the Windows tool,
# run under Wine as the tests are.
function(tovrin_bundle_resources)
  if(NOT TARGET tovrin_vst3 OR NOT TARGET tovrin-host)
    return()
  endif()
  set(args -DTOOL=$<TARGET_FILE:tovrin-host> -DBUNDLE=${TOVRIN_BUNDLE_DIR}
           -DBINARY=$<TARGET_FILE:tovrin_vst3>)
  if(WIN32)
    set(TOVRIN_SNAPSHOT_SOURCE
        ${PROJECT_SOURCE_DIR}/build/linux/tovrin.vst3/Contents/Resources/Snapshots
        CACHE PATH "The snapshots the Windows bundle takes: the Linux bundle's")
    list(APPEND args -DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}
                     -DSNAPSHOT_SOURCE=${TOVRIN_SNAPSHOT_SOURCE})
  else()
    list(APPEND args -DXVFB=${PROJECT_SOURCE_DIR}/scripts/with-xvfb)
  endif()
  add_custom_target(bundle_resources ALL
    COMMAND ${CMAKE_COMMAND} ${args} -P ${PROJECT_SOURCE_DIR}/cmake/make_bundle_resources.cmake
    COMMENT "Bundle resources: snapshots and moduleinfo.json"
    VERBATIM)
  add_dependencies(bundle_resources tovrin_vst3 tovrin-host)
endfunction()
