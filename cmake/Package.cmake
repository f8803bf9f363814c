# Installation and the Debian package. `cmake --install BUILD --prefix P` gives P/bin/ferris-park,
# which finds P/share/ferris-park/assets from its own folder, and the desktop entry and icon;
# `cpack -G DEB` in the build folder packs the same tree for /usr (scripts/package does both).
include(GNUInstallDirs)
install(TARGETS ferris-park RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program looks for bin/../share/ferris-park/assets; the layout is fixed, not the prefix.
install(DIRECTORY assets/ DESTINATION share/ferris-park/assets)
install(FILES packaging/ferris-park.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

find_program(PYTHON3 python3 REQUIRED)
set(ICON_SIZE 256)
set(ICON "${CMAKE_BINARY_DIR}/ferris-park.png")
add_custom_command(OUTPUT "${ICON}"
  COMMAND "${PYTHON3}" "${CMAKE_SOURCE_DIR}/packaging/make_desktop_icon.py" "${ICON}" ${ICON_SIZE}
  DEPENDS packaging/make_desktop_icon.py web/make_icon.py
  COMMENT "Drawing the desktop icon")
add_custom_target(desktop-icon ALL DEPENDS "${ICON}")
install(FILES "${ICON}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${ICON_SIZE}x${ICON_SIZE}/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ferris-park)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ferris Park")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Idle game: run a Ferris wheel in an amusement park")
set(CPACK_PACKAGE_DESCRIPTION "The wheel turns and its gondolas swing under real physics; guests \
queue, ride and pay their fare. Spend the money on more gondolas, merged gondolas and bigger fields.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Ferris Park developers <ferris-park@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links come from dpkg-shlibdeps; the font and the GL drivers it opens at
# run time (EGL for headless frames, Mesa's software rasteriser where there is no GPU) are named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1, libegl-mesa0, libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)
