#pragma once

#include <string>

#include "engine/render/Image.h"

namespace engine {

// Encodes an RGBA image as a PNG, a row at a time: each row is filtered into one row-sized buffer
// and handed straight to zlib at its fastest level, so a frame is never held twice over while it is
// written (a 540x960 frame is 2 MB). Empty when zlib fails.
class PngEncoder {
public:
    static std::string Encode(const Image& image);
};

}  // namespace engine
