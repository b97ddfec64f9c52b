# Where `cmake --install` puts the game, and the Debian package CPack makes of it.
#
#   bin/house-escape
#   share/house-escape/              the art library and its fonts (src/app/asset_paths.h)
#   share/house-escape/docs/walkthrough.html   the page the walkthrough offer opens, and
#   share/house-escape/docs/walkthrough.CODE.html   the same in each other language
#   share/house-escape/lang/CODE.po   the texts in each language but English
#   share/applications/house-escape.desktop
#   share/icons/hicolor/NxN/apps/house-escape.png
include(GNUInstallDirs)

set(ESCAPE_SHARE_DIR "${CMAKE_INSTALL_DATADIR}/house-escape")
install(TARGETS house-escape RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The folder's layout is the one the loader reads; the format notes are for artists.
install(DIRECTORY assets/ DESTINATION "${ESCAPE_SHARE_DIR}" PATTERN "FORMAT.md" EXCLUDE)
file(GLOB ESCAPE_WALKTHROUGH_PAGES CONFIGURE_DEPENDS docs/walkthrough*.html)
install(FILES ${ESCAPE_WALKTHROUGH_PAGES} DESTINATION "${ESCAPE_SHARE_DIR}/docs")
install(FILES packaging/house-escape.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
foreach(size ${ESCAPE_ICON_SIZES})
  install(FILES "${CMAKE_BINARY_DIR}/icons/${size}x${size}/house-escape.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME house-escape)
set(CPACK_PACKAGE_VENDOR "Little Lantern Games")
set(CPACK_PACKAGE_CONTACT "Little Lantern Games <games@house-escape.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "point-and-click escape game in a snowed-in house")
set(CPACK_PACKAGE_DESCRIPTION
    "Look around a locked house one view at a time, take what you find, use it where it fits and open the code locks until the last key opens the last door.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://house-escape.example.com/")
# dpkg-shlibdeps (dpkg-dev) reads the versions the binary needs from the libraries it
# links; without it the runtime packages of Debian 12 are named by hand.
find_program(ESCAPE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ESCAPE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libsdl2-ttf-2.0-0, libsdl2-image-2.0-0, libsqlite3-0, libstdc++6, libc6")
endif()
include(CPack)
