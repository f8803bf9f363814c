/*
 * Makes a glyph's outline mask by laying shifted copies of its coverage over one another in a
 * ring. Offsets picks the shifts, Margin measures their furthest reach, and Spread writes the
 * mask. The target must hold the glyph's size plus twice the margin of the same offsets.
 */
#include "engine/ui/GlyphOutline.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {

std::vector<glm::ivec2> GlyphOutline::Offsets(float width, glm::vec2 texelsPerPixel) {
    // A wider ring needs more copies to close the gaps between them. Width 1 at one texel per
    // pixel gives exactly the eight neighbouring texels.
    const int copies = width <= 1.5f ? 8 : 16;
    std::vector<glm::ivec2> offsets;
    for (int i = 0; i < copies; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(copies);
        const glm::vec2 offset = width * glm::vec2(std::cos(angle), std::sin(angle)) * texelsPerPixel;
        offsets.emplace_back(static_cast<int>(std::lround(offset.x)),
                             static_cast<int>(std::lround(offset.y)));
    }
    return offsets;
}

glm::ivec2 GlyphOutline::Margin(const std::vector<glm::ivec2>& offsets) {
    glm::ivec2 margin(0);
    for (glm::ivec2 offset : offsets) margin = glm::max(margin, glm::abs(offset));
    return margin;
}

void GlyphOutline::Spread(const unsigned char* source, int sourcePitch, glm::ivec2 size,
                          const std::vector<glm::ivec2>& offsets, unsigned char* target, int targetPitch) {
    const glm::ivec2 margin = Margin(offsets);
    const glm::ivec2 spread = size + 2 * margin;
    for (int y = 0; y < spread.y; ++y) {
        for (int x = 0; x < spread.x; ++x) {
            // Copies laid over one another cover what none of them leaves uncovered.
            float uncovered = 1.0f;
            for (glm::ivec2 offset : offsets) {
                // Maps a target texel back into the source: with margin 1 and offset (-1, -1),
                // target (0, 0) reads source (0, 0).
                const glm::ivec2 at = glm::ivec2(x, y) - margin - offset;
                if (at.x < 0 || at.y < 0 || at.x >= size.x || at.y >= size.y) continue;
                uncovered *= 1.0f - static_cast<float>(source[at.y * sourcePitch + at.x]) / 255.0f;
            }
            // Two copies with coverage 128 leave about 0.248 uncovered, which is stored as 192.
            target[y * targetPitch + x] =
                static_cast<unsigned char>(std::lround((1.0f - uncovered) * 255.0f));
        }
    }
}

}  // namespace engine
