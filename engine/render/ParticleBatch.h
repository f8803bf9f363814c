#pragma once

#include <span>

#include "engine/render/BlendMode.h"
#include "engine/render/Particle.h"

namespace engine {

enum class ParticleShape {
    Disc,  // camera-facing sprite with a soft round edge
    Square,  // camera-facing square sprite
    Cube,  // small lit cube
};

// Particles drawn in one call. The span is read only during the render call it is passed to.
struct ParticleBatch {
    ParticleShape shape = ParticleShape::Disc;
    BlendMode blend = BlendMode::AlphaBlend;
    std::span<const Particle> particles;
};

}  // namespace engine
