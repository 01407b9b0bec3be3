# Cross-compiling the plain C++ parts for 64-bit Windows with Debian's
# mingw-w64 (g++-mingw-w64-x86-64-posix). The posix flavour has std::mutex
# and std::thread, which GoogleTest needs. Programs are linked statically so
# that they run without the MinGW runtime DLLs (under wine too).
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DZENOD_BUILD_GUI=OFF \
#     -DSODIUM_LIBRARY=<deps>/lib/libsodium.a -DSODIUM_INCLUDE_DIR=<deps>/include
#   (the libsodium that scripts/windows-deps.sh builds)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Windows programs built here run under wine (the wine64 package).
find_program(ZENOD_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT ZENOD_WINE)
  find_program(ZENOD_WINE NAMES wine64 wine)
endif()
if(ZENOD_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZENOD_WINE})
endif()
