#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace engine {

// An outline around text drawn as one layer: each glyph's coverage spread by the outline's width,
// as if copies of the glyph stood all round it and were laid over one another. Drawing those copies
// one by one blends every pixel of the outline up to sixteen times; baking their union once into
// the font atlas draws it once.
class GlyphOutline {
public:
    // Where the copies stand around the glyph, in texels of an atlas rasterised `texelsPerPixel`
    // texels to the pixel across and down, for an outline `width` pixels wide. Thin outlines look
    // closed with fewer copies.
    static std::vector<glm::ivec2> Offsets(float width, glm::vec2 texelsPerPixel);
    // How many texels the spread glyph reaches past the glyph's own box on each side.
    static glm::ivec2 Margin(const std::vector<glm::ivec2>& offsets);

    // Writes into `target` (pitch `targetPitch`) the glyph of `size` texels at `source` (pitch
    // `sourcePitch`), spread by `offsets`; the target is the glyph's box grown by Margin on every side.
    static void Spread(const unsigned char* source, int sourcePitch, glm::ivec2 size,
                       const std::vector<glm::ivec2>& offsets, unsigned char* target, int targetPitch);
};

}  // namespace engine
