# cmake -DSOURCE_DIR=... [-DBUILD_DIR=...] -P CheckEngineIncludes.cmake
# Fails unless (1) every quoted include in engine/ names an engine/ header, (2) every include from one
# engine folder into another follows an arrow of the floor table below and, given a build folder,
# (3) a file compiled with the flags of an engine source can include an engine header and (4) cannot
# include a game header, neither by the game's own include root nor through the source tree. The
# build runs (1) and (2) whenever an engine file changes; ctest runs all four.

cmake_minimum_required(VERSION 3.25)

# (1) A quoted include is looked up beside the including file first, so "../src/..." would get past
# any include root.
file(GLOB_RECURSE engine_files "${SOURCE_DIR}/engine/*.h" "${SOURCE_DIR}/engine/*.cpp")
set(strays)
foreach(file ${engine_files})
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    if(NOT line MATCHES "include[ \t]*\"engine/[^.][^\"]*\"")
      file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
      list(APPEND strays "${name}: ${line}")
    endif()
  endforeach()
endforeach()
if(strays)
  list(JOIN strays "\n  " shown)
  message(FATAL_ERROR "engine files may include engine/ headers only:\n  ${shown}")
endif()

# (2) The floors, bottom first: each folder and the folders its files may include besides its own.
# A folder may only name folders of earlier rows, so the table cannot hold a circle, and an include
# that is not in it runs up a floor or sideways and fails.
set(floors
  "rx:"
  "core: rx"
  "assets: core"
  "tween: core"
  "tasks: core"
  "physics: core assets"
  "nav: core assets"
  "anim: core assets"
  "audio: core rx assets"
  "tuning: core assets"
  "render: core assets"
  "ui: core rx assets render"
  "app: core rx assets tween tasks physics nav anim audio render ui")
set(placed)
foreach(row ${floors})
  string(REGEX MATCH "^([a-z]+):(.*)$" matched "${row}")
  set(folder "${CMAKE_MATCH_1}")
  string(REGEX MATCHALL "[a-z]+" below "${CMAKE_MATCH_2}")
  foreach(lower ${below})
    if(NOT lower IN_LIST placed)
      message(FATAL_ERROR "floor table: ${folder} may include ${lower}, which is not on a floor below it")
    endif()
  endforeach()
  set(allowed_${folder} ${below})
  list(APPEND placed ${folder})
endforeach()
set(upward)
foreach(file ${engine_files})
  file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
  string(REGEX MATCH "^engine/([^/]+)/" matched "${name}")
  set(from "${CMAKE_MATCH_1}")
  if(NOT from IN_LIST placed)
    list(APPEND upward "${name}: the folder engine/${from} has no row in the floor table")
    continue()
  endif()
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"engine/")
  foreach(line ${includes})
    string(REGEX MATCH "\"engine/([^/\"]+)/" matched "${line}")
    set(to "${CMAKE_MATCH_1}")
    if(NOT to STREQUAL from AND NOT to IN_LIST allowed_${from})
      list(APPEND upward "${name}: ${line} (engine/${from} may include ${allowed_${from}})")
    endif()
  endforeach()
endforeach()
if(upward)
  list(JOIN upward "\n  " shown)
  message(FATAL_ERROR "engine includes that run up a floor or sideways:\n  ${shown}")
endif()
if(NOT BUILD_DIR)
  message(STATUS "engine includes run down the floors")
  return()
endif()

# (3), (4): the compile command of an engine source, with a probe file in its place.
file(READ "${BUILD_DIR}/compile_commands.json" commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(command)
foreach(i RANGE ${last})
  string(JSON file GET "${commands}" ${i} file)
  if(file MATCHES "^${SOURCE_DIR}/engine/.*\\.cpp$")
    string(JSON command GET "${commands}" ${i} command)
    break()
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "no engine source in ${BUILD_DIR}/compile_commands.json")
endif()
separate_arguments(words UNIX_COMMAND "${command}")
set(flags)
set(skip_next FALSE)
foreach(word ${words})
  if(skip_next)
    set(skip_next FALSE)
  elseif(word MATCHES "^-(o|c|MT|MF)$")
    set(skip_next TRUE)
  elseif(NOT word MATCHES "^-MM?D$")
    list(APPEND flags "${word}")
  endif()
endforeach()

file(GLOB_RECURSE game_headers RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.h")
list(SORT game_headers)
list(GET game_headers 0 game_header)
set(probe_dir "${BUILD_DIR}/include-roots/probe")
file(MAKE_DIRECTORY "${probe_dir}/engine")

# try NAME INCLUDE RESULT_VAR OUTPUT_VAR: compiles a file in engine/'s place that includes INCLUDE.
function(try name include result_var output_var)
  set(probe "${probe_dir}/engine/${name}.cpp")
  file(WRITE "${probe}" "#include \"${include}\"\n")
  execute_process(COMMAND ${flags} -fsyntax-only "${probe}" RESULT_VARIABLE result
    OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${out}" PARENT_SCOPE)
endfunction()

try(engine_header engine/core/Component.h result out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "an engine header does not build with an engine file's flags:\n${out}")
endif()
foreach(include "${game_header}" "src/${game_header}")
  string(MAKE_C_IDENTIFIER "${include}" name)
  try(${name} "${include}" result out)
  if(result EQUAL 0)
    message(FATAL_ERROR "an engine file can include the game header \"${include}\"")
  endif()
  if(NOT out MATCHES "${include}")
    message(FATAL_ERROR "including \"${include}\" failed for another reason than not finding it:\n${out}")
  endif()
endforeach()
message(STATUS "engine files reach engine/ headers only (tried \"${game_header}\")")
