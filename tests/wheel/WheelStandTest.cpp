/*
 * Checks how a wheel stand's layout sizes and places a separate wheel object from two marker
 * objects. Each test builds a small scene from JSON, calls ApplyLayout once and compares the
 * resulting transforms with worked-out numbers. The fixture keeps its own pointer to the wheel, so
 * a test can inspect it even when the stand has no link to it.
 */
#include <gtest/gtest.h>

#include "engine/assets/SceneLoader.h"
#include "game/GameComponents.h"
#include "support/TestWorld.h"
#include "wheel/WheelStand.h"

namespace {
class WheelStandTest : public TestWorld {
protected:
    WheelStandTest() { RegisterGameComponents(); }

    // A stand with its centre marker `height` above its ground marker; the wheel is a separate object.
    WheelStand& BuildStand(float height, float scale, bool withWheel = true) {
        nlohmann::json stand = {
            {"type", "WheelStand"}, {"_centerPosition", 2}, {"_groundPosition", 3}, {"_scale", scale}};
        // Null empties only the stand's link; object 4 is still built.
        stand["_wheel"] = withWheel ? nlohmann::json(4) : nlohmann::json(nullptr);
        nlohmann::json document = {
            {"objects",
             {{{"id", 1}, {"name", "Stand"}, {"position", {5, 1, 0}}, {"components", {stand}}},
              {{"id", 2}, {"name", "Center"}, {"parent", 1}, {"position", {0, height, 0}}},
              {{"id", 3}, {"name", "Ground"}, {"parent", 1}},
              {{"id", 4}, {"name", "Wheel"}, {"components", {{{"type", "Wheel"}}}}}}}};
        auto built = engine::SceneLoader::Build(*scene, document, "test stand");
        // Relies on document order: the wheel must stay last and the stand first.
        wheel = built.back()->GetComponent<Wheel>();
        return *built.front()->GetComponent<WheelStand>();
    }

    Wheel* wheel = nullptr;
};
}  // namespace

TEST_F(WheelStandTest, LayoutSizesTheWheelSoItsRimClearsTheGround) {
    WheelStand& stand = BuildStand(12.0f, 1.0f);
    stand.ApplyLayout();
    EXPECT_EQ(stand.Wheel(), wheel);
    EXPECT_NEAR(wheel->GetTransform().LocalScale().x, 0.95297f, 1e-5f);
    // The markers are 12 apart, less a clearance of 3.4466.
    EXPECT_NEAR(wheel->GetTransform().LocalScale().y * Wheel::OriginalRadius, 8.5534f, 1e-4f);
    EXPECT_NEAR(glm::length(wheel->GetTransform().Position() - glm::vec3(5, 13, 0)), 0.0f, 1e-5f);
}

TEST_F(WheelStandTest, LayoutRescalesTheStandBeforeReadingItsMarkers) {
    WheelStand& stand = BuildStand(12.0f, 2.0f);
    stand.ApplyLayout();
    EXPECT_EQ(stand.GetTransform().LocalScale(), glm::vec3(2.0f));
    // Scale 2 stretches the marker gap to 24 while the clearance stays 3.4466, giving 20.5534.
    // Markers read before rescaling would give 8.5534 again.
    EXPECT_NEAR(wheel->GetTransform().LocalScale().x * Wheel::OriginalRadius, 24.0f - 3.4466f, 1e-4f);
    EXPECT_NEAR(wheel->GetTransform().Position().y, 25.0f, 1e-4f);
}

TEST_F(WheelStandTest, LayoutDoesNothingWithoutAWheel) {
    WheelStand& stand = BuildStand(12.0f, 2.0f, false);
    stand.ApplyLayout();
    // Even the stand's own _scale of 2 is not applied.
    EXPECT_EQ(stand.GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(wheel->GetTransform().LocalScale(), glm::vec3(1.0f));
}
