# The engine must not see the game: compiling with an engine file's own flags, an engine header
# builds and a game header is not found. ctest runs it as EngineIncludeRoots.
add_test(NAME EngineIncludeRoots
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -P ${CMAKE_SOURCE_DIR}/cmake/CheckEngineIncludes.cmake)
