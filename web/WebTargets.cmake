# The WebAssembly programs: the page's game (ferris-park.js/.wasm/.data), the same game for node
# with the host's files (ferris-park-node.js: headless runs, traces, benchmarks) and the unit tests
# for node (ferris-tests.js).
set(WEB_SHELL "${CMAKE_SOURCE_DIR}/web/shell")
set(FONTS "${FERRIS_SYSTEM_FONT_DIR}")

# The page: scenes, templates and navigation bakes at the path the game knows them by, the two
# DejaVu faces under /fonts (a browser has no system fonts to read); the store in IndexedDB.
target_link_options(ferris-park PRIVATE -sENVIRONMENT=web -lidbfs.js
  "--pre-js=${WEB_SHELL}/store.js" "--pre-js=${WEB_SHELL}/pre.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@${CMAKE_SOURCE_DIR}/assets"
  "--preload-file=${FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "--preload-file=${FONTS}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf"
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,addRunDependency,removeRunDependency
  # SDL's Web Audio output calls these from its own JavaScript, which the linker does not see.
  # (Named in a file: a "$" would not survive the build tool's and the shell's quoting.)
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_SHELL}/sdl-audio-library-funcs.json")
set_property(TARGET ferris-park APPEND PROPERTY LINK_DEPENDS "${WEB_SHELL}/store.js;${WEB_SHELL}/pre.js")

foreach(target ferris-park-node ferris-tests sim-frame-timing)
  if(target STREQUAL ferris-park-node)
    add_executable(ferris-park-node app/main.cpp)
    ferris_warnings(ferris-park-node)
    target_link_libraries(ferris-park-node PRIVATE player)
  elseif(NOT TARGET ${target})
    continue()
  endif()
  # Node reads and writes the host's files directly, like the desktop program.
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 "--pre-js=${WEB_SHELL}/node-pre.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${WEB_SHELL}/node-pre.js")
endforeach()

# The tests' own files and their link need no full optimisation: at -O1 they build faster in CI, and
# the engine and game they test are the same optimised libraries as the page's.
if(TARGET ferris-tests)
  target_compile_options(ferris-tests PRIVATE -O1)
  target_link_options(ferris-tests PRIVATE -O1)
endif()
