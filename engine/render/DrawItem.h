#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/MeshId.h"

namespace engine {

// One object to draw this frame. Items whose colour has alpha below 1 are blended; all items of one
// mesh are drawn together in one instanced call per blend mode.
struct DrawItem {
    MeshId mesh;
    glm::mat4 model{1.0f};  // local to world
    glm::vec4 color{1.0f};  // albedo and alpha, lit by the environment
    glm::vec3 emission{0.0f};  // added after lighting, so it glows in shadow too
    // A plane that the rest stands on (ground, paths): drawn after the other opaque meshes, which
    // hide much of it, so its hidden pixels fail the depth test instead of being shaded and then covered.
    bool floor = false;
};

}  // namespace engine
