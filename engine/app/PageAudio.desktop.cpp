/*
 * Lets audio output open at any time, with no condition.
 */
#include "engine/app/PageAudio.h"

namespace engine {

bool PageAudioReady() {
    return true;
}

}  // namespace engine
