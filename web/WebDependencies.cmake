# The project's libraries for the WebAssembly build: the wasm builds scripts/setup-web keeps in
# FERRIS_WEB_LIBS, and Debian's header-only packages. Provides the same target names as the desktop's
# find_package and pkg-config calls, so the rest of the build is shared.
set(FERRIS_WEB_LIBS "$ENV{FERRIS_WEB_CACHE}/lib" CACHE PATH "The wasm libraries scripts/setup-web built")
if(NOT EXISTS "${FERRIS_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "no wasm libraries in '${FERRIS_WEB_LIBS}': run scripts/setup-web first")
endif()

# Header-only Debian packages, reached through links so /usr/include itself (glibc's headers) stays
# out of the wasm build.
set(DEBIAN_HEADERS "${CMAKE_BINARY_DIR}/debian-headers")
file(MAKE_DIRECTORY "${DEBIAN_HEADERS}")
foreach(dir nlohmann glm CLI stb)
  if(NOT EXISTS "${DEBIAN_HEADERS}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${DEBIAN_HEADERS}/${dir}" SYMBOLIC)
  endif()
endforeach()

function(web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARG_LIBS})
    list(APPEND libs "${FERRIS_WEB_LIBS}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${ARG_INCLUDES}" INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

web_library(PkgConfig::SDL2 INCLUDES "${FERRIS_WEB_LIBS}/include/SDL2" LIBS SDL2)
web_library(PkgConfig::EPOXY)
web_library(PkgConfig::BULLET INCLUDES "${FERRIS_WEB_LIBS}/include/bullet"
  LIBS BulletDynamics BulletCollision LinearMath)
web_library(nlohmann_json::nlohmann_json INCLUDES "${DEBIAN_HEADERS}")
web_library(CLI11::CLI11 INCLUDES "${DEBIAN_HEADERS}")
web_library(ZLIB::ZLIB INCLUDES "${FERRIS_WEB_LIBS}/include" LIBS z)
web_library(GTest::gtest INCLUDES "${FERRIS_WEB_LIBS}/include" LIBS gtest)
web_library(GTest::gmock INCLUDES "${FERRIS_WEB_LIBS}/include" LIBS gmock)
web_library(GTest::gtest_main INCLUDES "${FERRIS_WEB_LIBS}/include" LIBS gtest_main)
set(RECAST_LIB "${FERRIS_WEB_LIBS}/lib/libRecast.a")
set(DETOUR_LIB "${FERRIS_WEB_LIBS}/lib/libDetour.a")
set(DETOUR_CROWD_LIB "${FERRIS_WEB_LIBS}/lib/libDetourCrowd.a")
set(IMGUI_LIB "${FERRIS_WEB_LIBS}/lib/libimgui.a")
set(STB_LIB "")
set(ENGINE_SYSTEM_INCLUDES "${FERRIS_WEB_LIBS}/include/recastnavigation" "${FERRIS_WEB_LIBS}/include/imgui"
  "${DEBIAN_HEADERS}/stb")
# ImGui's OpenGL 3 backend speaks GLSL ES 3.0 here.
set(ENGINE_DEFINITIONS IMGUI_IMPL_OPENGL_ES3)
set(FERRIS_FONT_DIR "/fonts")

# Exceptions are caught (a bad file is an error, not an abort); no ASYNCIFY: the page drives frames.
# Its libc++ has coroutines only as the TS, which clang 14 warns will go.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
  -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0)
