# Where `cmake --install` puts the game, and the Debian package CPack makes of it. Every
# destination is set here, once:
#
#   games/house-escape               the game (ESCAPE_INSTALL_BINDIR; bin/ if asked)
#   share/house-escape/              the art library: everything under assets/, so a new
#                                    folder there (sounds/ ...) ships without a rule here
#   share/house-escape/fonts/        the fonts: links to fonts-dejavu-core's files when
#                                    ESCAPE_SYSTEM_FONT_DIR names them, else copies
#   share/house-escape/docs/walkthrough.html   the page the walkthrough offer opens, and
#   share/house-escape/docs/walkthrough.CODE.html   the same in each other language
#   share/house-escape/lang/CODE.po  the texts in each language but English (part of the art)
#   share/locale/                    message catalogues (ESCAPE_LOCALE_DIR)
#   share/applications/house-escape.desktop    starts the game by its installed path
#   share/icons/hicolor/NxN/apps/house-escape.png
#   share/metainfo/com.example.house_escape.metainfo.xml   the software centres' listing
#   share/man/man6/house-escape.6.gz
#   share/doc/house-escape/copyright, changelog.gz
#
# The game finds its art as ../share/house-escape from its own folder
# (src/app/asset_paths.h), which holds for games/ and bin/ alike.
include(GNUInstallDirs)

set(ESCAPE_INSTALL_BINDIR games CACHE STRING
    "Folder under the prefix for the game: games (Debian's place for games, the package needs it) or bin")
set(ESCAPE_SHARE_DIR "${CMAKE_INSTALL_DATADIR}/house-escape")
set(ESCAPE_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/house-escape")
set(ESCAPE_LOCALE_DIR "${CMAKE_INSTALL_LOCALEDIR}")
set(ESCAPE_METAINFO_ID com.example.house_escape)

# The fonts the game draws with (src/app/renderer.cpp, fontFilesIn). Where the system has
# them (Debian's fonts-dejavu-core), the install links to them and the package depends on
# that package instead of carrying a second copy; the source tree and the browser build
# keep assets/fonts/.
set(ESCAPE_FONT_FILES DejaVuSans.ttf DejaVuSans-Bold.ttf)
set(ESCAPE_FONT_PACKAGE fonts-dejavu-core)
if(NOT DEFINED CACHE{ESCAPE_SYSTEM_FONT_DIR})
  set(font_default /usr/share/fonts/truetype/dejavu)
  foreach(font ${ESCAPE_FONT_FILES})
    if(NOT EXISTS "${font_default}/${font}")
      message(STATUS "No ${font_default}/${font} (Debian package ${ESCAPE_FONT_PACKAGE}): "
                     "the install carries the fonts of assets/fonts/")
      set(font_default "")
      break()
    endif()
  endforeach()
  set(ESCAPE_SYSTEM_FONT_DIR "${font_default}" CACHE PATH
      "Folder of the system's DejaVu fonts that the installed game links to; empty: install assets/fonts/")
endif()
foreach(font ${ESCAPE_FONT_FILES})
  if(ESCAPE_SYSTEM_FONT_DIR AND NOT EXISTS "${ESCAPE_SYSTEM_FONT_DIR}/${font}")
    message(FATAL_ERROR "ESCAPE_SYSTEM_FONT_DIR is ${ESCAPE_SYSTEM_FONT_DIR}, which has no ${font}: the installed "
                        "game would link to nothing. Install ${ESCAPE_FONT_PACKAGE}, name the folder that holds "
                        "the font, or set -DESCAPE_SYSTEM_FONT_DIR= to install assets/fonts/.")
  endif()
endforeach()

install(TARGETS house-escape RUNTIME DESTINATION "${ESCAPE_INSTALL_BINDIR}")
# The folder's layout is the one the loader reads; the format notes are for artists.
if(ESCAPE_SYSTEM_FONT_DIR)
  install(DIRECTORY assets/ DESTINATION "${ESCAPE_SHARE_DIR}" PATTERN "FORMAT.md" EXCLUDE PATTERN "fonts" EXCLUDE)
else()
  install(DIRECTORY assets/ DESTINATION "${ESCAPE_SHARE_DIR}" PATTERN "FORMAT.md" EXCLUDE)
endif()
file(GLOB ESCAPE_WALKTHROUGH_PAGES CONFIGURE_DEPENDS docs/walkthrough*.html)
install(FILES ${ESCAPE_WALKTHROUGH_PAGES} DESTINATION "${ESCAPE_SHARE_DIR}/docs")
foreach(size ${ESCAPE_ICON_SIZES})
  install(FILES "${CMAKE_BINARY_DIR}/icons/${size}x${size}/house-escape.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
install(FILES "packaging/${ESCAPE_METAINFO_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES packaging/copyright DESTINATION "${ESCAPE_DOC_DIR}")

# The manual page and the changelog, compressed as Debian's policy asks (gzip -9, no
# name or time in the header, so that the same sources give the same package).
find_program(ESCAPE_GZIP gzip REQUIRED)
set(ESCAPE_COMPRESSED_DOCS)
foreach(doc house-escape.6 changelog)
  set(out "${CMAKE_BINARY_DIR}/packaging/${doc}")
  add_custom_command(OUTPUT "${out}.gz"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/packaging/${doc}" "${out}"
    COMMAND ${ESCAPE_GZIP} -9nf "${out}"
    DEPENDS "${CMAKE_SOURCE_DIR}/packaging/${doc}"
    COMMENT "Compressing ${doc}")
  list(APPEND ESCAPE_COMPRESSED_DOCS "${out}.gz")
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${ESCAPE_COMPRESSED_DOCS})
install(FILES "${CMAKE_BINARY_DIR}/packaging/house-escape.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${CMAKE_BINARY_DIR}/packaging/changelog.gz" DESTINATION "${ESCAPE_DOC_DIR}")

# What depends on the prefix the install goes to, which is known only then: the desktop
# entry's path to the game and the font links (relative inside the prefix, as Debian's
# policy asks, absolute across it).
install(CODE "
  set(ESCAPE_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
  set(ESCAPE_STAGE_DIR \"${CMAKE_BINARY_DIR}/install-time\")
  set(ESCAPE_INSTALL_BINDIR \"${ESCAPE_INSTALL_BINDIR}\")
  set(ESCAPE_SHARE_DIR \"${ESCAPE_SHARE_DIR}\")
  set(ESCAPE_APPLICATIONS_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")
  set(ESCAPE_SYSTEM_FONT_DIR \"${ESCAPE_SYSTEM_FONT_DIR}\")
  set(ESCAPE_FONT_FILES \"${ESCAPE_FONT_FILES}\")
")
install(SCRIPT packaging/install_time.cmake)

# The store listing's screenshots, played by the headless runner from
# packaging/screenshots.txt into build/screenshots/; the metainfo names them by the
# addresses they are published at on the homepage.
set(ESCAPE_SCREENSHOT_DIR "${CMAKE_BINARY_DIR}/screenshots")
set(ESCAPE_SCREENSHOTS title.png hall.png lock.png)
list(TRANSFORM ESCAPE_SCREENSHOTS PREPEND "${ESCAPE_SCREENSHOT_DIR}/" OUTPUT_VARIABLE screenshot_files)
add_custom_command(OUTPUT ${screenshot_files}
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${ESCAPE_SCREENSHOT_DIR}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${ESCAPE_SCREENSHOT_DIR}"
  COMMAND ${CMAKE_COMMAND} -E chdir "${ESCAPE_SCREENSHOT_DIR}"
          ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:house-escape> --headless --assets "${CMAKE_SOURCE_DIR}/assets"
          --script "${CMAKE_SOURCE_DIR}/packaging/screenshots.txt" --store "${ESCAPE_SCREENSHOT_DIR}/play.db"
  COMMAND ${CMAKE_COMMAND} -E rm -f "${ESCAPE_SCREENSHOT_DIR}/play.db" "${ESCAPE_SCREENSHOT_DIR}/play.db.lock"
  WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
  DEPENDS house-escape "${CMAKE_SOURCE_DIR}/packaging/screenshots.txt" ${ESCAPE_ART_FILES}
  COMMENT "Playing the store listing's screenshots")
add_custom_target(screenshots ALL DEPENDS ${screenshot_files})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME house-escape)
set(CPACK_PACKAGE_VENDOR "Little Lantern Games")
set(CPACK_PACKAGE_CONTACT "Little Lantern Games <games@house-escape.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "point-and-click escape game in a snowed-in house")
# Each line at most 80 characters, as Debian's tools show it; CPack puts the summary
# above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "You stand in a locked house and look at one of six views at a time. Click
the furniture to look closer, take what you find, examine it in your bag and
drag it to where it is used, and open the code locks whose codes hide in
clues around the house, until the last key opens the last door.
.
A hint button tells the next step, and a walkthrough page ships with the
game. Leaving the game saves it; Continue on the title brings it back.")
# The install sees the package's own prefix (/usr) rather than the staging folder or the
# build's prefix, so that the desktop entry and the font links name the places they
# have once installed.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://house-escape.example.com/")
# dpkg-shlibdeps (dpkg-dev) reads the packages and versions the binary needs from the
# libraries it links, so a library added to the build adds its package here by itself;
# without it the runtime packages of Debian 12 are named by hand. Packages the game
# needs but does not link (the fonts) are added to either.
set(ESCAPE_DATA_DEPENDS "")
if(ESCAPE_SYSTEM_FONT_DIR)
  set(ESCAPE_DATA_DEPENDS "${ESCAPE_FONT_PACKAGE}")
endif()
find_program(ESCAPE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ESCAPE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${ESCAPE_DATA_DEPENDS}")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libsdl2-ttf-2.0-0, libsdl2-image-2.0-0, libsdl2-mixer-2.0-0, libsqlite3-0, libstdc++6, libc6")
  if(ESCAPE_DATA_DEPENDS)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${ESCAPE_DATA_DEPENDS}")
  endif()
endif()
# --speak and the speech setting read the lines aloud through speech-dispatcher; its
# client library (libspeechd2, which it brings) is loaded only when speech is asked for,
# so the game plays without it and a player who needs no speech may leave it out.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "speech-dispatcher")
include(CPack)
