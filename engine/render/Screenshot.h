#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/render/Image.h"

namespace engine {

class Screenshot {
public:
    // Reads the bound read framebuffer (GlContext::EndFrame binds the finished frame) after waiting
    // for all drawing to finish. GL's rows run bottom-up; the image's run top-down.
    static Image Capture(glm::ivec2 size);
    // False when the file cannot be written.
    static bool WritePng(const Image& image, const std::string& path);
};

}  // namespace engine
