/*
 * Checks the field object that ties a route, its profit points, the figures and an effect
 * together, loaded from a scene document through the real loader. A frame is run where the test
 * depends on what happens at start. The expected numbers follow from the square route of length 40
 * and from the positions of the receive boxes and the camera in the document.
 */
#include <gtest/gtest.h>

#include "engine/assets/SceneLoader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenSystem.h"
#include "field/EarnerRoute.h"
#include "field/Field.h"
#include "field/ProfitPoint.h"
#include "game/GameComponents.h"
#include "game/Parameters.h"
#include "support/TestWorld.h"

namespace {
using nlohmann::json;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

json Figure(int id, int parent) {
    return {{"id", id}, {"parent", parent}, {"components", {{{"type", "Animator"}}}}};
}

// A field with the square route (0,0,0) (10,0,0) (10,0,10) (0,0,10) and two profit points.
json FieldScene(const char* variant) {
    // Objects refer to each other by id, and the order of children matters to the tests. The
    // receive boxes lie outside the square: (12, 0, 5) is nearest to (10, 0, 5) on the route,
    // which is 15 / 40 = 0.375, and (5, 0, -3) is nearest to (5, 0, 0), which is 0.125.
    return {
        {"objects",
         {{{"id", 1},
           {"name", "Parameters"},
           {"components", {{{"type", "Parameters"}, {"_earnerVariant", variant}}}}},
          {{"id", 2}, {"name", "Camera"}, {"position", {5, 10, -20}}, {"components", {{{"type", "Camera"}}}}},
          {{"id", 3}, {"name", "Effects"}, {"components", {{{"type", "EffectManager"}}}}},
          {{"id", 10},
           {"name", "Field"},
           {"components",
            {{{"type", "Field"},
              {"_ferrisWheel", 11},
              {"_earnerRoute", 12},
              {"_profitPoints", {20, 30}},
              {"_activationEffectEmissionPoint", 13}}}}},
          {{"id", 11}, {"parent", 10}, {"template", "Prefabs/Ferris Wheel"}, {"position", {5, 0, 30}}},
          {{"id", 12},
           {"parent", 10},
           {"components", {{{"type", "EarnerRoute"}, {"_vertices", {14, 15, 16, 17}}}}}},
          {{"id", 13}, {"parent", 10}, {"position", {5, 2, 5}}},
          {{"id", 14}, {"parent", 12}, {"position", {0, 0, 0}}},
          {{"id", 15}, {"parent", 12}, {"position", {10, 0, 0}}},
          {{"id", 16}, {"parent", 12}, {"position", {10, 0, 10}}},
          {{"id", 17}, {"parent", 12}, {"position", {0, 0, 10}}},
          {{"id", 20},
           {"parent", 10},
           {"components",
            {{{"type", "ProfitPoint"},
              {"_receiveBoxPosition", 21},
              {"_humanRealistic", 22},
              {"_humanStickman", 23}}}}},
          {{"id", 21}, {"parent", 20}, {"position", {12, 0, 5}}},
          Figure(22, 20),
          Figure(23, 20),
          {{"id", 30},
           {"parent", 10},
           {"components",
            {{{"type", "ProfitPoint"},
              {"_receiveBoxPosition", 31},
              {"_humanRealistic", 32},
              {"_humanStickman", 33}}}}},
          {{"id", 31}, {"parent", 30}, {"position", {5, 0, -3}}},
          Figure(32, 30),
          Figure(33, 30)}}};
}

class FieldTest : public TestWorld {
protected:
    FieldTest() {
        // The loader can build the game's component types from their names in the document only
        // once they are registered.
        RegisterGameComponents();
        loop->AddSystem(tweens);
    }
    // Builds the scene without running a frame, so a test sees the field as it is before start
    // unless it runs one itself.
    Field& Load(const char* variant = "Blue") {
        auto built = engine::SceneLoader::Build(*scene, FieldScene(variant), "field");
        for (auto* object : built)
            if (auto* field = object->GetComponent<Field>()) return *field;
        // Throwing ends the test at once, where a reference to a missing field could not be
        // returned.
        throw std::logic_error("no field");
    }
    engine::TweenSystem tweens;
};
}  // namespace

TEST_F(FieldTest, EarnerPlacementFollowsTheRouteAndCutsCorners) {
    Field& field = Load();
    auto [straight, heading] = field.GetEarnerPositionAndRotation(0.125f);
    ExpectNear(straight, {5, 0, 0});
    ExpectNear(heading * glm::vec3(0, 0, 1), {1, 0, 0});
    // The route itself is at the corner (10, 0, 0) here. The field gives a point 0.625 inside it
    // on both axes, the midpoint between (8.75, 0, 0) and (10, 0, 1.25), and a heading halfway
    // between the two sides.
    auto [corner, diagonal] = field.GetEarnerPositionAndRotation(0.25f);
    ExpectNear(corner, {9.375f, 0, 0.625f});
    ExpectNear(diagonal * glm::vec3(0, 0, 1), glm::normalize(glm::vec3(1, 0, 1)));
}

TEST_F(FieldTest, PreparationPlacesAnchorsOnceOnTheRouteTurnedAwayFromTheCamera) {
    Field& field = Load();
    RunFrames(1);
    // Safe to call whether or not the frame has already prepared the field, since the work is done
    // once.
    field.InitializeIfNotYet();
    ASSERT_EQ(field.ProfitPointsAsTime().size(), 2u);
    EXPECT_NEAR(field.ProfitPointsAsTime()[0], 0.375f, 1e-6);
    ProfitPoint& right = *field.ProfitPoints()[0];
    ASSERT_NE(right.Anchor(), nullptr);
    ExpectNear(right.Anchor()->GetTransform().Position(), {10, 0, 5});
    // The direction from the camera at (5, 10, -20) to the anchor at (10, 0, 5) with the height
    // left out, so the anchor stays level.
    glm::vec3 away = glm::normalize(glm::vec3(10 - 5, 0, 5 + 20));
    ExpectNear(right.Anchor()->GetTransform().Forward(), away);

    engine::SceneObject* anchor = right.Anchor();
    // The count is taken after the first preparation, so even one extra anchor would show as a
    // difference.
    size_t objects = scene->ObjectCount();
    field.InitializeIfNotYet();
    EXPECT_EQ(scene->ObjectCount(), objects) << "a second preparation places nothing";
    // A later placement moves the existing anchor, so a pointer taken earlier stays good.
    right.PutAnchorOn({2, 0, 0});
    EXPECT_EQ(right.Anchor(), anchor) << "one anchor, moved";
    ExpectNear(anchor->GetTransform().Position(), {2, 0, 0});
}

TEST_F(FieldTest, VariantChoosesTheFigure) {
    struct Case {
        const char* variant;
        bool realistic, stickman;
    };
    for (const Case& c :
         {Case{"Blue", true, false}, Case{"Red", true, false}, Case{"Stickman", false, true}}) {
        SCOPED_TRACE(c.variant);
        Field& field = Load(c.variant);
        RunFrames(1);
        ProfitPoint& point = *field.ProfitPoints()[1];
        // Children follow the order in the document: 0 is the receive box, 1 the realistic figure
        // and 2 the stickman.
        EXPECT_EQ(point.Object().GetTransform().Child(1)->Object().IsActiveSelf(), c.realistic);
        EXPECT_EQ(point.Object().GetTransform().Child(2)->Object().IsActiveSelf(), c.stickman);
        // Every pass loads into the same scene, so the old objects have to go first; otherwise the
        // next variant would meet the parameters and camera of the last one. The extra frame lets
        // the removal finish.
        scene->Destroy(field.Object());
        for (auto* root : scene->RootObjects()) scene->Destroy(*root);
        RunFrames(1);
    }
}

TEST_F(FieldTest, ActivationEffectPlaysAtTheEmissionPoint) {
    Field& field = Load();
    RunFrames(1);
    size_t before = field.GetTransform().ChildCount();
    field.PlayActivationEffect();
    ASSERT_EQ(field.GetTransform().ChildCount(), before + 1);
    // A new child goes to the end, so the old count is the index of the effect.
    engine::Transform& effect = *field.GetTransform().Child(static_cast<int>(before));
    EXPECT_NE(effect.Object().GetComponent<engine::ParticleSystem>(), nullptr);
    ExpectNear(effect.Position(), {5, 2, 5});
}
