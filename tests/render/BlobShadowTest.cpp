/*
 * Tests the blob shadow a caster drops on the ground: where it lies, how wide and dark it is at a
 * given height, and which casters a world lists as casting. Casters are built from a JSON scene
 * document, as loaded content would be, and then queried directly. Destroying an object needs a
 * frame to finish, so the tests run one before they count or build again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/app/EngineComponents.h"
#include "engine/assets/SceneLoader.h"
#include "engine/render/BlobShadow.h"
#include "support/TestWorld.h"

namespace {
class BlobShadowTest : public TestWorld {
protected:
    // A caster as a template would write it: 1 unit wide, fading out 4 units up, 50% wider there.
    engine::BlobShadow& MakeCaster(glm::vec3 position, float scale = 1.0f) {
        // Must come before the build, which looks up the "BlobShadow" type by name. It runs again
        // for each caster made.
        engine::RegisterEngineComponents();
        nlohmann::json document = {{"objects",
                                    {{{"id", 1},
                                      {"name", "Caster"},
                                      {"position", {position.x, position.y, position.z}},
                                      {"scale", {scale, scale, scale}},
                                      {"components",
                                       {{{"type", "BlobShadow"},
                                         {"size", 1.0},
                                         {"opacity", 0.4},
                                         {"fadeHeight", 4.0},
                                         {"spread", 0.5},
                                         {"groundHeight", 0.0}}}}}}}};
        engine::SceneLoader::Build(*scene, document, "shadow");
        // Searches by type, so an earlier caster still in the scene could be returned instead of
        // the new one.
        return *scene->FindObjectOfType<engine::BlobShadow>();
    }
};
}  // namespace

// With t = height / 4, opacity is 0.4 * (1 - t) and diameter is scale * (1 + 0.5 * t). At height
// 2, t is 0.5, giving 0.2 and 1.25.
TEST_F(BlobShadowTest, LiesOnTheGroundUnderTheCasterAndFadesAndSpreadsAsItRises) {
    struct Case {
        float height, scale;
        bool drawn;
        float diameter, opacity;
    };
    const Case cases[] = {
        {0.0f, 1.0f, true, 1.0f, 0.4f},  // standing on the ground
        {2.0f, 1.0f, true, 1.25f, 0.2f},  // halfway up: half as dark, a quarter wider
        {0.0f, 2.0f, true, 2.0f, 0.4f},  // a caster scaled up casts a bigger shadow
        {4.0f, 1.0f, false, 0, 0},  // at the fade height it is gone
        {-3.0f, 1.0f, false, 0, 0},  // under the ground: nothing to lie on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << ", scale " << c.scale);
        engine::BlobShadow& caster = MakeCaster({3.0f, c.height, -2.0f}, c.scale);
        std::optional<engine::ShadowDrop> drop = caster.Drop();
        ASSERT_EQ(drop.has_value(), c.drawn);
        if (drop) {
            EXPECT_EQ(drop->center, glm::vec3(3.0f, 0.0f, -2.0f));
            EXPECT_NEAR(drop->diameter, c.diameter, 1e-5f);
            EXPECT_NEAR(drop->opacity, c.opacity, 1e-5f);
        }
        scene->Destroy(caster.Object());
        // Lets the destroy take effect before the next case searches for its caster.
        RunFrames(1);
    }
}

TEST_F(BlobShadowTest, OnlyCastersOnActiveObjectsCast) {
    const std::size_t before = engine::BlobShadow::Casting(*world).size();
    engine::BlobShadow& caster = MakeCaster({0, 0, 0});
    RunFrames(1);
    // Fetches the list anew on each call and compares addresses, so it follows changes made in
    // between.
    auto casting = [&] {
        const auto& list = engine::BlobShadow::Casting(*world);
        return std::find(list.begin(), list.end(), &caster) != list.end();
    };
    EXPECT_TRUE(casting());
    caster.Object().SetActive(false);
    // No frame runs between the switch and the check, so the list has to reflect it at once.
    EXPECT_FALSE(casting());
    caster.Object().SetActive(true);
    EXPECT_TRUE(casting());
    scene->Destroy(caster.Object());
    RunFrames(1);
    // Compares sizes because the caster is gone and its reference must not be used any more.
    EXPECT_EQ(engine::BlobShadow::Casting(*world).size(), before) << "a destroyed caster leaves the list";
}
