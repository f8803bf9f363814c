#pragma once

#include <string>
#include <string_view>

namespace engine {

// GLSL bodies for ShaderProgram, written in the common subset of GLSL 3.30 and GLSL ES 3.00.
class ShaderSources {
public:
    // Fogged per vertex, or per fragment where a triangle spans much of the fog's depth (floors).
    static std::string MeshVertex(bool fogPerFragment);
    static std::string MeshFragment(bool fogPerFragment);
    static std::string_view SkyVertex();
    static std::string_view SkyFragment();
    // One triangle over the whole target, for passes that work pixel by pixel.
    static std::string_view FullScreenVertex();
    // Desktop GLSL only (multisampled samplers); for a target of `samples` samples per pixel.
    static std::string MultisampleResolveFragment(int samples);
    // A texture stretched over the viewport (the scene drawn at a lower resolution).
    static std::string_view UpscaleVertex();
    static std::string_view UpscaleFragment();
    static std::string_view SpriteVertex();
    static std::string_view SpriteFragment();
    static std::string_view BlobShadowVertex();
    static std::string_view BlobShadowFragment();
};

}  // namespace engine
