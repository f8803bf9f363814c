#pragma once

#include <string>

// `ferris-park tool bake-nav SCENE`: loads the scene as the program does, builds its navigation
// mesh with Recast and writes it beside the scene file, where launches find it instead of building
// it again. Prints one line naming the file; errors are one line on stderr and status 2.
int RunNavBakeTool(const std::string& scenePath);
