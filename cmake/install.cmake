# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the program as a desktop application and packages it as a .deb:
#   cmake --install <build> [--prefix <dir>]    or    cpack --preset package
# Only membaca itself is installed: no tests, benchmarks or fuzz targets.
include(GNUInstallDirs)

# The AppStream id, reverse-DNS of the homepage's domain; the menu entry is named after it.
set(MEMBACA_APP_ID org.membaca.membaca)

# The manual page and the changelog are installed gzipped as Debian wants them: at maximum
# compression and without a time stamp, so that the package is the same on every build.
# Compressed by the build (target gzipped_texts, part of all), again whenever the text changes.
set(compressed)
foreach(text membaca.1 changelog)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/packaging/${text}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/${text} ${PROJECT_BINARY_DIR}/packaging/${text}
    COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/packaging/${text}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${text}
    COMMENT "Compressing packaging/${text}"
    VERBATIM)
  list(APPEND compressed ${PROJECT_BINARY_DIR}/packaging/${text}.gz)
endforeach()
add_custom_target(gzipped_texts ALL DEPENDS ${compressed})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS membaca RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/${MEMBACA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${MEMBACA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/membaca.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The scalable design blurs at 16 pixels; menus and panels get a simpler one.
install(FILES mainwindow/icons/membaca-16.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/16x16/apps
  RENAME membaca.png)
install(FILES ${PROJECT_BINARY_DIR}/packaging/membaca.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The demo that "Simulasi" plays when copied into the folder the program runs in.
install(FILES data/datsim.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/membaca)

# Installing and packaging need membaca and gzipped_texts alone (the package preset builds
# all of its build): do not build the tests first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME membaca)
set(CPACK_PACKAGE_VENDOR "membaca developers")
set(CPACK_PACKAGE_CONTACT "membaca developers <developers@membaca.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for the readings of a measuring device")
set(CPACK_PACKAGE_DESCRIPTION [[membaca loads a sample file recorded from a measuring device (the
device's lowest point and range in volts, then one raw 8-bit reading per
line), converts every reading to a voltage and to degrees, and plots both
on two charts, all at once or replayed one reading per millisecond. It can
record a device on a serial port into a new sample file while the charts
show it.

It can also follow a file while the device appends to it, and export both
charts as an image, or the plotted points as CSV, without a window.]])
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://membaca.org/)
# Control files owned by root and 0644/0755, as dpkg-deb builds them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Libraries come from the linked shared objects; the fonts stand in for the
# Windows fonts the window and its charts name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-comic-neue")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian_staging.cmake)
set(CPACK_MEMBACA_STRIP ${CMAKE_STRIP})
set(CPACK_MEMBACA_SOURCE_DIR ${PROJECT_SOURCE_DIR})
include(CPack)
