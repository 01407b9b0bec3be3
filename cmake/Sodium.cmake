# libsodium, for the service passwords' digests (Argon2id): `Sodium::Sodium`.
# On Linux from pkg-config (Debian's libsodium-dev); on Windows the static
# library that scripts/windows-deps.sh builds, named by SODIUM_LIBRARY and
# SODIUM_INCLUDE_DIR (scripts/common.sh passes both).
if(TARGET Sodium::Sodium)
  return()
endif()
if(WIN32)
  find_path(SODIUM_INCLUDE_DIR sodium.h REQUIRED)
  find_library(SODIUM_LIBRARY NAMES libsodium.a sodium REQUIRED)
  add_library(Sodium::Sodium STATIC IMPORTED)
  set_target_properties(Sodium::Sodium PROPERTIES
    IMPORTED_LOCATION "${SODIUM_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${SODIUM_INCLUDE_DIR}"
    # The static library: no __declspec(dllimport) in its declarations.
    INTERFACE_COMPILE_DEFINITIONS SODIUM_STATIC)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
  add_library(Sodium::Sodium ALIAS PkgConfig::SODIUM)
endif()
