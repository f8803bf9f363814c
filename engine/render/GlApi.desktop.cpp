/*
 * Answers the context queries through libepoxy, which needs a current context.
 */
#include "engine/render/GlApi.h"

namespace engine {

int GlVersion() {
    return epoxy_gl_version();
}

bool GlIsDesktop() {
    return epoxy_is_desktop_gl();
}

bool GlOnlyEs() {
    return false;
}

}  // namespace engine
