# Marks a target as a Qt target: moc, uic and rcc run for it only.
function(zenod_qt_target target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
endfunction()

# Adds a GoogleTest executable linked to the given libraries and registers
# its cases with CTest. Qt-based tests run on the offscreen platform; QAPP
# gives them a main() with a QApplication. LABELS mark the cases for a quick
# local loop: serial (a pseudo-terminal and real time), gui (widgets), slow
# (seconds per case), e.g. `ctest -LE "serial|slow"`; CI runs them all.
function(zenod_gtest name)
  cmake_parse_arguments(ARG "QT;QAPP" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_QAPP)
    # A main() that creates the QApplication the widget tests need.
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/qapp_gtest_main.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest Qt6::Widgets)
    set(ARG_QT ON)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  endif()
  if(ARG_QT)
    zenod_qt_target(${name})
  endif()
  set(_labels ${ARG_LABELS})
  if(ARG_QAPP AND NOT "gui" IN_LIST _labels)
    list(APPEND _labels gui)
  endif()
  if(NOT _labels)
    set(_labels unit)
  endif()
  # The discovered tests take one label: a list does not pass through the
  # discovery script of this CMake. Several labels are joined with "-"; ctest's
  # -L and -LE take regular expressions, so "serial-slow" answers to both
  # -L serial and -L slow.
  string(REPLACE ";" "-" _labels "${_labels}")
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${_labels}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# Makes the public headers of src/<layer> visible to `target` and to every
# target that links it, and nothing else of src/: an include root in the
# build tree holds only <layer> (a symbolic link to src/<layer>), so
# "model/configuration.h" is found where zenod_model is linked and
# "link/link.h" does not compile in a target that does not link zenod_link.
# A layer may be a sub-folder ("views/pictures"); the targets of one folder
# share its root.
function(zenod_layer_headers target layer)
  string(REPLACE "/" "_" _name "${layer}")
  set(_root ${PROJECT_BINARY_DIR}/layers/${_name})
  set(_link ${_root}/${layer})
  set(_target ${PROJECT_SOURCE_DIR}/src/${layer})
  if(IS_SYMLINK ${_link})
    file(READ_SYMLINK ${_link} _points_to)
  else()
    set(_points_to "")
  endif()
  if(NOT _points_to STREQUAL _target)
    get_filename_component(_parent ${_link} DIRECTORY)
    file(MAKE_DIRECTORY ${_parent})
    file(CREATE_LINK ${_target} ${_link} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${_root})
endfunction()
