#include "engine/app/StoragePersistence.h"

#include <emscripten.h>

namespace engine {

void PersistStorage() {
    // The page mounts the store's folder on IndexedDB (web/shell/pre.js); without it, nothing to do.
    EM_ASM({
        if (typeof Module.persistStorage == 'function') Module.persistStorage();
    });
}

}  // namespace engine
