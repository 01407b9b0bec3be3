# Installation and the Debian package (cpack -G DEB). `cmake --install`
# puts the programs into bin and, with the configurator, its desktop entry,
# its icon at every size of assets/icons and the project file type
# (application/x-zenod-project, *.ptm) into share. On Debian the package
# needs no scripts of its own: the triggers of shared-mime-info,
# hicolor-icon-theme and desktop-file-utils refresh the MIME, icon and
# desktop caches when it is installed or removed. The user manual goes into
# share/doc/zenod/manual, the licence of the font the programs carry
# beside it.
if(ZENOD_FUZZ OR ZENOD_WINDOWS_CROSS)
  return()
endif()
include(GNUInstallDirs)

foreach(_program zenod-configurator zenod-cli zenod-portlist zenod-emulator)
  if(TARGET ${_program})
    install(TARGETS ${_program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

if(TARGET zenod-configurator AND UNIX AND NOT APPLE)
  set(_linux ${PROJECT_SOURCE_DIR}/packaging/linux)
  install(FILES ${_linux}/zenod-configurator.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${_linux}/zenod-configurator.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  # The sizes the artwork generator draws (IconSizes in assets/generator/artwork.h).
  foreach(_size 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/zenod-configurator-${_size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
            RENAME zenod-configurator.png)
  endforeach()
endif()

# The user manual's HTML (cmake/Manual.cmake), where "Справка" looks for it:
# share/doc/zenod/manual beside the programs' bin (src/shell/launcher.h).
if(TARGET manual)
  install(DIRECTORY ${ZENOD_MANUAL_HTML}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zenod/manual
          PATTERN .buildinfo EXCLUDE)
endif()

# The layout's font is compiled into the programs (assets/fonts.h); its
# licence (SIL Open Font License) goes with them.
if(TARGET zenod-configurator OR TARGET zenod-cli)
  install(FILES ${ZENOD_LAYOUT_FONT_LICENSE} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zenod
          RENAME LiberationSans-LICENSE.txt)
endif()

# The Debian package. The maintainer line is the packager's to give:
# cmake -DZENOD_PACKAGE_MAINTAINER="Name <address>" ...
set(ZENOD_PACKAGE_MAINTAINER "Zenod" CACHE STRING "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zenod-configurator)
set(CPACK_PACKAGE_VENDOR Zenod)
set(CPACK_PACKAGE_CONTACT "${ZENOD_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs and menus in Russian (qtbase_ru.qm).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
if(ZENOD_SITE_URL)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZENOD_SITE_URL}")
endif()
# The summary line; the text below follows it in the package.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator of the Zenod road traffic-light controller")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Declares an intersection's signal groups, wires every lamp to an output
channel, edits the signal programs as a step grid and schedules them in a
weekly calendar, checks the result, saves it as a .ptm project, compiles it
into the controller's memory images and writes and reads them over a serial
link. Includes a simulator of the intersection and a user manual in
Russian (HTML, share/doc/zenod/manual).
.
Programs: zenod-configurator (the desktop program), zenod-cli (the same
without a window), zenod-portlist (the serial ports present) and
zenod-emulator (a simulated controller on a pseudo-terminal).")
include(CPack)
