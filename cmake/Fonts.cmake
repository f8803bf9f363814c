# The DejaVu faces the UI draws with, from the system's font package (fonts-dejavu-core): asked of
# fontconfig, else looked for where Debian puts them. The desktop program reads them there; the web
# build packs them into its data.
if(NOT FERRIS_SYSTEM_FONT_DIR)
  find_program(FC_MATCH fc-match NO_CMAKE_FIND_ROOT_PATH)
  if(FC_MATCH)
    execute_process(COMMAND "${FC_MATCH}" --format=%{file} "DejaVu Sans:style=Book"
      OUTPUT_VARIABLE matched_font ERROR_QUIET)
    get_filename_component(matched_name "${matched_font}" NAME)
    if(matched_name STREQUAL "DejaVuSans.ttf")
      get_filename_component(matched_dir "${matched_font}" DIRECTORY)
    endif()
  endif()
  find_path(FERRIS_SYSTEM_FONT_DIR DejaVuSans.ttf
    HINTS ${matched_dir} PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu
    NO_CMAKE_FIND_ROOT_PATH DOC "The folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf")
endif()
if(NOT FERRIS_SYSTEM_FONT_DIR)
  message(FATAL_ERROR "DejaVuSans.ttf not found: install fonts-dejavu-core (scripts/setup does) "
    "or set FERRIS_SYSTEM_FONT_DIR")
endif()
