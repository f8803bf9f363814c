#include "engine/app/PageAudio.h"

#include <emscripten.h>

namespace engine {

bool PageAudioReady() {
    // The page's JavaScript, which clang-format would take apart.
    // clang-format off
    const int ready = EM_ASM_INT({
        var sdl = Module['SDL2'];
        return sdl && sdl.audioContext && sdl.audioContext.state !== 'closed' ? 1 : 0;
    });
    // clang-format on
    return ready != 0;
}

}  // namespace engine
