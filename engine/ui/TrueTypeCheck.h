#pragma once

#include <span>

#include "engine/core/Status.h"

namespace engine {

// Whether bytes are a whole, undamaged TrueType font, checked before a rasteriser that trusts its
// input (stb_truetype, under ImGui) reads it: a damaged file would end there in an assertion or a
// read past its end. The table directory must lie in the file, every table within it, the tables
// a rasteriser needs (cmap, glyf, head, hhea, hmtx, loca, maxp) present, and every table's
// checksum and the whole file's must hold, so a truncated file or a flipped byte shows. Fails
// with what is wrong: "table 'glyf' fails its checksum".
Status CheckTrueTypeFont(std::span<const unsigned char> bytes);

}  // namespace engine
