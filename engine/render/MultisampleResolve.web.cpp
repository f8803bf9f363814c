#include "engine/render/MultisampleResolve.h"

#include "engine/render/ShaderProgram.h"

namespace engine {

// WebGL 2 has no multisampled textures: the offscreen target keeps the blit.
std::unique_ptr<MultisampleResolve> MultisampleResolve::ForCurrentContext(int) {
    return nullptr;
}

MultisampleResolve::MultisampleResolve(int) {}
MultisampleResolve::~MultisampleResolve() = default;

unsigned int MultisampleResolve::AttachColorTexture(glm::ivec2, int) const {
    return 0;
}

void MultisampleResolve::DeleteColorTexture(unsigned int) const {}

void MultisampleResolve::Draw(unsigned int, glm::ivec2) const {}

}  // namespace engine
