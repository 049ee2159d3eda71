# The bundle's Contents/Resources/moduleinfo.json against a fresh query of its factory by the
# tool, against what the factory must report, and its snapshots against their scale factors.
#   cmake -DTOOL=<tovrin-host> [-DEMULATOR=<runner>] -DBUNDLE=<tovrin.vst3> -DVERSION=<version>
#         -DSCRATCH=<folder> -P check_moduleinfo.cmake
cmake_minimum_required(VERSION 3.25)

function(fail message)
  message(FATAL_ERROR "${BUNDLE}: ${message}")
endfunction()

set(info ${BUNDLE}/Contents/Resources/moduleinfo.json)
if(NOT EXISTS ${info})
  fail("no Contents/Resources/moduleinfo.json")
endif()
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${EMULATOR} ${TOOL} moduleinfo ${BUNDLE} ${SCRATCH}/moduleinfo.json
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc)
  fail("tovrin-host moduleinfo failed (${rc}): ${err}")
endif()
file(READ ${info} json)
file(READ ${SCRATCH}/moduleinfo.json fresh)
if(NOT json STREQUAL fresh)
  fail("moduleinfo.json differs from a fresh query of the factory:\n${json}\n--- fresh:\n${fresh}")
endif()

# What the factory reports, as the SDK's own tool compares it: key path (with | between keys)
# and value; "<absent>" for a key that must not be there. A class's empty vendor is written as
# the factory's.
set(processor E17D4779550E4A5B9B35DC45D320595F)
set(snapshots "Contents/Resources/Snapshots/${processor}_snapshot")
set(expected
  "Name" "tovrin"
  "Version" "${VERSION}"
  "Factory Info|Vendor" "Quorbel"
  "Factory Info|URL" "https://quorbel.example/"
  "Factory Info|E-Mail" "mailto:support@quorbel.example"
  "Factory Info|Flags|Unicode" "ON"
  "Factory Info|Flags|Classes Discardable" "OFF"
  "Factory Info|Flags|Component Non Discardable" "OFF"
  "Compatibility" "[]"
  "Classes|0|CID" "${processor}"
  "Classes|0|Category" "Audio Module Class"
  "Classes|0|Name" "Tovrin"
  "Classes|0|Vendor" "Quorbel"
  "Classes|0|Version" "${VERSION}"
  "Classes|0|SDKVersion" "VST 3.8.0"
  "Classes|0|Sub Categories" "[ \"Fx\" ]"
  "Classes|0|Class Flags" "1"
  "Classes|0|Cardinality" "2147483647"
  "Classes|0|Snapshots|0|Scale Factor" "1.0"
  "Classes|0|Snapshots|0|Path" "${snapshots}.png"
  "Classes|0|Snapshots|1|Scale Factor" "2.0"
  "Classes|0|Snapshots|1|Path" "${snapshots}_2.0x.png"
  "Classes|0|Snapshots|2" "<absent>"
  "Classes|1|CID" "BD5C664266834FA3BE8D7516E6745DB5"
  "Classes|1|Category" "Component Controller Class"
  "Classes|1|Name" "Tovrin Controller"
  "Classes|1|Vendor" "Quorbel"
  "Classes|1|Version" "${VERSION}"
  "Classes|1|SDKVersion" "VST 3.8.0"
  "Classes|1|Sub Categories" "<absent>"
  "Classes|1|Class Flags" "0"
  "Classes|1|Cardinality" "2147483647"
  "Classes|1|Snapshots" "[]"
  "Classes|2" "<absent>")
list(LENGTH expected n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET expected ${i} path)
  list(GET expected ${j} want)
  string(REPLACE "|" ";" keys "${path}")
  string(JSON got ERROR_VARIABLE missing GET "${json}" ${keys})
  if(missing)
    set(got "<absent>")
  endif()
  if(NOT got STREQUAL want)
    fail("\"${path}\" is \"${got}\", expected \"${want}\"")
  endif()
endforeach()

# Every snapshot listed is a PNG picture of the editor's default size (164 x 286) times its
# scale factor.
string(JSON count LENGTH "${json}" Classes 0 Snapshots)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON scale GET "${json}" Classes 0 Snapshots ${i} "Scale Factor")
  string(JSON path GET "${json}" Classes 0 Snapshots ${i} Path)
  if(NOT EXISTS ${BUNDLE}/${path})
    fail("lists ${path}, which does not exist")
  endif()
  file(READ ${BUNDLE}/${path} header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  string(REGEX REPLACE "\\.0$" "" factor "${scale}")
  math(EXPR want_width "164 * ${factor}")
  math(EXPR want_height "286 * ${factor}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL want_width
     OR NOT height EQUAL want_height)
    fail("${path} (scale ${scale}) is ${width} x ${height}, expected ${want_width} x ${want_height}")
  endif()
endforeach()
