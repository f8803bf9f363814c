#pragma once

#include <glm/vec2.hpp>
#include <memory>

#include "engine/render/GlslDialect.h"

namespace engine {

class ShaderProgram;

// Where the 3D scene is drawn when it is drawn at fewer pixels than the screen (RenderScale): a
// framebuffer of its own, multisampled when asked, stretched over the screen afterwards with linear
// filtering, so that what is drawn after it (the HUD) stays at the screen's resolution. Needs the GL
// context current for its whole life.
class ScaledSceneTarget {
public:
    ScaledSceneTarget(GlslDialect dialect, int samples);
    ~ScaledSceneTarget();
    ScaledSceneTarget(const ScaledSceneTarget&) = delete;
    ScaledSceneTarget& operator=(const ScaledSceneTarget&) = delete;

    // Binds a target of `size` pixels for the scene; remembers the framebuffer bound until now.
    void Begin(glm::ivec2 size);
    // Stretches the scene over `screen` pixels of that framebuffer and leaves it bound. Leaves the
    // depth test, blending, culling and the scissor test off.
    void End(glm::ivec2 screen);

private:
    void Create(glm::ivec2 size);
    void Destroy();

    std::unique_ptr<ShaderProgram> _upscale;
    int _samples;
    glm::ivec2 _size{0, 0};
    unsigned int _sceneFramebuffer = 0;  // drawn into: multisampled buffers, or the texture's own
    unsigned int _sceneColor = 0;
    unsigned int _sceneDepth = 0;
    unsigned int _textureFramebuffer = 0;  // the resolved frame the stretch reads
    unsigned int _texture = 0;
    unsigned int _emptyVertexArray = 0;
    int _outerFramebuffer = 0;
};

}  // namespace engine
