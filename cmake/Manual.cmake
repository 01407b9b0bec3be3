# The user manual (docs/manual, reStructuredText in Russian) built into HTML
# by Sphinx, with the pictures made by the program itself:
#   1. docs/manual is copied to build/docs/manual/src,
#   2. zenod-manual-pictures (tools/manual_pictures) drives the configurator's
#      windows offscreen and writes every picture into src/pictures,
#   3. sphinx-build -W (a warning, e.g. a broken reference, fails the build)
#      makes build/docs/manual/html, one page a chapter, with a contents and
#      a search.
# It is made again whenever a source, conf.py or the pictures tool changes;
# the tool links the program's libraries, so a changed window changes the
# manual. Linux only: the Windows folder takes the Linux build's HTML
# (scripts/common.sh, package_windows). `cmake/Install.cmake` installs it.
if(NOT ZENOD_BUILD_GUI OR WIN32 OR NOT UNIX)
  return()
endif()

find_program(ZENOD_SPHINX_BUILD sphinx-build)
if(NOT ZENOD_SPHINX_BUILD)
  message(FATAL_ERROR "sphinx-build is missing: the user manual is built with it (Debian: python3-sphinx; scripts/bootstrap.sh installs it)")
endif()

set(ZENOD_MANUAL_SOURCE_DIR ${PROJECT_SOURCE_DIR}/docs/manual)
set(ZENOD_MANUAL_DIR ${PROJECT_BINARY_DIR}/docs/manual)
# What the build leaves: the sources with their pictures, and the HTML.
set(ZENOD_MANUAL_SRC ${ZENOD_MANUAL_DIR}/src)
set(ZENOD_MANUAL_HTML ${ZENOD_MANUAL_DIR}/html)
set(_stamp ${ZENOD_MANUAL_DIR}/html.stamp)

file(GLOB_RECURSE _manual_sources CONFIGURE_DEPENDS ${ZENOD_MANUAL_SOURCE_DIR}/*)
list(SORT _manual_sources)

if(NOT TARGET zenod-manual-pictures)
  message(FATAL_ERROR "The user manual needs its pictures: tools/manual_pictures must be built with it")
endif()
set(_sphinx_warnings -W --keep-going)
set(_pictures_steps
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZENOD_MANUAL_SRC}/pictures
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:zenod-manual-pictures> --out ${ZENOD_MANUAL_SRC}/pictures)
# The tool's executable (relinked when a library of the program changes),
# the emulator it writes to and the example project it shows.
set(_pictures_depends zenod-manual-pictures ${PROJECT_SOURCE_DIR}/examples/crossroads.ptm
                     ${PROJECT_SOURCE_DIR}/examples/crossroads.safety.json
                     ${PROJECT_SOURCE_DIR}/examples/crossroads.traffic.json)
if(TARGET zenod-emulator)
  list(APPEND _pictures_depends zenod-emulator)
endif()

add_custom_command(OUTPUT ${_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZENOD_MANUAL_SRC} ${ZENOD_MANUAL_HTML} ${ZENOD_MANUAL_DIR}/doctrees
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZENOD_MANUAL_SOURCE_DIR} ${ZENOD_MANUAL_SRC}
  ${_pictures_steps}
  # The doctrees outside the HTML, so that what is installed is the HTML alone.
  COMMAND ${ZENOD_SPHINX_BUILD} -q ${_sphinx_warnings} -b html -d ${ZENOD_MANUAL_DIR}/doctrees
          ${ZENOD_MANUAL_SRC} ${ZENOD_MANUAL_HTML}
  COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
  DEPENDS ${_manual_sources} ${_pictures_depends}
  COMMENT "Building the user manual (pictures and HTML) in ${ZENOD_MANUAL_HTML}"
  VERBATIM)
add_custom_target(manual ALL DEPENDS ${_stamp})

# A configurator run from the build tree opens the manual built there: the
# tree's root relative to the program (known by its CMakeCache.txt) and the
# HTML relative to the root (manualFolderCandidates, src/shell/launcher.cpp).
if(TARGET zenod-configurator)
  get_target_property(_program_dir zenod-configurator BINARY_DIR)
  file(RELATIVE_PATH _tree_root ${_program_dir} ${PROJECT_BINARY_DIR})
  file(RELATIVE_PATH _tree_manual ${PROJECT_BINARY_DIR} ${ZENOD_MANUAL_HTML})
  set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/shell/launcher.cpp DIRECTORY ${PROJECT_SOURCE_DIR}/src/shell
    APPEND PROPERTY COMPILE_DEFINITIONS ZENOD_BUILD_TREE_ROOT="${_tree_root}" ZENOD_BUILD_TREE_MANUAL="${_tree_manual}")
endif()
