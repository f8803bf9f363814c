#include "engine/app/PageAudio.h"

#include <emscripten.h>

namespace engine {

bool PageAudioReady() {
    return EM_ASM_INT({
        var sdl = Module['SDL2'];
        return sdl && sdl.audioContext && sdl.audioContext.state !== 'closed' ? 1 : 0;
    }) != 0;
}

}  // namespace engine
