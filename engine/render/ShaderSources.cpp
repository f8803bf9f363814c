/*
 * Supplies the GLSL bodies of the drawing passes, to be placed behind ShaderProgram's prefix.
 * Bodies that vary with an argument are built as strings, while the fixed ones are views of
 * literals and stay valid for the whole run. Screen-covering stages derive their triangle from
 * gl_VertexID, and sprites and shadows spread a corner around a centre. Where fog applies, it is a
 * smoothstep of camera distance over uFogRange.
 */
#include "engine/render/ShaderSources.h"

namespace engine {

namespace {
std::string FogChoice(bool fogPerFragment) {
    return fogPerFragment ? "#define FOG_PER_FRAGMENT\n" : "";
}
}  // namespace

// The model matrix arrives as four column attributes, locations 2 to 5, which the vertex layout
// has to match. For a scale of (2, 1, 1) the cofactor matrix is diag(1, 2, 2), turning the normal
// (1, 1, 0) into (1, 2, 0), still perpendicular to the stretched surface. Ambient light goes from
// ground to sky as n.y goes from -1 to 1, so a vertical wall gets half of each. uToLight must have
// unit length for the diffuse term to be a cosine.
std::string ShaderSources::MeshVertex(bool fogPerFragment) {
    // Lit here rather than per fragment: every mesh is flat-shaded, so a triangle's three corners carry
    // the same normal and the colour is the same as lighting each fragment, for a third of the work
    // and fewer values to interpolate.
    return FogChoice(fogPerFragment) + R"glsl(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec3 aEmission;
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 vLit;
#ifdef FOG_PER_FRAGMENT
out vec3 vFromCamera;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The cofactor matrix is the inverse transpose up to the determinant's size, which normalize
    // removes; its sign is put back so mirrored instances keep outward normals.
    vec3 c0 = aModel0.xyz;
    vec3 c1 = aModel1.xyz;
    vec3 c2 = aModel2.xyz;
    mat3 cofactor = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
    float handedness = dot(c0, cross(c1, c2)) < 0.0 ? -1.0 : 1.0;
    vec3 n = normalize(cofactor * aNormal * handedness);
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vLit = vec4(aColor.rgb * (ambient + uLightColor * diffuse) + aEmission, aColor.a);
    vec3 fromCamera = world.xyz - uCameraPosition;
#ifdef FOG_PER_FRAGMENT
    vFromCamera = fromCamera;
#else
    // Across a triangle of a mesh the distance changes little against the fog's depth, so the
    // fogged colour is interpolated like the lit one.
    vLit.rgb = mix(vLit.rgb, uFogColor, smoothstep(uFogRange.x, uFogRange.y, length(fromCamera)));
#endif
    gl_Position = uViewProjection * world;
}
)glsl";
}

// Must be built with the same flag as the vertex stage: with fog per fragment it reads
// vFromCamera, which the other variant does not write. For a fog range of 10 to 50, a distance of
// 30 gives half fog and 20 gives about 0.16. Alpha is left unfogged.
std::string ShaderSources::MeshFragment(bool fogPerFragment) {
    return FogChoice(fogPerFragment) + R"glsl(
in vec4 vLit;
#ifdef FOG_PER_FRAGMENT
in vec3 vFromCamera;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
#endif
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef FOG_PER_FRAGMENT
    // Distance is not linear across a triangle, and the ground is two big ones.
    float fog = smoothstep(uFogRange.x, uFogRange.y, length(vFromCamera));
    fragColor = vec4(mix(vLit.rgb, uFogColor, fog), vLit.a);
#else
    fragColor = vLit;
#endif
}
)glsl";
}

// Depth equals w, which puts the triangle exactly on the far plane, so the depth test must accept
// equal values. The height is 2 at the corner beyond the top and reaches 1 at the screen's upper
// edge.
std::string_view ShaderSources::SkyVertex() {
    return R"glsl(
out float vHeight;
void main() {
    // One triangle covering the screen, corners (-1,-1), (3,-1), (-1,3); no vertex buffer needed.
    vec2 corner = vec2(float((gl_VertexID & 1) * 4) - 1.0, float((gl_VertexID & 2) * 2) - 1.0);
    vHeight = corner.y * 0.5 + 0.5;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)glsl";
}

// The gradient follows screen height rather than view direction, so tilting the camera does not
// move it.
std::string_view ShaderSources::SkyFragment() {
    return R"glsl(
in float vHeight;
uniform vec3 uTop;
uniform vec3 uBottom;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0)), 1.0);
}
)glsl";
}

// Passes no varyings on; a fragment stage paired with it finds its place from gl_FragCoord.
std::string_view ShaderSources::FullScreenVertex() {
    return R"glsl(
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) * 4) - 1.0, float((gl_VertexID & 2) * 2) - 1.0);
    gl_Position = vec4(corner, 0.0, 1.0);
}
)glsl";
}

// Corner coordinates of -1 and 3 become texture coordinates 0 and 2. The visible part ends at 1,
// so the texture covers the viewport exactly once.
std::string_view ShaderSources::UpscaleVertex() {
    return R"glsl(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) * 4) - 1.0, float((gl_VertexID & 2) * 2) - 1.0);
    vUv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)glsl";
}

// A plain lookup: the smoothing comes from the texture's own filter settings.
std::string_view ShaderSources::UpscaleFragment() {
    return R"glsl(
uniform sampler2D uScene;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(uScene, vUv);
}
)glsl";
}

// The count is written into the source, so a program fits only targets with that many samples, and
// it must be above 0 because the sum is divided by it. Texels are fetched by pixel without
// filtering, so source and destination pixels have to line up one to one.
std::string ShaderSources::MultisampleResolveFragment(int samples) {
    // A constant count lets the compiler unroll the loop into fetches of fixed samples, which
    // llvmpipe runs in well under half the time of a loop over a uniform count.
    return "const int Samples = " + std::to_string(samples) + ";\n" + R"glsl(
uniform sampler2DMS uColor;
layout(location = 0) out vec4 fragColor;
void main() {
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < Samples; ++i) sum += texelFetch(uColor, pixel, i);
    fragColor = sum / float(Samples);
}
)glsl";
}

// The corner is turned, scaled by the size in w and laid along the camera's right and up axes, so
// the sprite faces the view. With size 2 and a quarter turn, corner (0.5, 0) becomes (0, 1), one
// unit up. The unturned corner is passed on, which suits the disc because distance from the centre
// is the same either way.
std::string_view ShaderSources::SpriteVertex() {
    return R"glsl(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aRotation;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorldPosition;
void main() {
    float c = cos(aRotation);
    float s = sin(aRotation);
    vec2 turned = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * aCenterSize.w;
    vec3 world = aCenterSize.xyz + uCameraRight * turned.x + uCameraUp * turned.y;
    vCorner = aCorner;
    vColor = aColor;
    vWorldPosition = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)glsl";
}

// uRound blends between the full quad at 0 and a disc at 1. The disc is solid up to 0.38 from the
// centre, half transparent at 0.44 and gone at 0.5, so the quad's corners vanish. Discarded
// fragments write neither colour nor depth.
std::string_view ShaderSources::SpriteFragment() {
    return R"glsl(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorldPosition;
uniform float uRound;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
layout(location = 0) out vec4 fragColor;
void main() {
    float disc = 1.0 - smoothstep(0.38, 0.5, length(vCorner));
    float alpha = vColor.a * mix(1.0, disc, uRound);
    if (alpha <= 0.0) discard;
    float fog = smoothstep(uFogRange.x, uFogRange.y, distance(vWorldPosition, uCameraPosition));
    fragColor = vec4(mix(vColor.rgb, uFogColor, fog), alpha);
}
)glsl";
}

// The quad lies level in the XZ plane at the centre's height, so it does not follow slopes. With
// diameter 3, a corner x of 0.5 lands 1.5 units from the centre.
std::string_view ShaderSources::BlobShadowVertex() {
    return R"glsl(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterDiameter;
layout(location = 2) in vec2 aOpacitySoftness;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec2 vOpacitySoftness;
out vec3 vWorldPosition;
void main() {
    vec3 world = aCenterDiameter.xyz + vec3(aCorner.x, 0.0, aCorner.y) * aCenterDiameter.w;
    vCorner = aCorner;
    vOpacitySoftness = aOpacitySoftness;
    vWorldPosition = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)glsl";
}

// Doubling the corner's length makes r 1 at the rim. With opacity 0.3 and softness 0.6, the shadow
// is at full strength up to r 0.4, drops to 0.15 at 0.7 and ends at 1. GLSL defines smoothstep
// only when the first edge is below the second, so softness has to be above 0.
std::string_view ShaderSources::BlobShadowFragment() {
    return R"glsl(
in vec2 vCorner;
in vec2 vOpacitySoftness;
in vec3 vWorldPosition;
uniform vec3 uCameraPosition;
uniform vec2 uFogRange;
layout(location = 0) out vec4 fragColor;
void main() {
    float r = length(vCorner) * 2.0;
    float alpha = vOpacitySoftness.x * (1.0 - smoothstep(1.0 - vOpacitySoftness.y, 1.0, r));
    // Far off, the fog the ground fades into takes the shadow with it.
    alpha *= 1.0 - smoothstep(uFogRange.x, uFogRange.y, distance(vWorldPosition, uCameraPosition));
    if (alpha <= 0.0) discard;
    fragColor = vec4(0.0, 0.0, 0.0, alpha);
}
)glsl";
}

}  // namespace engine
