/*
 * Draws small scenes offscreen and compares the pixels and frame statistics with values worked out
 * by hand. The fixture shared by these tests supplies the device, a front camera, a plain
 * environment and the helpers that build items, draw a frame and find the pixel of a world point.
 * Drawing returns the image and refreshes the statistics, so those are read before the next frame
 * is drawn. The tests run from meshes, sky, light and fog to blending and particles, and end with
 * the cache that hands out mesh handles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessGl.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshDetail.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

constexpr glm::vec3 Blue{0.1f, 0.2f, 0.9f};
constexpr glm::vec3 Black{0.0f};

class RenderDeviceTest : public HeadlessGlTest {};

TEST_F(RenderDeviceTest, RedBoxFillsTheViewCentreInFrontOfTheSky) {
    DrawItem box = Item(Box(2.0f), glm::vec3(0.0f), {1, 0, 0, 1});
    Image frame = Draw(std::span(&box, 1), PlainEnvironment(Blue));
    ASSERT_EQ(frame.width, FrameSize.x);
    // The sun shines straight onto the face the camera sees: ambient 0.1 plus light 0.8 of pure red.
    EXPECT_TRUE(ColorNear(frame.At(FrameSize.x / 2, FrameSize.y / 2), {0.9f, 0, 0}, 2));
    for (glm::ivec2 corner : {glm::ivec2(0, 0), glm::ivec2(FrameSize.x - 1, FrameSize.y - 1)}) {
        EXPECT_TRUE(ColorNear(frame.At(corner.x, corner.y), Blue, 1)) << corner.x << "," << corner.y;
    }
    EXPECT_EQ(frame.At(0, 0).a, 255);
}

TEST_F(RenderDeviceTest, SkyRunsFromTheTopColourDownToTheBottomColour) {
    RenderEnvironment environment = PlainEnvironment(Black);
    environment.skyTop = {1.0f, 0.0f, 0.0f};
    environment.skyBottom = {0.0f, 0.0f, 1.0f};
    Image frame = Draw({}, environment);
    EXPECT_TRUE(ColorNear(frame.At(10, 0), environment.skyTop, 3));
    // Halfway down, both colours count equally, which shows that the sky blends evenly between its
    // ends.
    EXPECT_TRUE(ColorNear(frame.At(10, FrameSize.y / 2), {0.5f, 0.0f, 0.5f}, 3));
    EXPECT_TRUE(ColorNear(frame.At(10, FrameSize.y - 1), environment.skyBottom, 3));
}

TEST_F(RenderDeviceTest, AMirroredViewStillShowsTheSkyAndItsMeshes) {
    RenderCamera mirrored = FrontCamera();
    // Negating x after the view transform reverses the winding of triangles on screen. Back-face
    // culling that took no account of it would throw away the very faces meant to be seen.
    mirrored.view = glm::scale(glm::mat4(1.0f), {-1, 1, 1}) * mirrored.view;
    DrawItem box = Item(Box(1.0f), glm::vec3(0.0f), {1, 0, 0, 1});
    // A sky no other test uses, so last frame's pixels cannot pass for it.
    const glm::vec3 sky{0.3f, 0.8f, 0.2f};
    Image frame = Draw(std::span(&box, 1), PlainEnvironment(sky), {}, mirrored);
    EXPECT_TRUE(ColorNear(frame.At(0, 0), sky, 1));
    EXPECT_TRUE(ColorNear(frame.At(FrameSize.x / 2, FrameSize.y / 2), {0.9f, 0, 0}, 2));
}

TEST_F(RenderDeviceTest, CopiesOfOneMeshCostOneDrawCall) {
    MeshDesc cylinder;
    cylinder.shape = MeshShape::Cylinder;
    cylinder.size = glm::vec3(0.1f);
    // Already as coarse as any mesh gets, so its triangles do not depend on its size on screen.
    cylinder.segments = MeshDetail::TiniestSegments;
    MeshId box = Box(0.1f);
    MeshId post = _device->Mesh(cylinder);
    std::vector<DrawItem> items;
    // Indices divisible by 3 become posts: 34 of the 100, leaving 66 boxes. The two meshes
    // alternate in the list, so one call per mesh needs the copies to be gathered first.
    for (int i = 0; i < 100; ++i)
        items.push_back(Item(i % 3 == 0 ? post : box, {i * 0.02f - 1, 0, 0}, {1, 1, 1, 1}));
    // Half transparent, so it cannot share the call of the opaque boxes although its mesh is the
    // same.
    items.push_back(Item(box, {0, 1, 0}, {1, 1, 1, 0.5f}));
    Draw(items, PlainEnvironment(Blue));
    int posts = 34, boxes = 66;
    // Sky, the opaque boxes, the opaque posts, and the one blended box on its own.
    EXPECT_EQ(_stats.drawCalls, 4);
    // The sky has a draw call and one triangle but is not counted as an instance.
    EXPECT_EQ(_stats.instances, 101);
    // The default description serves as the box here, as a box has the same number of triangles at
    // any size.
    EXPECT_EQ(_stats.triangles, 1 + (boxes + 1) * MeshBuilder::Build(MeshDesc{}).TriangleCount() +
                                    posts * MeshBuilder::Build(cylinder).TriangleCount());
    EXPECT_EQ(_device->LastFrameStats().drawCalls, _stats.drawCalls);
}

TEST_F(RenderDeviceTest, CopiesWhollyOutsideTheViewAreNotDrawn) {
    MeshId box = Box(0.5f);
    // The camera at z 5 sees about 1.3 units to each side at the origin; behind it, nothing.
    std::vector<DrawItem> items{Item(box, {0, 0, 0}, {1, 0, 0, 1}), Item(box, {4, 0, 0}, {1, 0, 0, 1}),
                                Item(box, {0, 0, 8}, {1, 0, 0, 1}), Item(box, {0, 0, 0.5f}, {1, 0, 0, 0.5f}),
                                Item(box, {0, -6, 0}, {1, 0, 0, 0.5f})};
    Draw(items, PlainEnvironment(Blue));
    EXPECT_EQ(_stats.instances, 2);
    EXPECT_EQ(_stats.triangles, 1 + 2 * 12);
    // Two opaque copies and a blended one, so neither kind may leave an empty draw call behind.
    std::vector<DrawItem> allOutside{items[1], items[2], items[4]};
    Draw(allOutside, PlainEnvironment(Blue));
    EXPECT_EQ(_stats.drawCalls, 1) << "only the sky";
}

TEST_F(RenderDeviceTest, EachCopyOfARoundMeshHasAsManyFacesAsItShowsOnScreen) {
    MeshDesc ball;
    ball.shape = MeshShape::Sphere;
    ball.size = glm::vec3(0.4f);
    ball.segments = 64;
    const MeshId mesh = _device->Mesh(ball);
    // 160 px high with 50 degrees of view: 0.4 units 4 units away is about 17 px, 40 units away 1.7 px.
    const DrawItem near = Item(mesh, {0, 0, 1}, {1, 1, 1, 1}), far = Item(mesh, {0, 0, -35}, {1, 1, 1, 1});
    // Draws the items and takes off the sky's single triangle, leaving those of the meshes. It
    // also refreshes the statistics that the draw call checks below rely on.
    auto meshTriangles = [&](std::vector<DrawItem> items) {
        Draw(items, PlainEnvironment(Blue));
        return _stats.triangles - 1;
    };
    const long farAlone = meshTriangles({far});
    const long nearAlone = meshTriangles({near});
    // At under 2 pixels across the ball is already at its coarsest, the same as at a scale of 0.
    EXPECT_EQ(farAlone, MeshBuilder::Build(MeshDetail::ForScreen(ball, 0.0f)).TriangleCount());
    EXPECT_GT(nearAlone, farAlone);
    // About 17 pixels across deserve pi * 17 / 5 = 10.7 faces around, far fewer than the authored
    // 64.
    EXPECT_LT(nearAlone, MeshBuilder::Build(ball).TriangleCount());
    EXPECT_EQ(meshTriangles({far, near}), farAlone + nearAlone);
    EXPECT_EQ(_stats.drawCalls, 3) << "sky, then one call per detail";
    EXPECT_EQ(meshTriangles({far, far, far}), 3 * farAlone);
    EXPECT_EQ(_stats.drawCalls, 2) << "copies that come out alike share a call";
}

TEST_F(RenderDeviceTest, EachInstanceKeepsItsOwnColourAndPlace) {
    MeshId box = Box(0.6f);
    const glm::vec3 places[] = {{-0.9f, 1.2f, 0}, {0, 0, 0}, {0.8f, -1.5f, 0.5f}};
    const glm::vec3 colors[] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    std::vector<DrawItem> items;
    // The base colour is black and the item's second colour does the showing. That one is not
    // dimmed by the light, so the exact colour can be expected on screen.
    for (int i = 0; i < 3; ++i) items.push_back(Item(box, places[i], glm::vec4(0, 0, 0, 1), colors[i]));
    Image frame = Draw(items, PlainEnvironment(Blue));
    for (int i = 0; i < 3; ++i) {
        // Half the box's 0.6 units is added along z, so the point lies in the middle of the front
        // face and not inside the box.
        glm::ivec2 pixel = PixelOf(places[i] + glm::vec3(0, 0, 0.3f));
        EXPECT_TRUE(ColorNear(frame.At(pixel.x, pixel.y), colors[i], 2)) << "instance " << i;
    }
}

TEST_F(RenderDeviceTest, FacesTurnedFromTheSunGetOnlyAmbientLight) {
    DrawItem box = Item(Box(2.0f), glm::vec3(0.0f), {1, 1, 1, 1});
    RenderEnvironment backLit = PlainEnvironment(Blue);
    // The direction is the one the light travels in. Along +Z it comes from behind the box, so the
    // face towards the camera gets none of it.
    backLit.lightDirection = {0, 0, 1};
    backLit.skyAmbient = {0.3f, 0.3f, 0.3f};
    backLit.groundAmbient = {0.1f, 0.1f, 0.1f};
    Image frame = Draw(std::span(&box, 1), backLit);
    // The front face is vertical, so it takes half the sky's ambient and half the ground's.
    EXPECT_TRUE(ColorNear(frame.At(FrameSize.x / 2, FrameSize.y / 2), glm::vec3(0.2f), 2));
}

TEST_F(RenderDeviceTest, StretchedAndTurnedFacesAreLitByTheirTrueNormals) {
    // Turned 45 degrees, then stretched along X: the front face leans back towards the sun more than a
    // plainly transformed normal would say.
    glm::mat4 model = glm::scale(glm::mat4(1.0f), {3.0f, 1.0f, 1.0f}) *
                      glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 1, 0));
    DrawItem box{Box(1.0f), model, {1, 0, 0, 1}, glm::vec3(0.0f)};
    Image frame = Draw(std::span(&box, 1), PlainEnvironment(Blue));
    // The face's normal after the turn is (0.71, 0, 0.71). Stretching x by 3 divides the normal's
    // x by 3, giving (0.24, 0, 0.71) and a z of 0.95 at unit length, so the red is 0.1 + 0.8 *
    // 0.95 = 0.86. Stretching the normal like a point would give a z of 0.32 and a much darker
    // 0.35.
    glm::vec3 normal = glm::normalize(glm::vec3(std::sqrt(0.5f) / 3.0f, 0.0f, std::sqrt(0.5f)));
    glm::ivec2 pixel = PixelOf(glm::vec3(model * glm::vec4(0, 0, 0.5f, 1)));
    EXPECT_TRUE(ColorNear(frame.At(pixel.x, pixel.y), {0.1f + 0.8f * normal.z, 0, 0}, 3));
}

TEST_F(RenderDeviceTest, FogFadesDistantObjectsIntoTheFogColour) {
    RenderEnvironment environment = PlainEnvironment(Blue);
    environment.fogColor = {0, 1, 0};
    environment.fogStart = 6.0f;
    environment.fogEnd = 30.0f;
    MeshId box = Box(1.0f);
    // Fog goes by the front face's distance from the camera at z 5. The box at z -13.5 has its
    // face at -13, 18 units away and midway between 6 and 30, so the share is 0.5. The other two
    // faces, 3.5 and 44.5 units away, lie before the start and past the end.
    struct Case {
        float z;
        float fog;  // expected share of fog colour, from the smoothstep over the fog range
    } cases[] = {{1.0f, 0.0f}, {-13.5f, 0.5f}, {-40.0f, 1.0f}};
    for (const Case& c : cases) {
        DrawItem item = Item(box, {0, 0, c.z}, glm::vec4(0, 0, 0, 1), {1, 0, 0});
        Image frame = Draw(std::span(&item, 1), environment);
        glm::ivec2 pixel = PixelOf({0, 0, c.z + 0.5f});
        EXPECT_TRUE(ColorNear(frame.At(pixel.x, pixel.y), {1 - c.fog, c.fog, 0}, 4)) << "box at z " << c.z;
    }
}

TEST_F(RenderDeviceTest, BlendedItemsShowWhatLiesBehindWhateverOrderTheyComeIn) {
    MeshId box = Box(1.0f);
    DrawItem glass = Item(box, {0, 0, 1}, {0, 0, 0, 0.5f}, {1, 0, 0});
    DrawItem wall =
        Item(_device->Mesh(MeshDesc{MeshShape::Box, {4, 4, 0.1f}}), {0, 0, -1}, {0, 0, 0, 1}, {0, 1, 0});
    // The glass comes first in the list although the wall is behind it. The wall has to be drawn
    // first all the same, or there would be nothing for the glass to blend with.
    std::vector<DrawItem> glassFirst{glass, wall};
    Image frame = Draw(glassFirst, PlainEnvironment(Black));
    // Half of the glass's red over half of the wall's green.
    EXPECT_TRUE(ColorNear(frame.At(FrameSize.x / 2, FrameSize.y / 2), {0.5f, 0.5f, 0}, 3));
}

TEST_F(RenderDeviceTest, BlendedItemsInFrontOfTheSkyShowTheSkyThrough) {
    DrawItem glass = Item(Box(1.0f), {0, 0, 1}, {0, 0, 0, 0.5f}, {1, 0, 0});
    // The sky must already be in the frame when the glass is blended, otherwise the glass would
    // mix with whatever the frame was cleared to.
    Image frame = Draw(std::span(&glass, 1), PlainEnvironment(Blue));
    EXPECT_TRUE(
        ColorNear(frame.At(FrameSize.x / 2, FrameSize.y / 2), 0.5f * glm::vec3(1, 0, 0) + 0.5f * Blue, 3));
}

TEST_F(RenderDeviceTest, ItemsNamingAMeshFromElsewhereAreSkipped) {
    DrawItem stray = Item(MeshId{9999, 0}, glm::vec3(0.0f), {1, 0, 0, 1});
    Image frame = Draw(std::span(&stray, 1), PlainEnvironment(Blue));
    // The one call is the sky's; an unknown mesh costs no call and does not stop the frame.
    EXPECT_EQ(_stats.drawCalls, 1);
    EXPECT_TRUE(ColorNear(frame.At(FrameSize.x / 2, FrameSize.y / 2), Blue, 1));
}

class ParticleRenderTest : public HeadlessGlTest {};

TEST_F(ParticleRenderTest, EachBatchIsOneDrawCall) {
    std::vector<Particle> sparks(500), confetti(200);
    for (size_t i = 0; i < sparks.size(); ++i) sparks[i].position = {i * 0.002f, 0, 0};
    // The third batch is empty and must not cost a call, so the 3 expected are the sky and the two
    // filled batches. A sprite is 2 triangles and a cube is 12.
    ParticleBatch batches[] = {{ParticleShape::Disc, BlendMode::Additive, sparks},
                               {ParticleShape::Cube, BlendMode::Opaque, confetti},
                               {ParticleShape::Square, BlendMode::AlphaBlend, {}}};
    Draw({}, PlainEnvironment(Blue), batches);
    EXPECT_EQ(_stats.drawCalls, 3);
    EXPECT_EQ(_stats.instances, 700);
    EXPECT_EQ(_stats.triangles, 1 + 2 * 500 + 12 * 200);
}

TEST_F(ParticleRenderTest, SpritesBlendByTheirModeAndDiscsAreRound) {
    const float size = 1.0f;
    glm::vec3 at{0.0f};
    glm::ivec2 centre = PixelOf(at);
    // Just inside the sprite's square, beyond the disc's rim.
    glm::ivec2 corner = PixelOf(at + glm::vec3(-0.45f, 0.45f, 0) * size);
    // White at half alpha over black gives 0.5 in either mode, so the additive case has a blue
    // sky: adding gives 0.4 + 0.5 = 0.9, where alpha blending would give 0.7.
    struct Case {
        ParticleShape shape;
        BlendMode blend;
        glm::vec3 sky;
        glm::vec3 atCentre, atCorner;
    } cases[] = {
        {ParticleShape::Square, BlendMode::AlphaBlend, Black, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
        {ParticleShape::Disc, BlendMode::AlphaBlend, Black, {0.5f, 0.5f, 0.5f}, Black},
        {ParticleShape::Square,
         BlendMode::Additive,
         {0.0f, 0.0f, 0.4f},
         {0.5f, 0.5f, 0.9f},
         {0.5f, 0.5f, 0.9f}},
    };
    for (const Case& c : cases) {
        Particle p{at, size, {1, 1, 1, 0.5f}};
        ParticleBatch batch{c.shape, c.blend, std::span(&p, 1)};
        Image frame = Draw({}, PlainEnvironment(c.sky), std::span(&batch, 1));
        EXPECT_TRUE(ColorNear(frame.At(centre.x, centre.y), c.atCentre, 3)) << static_cast<int>(c.shape);
        EXPECT_TRUE(ColorNear(frame.At(corner.x, corner.y), c.atCorner, 3)) << static_cast<int>(c.shape);
    }
}

TEST_F(ParticleRenderTest, CubesAreLitLikeMeshes) {
    Particle cube{{0, 0, 0}, 1.0f, {0, 0, 1, 1}};
    ParticleBatch batch{ParticleShape::Cube, BlendMode::Opaque, std::span(&cube, 1)};
    Image frame = Draw({}, PlainEnvironment(Black), std::span(&batch, 1));
    // Ambient 0.1 plus light 0.8 of pure blue, the same sum as for the red box.
    EXPECT_TRUE(ColorNear(frame.At(FrameSize.x / 2, FrameSize.y / 2), {0, 0, 0.9f}, 2));
}

class MeshCacheTest : public HeadlessGlTest {};

TEST_F(MeshCacheTest, OneDescriptionIsOneMesh) {
    MeshCache cache;
    MeshDesc sphere{MeshShape::Sphere};
    MeshDesc finer = sphere;
    // A single differing field has to be enough to make a separate mesh.
    finer.segments = 20;
    MeshId first = cache.Get(sphere);
    EXPECT_EQ(cache.Get(sphere), first);
    EXPECT_NE(cache.Get(finer), first);
    EXPECT_EQ(cache.Count(), 2u);
    ASSERT_NE(cache.Find(first), nullptr);
    EXPECT_EQ(cache.Find(first)->TriangleCount(), MeshBuilder::Build(sphere).TriangleCount());
}

TEST_F(MeshCacheTest, HandlesFromAnotherCacheAreUnknown) {
    MeshCache one, other;
    MeshId id = one.Get(MeshDesc{});
    // Both caches now hold one mesh of the same description, so a handle that gave no more than a
    // position in its cache would wrongly be found in the other one.
    other.Get(MeshDesc{});
    EXPECT_NE(one.Find(id), nullptr);
    EXPECT_EQ(other.Find(id), nullptr);
    // A default handle must name no mesh, even in a cache that holds one.
    EXPECT_EQ(one.Find(MeshId{}), nullptr);
}

}  // namespace
}  // namespace engine
