# Installation and the Debian package. `cmake --install BUILD --prefix P` gives P/bin/ferris-park,
# which finds P/share/ferris-park/assets from its own folder, and the desktop entry, icon, manual
# page, copyright and changelog; `cpack -G DEB` in the build folder packs the same tree for /usr
# (scripts/package does both, with CMAKE_INSTALL_BINDIR=games: a Debian game's program lives in
# /usr/games, and games/../share finds the assets as bin/../share does).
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

# A real address for whoever ships the package; the default names the project.
set(FERRIS_PACKAGE_MAINTAINER "Ferris Park developers <ferris-park@example.org>"
  CACHE STRING "Maintainer of the Debian package: NAME <MAIL>")
# The manual page and the changelog carry the version and the maintainer, and Debian wants both
# compressed for good and without a time stamp (gzip -9n), so a rebuild gives the same bytes.
find_program(GZIP gzip REQUIRED)
set(PACKAGE_DOCS)
foreach(doc ferris-park.6 changelog)
  configure_file(packaging/${doc}.in "${CMAKE_BINARY_DIR}/packaging/${doc}" @ONLY)
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/packaging/${doc}.gz"
    COMMAND "${GZIP}" -9nf -k "${CMAKE_BINARY_DIR}/packaging/${doc}"
    DEPENDS "${CMAKE_BINARY_DIR}/packaging/${doc}" COMMENT "Compressing ${doc}")
  list(APPEND PACKAGE_DOCS "${CMAKE_BINARY_DIR}/packaging/${doc}.gz")
endforeach()
add_custom_target(package-docs ALL DEPENDS ${PACKAGE_DOCS})
install(FILES "${CMAKE_BINARY_DIR}/packaging/ferris-park.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ferris-park)
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME ferris-park)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ferris-park)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ferris Park")
# The first line is the summary; Debian wants the rest in lines of at most 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "idle game: run a Ferris wheel in an amusement park
The wheel turns and its gondolas swing on their hinges under real physics;
guests queue, board the gondolas at the bottom of the wheel and pay their
fare when they get off. The money buys more gondolas, merges three gondolas
into one and opens bigger fields with wheels of their own. A tap anywhere
speeds the wheel up for a moment.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FERRIS_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links come from dpkg-shlibdeps; the font and the GL drivers it opens at
# run time (EGL for headless frames, Mesa's software rasteriser where there is no GPU) are named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1, libegl-mesa0, libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)
