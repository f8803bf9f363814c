# Debian's libimgui.a holds the SDL2 and OpenGL 3 backends, but imgui.pc leaves out their folder.
find_path(IMGUI_BACKENDS_DIR imgui_impl_opengl3.h HINTS ${IMGUI_INCLUDE_DIRS} PATH_SUFFIXES backends
  REQUIRED)
add_library(ImGui::Backends INTERFACE IMPORTED)
set_target_properties(ImGui::Backends PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${IMGUI_BACKENDS_DIR}")
