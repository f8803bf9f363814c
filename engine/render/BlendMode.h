#pragma once

namespace engine {

enum class BlendMode {
    Opaque,
    AlphaBlend,  // colour.a is coverage; drawn after the opaque world without writing depth
    Additive,  // colour * alpha is added to what lies behind; fades out in fog rather than to its colour
};

}  // namespace engine
