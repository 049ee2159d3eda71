# GoogleTest, compiled from the sources Debian's libgtest-dev installs, so that the same
# library serves the native and the mingw build.
set(TOVRIN_GTEST_SOURCE_DIR /usr/src/googletest/googletest CACHE PATH "GoogleTest sources")
if(NOT EXISTS ${TOVRIN_GTEST_SOURCE_DIR}/src/gtest-all.cc)
  message(FATAL_ERROR "GoogleTest sources not found at ${TOVRIN_GTEST_SOURCE_DIR}; run scripts/setup")
endif()
add_library(tovrin_gtest STATIC ${TOVRIN_GTEST_SOURCE_DIR}/src/gtest-all.cc)
target_include_directories(tovrin_gtest SYSTEM PUBLIC ${TOVRIN_GTEST_SOURCE_DIR}/include
                                           PRIVATE ${TOVRIN_GTEST_SOURCE_DIR})
target_compile_options(tovrin_gtest PRIVATE -w)
find_package(Threads REQUIRED)
target_link_libraries(tovrin_gtest PUBLIC Threads::Threads)
add_library(tovrin_gtest_main STATIC ${TOVRIN_GTEST_SOURCE_DIR}/src/gtest_main.cc)
target_compile_options(tovrin_gtest_main PRIVATE -w)
target_link_libraries(tovrin_gtest_main PUBLIC tovrin_gtest)
