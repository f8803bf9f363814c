/*
 * Loads a Parameters component through the real scene loader and checks the values a field has
 * when the scene leaves it out, the ones it takes from the scene, and the ones the loader refuses.
 * Each test goes through Load, which wraps its fields in a one-object document.
 */
#include <gtest/gtest.h>

#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "game/GameComponents.h"
#include "game/Parameters.h"
#include "support/TestWorld.h"

namespace {
class ParametersTest : public TestWorld {
protected:
    ParametersTest() { RegisterGameComponents(); }
    // Takes the fields by value so that it can add the type entry the loader needs. A LoadError
    // from Build passes through to the caller.
    Parameters& Load(nlohmann::json fields) {
        fields["type"] = "Parameters";
        nlohmann::json document = {
            {"objects", {{{"id", 1}, {"name", "Parameters"}, {"components", {fields}}}}}};
        return *engine::SceneLoader::Build(*scene, document, "test")[0]->GetComponent<Parameters>();
    }
};
}  // namespace

TEST_F(ParametersTest, StartValuesWithoutSceneValues) {
    Parameters& p = Load(nlohmann::json::object());
    EXPECT_EQ(p._guestScale, 2);
    EXPECT_EQ(p._guestQueueXNoise, 1);
    EXPECT_EQ(p._guestQueueLength, 10);
    EXPECT_EQ(p._guestGenerationInterval, 0.5f);
    EXPECT_EQ(p._guestGeneratePositionNoiseX, 10);
    EXPECT_EQ(p._guestExitDuration, 0.5f);
    EXPECT_EQ(p._guestExitPositionNoiseX, 1);
    EXPECT_EQ(p._guestExitPositionNoiseZ, 0.5f);
    EXPECT_EQ(p._guestDestroyPositionNoiseZ, 10);
    EXPECT_EQ(p._profitPerGuest, 0);
    EXPECT_EQ(p._gondolaCapacity, 0);
    EXPECT_EQ(p._boostMultiplier, 0);
    EXPECT_EQ(p._guestDestroyPositionNoiseX, 0);
    EXPECT_EQ(p._initialGondolaColor, glm::vec4(0));
    EXPECT_EQ(p._earnerVariant, EarnerVariant::Blue);
    // The lookup by scene must find this very component, not a copy.
    EXPECT_EQ(Parameters::I(*scene), &p);
}

TEST_F(ParametersTest, SceneNamesEasingsColoursAndTheVariant) {
    // A braced list of pairs that each start with a string becomes a JSON object, while the four
    // plain numbers of the colour become an array.
    Parameters& p = Load({{"_mergeEase1", "OutBack"},
                          {"_mergeEase2", "InOutQuad"},
                          {"_initialGondolaColor", {1, 0.5, 0, 1}},
                          {"_earnerVariant", "Stickman"},
                          {"_gondolaCapacity", 4}});
    EXPECT_EQ(p._mergeEase1, engine::Ease::OutBack);
    EXPECT_EQ(p._mergeEase2, engine::Ease::InOutQuad);
    EXPECT_EQ(p._initialGondolaColor, glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(p._earnerVariant, EarnerVariant::Stickman);
    EXPECT_EQ(p._gondolaCapacity, 4);
}

TEST_F(ParametersTest, UnknownEasingOrVariantIsRejected) {
    // Each bad value is loaded alone, so every one must be refused by itself instead of falling
    // back to a start value. A negative capacity counts as bad too, though 0 is the start value.
    EXPECT_THROW(Load({{"_mergeEase1", "Bouncy"}}), engine::LoadError);
    EXPECT_THROW(Load({{"_earnerVariant", "Green"}}), engine::LoadError);
    EXPECT_THROW(Load({{"_gondolaCapacity", -1}}), engine::LoadError);
}
