#pragma once

#include <string>

// `ferris-park tool sounds RECIPES DIR`: renders every sound of a recipes file as the game does and
// writes each to DIR/NAME.wav (16-bit mono), so a designer can listen to and measure a change
// without playing. Returns 0 with one line per file on stdout, or 2 with one line on stderr.
int RunSoundRenderTool(const std::string& recipesPath, const std::string& directory);
