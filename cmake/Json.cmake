# nlohmann-json (Debian's nlohmann-json3-dev), header-only, for the safety
# companion files: `zenod_json`. A cross build cannot put the host's
# /usr/include on its path (the C library's headers would come with it), so
# there an include root in the build tree holds a link to the one folder.
add_library(zenod_json INTERFACE)
if(NOT CMAKE_CROSSCOMPILING)
  find_package(nlohmann_json 3.10 REQUIRED)
  target_link_libraries(zenod_json INTERFACE nlohmann_json::nlohmann_json)
else()
  find_path(ZENOD_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(_root ${PROJECT_BINARY_DIR}/third_party/json)
  if(NOT IS_SYMLINK ${_root}/nlohmann)
    file(MAKE_DIRECTORY ${_root})
    file(CREATE_LINK ${ZENOD_NLOHMANN_DIR}/nlohmann ${_root}/nlohmann SYMBOLIC)
  endif()
  target_include_directories(zenod_json SYSTEM INTERFACE ${_root})
endif()
