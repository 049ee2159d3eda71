# tovrin_version_resource(TARGET TYPE DESCRIPTION FILE_NAME): on Windows, compiles a version
# resource with the product's one version (TOVRIN_VERSION) into TARGET, so that Explorer and
# the installer show it. TYPE is VFT_DLL or VFT_APP; FILE_NAME is the name the file ships as.
# Elsewhere it does nothing.
function(tovrin_version_resource target type description file_name)
  if(NOT WIN32)
    return()
  endif()
  enable_language(RC)
  set(_file_type ${type})
  set(_description ${description})
  set(_file_name ${file_name})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version_resource.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
