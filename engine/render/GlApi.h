#pragma once

// The OpenGL entry points: libepoxy's loader on the desktop; on the web the browser's WebGL 2, which
// is OpenGL ES 3.0 (GlApi.web.cpp and GlApi.desktop.cpp are the two sides; CMake picks one).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// The current context's version as major * 10 + minor, and whether it is desktop GL rather than ES.
int GlVersion();
bool GlIsDesktop();
// True where only OpenGL ES can be had (the browser).
bool GlOnlyEs();

}  // namespace engine
