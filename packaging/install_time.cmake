# Run by `cmake --install` (and by CPack) once the prefix is known: writes the files
# that name installed paths into a stage folder of the build tree and installs them
# from there, so that DESTDIR and the install manifest treat them as any other file.
# packaging/package.cmake sets the ESCAPE_* variables this reads.

# The desktop entry starts the game by its full installed path: /usr/games is not on
# every session's PATH. A path with characters the entry's Exec key treats specially
# is quoted, with those characters escaped.
set(exec "${CMAKE_INSTALL_PREFIX}/${ESCAPE_INSTALL_BINDIR}/house-escape")
if(exec MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" ESCAPE_DESKTOP_EXEC "${exec}")
configure_file("${ESCAPE_SOURCE_DIR}/packaging/house-escape.desktop.in"
               "${ESCAPE_STAGE_DIR}/house-escape.desktop" @ONLY)
file(INSTALL "${ESCAPE_STAGE_DIR}/house-escape.desktop"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${ESCAPE_APPLICATIONS_DIR}")

# The fonts as links to the system's own files. Debian's policy wants a link relative
# when it stays inside one top-level folder (/usr/share/house-escape to
# /usr/share/fonts) and absolute when it crosses to another.
if(ESCAPE_SYSTEM_FONT_DIR)
  set(font_dest "${CMAKE_INSTALL_PREFIX}/${ESCAPE_SHARE_DIR}/fonts")
  string(REGEX MATCH "^/[^/]+" dest_top "${font_dest}")
  string(REGEX MATCH "^/[^/]+" font_top "${ESCAPE_SYSTEM_FONT_DIR}")
  file(MAKE_DIRECTORY "${ESCAPE_STAGE_DIR}/fonts")
  foreach(font ${ESCAPE_FONT_FILES})
    set(target "${ESCAPE_SYSTEM_FONT_DIR}/${font}")
    if(dest_top STREQUAL font_top)
      file(RELATIVE_PATH target "${font_dest}" "${target}")
    endif()
    file(REMOVE "${ESCAPE_STAGE_DIR}/fonts/${font}")
    file(CREATE_LINK "${target}" "${ESCAPE_STAGE_DIR}/fonts/${font}" SYMBOLIC)
    file(INSTALL "${ESCAPE_STAGE_DIR}/fonts/${font}" DESTINATION "${font_dest}")
  endforeach()
endif()
