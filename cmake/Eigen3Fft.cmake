# Eigen's FFT module, header-only: the same code on both targets, as the interface target
# tovrin_eigen (a system include path, so that its warnings stay out of ours). The cross build
# looks for it outside the mingw root, since the headers are the same for every target.
find_path(TOVRIN_EIGEN3_INCLUDE_DIR unsupported/Eigen/FFT
  PATHS /usr/include/eigen3 NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(tovrin_eigen INTERFACE)
target_include_directories(tovrin_eigen SYSTEM INTERFACE ${TOVRIN_EIGEN3_INCLUDE_DIR})
