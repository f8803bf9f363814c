/*
 * Checks that colouring a row of children writes to the materials they already use, stepping the
 * hue once per child. The scene is built from JSON, so the component types have to be registered
 * before the loader runs.
 */
#include <gtest/gtest.h>

#include "engine/assets/SceneLoader.h"
#include "engine/core/ColorHsv.h"
#include "engine/render/Renderer.h"
#include "game/GameComponents.h"
#include "support/TestWorld.h"
#include "util/MiscUtil.h"
#include "wheel/GondolaColorSetter.h"

namespace {
void ExpectNear(glm::vec4 actual, glm::vec4 expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "channel " << i;
}
}  // namespace

TEST_F(TestWorld, GondolaColorSetterColoursEachChildsSharedMaterialOneHueStepFurther) {
    RegisterGameComponents();
    nlohmann::json document = {
        {"objects",
         {{{"id", 1},
           {"name", "Row"},
           {"components",
            {{{"type", "GondolaColorSetter"},
              {"_startColor", "#FF0000"},
              {"_colorCycle", 4},
              {"_emissionRate", 0.5}}}}},
          {{"id", 2}, {"name", "A"}, {"parent", 1}, {"components", {{{"type", "Renderer"}}}}},
          {{"id", 3}, {"name", "B"}, {"parent", 1}, {"components", {{{"type", "Renderer"}}}}},
          {{"id", 4}, {"name", "C"}, {"parent", 1}, {"components", {{{"type", "Renderer"}}}}}}}};
    auto built = engine::SceneLoader::Build(*scene, document, "row");
    // Index 0 is the row itself, and 1 to 3 are its children in document order.
    auto renderer = [&](int i) { return built[i]->GetComponent<engine::Renderer>(); };
    // Another object drawing with the second child's material sees the change too.
    engine::Renderer& sharer = Make("sharer").AddComponent<engine::Renderer>();
    // Taken before the colours are applied: if the setter gave the child a new material instead of
    // changing the shared one, this renderer would keep the old colour.
    sharer.SetSharedMaterial(renderer(2)->SharedMaterial());

    built[0]->GetComponent<GondolaColorSetter>()->ApplyColors();

    const int color = GondolaColorSetter::MaterialColorHash();
    const int emission = GondolaColorSetter::MaterialEmissionColorHash();
    ExpectNear(renderer(1)->SharedMaterial()->GetColor(color), {1, 0, 0, 1});
    // The emission rate of 0.5 halves red's brightness from 1 to 0.5 and leaves alpha at 1.
    ExpectNear(renderer(1)->SharedMaterial()->GetColor(emission), {0.5f, 0, 0, 1});
    // A quarter turn back from red is violet-blue (hue 0.75).
    ExpectNear(renderer(2)->SharedMaterial()->GetColor(color), {0.5f, 0, 1, 1});
    ExpectNear(sharer.SharedMaterial()->GetColor(color), {0.5f, 0, 1, 1});
    // A cycle of 4 makes the step a quarter of the hue circle, so the third child is two steps
    // from red, at hue 0.5.
    ExpectNear(renderer(3)->SharedMaterial()->GetColor(color),
               MiscUtil::ShiftHue(MiscUtil::ShiftHue({1, 0, 0, 1}, -0.25f), -0.25f));
}
