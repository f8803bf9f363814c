#pragma once

#include <string>

namespace engine {

// The folder of the shipped scenes, templates and bakes: $FERRIS_PARK_ASSETS when set, else found
// from where the program is. On the desktop that is <program's folder>/../share/ferris-park/assets
// (installed) or <program's folder>/assets (the build folder); in the browser, where the page's data
// put them. AssetFolder.desktop.cpp and AssetFolder.web.cpp are the two sides; CMake picks one.
std::string DefaultAssetFolder();

}  // namespace engine
