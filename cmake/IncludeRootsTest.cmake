# The engine must not see the game: compiling with an engine file's own flags, an engine header
# builds and a game header is not found; and its includes run down the floors. ctest runs it as
# EngineIncludeRoots.
add_test(NAME EngineIncludeRoots
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -P ${CMAKE_SOURCE_DIR}/cmake/CheckEngineIncludes.cmake)
# A tree whose core includes the UI is refused, naming the file and the include.
add_test(NAME EngineFloorsRefuseAnUpwardInclude
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/tests/data/upward-include
    -P ${CMAKE_SOURCE_DIR}/cmake/CheckEngineIncludes.cmake)
set_tests_properties(EngineFloorsRefuseAnUpwardInclude PROPERTIES
  PASS_REGULAR_EXPRESSION "run up a floor.*engine/core/SeesTheCanvas.h: #include \"engine/ui/Canvas.h\"")
# docs/architecture.svg is what scripts/draw-architecture draws from the sources now.
find_program(FERRIS_PYTHON3 python3)
if(FERRIS_PYTHON3)
  add_test(NAME ArchitecturePictureMatchesTheSources
    COMMAND ${FERRIS_PYTHON3} ${CMAKE_SOURCE_DIR}/scripts/draw-architecture --check)
endif()
