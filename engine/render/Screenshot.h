#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/core/DurableFile.h"
#include "engine/render/Image.h"

namespace engine {

class Screenshot {
public:
    // Reads the bound read framebuffer (GlContext::EndFrame binds the finished frame) after waiting
    // for all drawing to finish. GL's rows run bottom-up; the image's run top-down.
    static Image Capture(glm::ivec2 size);
    // Writes durably (see DurableFile), or fails with why it could not. A full disk is an error, never
    // a short or empty PNG left in place.
    static Status WritePng(const Image& image, const std::string& path,
                           DurableFile::WriteCall write = nullptr);
};

}  // namespace engine
