#pragma once

#include <string_view>

namespace engine {

// GLSL bodies for ShaderProgram, written in the common subset of GLSL 3.30 and GLSL ES 3.00.
class ShaderSources {
public:
    static std::string_view MeshVertex();
    static std::string_view MeshFragment();
    static std::string_view SkyVertex();
    static std::string_view SkyFragment();
    // One triangle over the whole target, for passes that work pixel by pixel.
    static std::string_view FullScreenVertex();
    // Desktop GLSL only (multisampled samplers).
    static std::string_view MultisampleResolveFragment();
    // A texture stretched over the viewport (the scene drawn at a lower resolution).
    static std::string_view UpscaleVertex();
    static std::string_view UpscaleFragment();
    static std::string_view SpriteVertex();
    static std::string_view SpriteFragment();
    static std::string_view BlobShadowVertex();
    static std::string_view BlobShadowFragment();
};

}  // namespace engine
