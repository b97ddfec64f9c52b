# The browser build, configured with emcmake from the top-level CMakeLists.txt. It builds
# the core without SQLite (the store keeps the saved game in the page's localStorage), the
# page's front end, and the core's GoogleTest suites to run under node.

# nlohmann/json is header-only: its own folder of the system headers, and nothing else of
# /usr/include, which belongs to the host's C library.
set(ESCAPE_WEB_INCLUDE "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${ESCAPE_WEB_INCLUDE}")
if(NOT EXISTS "${ESCAPE_WEB_INCLUDE}/nlohmann")
  file(CREATE_LINK /usr/include/nlohmann "${ESCAPE_WEB_INCLUDE}/nlohmann" SYMBOLIC)
endif()

list(FILTER ESCAPE_CORE_SOURCES EXCLUDE REGEX ".*/platform/sqlite_store\\.cpp$")
add_library(escape_core STATIC ${ESCAPE_CORE_SOURCES})
target_include_directories(escape_core PUBLIC src)
target_include_directories(escape_core SYSTEM PUBLIC "${ESCAPE_WEB_INCLUDE}")
target_compile_options(escape_core PRIVATE ${ESCAPE_WARNINGS})

# The store's backend on the page's localStorage (process memory under node).
add_library(escape_web_store STATIC src/web/page_store.cpp)
target_link_libraries(escape_web_store PUBLIC escape_core)
target_compile_options(escape_web_store PRIVATE ${ESCAPE_WARNINGS})

# The art library as the page's data holds it, made small at build time (web/pack_page.py):
# compact JSON, the fonts cut to the characters of every text present (the art, the code,
# the catalogues of every language), the pictures recompressed. Sounds stay out of it.
# Debian's own python3, which has the packages python3-fonttools installs (a python3 of a
# user's own, earlier on the PATH, may not).
find_program(ESCAPE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ESCAPE_PYTHON)
  find_program(ESCAPE_PYTHON python3 REQUIRED)
endif()
set(ESCAPE_PAGE_ART "${CMAKE_BINARY_DIR}/page-art")
file(GLOB_RECURSE ESCAPE_PAGE_TEXTS CONFIGURE_DEPENDS assets/*.json assets/*.po assets/fonts/* assets/images/*
  src/*.cpp src/*.h po/*.po lang/*.po)
add_custom_command(OUTPUT "${ESCAPE_PAGE_ART}.stamp"
  COMMAND "${ESCAPE_PYTHON}" "${CMAKE_SOURCE_DIR}/web/pack_page.py" art "${CMAKE_SOURCE_DIR}" "${ESCAPE_PAGE_ART}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${ESCAPE_PAGE_ART}.stamp"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/pack_page.py" ${ESCAPE_PAGE_TEXTS}
  COMMENT "Making the page's art library small")
add_custom_target(page_art DEPENDS "${ESCAPE_PAGE_ART}.stamp")

# The page: house-escape.js, .wasm and .data (the art library and the fonts).
file(GLOB ESCAPE_WEB_SOURCES CONFIGURE_DEPENDS src/web/*.cpp)
list(FILTER ESCAPE_WEB_SOURCES EXCLUDE REGEX ".*/page_store\\.cpp$")
add_executable(house-escape ${ESCAPE_WEB_SOURCES})
target_link_libraries(house-escape PRIVATE escape_web_store)
target_compile_options(house-escape PRIVATE ${ESCAPE_WARNINGS})
add_dependencies(house-escape page_art)
set(ESCAPE_PAGE_DIR "${CMAKE_BINARY_DIR}/page")
set_target_properties(house-escape PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ESCAPE_PAGE_DIR}"
  LINK_DEPENDS "${ESCAPE_PAGE_ART}.stamp")
target_link_options(house-escape PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createHouseEscape
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,allocateUTF8,FS -sFORCE_FILESYSTEM=1
  "--preload-file=${ESCAPE_PAGE_ART}@/assets")
# The sounds stand beside the page, fetched by sound.js after the first frame rather than
# loaded with the game data.
file(GLOB ESCAPE_SOUND_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/sounds/*.ogg")
foreach(file ${ESCAPE_SOUND_FILES})
  get_filename_component(name "${file}" NAME)
  configure_file("${file}" "${ESCAPE_PAGE_DIR}/sounds/${name}" COPYONLY)
endforeach()
file(GLOB ESCAPE_WALKTHROUGH_PAGES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/docs/walkthrough*.html")
foreach(page ${ESCAPE_WALKTHROUGH_PAGES})
  get_filename_component(name "${page}" NAME)
  configure_file("${page}" "${ESCAPE_PAGE_DIR}/${name}" COPYONLY)
endforeach()

# The page around the game: its scripts minified, the manifest and the icons, and the
# service worker that keeps every file of this build for offline play. The icons are
# drawn by the icon tool of a desktop build (scripts/build-web.sh makes them).
set(ESCAPE_WEB_ICONS "" CACHE PATH "folder of the page's icons, drawn by make_icon")
if(NOT EXISTS "${ESCAPE_WEB_ICONS}/house-escape-192.png")
  message(FATAL_ERROR "browser build: no icons in '${ESCAPE_WEB_ICONS}'; build with scripts/build-web.sh, "
    "which draws them with the desktop build's make_icon")
endif()
# The catalogues give the page's own texts in each language (page-lang.js).
file(GLOB ESCAPE_PAGE_CATALOGUES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/lang/*.po")
file(GLOB ESCAPE_PAGE_FILES CONFIGURE_DEPENDS web/*.js web/*.html web/*.css web/*.webmanifest "${ESCAPE_WEB_ICONS}/*.png")
add_custom_command(OUTPUT "${ESCAPE_PAGE_DIR}.stamp"
  COMMAND "${ESCAPE_PYTHON}" "${CMAKE_SOURCE_DIR}/web/pack_page.py" page "${CMAKE_SOURCE_DIR}/web" "${ESCAPE_PAGE_DIR}"
    "${ESCAPE_WEB_ICONS}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${ESCAPE_PAGE_DIR}.stamp"
  DEPENDS house-escape "${CMAKE_SOURCE_DIR}/web/pack_page.py" ${ESCAPE_PAGE_FILES} ${ESCAPE_PAGE_CATALOGUES}
    ${ESCAPE_WALKTHROUGH_PAGES}
    ${ESCAPE_SOUND_FILES}
  COMMENT "Packing the page and its service worker")
add_custom_target(page ALL DEPENDS "${ESCAPE_PAGE_DIR}.stamp")

include(CTest)
set(ESCAPE_GTEST_SOURCES /usr/src/googletest)
if(BUILD_TESTING AND NOT EXISTS "${ESCAPE_GTEST_SOURCES}/CMakeLists.txt")
  message(WARNING "browser build: no googletest sources in ${ESCAPE_GTEST_SOURCES}, so no tests; "
    "install the package googletest (apt-get install googletest)")
elseif(BUILD_TESTING)
  # Debian's googletest sources, built with em++ like the rest.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory("${ESCAPE_GTEST_SOURCES}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)

  # Suites left out here, each with its reason (they run in the desktop build).
  set(ESCAPE_WEB_SKIPPED
    "test_renderer.cpp: draws with SDL"
    "test_pictures.cpp: makes its picture files and decodes them with SDL_image"
    "test_text_legibility.cpp: draws with SDL"
    "test_drops_show.cpp: draws with SDL"
    "test_colour_vision.cpp: draws with SDL"
    "test_shown_frame.cpp: the SDL window's picture on screen"
    "test_window.cpp: the SDL window"
    "test_install_layout.cpp: where the installed desktop game finds its art"
    "test_command_line.cpp: the desktop command line"
    "test_data_files.cpp: where the desktop program keeps its log, and the program as a child"
    "test_headless_runner.cpp: starts the desktop program as a child process"
    "test_local_store.cpp: the SQLite store file"
    "test_store_side_table.cpp: the SQLite store file"
    "test_store_fuzz.cpp: the SQLite store file"
    "test_save_in_play.cpp: edits the SQLite store file and forks"
    "test_kill_at_every_step.cpp: copies the SQLite store's files as a kill leaves them"
    "test_dev_tools.cpp: the maker's overlay in the SDL window, and the desktop program as a child"
    "test_record_replay.cpp: records through the SDL window's event path"
    "test_sound_files.cpp: decodes the sound files with libvorbisfile and runs the desktop synthesiser"
    "test_sdl_sound.cpp: the window's sound on SDL_mixer"
    "test_speech_service.cpp: the window's voice through the system's speech service"
    "test_speech_daemon.cpp: the window's voice against a speech-dispatcher started as a child"
    "speech_daemon_fixture.cpp: starts speech-dispatcher as a child process")
  file(GLOB ESCAPE_TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
  foreach(skipped ${ESCAPE_WEB_SKIPPED})
    string(REGEX REPLACE ":.*" "" name "${skipped}")
    list(FILTER ESCAPE_TEST_SOURCES EXCLUDE REGEX ".*/${name}$")
    message(STATUS "browser build: skipping ${skipped}")
  endforeach()
  add_executable(escape_tests ${ESCAPE_TEST_SOURCES})
  target_link_libraries(escape_tests PRIVATE escape_web_store gtest gtest_main gmock)
  target_compile_options(escape_tests PRIVATE ${ESCAPE_WARNINGS})
  # The real file system of the machine under node: the tests read the art library and
  # write their scratch files where the desktop tests do.
  target_compile_definitions(escape_tests PRIVATE ESCAPE_TEST_DIR="${CMAKE_SOURCE_DIR}/tests"
    ESCAPE_ASSET_DIR="${CMAKE_SOURCE_DIR}/assets" ESCAPE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_options(escape_tests PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node
    -sTOTAL_STACK=4MB)
  add_test(NAME escape_tests_node COMMAND node --no-experimental-fetch "$<TARGET_FILE:escape_tests>")
endif()
