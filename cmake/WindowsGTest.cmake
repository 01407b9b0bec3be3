# GoogleTest for the Windows cross build: Debian ships no MinGW build of it,
# so it is compiled here from the sources of libgtest-dev (/usr/src/googletest)
# as GTest::gtest and GTest::gtest_main, the names find_package gives.
set(ZENOD_GTEST_SOURCE_DIR /usr/src/googletest/googletest CACHE PATH "GoogleTest sources (libgtest-dev)")
if(NOT EXISTS ${ZENOD_GTEST_SOURCE_DIR}/src/gtest-all.cc)
  message(FATAL_ERROR "No GoogleTest sources in ${ZENOD_GTEST_SOURCE_DIR}: install libgtest-dev")
endif()
find_package(Threads REQUIRED)

add_library(zenod_gtest STATIC ${ZENOD_GTEST_SOURCE_DIR}/src/gtest-all.cc)
target_include_directories(zenod_gtest SYSTEM PUBLIC ${ZENOD_GTEST_SOURCE_DIR}/include
                           PRIVATE ${ZENOD_GTEST_SOURCE_DIR})
target_link_libraries(zenod_gtest PUBLIC Threads::Threads)
# Its own code is not ours to warn about.
target_compile_options(zenod_gtest PRIVATE -w)

add_library(zenod_gtest_main STATIC ${ZENOD_GTEST_SOURCE_DIR}/src/gtest_main.cc)
target_link_libraries(zenod_gtest_main PUBLIC zenod_gtest)
target_compile_options(zenod_gtest_main PRIVATE -w)

add_library(GTest::gtest ALIAS zenod_gtest)
add_library(GTest::gtest_main ALIAS zenod_gtest_main)
