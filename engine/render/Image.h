#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

// RGBA8 pixels, rows from the top of the picture down.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    glm::u8vec4 At(int x, int y) const {
        const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

}  // namespace engine
