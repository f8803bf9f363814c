/*
 * Picks the browser build's asset folder: a non-empty environment override, else the path compiled
 * in.
 */
#include "engine/assets/AssetFolder.h"

#include <cstdlib>

namespace engine {

std::string DefaultAssetFolder() {
    if (const char* fromEnvironment = std::getenv("FERRIS_PARK_ASSETS"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return FERRIS_WEB_ASSET_DIR;
}

}  // namespace engine
