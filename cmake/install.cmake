# Installs the program as a desktop application and packages it as a .deb:
#   cmake --install <build> [--prefix <dir>]    or    cpack -G DEB (in <build>)
# Only membaca itself is installed: no tests, benchmarks or fuzz targets.
include(GNUInstallDirs)

install(TARGETS membaca RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/membaca.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/membaca.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The scalable design blurs at 16 pixels; menus and panels get a simpler one.
install(FILES mainwindow/icons/membaca-16.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/16x16/apps
  RENAME membaca.png)
# The demo that "Simulasi" plays when copied into the folder the program runs in.
install(FILES data/datsim.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/membaca)

# Installing and packaging need membaca alone: do not build the tests first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME membaca)
set(CPACK_PACKAGE_VENDOR "membaca developers")
set(CPACK_PACKAGE_CONTACT "membaca developers <membaca@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for the readings of a measuring device")
set(CPACK_PACKAGE_DESCRIPTION [[membaca loads a sample file recorded from a measuring device (the
device's lowest point and range in volts, then one raw 8-bit reading per
line), converts every reading to a voltage and to degrees, and plots both
on two charts, all at once or replayed one reading per millisecond.]])
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries come from the linked shared objects; the fonts stand in for the
# Windows fonts the window and its charts name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-comic-neue")
include(CPack)
