#pragma once

#include <string>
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
    // Desktop GLSL only (multisampled samplers); for a target of `samples` samples per pixel.
    static std::string MultisampleResolveFragment(int samples);
    static std::string_view SpriteVertex();
    static std::string_view SpriteFragment();
    static std::string_view BlobShadowVertex();
    static std::string_view BlobShadowFragment();
};

}  // namespace engine
