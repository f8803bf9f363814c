#include "engine/render/Screenshot.h"

#include <epoxy/gl.h>

#include <algorithm>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

Image Screenshot::Capture(glm::ivec2 size) {
    Image image;
    image.width = std::max(size.x, 0);
    image.height = std::max(size.y, 0);
    size_t rowBytes = static_cast<size_t>(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * image.height);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.pixels.resize(bottomUp.size());
    for (int row = 0; row < image.height; ++row) {
        std::copy_n(&bottomUp[(image.height - 1 - row) * rowBytes], rowBytes, &image.pixels[row * rowBytes]);
    }
    return image;
}

bool Screenshot::WritePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0) return false;
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) !=
           0;
}

}  // namespace engine
