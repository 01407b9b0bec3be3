# The Windows programs' resources: the configurator's icon, the application
# manifest (Windows 10 and 11, per-monitor DPI awareness, common controls 6,
# run as the invoker) and a version resource in Russian, for Explorer's
# file properties and the task manager.
#   zenod_windows_resources(TARGET DESCRIPTION)
set(ZENOD_COMPANY_NAME "Зенод" CACHE STRING
    "Windows file properties and the setup program: the company (publisher, copyright holder)")
set(_zenod_product_name "Конфигуратор ДК «Зенод»")

function(zenod_windows_icon out)
  set(_ico ${PROJECT_BINARY_DIR}/packaging/zenod-configurator.ico)
  if(NOT TARGET zenod_windows_icon)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    file(GLOB _icon_pngs ${PROJECT_SOURCE_DIR}/assets/icons/*.png)
    list(SORT _icon_pngs)
    add_custom_command(OUTPUT ${_ico}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
      COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/packaging/windows/make_ico.py ${_ico} ${_icon_pngs}
      DEPENDS ${_icon_pngs} ${PROJECT_SOURCE_DIR}/packaging/windows/make_ico.py VERBATIM)
    add_custom_target(zenod_windows_icon DEPENDS ${_ico})
  endif()
  set(${out} ${_ico} PARENT_SCOPE)
endfunction()

function(zenod_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  zenod_windows_icon(ZENOD_ICO)
  set(ZENOD_RC_DESCRIPTION "${description}")
  set(ZENOD_RC_PRODUCT "${_zenod_product_name}")
  set(ZENOD_RC_COMPANY "${ZENOD_COMPANY_NAME}")
  string(TIMESTAMP ZENOD_RC_YEAR "%Y" UTC)
  set(ZENOD_RC_FILE "$<TARGET_FILE_NAME:${target}>")
  set(ZENOD_RC_NAME ${target})
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
  set(ZENOD_RC_MANIFEST ${_dir}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest.in ${ZENOD_RC_MANIFEST} @ONLY)
  set(ZENOD_RC_FILE ${target}.exe)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${_dir}/${target}.rc @ONLY)
  set_source_files_properties(${_dir}/${target}.rc PROPERTIES OBJECT_DEPENDS "${ZENOD_ICO};${ZENOD_RC_MANIFEST}")
  target_sources(${target} PRIVATE ${_dir}/${target}.rc)
  add_dependencies(${target} zenod_windows_icon)
endfunction()
