/*
 * Answers the context queries for the browser, where only the version has to be read from the
 * context.
 */
#include "engine/render/GlApi.h"

#include <cstdio>
#include <cstring>

namespace engine {

int GlVersion() {
    // WebGL 2 reads "OpenGL ES 3.0 (WebGL 2.0 ...)".
    const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    // "OpenGL ES 3.0" gives 30; missing or unparsable text gives 0, which fails any
    // minimum-version test.
    if (text == nullptr || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}

bool GlIsDesktop() {
    return false;
}

bool GlOnlyEs() {
    return true;
}

}  // namespace engine
